/*
 * Keeps one entry per caller address: a ring creates or replaces it, later events can only mark it
 * over, and a marked entry no longer stands.
 */
#include "services/StandingCalls.h"

void StandingCalls::rang(const QString &address, std::optional<ChatStatus> status)
{
    m_calls.insert(address, Call{status == ChatStatus::IncomingCall, false});
}

void StandingCalls::ended(const QString &address)
{
    if (const auto call = m_calls.find(address); call != m_calls.end())
        call->over = true;
}

void StandingCalls::statusSeen(const QString &address, std::optional<ChatStatus> status)
{
    const auto call = m_calls.find(address);
    if (call == m_calls.end())
        return;
    // Idle seen before the agent has shown the call ringing is ignored, so a status that lags
    // behind the ring does not end it.
    if (status == ChatStatus::IncomingCall)
        call->shownByAgent = true;
    else if (call->shownByAgent && (!status || status == ChatStatus::Idle || status == ChatStatus::None))
        call->over = true;
}

bool StandingCalls::stands(const QString &address) const
{
    const auto call = m_calls.constFind(address);
    return call != m_calls.cend() && !call->over;
}
