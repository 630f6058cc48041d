/*
 * Gives each record class its field table and, Invite aside, its merge. A table pairs JSON keys
 * with members; it is built on the first call and then shared by the objects of its class.
 * mergeFields() is driven by it, so a new member takes part in a merge only once it is in the
 * table. ZAN adds a rule of its own for its peer list, and Invite needs no merge because the model
 * replaces its invite list whole.
 */
#include "model/NetworkRecords.h"

// The member's own name becomes the key, so renaming a member changes which key is read from the
// agent.
#define ZAN_FIELD(Class, member) MappedFields::field(#member, &Class::member)

const MappedFields &Global::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(Global, machineName), ZAN_FIELD(Global, brokers),
                                     ZAN_FIELD(Global, status), ZAN_FIELD(Global, network_status),
                                     ZAN_FIELD(Global, power_status)});
    return table;
}

bool Global::merge(const Global &other)
{
    return mergeFields(other);
}

const MappedFields &ZAN::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(ZAN, id), ZAN_FIELD(ZAN, ip), ZAN_FIELD(ZAN, status),
                                     ZAN_FIELD(ZAN, name), ZAN_FIELD(ZAN, domain), ZAN_FIELD(ZAN, mtu),
                                     ZAN_FIELD(ZAN, macAddress), ZAN_FIELD(ZAN, gateway), ZAN_FIELD(ZAN, domainStatus),
                                     ZAN_FIELD(ZAN, errorCode), ZAN_FIELD(ZAN, errorMessage), ZAN_FIELD(ZAN, peers),
                                     ZAN_FIELD(ZAN, waitingApproval)});
    return table;
}

bool ZAN::merge(const ZAN &other)
{
    bool changed = mergeFields(other);
    // The peer list is always replaced: an absent one empties it.
    if (!other.peers && peers != QStringList()) {
        // An absent kept list differs from an empty one, so the first merge of this kind sets an
        // empty list and counts as a change; a second one finds it empty and leaves `changed`
        // alone.
        peers = QStringList();
        changed = true;
    }
    return changed;
}

const MappedFields &Peer::mappedFields() const
{
    static const MappedFields table(
        {ZAN_FIELD(Peer, id), ZAN_FIELD(Peer, status), ZAN_FIELD(Peer, name), ZAN_FIELD(Peer, ip),
         ZAN_FIELD(Peer, publicAddress), ZAN_FIELD(Peer, macAddress), ZAN_FIELD(Peer, peerStatus),
         ZAN_FIELD(Peer, lastSeen), ZAN_FIELD(Peer, connection_type), ZAN_FIELD(Peer, errorCode),
         ZAN_FIELD(Peer, errorMessage), ZAN_FIELD(Peer, snd_direct_request_status),
         ZAN_FIELD(Peer, rcv_direct_request_status), ZAN_FIELD(Peer, lastSeenDirect), ZAN_FIELD(Peer, direct_status)});
    return table;
}

bool Peer::merge(const Peer &other)
{
    return mergeFields(other);
}

const MappedFields &Broker::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(Broker, name), ZAN_FIELD(Broker, status), ZAN_FIELD(Broker, id),
                                     ZAN_FIELD(Broker, endpoint), ZAN_FIELD(Broker, brokerStatus),
                                     ZAN_FIELD(Broker, brokerCertificateValidity), ZAN_FIELD(Broker, zans),
                                     ZAN_FIELD(Broker, errorCode), ZAN_FIELD(Broker, errorMessage)});
    return table;
}

// A received broker without `zans` leaves the kept list in place, and NetworkModel::mergeBrokers()
// matches this by letting no ZAN leave in that case.
bool Broker::merge(const Broker &other)
{
    return mergeFields(other);
}

const MappedFields &Invite::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(Invite, id), ZAN_FIELD(Invite, invite), ZAN_FIELD(Invite, status),
                                     ZAN_FIELD(Invite, errorCode), ZAN_FIELD(Invite, errorMessage),
                                     ZAN_FIELD(Invite, errorURL), ZAN_FIELD(Invite, brokerCertificateValidity)});
    return table;
}
