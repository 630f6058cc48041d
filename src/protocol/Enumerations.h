/*
 * Defines the status words as shared strings and pairs each enumeration with a compile-time table
 * of its text codes. A table's fromText turns a text into a case and its text function does the
 * reverse, both by searching the rows in order. Codes are matched as text and not parsed as
 * numbers, and a code without a row gives nullopt, so callers have to handle that result. A new
 * case needs both a row and a larger table size.
 */
#pragma once
// Status words, connection types and the enumerations over the agent's text
// codes. Status words stay text and are compared literally.

#include "protocol/TextEnum.h"

#include <QString>

namespace GeneralStatus {
inline const QString on = QStringLiteral("on");
inline const QString off = QStringLiteral("off");
inline const QString connected = QStringLiteral("connected");
inline const QString pending = QStringLiteral("pending");
inline const QString fail = QStringLiteral("fail");
inline const QString shuttingDown = QStringLiteral("shutting_down");
} // namespace GeneralStatus

// A peer's "connection_type".
namespace PeerConnectionType {
// These words begin with a capital, unlike the status words above, so "direct" does not equal this
// value in a case-sensitive comparison.
inline const QString direct = QStringLiteral("Direct");
inline const QString indirect = QStringLiteral("Indirect");
inline const QString local = QStringLiteral("Local");
} // namespace PeerConnectionType

// The connection types that the peer rows tell apart: the same words.
namespace ConnectionType {
using PeerConnectionType::direct;
using PeerConnectionType::indirect;
} // namespace ConnectionType

namespace InviteStatus {
inline const QString pending = QStringLiteral("pending");
// Name and word differ here: the text is "connected", the same as GeneralStatus::connected, and a
// comparison with "ok" fails.
inline const QString ok = QStringLiteral("connected");
inline const QString fail = QStringLiteral("fail");
} // namespace InviteStatus

// The numeric value of a case is not its code: Chat is 0 as an enumerator but "2" as text. Convert
// through ServiceTypeText, not with a cast.
enum class ServiceType {
    Chat,
    Ping,
    SpeedTest,
    FileTransfer,
    FileSharing,
    RemoteDesktop,
    ScreenSharing,
    SSH,
    IoTCamera,
    None
};
// The nested braces stand, from the outside in, for the table, its std::array, the plain array
// within that, and one pair per row. A code that is not listed, such as "1", gives nullopt and not
// None.
inline constexpr TextEnumTable<ServiceType, 10> ServiceTypeText{{{{ServiceType::Chat, u"2"},
                                                                  {ServiceType::Ping, u"3"},
                                                                  {ServiceType::SpeedTest, u"4"},
                                                                  {ServiceType::FileTransfer, u"5"},
                                                                  {ServiceType::FileSharing, u"6"},
                                                                  {ServiceType::RemoteDesktop, u"7"},
                                                                  {ServiceType::ScreenSharing, u"8"},
                                                                  {ServiceType::SSH, u"9"},
                                                                  {ServiceType::IoTCamera, u"10"},
                                                                  {ServiceType::None, u""}}}};

// Idle and None are separate cases, so code that tests for one of them does not cover the other.
enum class ChatStatus { OnCall, OutGoingCall, IncomingCall, Idle, None };
inline constexpr TextEnumTable<ChatStatus, 5> ChatStatusText{{{{ChatStatus::OnCall, u"on_call"},
                                                               {ChatStatus::OutGoingCall, u"outgoing_call"},
                                                               {ChatStatus::IncomingCall, u"incoming_call"},
                                                               {ChatStatus::Idle, u"idle"},
                                                               {ChatStatus::None, u""}}}};

enum class ChatHangupReason { NobodyListening, CallEnded, CallTimedOut };
// The size must equal the number of rows. Too small a size does not compile, but too large a one
// does: the spare rows are filled with the first case and a null name, and an empty text would
// then be read as NobodyListening.
inline constexpr TextEnumTable<ChatHangupReason, 3> ChatHangupReasonText{{{{ChatHangupReason::NobodyListening, u"1"},
                                                                           {ChatHangupReason::CallEnded, u"2"},
                                                                           {ChatHangupReason::CallTimedOut, u"3"}}}};

// The codes happen to equal the enumerators' positions, but conversion still goes through the
// table, so reordering the cases would not change the codes.
enum class PeerOS { Windows, MacOS, Linux, iOS, Android };
inline constexpr TextEnumTable<PeerOS, 5> PeerOSText{{{{PeerOS::Windows, u"0"},
                                                       {PeerOS::MacOS, u"1"},
                                                       {PeerOS::Linux, u"2"},
                                                       {PeerOS::iOS, u"3"},
                                                       {PeerOS::Android, u"4"}}}};

enum class FileTransferStatus { waiting, sending, receiving, complete, rejected, error, cancelled };
// The whole text has to match: "3" gives complete, while "03" and "7" give nullopt.
inline constexpr TextEnumTable<FileTransferStatus, 7> FileTransferStatusText{{{{FileTransferStatus::waiting, u"0"},
                                                                               {FileTransferStatus::sending, u"1"},
                                                                               {FileTransferStatus::receiving, u"2"},
                                                                               {FileTransferStatus::complete, u"3"},
                                                                               {FileTransferStatus::rejected, u"4"},
                                                                               {FileTransferStatus::error, u"5"},
                                                                               {FileTransferStatus::cancelled, u"6"}}}};

// There is no case for an unknown text. fromText then gives nullopt, which is neither notTrusted
// nor notChecked, so the caller has to choose how to treat it.
enum class CertificateValidity { trusted, selfSigned, expired, notTrusted, notChecked };
inline constexpr TextEnumTable<CertificateValidity, 5> CertificateValidityText{
    {{{CertificateValidity::trusted, u"trusted"},
      {CertificateValidity::selfSigned, u"self_signed"},
      {CertificateValidity::expired, u"expired"},
      {CertificateValidity::notTrusted, u"not_trusted"},
      {CertificateValidity::notChecked, u"not_checked"}}}};
