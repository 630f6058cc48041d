/*
 * Measures and lays out a title over a wrapping body. sizeForBody() estimates a size before there
 * is a view, viewDidLoad() places the labels by the size that the view then has, and
 * viewWillAppear() lets fitBody() make up what the estimate lacked before the base class goes on.
 */
#include "screens/HelpViewController.h"

#include "platform/SystemLog.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal margin = 15;
}

HelpViewController::HelpViewController(const SceneRegistry &scenes, QWidget *parent)
    : PopoverContentViewController(scenes, parent)
{
}

QSize HelpViewController::sizeForBody(const QString &body)
{
    const QFontMetrics metrics(AppFonts::appFontWithSize(13));
    // The height of 100000 leaves the width as the only limit to the wrapping. Text that measures
    // 48 high gives a view of 280 by 158.
    const int height = metrics.boundingRect(QRect(0, 0, popoverWidth, 100000), Qt::TextWordWrap, body).height();
    return QSize(popoverWidth, height + 110);
}

void HelpViewController::viewDidLoad()
{
    // The scene's labels: the title along the top, the body under it down
    // to the Close button.
    const qreal w = width();
    const qreal h = height();
    m_titleLabel = TextField::label(QString(), this);
    m_titleLabel->setObjectName(u"helpTitle"_s);
    m_titleLabel->setFont(AppFonts::appSemiBoldFont(14));
    m_titleLabel->setWordWrap(true);
    TextField::setTextColour(m_titleLabel, AppColours::darkTextColour());
    Frames::setFrame(m_titleLabel, QRectF(margin, h - margin - 40, w - 2 * margin, 40));
    Autoresizing::setMask(m_titleLabel, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);

    m_bodyLabel = TextField::label(QString(), this);
    m_bodyLabel->setObjectName(u"helpBody"_s);
    m_bodyLabel->setFont(AppFonts::appFontWithSize(13));
    m_bodyLabel->setWordWrap(true);
    m_bodyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TextField::setTextColour(m_bodyLabel, AppColours::defaultLightTextColour());
    // In a view of 280 by 158 the body gets 250 by 51: 107 of the height goes to the title, the
    // gaps and this strip. The label is 30 narrower than the measured width, so its text may wrap
    // into more lines than were counted.
    const qreal bodyBottom = 10 + 24 + 10;
    Frames::setFrame(m_bodyLabel, QRectF(margin, bodyBottom, w - 2 * margin, h - margin - 40 - 8 - bodyBottom));
    Autoresizing::setMask(m_bodyLabel, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);

    PopoverContentViewController::viewDidLoad();
    SystemLog::write(u"help view did load"_s);
}

void HelpViewController::viewWillAppear()
{
    fitBody();
    PopoverContentViewController::viewWillAppear();
}

void HelpViewController::fitBody()
{
    if (!m_bodyLabel)
        return;
    // Positive only when the wrapped text needs more than the label has; the view never shrinks
    // here.
    const int shortBy = m_bodyLabel->heightForWidth(m_bodyLabel->width()) - m_bodyLabel->height();
    if (shortBy > 0)
        resize(width(), height() + shortBy);
}
