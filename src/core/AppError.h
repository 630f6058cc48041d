#pragma once
// The application's own error objects (no network, the agent link lost, a
// failed service connect). The code sets that the agent reports inside its
// records are in protocol/AgentErrorCodes.h.
//
// An error object travels in a notification's user info under "error":
//     const auto error = notification.userInfo.value(u"error"_s).value<AppErrorObject>();
// Its localizedDescription is the title to show, its failureReason the
// message.

#include "protocol/AgentErrorCodes.h"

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
void notifyError(AppErrorCode code);
} // namespace AppError
