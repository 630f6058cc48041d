/*
 * Turns an application error code into a title and a message, packs both into an error object and
 * posts it on the default notification center. Posting runs from the code through the text lookup
 * to the object builder. The builder also registers the conversion to text, so it is in place
 * before an object made there travels in a user info.
 */
#include "core/AppError.h"

#include "platform/NotificationCenter.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"

#include <QVariant>

namespace {

void registerErrorConversion()
{
    // Lets the error object show as text wherever a user info is logged.
    static const bool registered = QMetaType::registerConverter<AppErrorObject, QString>(&AppErrorObject::description);
    Q_UNUSED(registered);
}

struct ErrorTexts
{
    // Only references are held, so whatever is put here must outlive the struct; that is why
    // unknownError below is static.
    const QString &title;
    const QString &message;
};

ErrorTexts textsFor(AppErrorCode code)
{
    static const QString unknownError = QStringLiteral("Unknown Error");
    switch (code) {
    case AppErrorCode::noNetworkConnection:
        return {AppErrorTitle::noNetworkConnection(), LocalisedStrings::errorInfoNoNetwork()};
    case AppErrorCode::brokerDown:
        return {AppErrorTitle::brokerDown(), LocalisedStrings::errorInfoBroker()};
    case AppErrorCode::brokerDownBadConnection:
        return {AppErrorTitle::brokerDownBadConnection(), LocalisedStrings::errorInfoBrokerBadConnection()};
    case AppErrorCode::peerDown:
        return {AppErrorTitle::peerDown(), LocalisedStrings::errorInfoPeerService()};
    case AppErrorCode::serviceError:
        // Leaves the switch for the general texts, as does a value outside the enumerators.
        break;
    }
    return {LocalisedStrings::error(), unknownError};
}

} // namespace

std::optional<AppErrorCode> appErrorCodeFromValue(int value)
{
    // A new code must be added to this list too, or its value is not recognised: -21 gives
    // brokerDownBadConnection, -22 gives nothing.
    for (const AppErrorCode code :
         {AppErrorCode::noNetworkConnection, AppErrorCode::brokerDown, AppErrorCode::brokerDownBadConnection,
          AppErrorCode::peerDown, AppErrorCode::serviceError}) {
        if (static_cast<int>(code) == value)
            return code;
    }
    return std::nullopt;
}

QString AppErrorObject::description() const
{
    return domain + QLatin1Char(' ') + QString::number(code) + QStringLiteral(": ") + localizedDescription
           + QStringLiteral(" (") + failureReason + QLatin1Char(')');
}

const QString &AppErrorTitle::noNetworkConnection()
{
    return LocalisedStrings::errorNoNetwork();
}

const QString &AppErrorTitle::brokerDown()
{
    return LocalisedStrings::errorBroker();
}

const QString &AppErrorTitle::brokerDownBadConnection()
{
    return LocalisedStrings::errorBrokerBadConnection();
}

const QString &AppErrorTitle::peerDown()
{
    return LocalisedStrings::errorPeerService();
}

AppErrorObject AppError::error(const QString &title, const QString &messageInfo, AppErrorCode code)
{
    registerErrorConversion();
    // The title lands in localizedDescription and the message in failureReason.
    return AppErrorObject{ZANConnectErrorDomain, static_cast<int>(code), title, messageInfo};
}

void AppError::notifyError(AppErrorCode code)
{
    const ErrorTexts texts = textsFor(code);
    const AppErrorObject object = error(texts.title, texts.message, code);
    NotificationCenter::defaultCenter().post(AppNotifications::AppErrorNotification, nullptr,
                                             {{QStringLiteral("error"), QVariant::fromValue(object)}});
}
