#include "screens/JoinZANViewController.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "link/PeerClient.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverButton.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"
#include "screens/models/HomeRowPolicy.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

namespace {

constexpr int sideMargin = 30;
constexpr int buttonWidth = 90;
constexpr int buttonHeight = 30;

// The off colour is set twice, as the present background and as the colour to return to, so the
// button looks right before the mouse has ever passed over it.
void styleButton(HoverBackgroundButton *button, const QString &title, const QFont &font, const QColor &off,
                 const QColor &over)
{
    button->setText(title);
    button->setFont(font);
    button->setTitleColour(AppColours::buttonTextWhite());
    button->setCornerRadius(3);
    button->setBackgroundColour(off);
    button->setMouseOffColour(off);
    button->setMouseOverColour(over);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace

JoinZANViewController::JoinZANViewController(const SceneRegistry &scenes, QWidget *parent)
    : BaseContentViewController(scenes, parent)
{
}

void JoinZANViewController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();
    hideSearch();
    backButton()->hide();

    const qreal w = width();
    const qreal h = height();
    const auto topRow = Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin;

    m_infoLabel = new QLabel(LS::joinFieldHeading(), this);
    m_infoLabel->setObjectName(u"infoLabel"_s);
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_infoLabel->setFont(AppFonts::appBoldFont(16));
    TextField::setTextColour(m_infoLabel, AppColours::defaultLightTextColour());
    Frames::setFrame(m_infoLabel, QRectF(sideMargin, h - 110, w - 2 * sideMargin, 24));
    Autoresizing::setMask(m_infoLabel, topRow);

    m_linkField = new QLineEdit(this);
    m_linkField->setObjectName(u"linkField"_s);
    m_linkField->setAccessibleName(LS::inviteLinkField());
    QPalette fieldPalette = m_linkField->palette();
    fieldPalette.setColor(QPalette::Text, AppColours::defaultLightTextColour());
    m_linkField->setPalette(fieldPalette);
    m_linkField->setFont(AppFonts::appFontWithSize(14));
    Frames::setFrame(m_linkField, QRectF(sideMargin, h - 150, w - 2 * sideMargin, 30));
    Autoresizing::setMask(m_linkField, topRow);
    connect(m_linkField, &QLineEdit::returnPressed, this, [this] { zanFieldAction(); });

    m_joinButton = new HoverBackgroundButton(this);
    m_joinButton->setObjectName(u"joinButton"_s);
    styleButton(m_joinButton, LS::joinZanButton(), AppFonts::appSemiBoldFont(14), AppColours::buttonBlue(),
                AppColours::buttonDarkBlue());
    Frames::setFrame(m_joinButton, QRectF(w - sideMargin - buttonWidth, h - 200, buttonWidth, buttonHeight));
    Autoresizing::setMask(m_joinButton, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleBottomMargin);
    connect(m_joinButton, &QAbstractButton::clicked, this, [this] { onJoinClick(); });

    m_cancelButton = new HoverBackgroundButton(this);
    m_cancelButton->setObjectName(u"cancelButton"_s);
    styleButton(m_cancelButton, LS::cancel(), AppFonts::appFontWithSize(14), AppColours::buttonGrey(),
                AppColours::buttonDarkGrey());
    Frames::setFrame(m_cancelButton, QRectF(w - sideMargin - 2 * buttonWidth - 10, h - 200, buttonWidth, buttonHeight));
    Autoresizing::setMask(m_cancelButton, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleBottomMargin);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { onCancelClick(); });
}

void JoinZANViewController::viewWillAppear()
{
    BaseContentViewController::viewWillAppear();
    updateTopBarText(u"ZAN Connect"_s, QString());
}

// Runs on every show event. The test on the field covers one that comes before viewDidLoad has
// created it.
void JoinZANViewController::showEvent(QShowEvent *event)
{
    BaseContentViewController::showEvent(event);
    // The user can paste at once.
    if (m_linkField)
        m_linkField->setFocus(Qt::OtherFocusReason);
}

void JoinZANViewController::onJoinClick()
{
    join();
}

void JoinZANViewController::zanFieldAction()
{
    join();
}

void JoinZANViewController::join()
{
    if (m_joinRequested)
        return;
    SystemLog::write(u"Join"_s);
    const QString link = trimmedInviteLink(m_linkField->text());
    if (link.isEmpty())
        return;
    // One request per screen: a second click or Return would send the
    // invite again while the first is on its way.
    m_joinRequested = true;
    m_joinButton->setEnabled(false);
    m_linkField->setReadOnly(true);
    if (PeerClient *client = services().link())
        client->joinZan(link, false);
    MainQueue::after(
        closeDelayMs, [this] { close(); }, this);
}

void JoinZANViewController::onCancelClick()
{
    close();
}

void JoinZANViewController::close()
{
    dismiss();
}
