/*
 * Lays out a small help panel by hand instead of with a QLayout. The constructor makes the labels
 * and the button as children, and resizeEvent() places them from the current size. Nothing else
 * here positions them, so a label text changed later is not measured again until the next resize.
 */
#include "screens/HelpPopoverContent.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"

#include <QLabel>

namespace {

constexpr int margin = 12;
constexpr int closeWidth = 60;
constexpr int closeHeight = 24;

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

HelpPopoverContent::HelpPopoverContent(const QString &title, const QString &body, QWidget *parent)
    : QWidget(parent)
    , m_titleLabel(plainLabel(title, AppFonts::appSemiBoldFont(15), AppColours::defaultTextColour(), this))
    , m_bodyLabel(plainLabel(body, AppFonts::appFontWithSize(13), AppColours::defaultLightTextColour(), this))
    , m_closeButton(new HoverBackgroundButton(this))
{
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_bodyLabel->setObjectName(QStringLiteral("bodyLabel"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setText(LocalisedStrings::close());
    m_closeButton->setFont(AppFonts::appSemiBoldFont(12));
    m_closeButton->setTitleColour(AppColours::buttonTextWhite());
    m_closeButton->setBackgroundColour(AppColours::buttonBlue());
    m_closeButton->setMouseOffColour(AppColours::buttonBlue());
    m_closeButton->setMouseOverColour(AppColours::buttonDarkBlue());
    m_closeButton->setCornerRadius(3);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    // closeHandler is looked up at click time, so it may be set after construction; while it is
    // empty a click does nothing.
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (closeHandler)
            closeHandler();
    });
}

void HelpPopoverContent::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // Here y runs down from the top. With w = 300, h = 200 and a title 20 high, the title spans y
    // 12 to 32, the body 42 to 156 and the button 166 to 190, at x = 120.
    const int titleHeight = m_titleLabel->heightForWidth(w - 2 * margin);
    m_titleLabel->setGeometry(margin, margin, w - 2 * margin, titleHeight);
    const int bodyTop = margin + titleHeight + 10;
    const int closeTop = height() - 10 - closeHeight;
    // In a panel too low for everything the body gets height 0 instead of a negative one.
    m_bodyLabel->setGeometry(margin, bodyTop, w - 2 * margin, qMax(0, closeTop - 10 - bodyTop));
    m_closeButton->setGeometry((w - closeWidth) / 2, closeTop, closeWidth, closeHeight);
}
