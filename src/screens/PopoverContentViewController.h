#pragma once
// The content of a popover of the main window: whatever the subclass puts
// in it, with a centred Close button (60 x 24, 10 points above the bottom)
// that calls closeHandler. showPopover() shows a content controller in a
// Popover of the given size next to an anchor; its closeHandler closes
// that popover.

#include "widgets/HoverBackgroundButton.h"
#include "widgets/Popover.h"
#include "screens/ViewController.h"

#include <QPointer>

#include <functional>

class PopoverContentViewController : public ViewController
{
    Q_OBJECT
public:
    explicit PopoverContentViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);

    HoverBackgroundButton *closeButton() const { return m_closeButton; }
    std::function<void()> closeHandler;

    void viewDidLoad() override;
    void viewWillAppear() override;
    virtual void closeClick();

    // Sizes and loads `content`, puts it in a new popover that stands on
    // `edge` of `anchorRect` (in `anchor`'s coordinates) and shows it. The
    // popover is `anchor`'s child, deleted with it.
    static Popover *showPopover(PopoverContentViewController *content, const QSize &size, QWidget *anchor,
                                const QRect &anchorRect, Popover::Edge edge);

private:
    void placeCloseButton();

    QPointer<HoverBackgroundButton> m_closeButton;
};
