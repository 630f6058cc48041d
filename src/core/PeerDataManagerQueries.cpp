// The data manager's list and look-up queries and its two dumps. They read
// the kept model at the moment of the call and change nothing in it.

#include "core/PeerDataManager.h"

#include "platform/SystemLocale.h"
#include "platform/SystemLog.h"
#include "protocol/Enumerations.h"
#include "core/AppError.h"
#include "core/texts/Locale.h"

#include <algorithm>
#include <vector>

namespace {

// Sorts records by one of their texts, ascending and stable. Each record's
// key is made once (the transliteration is costly) and copied into one
// buffer, so that the comparisons read neighbouring memory rather than every
// record's own text; records without the text go last, in their former order.
template <typename R>
void sortByText(QList<std::shared_ptr<R>> &records, OptText R::*text)
{
    // With fewer than two records there is nothing to order, so neither the language nor a key is
    // asked for.
    if (records.size() < 2)
        return;
    const bool chinese = isChina();
    struct Keyed
    {
        // Position in the shared key buffer, kept as a number because the buffer may move in
        // memory while it still grows.
        qsizetype offset;
        qsizetype length; // -1: no text
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(records.size()));
    QString keys;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const OptText &value = (*records.at(i)).*text;
        // Only an absent text gets length -1; a present but empty one has a key of length 0 and
        // sorts ahead of the longer keys.
        if (!value) {
            keyed.push_back({0, -1, i});
            continue;
        }
        const QString key = textSortKey(*value, chinese);
        // The offset is the buffer's size before the key is appended, so this must come before the
        // append. Keys "ab" and "c" give offsets 0 and 2, lengths 2 and 1.
        keyed.push_back({keys.size(), key.size(), i});
        keys += key;
    }
    // The view is taken once the buffer is complete; an append after this point could leave it
    // pointing at freed memory.
    const QStringView all(keys);
    std::stable_sort(keyed.begin(), keyed.end(), [all](const Keyed &a, const Keyed &b) {
        // Two records without text compare as equal, which keeps the ordering strict and leaves
        // them in their former order.
        if (a.length < 0 || b.length < 0)
            return a.length >= 0 && b.length < 0;
        return compareCodePoints(all.mid(a.offset, a.length), all.mid(b.offset, b.length)) < 0;
    });
    QList<std::shared_ptr<R>> sorted;
    sorted.reserve(records.size());
    // Each index occurs once in the keyed list, so no pointer is moved from twice.
    for (const Keyed &entry : keyed)
        sorted.append(std::move(records[entry.index]));
    records = std::move(sorted);
}

// getZANs() lists a ZAN that is connected, pending or waiting for approval;
// every ZAN with the debug switch.
bool isListed(const ZAN &zan, bool everyZan)
{
    return everyZan || zan.status == GeneralStatus::connected || zan.status == GeneralStatus::pending
           || zan.waitingApproval == QLatin1String("true");
}

// getZanPeers() lists the ZAN's connected peers; every one with the debug
// switch.
bool isListed(const Peer &peer, bool everyPeer)
{
    return everyPeer || peer.status == GeneralStatus::connected;
}

// A marker row is a ZAN made for the list alone, with just its id set here; it is not entered in
// the model.
std::shared_ptr<ZAN> markerRow(const QString &id)
{
    auto row = std::make_shared<ZAN>();
    row->id = id;
    return row;
}

// The substitute stands in for an absent value only; a present but empty text is returned empty.
QString orText(const OptText &value, const QString &absent)
{
    return value ? *value : absent;
}

QString connectionLetter(const OptText &type)
{
    if (type == PeerConnectionType::direct)
        return QStringLiteral("D");
    if (type == PeerConnectionType::indirect)
        return QStringLiteral("I");
    if (type == PeerConnectionType::local)
        return QStringLiteral("L");
    return QStringLiteral("?");
}

} // namespace

