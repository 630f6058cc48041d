/*
 * Names the error codes that arrive from the agent as text. Codes that are compared directly are
 * QString constants, grouped in a namespace per kind of record; transfer and service errors are
 * enums with a table that ties each value to its text. A code has meaning only within its own set:
 * "1" is failReadPacket for a broker, inviteErrorFetchFailed for an invite and fileDoesNoteExist
 * for a transfer.
 */
#pragma once
// The code sets that the agent reports inside its records and events.

#include "protocol/TextEnum.h"

#include <QString>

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
// The numbering goes from 7 to 9; "8" has no name here.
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
// This set has no ok constant, unlike those for brokers and ZANs.
inline const QString failNoFramesOnTap = QStringLiteral("201");
} // namespace PeerErrorCode

// The first invite's errorCode.
namespace InviteErrorCode {
inline const QString inviteErrorOk = QStringLiteral("0");
inline const QString inviteErrorFetchFailed = QStringLiteral("1");
// "2" has no name in this set. The certificate codes differ from the broker's too: an expired
// certificate is "6" here and "10" there.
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
// The 8 is the number of rows, so a new enum value needs both its own row and a higher count.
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
// The texts start at "1" while the enum starts at 0, so failedToConnect is 0 in memory and "1"
// from the agent. Convert through the table, not by casting the number.
inline constexpr TextEnumTable<ServiceConnectError, 3> ServiceConnectErrorText{{{
    {ServiceConnectError::failedToConnect, u"1"},
    {ServiceConnectError::protocolError, u"2"},
    {ServiceConnectError::servicesNotActive, u"3"},
}}};
