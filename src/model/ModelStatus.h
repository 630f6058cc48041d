#pragma once
// A summary of one network model, taken at the moment it is made and not
// changed afterwards. The top bar reads it.

#include <QString>

class NetworkModel;

class ModelStatus
{
public:
    explicit ModelStatus(const NetworkModel &model);

    // The global status; "fail" when the agent has not reported one.
    const QString &peerStatus() const { return m_peerStatus; }
    // The global network and power status; "" when absent.
    const QString &networkStatus() const { return m_networkStatus; }
    const QString &powerStatus() const { return m_powerStatus; }
    // Ids in the global broker list (0 without a list).
    qsizetype numBrokers() const { return m_numBrokers; }
    qsizetype numZANs() const { return m_numZANs; }
    // The lengths of every ZAN's peer list added up: a device in two ZANs
    // counts twice.
    qsizetype numPeers() const { return m_numPeers; }

private:
    QString m_peerStatus;
    QString m_networkStatus;
    QString m_powerStatus;
    qsizetype m_numBrokers = 0;
    qsizetype m_numZANs = 0;
    qsizetype m_numPeers = 0;
};
