/*
 * Shows one transfer as a widget with real child controls. The owner sets `details` and calls
 * detailsChanged(), which turns the record into facts, the facts into a look, and hands the look
 * to apply(). apply() stores the values that outlast the call, such as offsets and colours, then
 * has placeSubviews() lay out the children and asks for a repaint of the frame behind them. Button
 * clicks go the other way, from onCancel() and onReveal() to the hub or the file manager.
 */
#include "screens/services/TransferProgressViewController.h"

#include "model/TransferRecords.h"
#include "services/ServicesManager.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"
#include "widgets/AppImages.h"
#include "widgets/FileReveal.h"
#include "widgets/HoverButton.h"
#include "widgets/PeerText.h"
#include "widgets/Spinner.h"
#include "widgets/style/TextField.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The card's own layout (left to right: icon, lines, buttons).
constexpr int iconX = 12;
constexpr int iconSize = 28;
constexpr int textX = 52;
// Room kept free for the buttons: the wider one takes 24 plus its 12 margin, 36 in all, which
// leaves 8 between it and the text.
constexpr int textRightInset = 44;
constexpr int titleHeight = 17;
constexpr int detailHeight = 13;
// The title's top edge is titleTopBase less the title offset; the detail
// line's top edge is the title's bottom edge, detailGap and the detail offset.
constexpr int titleTopBase = 4;
constexpr int detailGap = 4;
constexpr int barHeight = 6;
constexpr int barBottomInset = 8;

// The red of the system's warnings, for a failed transfer's title.
const QColor systemRed(255, 59, 48);

} // namespace

TransferProgressViewController::TransferProgressViewController(ServicesManager *hub, QWidget *parent)
    : QWidget(parent)
    , m_hub(hub)
{
    // The height comes first because viewDidLoad() ends by placing the children from height().
    setFixedHeight(cardHeight);
    viewDidLoad();
}

TransferProgressViewController::~TransferProgressViewController() = default;

void TransferProgressViewController::viewDidLoad()
{
    m_border = AppColours::transferViewBorderColour();
    m_background = AppColours::transferViewBackground();

    m_iconView = new QLabel(this);
    m_iconView->setAlignment(Qt::AlignCenter);
    m_spinner = new Spinner(this);

    m_titleLabel = TextField::label(QString(), AppFonts::appFontWithSize(13), AppColours::darkTextColour(), this);
    m_detailLabel =
        TextField::label(QString(), AppFonts::appFontWithSize(10), AppColours::defaultLightTextColour(), this);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(m_fullTitle);

    m_cancelButton = new HoverButton(this);
    m_cancelButton->setMouseOffImage(u"transfer-cancel-button"_s);
    m_cancelButton->setMouseOverImage(u"transfer-cancel-button-hover"_s);
    m_cancelButton->setAccessibleName(LocalisedStrings::cancel());
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->hide();
    connect(m_cancelButton, &HoverButton::clicked, this, &TransferProgressViewController::onCancel);

    m_revealButton = new HoverButton(this);
    m_revealButton->setMouseOffImage(u"ft-reveal-received-icon"_s);
    m_revealButton->setMouseOverImage(u"ft-reveal-received-icon"_s);
    m_revealButton->setAccessibleName(LocalisedStrings::fileTransferRevealButton());
    m_revealButton->setFocusPolicy(Qt::NoFocus);
    m_revealButton->hide();
    connect(m_revealButton, &HoverButton::clicked, this, &TransferProgressViewController::onReveal);

    placeSubviews();
}

void TransferProgressViewController::detailsChanged()
{
    if (!m_titleLabel || !details)
        return;
    apply(TransferCardLook::of(TransferCardFacts::of(*details)));
}

void TransferProgressViewController::apply(const TransferCardLook &look)
{
    // The label itself gets its text in elideTitle(), reached through placeSubviews() below, since
    // the cut depends on the width.
    m_fullTitle = look.title;
    m_detailLabel->setText(look.detail);
    if (look.titleRed)
        TextField::setTextColour(m_titleLabel, systemRed);

    if (look.barValue)
        m_progressBar->setValue(*look.barValue);
    m_progressBar->setVisible(look.barVisible);

    if (look.indicator == TransferCardLook::Indicator::spinner) {
        m_iconName = look.iconName;
        // A look can arrive many times in the same state, and a spinner already turning is left
        // alone. isHidden() asks about the spinner's own flag, so being on a card out of view does
        // not count as hidden.
        if (m_spinner->isHidden() || !m_spinner->isAnimating()) {
            m_iconView->hide();
            m_spinner->show();
            m_spinner->startAnimation();
        }
    } else {
        showIcon(look.iconName);
        m_spinner->stopAnimation();
        m_spinner->hide();
    }

    m_cancelButton->setVisible(look.cancelVisible);
    if (look.revealVisible)
        m_revealButton->setVisible(*look.revealVisible);

    m_titleOffset = look.titleOffset;
    if (look.detailOffset)
        m_detailOffset = *look.detailOffset;
    m_border = look.border;
    m_background = look.background;
    placeSubviews();
    // The frame's colours are read in paintEvent(), so new ones show after a repaint.
    update();
}

