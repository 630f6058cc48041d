#pragma once

// The application's user-visible texts. Each entry is looked up once, on its
// first read, in the translation catalogue installed for the user's language
// (see Translations.h); an id that no catalogue holds reads as the id itself.
// Texts already read keep their value for the rest of the run.

#include <QString>
#include <QStringList>

namespace LocalisedStrings {

// Home screen, its rows, the join screen and the detail screens
const QString &welcomeHeadingString();
const QString &welcomeSubHeadingString();
const QString &welcomeFooterString();
const QString &welcomeSubFooterString();
const QString &topBarHeadingDefault();
const QString &topBarHeadingZANList();
const QString &network();
const QString &networks();
const QString &device();
const QString &devices();
const QString &joiningZanProgress();
const QString &zanConnecting();
const QString &waitingApproval();
const QString &errorZANStatus();
const QString &joinFieldHeading();
const QString &joinZanButton();
const QString &myDeviceIndicator();
const QString &deviceDetailHeading();
const QString &deviceDetailDeviceName();
const QString &deviceDetailDeviceIPAddress();
const QString &deviceDetailDeviceConnectionType();

// Failed invites, certificate alerts and broker errors
const QString &errorInviteFetchFailed();
const QString &errorInviteConflict();
const QString &errorInviteInvalidEnrollment();
const QString &errorInviteCertificateExpired();   // same text as brokerErrorCertificateExpired()
const QString &errorInviteCertificateUntrusted(); // same text as brokerErrorCertificateUntrusted()
const QString &alertTitleInviteCertificateExpired();
const QString &alertInfoTextInviteCertificateExpired();
const QString &alertTitleInviteCertificateSelfSigned();
const QString &alertInfoTextInviteCertificateSelfSigned();
const QString &brokerErrorRowTitle(); // same text as errorBroker()
const QString &brokerErrorMinimumVersionRowTitle();
const QString &brokerErrorMinimumVersionDetail();
const QString &brokerErrorRowRemoveDetail();
const QString &brokerErrorCertificateExpired();
const QString &brokerErrorCertificateUntrusted();
const QString &brokerErrorHelpBody();
const QString &brokerErrorMinimumVersionHelpBody();
const QString &brokerErrorCertificateExpiredHelpBody();
const QString &brokerErrorCertificateSelfSignedHelpBody();
const QString &brokerErrorCertificateInvalidHelpBody();
const QString &brokerErrorAlertTitle();
const QString &brokerErrorAlertBody();
const QString &remove();
const QString &alertInfoTextInviteHost();
const QString &alertInfoTextInviteJoinAnyway();
const QString &brokerErrorHelpButton();
const QString &clearInviteButton();
const QString &addZanButton();
const QString &zanListName();
const QString &inviteLinkField();
const QString &developerConnect();
const QString &developerDisconnect();
const QString &developerGetPeers();

// Application shell: window, side menu, overlays, quit and general words
const QString &appName();
const QString &backButton();
const QString &cancel();
const QString &close();
const QString &error();
const QString &sideMenuTitle();
const QString &sideMenuJoin();
const QString &sideMenuClose();
const QString &powerOffTitle();
const QString &powerOffMessageBody();
const QString &updateNotificationTitle();
const QString &updateNotificationInfo();
const QString &updateNotificationUpdateButton();
const QString &showSideMenuButton();
const QString &powerButton();
const QString &releaseNotesLoadFailed();
const QString &areYouSure();
const QString &sureYouWantToQuitProgram();
const QString &quitConfirm();
const QString &quitProgramExtraInfo();

// Application errors
const QString &errorNoNetwork();
const QString &errorBroker();
const QString &errorBrokerBadConnection();
const QString &errorPeerService();
const QString &errorInfoNoNetwork();
const QString &errorInfoBroker();
const QString &errorInfoBrokerBadConnection();
const QString &errorInfoPeerService();

// Peer services: window, grid and service-connect errors
const QString &services();
const QString &version();
const QString &serviceSelectTitle();
const QString &serviceNameChat();
const QString &serviceNameFileSharing();
const QString &serviceNameFileTransfer();
const QString &serviceNameIoTCamera();
const QString &serviceNameRemoteDesktop();
const QString &serviceNameSpeedTest();
const QString &serviceDescriptionChat();
const QString &serviceDescriptionFileSharing();
const QString &serviceDescriptionFileTransfer();
const QString &serviceDescriptionIoTCamera();
const QString &serviceDescriptionRemoteDesktop();
const QString &serviceErrorConnectTitle();
const QString &serviceErrorFailedToConnectBody();
const QString &serviceErrorProtocolErrorBody();
const QString &serviceErrorServicesNotActiveBody();

// File transfer
const QString &fileTransferAcceptAlertTitle();
const QString &fileTransferWouldLikeToSendYou();
const QString &fileTransferAccept();
const QString &fileTransferReject();
const QString &fileTransferDropInfo();
// "or" is an alternative token in C++, so this entry is named orWord().
const QString &orWord();
const QString &fileTransferSelectFilesButton();
const QString &fileTransferActiveGroupTitle();
const QString &fileTransferCompletedGroupTitle();
const QString &copying();
const QString &to();
const QString &from();
const QString &fileTransferReceiving();
const QString &fileTransferRejected();
const QString &fileTransferCancelled();
const QString &fileTransferEstimatedTimeRemaing();
const QString &fileTransferLessThan();
const QString &fileTransferAbout();
const QString &fileTransferSeconds();
const QString &fileTransferMinute();
const QString &fileTransferMinutePlural();
const QString &fileTransferCancelAlertTitle();
const QString &fileTransferCancelAlertBody();
const QString &errorAlertDismiss();
const QString &fileTransferSaveFailedTitle();
const QString &fileTransferSaveFailedBody();
const QString &fileTransferRevealButton();
const QString &fileTransferClearButton();
const QString &iotCameraCopyLink();

// Chat
const QString &chatStartCallButtonTitle();
const QString &chatEndButtonTitle();
const QString &chatStartInfoText();
const QString &chatConnectInfoText();
const QString &chatConnectedLabel();
const QString &chatDisconnectedLabel();
const QString &chatCallingLabel();
const QString &chatSenderYou();
const QString &chatTextInputPlaceholder();
const QString &chatTalkingStatusActive();
const QString &chatStartedLabel();
const QString &chatEndedLabel();
const QString &chatCopyMessage();

// Every translation id that the entries above look up, in declaration order.
const QStringList &allKeys();

} // namespace LocalisedStrings
