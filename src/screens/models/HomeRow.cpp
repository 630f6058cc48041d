/*
 * Turns one record of the Home list into a finished row value and derives the spoken, hover and
 * button texts from it. makeHomeRow picks the kind from the record's id and hands a fresh row to
 * the filler for that kind; fields a filler leaves alone keep their HomeRow defaults. The
 * homeRow... functions read nothing but the row they are given, so they need a row that is already
 * filled. No state is kept between calls.
 */
#include "screens/models/HomeRow.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"

namespace LS = LocalisedStrings;

namespace {

// An absent text compares unequal to the literal and so counts as false, as does another spelling
// such as "True".
bool isTrue(const OptText &text)
{
    return text == QLatin1String("true");
}

// An absent code is no error, just like the ok code.
bool recordInError(const ZAN &record)
{
    return record.errorCode && *record.errorCode != ZANErrorCode::ok;
}

void applyJoiningLook(HomeRow &row)
{
    row.joiningLook = true;
    row.firstLine = LS::joiningZanProgress();
}

// An error outranks waiting for approval, and waiting outranks the status, for the image and the
// second line alike. Example: waitingApproval "true", status connected and no errorCode give
// "zan-pending", the waiting text, no disclosure and a row that does not open.
void fillZanRow(HomeRow &row, const ZAN &record, const HomeRowInput &input)
{
    const bool waiting = isTrue(record.waitingApproval);
    row.inError = recordInError(record);
    if (row.inError)
        row.statusImage = QStringLiteral("zan-error");
    else if (!waiting && record.status == GeneralStatus::connected)
        row.statusImage = QStringLiteral("zan-connected");
    else
        row.statusImage = QStringLiteral("zan-pending");
    row.disclosure = !waiting && !row.inError;

    row.firstLine = record.domain.value_or(QString());
    // The suffix needs a domain: without one the line stays empty even with the switch on.
    if (input.debugSwitch && record.domain)
        row.firstLine += QStringLiteral(" - ") + record.status.value_or(QStringLiteral("nil"));

    if (row.inError)
        row.secondLine = LS::error() + QStringLiteral(": ") + LS::errorZANStatus();
    else if (waiting)
        row.secondLine = LS::waitingApproval();
    else if (record.status == GeneralStatus::pending)
        row.secondLine = LS::zanConnecting();
    else
        row.secondLine = deviceCountText(record.peers.has_value(), input.deviceCount);
    if (input.debugSwitch)
        row.secondLine += QLatin1Char(' ') + record.errorMessage.value_or(QString());

    // Every healthy ZAN opens, also one whose errorCode the agent left out.
    row.openable = !waiting && !row.inError;
}

// With the debug switch on, the raw message replaces the code table, so `certificate` stays false
// and the row gets the error look without an alert. Without an invite the generic error text is
// shown.
void fillInviteErrorRow(HomeRow &row, const HomeRowInput &input)
{
    const Invite *invite = input.invite.get();
    QString text = LS::error();
    bool certificate = false;
    if (invite) {
        if (input.debugSwitch) {
            text = invite->errorMessage.value_or(QStringLiteral("nil"));
        } else {
            InviteErrorLook look = inviteErrorLook(invite->errorCode);
            text = look.text;
            certificate = look.certificate;
            row.alertTitle = look.alertTitle;
            row.alertInfo = look.alertInfo;
        }
        // Set before the certificate branch returns, so a row with the joining look carries the
        // URL too. The flag tells an absent URL from an empty one.
        row.errorURL = invite->errorURL.value_or(QString());
        row.errorURLPresent = invite->errorURL.has_value();
    }
    // Leaving here keeps joiningLook and errorLook from both being set; the table's text is
    // dropped in favour of the joining line.
    if (certificate) {
        applyJoiningLook(row);
        return;
    }
    row.errorLook = true;
    row.statusImage = QStringLiteral("zan-error");
    row.firstLine = text;
    row.secondLine = row.errorURL;
}

// The minimum-version code gives a detail text and no Remove button; other codes, an absent one
// included, give the removal text with the button.
void fillBrokerErrorRow(HomeRow &row, const ZAN &record)
{
    const QString code = record.errorCode.value_or(QString());
    const bool minimumVersion = code == BrokerErrorCode::minimumVersionFail;
    row.height = 2 * HomeRow::rowHeight;
    row.inError = true;
    row.statusImage = QStringLiteral("broker-error");
    row.firstLine = getBrokerErrorString(code);
    row.helpTag = brokerErrorHelpTag(record.errorCode);
    row.secondLine = record.domain.value_or(QString());
    if (minimumVersion)
        row.detail = LS::brokerErrorMinimumVersionDetail();
    else
        row.removeText = LS::brokerErrorRowRemoveDetail();
    row.removeButton = !minimumVersion;
    // The broker is identified by the record's name, because the id of such a record is the shared
    // marker.
    row.brokerId = record.name.value_or(QString());
    row.brokerIdPresent = record.name.has_value();
}

// The list order is the reading order. Empty texts are left out so that joining them yields no
// stray separators.
QStringList shownTexts(const HomeRow &row)
{
    QStringList texts;
    for (const QString *text : {&row.firstLine, &row.secondLine, &row.detail, &row.removeText}) {
        if (!text->isEmpty())
            texts << *text;
    }
    return texts;
}

} // namespace

QString homeRowAccessibleText(const HomeRow &row)
{
    return shownTexts(row).join(QStringLiteral(", "));
}

QString homeRowAccessibleDescription(const HomeRow &row)
{
    QStringList parts = homeRowButtonNames(row);
    if (row.errorLook)
        parts.prepend(homeRowAccessibleText(row));
    // An error look without texts prepends an empty string; left in, it would make the result
    // start with ", ".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString homeRowToolTip(const HomeRow &row)
{
    return row.errorLook ? shownTexts(row).join(QLatin1Char('\n')) : QString();
}

// The joining look is tested before the kind, so a failed invite that waits for the certificate
// answer has no X.
QStringList homeRowButtonNames(const HomeRow &row)
{
    if (row.joiningLook)
        return {};
    if (row.errorLook)
        return {LS::clearInviteButton()};
    if (row.kind != HomeRowKind::BrokerError)
        return {};
    QStringList names{LS::brokerErrorHelpButton()};
    if (row.removeButton)
        names << LS::remove();
    return names;
}

// A present but empty list reads "0 devices", an absent one "0 device", and a count of 1 "1
// device".
QString deviceCountText(bool peersPresent, qsizetype deviceCount)
{
    if (!peersPresent)
        return QStringLiteral("0 ") + LS::device();
    return QString::number(deviceCount) + QLatin1Char(' ') + (deviceCount == 1 ? LS::device() : LS::devices());
}

HomeRow makeHomeRow(const ZAN &record, const HomeRowInput &input)
{
    HomeRow row;
    row.kind = homeRowKind(record.id);
    row.key = record.id.value_or(QString());
    switch (row.kind) {
    case HomeRowKind::Join:
        applyJoiningLook(row);
        break;
    case HomeRowKind::InviteError:
        fillInviteErrorRow(row, input);
        break;
    case HomeRowKind::BrokerError:
        // Broker-error records share one marker id, so the name is appended to keep their keys
        // apart.
        row.key += QLatin1Char('/') + record.name.value_or(QString());
        fillBrokerErrorRow(row, record);
        break;
    case HomeRowKind::Zan:
        fillZanRow(row, record, input);
        break;
    }
    return row;
}
