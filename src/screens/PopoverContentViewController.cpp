/*
 * Builds the Close button for popover contents and routes its click through closeClick() to the
 * replaceable closeHandler. showPopover() ties a content controller to a new Popover: it sizes the
 * content first, because viewDidLoad() places the button from the current width, then loads it,
 * sets the handler and shows the popover.
 */
#include "screens/PopoverContentViewController.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"

using namespace Qt::StringLiterals;

PopoverContentViewController::PopoverContentViewController(const SceneRegistry &scenes, QWidget *parent)
    : ViewController(scenes, parent)
{
}

void PopoverContentViewController::viewDidLoad()
{
    m_closeButton = HoverBackgroundButton::blueButton(this);
    m_closeButton->setObjectName(u"closeButton"_s);
    m_closeButton->setText(LocalisedStrings::close());
    m_closeButton->setFont(AppFonts::appSemiBoldFont(12));
    m_closeButton->setTitleColour(AppColours::buttonTextWhite());
    placeCloseButton();
    Autoresizing::setMask(m_closeButton, Autoresizing::FlexibleLeftMargin);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeClick(); });
}

void PopoverContentViewController::placeCloseButton()
{
    // The y value counts up from the bottom edge. At a width of 300 the left edge is (300 - 60) /
    // 2 = 120.
    Frames::setFrame(m_closeButton, QRectF((width() - 60) / 2.0, 10, 60, 24));
}

void PopoverContentViewController::viewWillAppear()
{
    // The button does not exist before viewDidLoad(). It is centred again here because its mask
    // lets just the left margin stretch, which does not keep it in the middle when the width has
    // changed.
    if (m_closeButton)
        placeCloseButton();
}

void PopoverContentViewController::closeClick()
{
    // Without a handler the click does nothing.
    if (closeHandler)
        closeHandler();
}

Popover *PopoverContentViewController::showPopover(PopoverContentViewController *content, const QSize &size,
                                                   QWidget *anchor, const QRect &anchorRect, Popover::Edge edge)
{
    content->resize(size);
    content->loadViewIfNeeded();
    // The popover goes with its anchor.
    auto *popover = new Popover(content, anchor);
    // The handler is kept in the content and may be called after the popover has been deleted; the
    // QPointer is then null and the call does nothing.
    QPointer<Popover> guard(popover);
    content->closeHandler = [guard] {
        if (guard)
            guard->close();
    };
    content->viewWillAppear();
    popover->showRelativeTo(anchorRect, anchor, edge);
    return popover;
}
