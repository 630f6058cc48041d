// Home's answers to the rows of failed invites and brokers in error: the
// certificate alert and its answer, the X button, a broker's help popover
// and its removal.

#include "screens/HomeViewController.h"
// (Home's own header comes first: these are Home's members.)

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "protocol/AgentErrorCodes.h"
#include "link/PeerClient.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"
#include "widgets/Popover.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/TextField.h"
#include "screens/HelpViewController.h"
#include "screens/HomeListView.h"
#include "screens/SceneRegistry.h"
#include "screens/models/ZanListModel.h"

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

QString HomeViewController::getBrokerErrorString(const QString &errorCode)
{
    return ::getBrokerErrorString(errorCode);
}

void HomeViewController::raiseCertificateAlertIfDue()
{
    if (!m_canAlertZANCertWarning)
        return;
    const int row = m_zanList->rowOfKey(PeerDataManager::inviteErrorMarkerId);
    const HomeRow *invite = m_zanList->row(row);
    if (!invite || invite->alertTitle.isEmpty() || !invite->errorURLPresent)
        return;
    m_canAlertZANCertWarning = false;

    AlertRequest request;
    request.messageText = invite->alertTitle;
    request.informativeText = invite->alertInfo;
    // The user is asked to trust a server: name it, before the question,
    // which is read last, just above the buttons.
    const QString host = inviteLinkHost(invite->errorURL);
    if (!host.isEmpty())
        request.informativeText += u"\n\n"_s + QString(LS::alertInfoTextInviteHost()).replace(u"{host}"_s, host);
    request.informativeText += u"\n\n"_s + LS::alertInfoTextInviteJoinAnyway();
    request.buttonTitles = {LS::joinZanButton(), LS::cancel()};
    const std::optional<QString> errorURL = invite->errorURL;
    MainQueue::async(
        [this, request, errorURL] {
            answerCertificateAlert(Alert::run(request, window()) == Alert::firstButton, errorURL);
        },
        this);
}

void HomeViewController::answerCertificateAlert(bool join, const std::optional<QString> &errorURL)
{
    SystemLog::write(u"Action!"_s);
    SystemLog::write(join ? u"Default button clicked"_s : u"Alternate button clicked"_s);
    if (PeerDataManager *manager = dataManager())
        manager->clearInvites();
    PeerClient *client = peerClient();
    if (client)
        client->clearInvite();
    MainQueue::after(
        certificateAlertRearmMs, [this] { m_canAlertZANCertWarning = true; }, this);
    if (join && errorURL && client)
        client->joinZan(*errorURL, true);
    // The failed invite is gone from the kept model: so is its row.
    reloadList();
}

void HomeViewController::clearInvite()
{
    SystemLog::write(u"clear invite"_s);
    if (PeerClient *client = peerClient())
        client->clearInvite();
}

void HomeViewController::brokerErrorHelpClick(int tag, const QRect &buttonInList)
{
    SystemLog::write(u"Show broker error help"_s);
    auto *help = scenes().instantiateAs<HelpViewController>(u"HelpController"_s);
    if (!help)
        return;
    const BrokerErrorHelp texts = brokerErrorHelp(tag);
    const QSize size = HelpViewController::sizeForBody(texts.body);
    help->resize(size);
    help->loadViewIfNeeded();
    help->titleLabel()->setText(texts.title);
    TextField::setTextColour(help->titleLabel(), AppColours::defaultTextColour());
    help->bodyLabel()->setText(texts.body);
    TextField::setTextColour(help->bodyLabel(), AppColours::defaultLightTextColour());
    PopoverContentViewController::showPopover(help, size, m_zanTableView->viewport(), buttonInList.translated(1, 0),
                                              Popover::Edge::Bottom);
}

void HomeViewController::removeBrokerClick(const QString &brokerId)
{
    // The alert runs after the click has been handled, so the list under it
    // may change meanwhile; the broker is named by its id, not by a row.
    MainQueue::async([this, brokerId] { confirmRemoveBroker(brokerId); }, this);
}

void HomeViewController::confirmRemoveBroker(const QString &brokerId)
{
    // The broker as the model has it now: still there, still in error, and
    // with the name its row showed.
    PeerDataManager *manager = dataManager();
    if (!manager)
        return;
    std::shared_ptr<Broker> broker;
    for (const auto &candidate : manager->getBrokers()) {
        if (candidate && candidate->id == brokerId)
            broker = candidate;
    }
    if (!broker || !broker->name || !broker->errorCode || *broker->errorCode == BrokerErrorCode::ok)
        return;
    AlertRequest request;
    request.messageText = LS::brokerErrorAlertTitle();
    request.informativeText = LS::brokerErrorAlertBody();
    request.buttonTitles = {LS::remove(), LS::cancel()};
    request.iconName = u"broker-error-alertbox"_s;
    if (Alert::run(request, window()) != Alert::firstButton)
        return;
    if (PeerClient *client = peerClient())
        client->clearBroker(brokerId);
}
