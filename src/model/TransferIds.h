#pragma once
// The texts that name a file transfer to the agent, each a type of its own:
// the transfer's file id, the peer's id and the peer's address. The transfer
// operations of the link and the hub take three or four of them in a fixed
// order, so a pair handed over in the wrong order does not compile.
//
// A TaggedText is made only explicitly from a QString and hands it back
// through text(); it compares and hashes as its text does.

#include <QHashFunctions>
#include <QString>

#include <utility>

template <typename Tag>
class TaggedText
{
public:
    TaggedText() = default;
    explicit TaggedText(QString text)
        : m_text(std::move(text))
    {
    }

    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    friend bool operator==(const TaggedText &, const TaggedText &) = default;
    friend size_t qHash(const TaggedText &key, size_t seed = 0) noexcept { return qHash(key.m_text, seed); }

private:
    QString m_text;
};

// The agent's id of a transfer ("file_id"); unique among one peer's transfers.
using TransferFileID = TaggedText<struct TransferFileIDTag>;
// A peer's id ("peer_id"), the key of its records.
using PeerID = TaggedText<struct PeerIDTag>;
// A peer's address on the ZAN ("ip"), where commands for it are sent.
using PeerAddress = TaggedText<struct PeerAddressTag>;