// Borrows ZAN's fields to describe a broker: domain carries the broker's name and name carries its
// id. Brokers without an error code, or with the ok code, give no row.
QList<std::shared_ptr<ZAN>> PeerDataManager::brokerErrorRows() const
{
    QList<std::shared_ptr<ZAN>> rows;
    if (!m_model.brokers)
        return rows;
    for (const auto &broker : *m_model.brokers) {
        if (!broker || !broker->errorCode || *broker->errorCode == BrokerErrorCode::ok)
            continue;
        auto row = markerRow(brokerErrorMarkerId);
        row->domain = broker->name;
        row->name = broker->id;
        row->errorCode = broker->errorCode;
        row->errorMessage = broker->errorMessage;
        rows.append(std::move(row));
    }
    // The brokers are kept in a hash, whose order changes from run to run:
    // by name, then by id (both sorts are stable).
    sortByText(rows, &ZAN::name);
    // The main key is sorted last. Name and id pairs A2, B1, A1 become B1, A1, A2 by id and then
    // A1, A2, B1 by name.
    sortByText(rows, &ZAN::domain);
    return rows;
}

// The extras come first, in a fixed order: broker errors, the running join, the failed invite.
// Only the model's ZANs are sorted by domain, in a list of their own, so the extras stay on top.
// Those ZANs are the model's own shared objects, not copies.
QList<std::shared_ptr<ZAN>> PeerDataManager::getZANs(bool includeExtras) const
{
    QList<std::shared_ptr<ZAN>> result;
    if (includeExtras) {
        result.append(brokerErrorRows());
        if (m_isJoining) {
            SystemLog::write(QStringLiteral("getAllZans:: Append join zan"));
            result.append(markerRow(joinMarkerId));
        }
        const auto invite = getInvite();
        if (invite && invite->status == InviteStatus::fail)
            result.append(markerRow(inviteErrorMarkerId));
    }

    // Read once, so that one call applies the same rule to every ZAN.
    const bool everyZan = debugSwitchOn();
    QList<std::shared_ptr<ZAN>> selected;
    selected.reserve(m_model.zans.size());
    for (const auto &zan : m_model.zans) {
        if (zan && isListed(*zan, everyZan))
            selected.append(zan);
    }
    sortByText(selected, &ZAN::domain);
    result.append(std::move(selected));
    return result;
}

// The first entry is this computer, built anew for each call, so the list is never empty, even for
// an unknown ZAN.
QList<std::shared_ptr<Peer>> PeerDataManager::getZanPeers(const QString &zanId) const
{
    auto ownDevice = std::make_shared<Peer>();
    ownDevice->name = m_model.global->machineName;
    const std::shared_ptr<ZAN> zan = m_model.zans.value(zanId);
    if (!zan) {
        // Without a ZAN the address is derived from the id: "10-1-2" becomes "10.1.2". The
        // replacement works in place, hence the copy of the constant argument.
        ownDevice->ip = QString(zanId).replace(QLatin1Char('-'), QLatin1Char('.'));
        return {ownDevice};
    }
    ownDevice->ip = zan->ip;

    const bool everyPeer = debugSwitchOn();
    QList<std::shared_ptr<Peer>> taken;
    if (zan->peers) {
        taken.reserve(zan->peers->size());
        for (const QString &id : *zan->peers) {
            // An id without a record in the model is left out here, whereas statusDump() prints a
            // line for it.
            std::shared_ptr<Peer> peer = m_model.peers.value(id);
            if (peer && isListed(*peer, everyPeer))
                taken.append(std::move(peer));
        }
    }
    sortByText(taken, &Peer::name);

    QList<std::shared_ptr<Peer>> result;
    result.reserve(taken.size() + 1);
    // Added after the sort, so this computer stays first whatever its name.
    result.append(std::move(ownDevice));
    result.append(std::move(taken));
    return result;
}

// Applies the rule getZANs() uses to a single ZAN, so both give the same answer under the same
// debug switch.
bool PeerDataManager::listsZan(const ZAN &zan) const
{
    return isListed(zan, debugSwitchOn());
}

