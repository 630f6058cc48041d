/*
 * Copies the global texts and counts brokers, ZANs and peers while it is constructed, so later
 * merges into the model do not show here; a null ZAN record still counts as a ZAN but adds no
 * peers.
 */
#include "model/ModelStatus.h"

#include "protocol/Enumerations.h"
#include "model/NetworkModel.h"

ModelStatus::ModelStatus(const NetworkModel &model)
{
    const Global empty;
    const Global &global = model.global ? *model.global : empty;
    m_peerStatus = global.status.value_or(GeneralStatus::fail);
    m_networkStatus = global.network_status.value_or(QString());
    m_powerStatus = global.power_status.value_or(QString());
    m_numBrokers = global.brokers ? global.brokers->size() : 0;
    m_numZANs = model.zans.size();
    for (const auto &zan : model.zans) {
        if (zan && zan->peers)
            m_numPeers += zan->peers->size();
    }
}
