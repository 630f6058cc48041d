/*
 * Maps record ids and error codes to row kinds, localised texts and help entries, and prepares
 * invite links. The functions are stateless, and the code lookups end in a generic entry, so an
 * unknown code still yields a text. Broker help takes two steps: brokerErrorHelpTag turns the code
 * into a number, and brokerErrorHelp turns that number into a title and body, with 0 landing on
 * the generic entry.
 */
#include "screens/models/HomeRowPolicy.h"

#include "protocol/AgentErrorCodes.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"

#include <QUrl>

namespace LS = LocalisedStrings;

HomeRowKind homeRowKind(const OptText &id)
{
    if (!id)
        return HomeRowKind::Zan;
    if (*id == PeerDataManager::joinMarkerId)
        return HomeRowKind::Join;
    if (*id == PeerDataManager::inviteErrorMarkerId)
        return HomeRowKind::InviteError;
    if (*id == PeerDataManager::brokerErrorMarkerId)
        return HomeRowKind::BrokerError;
    return HomeRowKind::Zan;
}

// Wider than homeRowKind, which compares whole ids: an id with this prefix that equals none of the
// three markers is a marker here but a Zan there.
bool isMarkerId(const OptText &id)
{
    return id && id->startsWith(QLatin1String("__ZANCONNECT"));
}

// Only the expired and self-signed codes set `certificate` and bring alert texts. The
// invalid-certificate code shares its row text with the self-signed one but offers no alert.
InviteErrorLook inviteErrorLook(const OptText &errorCode)
{
    const QString code = errorCode.value_or(QString());
    if (!errorCode)
        return {LS::error(), false, {}, {}};
    if (code == InviteErrorCode::inviteErrorFetchFailed)
        return {LS::errorInviteFetchFailed(), false, {}, {}};
    if (code == InviteErrorCode::inviteErrorConflict)
        return {LS::errorInviteConflict(), false, {}, {}};
    if (code == InviteErrorCode::inviteErrorInvalidEnrolment)
        return {LS::errorInviteInvalidEnrollment(), false, {}, {}};
    if (code == InviteErrorCode::inviteErrorInvalidCertificate)
        return {LS::errorInviteCertificateUntrusted(), false, {}, {}};
    if (code == InviteErrorCode::inviteErrorExpiredCertificate)
        return {LS::errorInviteCertificateExpired(), true, LS::alertTitleInviteCertificateExpired(),
                LS::alertInfoTextInviteCertificateExpired()};
    if (code == InviteErrorCode::inviteErrorSelfSignedCertificate)
        return {LS::errorInviteCertificateUntrusted(), true, LS::alertTitleInviteCertificateSelfSigned(),
                LS::alertInfoTextInviteCertificateSelfSigned()};
    return {LS::error(), false, {}, {}};
}

QString getBrokerErrorString(const QString &errorCode)
{
    if (errorCode == BrokerErrorCode::minimumVersionFail)
        return LS::brokerErrorMinimumVersionRowTitle();
    if (errorCode == BrokerErrorCode::failInvalidCertificate || errorCode == BrokerErrorCode::failSelfSignedCertificate)
        return LS::brokerErrorCertificateUntrusted();
    if (errorCode == BrokerErrorCode::failExpiredCertificate)
        return LS::brokerErrorCertificateExpired();
    return LS::brokerErrorRowTitle();
}

int brokerErrorHelpTag(const OptText &errorCode)
{
    if (!errorCode)
        return 0;
    // Only plain decimal digits count: "+7", " 7" or "7.0" select the generic help.
    const QString &code = *errorCode;
    // Nine digits reach at most 999999999, below the 32-bit limit of 2147483647, so toInt() cannot
    // overflow.
    if (code.isEmpty() || code.size() > 9)
        return 0;
    // The range test admits ASCII digits only, where QChar::isDigit() would also take digits of
    // other scripts. Leading zeros pass: "007" gives 7.
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return code.toInt();
}

// Tags 9 and 11 share a title but differ in their body. A number without an entry, such as 8, gets
// the generic help, as 0 does.
BrokerErrorHelp brokerErrorHelp(int tag)
{
    switch (tag) {
    case 7:
        return {LS::brokerErrorMinimumVersionRowTitle(), LS::brokerErrorMinimumVersionHelpBody()};
    case 9:
        return {LS::brokerErrorCertificateUntrusted(), LS::brokerErrorCertificateInvalidHelpBody()};
    case 10:
        return {LS::brokerErrorCertificateExpired(), LS::brokerErrorCertificateExpiredHelpBody()};
    case 11:
        return {LS::brokerErrorCertificateUntrusted(), LS::brokerErrorCertificateSelfSignedHelpBody()};
    default:
        return {LS::brokerErrorRowTitle(), LS::brokerErrorHelpBody()};
    }
}

QString trimmedInviteLink(const QString &text)
{
    return text.trimmed();
}

// Strict parsing rejects a malformed link instead of repairing it, which gives an empty host. A
// valid text without a host part, such as a bare word, gives an empty host as well.
QString inviteLinkHost(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    return url.host(QUrl::FullyDecoded);
}
