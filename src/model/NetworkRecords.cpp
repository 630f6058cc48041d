#include "model/NetworkRecords.h"

namespace {

template <typename T>
void take(std::optional<T> &kept, const std::optional<T> &received)
{
    if (received)
        kept = received;
}

} // namespace

#define ZAN_FIELD(Class, member) MappedFields::field(#member, &Class::member)

const MappedFields &Global::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(Global, machineName), ZAN_FIELD(Global, brokers),
                                     ZAN_FIELD(Global, status), ZAN_FIELD(Global, network_status),
                                     ZAN_FIELD(Global, power_status)});
    return table;
}

void Global::merge(const Global &other)
{
    take(machineName, other.machineName);
    take(brokers, other.brokers);
    take(status, other.status);
    take(network_status, other.network_status);
    take(power_status, other.power_status);
}

const MappedFields &ZAN::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(ZAN, id), ZAN_FIELD(ZAN, ip), ZAN_FIELD(ZAN, status),
                                     ZAN_FIELD(ZAN, name), ZAN_FIELD(ZAN, domain), ZAN_FIELD(ZAN, mtu),
                                     ZAN_FIELD(ZAN, macAddress), ZAN_FIELD(ZAN, gateway),
                                     ZAN_FIELD(ZAN, domainStatus), ZAN_FIELD(ZAN, errorCode),
                                     ZAN_FIELD(ZAN, errorMessage), ZAN_FIELD(ZAN, peers),
                                     ZAN_FIELD(ZAN, waitingApproval)});
    return table;
}

void ZAN::merge(const ZAN &other)
{
    take(id, other.id);
    take(ip, other.ip);
    take(status, other.status);
    take(name, other.name);
    take(domain, other.domain);
    take(mtu, other.mtu);
    take(macAddress, other.macAddress);
    take(gateway, other.gateway);
    take(domainStatus, other.domainStatus);
    take(errorCode, other.errorCode);
    take(errorMessage, other.errorMessage);
    peers = other.peers.value_or(QStringList());
    take(waitingApproval, other.waitingApproval);
}

const MappedFields &Peer::mappedFields() const
{
    static const MappedFields table(
        {ZAN_FIELD(Peer, id), ZAN_FIELD(Peer, status), ZAN_FIELD(Peer, name), ZAN_FIELD(Peer, ip),
         ZAN_FIELD(Peer, publicAddress), ZAN_FIELD(Peer, macAddress), ZAN_FIELD(Peer, peerStatus),
         ZAN_FIELD(Peer, lastSeen), ZAN_FIELD(Peer, connection_type), ZAN_FIELD(Peer, errorCode),
         ZAN_FIELD(Peer, errorMessage), ZAN_FIELD(Peer, snd_direct_request_status),
         ZAN_FIELD(Peer, rcv_direct_request_status), ZAN_FIELD(Peer, lastSeenDirect),
         ZAN_FIELD(Peer, direct_status)});
    return table;
}

void Peer::merge(const Peer &other)
{
    take(id, other.id);
    take(status, other.status);
    take(name, other.name);
    take(ip, other.ip);
    take(publicAddress, other.publicAddress);
    take(macAddress, other.macAddress);
    take(peerStatus, other.peerStatus);
    take(lastSeen, other.lastSeen);
    take(connection_type, other.connection_type);
    take(errorCode, other.errorCode);
    take(errorMessage, other.errorMessage);
    take(snd_direct_request_status, other.snd_direct_request_status);
    take(rcv_direct_request_status, other.rcv_direct_request_status);
    take(lastSeenDirect, other.lastSeenDirect);
    take(direct_status, other.direct_status);
}

const MappedFields &Broker::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(Broker, name), ZAN_FIELD(Broker, status), ZAN_FIELD(Broker, id),
                                     ZAN_FIELD(Broker, endpoint), ZAN_FIELD(Broker, brokerStatus),
                                     ZAN_FIELD(Broker, brokerCertificateValidity), ZAN_FIELD(Broker, zans),
                                     ZAN_FIELD(Broker, errorCode), ZAN_FIELD(Broker, errorMessage)});
    return table;
}

void Broker::merge(const Broker &other)
{
    take(name, other.name);
    take(status, other.status);
    take(id, other.id);
    take(endpoint, other.endpoint);
    take(brokerStatus, other.brokerStatus);
    take(brokerCertificateValidity, other.brokerCertificateValidity);
    take(zans, other.zans);
    take(errorCode, other.errorCode);
    take(errorMessage, other.errorMessage);
}

const MappedFields &Invite::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(Invite, id), ZAN_FIELD(Invite, invite), ZAN_FIELD(Invite, status),
                                     ZAN_FIELD(Invite, errorCode), ZAN_FIELD(Invite, errorMessage),
                                     ZAN_FIELD(Invite, errorURL), ZAN_FIELD(Invite, brokerCertificateValidity)});
    return table;
}
