// BaseContentViewController: the update banner, its buttons and the alert
// for a download link that cannot be opened.

#include "screens/BaseContentViewController.h"
// (The class's own header comes first: these are its members.)

#include "platform/SystemLog.h"
#include "model/VersionRecords.h"
#include "core/UpdateChecker.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"
#include "widgets/AppImages.h"
#include "widgets/Autoresizing.h"
#include "widgets/ColourView.h"
#include "widgets/FrameAnimator.h"
#include "widgets/Frames.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/WebLinks.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"
#include "widgets/style/TextMeasure.h"
#include "screens/ReleaseNotesController.h"
#include "screens/SceneRegistry.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Frames here are measured upwards from the parent's bottom edge, so bannerRestingY is the gap
// left under the banner.
constexpr qreal bannerWidth = 370;
constexpr qreal bannerHeight = 100;
constexpr qreal bannerRestingY = 13;
constexpr int bannerSlideMs = 850;

// Centring matters because the labels get frames wider than their measured text; the slack is then
// shared between both sides.
QLabel *whiteLabel(const QString &text, const QFont &font, QWidget *parent)
{
    QLabel *label = TextField::label(text, font, AppColours::whiteText(), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Builds the banner from fixed heights and measured text widths, then slides it in. While
// m_showingUpgrade is set, further calls return at once, so a second banner is not stacked on the
// first.
void BaseContentViewController::showUpgradeView()
{
    if (m_showingUpgrade)
        return;
    m_showingUpgrade = true;

    auto *banner = new ColourView(AppColours::upgradeBackground(), this);
    banner->setObjectName(u"upgradeContainer"_s);
    banner->setCornerRadius(8);
    m_upgradeContainer = banner;
    // Below the bottom edge first, then up into place.
    const QRectF start((width() - bannerWidth) / 2, -bannerHeight, bannerWidth, bannerHeight);
    // In a view 900 wide, the banner starts at x = 265 and y = -100, just out of sight.
    Frames::setFrame(banner, start);

    // The title row: the icon, then the title.
    const QString title = LocalisedStrings::updateNotificationTitle();
    const QFont titleFont = AppFonts::appSemiBoldFont(14);
    const qreal titleWidth = TextMeasure::textWidth(title, titleFont, 24) + 25;
    auto *titleRow = new QWidget(banner);
    titleRow->setObjectName(u"upgradeTitleRow"_s);
    // 36 is the icon's width. A title measured at 100 gives a titleWidth of 125 and a row of 161,
    // which starts at x = 104.5 in the banner.
    const qreal titleRowWidth = 36 + titleWidth;
    // The row's top edge lies at 90, ten below the top of the banner.
    Frames::setFrame(titleRow, QRectF((bannerWidth - titleRowWidth) / 2, 90 - 34, titleRowWidth, 34));
    Autoresizing::setMask(titleRow, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin);
    auto *icon = new QLabel(titleRow);
    icon->setObjectName(u"upgradeIcon"_s);
    // The pixel ratio is passed on so that the icon stays sharp on high-density screens.
    icon->setPixmap(AppImages::icon(u"update-notification-icon"_s).pixmap(QSize(36, 34), devicePixelRatioF()));
    Frames::setFrame(icon, QRectF(0, 0, 36, 34));
    QLabel *titleLabel = whiteLabel(title, titleFont, titleRow);
    titleLabel->setObjectName(u"upgradeTitle"_s);
    Frames::setFrame(titleLabel, QRectF(36, 0, titleWidth, 24));
    Autoresizing::setMask(titleLabel, Autoresizing::FlexibleWidth);

    // The button row: the info text, the notes button, the update button.
    const QString info = LocalisedStrings::updateNotificationInfo();
    const QFont infoFont = AppFonts::appFontWithSize(13);
    // Each frame is placed from the one before it. A text measured at 200 gives an info frame of
    // 220, the notes button from 215 to 239 and the update button from 244 to 334. The row is then
    // 334 wide and starts at x = 18.
    const QRectF infoFrame(0, 0, TextMeasure::textWidth(info, infoFont, 24) + 20, 24);
    // The overlap of 5 falls within the 20 of padding given to the info label, so the button does
    // not cover the centred text.
    const QRectF notesFrame(infoFrame.right() - 5, 2, 24, 24);
    const QRectF updateFrame(notesFrame.right() + 5, 2, 90, 24);
    auto *buttonRow = new QWidget(banner);
    buttonRow->setObjectName(u"upgradeButtonRow"_s);
    const qreal buttonRowWidth = updateFrame.right() - infoFrame.left();
    Frames::setFrame(buttonRow,
                     QRectF((bannerWidth - buttonRowWidth) / 2, 13, buttonRowWidth, updateFrame.height() + 4));
    QLabel *infoLabel = whiteLabel(info, infoFont, buttonRow);
    infoLabel->setObjectName(u"upgradeInfo"_s);
    Frames::setFrame(infoLabel, infoFrame);
    Autoresizing::setMask(infoLabel, Autoresizing::FlexibleWidth);

    HoverBackgroundButton *notes = HoverBackgroundButton::blueButton(buttonRow);
    notes->setObjectName(u"upgradeNotesButton"_s);
    notes->setImageName(u"notes-icon"_s);
    // The button is given an image but no text, so screen readers need a name for it.
    notes->setAccessibleName(info);
    Frames::setFrame(notes, notesFrame);
    Autoresizing::setMask(notes, Autoresizing::FlexibleLeftMargin);
    // Capturing the button is sound because the connection ends when the button, its sender, is
    // destroyed.
    connect(notes, &QAbstractButton::clicked, this, [this, notes] { onInfoClick(notes); });

    HoverBackgroundButton *update = HoverBackgroundButton::blueButton(buttonRow);
    update->setObjectName(u"upgradeUpdateButton"_s);
    update->setText(LocalisedStrings::updateNotificationUpdateButton());
    update->setFont(AppFonts::appFontWithSize(12));
    update->setTitleColour(AppColours::buttonTextWhite());
    Frames::setFrame(update, updateFrame);
    Autoresizing::setMask(update, Autoresizing::FlexibleLeftMargin);
    connect(update, &QAbstractButton::clicked, this, [this] { onUpdateClick(); });

    // With both side margins flexible, the banner stays centred when the view changes width.
    Autoresizing::setMask(banner, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin);
    // A child added to a parent that is already visible stays hidden until it is shown; raise then
    // puts it above its siblings.
    banner->show();
    banner->raise();
    // Moves the frame up by 13 - (-100) = 113 and leaves its x and size unchanged.
    FrameAnimator::animate(banner, start.translated(0, bannerRestingY - start.y()), bannerSlideMs,
                           FrameAnimator::easeDefault());
    // The height passed on is 113: the banner and the gap beneath it.
    leaveRoomForBanner(int(bannerHeight + bannerRestingY));
}

void BaseContentViewController::leaveRoomForBanner(int) { }

void BaseContentViewController::onUpdateClick()
{
    SystemLog::write(u"update click"_s);
    const UpdateChecker *checker = services().updateChecker;
    const auto details = checker ? checker->latestDetails() : nullptr;
    // A missing checker, missing details, a missing upgrade record and a missing link all end up
    // as nullopt, and the alert then shows "nil".
    const std::optional<QString> link = details && details->upgrade ? details->upgrade->mac : std::nullopt;
    if (!link) {
        badLink(std::nullopt);
        return;
    }
    // Only a web address is handed to the browser; anything else the agent
    // sends (a file, a program, a scheme of some application) is refused.
    const std::optional<QUrl> url = WebLinks::webURL(*link);
    if (!url) {
        // The refused text is passed along, so the alert can show which link was turned down.
        badLink(link);
        return;
    }
    WebLinks::open(*url);
}

void BaseContentViewController::badLink(const std::optional<QString> &link)
{
    AlertRequest request;
    request.messageText = u"Problem with URL"_s;
    request.informativeText = u"Couldn't open URL:\n"_s + link.value_or(u"nil"_s);
    request.buttonTitles = {u"Ok"_s};
    Alert::run(request, window());
}

// Logs the release notes address and opens the notes in a popover. The address is used only for
// the log line here and is not handed to the popover's controller.
void BaseContentViewController::onInfoClick(QWidget *sender)
{
    const UpdateChecker *checker = services().updateChecker;
    const std::optional<QUrl> notes = checker ? checker->getReleaseNotesURL() : std::nullopt;
    SystemLog::write(u"releasenotes: "_s + (notes ? notes->toString() : u"nil"_s));
    // The popover is anchored to the sender's rectangle, so without a sender the click is logged
    // and nothing opens.
    if (!sender)
        return;
    auto *content = scenes().instantiateAs<ReleaseNotesController>(u"ReleaseNotesController"_s);
    // If the registry yields no controller of this type, there is nothing to show and the click
    // ends here.
    if (!content)
        return;
    PopoverContentViewController::showPopover(content, QSize(300, 400), sender, sender->rect(), Popover::Edge::Top);
}
