#pragma once
// The incoming chat calls that still stand, by caller address. A call
// stands from its "call" event until the caller's hang-up or answer event
// comes, or until the agent's chat status for the caller, once it has shown
// the incoming call, goes back to idle or ends. A call alert that waited
// behind another question asks this before it shows.

#include "protocol/Enumerations.h"

#include <QHash>
#include <QString>

#include <optional>

class StandingCalls
{
public:
    // A "call" event from the address; status is the caller's chat status
    // as the agent reports it now (none when it reports none).
    void rang(const QString &address, std::optional<ChatStatus> status);
    // A hang-up or answer event from the address.
    void ended(const QString &address);
    // The caller's chat status after a service-model change.
    void statusSeen(const QString &address, std::optional<ChatStatus> status);
    bool stands(const QString &address) const;
    // The call was answered or dropped: nothing more is kept of it.
    void forget(const QString &address) { m_calls.remove(address); }
    QStringList addresses() const { return m_calls.keys(); }

private:
    struct Call
    {
        bool shownByAgent = false; // the agent's status has shown it ringing
        bool over = false;
    };
    QHash<QString, Call> m_calls;
};
