#pragma once
// The records of the agent's network: the global record, brokers, ZANs,
// peers and invites. Every value stays optional text (lists of ids aside):
// an absent value is distinct from every text, the empty text included.
//
// merge(with:) folds a received record into a kept one in place, driven by
// the record's field table (MappedObject::mergeFields): every field that the
// received record carries replaces the kept value, absent fields keep
// theirs. A ZAN always takes the received peer list (an empty one when the
// received ZAN has none). merge() tells whether a kept value changed.

#include "model/MappedObject.h"

#include <QStringList>

#include <optional>

using OptText = std::optional<QString>;
using OptTextList = std::optional<QStringList>;

class Global : public MappedObject
{
    ZAN_MAPPED_OBJECT(Global)
public:
    OptText machineName;
    OptTextList brokers;
    OptText status;
    OptText network_status;
    OptText power_status;

    bool merge(const Global &other);
};

class ZAN : public MappedObject
{
    ZAN_MAPPED_OBJECT(ZAN)
public:
    OptText id;
    OptText ip;
    OptText status;
    OptText name;
    OptText domain;
    OptText mtu;
    OptText macAddress;
    OptText gateway;
    OptText domainStatus;
    OptText errorCode;
    OptText errorMessage;
    OptTextList peers;
    OptText waitingApproval;

    bool merge(const ZAN &other);
};

class Peer : public MappedObject
{
    ZAN_MAPPED_OBJECT(Peer)
public:
    OptText id;
    OptText status;
    OptText name;
    OptText ip;
    OptText publicAddress;
    OptText macAddress;
    OptText peerStatus;
    OptText lastSeen;
    OptText connection_type;
    OptText errorCode;
    OptText errorMessage;
    OptText snd_direct_request_status;
    OptText rcv_direct_request_status;
    OptText lastSeenDirect;
    OptText direct_status;

    bool merge(const Peer &other);
};

class Broker : public MappedObject
{
    ZAN_MAPPED_OBJECT(Broker)
public:
    OptText name;
    OptText status;
    OptText id;
    OptText endpoint;
    OptText brokerStatus;
    OptText brokerCertificateValidity;
    OptTextList zans;
    OptText errorCode;
    OptText errorMessage;

    bool merge(const Broker &other);
};

class Invite : public MappedObject
{
    ZAN_MAPPED_OBJECT(Invite)
public:
    OptText id;
    OptText invite;
    OptText status;
    OptText errorCode;
    OptText errorMessage;
    OptText errorURL;
    OptText brokerCertificateValidity;
};