bool PeerDataManager::listsZanPeer(const Peer &peer) const
{
    return isListed(peer, debugSwitchOn());
}

std::shared_ptr<ZAN> PeerDataManager::getZanWithID(const QString &zanId) const
{
    return m_model.zans.value(zanId);
}

std::shared_ptr<Peer> PeerDataManager::getPeerWithID(const QString &peerId) const
{
    return m_model.peers.value(peerId);
}

// Peers are keyed by id, so an address needs a walk through them. If two share an address, the
// first one met is returned; peers without an address never match.
std::shared_ptr<Peer> PeerDataManager::getPeerWithAddress(const QString &address) const
{
    for (const auto &peer : m_model.peers) {
        if (peer && peer->ip && *peer->ip == address)
            return peer;
    }
    return nullptr;
}

// Tests the key alone and ignores what listsZan() would say, so a ZAN that getZANs() leaves out
// still exists here.
bool PeerDataManager::doesZANexist(const QString &zanId) const
{
    return m_model.zans.contains(zanId);
}

void PeerDataManager::logPrintModel() const
{
    log(QStringLiteral("\n--- Model ----\n") + m_model.description() + QStringLiteral("\n----------------"));
}

void PeerDataManager::logPrintStatus() const
{
    log(QStringLiteral("\n--- Status ----\n\n") + statusDump() + QStringLiteral("\n----------------"));
}

// Uses getZANs(false), so the ZAN count has no marker rows and follows the debug switch. The peer
// count is the number of ids the ZAN holds, including disconnected peers and ids without a record,
// so it can exceed what getZanPeers() returns.
QString PeerDataManager::statusDump() const
{
    const QString nil = QStringLiteral("nil");
    const QString null = QStringLiteral("null");
    QString text;

    const auto brokers = getBrokers();
    text += QStringLiteral("- BROKERS (") + QString::number(brokers.size()) + QStringLiteral(")\n");
    for (const auto &broker : brokers) {
        text += QStringLiteral("  ") + orText(broker->status, nil) + QStringLiteral(" : ")
                + orText(broker->endpoint, nil) + QLatin1Char(' ') + orText(broker->name, null) + QStringLiteral(" : ")
                + orText(broker->brokerStatus, nil) + QLatin1Char('\n');
    }
    text += QLatin1Char('\n');

    const auto zans = getZANs(false);
    text += QStringLiteral("- ZANS (") + QString::number(zans.size()) + QStringLiteral(")\n");
    for (const auto &zan : zans) {
        const QString head = QStringLiteral("  ") + orText(zan->status, null) + QStringLiteral(" : ")
                             + orText(zan->domain, QStringLiteral("?")) + QLatin1Char(' ') + orText(zan->gateway, null);
        // A ZAN with no peer list at all ends here; an empty list takes the path below and also
        // reports 0 peers.
        if (!zan->peers) {
            text += head + QStringLiteral(" - 0 peers \n\n");
            continue;
        }
        text += head + QStringLiteral(" - ") + QString::number(zan->peers->size()) + QStringLiteral(" peers\n");
        for (const QString &id : *zan->peers) {
            const std::shared_ptr<Peer> peer = m_model.peers.value(id);
            if (!peer) {
                text += QStringLiteral("    > NO PEER with ID ") + id + QLatin1Char('\n');
                continue;
            }
            text += QStringLiteral("    > ") + orText(peer->status, null) + QStringLiteral(" (")
                    + connectionLetter(peer->connection_type) + QStringLiteral(") : ") + orText(peer->name, null)
                    + QStringLiteral(" (") + orText(peer->ip, QStringLiteral("?.?.?")) + QStringLiteral(") : ")
                    + orText(peer->connection_type, nil) + QStringLiteral(" (") + orText(peer->publicAddress, nil)
                    + QStringLiteral(")\n");
        }
        text += QLatin1Char('\n');
    }
    return text;
}
