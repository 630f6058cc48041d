<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="WelcomeHeading">
        <source>Welcome to ZAN Connect</source>
        <extracomment>On Welcome screen when not connected to any ZANS. Above blue add button</extracomment>
        <translation>Welcome to ZAN Connect</translation>
    </message>
    <message id="WelcomeSubHeading">
        <source>Join your first ZAN</source>
        <extracomment>On Welcome screen when not connected to any ZANS. Below welcomeHeading.</extracomment>
        <translation>Join your first ZAN</translation>
    </message>
    <message id="WelcomeFooter">
        <source>Click the button above to join a ZAN</source>
        <extracomment>On Welocm Screen with no zans. Below blue button. First line</extracomment>
        <translation>Click the button above to join a ZAN</translation>
    </message>
    <message id="WelcomeSubFooter">
        <source>with the invite link you were given.</source>
        <extracomment>On Welocm Screen with no zans. Below blue button. second line</extracomment>
        <translation>with the invite link you were given.</translation>
    </message>
    <message id="TopBarHeadingDefault">
        <source>ZAN Connect</source>
        <extracomment>ZAN Connect</extracomment>
        <translation>ZAN Connect</translation>
    </message>
    <message id="TopBarHeadingZanList">
        <source>ZAN List</source>
        <extracomment>ZAN List</extracomment>
        <translation>ZAN List</translation>
    </message>
    <message id="Network">
        <source>network</source>
        <extracomment>the word network</extracomment>
        <translation>network</translation>
    </message>
    <message id="NetworkPlural">
        <source>networks</source>
        <extracomment>Plural of network</extracomment>
        <translation>networks</translation>
    </message>
    <message id="Device">
        <source>device</source>
        <extracomment>the word device</extracomment>
        <translation>device</translation>
    </message>
    <message id="DevicePlural">
        <source>devices</source>
        <extracomment>Plural of device</extracomment>
        <translation>devices</translation>
    </message>
    <message id="JoinInProgress">
        <source>Joining ZAN…</source>
        <extracomment>Table Row text showing joining a zan in progress</extracomment>
        <translation>Joining ZAN…</translation>
    </message>
    <message id="ZANConnecting">
        <source>Connecting…</source>
        <extracomment>Text displayed for ZAN with pending state</extracomment>
        <translation>Connecting…</translation>
    </message>
    <message id="WaitingApproval">
        <source>Waiting for approval</source>
        <extracomment>Waiting for approval before connecting.</extracomment>
        <translation>Waiting for approval</translation>
    </message>
    <message id="ErrorZANStatus">
        <source>This ZAN cannot be reached</source>
        <extracomment>Error text show for any zan error code</extracomment>
        <translation>This ZAN cannot be reached</translation>
    </message>
    <message id="JoinControlHeading">
        <source>Paste your invite link</source>
        <extracomment>Title above invite link field</extracomment>
        <translation>Paste your invite link</translation>
    </message>
    <message id="JoinControlJoinButton">
        <source>Join</source>
        <extracomment>Join button on Join zan screen</extracomment>
        <translation>Join</translation>
    </message>
    <message id="MyDeviceIndicator">
        <source>(this computer)</source>
        <extracomment>Appears next to your computer name in peer list</extracomment>
        <translation>(this computer)</translation>
    </message>
    <message id="DeviceDetailHeading">
        <source>Device details</source>
        <extracomment>Heading above device detail info</extracomment>
        <translation>Device details</translation>
    </message>
    <message id="DeviceDetailDeviceName">
        <source>Device name</source>
        <extracomment>Device name Label</extracomment>
        <translation>Device name</translation>
    </message>
    <message id="DeviceDetailDeviceIPAddress">
        <source>IP address</source>
        <extracomment>Device ip address Label</extracomment>
        <translation>IP address</translation>
    </message>
    <message id="DeviceDetailDeviceConnectionType">
        <source>Connection type</source>
        <extracomment>Device connection type Label</extracomment>
        <translation>Connection type</translation>
    </message>
    <message id="ErrorInviteFetchFailed">
        <source>The invite could not be retrieved</source>
        <extracomment>Message for invite_error_fetch_failed=1</extracomment>
        <translation>The invite could not be retrieved</translation>
    </message>
    <message id="ErrorInviteConflict">
        <source>This invite conflicts with a ZAN you have already joined</source>
        <extracomment>Message for invite_error_conflict=3</extracomment>
        <translation>This invite conflicts with a ZAN you have already joined</translation>
    </message>
    <message id="ErrorInviteInvalidEnrollment">
        <source>This invite is not valid or has already been used</source>
        <extracomment>Message for invite_error_invalid_enrolment=4</extracomment>
        <translation>This invite is not valid or has already been used</translation>
    </message>
    <message id="AlertTitleInviteCertificateExpired">
        <source>The invite server&apos;s certificate has expired</source>
        <extracomment>title of alert when invite fails with certificate expired</extracomment>
        <translation>The invite server&apos;s certificate has expired</translation>
    </message>
    <message id="AlertInfoTextInviteCertificateExpired">
        <source>The security certificate of the server that issued this invite has expired, so the connection may not be safe.</source>
        <extracomment>Info text for alert when invite fails with certificate expired</extracomment>
        <translation>The security certificate of the server that issued this invite has expired, so the connection may not be safe.</translation>
    </message>
    <message id="AlertTitleInviteCertificateSelfSigned">
        <source>The invite server uses a self-signed certificate</source>
        <extracomment>title of alert when invite fails with self signed certificate</extracomment>
        <translation>The invite server uses a self-signed certificate</translation>
    </message>
    <message id="AlertInfoTextInviteCertificateSelfSigned">
        <source>The server that issued this invite uses a self-signed certificate, so its identity cannot be verified. Join only if you trust the person who sent you the invite.</source>
        <extracomment>Info text for alert when invite fails with self signed certificate</extracomment>
        <translation>The server that issued this invite uses a self-signed certificate, so its identity cannot be verified. Join only if you trust the person who sent you the invite.</translation>
    </message>
    <message id="ErrorMinimumVersionBrokerRowTitle">
        <source>Update required</source>
        <extracomment>Title for minimum version error, broker error = 7</extracomment>
        <translation>Update required</translation>
    </message>
    <message id="ErrorMinimumVersionBrokerDetail">
        <source>This broker needs a newer version of ZAN Connect. Update to reconnect to its ZANs.</source>
        <extracomment>detail below title, broker error = 7</extracomment>
        <translation>This broker needs a newer version of ZAN Connect. Update to reconnect to its ZANs.</translation>
    </message>
    <message id="BrokerErrorRowRemoveDetail">
        <source>No longer need this broker?</source>
        <extracomment>Text before remove button</extracomment>
        <translation>No longer need this broker?</translation>
    </message>
    <message id="BrokerErrorCertificateExpired">
        <source>Certificate expired</source>
        <extracomment>Broker certificate expired. Shown for fail_expired_certifcate code</extracomment>
        <translation>Certificate expired</translation>
    </message>
    <message id="BrokerErrorCertificateUntrusted">
        <source>Certificate not trusted</source>
        <extracomment>Broker certificate untrusted. Shown for fail_invalid_certifcate and fail_self_signed_certificate codes</extracomment>
        <translation>Certificate not trusted</translation>
    </message>
    <message id="BrokerErrorHelpBody">
        <source>ZAN Connect cannot reach this broker at the moment. It may be down, or blocked by your network. The ZANs it serves reconnect by themselves as soon as it is available again. If the problem persists, contact the broker&apos;s administrator or remove the broker.</source>
        <extracomment>Body of broker help info</extracomment>
        <translation>ZAN Connect cannot reach this broker at the moment. It may be down, or blocked by your network. The ZANs it serves reconnect by themselves as soon as it is available again. If the problem persists, contact the broker&apos;s administrator or remove the broker.</translation>
    </message>
    <message id="BrokerErrorMinimumVersionHelpBody">
        <source>This broker only accepts newer versions of ZAN Connect. Update ZAN Connect to the latest version to reconnect to the ZANs it serves.</source>
        <extracomment>Body of broker help info for minimum version error</extracomment>
        <translation>This broker only accepts newer versions of ZAN Connect. Update ZAN Connect to the latest version to reconnect to the ZANs it serves.</translation>
    </message>
    <message id="BrokerErrorCertificateExpiredHelpBody">
        <source>The security certificate of this broker has expired, so ZAN Connect cannot connect to it securely. Ask the broker&apos;s administrator to renew the certificate, or remove the broker.</source>
        <extracomment>Help info for cert expired broker error</extracomment>
        <translation>The security certificate of this broker has expired, so ZAN Connect cannot connect to it securely. Ask the broker&apos;s administrator to renew the certificate, or remove the broker.</translation>
    </message>
    <message id="BrokerErrorCertificateSelfSignedHelpBody">
        <source>This broker uses a self-signed certificate, so its identity cannot be verified. Ask the broker&apos;s administrator to use a certificate from a trusted authority, or remove the broker if you do not recognise it.</source>
        <extracomment>Help info for cert Self Signed broker error</extracomment>
        <translation>This broker uses a self-signed certificate, so its identity cannot be verified. Ask the broker&apos;s administrator to use a certificate from a trusted authority, or remove the broker if you do not recognise it.</translation>
    </message>
    <message id="BrokerErrorCertificateInvalidHelpBody">
        <source>The security certificate of this broker is not valid, so its identity cannot be verified. Ask the broker&apos;s administrator to check the certificate, or remove the broker if you do not recognise it.</source>
        <extracomment>Help info for cert Invalid broker error</extracomment>
        <translation>The security certificate of this broker is not valid, so its identity cannot be verified. Ask the broker&apos;s administrator to check the certificate, or remove the broker if you do not recognise it.</translation>
    </message>
    <message id="BrokerErrorAlertTitle">
        <source>Remove this broker?</source>
        <extracomment>title of alert shown when removing broker</extracomment>
        <translation>Remove this broker?</translation>
    </message>
    <message id="BrokerErrorAlertBody">
        <source>ZAN Connect will stop using this broker, and the ZANs it serves will no longer be available on this computer. You can join them again later with a new invite.</source>
        <extracomment>title of alert shown when removing broker</extracomment>
        <translation>ZAN Connect will stop using this broker, and the ZANs it serves will no longer be available on this computer. You can join them again later with a new invite.</translation>
    </message>
    <message id="ButtonRemove">
        <source>Remove</source>
        <extracomment>Remove button title text.</extracomment>
        <translation>Remove</translation>
    </message>
    <message id="AlertInfoTextInviteHost">
        <source>Server: {host}</source>
        <extracomment>Line added to the certificate alert of a failed invite: the server the invite link points to. {host} is the host name.</extracomment>
        <translation>Server: {host}</translation>
    </message>
    <message id="AlertInfoTextInviteJoinAnyway">
        <source>Do you want to join anyway?</source>
        <extracomment>The question that ends the certificate alert of a failed invite, after the line that names the server</extracomment>
        <translation>Do you want to join anyway?</translation>
    </message>
    <message id="BrokerErrorHelpButton">
        <source>Help</source>
        <extracomment>Accessible name of the round help button on a broker error row</extracomment>
        <translation>Help</translation>
    </message>
    <message id="ClearInviteButton">
        <source>Clear Failed Invite</source>
        <extracomment>Accessible name of the X button on a failed invite row</extracomment>
        <translation>Clear Failed Invite</translation>
    </message>
    <message id="AddZanButton">
        <source>Join a ZAN</source>
        <extracomment>Accessible name of the big add button on the welcome screen</extracomment>
        <translation>Join a ZAN</translation>
    </message>
    <message id="ZanListName">
        <source>ZAN List</source>
        <extracomment>Accessible name of the list of ZANs on the home screen</extracomment>
        <translation>ZAN List</translation>
    </message>
    <message id="InviteLinkField">
        <source>Invite link</source>
        <extracomment>Accessible name of the invite link field on the join screen</extracomment>
        <translation>Invite link</translation>
    </message>
    <message id="DeveloperConnect">
        <source>Connect</source>
        <extracomment>Developer test screen: button that connects its own agent link</extracomment>
        <translation>Connect</translation>
    </message>
    <message id="DeveloperDisconnect">
        <source>Disconnect</source>
        <extracomment>Developer test screen: button that disconnects its own agent link and closes the screen</extracomment>
        <translation>Disconnect</translation>
    </message>
    <message id="DeveloperGetPeers">
        <source>Get Devices</source>
        <extracomment>Developer test screen: button that does nothing yet</extracomment>
        <translation>Get Devices</translation>
    </message>
    <message id="AppName">
        <source>ZAN Connect</source>
        <extracomment>Application name</extracomment>
        <translation>ZAN Connect</translation>
    </message>
    <message id="BackButton">
        <source>Back</source>
        <extracomment>Back button title text.</extracomment>
        <translation>Back</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <extracomment>General cancel button title.</extracomment>
        <translation>Cancel</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <extracomment>General close button title.</extracomment>
        <translation>Close</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <extracomment>The word Error</extracomment>
        <translation>Error</translation>
    </message>
    <message id="SideMenuTitle">
        <source>Menu</source>
        <extracomment>Title at top of side menu</extracomment>
        <translation>Menu</translation>
    </message>
    <message id="JoinNetworkMenuItem">
        <source>Join a ZAN</source>
        <extracomment>Join new ZAN menu item</extracomment>
        <translation>Join a ZAN</translation>
    </message>
    <message id="ExitMenuItem">
        <source>Quit</source>
        <extracomment>Close the window but app stays open.</extracomment>
        <translation>Quit</translation>
    </message>
    <message id="PowerOffTitle">
        <source>ZAN Connect is switched off</source>
        <extracomment>Title of power off message</extracomment>
        <translation>ZAN Connect is switched off</translation>
    </message>
    <message id="PowerOffMessageBody">
        <source>This computer is disconnected from all your ZANs. Use the power button at the top to switch ZAN Connect on again.</source>
        <extracomment>Text shown when power is off</extracomment>
        <translation>This computer is disconnected from all your ZANs. Use the power button at the top to switch ZAN Connect on again.</translation>
    </message>
    <message id="UpdateNotificationTitle">
        <source>Update available</source>
        <extracomment>Title of update notification</extracomment>
        <translation>Update available</translation>
    </message>
    <message id="UpdateNotificationInfo">
        <source>See what&apos;s new</source>
        <extracomment>Info below update title</extracomment>
        <translation>See what&apos;s new</translation>
    </message>
    <message id="UpdateNotificationUpdateButton">
        <source>Update</source>
        <extracomment>Text on button button on update notification</extracomment>
        <translation>Update</translation>
    </message>
    <message id="ShowSideMenuButton">
        <source>Show Menu</source>
        <extracomment>Accessible name of the top bar&apos;s button that opens the side menu</extracomment>
        <translation>Show Menu</translation>
    </message>
    <message id="PowerButton">
        <source>Power</source>
        <extracomment>Accessible name of the top bar&apos;s power button, which switches the agent on and off</extracomment>
        <translation>Power</translation>
    </message>
    <message id="ReleaseNotesLoadFailed">
        <source>The release notes could not be loaded.</source>
        <extracomment>Shown in the release-notes popover when the notes cannot be loaded</extracomment>
        <translation>The release notes could not be loaded.</translation>
    </message>
    <message id="AreYouSure">
        <source>Are you sure?</source>
        <extracomment>Generic &apos;Are you Sure? question</extracomment>
        <translation>Are you sure?</translation>
    </message>
    <message id="SureYouWantToQuitProgram">
        <source>Do you really want to quit</source>
        <extracomment>Question to confirm app quit</extracomment>
        <translation>Do you really want to quit</translation>
    </message>
    <message id="QuitConfirm">
        <source>Quit</source>
        <extracomment>Text on button confirming quit on quit alert</extracomment>
        <translation>Quit</translation>
    </message>
    <message id="QuitProgramExtraInfo">
        <source>Quitting disconnects this computer from all your ZANs until you switch ZAN Connect on again.</source>
        <extracomment>Extra info about quitting app. ie consequences</extracomment>
        <translation>Quitting disconnects this computer from all your ZANs until you switch ZAN Connect on again.</translation>
    </message>
    <message id="ErrorTitleNoNetworkConnection">
        <source>No network connection</source>
        <extracomment>title message for no network/internet</extracomment>
        <translation>No network connection</translation>
    </message>
    <message id="ErrorTitleBroker">
        <source>Broker unavailable</source>
        <extracomment>title message for when broker is down</extracomment>
        <translation>Broker unavailable</translation>
    </message>
    <message id="ErrorTitleBrokerBadConnection">
        <source>Cannot reach the broker</source>
        <extracomment>title message for when broker is down probably due to no internet or network connection.</extracomment>
        <translation>Cannot reach the broker</translation>
    </message>
    <message id="ErrorTitlePeerService">
        <source>Cannot connect to the ZAN background service</source>
        <extracomment>title message for when can&apos;t connect to peer service</extracomment>
        <translation>Cannot connect to the ZAN background service</translation>
    </message>
    <message id="ErrorInfoNoNetworkConnection">
        <source>This computer is not connected to a network. Check your network or internet connection; ZAN Connect reconnects by itself when the connection is back.</source>
        <extracomment>error info for no network connection</extracomment>
        <translation>This computer is not connected to a network. Check your network or internet connection; ZAN Connect reconnects by itself when the connection is back.</translation>
    </message>
    <message id="ErrorInfoBroker">
        <source>The broker is not responding at the moment. ZAN Connect reconnects by itself as soon as the broker is available again.</source>
        <extracomment>error info for when broker is down</extracomment>
        <translation>The broker is not responding at the moment. ZAN Connect reconnects by itself as soon as the broker is available again.</translation>
    </message>
    <message id="ErrorInfoBrokerBadConnection">
        <source>The broker cannot be reached, probably because this computer has no internet or network connection. Check your connection; ZAN Connect reconnects by itself when the connection is back.</source>
        <extracomment>error info for when broker is down probably due to no internet or network connection</extracomment>
        <translation>The broker cannot be reached, probably because this computer has no internet or network connection. Check your connection; ZAN Connect reconnects by itself when the connection is back.</translation>
    </message>
    <message id="ErrorInfoPeerService">
        <source>ZAN Connect cannot reach the ZAN background service on this computer. Make sure the service is installed and running; ZAN Connect keeps trying to connect.</source>
        <extracomment>error info for when cannot connect to peer service</extracomment>
        <translation>ZAN Connect cannot reach the ZAN background service on this computer. Make sure the service is installed and running; ZAN Connect keeps trying to connect.</translation>
    </message>
    <message id="Services">
        <source>Services</source>
        <extracomment>The word Services</extracomment>
        <translation>Services</translation>
    </message>
    <message id="Version">
        <source>Version</source>
        <extracomment>The word Version</extracomment>
        <translation>Version</translation>
    </message>
    <message id="ServiceSelectTitle">
        <source>Choose a service to use with this device</source>
        <extracomment>Info above services grid</extracomment>
        <translation>Choose a service to use with this device</translation>
    </message>
    <message id="ServiceNameChat">
        <source>Chat</source>
        <extracomment>Chat Service</extracomment>
        <translation>Chat</translation>
    </message>
    <message id="ServiceNameFileSharing">
        <source>File Sharing</source>
        <extracomment>File Sharing Service</extracomment>
        <translation>File Sharing</translation>
    </message>
    <message id="ServiceNameFileTransfer">
        <source>File Transfer</source>
        <extracomment>File Transfer Service</extracomment>
        <translation>File Transfer</translation>
    </message>
    <message id="ServiceNameIoTCamera">
        <source>IoT Camera</source>
        <extracomment>iot camera Service</extracomment>
        <translation>IoT Camera</translation>
    </message>
    <message id="ServiceNameRemoteDesktop">
        <source>Remote Desktop</source>
        <extracomment>RDP Service</extracomment>
        <translation>Remote Desktop</translation>
    </message>
    <message id="ServiceNameSpeedTest">
        <source>Speed Test</source>
        <extracomment>Speed Test Service</extracomment>
        <translation>Speed Test</translation>
    </message>
    <message id="ServiceDescriptionChat">
        <source>Send text messages</source>
        <extracomment>Chat Service</extracomment>
        <translation>Send text messages</translation>
    </message>
    <message id="ServiceDescriptionFileSharing">
        <source>Browse shared folders</source>
        <extracomment>File Sharing Service</extracomment>
        <translation>Browse shared folders</translation>
    </message>
    <message id="ServiceDescriptionFileTransfer">
        <source>Send and receive files</source>
        <extracomment>File Transfer Service</extracomment>
        <translation>Send and receive files</translation>
    </message>
    <message id="ServiceDescriptionIoTCamera">
        <source>Watch camera streams</source>
        <extracomment>iot camera Service</extracomment>
        <translation>Watch camera streams</translation>
    </message>
    <message id="ServiceDescriptionRemoteDesktop">
        <source>Control the desktop</source>
        <extracomment>RDP Service</extracomment>
        <translation>Control the desktop</translation>
    </message>
    <message id="ServiceErrorConnectTitle">
        <source>Cannot connect to the device&apos;s services</source>
        <extracomment>Title of alert for error when connecting to services on a peer</extracomment>
        <translation>Cannot connect to the device&apos;s services</translation>
    </message>
    <message id="ServiceErrorFailedToConnectBody">
        <source>The connection to the device failed. Make sure it is online and try again.</source>
        <extracomment>Body text when service connect error is failedToConnect=1</extracomment>
        <translation>The connection to the device failed. Make sure it is online and try again.</translation>
    </message>
    <message id="ServiceErrorProtocalErrorBody">
        <source>The device answered in a way that ZAN Connect does not understand. It may be running an incompatible version.</source>
        <extracomment>Body text when service connect error is protocalError=2</extracomment>
        <translation>The device answered in a way that ZAN Connect does not understand. It may be running an incompatible version.</translation>
    </message>
    <message id="ServiceErrorServicesNotActiveBody">
        <source>Services are not active on the device.</source>
        <extracomment>Body text when service connect error is servicesNotActive=3</extracomment>
        <translation>Services are not active on the device.</translation>
    </message>
    <message id="FileTransferAcceptAlertTitle">
        <source>Incoming file</source>
        <extracomment>Title of alert for receiving files</extracomment>
        <translation>Incoming file</translation>
    </message>
    <message id="FileTransferWouldLikeToSendYou">
        <source>would like to send you</source>
        <extracomment>The words would like to send you</extracomment>
        <translation>would like to send you</translation>
    </message>
    <message id="FileTransferAccept">
        <source>Accept</source>
        <extracomment>Word for accepting file transfers</extracomment>
        <translation>Accept</translation>
    </message>
    <message id="FileTransferReject">
        <source>Decline</source>
        <extracomment>Word for rejecting file transfers</extracomment>
        <translation>Decline</translation>
    </message>
    <message id="FileTransferDropInfo">
        <source>Drop a file here to send it to</source>
        <extracomment>Info about dropping files onto window</extracomment>
        <translation>Drop a file here to send it to</translation>
    </message>
    <message id="Or">
        <source>or</source>
        <extracomment>The word or</extracomment>
        <translation>or</translation>
    </message>
    <message id="FileTransferSelectFilesButtonTitle">
        <source>Choose File</source>
        <extracomment>Title on select button</extracomment>
        <translation>Choose File</translation>
    </message>
    <message id="FileTransferActiveGroupTitle">
        <source>Active</source>
        <extracomment>Word for active group/tab of file transfers</extracomment>
        <translation>Active</translation>
    </message>
    <message id="FileTransferCompletedGroupTitle">
        <source>Completed</source>
        <extracomment>Word for completed group/tab file transfers</extracomment>
        <translation>Completed</translation>
    </message>
    <message id="Copying">
        <source>Copying</source>
        <extracomment>The word Copying</extracomment>
        <translation>Copying</translation>
    </message>
    <message id="To">
        <source>to</source>
        <extracomment>The word to</extracomment>
        <translation>to</translation>
    </message>
    <message id="From">
        <source>From</source>
        <extracomment>The word from</extracomment>
        <translation>From</translation>
    </message>
    <message id="FileTransferReceiving">
        <source>Receiving</source>
        <extracomment>The word Receiving</extracomment>
        <translation>Receiving</translation>
    </message>
    <message id="FileTransferRejected">
        <source>Declined</source>
        <extracomment>The Word rejected</extracomment>
        <translation>Declined</translation>
    </message>
    <message id="FileTransferCancelled">
        <source>Cancelled</source>
        <extracomment>The word Cancelled</extracomment>
        <translation>Cancelled</translation>
    </message>
    <message id="FileTransferEstimatedTimeRemaing">
        <source>Estimated time remaining:</source>
        <extracomment>Estimated time remaining</extracomment>
        <translation>Estimated time remaining:</translation>
    </message>
    <message id="FileTransferLessThan">
        <source>Less than</source>
        <extracomment>Less than string in time remaing in file transfer</extracomment>
        <translation>Less than</translation>
    </message>
    <message id="FileTransferAbout">
        <source>About</source>
        <extracomment>The word About</extracomment>
        <translation>About</translation>
    </message>
    <message id="FileTransferSeconds">
        <source>seconds</source>
        <extracomment>The word seconds</extracomment>
        <translation>seconds</translation>
    </message>
    <message id="FileTransferMinute">
        <source>minute</source>
        <extracomment>The word minute</extracomment>
        <translation>minute</translation>
    </message>
    <message id="FileTransferMinutePlural">
        <source>minutes</source>
        <extracomment>The plural of minute</extracomment>
        <translation>minutes</translation>
    </message>
    <message id="FileTransferCancelAlertTitle">
        <source>Stop this transfer?</source>
        <extracomment>Title of the alert asking to confirm file transfer cancel</extracomment>
        <translation>Stop this transfer?</translation>
    </message>
    <message id="FileTransferCancelAlertBody">
        <source>The file will not arrive.</source>
        <extracomment>Body text of the alert asking to confirm file transfer cancel</extracomment>
        <translation>The file will not arrive.</translation>
    </message>
    <message id="ErrorAlertDismiss">
        <source>OK</source>
        <extracomment>Text on error alerts that dismiss the alert</extracomment>
        <translation>OK</translation>
    </message>
    <message id="FileTransferSaveFailedTitle">
        <source>The file could not be received</source>
        <extracomment>Title of the alert when an accepted file cannot be created in the Downloads folder</extracomment>
        <translation>The file could not be received</translation>
    </message>
    <message id="FileTransferSaveFailedBody">
        <source>No file could be created for it in your Downloads folder, so the offer was declined.</source>
        <extracomment>Text of the alert when an accepted file cannot be created in the Downloads folder</extracomment>
        <translation>No file could be created for it in your Downloads folder, so the offer was declined.</translation>
    </message>
    <message id="FileTransferRevealButton">
        <source>Show in Folder</source>
        <extracomment>Accessible name of the button on a received file's card that shows the file in its folder</extracomment>
        <translation>Show in Folder</translation>
    </message>
    <message id="FileTransferClearButton">
        <source>Clear</source>
        <extracomment>Accessible name of the X on a finished transfer's card, which takes the card off the list</extracomment>
        <translation>Clear</translation>
    </message>
    <message id="IoTCameraCopyLink">
        <source>Copy Link</source>
        <extracomment>Accessible name of the button beside a camera link that copies the link</extracomment>
        <translation>Copy Link</translation>
    </message>
    <message id="ChatStartCallButtonTitle">
        <source>Start Chat</source>
        <extracomment>Title of button that calls other user</extracomment>
        <translation>Start Chat</translation>
    </message>
    <message id="ChatEndButtonTitle">
        <source>End Chat</source>
        <extracomment>Title of button that ends chat call</extracomment>
        <translation>End Chat</translation>
    </message>
    <message id="ChatStartInfoText">
        <source>Start a chat to exchange messages with this device.</source>
        <extracomment>Text next to start chat button</extracomment>
        <translation>Start a chat to exchange messages with this device.</translation>
    </message>
    <message id="ChatConnectInfoText">
        <source>You are chatting with {name}.</source>
        <extracomment>Text next to start button after connected</extracomment>
        <translation>You are chatting with {name}.</translation>
    </message>
    <message id="ChatConnectedLabel">
        <source>Connected</source>
        <extracomment>Text indicating chat is connected</extracomment>
        <translation>Connected</translation>
    </message>
    <message id="ChatDisconnectedLabel">
        <source>Not connected</source>
        <extracomment>Text indication chat is not connected</extracomment>
        <translation>Not connected</translation>
    </message>
    <message id="ChatCallingLabel">
        <source>Calling…</source>
        <extracomment>Text indication request has been sent</extracomment>
        <translation>Calling…</translation>
    </message>
    <message id="ChatSenderYou">
        <source>You</source>
        <extracomment>Sender name above a message this user sent in a chat</extracomment>
        <translation>You</translation>
    </message>
    <message id="ChatTextInputPlaceholder">
        <source>Type a message</source>
        <extracomment>Placeholder text in the text input for typing chat messages</extracomment>
        <translation>Type a message</translation>
    </message>
    <message id="ChatTalkingStatusActive">
        <source>is typing…</source>
        <extracomment>Text showing other user is typing</extracomment>
        <translation>is typing…</translation>
    </message>
    <message id="ChatStartedLabel">
        <source>Chat started</source>
        <extracomment>Message that appears in chat message list indicating chat has started.</extracomment>
        <translation>Chat started</translation>
    </message>
    <message id="ChatEndedLabel">
        <source>Chat ended</source>
        <extracomment>Message that appears in chat message list indicating chat has ended.</extracomment>
        <translation>Chat ended</translation>
    </message>
    <message id="ChatCopyMessage">
        <source>Copy</source>
        <extracomment>Item of the chat message list&apos;s context menu that copies the clicked message.</extracomment>
        <translation>Copy</translation>
    </message>
</context>
</TS>
