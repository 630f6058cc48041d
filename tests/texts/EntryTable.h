/*
 * Gives the text tests one list to loop over, pairing the address of each listed LocalisedStrings
 * accessor with the id its text is filed under. A test's _data function turns the rows into QTest
 * rows, and the test then calls the stored accessor and compares the result with the id or with
 * the translation found under it. A second, shorter table ties alias accessors to the accessor and
 * id they share. Both tables hold function addresses, so including them looks up no text. An entry
 * that allKeys() lists needs a row in the same position, or the comparison with the full key list
 * fails.
 */
#pragma once
// Every entry of LocalisedStrings with the id it is looked up by, and every
// alias with the entry whose text it gives.

#include "core/texts/LocalisedStrings.h"

#include <array>

namespace EntryTable {

using Reader = const QString &(*)();

// An accessor with an id of its own. With no catalogue installed read() has to give exactly id,
// and with one installed the translation stored under id. The row "networks" has the id
// "NetworkPlural": the lookup test expects the text NetworkPlural, while the English catalogue
// turns it into networks. The fields are filled by position, and name and id have the same type,
// so swapping the two still compiles and only shows when the tests run.
struct Keyed
{
    // Becomes the tag of the test row, so a failure names the accessor it came from. A tag also
    // selects a single row on the command line, which is why the names within a table have to
    // differ. It takes no part in the lookup: a wrong name fails no comparison, it only points the
    // reader of a failure to the wrong accessor.
    const char *name;
    // A pointer, so that the text is fetched when a test calls it and not when the table is built.
    // A QString stored here would be filled during static initialisation, before the test has
    // installed a translator. Because an entry is looked up once, on its first read, that early
    // read would also fix the text for the rest of the run: welcomeHeadingString would stay
    // "WelcomeHeading" even with a catalogue installed later.
    Reader read;
    // Cannot be derived from name: "remove" goes with "ButtonRemove", "sideMenuClose" with
    // "ExitMenuItem" and "topBarHeadingZANList" with "TopBarHeadingZanList". The comparison is
    // exact and case-sensitive, so the spelling has to be the one the accessor looks up. The tests
    // convert it with QString::fromLatin1, so it must stay plain ASCII; a character stored as
    // several UTF-8 bytes would arrive as several characters. No two rows may share an id, since
    // the key list is also checked for duplicates.
    const char *id;
};

// An accessor that has no id of its own and returns the string object of another accessor.
// brokerErrorRowTitle and errorBroker, for example, both give the text of "ErrorTitleBroker". The
// tests check the text and also that both accessors return the same address, so an alias that
// returned an equal copy from its own storage would fail although it reads the same.
struct Alias
{
    // Tags the row with the alias and not with its target, so that a failure tells which accessor
    // gives the wrong text. The target's own row in keyed carries the other name, which keeps the
    // two failures apart.
    const char *name;
    // Has to return the same reference as readTarget, whichever of the two is called first. The
    // lookup test covers both orders by alternating over the rows: the first and third rows call
    // the alias first, the second calls the target first. Moving a row therefore also changes the
    // order in which its pair is called.
    Reader read;
    // Names the accessor stored in readTarget. The compiler does not tie the two together, so when
    // an alias moves to another entry this name, readTarget and targetId have to change as one.
    const char *targetName;
    // Each target in this table also has its own row in keyed, which checks the target against its
    // id. This pointer adds what that row cannot: that the alias and the target share one object.
    // The check takes the address of the call's result, which compiles only because Reader returns
    // a reference; with a QString returned by value there would be no lasting object to compare.
    Reader readTarget;
    // Has to equal the id in the target's keyed row. For errorBroker both places say
    // "ErrorTitleBroker". It is what the alias itself should read as when no catalogue is
    // installed, and the key for its expected translation when one is. If the entry gets a new id
    // and only one of the two places is changed, the tests over the other table fail.
    const char *targetId;
};

// clang-format off
inline const std::array keyed = {
    Keyed{"welcomeHeadingString", &LocalisedStrings::welcomeHeadingString, "WelcomeHeading"},
    Keyed{"welcomeSubHeadingString", &LocalisedStrings::welcomeSubHeadingString, "WelcomeSubHeading"},
    Keyed{"welcomeFooterString", &LocalisedStrings::welcomeFooterString, "WelcomeFooter"},
    Keyed{"welcomeSubFooterString", &LocalisedStrings::welcomeSubFooterString, "WelcomeSubFooter"},
    Keyed{"topBarHeadingDefault", &LocalisedStrings::topBarHeadingDefault, "TopBarHeadingDefault"},
    Keyed{"topBarHeadingZANList", &LocalisedStrings::topBarHeadingZANList, "TopBarHeadingZanList"},
    Keyed{"network", &LocalisedStrings::network, "Network"},
    Keyed{"networks", &LocalisedStrings::networks, "NetworkPlural"},
    Keyed{"device", &LocalisedStrings::device, "Device"},
    Keyed{"devices", &LocalisedStrings::devices, "DevicePlural"},
    Keyed{"joiningZanProgress", &LocalisedStrings::joiningZanProgress, "JoinInProgress"},
    Keyed{"zanConnecting", &LocalisedStrings::zanConnecting, "ZANConnecting"},
    Keyed{"waitingApproval", &LocalisedStrings::waitingApproval, "WaitingApproval"},
    Keyed{"errorZANStatus", &LocalisedStrings::errorZANStatus, "ErrorZANStatus"},
    Keyed{"joinFieldHeading", &LocalisedStrings::joinFieldHeading, "JoinControlHeading"},
    Keyed{"joinZanButton", &LocalisedStrings::joinZanButton, "JoinControlJoinButton"},
    Keyed{"myDeviceIndicator", &LocalisedStrings::myDeviceIndicator, "MyDeviceIndicator"},
    Keyed{"deviceDetailHeading", &LocalisedStrings::deviceDetailHeading, "DeviceDetailHeading"},
    Keyed{"deviceDetailDeviceName", &LocalisedStrings::deviceDetailDeviceName, "DeviceDetailDeviceName"},
    Keyed{"deviceDetailDeviceIPAddress", &LocalisedStrings::deviceDetailDeviceIPAddress, "DeviceDetailDeviceIPAddress"},
    Keyed{"deviceDetailDeviceConnectionType", &LocalisedStrings::deviceDetailDeviceConnectionType, "DeviceDetailDeviceConnectionType"},
    Keyed{"errorInviteFetchFailed", &LocalisedStrings::errorInviteFetchFailed, "ErrorInviteFetchFailed"},
    Keyed{"errorInviteConflict", &LocalisedStrings::errorInviteConflict, "ErrorInviteConflict"},
    Keyed{"errorInviteInvalidEnrollment", &LocalisedStrings::errorInviteInvalidEnrollment, "ErrorInviteInvalidEnrollment"},
    Keyed{"alertTitleInviteCertificateExpired", &LocalisedStrings::alertTitleInviteCertificateExpired, "AlertTitleInviteCertificateExpired"},
    Keyed{"alertInfoTextInviteCertificateExpired", &LocalisedStrings::alertInfoTextInviteCertificateExpired, "AlertInfoTextInviteCertificateExpired"},
    Keyed{"alertTitleInviteCertificateSelfSigned", &LocalisedStrings::alertTitleInviteCertificateSelfSigned, "AlertTitleInviteCertificateSelfSigned"},
    Keyed{"alertInfoTextInviteCertificateSelfSigned", &LocalisedStrings::alertInfoTextInviteCertificateSelfSigned, "AlertInfoTextInviteCertificateSelfSigned"},
    Keyed{"brokerErrorMinimumVersionRowTitle", &LocalisedStrings::brokerErrorMinimumVersionRowTitle, "ErrorMinimumVersionBrokerRowTitle"},
    Keyed{"brokerErrorMinimumVersionDetail", &LocalisedStrings::brokerErrorMinimumVersionDetail, "ErrorMinimumVersionBrokerDetail"},
    Keyed{"brokerErrorRowRemoveDetail", &LocalisedStrings::brokerErrorRowRemoveDetail, "BrokerErrorRowRemoveDetail"},
    Keyed{"brokerErrorCertificateExpired", &LocalisedStrings::brokerErrorCertificateExpired, "BrokerErrorCertificateExpired"},
    Keyed{"brokerErrorCertificateUntrusted", &LocalisedStrings::brokerErrorCertificateUntrusted, "BrokerErrorCertificateUntrusted"},
    Keyed{"brokerErrorHelpBody", &LocalisedStrings::brokerErrorHelpBody, "BrokerErrorHelpBody"},
    Keyed{"brokerErrorMinimumVersionHelpBody", &LocalisedStrings::brokerErrorMinimumVersionHelpBody, "BrokerErrorMinimumVersionHelpBody"},
    Keyed{"brokerErrorCertificateExpiredHelpBody", &LocalisedStrings::brokerErrorCertificateExpiredHelpBody, "BrokerErrorCertificateExpiredHelpBody"},
    Keyed{"brokerErrorCertificateSelfSignedHelpBody", &LocalisedStrings::brokerErrorCertificateSelfSignedHelpBody, "BrokerErrorCertificateSelfSignedHelpBody"},
    Keyed{"brokerErrorCertificateInvalidHelpBody", &LocalisedStrings::brokerErrorCertificateInvalidHelpBody, "BrokerErrorCertificateInvalidHelpBody"},
    Keyed{"brokerErrorAlertTitle", &LocalisedStrings::brokerErrorAlertTitle, "BrokerErrorAlertTitle"},
    Keyed{"brokerErrorAlertBody", &LocalisedStrings::brokerErrorAlertBody, "BrokerErrorAlertBody"},
    Keyed{"remove", &LocalisedStrings::remove, "ButtonRemove"},
    Keyed{"alertInfoTextInviteHost", &LocalisedStrings::alertInfoTextInviteHost, "AlertInfoTextInviteHost"},
    Keyed{"alertInfoTextInviteJoinAnyway", &LocalisedStrings::alertInfoTextInviteJoinAnyway, "AlertInfoTextInviteJoinAnyway"},
    Keyed{"brokerErrorHelpButton", &LocalisedStrings::brokerErrorHelpButton, "BrokerErrorHelpButton"},
    Keyed{"clearInviteButton", &LocalisedStrings::clearInviteButton, "ClearInviteButton"},
    Keyed{"addZanButton", &LocalisedStrings::addZanButton, "AddZanButton"},
    Keyed{"zanListName", &LocalisedStrings::zanListName, "ZanListName"},
    Keyed{"inviteLinkField", &LocalisedStrings::inviteLinkField, "InviteLinkField"},
    Keyed{"developerConnect", &LocalisedStrings::developerConnect, "DeveloperConnect"},
    Keyed{"developerDisconnect", &LocalisedStrings::developerDisconnect, "DeveloperDisconnect"},
    Keyed{"developerGetPeers", &LocalisedStrings::developerGetPeers, "DeveloperGetPeers"},
    Keyed{"appName", &LocalisedStrings::appName, "AppName"},
    Keyed{"backButton", &LocalisedStrings::backButton, "BackButton"},
    Keyed{"cancel", &LocalisedStrings::cancel, "Cancel"},
    Keyed{"close", &LocalisedStrings::close, "Close"},
    Keyed{"error", &LocalisedStrings::error, "Error"},
    Keyed{"sideMenuTitle", &LocalisedStrings::sideMenuTitle, "SideMenuTitle"},
    Keyed{"sideMenuJoin", &LocalisedStrings::sideMenuJoin, "JoinNetworkMenuItem"},
    Keyed{"sideMenuClose", &LocalisedStrings::sideMenuClose, "ExitMenuItem"},
    Keyed{"powerOffTitle", &LocalisedStrings::powerOffTitle, "PowerOffTitle"},
    Keyed{"powerOffMessageBody", &LocalisedStrings::powerOffMessageBody, "PowerOffMessageBody"},
    Keyed{"updateNotificationTitle", &LocalisedStrings::updateNotificationTitle, "UpdateNotificationTitle"},
    Keyed{"updateNotificationInfo", &LocalisedStrings::updateNotificationInfo, "UpdateNotificationInfo"},
    Keyed{"updateNotificationUpdateButton", &LocalisedStrings::updateNotificationUpdateButton, "UpdateNotificationUpdateButton"},
    Keyed{"showSideMenuButton", &LocalisedStrings::showSideMenuButton, "ShowSideMenuButton"},
    Keyed{"powerButton", &LocalisedStrings::powerButton, "PowerButton"},
    Keyed{"releaseNotesLoadFailed", &LocalisedStrings::releaseNotesLoadFailed, "ReleaseNotesLoadFailed"},
    Keyed{"areYouSure", &LocalisedStrings::areYouSure, "AreYouSure"},
    Keyed{"sureYouWantToQuitProgram", &LocalisedStrings::sureYouWantToQuitProgram, "SureYouWantToQuitProgram"},
    Keyed{"quitConfirm", &LocalisedStrings::quitConfirm, "QuitConfirm"},
    Keyed{"quitProgramExtraInfo", &LocalisedStrings::quitProgramExtraInfo, "QuitProgramExtraInfo"},
    Keyed{"errorNoNetwork", &LocalisedStrings::errorNoNetwork, "ErrorTitleNoNetworkConnection"},
    Keyed{"errorBroker", &LocalisedStrings::errorBroker, "ErrorTitleBroker"},
    Keyed{"errorBrokerBadConnection", &LocalisedStrings::errorBrokerBadConnection, "ErrorTitleBrokerBadConnection"},
    Keyed{"errorPeerService", &LocalisedStrings::errorPeerService, "ErrorTitlePeerService"},
    Keyed{"errorInfoNoNetwork", &LocalisedStrings::errorInfoNoNetwork, "ErrorInfoNoNetworkConnection"},
    Keyed{"errorInfoBroker", &LocalisedStrings::errorInfoBroker, "ErrorInfoBroker"},
    Keyed{"errorInfoBrokerBadConnection", &LocalisedStrings::errorInfoBrokerBadConnection, "ErrorInfoBrokerBadConnection"},
    Keyed{"errorInfoPeerService", &LocalisedStrings::errorInfoPeerService, "ErrorInfoPeerService"},
    Keyed{"services", &LocalisedStrings::services, "Services"},
    Keyed{"version", &LocalisedStrings::version, "Version"},
    Keyed{"serviceSelectTitle", &LocalisedStrings::serviceSelectTitle, "ServiceSelectTitle"},
    Keyed{"serviceNameChat", &LocalisedStrings::serviceNameChat, "ServiceNameChat"},
    Keyed{"serviceNameFileSharing", &LocalisedStrings::serviceNameFileSharing, "ServiceNameFileSharing"},
    Keyed{"serviceNameFileTransfer", &LocalisedStrings::serviceNameFileTransfer, "ServiceNameFileTransfer"},
    Keyed{"serviceNameIoTCamera", &LocalisedStrings::serviceNameIoTCamera, "ServiceNameIoTCamera"},
    Keyed{"serviceNameRemoteDesktop", &LocalisedStrings::serviceNameRemoteDesktop, "ServiceNameRemoteDesktop"},
    Keyed{"serviceNameSpeedTest", &LocalisedStrings::serviceNameSpeedTest, "ServiceNameSpeedTest"},
    Keyed{"serviceDescriptionChat", &LocalisedStrings::serviceDescriptionChat, "ServiceDescriptionChat"},
    Keyed{"serviceDescriptionFileSharing", &LocalisedStrings::serviceDescriptionFileSharing, "ServiceDescriptionFileSharing"},
    Keyed{"serviceDescriptionFileTransfer", &LocalisedStrings::serviceDescriptionFileTransfer, "ServiceDescriptionFileTransfer"},
    Keyed{"serviceDescriptionIoTCamera", &LocalisedStrings::serviceDescriptionIoTCamera, "ServiceDescriptionIoTCamera"},
    Keyed{"serviceDescriptionRemoteDesktop", &LocalisedStrings::serviceDescriptionRemoteDesktop, "ServiceDescriptionRemoteDesktop"},
    Keyed{"serviceErrorConnectTitle", &LocalisedStrings::serviceErrorConnectTitle, "ServiceErrorConnectTitle"},
    Keyed{"serviceErrorFailedToConnectBody", &LocalisedStrings::serviceErrorFailedToConnectBody, "ServiceErrorFailedToConnectBody"},
    Keyed{"serviceErrorProtocolErrorBody", &LocalisedStrings::serviceErrorProtocolErrorBody, "ServiceErrorProtocalErrorBody"},
    Keyed{"serviceErrorServicesNotActiveBody", &LocalisedStrings::serviceErrorServicesNotActiveBody, "ServiceErrorServicesNotActiveBody"},
    Keyed{"fileTransferAcceptAlertTitle", &LocalisedStrings::fileTransferAcceptAlertTitle, "FileTransferAcceptAlertTitle"},
    Keyed{"fileTransferWouldLikeToSendYou", &LocalisedStrings::fileTransferWouldLikeToSendYou, "FileTransferWouldLikeToSendYou"},
    Keyed{"fileTransferAccept", &LocalisedStrings::fileTransferAccept, "FileTransferAccept"},
    Keyed{"fileTransferReject", &LocalisedStrings::fileTransferReject, "FileTransferReject"},
    Keyed{"fileTransferDropInfo", &LocalisedStrings::fileTransferDropInfo, "FileTransferDropInfo"},
    Keyed{"orWord", &LocalisedStrings::orWord, "Or"},
    Keyed{"fileTransferSelectFilesButton", &LocalisedStrings::fileTransferSelectFilesButton, "FileTransferSelectFilesButtonTitle"},
    Keyed{"fileTransferActiveGroupTitle", &LocalisedStrings::fileTransferActiveGroupTitle, "FileTransferActiveGroupTitle"},
    Keyed{"fileTransferCompletedGroupTitle", &LocalisedStrings::fileTransferCompletedGroupTitle, "FileTransferCompletedGroupTitle"},
    Keyed{"copying", &LocalisedStrings::copying, "Copying"},
    Keyed{"to", &LocalisedStrings::to, "To"},
    Keyed{"from", &LocalisedStrings::from, "From"},
    Keyed{"fileTransferReceiving", &LocalisedStrings::fileTransferReceiving, "FileTransferReceiving"},
    Keyed{"fileTransferRejected", &LocalisedStrings::fileTransferRejected, "FileTransferRejected"},
    Keyed{"fileTransferCancelled", &LocalisedStrings::fileTransferCancelled, "FileTransferCancelled"},
    Keyed{"fileTransferEstimatedTimeRemaing", &LocalisedStrings::fileTransferEstimatedTimeRemaing, "FileTransferEstimatedTimeRemaing"},
    Keyed{"fileTransferLessThan", &LocalisedStrings::fileTransferLessThan, "FileTransferLessThan"},
    Keyed{"fileTransferAbout", &LocalisedStrings::fileTransferAbout, "FileTransferAbout"},
    Keyed{"fileTransferSeconds", &LocalisedStrings::fileTransferSeconds, "FileTransferSeconds"},
    Keyed{"fileTransferMinute", &LocalisedStrings::fileTransferMinute, "FileTransferMinute"},
    Keyed{"fileTransferMinutePlural", &LocalisedStrings::fileTransferMinutePlural, "FileTransferMinutePlural"},
    Keyed{"fileTransferCancelAlertTitle", &LocalisedStrings::fileTransferCancelAlertTitle, "FileTransferCancelAlertTitle"},
    Keyed{"fileTransferCancelAlertBody", &LocalisedStrings::fileTransferCancelAlertBody, "FileTransferCancelAlertBody"},
    Keyed{"errorAlertDismiss", &LocalisedStrings::errorAlertDismiss, "ErrorAlertDismiss"},
    Keyed{"fileTransferSaveFailedTitle", &LocalisedStrings::fileTransferSaveFailedTitle, "FileTransferSaveFailedTitle"},
    Keyed{"fileTransferSaveFailedBody", &LocalisedStrings::fileTransferSaveFailedBody, "FileTransferSaveFailedBody"},
    Keyed{"fileTransferRevealButton", &LocalisedStrings::fileTransferRevealButton, "FileTransferRevealButton"},
    Keyed{"fileTransferClearButton", &LocalisedStrings::fileTransferClearButton, "FileTransferClearButton"},
    Keyed{"iotCameraCopyLink", &LocalisedStrings::iotCameraCopyLink, "IoTCameraCopyLink"},
    Keyed{"chatStartCallButtonTitle", &LocalisedStrings::chatStartCallButtonTitle, "ChatStartCallButtonTitle"},
    Keyed{"chatEndButtonTitle", &LocalisedStrings::chatEndButtonTitle, "ChatEndButtonTitle"},
    Keyed{"chatStartInfoText", &LocalisedStrings::chatStartInfoText, "ChatStartInfoText"},
    Keyed{"chatConnectInfoText", &LocalisedStrings::chatConnectInfoText, "ChatConnectInfoText"},
    Keyed{"chatConnectedLabel", &LocalisedStrings::chatConnectedLabel, "ChatConnectedLabel"},
    Keyed{"chatDisconnectedLabel", &LocalisedStrings::chatDisconnectedLabel, "ChatDisconnectedLabel"},
    Keyed{"chatCallingLabel", &LocalisedStrings::chatCallingLabel, "ChatCallingLabel"},
    Keyed{"chatSenderYou", &LocalisedStrings::chatSenderYou, "ChatSenderYou"},
    Keyed{"chatTextInputPlaceholder", &LocalisedStrings::chatTextInputPlaceholder, "ChatTextInputPlaceholder"},
    Keyed{"chatTalkingStatusActive", &LocalisedStrings::chatTalkingStatusActive, "ChatTalkingStatusActive"},
    Keyed{"chatStartedLabel", &LocalisedStrings::chatStartedLabel, "ChatStartedLabel"},
    Keyed{"chatEndedLabel", &LocalisedStrings::chatEndedLabel, "ChatEndedLabel"},
    Keyed{"chatCopyMessage", &LocalisedStrings::chatCopyMessage, "ChatCopyMessage"},
};

// Aliases stand apart from keyed because the key list is compared with keyed row by row and must
// hold no id twice. Put into keyed, brokerErrorRowTitle would read as "ErrorTitleBroker" with no
// catalogue installed, a value errorBroker already contributes, so the list would be one longer
// than the set of its ids. The array's element type and size are deduced from the rows, so each
// row has to spell out Alias, and adding one needs no count to be updated. Being inline, the table
// can be included by several sources of one program without a duplicate definition.
inline const std::array aliases = {
    Alias{"errorInviteCertificateExpired", &LocalisedStrings::errorInviteCertificateExpired, "brokerErrorCertificateExpired", &LocalisedStrings::brokerErrorCertificateExpired, "BrokerErrorCertificateExpired"},
    Alias{"errorInviteCertificateUntrusted", &LocalisedStrings::errorInviteCertificateUntrusted, "brokerErrorCertificateUntrusted", &LocalisedStrings::brokerErrorCertificateUntrusted, "BrokerErrorCertificateUntrusted"},
    Alias{"brokerErrorRowTitle", &LocalisedStrings::brokerErrorRowTitle, "errorBroker", &LocalisedStrings::errorBroker, "ErrorTitleBroker"},
};
// clang-format on

} // namespace EntryTable
