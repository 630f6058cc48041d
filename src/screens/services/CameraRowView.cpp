/*
 * Lays out one camera's row by hand: setup() computes the children's rectangles from the row's
 * current size. The constructor, addLink() and resizeEvent() call it, so a new link and a new size
 * end in the same code. addLink() keeps guarded pointers to the link widgets and sets the height;
 * the hover events change only the icon's picture and the label colour.
 */
#include "screens/services/CameraRowView.h"

#include "platform/SystemLog.h"
#include "widgets/FittedLabel.h"
#include "widgets/Frames.h"
#include "widgets/PeerText.h"
#include "widgets/PictureView.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/Background.h"
#include "widgets/style/TextField.h"
#include "screens/services/LinkField.h"

#include <QLabel>

using namespace Qt::StringLiterals;

const QString CameraRowView::image = u"iot-camera-icon"_s;
const QString CameraRowView::imageHover = u"iot-camera-icon-hover"_s;

namespace {

QLabel *rowLabel(const QFont &font, QWidget *parent)
{
    QLabel *label = TextField::label(QString(), parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A one-line text of the row, cut with "…" at the row's width.
FittedLabel *rowLine(const QFont &font, QWidget *parent)
{
    auto *label = new FittedLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

CameraRowView::CameraRowView(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(rowHeight);
    m_background = new QWidget(this);
    Background::fill(m_background, AppColours::viewBackgroundColour());

    m_icon = new PictureView(image, this);
    m_titleLabel = rowLine(AppFonts::appSemiBoldFont(16), this);
    m_locationLabel = rowLine(AppFonts::appFontWithSize(12), this);
    m_descriptionLabel = rowLabel(AppFonts::appFontWithSize(12), this);
    m_descriptionLabel->setWordWrap(true);
    setLabelColour(AppColours::darkTextColour());
    m_line = new QWidget(this);
    Background::fill(m_line, AppColours::defaultLightTextColour());
    setup();
}

void CameraRowView::setTitle(const QString &title)
{
    m_titleLabel->setFullText(PeerText::forLine(title, 200));
}

void CameraRowView::setLocation(const QString &location)
{
    m_locationLabel->setFullText(PeerText::forLine(location, 200));
}

void CameraRowView::setCameraDescription(const QString &description)
{
    m_descriptionLabel->setText(PeerText::forLine(description, 500));
}

int CameraRowView::heightForLinks(qsizetype links)
{
    const qsizetype needed = textsBottom + linkHeight * links;
    // Two links need 95 + 40 = 135, so the row stays 150; three need 155 and set the height. The
    // sum stays a qsizetype until it is capped at Qt's largest widget size, so it fits the int.
    return int(std::min<qsizetype>(std::max<qsizetype>(rowHeight, needed), QWIDGETSIZE_MAX));
}

void CameraRowView::addLink(LinkField *field, QWidget *copyButton)
{
    field->setParent(this);
    copyButton->setParent(this);
    m_links.append(Link{field, copyButton});
    setFixedHeight(heightForLinks(m_links.size()));
    // Up to two links leave the height at 150, so no resize follows and the new widgets would keep
    // their old geometry without this call.
    setup();
    // setParent() hides a widget, so both need an explicit show().
    field->show();
    copyButton->show();
}

void CameraRowView::setup()
{
    const int w = width();
    const int h = height();
    m_background->setGeometry(0, 0, w, h);
    m_icon->setGeometry(0, 15, 60, 60);
    const int x = 60 + 10;
    const int labelWidth = std::max(0, w - x);
    m_titleLabel->setGeometry(x, 15, labelWidth, 30);
    m_locationLabel->setGeometry(x, 15 + 20, labelWidth, 20);
    // The description ends at 15 + 20 + 20 + 40 = 95, the value of textsBottom; change both
    // together.
    m_descriptionLabel->setGeometry(x, 15 + 20 + 20, labelWidth, 40);
    m_line->setGeometry(0, h - 1, w, 1);
    constexpr int copyX = 80;
    constexpr int linkX = 100;
    constexpr int rightMargin = 10;
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        const qreal y = linkHeight * qreal(i);
        // A widget deleted elsewhere reads as null here; its entry keeps its place in the list, so
        // the other links do not move.
        if (m_links[i].copyButton)
            Frames::setFrame(m_links[i].copyButton, QRectF(copyX, y, linkHeight, linkHeight));
        if (LinkField *field = m_links[i].field) {
            // With w = 400 the room is 290: a link that asks for 350 gets 290, one that asks for
            // 120 keeps 120. A row narrower than 110 gives 0, not a negative width.
            const int room = std::max(0, w - linkX - rightMargin);
            Frames::setFrame(field, QRectF(linkX, y, std::min(field->sizeHint().width(), room), linkHeight));
        }
    }
}

void CameraRowView::setLabelColour(const QColor &colour)
{
    // The casts give the list one element type; a mix of FittedLabel and QLabel pointers would not
    // compile.
    for (QLabel *label :
         {static_cast<QLabel *>(m_titleLabel), static_cast<QLabel *>(m_locationLabel), m_descriptionLabel})
        TextField::setTextColour(label, colour);
}

void CameraRowView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_icon->setImageName(imageHover);
    setLabelColour(AppColours::darkTextColour());
}

void CameraRowView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_icon->setImageName(image);
    setLabelColour(AppColours::defaultLightTextColour());
}

void CameraRowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect frame = geometry();
    SystemLog::write(u"Camera Row Layout "_s
                     + u"(%1, %2, %3, %4)"_s.arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    setup();
}
