#include "core/texts/LocalisedStrings.h"

// Every keyed entry below carries its translator comment (//:) and its English
// text (//%) for lupdate. The id is looked up once, when the entry is first
// read, and the result is kept for the rest of the run.

namespace LocalisedStrings {

// Home screen, its rows, the join screen and the detail screens

const QString &welcomeHeadingString()
{
    //: On Welcome screen when not connected to any ZANS. Above blue add button
    //% "Welcome to ZAN Connect"
    static const QString text = qtTrId("WelcomeHeading");
    return text;
}

const QString &welcomeSubHeadingString()
{
    //: On Welcome screen when not connected to any ZANS. Below welcomeHeading.
    //% "Join your first ZAN"
    static const QString text = qtTrId("WelcomeSubHeading");
    return text;
}

const QString &welcomeFooterString()
{
    //: On Welocm Screen with no zans. Below blue button. First line
    //% "Click the button above to join a ZAN"
    static const QString text = qtTrId("WelcomeFooter");
    return text;
}

const QString &welcomeSubFooterString()
{
    //: On Welocm Screen with no zans. Below blue button. second line
    //% "with the invite link you were given."
    static const QString text = qtTrId("WelcomeSubFooter");
    return text;
}

const QString &topBarHeadingDefault()
{
    //: ZAN Connect
    //% "ZAN Connect"
    static const QString text = qtTrId("TopBarHeadingDefault");
    return text;
}

const QString &topBarHeadingZANList()
{
    //: ZAN List
    //% "ZAN List"
    static const QString text = qtTrId("TopBarHeadingZanList");
    return text;
}

const QString &network()
{
    //: the word network
    //% "network"
    static const QString text = qtTrId("Network");
    return text;
}

const QString &networks()
{
    //: Plural of network
    //% "networks"
    static const QString text = qtTrId("NetworkPlural");
    return text;
}

const QString &device()
{
    //: the word device
    //% "device"
    static const QString text = qtTrId("Device");
    return text;
}

const QString &devices()
{
    //: Plural of device
    //% "devices"
    static const QString text = qtTrId("DevicePlural");
    return text;
}

const QString &joiningZanProgress()
{
    //: Table Row text showing joining a zan in progress
    //% "Joining ZAN…"
    static const QString text = qtTrId("JoinInProgress");
    return text;
}

const QString &zanConnecting()
{
    //: Text displayed for ZAN with pending state
    //% "Connecting…"
    static const QString text = qtTrId("ZANConnecting");
    return text;
}

const QString &waitingApproval()
{
    //: Waiting for approval before connecting.
    //% "Waiting for approval"
    static const QString text = qtTrId("WaitingApproval");
    return text;
}

const QString &errorZANStatus()
{
    //: Error text show for any zan error code
    //% "This ZAN cannot be reached"
    static const QString text = qtTrId("ErrorZANStatus");
    return text;
}

const QString &joinFieldHeading()
{
    //: Title above invite link field
    //% "Paste your invite link"
    static const QString text = qtTrId("JoinControlHeading");
    return text;
}

const QString &joinZanButton()
{
    //: Join button on Join zan screen
    //% "Join"
    static const QString text = qtTrId("JoinControlJoinButton");
    return text;
}

const QString &myDeviceIndicator()
{
    //: Appears next to your computer name in peer list
    //% "(this computer)"
    static const QString text = qtTrId("MyDeviceIndicator");
    return text;
}

const QString &deviceDetailHeading()
{
    //: Heading above device detail info
    //% "Device details"
    static const QString text = qtTrId("DeviceDetailHeading");
    return text;
}

const QString &deviceDetailDeviceName()
{
    //: Device name Label
    //% "Device name"
    static const QString text = qtTrId("DeviceDetailDeviceName");
    return text;
}

const QString &deviceDetailDeviceIPAddress()
{
    //: Device ip address Label
    //% "IP address"
    static const QString text = qtTrId("DeviceDetailDeviceIPAddress");
    return text;
}

const QString &deviceDetailDeviceConnectionType()
{
    //: Device connection type Label
    //% "Connection type"
    static const QString text = qtTrId("DeviceDetailDeviceConnectionType");
    return text;
}

// Failed invites, certificate alerts and broker errors

const QString &errorInviteFetchFailed()
{
    //: Message for invite_error_fetch_failed=1
    //% "The invite could not be retrieved"
    static const QString text = qtTrId("ErrorInviteFetchFailed");
    return text;
}

const QString &errorInviteConflict()
{
    //: Message for invite_error_conflict=3
    //% "This invite conflicts with a ZAN you have already joined"
    static const QString text = qtTrId("ErrorInviteConflict");
    return text;
}

const QString &errorInviteInvalidEnrollment()
{
    //: Message for invite_error_invalid_enrolment=4
    //% "This invite is not valid or has already been used"
    static const QString text = qtTrId("ErrorInviteInvalidEnrollment");
    return text;
}

const QString &errorInviteCertificateExpired()
{
    return brokerErrorCertificateExpired();
}

const QString &errorInviteCertificateUntrusted()
{
    return brokerErrorCertificateUntrusted();
}

const QString &alertTitleInviteCertificateExpired()
{
    //: title of alert when invite fails with certificate expired
    //% "The invite server's certificate has expired"
    static const QString text = qtTrId("AlertTitleInviteCertificateExpired");
    return text;
}

const QString &alertInfoTextInviteCertificateExpired()
{
    //: Info text for alert when invite fails with certificate expired
    //% "The security certificate of the server that issued this invite has expired, so the connection may not be safe."
    static const QString text = qtTrId("AlertInfoTextInviteCertificateExpired");
    return text;
}

const QString &alertTitleInviteCertificateSelfSigned()
{
    //: title of alert when invite fails with self signed certificate
    //% "The invite server uses a self-signed certificate"
    static const QString text = qtTrId("AlertTitleInviteCertificateSelfSigned");
    return text;
}

const QString &alertInfoTextInviteCertificateSelfSigned()
{
    //: Info text for alert when invite fails with self signed certificate
    //% "The server that issued this invite uses a self-signed certificate, so its identity cannot be verified. Join only if you trust the person who sent you the invite."
    static const QString text = qtTrId("AlertInfoTextInviteCertificateSelfSigned");
    return text;
}

const QString &brokerErrorRowTitle()
{
    return errorBroker();
}

const QString &brokerErrorMinimumVersionRowTitle()
{
    //: Title for minimum version error, broker error = 7
    //% "Update required"
    static const QString text = qtTrId("ErrorMinimumVersionBrokerRowTitle");
    return text;
}

const QString &brokerErrorMinimumVersionDetail()
{
    //: detail below title, broker error = 7
    //% "This broker needs a newer version of ZAN Connect. Update to reconnect to its ZANs."
    static const QString text = qtTrId("ErrorMinimumVersionBrokerDetail");
    return text;
}

const QString &brokerErrorRowRemoveDetail()
{
    //: Text before remove button
    //% "No longer need this broker?"
    static const QString text = qtTrId("BrokerErrorRowRemoveDetail");
    return text;
}

const QString &brokerErrorCertificateExpired()
{
    //: Broker certificate expired. Shown for fail_expired_certifcate code
    //% "Certificate expired"
    static const QString text = qtTrId("BrokerErrorCertificateExpired");
    return text;
}

const QString &brokerErrorCertificateUntrusted()
{
    //: Broker certificate untrusted. Shown for fail_invalid_certifcate and fail_self_signed_certificate codes
    //% "Certificate not trusted"
    static const QString text = qtTrId("BrokerErrorCertificateUntrusted");
    return text;
}

const QString &brokerErrorHelpBody()
{
    //: Body of broker help info
    //% "ZAN Connect cannot reach this broker at the moment. It may be down, or blocked by your network. The ZANs it serves reconnect by themselves as soon as it is available again. If the problem persists, contact the broker's administrator or remove the broker."
    static const QString text = qtTrId("BrokerErrorHelpBody");
    return text;
}

const QString &brokerErrorMinimumVersionHelpBody()
{
    //: Body of broker help info for minimum version error
    //% "This broker only accepts newer versions of ZAN Connect. Update ZAN Connect to the latest version to reconnect to the ZANs it serves."
    static const QString text = qtTrId("BrokerErrorMinimumVersionHelpBody");
    return text;
}

const QString &brokerErrorCertificateExpiredHelpBody()
{
    //: Help info for cert expired broker error
    //% "The security certificate of this broker has expired, so ZAN Connect cannot connect to it securely. Ask the broker's administrator to renew the certificate, or remove the broker."
    static const QString text = qtTrId("BrokerErrorCertificateExpiredHelpBody");
    return text;
}

const QString &brokerErrorCertificateSelfSignedHelpBody()
{
    //: Help info for cert Self Signed broker error
    //% "This broker uses a self-signed certificate, so its identity cannot be verified. Ask the broker's administrator to use a certificate from a trusted authority, or remove the broker if you do not recognise it."
    static const QString text = qtTrId("BrokerErrorCertificateSelfSignedHelpBody");
    return text;
}

const QString &brokerErrorCertificateInvalidHelpBody()
{
    //: Help info for cert Invalid broker error
    //% "The security certificate of this broker is not valid, so its identity cannot be verified. Ask the broker's administrator to check the certificate, or remove the broker if you do not recognise it."
    static const QString text = qtTrId("BrokerErrorCertificateInvalidHelpBody");
    return text;
}

const QString &brokerErrorAlertTitle()
{
    //: title of alert shown when removing broker
    //% "Remove this broker?"
    static const QString text = qtTrId("BrokerErrorAlertTitle");
    return text;
}

const QString &brokerErrorAlertBody()
{
    //: title of alert shown when removing broker
    //% "ZAN Connect will stop using this broker, and the ZANs it serves will no longer be available on this computer. You can join them again later with a new invite."
    static const QString text = qtTrId("BrokerErrorAlertBody");
    return text;
}

const QString &remove()
{
    //: Remove button title text.
    //% "Remove"
    static const QString text = qtTrId("ButtonRemove");
    return text;
}

const QString &alertInfoTextInviteHost()
{
    //: Line added to the certificate alert of a failed invite: the server the invite link points to. {host} is the host name.
    //% "Server: {host}"
    static const QString text = qtTrId("AlertInfoTextInviteHost");
    return text;
}

const QString &alertInfoTextInviteJoinAnyway()
{
    //: The question that ends the certificate alert of a failed invite, after the line that names the server
    //% "Do you want to join anyway?"
    static const QString text = qtTrId("AlertInfoTextInviteJoinAnyway");
    return text;
}

const QString &brokerErrorHelpButton()
{
    //: Accessible name of the round help button on a broker error row
    //% "Help"
    static const QString text = qtTrId("BrokerErrorHelpButton");
    return text;
}

const QString &clearInviteButton()
{
    //: Accessible name of the X button on a failed invite row
    //% "Clear Failed Invite"
    static const QString text = qtTrId("ClearInviteButton");
    return text;
}

const QString &addZanButton()
{
    //: Accessible name of the big add button on the welcome screen
    //% "Join a ZAN"
    static const QString text = qtTrId("AddZanButton");
    return text;
}

const QString &zanListName()
{
    //: Accessible name of the list of ZANs on the home screen
    //% "ZAN List"
    static const QString text = qtTrId("ZanListName");
    return text;
}

const QString &inviteLinkField()
{
    //: Accessible name of the invite link field on the join screen
    //% "Invite link"
    static const QString text = qtTrId("InviteLinkField");
    return text;
}

const QString &developerConnect()
{
    //: Developer test screen: button that connects its own agent link
    //% "Connect"
    static const QString text = qtTrId("DeveloperConnect");
    return text;
}

const QString &developerDisconnect()
{
    //: Developer test screen: button that disconnects its own agent link and closes the screen
    //% "Disconnect"
    static const QString text = qtTrId("DeveloperDisconnect");
    return text;
}

const QString &developerGetPeers()
{
    //: Developer test screen: button that does nothing yet
    //% "Get Devices"
    static const QString text = qtTrId("DeveloperGetPeers");
    return text;
}

// Application shell: window, side menu, overlays, quit and general words

const QString &appName()
{
    //: Application name
    //% "ZAN Connect"
    static const QString text = qtTrId("AppName");
    return text;
}

const QString &backButton()
{
    //: Back button title text.
    //% "Back"
    static const QString text = qtTrId("BackButton");
    return text;
}

const QString &cancel()
{
    //: General cancel button title.
    //% "Cancel"
    static const QString text = qtTrId("Cancel");
    return text;
}

const QString &close()
{
    //: General close button title.
    //% "Close"
    static const QString text = qtTrId("Close");
    return text;
}

const QString &error()
{
    //: The word Error
    //% "Error"
    static const QString text = qtTrId("Error");
    return text;
}

const QString &sideMenuTitle()
{
    //: Title at top of side menu
    //% "Menu"
    static const QString text = qtTrId("SideMenuTitle");
    return text;
}

const QString &sideMenuJoin()
{
    //: Join new ZAN menu item
    //% "Join a ZAN"
    static const QString text = qtTrId("JoinNetworkMenuItem");
    return text;
}

const QString &sideMenuClose()
{
    //: Close the window but app stays open.
    //% "Quit"
    static const QString text = qtTrId("ExitMenuItem");
    return text;
}

const QString &powerOffTitle()
{
    //: Title of power off message
    //% "ZAN Connect is switched off"
    static const QString text = qtTrId("PowerOffTitle");
    return text;
}

const QString &powerOffMessageBody()
{
    //: Text shown when power is off
    //% "This computer is disconnected from all your ZANs. Use the power button at the top to switch ZAN Connect on again."
    static const QString text = qtTrId("PowerOffMessageBody");
    return text;
}

const QString &updateNotificationTitle()
{
    //: Title of update notification
    //% "Update available"
    static const QString text = qtTrId("UpdateNotificationTitle");
    return text;
}

const QString &updateNotificationInfo()
{
    //: Info below update title
    //% "See what's new"
    static const QString text = qtTrId("UpdateNotificationInfo");
    return text;
}

const QString &updateNotificationUpdateButton()
{
    //: Text on button button on update notification
    //% "Update"
    static const QString text = qtTrId("UpdateNotificationUpdateButton");
    return text;
}

const QString &showSideMenuButton()
{
    //: Accessible name of the top bar's button that opens the side menu
    //% "Show Menu"
    static const QString text = qtTrId("ShowSideMenuButton");
    return text;
}

const QString &powerButton()
{
    //: Accessible name of the top bar's power button, which switches the agent on and off
    //% "Power"
    static const QString text = qtTrId("PowerButton");
    return text;
}

const QString &releaseNotesLoadFailed()
{
    //: Shown in the release-notes popover when the notes cannot be loaded
    //% "The release notes could not be loaded."
    static const QString text = qtTrId("ReleaseNotesLoadFailed");
    return text;
}

const QString &areYouSure()
{
    //: Generic 'Are you Sure? question
    //% "Are you sure?"
    static const QString text = qtTrId("AreYouSure");
    return text;
}

const QString &sureYouWantToQuitProgram()
{
    //: Question to confirm app quit
    //% "Do you really want to quit"
    static const QString text = qtTrId("SureYouWantToQuitProgram");
    return text;
}

const QString &quitConfirm()
{
    //: Text on button confirming quit on quit alert
    //% "Quit"
    static const QString text = qtTrId("QuitConfirm");
    return text;
}

const QString &quitProgramExtraInfo()
{
    //: Extra info about quitting app. ie consequences
    //% "Quitting disconnects this computer from all your ZANs until you switch ZAN Connect on again."
    static const QString text = qtTrId("QuitProgramExtraInfo");
    return text;
}

// Application errors

const QString &errorNoNetwork()
{
    //: title message for no network/internet
    //% "No network connection"
    static const QString text = qtTrId("ErrorTitleNoNetworkConnection");
    return text;
}

const QString &errorBroker()
{
    //: title message for when broker is down
    //% "Broker unavailable"
    static const QString text = qtTrId("ErrorTitleBroker");
    return text;
}

const QString &errorBrokerBadConnection()
{
    //: title message for when broker is down probably due to no internet or network connection.
    //% "Cannot reach the broker"
    static const QString text = qtTrId("ErrorTitleBrokerBadConnection");
    return text;
}

const QString &errorPeerService()
{
    //: title message for when can't connect to peer service
    //% "Cannot connect to the ZAN background service"
    static const QString text = qtTrId("ErrorTitlePeerService");
    return text;
}

const QString &errorInfoNoNetwork()
{
    //: error info for no network connection
    //% "This computer is not connected to a network. Check your network or internet connection; ZAN Connect reconnects by itself when the connection is back."
    static const QString text = qtTrId("ErrorInfoNoNetworkConnection");
    return text;
}

const QString &errorInfoBroker()
{
    //: error info for when broker is down
    //% "The broker is not responding at the moment. ZAN Connect reconnects by itself as soon as the broker is available again."
    static const QString text = qtTrId("ErrorInfoBroker");
    return text;
}

const QString &errorInfoBrokerBadConnection()
{
    //: error info for when broker is down probably due to no internet or network connection
    //% "The broker cannot be reached, probably because this computer has no internet or network connection. Check your connection; ZAN Connect reconnects by itself when the connection is back."
    static const QString text = qtTrId("ErrorInfoBrokerBadConnection");
    return text;
}

const QString &errorInfoPeerService()
{
    //: error info for when cannot connect to peer service
    //% "ZAN Connect cannot reach the ZAN background service on this computer. Make sure the service is installed and running; ZAN Connect keeps trying to connect."
    static const QString text = qtTrId("ErrorInfoPeerService");
    return text;
}

// Peer services: window, grid and service-connect errors

const QString &services()
{
    //: The word Services
    //% "Services"
    static const QString text = qtTrId("Services");
    return text;
}

const QString &version()
{
    //: The word Version
    //% "Version"
    static const QString text = qtTrId("Version");
    return text;
}

const QString &serviceSelectTitle()
{
    //: Info above services grid
    //% "Choose a service to use with this device"
    static const QString text = qtTrId("ServiceSelectTitle");
    return text;
}

const QString &serviceNameChat()
{
    //: Chat Service
    //% "Chat"
    static const QString text = qtTrId("ServiceNameChat");
    return text;
}

const QString &serviceNameFileSharing()
{
    //: File Sharing Service
    //% "File Sharing"
    static const QString text = qtTrId("ServiceNameFileSharing");
    return text;
}

const QString &serviceNameFileTransfer()
{
    //: File Transfer Service
    //% "File Transfer"
    static const QString text = qtTrId("ServiceNameFileTransfer");
    return text;
}

const QString &serviceNameIoTCamera()
{
    //: iot camera Service
    //% "IoT Camera"
    static const QString text = qtTrId("ServiceNameIoTCamera");
    return text;
}

const QString &serviceNameRemoteDesktop()
{
    //: RDP Service
    //% "Remote Desktop"
    static const QString text = qtTrId("ServiceNameRemoteDesktop");
    return text;
}

const QString &serviceNameSpeedTest()
{
    //: Speed Test Service
    //% "Speed Test"
    static const QString text = qtTrId("ServiceNameSpeedTest");
    return text;
}

const QString &serviceDescriptionChat()
{
    //: Chat Service
    //% "Send text messages"
    static const QString text = qtTrId("ServiceDescriptionChat");
    return text;
}

const QString &serviceDescriptionFileSharing()
{
    //: File Sharing Service
    //% "Browse shared folders"
    static const QString text = qtTrId("ServiceDescriptionFileSharing");
    return text;
}

const QString &serviceDescriptionFileTransfer()
{
    //: File Transfer Service
    //% "Send and receive files"
    static const QString text = qtTrId("ServiceDescriptionFileTransfer");
    return text;
}

const QString &serviceDescriptionIoTCamera()
{
    //: iot camera Service
    //% "Watch camera streams"
    static const QString text = qtTrId("ServiceDescriptionIoTCamera");
    return text;
}

const QString &serviceDescriptionRemoteDesktop()
{
    //: RDP Service
    //% "Control the desktop"
    static const QString text = qtTrId("ServiceDescriptionRemoteDesktop");
    return text;
}

const QString &serviceErrorConnectTitle()
{
    //: Title of alert for error when connecting to services on a peer
    //% "Cannot connect to the device's services"
    static const QString text = qtTrId("ServiceErrorConnectTitle");
    return text;
}

const QString &serviceErrorFailedToConnectBody()
{
    //: Body text when service connect error is failedToConnect=1
    //% "The connection to the device failed. Make sure it is online and try again."
    static const QString text = qtTrId("ServiceErrorFailedToConnectBody");
    return text;
}

const QString &serviceErrorProtocolErrorBody()
{
    //: Body text when service connect error is protocalError=2
    //% "The device answered in a way that ZAN Connect does not understand. It may be running an incompatible version."
    static const QString text = qtTrId("ServiceErrorProtocalErrorBody");
    return text;
}

const QString &serviceErrorServicesNotActiveBody()
{
    //: Body text when service connect error is servicesNotActive=3
    //% "Services are not active on the device."
    static const QString text = qtTrId("ServiceErrorServicesNotActiveBody");
    return text;
}

// File transfer

const QString &fileTransferAcceptAlertTitle()
{
    //: Title of alert for receiving files
    //% "Incoming file"
    static const QString text = qtTrId("FileTransferAcceptAlertTitle");
    return text;
}

const QString &fileTransferWouldLikeToSendYou()
{
    //: The words would like to send you
    //% "would like to send you"
    static const QString text = qtTrId("FileTransferWouldLikeToSendYou");
    return text;
}

const QString &fileTransferAccept()
{
    //: Word for accepting file transfers
    //% "Accept"
    static const QString text = qtTrId("FileTransferAccept");
    return text;
}

const QString &fileTransferReject()
{
    //: Word for rejecting file transfers
    //% "Decline"
    static const QString text = qtTrId("FileTransferReject");
    return text;
}

const QString &fileTransferDropInfo()
{
    //: Info about dropping files onto window
    //% "Drop a file here to send it to"
    static const QString text = qtTrId("FileTransferDropInfo");
    return text;
}

const QString &orWord()
{
    //: The word or
    //% "or"
    static const QString text = qtTrId("Or");
    return text;
}

const QString &fileTransferSelectFilesButton()
{
    //: Title on select button
    //% "Choose File"
    static const QString text = qtTrId("FileTransferSelectFilesButtonTitle");
    return text;
}

const QString &fileTransferActiveGroupTitle()
{
    //: Word for active group/tab of file transfers
    //% "Active"
    static const QString text = qtTrId("FileTransferActiveGroupTitle");
    return text;
}

const QString &fileTransferCompletedGroupTitle()
{
    //: Word for completed group/tab file transfers
    //% "Completed"
    static const QString text = qtTrId("FileTransferCompletedGroupTitle");
    return text;
}

const QString &copying()
{
    //: The word Copying
    //% "Copying"
    static const QString text = qtTrId("Copying");
    return text;
}

const QString &to()
{
    //: The word to
    //% "to"
    static const QString text = qtTrId("To");
    return text;
}

const QString &from()
{
    //: The word from
    //% "From"
    static const QString text = qtTrId("From");
    return text;
}

const QString &fileTransferReceiving()
{
    //: The word Receiving
    //% "Receiving"
    static const QString text = qtTrId("FileTransferReceiving");
    return text;
}

const QString &fileTransferRejected()
{
    //: The Word rejected
    //% "Declined"
    static const QString text = qtTrId("FileTransferRejected");
    return text;
}

const QString &fileTransferCancelled()
{
    //: The word Cancelled
    //% "Cancelled"
    static const QString text = qtTrId("FileTransferCancelled");
    return text;
}

const QString &fileTransferEstimatedTimeRemaing()
{
    //: Estimated time remaining
    //% "Estimated time remaining:"
    static const QString text = qtTrId("FileTransferEstimatedTimeRemaing");
    return text;
}

const QString &fileTransferLessThan()
{
    //: Less than string in time remaing in file transfer
    //% "Less than"
    static const QString text = qtTrId("FileTransferLessThan");
    return text;
}

const QString &fileTransferAbout()
{
    //: The word About
    //% "About"
    static const QString text = qtTrId("FileTransferAbout");
    return text;
}

const QString &fileTransferSeconds()
{
    //: The word seconds
    //% "seconds"
    static const QString text = qtTrId("FileTransferSeconds");
    return text;
}

const QString &fileTransferMinute()
{
    //: The word minute
    //% "minute"
    static const QString text = qtTrId("FileTransferMinute");
    return text;
}

const QString &fileTransferMinutePlural()
{
    //: The plural of minute
    //% "minutes"
    static const QString text = qtTrId("FileTransferMinutePlural");
    return text;
}

const QString &fileTransferCancelAlertTitle()
{
    //: Title of the alert asking to confirm file transfer cancel
    //% "Stop this transfer?"
    static const QString text = qtTrId("FileTransferCancelAlertTitle");
    return text;
}

const QString &fileTransferCancelAlertBody()
{
    //: Body text of the alert asking to confirm file transfer cancel
    //% "The file will not arrive."
    static const QString text = qtTrId("FileTransferCancelAlertBody");
    return text;
}

const QString &errorAlertDismiss()
{
    //: Text on error alerts that dismiss the alert
    //% "OK"
    static const QString text = qtTrId("ErrorAlertDismiss");
    return text;
}

const QString &fileTransferSaveFailedTitle()
{
    //: Title of the alert when an accepted file cannot be created in the Downloads folder
    //% "The file could not be received"
    static const QString text = qtTrId("FileTransferSaveFailedTitle");
    return text;
}

const QString &fileTransferSaveFailedBody()
{
    //: Text of the alert when an accepted file cannot be created in the Downloads folder
    //% "No file could be created for it in your Downloads folder, so the offer was declined."
    static const QString text = qtTrId("FileTransferSaveFailedBody");
    return text;
}

const QString &fileTransferRevealButton()
{
    //: Accessible name of the button on a received file's card that shows the file in its folder
    //% "Show in Folder"
    static const QString text = qtTrId("FileTransferRevealButton");
    return text;
}

const QString &fileTransferClearButton()
{
    //: Accessible name of the X on a finished transfer's card, which takes the card off the list
    //% "Clear"
    static const QString text = qtTrId("FileTransferClearButton");
    return text;
}

const QString &iotCameraCopyLink()
{
    //: Accessible name of the button beside a camera link that copies the link
    //% "Copy Link"
    static const QString text = qtTrId("IoTCameraCopyLink");
    return text;
}

// Chat

const QString &chatStartCallButtonTitle()
{
    //: Title of button that calls other user
    //% "Start Chat"
    static const QString text = qtTrId("ChatStartCallButtonTitle");
    return text;
}

const QString &chatEndButtonTitle()
{
    //: Title of button that ends chat call
    //% "End Chat"
    static const QString text = qtTrId("ChatEndButtonTitle");
    return text;
}

const QString &chatStartInfoText()
{
    //: Text next to start chat button
    //% "Start a chat to exchange messages with this device."
    static const QString text = qtTrId("ChatStartInfoText");
    return text;
}

const QString &chatConnectInfoText()
{
    //: Text next to start button after connected
    //% "You are chatting with {name}."
    static const QString text = qtTrId("ChatConnectInfoText");
    return text;
}

const QString &chatConnectedLabel()
{
    //: Text indicating chat is connected
    //% "Connected"
    static const QString text = qtTrId("ChatConnectedLabel");
    return text;
}

const QString &chatDisconnectedLabel()
{
    //: Text indication chat is not connected
    //% "Not connected"
    static const QString text = qtTrId("ChatDisconnectedLabel");
    return text;
}

const QString &chatCallingLabel()
{
    //: Text indication request has been sent
    //% "Calling…"
    static const QString text = qtTrId("ChatCallingLabel");
    return text;
}

const QString &chatSenderYou()
{
    //: Sender name above a message this user sent in a chat
    //% "You"
    static const QString text = qtTrId("ChatSenderYou");
    return text;
}

const QString &chatTextInputPlaceholder()
{
    //: Placeholder text in the text input for typing chat messages
    //% "Type a message"
    static const QString text = qtTrId("ChatTextInputPlaceholder");
    return text;
}

const QString &chatTalkingStatusActive()
{
    //: Text showing other user is typing
    //% "is typing…"
    static const QString text = qtTrId("ChatTalkingStatusActive");
    return text;
}

const QString &chatStartedLabel()
{
    //: Message that appears in chat message list indicating chat has started.
    //% "Chat started"
    static const QString text = qtTrId("ChatStartedLabel");
    return text;
}

const QString &chatEndedLabel()
{
    //: Message that appears in chat message list indicating chat has ended.
    //% "Chat ended"
    static const QString text = qtTrId("ChatEndedLabel");
    return text;
}

const QString &chatCopyMessage()
{
    //: Item of the chat message list's context menu that copies the clicked message.
    //% "Copy"
    static const QString text = qtTrId("ChatCopyMessage");
    return text;
}

const QStringList &allKeys()
{
    static const QStringList keys = {
        QStringLiteral("WelcomeHeading"),
        QStringLiteral("WelcomeSubHeading"),
        QStringLiteral("WelcomeFooter"),
        QStringLiteral("WelcomeSubFooter"),
        QStringLiteral("TopBarHeadingDefault"),
        QStringLiteral("TopBarHeadingZanList"),
        QStringLiteral("Network"),
        QStringLiteral("NetworkPlural"),
        QStringLiteral("Device"),
        QStringLiteral("DevicePlural"),
        QStringLiteral("JoinInProgress"),
        QStringLiteral("ZANConnecting"),
        QStringLiteral("WaitingApproval"),
        QStringLiteral("ErrorZANStatus"),
        QStringLiteral("JoinControlHeading"),
        QStringLiteral("JoinControlJoinButton"),
        QStringLiteral("MyDeviceIndicator"),
        QStringLiteral("DeviceDetailHeading"),
        QStringLiteral("DeviceDetailDeviceName"),
        QStringLiteral("DeviceDetailDeviceIPAddress"),
        QStringLiteral("DeviceDetailDeviceConnectionType"),
        QStringLiteral("ErrorInviteFetchFailed"),
        QStringLiteral("ErrorInviteConflict"),
        QStringLiteral("ErrorInviteInvalidEnrollment"),
        QStringLiteral("AlertTitleInviteCertificateExpired"),
        QStringLiteral("AlertInfoTextInviteCertificateExpired"),
        QStringLiteral("AlertTitleInviteCertificateSelfSigned"),
        QStringLiteral("AlertInfoTextInviteCertificateSelfSigned"),
        QStringLiteral("ErrorMinimumVersionBrokerRowTitle"),
        QStringLiteral("ErrorMinimumVersionBrokerDetail"),
        QStringLiteral("BrokerErrorRowRemoveDetail"),
        QStringLiteral("BrokerErrorCertificateExpired"),
        QStringLiteral("BrokerErrorCertificateUntrusted"),
        QStringLiteral("BrokerErrorHelpBody"),
        QStringLiteral("BrokerErrorMinimumVersionHelpBody"),
        QStringLiteral("BrokerErrorCertificateExpiredHelpBody"),
        QStringLiteral("BrokerErrorCertificateSelfSignedHelpBody"),
        QStringLiteral("BrokerErrorCertificateInvalidHelpBody"),
        QStringLiteral("BrokerErrorAlertTitle"),
        QStringLiteral("BrokerErrorAlertBody"),
        QStringLiteral("ButtonRemove"),
        QStringLiteral("AlertInfoTextInviteHost"),
        QStringLiteral("AlertInfoTextInviteJoinAnyway"),
        QStringLiteral("BrokerErrorHelpButton"),
        QStringLiteral("ClearInviteButton"),
        QStringLiteral("AddZanButton"),
        QStringLiteral("ZanListName"),
        QStringLiteral("InviteLinkField"),
        QStringLiteral("DeveloperConnect"),
        QStringLiteral("DeveloperDisconnect"),
        QStringLiteral("DeveloperGetPeers"),
        QStringLiteral("AppName"),
        QStringLiteral("BackButton"),
        QStringLiteral("Cancel"),
        QStringLiteral("Close"),
        QStringLiteral("Error"),
        QStringLiteral("SideMenuTitle"),
        QStringLiteral("JoinNetworkMenuItem"),
        QStringLiteral("ExitMenuItem"),
        QStringLiteral("PowerOffTitle"),
        QStringLiteral("PowerOffMessageBody"),
        QStringLiteral("UpdateNotificationTitle"),
        QStringLiteral("UpdateNotificationInfo"),
        QStringLiteral("UpdateNotificationUpdateButton"),
        QStringLiteral("ShowSideMenuButton"),
        QStringLiteral("PowerButton"),
        QStringLiteral("ReleaseNotesLoadFailed"),
        QStringLiteral("AreYouSure"),
        QStringLiteral("SureYouWantToQuitProgram"),
        QStringLiteral("QuitConfirm"),
        QStringLiteral("QuitProgramExtraInfo"),
        QStringLiteral("ErrorTitleNoNetworkConnection"),
        QStringLiteral("ErrorTitleBroker"),
        QStringLiteral("ErrorTitleBrokerBadConnection"),
        QStringLiteral("ErrorTitlePeerService"),
        QStringLiteral("ErrorInfoNoNetworkConnection"),
        QStringLiteral("ErrorInfoBroker"),
        QStringLiteral("ErrorInfoBrokerBadConnection"),
        QStringLiteral("ErrorInfoPeerService"),
        QStringLiteral("Services"),
        QStringLiteral("Version"),
        QStringLiteral("ServiceSelectTitle"),
        QStringLiteral("ServiceNameChat"),
        QStringLiteral("ServiceNameFileSharing"),
        QStringLiteral("ServiceNameFileTransfer"),
        QStringLiteral("ServiceNameIoTCamera"),
        QStringLiteral("ServiceNameRemoteDesktop"),
        QStringLiteral("ServiceNameSpeedTest"),
        QStringLiteral("ServiceDescriptionChat"),
        QStringLiteral("ServiceDescriptionFileSharing"),
        QStringLiteral("ServiceDescriptionFileTransfer"),
        QStringLiteral("ServiceDescriptionIoTCamera"),
        QStringLiteral("ServiceDescriptionRemoteDesktop"),
        QStringLiteral("ServiceErrorConnectTitle"),
        QStringLiteral("ServiceErrorFailedToConnectBody"),
        QStringLiteral("ServiceErrorProtocalErrorBody"),
        QStringLiteral("ServiceErrorServicesNotActiveBody"),
        QStringLiteral("FileTransferAcceptAlertTitle"),
        QStringLiteral("FileTransferWouldLikeToSendYou"),
        QStringLiteral("FileTransferAccept"),
        QStringLiteral("FileTransferReject"),
        QStringLiteral("FileTransferDropInfo"),
        QStringLiteral("Or"),
        QStringLiteral("FileTransferSelectFilesButtonTitle"),
        QStringLiteral("FileTransferActiveGroupTitle"),
        QStringLiteral("FileTransferCompletedGroupTitle"),
        QStringLiteral("Copying"),
        QStringLiteral("To"),
        QStringLiteral("From"),
        QStringLiteral("FileTransferReceiving"),
        QStringLiteral("FileTransferRejected"),
        QStringLiteral("FileTransferCancelled"),
        QStringLiteral("FileTransferEstimatedTimeRemaing"),
        QStringLiteral("FileTransferLessThan"),
        QStringLiteral("FileTransferAbout"),
        QStringLiteral("FileTransferSeconds"),
        QStringLiteral("FileTransferMinute"),
        QStringLiteral("FileTransferMinutePlural"),
        QStringLiteral("FileTransferCancelAlertTitle"),
        QStringLiteral("FileTransferCancelAlertBody"),
        QStringLiteral("ErrorAlertDismiss"),
        QStringLiteral("FileTransferSaveFailedTitle"),
        QStringLiteral("FileTransferSaveFailedBody"),
        QStringLiteral("FileTransferRevealButton"),
        QStringLiteral("FileTransferClearButton"),
        QStringLiteral("IoTCameraCopyLink"),
        QStringLiteral("ChatStartCallButtonTitle"),
        QStringLiteral("ChatEndButtonTitle"),
        QStringLiteral("ChatStartInfoText"),
        QStringLiteral("ChatConnectInfoText"),
        QStringLiteral("ChatConnectedLabel"),
        QStringLiteral("ChatDisconnectedLabel"),
        QStringLiteral("ChatCallingLabel"),
        QStringLiteral("ChatSenderYou"),
        QStringLiteral("ChatTextInputPlaceholder"),
        QStringLiteral("ChatTalkingStatusActive"),
        QStringLiteral("ChatStartedLabel"),
        QStringLiteral("ChatEndedLabel"),
        QStringLiteral("ChatCopyMessage"),
    };
    return keys;
}

} // namespace LocalisedStrings
