#pragma once
// The application's own error objects (no network, the agent link lost, a
// failed service connect) and the code sets that the agent reports inside
// its records.
//
// An error object travels in a notification's user info under "error":
//     const auto error = notification.userInfo.value(u"error"_s).value<AppErrorObject>();
// Its localizedDescription is the title to show, its failureReason the
// message.

#include "core/TextEnum.h"

#include <QMetaType>
#include <QString>

#include <optional>

inline const QString ZANConnectErrorDomain = QStringLiteral("ZANConnectErrorDomain");

enum class AppErrorCode : int {
    noNetworkConnection = -10,
    brokerDown = -20,
    brokerDownBadConnection = -21,
    peerDown = -30,
    serviceError = -40,
};

// The code with that value, or nothing for any other integer.
std::optional<AppErrorCode> appErrorCodeFromValue(int value);

struct AppErrorObject
{
    QString domain;
    int code = 0;
    QString localizedDescription;
    QString failureReason;

    // For log lines: "ZANConnectErrorDomain -30: title (message)".
    QString description() const;

    friend bool operator==(const AppErrorObject &, const AppErrorObject &) = default;
};
Q_DECLARE_METATYPE(AppErrorObject)

// The localised titles of the application errors.
namespace AppErrorTitle {
const QString &noNetworkConnection();
const QString &brokerDown();
const QString &brokerDownBadConnection();
const QString &peerDown();
} // namespace AppErrorTitle

namespace AppError {
// A new error object in the application's domain. Posts nothing.
AppErrorObject error(const QString &title, const QString &messageInfo, AppErrorCode code);
// Makes the error object of the code, with its title and message, and posts
// "AppErrNotify" with it under "error".
void noityError(AppErrorCode code);
} // namespace AppError

// A broker's errorCode.
namespace BrokerErrorCode {
inline const QString ok = QStringLiteral("0");
inline const QString failReadPacket = QStringLiteral("1");
inline const QString failReadCertificate = QStringLiteral("2");
inline const QString failBrokerCertificateNack = QStringLiteral("3");
inline const QString noResponseFromBroker = QStringLiteral("4");
inline const QString noDnsForBroker = QStringLiteral("5");
inline const QString sendPacketFailed = QStringLiteral("6");
inline const QString minimumVersionFail = QStringLiteral("7");
inline const QString failInvalidCertificate = QStringLiteral("9");
inline const QString failExpiredCertificate = QStringLiteral("10");
inline const QString failSelfSignedCertificate = QStringLiteral("11");
} // namespace BrokerErrorCode

// A ZAN's errorCode.
namespace ZANErrorCode {
inline const QString ok = QStringLiteral("0");
inline const QString failRegisterNack = QStringLiteral("101");
inline const QString failTapAdapter = QStringLiteral("102");
} // namespace ZANErrorCode

// A peer's errorCode.
namespace PeerErrorCode {
inline const QString failNoFramesOnTap = QStringLiteral("201");
} // namespace PeerErrorCode

// The first invite's errorCode.
namespace InviteErrorCode {
inline const QString inviteErrorOk = QStringLiteral("0");
inline const QString inviteErrorFetchFailed = QStringLiteral("1");
inline const QString inviteErrorConflict = QStringLiteral("3");
inline const QString inviteErrorInvalidEnrolment = QStringLiteral("4");
inline const QString inviteErrorInvalidCertificate = QStringLiteral("5");
inline const QString inviteErrorExpiredCertificate = QStringLiteral("6");
inline const QString inviteErrorSelfSignedCertificate = QStringLiteral("7");
} // namespace InviteErrorCode

// A transfer's errorCode: FileTransferErrorText.fromText(code).
enum class FileTransferError {
    none,
    fileDoesNoteExist,
    folderNotImplemented,
    fileExists,
    wrongSize,
    systemError,
    fileNotReadable,
    fileNotWritable,
};
inline constexpr TextEnumTable<FileTransferError, 8> FileTransferErrorText{{{
    {FileTransferError::none, u"0"},
    {FileTransferError::fileDoesNoteExist, u"1"},
    {FileTransferError::folderNotImplemented, u"2"},
    {FileTransferError::fileExists, u"3"},
    {FileTransferError::wrongSize, u"4"},
    {FileTransferError::systemError, u"5"},
    {FileTransferError::fileNotReadable, u"6"},
    {FileTransferError::fileNotWritable, u"7"},
}}};

// The "errorCode" of a "service-error" event: ServiceConnectErrorText.fromText(code).
enum class ServiceConnectError {
    failedToConnect,
    protocolError,
    servicesNotActive,
};
inline constexpr TextEnumTable<ServiceConnectError, 3> ServiceConnectErrorText{{{
    {ServiceConnectError::failedToConnect, u"1"},
    {ServiceConnectError::protocolError, u"2"},
    {ServiceConnectError::servicesNotActive, u"3"},
}}};
