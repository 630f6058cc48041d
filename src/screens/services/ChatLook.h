#pragma once
// The chat tab's policy as pure functions: the look of its header and input
// for the agent's chat status, the typing line, and the rule that decides
// when a typing notice ("talk") goes to the agent. The tab only applies them.

#include "protocol/Enumerations.h"

#include <QString>

#include <optional>

enum class ChatLookKind { Disconnected, Calling, Connected };

struct ChatLook
{
    ChatLookKind kind = ChatLookKind::Disconnected;
    bool isConnected = false;
    bool isCalling = false;
    QString statusText;
    QString buttonTitle;
    bool inputEnabled = false;
    QString placeholder;
    QString helpText;
};

// The texts the looks are made of; localised() reads them from the catalogue.
struct ChatLookTexts
{
    QString connectedLabel;
    QString disconnectedLabel;
    QString callingLabel;
    QString endButtonTitle;
    QString startCallButtonTitle;
    QString inputPlaceholder;
    QString startInfoText;
    QString connectInfoText; // "{name}" stands for the peer's name, any number of times

    static ChatLookTexts localised();
};

// "on_call" is Connected, "outgoing_call" Calling; every other status, and
// no status at all, Disconnected.
ChatLook chatLook(std::optional<ChatStatus> status, const QString &peerName, const ChatLookTexts &texts);

// The typing line: in the Connected look while the other side types, its
// user name (or the peer's name when that is empty), a blank and
// `activeText`; "" otherwise.
QString chatTypingLine(bool connected, bool talkingThem, const QString &userThem, const QString &peerName,
                       const QString &activeText);

// When a typing notice goes out. Called on every user edit and every check
// that finds the call on; answers the value to send, or nothing.
//   - not connected: nothing, and the time of the last check stays;
//   - an empty field: false, at once, every time;
//   - otherwise true, only when at least one second passed since the last
//     check (edits closer together send nothing more).
class TalkingRule
{
public:
    static constexpr qint64 minimumIntervalMs = 1000;

    explicit TalkingRule(qint64 startMs)
        : m_lastMs(startMs)
    {
    }
    std::optional<bool> update(bool isConnected, bool fieldIsEmpty, qint64 nowMs);

private:
    qint64 m_lastMs;
};