void TransferProgressViewController::showIcon(const QString &name)
{
    m_iconName = name;
    const qreal ratio = devicePixelRatioF();
    // The size is in logical units: at a ratio of 2 the 28 by 28 icon is fetched with up to 56 by
    // 56 pixels and stays sharp.
    QPixmap pixmap = AppImages::icon(name).pixmap(QSize(iconSize, iconSize), ratio);
    m_iconView->setPixmap(pixmap);
    m_iconView->show();
}

void TransferProgressViewController::onCancel()
{
    if (!details || !details->info)
        return;
    // Copied before the question opens, as `details` is public and may point at another record by
    // the time it is answered.
    const QString fileID = details->fileID.value_or(QString());
    const QString peerIP = details->peerIP.value_or(QString());
    const QString peerID = details->peerID.value_or(QString());

    if (!details->info->isRunning()) {
        if (m_hub)
            m_hub->clearFileTransfer(fileID, peerIP, peerID);
        return;
    }

    AlertRequest request;
    request.iconName = u"ft-alert-send-icon"_s;
    request.messageText = LocalisedStrings::fileTransferCancelAlertTitle();
    request.informativeText = LocalisedStrings::fileTransferCancelAlertBody();
    request.buttonTitles = {LocalisedStrings::errorAlertDismiss(), LocalisedStrings::cancel()};
    // The card may be deleted while the alert is up. This guard is tested before anything else
    // afterwards, because even reading m_hub would touch the dead object.
    QPointer<TransferProgressViewController> self(this);
    const int answer = Alert::run(request, window());
    if (!self || answer != Alert::firstButton)
        return;
    // The transfer may have ended while the question was up: the hub acts
    // on it as it stands now.
    if (m_hub)
        m_hub->cancelFileTransfer(fileID, peerIP, peerID);
}

void TransferProgressViewController::onReveal()
{
    if (!details)
        return;
    if (details->downloadFile && !details->downloadFile->isEmpty()) {
        FileReveal::reveal(*details->downloadFile);
        return;
    }
    // No target file: the Downloads folder itself is shown, when there is one.
    const QString downloads = m_hub ? m_hub->downloadPath() : QString();
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        FileReveal::showFolder(downloads);
}

void TransferProgressViewController::placeSubviews()
{
    // A resize can come before viewDidLoad() has made the children; the title label stands for
    // them all.
    if (!m_titleLabel)
        return;
    const int w = width();
    const int h = height();
    const int iconY = (h - iconSize) / 2;
    m_iconView->setGeometry(iconX, iconY, iconSize, iconSize);
    m_spinner->setGeometry(iconX + 4, iconY + 4, iconSize - 8, iconSize - 8);

    // A card narrower than 96 would give a negative width, so it stops at 0; at 300 the lines get
    // 204.
    const int textWidth = std::max(0, w - textX - textRightInset);
    const int titleTop = titleTopBase - m_titleOffset;
    m_titleLabel->setGeometry(textX, titleTop, textWidth, titleHeight);
    // With offsets 0 and -4 the title starts at 4 and the detail line at 4 + 17 + 4 - 4 = 21.
    m_detailLabel->setGeometry(textX, titleTop + titleHeight + detailGap + m_detailOffset, textWidth, detailHeight);
    m_progressBar->setGeometry(textX, h - barBottomInset - barHeight, textWidth, barHeight);

    // Both buttons share the right end: on a card 300 wide the X starts at 270 and the reveal
    // button at 264, so they overlap.
    m_cancelButton->setGeometry(w - 14 - 16, (h - 16) / 2, 16, 16);
    m_revealButton->setGeometry(w - 12 - 24, (h - 24) / 2, 24, 24);
    elideTitle();
}

void TransferProgressViewController::elideTitle()
{
    const QFontMetrics metrics(m_titleLabel->font());
    // Cut from the stored full title, never from the label's text, so a card made wider again gets
    // its letters back.
    m_titleLabel->setText(metrics.elidedText(m_fullTitle, Qt::ElideMiddle, m_titleLabel->width()));
    m_titleLabel->setAccessibleName(m_fullTitle);
}

void TransferProgressViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSubviews();
}

void TransferProgressViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide reaches half a unit to either side of its path; the inset of 0.5 keeps the
    // whole border within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_background);
    painter.drawRoundedRect(box, 6, 6);
}
