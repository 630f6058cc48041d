#pragma once
// What a diagnostic may say about an agent message that could not be read,
// or lacks what it needs: its length, its "type" and "name" where they can
// be read, and the shape of its keys, with every value replaced by its kind
// and every string by its length. None of the message's values (a chat
// text, an invite link) is ever in it.
//
// A scanner over the bytes makes it, without a parse, so it works as well
// on text that is not JSON at all, cut off, or not UTF-8.

#include <QByteArray>
#include <QString>

namespace MessageOutline {

// Characters of an outline before it is cut short.
constexpr qsizetype limit = 400;

// For example, for {"type":"event","name":"service","details":{"params":{"message":"PIN"}}}:
//   77 bytes, type "event", name "service": {"type":<5>,"name":<7>,"details":{"params":{"message":<3>}}}
QString of(const QByteArray &message);

} // namespace MessageOutline
