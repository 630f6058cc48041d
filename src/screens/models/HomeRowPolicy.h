#pragma once
// What the Home list shows for each kind of record, as pure functions of the
// record and the texts: the row kind chosen by the record's id, the failed
// invite's code table, the broker-error titles and help texts, and the
// join screen's link trimming. The widgets only apply what these give.

#include "model/NetworkRecords.h"

#include <QString>

#include <optional>

enum class HomeRowKind { Zan, Join, InviteError, BrokerError };

// "__ZANCONNECT_DUMMYJOIN__" -> Join, "__ZANCONNECT_DUMMYINVITE_ERROR__" ->
// InviteError, "__ZANCONNECT_BROKER_ERROR__" -> BrokerError, anything else
// (an absent id too) -> Zan.
HomeRowKind homeRowKind(const OptText &id);

// Every id that begins with "__ZANCONNECT" marks a row that is no ZAN.
bool isMarkerId(const OptText &id);

// The failed invite's look for its errorCode. `certificate` rows take the
// joining look and may offer to join anyway (the alert's title and text).
struct InviteErrorLook
{
    QString text;
    bool certificate = false;
    QString alertTitle; // empty: no alert
    QString alertInfo;
};
InviteErrorLook inviteErrorLook(const OptText &errorCode);

// The title of a broker-error row.
QString getBrokerErrorString(const QString &errorCode);

// The help button's tag: the code read as a decimal integer, 0 otherwise.
int brokerErrorHelpTag(const OptText &errorCode);

struct BrokerErrorHelp
{
    QString title;
    QString body;
};
BrokerErrorHelp brokerErrorHelp(int tag);

// The link as the join screen sends it: white space and line breaks
// trimmed from both ends, blanks inside kept.
QString trimmedInviteLink(const QString &text);

// The host of an invite link, for the certificate alert; empty when the
// text names none.
QString inviteLinkHost(const QString &link);
