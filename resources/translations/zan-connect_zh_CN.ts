<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name></name>
    <message id="WelcomeHeading">
        <source>Welcome to ZAN Connect</source>
        <extracomment>On Welcome screen when not connected to any ZANS. Above blue add button</extracomment>
        <translation>欢迎使用 ZAN Connect</translation>
    </message>
    <message id="WelcomeSubHeading">
        <source>Join your first ZAN</source>
        <extracomment>On Welcome screen when not connected to any ZANS. Below welcomeHeading.</extracomment>
        <translation>加入您的第一个 ZAN</translation>
    </message>
    <message id="WelcomeFooter">
        <source>Click the button above to join a ZAN</source>
        <extracomment>On Welocm Screen with no zans. Below blue button. First line</extracomment>
        <translation>点击上方按钮，</translation>
    </message>
    <message id="WelcomeSubFooter">
        <source>with the invite link you were given.</source>
        <extracomment>On Welocm Screen with no zans. Below blue button. second line</extracomment>
        <translation>使用您收到的邀请链接加入 ZAN。</translation>
    </message>
    <message id="TopBarHeadingDefault">
        <source>ZAN Connect</source>
        <extracomment>ZAN Connect</extracomment>
        <translation>ZAN Connect</translation>
    </message>
    <message id="TopBarHeadingZanList">
        <source>ZAN List</source>
        <extracomment>ZAN List</extracomment>
        <translation>ZAN 列表</translation>
    </message>
    <message id="Network">
        <source>network</source>
        <extracomment>the word network</extracomment>
        <translation>个网络</translation>
    </message>
    <message id="NetworkPlural">
        <source>networks</source>
        <extracomment>Plural of network</extracomment>
        <translation>个网络</translation>
    </message>
    <message id="Device">
        <source>device</source>
        <extracomment>the word device</extracomment>
        <translation>台设备</translation>
    </message>
    <message id="DevicePlural">
        <source>devices</source>
        <extracomment>Plural of device</extracomment>
        <translation>台设备</translation>
    </message>
    <message id="JoinInProgress">
        <source>Joining ZAN…</source>
        <extracomment>Table Row text showing joining a zan in progress</extracomment>
        <translation>正在加入 ZAN…</translation>
    </message>
    <message id="ZANConnecting">
        <source>Connecting…</source>
        <extracomment>Text displayed for ZAN with pending state</extracomment>
        <translation>正在连接…</translation>
    </message>
    <message id="WaitingApproval">
        <source>Waiting for approval</source>
        <extracomment>Waiting for approval before connecting.</extracomment>
        <translation>等待批准</translation>
    </message>
    <message id="ErrorZANStatus">
        <source>This ZAN cannot be reached</source>
        <extracomment>Error text show for any zan error code</extracomment>
        <translation>无法连接到此 ZAN</translation>
    </message>
    <message id="JoinControlHeading">
        <source>Paste your invite link</source>
        <extracomment>Title above invite link field</extracomment>
        <translation>请粘贴您的邀请链接</translation>
    </message>
    <message id="JoinControlJoinButton">
        <source>Join</source>
        <extracomment>Join button on Join zan screen</extracomment>
        <translation>加入</translation>
    </message>
    <message id="MyDeviceIndicator">
        <source>(this computer)</source>
        <extracomment>Appears next to your computer name in peer list</extracomment>
        <translation>（此电脑）</translation>
    </message>
    <message id="DeviceDetailHeading">
        <source>Device details</source>
        <extracomment>Heading above device detail info</extracomment>
        <translation>设备详情</translation>
    </message>
    <message id="DeviceDetailDeviceName">
        <source>Device name</source>
        <extracomment>Device name Label</extracomment>
        <translation>设备名称</translation>
    </message>
    <message id="DeviceDetailDeviceIPAddress">
        <source>IP address</source>
        <extracomment>Device ip address Label</extracomment>
        <translation>IP 地址</translation>
    </message>
    <message id="DeviceDetailDeviceConnectionType">
        <source>Connection type</source>
        <extracomment>Device connection type Label</extracomment>
        <translation>连接类型</translation>
    </message>
    <message id="ErrorInviteFetchFailed">
        <source>The invite could not be retrieved</source>
        <extracomment>Message for invite_error_fetch_failed=1</extracomment>
        <translation>无法获取邀请</translation>
    </message>
    <message id="ErrorInviteConflict">
        <source>This invite conflicts with a ZAN you have already joined</source>
        <extracomment>Message for invite_error_conflict=3</extracomment>
        <translation>此邀请与您已加入的 ZAN 冲突</translation>
    </message>
    <message id="ErrorInviteInvalidEnrollment">
        <source>This invite is not valid or has already been used</source>
        <extracomment>Message for invite_error_invalid_enrolment=4</extracomment>
        <translation>此邀请无效或已被使用</translation>
    </message>
    <message id="AlertTitleInviteCertificateExpired">
        <source>The invite server&apos;s certificate has expired</source>
        <extracomment>title of alert when invite fails with certificate expired</extracomment>
        <translation>邀请服务器的证书已过期</translation>
    </message>
    <message id="AlertInfoTextInviteCertificateExpired">
        <source>The security certificate of the server that issued this invite has expired, so the connection may not be safe.</source>
        <extracomment>Info text for alert when invite fails with certificate expired</extracomment>
        <translation>签发此邀请的服务器的安全证书已过期，连接可能不安全。</translation>
    </message>
    <message id="AlertTitleInviteCertificateSelfSigned">
        <source>The invite server uses a self-signed certificate</source>
        <extracomment>title of alert when invite fails with self signed certificate</extracomment>
        <translation>邀请服务器使用自签名证书</translation>
    </message>
    <message id="AlertInfoTextInviteCertificateSelfSigned">
        <source>The server that issued this invite uses a self-signed certificate, so its identity cannot be verified. Join only if you trust the person who sent you the invite.</source>
        <extracomment>Info text for alert when invite fails with self signed certificate</extracomment>
        <translation>签发此邀请的服务器使用自签名证书，无法验证其身份。请仅在您信任邀请发送者时加入。</translation>
    </message>
    <message id="ErrorMinimumVersionBrokerRowTitle">
        <source>Update required</source>
        <extracomment>Title for minimum version error, broker error = 7</extracomment>
        <translation>需要更新</translation>
    </message>
    <message id="ErrorMinimumVersionBrokerDetail">
        <source>This broker needs a newer version of ZAN Connect. Update to reconnect to its ZANs.</source>
        <extracomment>detail below title, broker error = 7</extracomment>
        <translation>此协调服务器要求使用较新版本的 ZAN Connect。更新后即可重新连接其管理的 ZAN。</translation>
    </message>
    <message id="BrokerErrorRowRemoveDetail">
        <source>No longer need this broker?</source>
        <extracomment>Text before remove button</extracomment>
        <translation>不再需要此协调服务器？</translation>
    </message>
    <message id="BrokerErrorCertificateExpired">
        <source>Certificate expired</source>
        <extracomment>Broker certificate expired. Shown for fail_expired_certifcate code</extracomment>
        <translation>证书已过期</translation>
    </message>
    <message id="BrokerErrorCertificateUntrusted">
        <source>Certificate not trusted</source>
        <extracomment>Broker certificate untrusted. Shown for fail_invalid_certifcate and fail_self_signed_certificate codes</extracomment>
        <translation>证书不受信任</translation>
    </message>
    <message id="BrokerErrorHelpBody">
        <source>ZAN Connect cannot reach this broker at the moment. It may be down, or blocked by your network. The ZANs it serves reconnect by themselves as soon as it is available again. If the problem persists, contact the broker&apos;s administrator or remove the broker.</source>
        <extracomment>Body of broker help info</extracomment>
        <translation>ZAN Connect 目前无法连接到此协调服务器。该服务器可能已停止运行，或被您的网络阻止。服务器恢复可用后，其管理的 ZAN 会自动重新连接。如果问题持续存在，请联系该协调服务器的管理员，或将其移除。</translation>
    </message>
    <message id="BrokerErrorMinimumVersionHelpBody">
        <source>This broker only accepts newer versions of ZAN Connect. Update ZAN Connect to the latest version to reconnect to the ZANs it serves.</source>
        <extracomment>Body of broker help info for minimum version error</extracomment>
        <translation>此协调服务器只接受较新版本的 ZAN Connect。请将 ZAN Connect 更新到最新版本，以重新连接其管理的 ZAN。</translation>
    </message>
    <message id="BrokerErrorCertificateExpiredHelpBody">
        <source>The security certificate of this broker has expired, so ZAN Connect cannot connect to it securely. Ask the broker&apos;s administrator to renew the certificate, or remove the broker.</source>
        <extracomment>Help info for cert expired broker error</extracomment>
        <translation>此协调服务器的安全证书已过期，ZAN Connect 无法与其建立安全连接。请联系该协调服务器的管理员更新证书，或将其移除。</translation>
    </message>
    <message id="BrokerErrorCertificateSelfSignedHelpBody">
        <source>This broker uses a self-signed certificate, so its identity cannot be verified. Ask the broker&apos;s administrator to use a certificate from a trusted authority, or remove the broker if you do not recognise it.</source>
        <extracomment>Help info for cert Self Signed broker error</extracomment>
        <translation>此协调服务器使用自签名证书，无法验证其身份。请联系该协调服务器的管理员，改用受信任机构签发的证书。如果您不认识此协调服务器，请将其移除。</translation>
    </message>
    <message id="BrokerErrorCertificateInvalidHelpBody">
        <source>The security certificate of this broker is not valid, so its identity cannot be verified. Ask the broker&apos;s administrator to check the certificate, or remove the broker if you do not recognise it.</source>
        <extracomment>Help info for cert Invalid broker error</extracomment>
        <translation>此协调服务器的安全证书无效，无法验证其身份。请联系该协调服务器的管理员检查证书；如果您不认识此协调服务器，请将其移除。</translation>
    </message>
    <message id="BrokerErrorAlertTitle">
        <source>Remove this broker?</source>
        <extracomment>title of alert shown when removing broker</extracomment>
        <translation>要移除此协调服务器吗？</translation>
    </message>
    <message id="BrokerErrorAlertBody">
        <source>ZAN Connect will stop using this broker, and the ZANs it serves will no longer be available on this computer. You can join them again later with a new invite.</source>
        <extracomment>title of alert shown when removing broker</extracomment>
        <translation>ZAN Connect 将停止使用此协调服务器，此电脑将无法再使用其管理的 ZAN。您以后可以通过新的邀请重新加入。</translation>
    </message>
    <message id="ButtonRemove">
        <source>Remove</source>
        <extracomment>Remove button title text.</extracomment>
        <translation>移除</translation>
    </message>
    <message id="AlertInfoTextInviteHost">
        <source>Server: {host}</source>
        <extracomment>Line added to the certificate alert of a failed invite: the server the invite link points to. {host} is the host name.</extracomment>
        <translation>服务器：{host}</translation>
    </message>
    <message id="AlertInfoTextInviteJoinAnyway">
        <source>Do you want to join anyway?</source>
        <extracomment>The question that ends the certificate alert of a failed invite, after the line that names the server</extracomment>
        <translation>仍要加入吗？</translation>
    </message>
    <message id="BrokerErrorHelpButton">
        <source>Help</source>
        <extracomment>Accessible name of the round help button on a broker error row</extracomment>
        <translation>帮助</translation>
    </message>
    <message id="ClearInviteButton">
        <source>Clear Failed Invite</source>
        <extracomment>Accessible name of the X button on a failed invite row</extracomment>
        <translation>清除失败的邀请</translation>
    </message>
    <message id="AddZanButton">
        <source>Join a ZAN</source>
        <extracomment>Accessible name of the big add button on the welcome screen</extracomment>
        <translation>加入 ZAN</translation>
    </message>
    <message id="ZanListName">
        <source>ZAN List</source>
        <extracomment>Accessible name of the list of ZANs on the home screen</extracomment>
        <translation>ZAN 列表</translation>
    </message>
    <message id="InviteLinkField">
        <source>Invite link</source>
        <extracomment>Accessible name of the invite link field on the join screen</extracomment>
        <translation>邀请链接</translation>
    </message>
    <message id="DeveloperConnect">
        <source>Connect</source>
        <extracomment>Developer test screen: button that connects its own agent link</extracomment>
        <translation>连接</translation>
    </message>
    <message id="DeveloperDisconnect">
        <source>Disconnect</source>
        <extracomment>Developer test screen: button that disconnects its own agent link and closes the screen</extracomment>
        <translation>断开连接</translation>
    </message>
    <message id="DeveloperGetPeers">
        <source>Get Devices</source>
        <extracomment>Developer test screen: button that does nothing yet</extracomment>
        <translation>获取设备</translation>
    </message>
    <message id="AppName">
        <source>ZAN Connect</source>
        <extracomment>Application name</extracomment>
        <translation>ZAN Connect</translation>
    </message>
    <message id="BackButton">
        <source>Back</source>
        <extracomment>Back button title text.</extracomment>
        <translation>返回</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <extracomment>General cancel button title.</extracomment>
        <translation>取消</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <extracomment>General close button title.</extracomment>
        <translation>关闭</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <extracomment>The word Error</extracomment>
        <translation>错误</translation>
    </message>
    <message id="SideMenuTitle">
        <source>Menu</source>
        <extracomment>Title at top of side menu</extracomment>
        <translation>菜单</translation>
    </message>
    <message id="JoinNetworkMenuItem">
        <source>Join a ZAN</source>
        <extracomment>Join new ZAN menu item</extracomment>
        <translation>加入 ZAN</translation>
    </message>
    <message id="ExitMenuItem">
        <source>Quit</source>
        <extracomment>Close the window but app stays open.</extracomment>
        <translation>退出</translation>
    </message>
    <message id="PowerOffTitle">
        <source>ZAN Connect is switched off</source>
        <extracomment>Title of power off message</extracomment>
        <translation>ZAN Connect 已关闭</translation>
    </message>
    <message id="PowerOffMessageBody">
        <source>This computer is disconnected from all your ZANs. Use the power button at the top to switch ZAN Connect on again.</source>
        <extracomment>Text shown when power is off</extracomment>
        <translation>此电脑已与您的所有 ZAN 断开连接。请点击顶部的电源按钮，重新开启 ZAN Connect。</translation>
    </message>
    <message id="UpdateNotificationTitle">
        <source>Update available</source>
        <extracomment>Title of update notification</extracomment>
        <translation>有可用更新</translation>
    </message>
    <message id="UpdateNotificationInfo">
        <source>See what&apos;s new</source>
        <extracomment>Info below update title</extracomment>
        <translation>查看更新内容</translation>
    </message>
    <message id="UpdateNotificationUpdateButton">
        <source>Update</source>
        <extracomment>Text on button button on update notification</extracomment>
        <translation>更新</translation>
    </message>
    <message id="ShowSideMenuButton">
        <source>Show Menu</source>
        <extracomment>Accessible name of the top bar&apos;s button that opens the side menu</extracomment>
        <translation>显示菜单</translation>
    </message>
    <message id="PowerButton">
        <source>Power</source>
        <extracomment>Accessible name of the top bar&apos;s power button, which switches the agent on and off</extracomment>
        <translation>电源</translation>
    </message>
    <message id="ReleaseNotesLoadFailed">
        <source>The release notes could not be loaded.</source>
        <extracomment>Shown in the release-notes popover when the notes cannot be loaded</extracomment>
        <translation>无法加载版本说明。</translation>
    </message>
    <message id="AreYouSure">
        <source>Are you sure?</source>
        <extracomment>Generic &apos;Are you Sure? question</extracomment>
        <translation>您确定吗？</translation>
    </message>
    <message id="SureYouWantToQuitProgram">
        <source>Do you really want to quit</source>
        <extracomment>Question to confirm app quit</extracomment>
        <translation>是否退出</translation>
    </message>
    <message id="QuitConfirm">
        <source>Quit</source>
        <extracomment>Text on button confirming quit on quit alert</extracomment>
        <translation>退出</translation>
    </message>
    <message id="QuitProgramExtraInfo">
        <source>Quitting disconnects this computer from all your ZANs until you switch ZAN Connect on again.</source>
        <extracomment>Extra info about quitting app. ie consequences</extracomment>
        <translation>退出后，此电脑将与您的所有 ZAN 断开连接，直到您重新开启 ZAN Connect。</translation>
    </message>
    <message id="ErrorTitleNoNetworkConnection">
        <source>No network connection</source>
        <extracomment>title message for no network/internet</extracomment>
        <translation>无网络连接</translation>
    </message>
    <message id="ErrorTitleBroker">
        <source>Broker unavailable</source>
        <extracomment>title message for when broker is down</extracomment>
        <translation>协调服务器不可用</translation>
    </message>
    <message id="ErrorTitleBrokerBadConnection">
        <source>Cannot reach the broker</source>
        <extracomment>title message for when broker is down probably due to no internet or network connection.</extracomment>
        <translation>无法连接到协调服务器</translation>
    </message>
    <message id="ErrorTitlePeerService">
        <source>Cannot connect to the ZAN background service</source>
        <extracomment>title message for when can&apos;t connect to peer service</extracomment>
        <translation>无法连接到 ZAN 后台服务</translation>
    </message>
    <message id="ErrorInfoNoNetworkConnection">
        <source>This computer is not connected to a network. Check your network or internet connection; ZAN Connect reconnects by itself when the connection is back.</source>
        <extracomment>error info for no network connection</extracomment>
        <translation>此电脑未连接到网络。请检查您的网络或互联网连接；连接恢复后，ZAN Connect 会自动重新连接。</translation>
    </message>
    <message id="ErrorInfoBroker">
        <source>The broker is not responding at the moment. ZAN Connect reconnects by itself as soon as the broker is available again.</source>
        <extracomment>error info for when broker is down</extracomment>
        <translation>协调服务器目前没有响应。协调服务器恢复可用后，ZAN Connect 会自动重新连接。</translation>
    </message>
    <message id="ErrorInfoBrokerBadConnection">
        <source>The broker cannot be reached, probably because this computer has no internet or network connection. Check your connection; ZAN Connect reconnects by itself when the connection is back.</source>
        <extracomment>error info for when broker is down probably due to no internet or network connection</extracomment>
        <translation>无法连接到协调服务器，可能是因为此电脑没有互联网或网络连接。请检查您的连接；连接恢复后，ZAN Connect 会自动重新连接。</translation>
    </message>
    <message id="ErrorInfoPeerService">
        <source>ZAN Connect cannot reach the ZAN background service on this computer. Make sure the service is installed and running; ZAN Connect keeps trying to connect.</source>
        <extracomment>error info for when cannot connect to peer service</extracomment>
        <translation>ZAN Connect 无法连接到此电脑上的 ZAN 后台服务。请确认该服务已安装并正在运行；ZAN Connect 会持续尝试连接。</translation>
    </message>
    <message id="Services">
        <source>Services</source>
        <extracomment>The word Services</extracomment>
        <translation>服务</translation>
    </message>
    <message id="Version">
        <source>Version</source>
        <extracomment>The word Version</extracomment>
        <translation>版本</translation>
    </message>
    <message id="ServiceSelectTitle">
        <source>Choose a service to use with this device</source>
        <extracomment>Info above services grid</extracomment>
        <translation>请选择要在此设备上使用的服务</translation>
    </message>
    <message id="ServiceNameChat">
        <source>Chat</source>
        <extracomment>Chat Service</extracomment>
        <translation>聊天</translation>
    </message>
    <message id="ServiceNameFileSharing">
        <source>File Sharing</source>
        <extracomment>File Sharing Service</extracomment>
        <translation>文件共享</translation>
    </message>
    <message id="ServiceNameFileTransfer">
        <source>File Transfer</source>
        <extracomment>File Transfer Service</extracomment>
        <translation>文件传输</translation>
    </message>
    <message id="ServiceNameIoTCamera">
        <source>IoT Camera</source>
        <extracomment>iot camera Service</extracomment>
        <translation>物联网摄像头</translation>
    </message>
    <message id="ServiceNameRemoteDesktop">
        <source>Remote Desktop</source>
        <extracomment>RDP Service</extracomment>
        <translation>远程桌面</translation>
    </message>
    <message id="ServiceNameSpeedTest">
        <source>Speed Test</source>
        <extracomment>Speed Test Service</extracomment>
        <translation>网速测试</translation>
    </message>
    <message id="ServiceDescriptionChat">
        <source>Send text messages</source>
        <extracomment>Chat Service</extracomment>
        <translation>发送文字消息</translation>
    </message>
    <message id="ServiceDescriptionFileSharing">
        <source>Browse shared folders</source>
        <extracomment>File Sharing Service</extracomment>
        <translation>浏览共享文件夹</translation>
    </message>
    <message id="ServiceDescriptionFileTransfer">
        <source>Send and receive files</source>
        <extracomment>File Transfer Service</extracomment>
        <translation>发送和接收文件</translation>
    </message>
    <message id="ServiceDescriptionIoTCamera">
        <source>Watch camera streams</source>
        <extracomment>iot camera Service</extracomment>
        <translation>观看摄像头画面</translation>
    </message>
    <message id="ServiceDescriptionRemoteDesktop">
        <source>Control the desktop</source>
        <extracomment>RDP Service</extracomment>
        <translation>控制对方桌面</translation>
    </message>
    <message id="ServiceErrorConnectTitle">
        <source>Cannot connect to the device&apos;s services</source>
        <extracomment>Title of alert for error when connecting to services on a peer</extracomment>
        <translation>无法连接到该设备的服务</translation>
    </message>
    <message id="ServiceErrorFailedToConnectBody">
        <source>The connection to the device failed. Make sure it is online and try again.</source>
        <extracomment>Body text when service connect error is failedToConnect=1</extracomment>
        <translation>无法连接到该设备。请确认该设备在线后重试。</translation>
    </message>
    <message id="ServiceErrorProtocalErrorBody">
        <source>The device answered in a way that ZAN Connect does not understand. It may be running an incompatible version.</source>
        <extracomment>Body text when service connect error is protocalError=2</extracomment>
        <translation>ZAN Connect 无法识别该设备的响应，该设备运行的版本可能不兼容。</translation>
    </message>
    <message id="ServiceErrorServicesNotActiveBody">
        <source>Services are not active on the device.</source>
        <extracomment>Body text when service connect error is servicesNotActive=3</extracomment>
        <translation>该设备未开启服务。</translation>
    </message>
    <message id="FileTransferAcceptAlertTitle">
        <source>Incoming file</source>
        <extracomment>Title of alert for receiving files</extracomment>
        <translation>收到文件传输请求</translation>
    </message>
    <message id="FileTransferWouldLikeToSendYou">
        <source>would like to send you</source>
        <extracomment>The words would like to send you</extracomment>
        <translation>想要向您发送</translation>
    </message>
    <message id="FileTransferAccept">
        <source>Accept</source>
        <extracomment>Word for accepting file transfers</extracomment>
        <translation>接受</translation>
    </message>
    <message id="FileTransferReject">
        <source>Decline</source>
        <extracomment>Word for rejecting file transfers</extracomment>
        <translation>拒绝</translation>
    </message>
    <message id="FileTransferDropInfo">
        <source>Drop a file here to send it to</source>
        <extracomment>Info about dropping files onto window</extracomment>
        <translation>将文件拖放到此处，即可发送给</translation>
    </message>
    <message id="Or">
        <source>or</source>
        <extracomment>The word or</extracomment>
        <translation>或</translation>
    </message>
    <message id="FileTransferSelectFilesButtonTitle">
        <source>Choose File</source>
        <extracomment>Title on select button</extracomment>
        <translation>选择文件</translation>
    </message>
    <message id="FileTransferActiveGroupTitle">
        <source>Active</source>
        <extracomment>Word for active group/tab of file transfers</extracomment>
        <translation>进行中</translation>
    </message>
    <message id="FileTransferCompletedGroupTitle">
        <source>Completed</source>
        <extracomment>Word for completed group/tab file transfers</extracomment>
        <translation>已完成</translation>
    </message>
    <message id="Copying">
        <source>Copying</source>
        <extracomment>The word Copying</extracomment>
        <translation>发送</translation>
    </message>
    <message id="To">
        <source>to</source>
        <extracomment>The word to</extracomment>
        <translation>至</translation>
    </message>
    <message id="From">
        <source>From</source>
        <extracomment>The word from</extracomment>
        <translation>来自</translation>
    </message>
    <message id="FileTransferReceiving">
        <source>Receiving</source>
        <extracomment>The word Receiving</extracomment>
        <translation>接收</translation>
    </message>
    <message id="FileTransferRejected">
        <source>Declined</source>
        <extracomment>The Word rejected</extracomment>
        <translation>已拒绝</translation>
    </message>
    <message id="FileTransferCancelled">
        <source>Cancelled</source>
        <extracomment>The word Cancelled</extracomment>
        <translation>已取消</translation>
    </message>
    <message id="FileTransferEstimatedTimeRemaing">
        <source>Estimated time remaining:</source>
        <extracomment>Estimated time remaining</extracomment>
        <translation>预计剩余时间：</translation>
    </message>
    <message id="FileTransferLessThan">
        <source>Less than</source>
        <extracomment>Less than string in time remaing in file transfer</extracomment>
        <translation>少于</translation>
    </message>
    <message id="FileTransferAbout">
        <source>About</source>
        <extracomment>The word About</extracomment>
        <translation>大约</translation>
    </message>
    <message id="FileTransferSeconds">
        <source>seconds</source>
        <extracomment>The word seconds</extracomment>
        <translation>秒</translation>
    </message>
    <message id="FileTransferMinute">
        <source>minute</source>
        <extracomment>The word minute</extracomment>
        <translation>分钟</translation>
    </message>
    <message id="FileTransferMinutePlural">
        <source>minutes</source>
        <extracomment>The plural of minute</extracomment>
        <translation>分钟</translation>
    </message>
    <message id="FileTransferCancelAlertTitle">
        <source>Stop this transfer?</source>
        <extracomment>Title of the alert asking to confirm file transfer cancel</extracomment>
        <translation>要停止此传输吗？</translation>
    </message>
    <message id="FileTransferCancelAlertBody">
        <source>The file will not arrive.</source>
        <extracomment>Body text of the alert asking to confirm file transfer cancel</extracomment>
        <translation>该文件将不会送达。</translation>
    </message>
    <message id="ErrorAlertDismiss">
        <source>OK</source>
        <extracomment>Text on error alerts that dismiss the alert</extracomment>
        <translation>确定</translation>
    </message>
    <message id="FileTransferSaveFailedTitle">
        <source>The file could not be received</source>
        <extracomment>Title of the alert when an accepted file cannot be created in the Downloads folder</extracomment>
        <translation>无法接收该文件</translation>
    </message>
    <message id="FileTransferSaveFailedBody">
        <source>No file could be created for it in your Downloads folder, so the offer was declined.</source>
        <extracomment>Text of the alert when an accepted file cannot be created in the Downloads folder</extracomment>
        <translation>无法在您的“下载”文件夹中创建该文件，因此已拒绝该传输。</translation>
    </message>
    <message id="FileTransferRevealButton">
        <source>Show in Folder</source>
        <extracomment>Accessible name of the button on a received file's card that shows the file in its folder</extracomment>
        <translation>在文件夹中显示</translation>
    </message>
    <message id="FileTransferClearButton">
        <source>Clear</source>
        <extracomment>Accessible name of the X on a finished transfer's card, which takes the card off the list</extracomment>
        <translation>清除</translation>
    </message>
    <message id="IoTCameraCopyLink">
        <source>Copy Link</source>
        <extracomment>Accessible name of the button beside a camera link that copies the link</extracomment>
        <translation>复制链接</translation>
    </message>
    <message id="ChatStartCallButtonTitle">
        <source>Start Chat</source>
        <extracomment>Title of button that calls other user</extracomment>
        <translation>发起聊天</translation>
    </message>
    <message id="ChatEndButtonTitle">
        <source>End Chat</source>
        <extracomment>Title of button that ends chat call</extracomment>
        <translation>结束聊天</translation>
    </message>
    <message id="ChatStartInfoText">
        <source>Start a chat to exchange messages with this device.</source>
        <extracomment>Text next to start chat button</extracomment>
        <translation>发起聊天即可与此设备互发消息。</translation>
    </message>
    <message id="ChatConnectInfoText">
        <source>You are chatting with {name}.</source>
        <extracomment>Text next to start button after connected</extracomment>
        <translation>您正在与 {name} 聊天。</translation>
    </message>
    <message id="ChatConnectedLabel">
        <source>Connected</source>
        <extracomment>Text indicating chat is connected</extracomment>
        <translation>已连接</translation>
    </message>
    <message id="ChatDisconnectedLabel">
        <source>Not connected</source>
        <extracomment>Text indication chat is not connected</extracomment>
        <translation>未连接</translation>
    </message>
    <message id="ChatCallingLabel">
        <source>Calling…</source>
        <extracomment>Text indication request has been sent</extracomment>
        <translation>正在呼叫…</translation>
    </message>
    <message id="ChatSenderYou">
        <source>You</source>
        <extracomment>Sender name above a message this user sent in a chat</extracomment>
        <translation>我</translation>
    </message>
    <message id="ChatTextInputPlaceholder">
        <source>Type a message</source>
        <extracomment>Placeholder text in the text input for typing chat messages</extracomment>
        <translation>输入消息</translation>
    </message>
    <message id="ChatTalkingStatusActive">
        <source>is typing…</source>
        <extracomment>Text showing other user is typing</extracomment>
        <translation>正在输入…</translation>
    </message>
    <message id="ChatStartedLabel">
        <source>Chat started</source>
        <extracomment>Message that appears in chat message list indicating chat has started.</extracomment>
        <translation>聊天已开始</translation>
    </message>
    <message id="ChatEndedLabel">
        <source>Chat ended</source>
        <extracomment>Message that appears in chat message list indicating chat has ended.</extracomment>
        <translation>聊天已结束</translation>
    </message>
    <message id="ChatCopyMessage">
        <source>Copy</source>
        <extracomment>Item of the chat message list&apos;s context menu that copies the clicked message.</extracomment>
        <translation>复制</translation>
    </message>
</context>
</TS>
