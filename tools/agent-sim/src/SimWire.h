#pragma once
// The simulator's side of the wire: splitting the client's bytes into lines,
// writing the agent's messages (object text, LF, LF), and the redaction of
// what must never reach a log (invite secrets, chat text).

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sim {

inline constexpr qsizetype defaultMaxLineBytes = qsizetype(16) * 1024 * 1024;

// Splits a byte stream into LF-ended lines. A CR before the LF is dropped.
// A line that grows past the cap is thrown away up to its LF; the caller
// learns of it through droppedLines().
class LineSplitter
{
public:
    explicit LineSplitter(qsizetype maxLineBytes = defaultMaxLineBytes);

    // Appends bytes and returns the lines completed by them, in order.
    std::vector<QByteArray> feed(const QByteArray &bytes);

    // Lines thrown away for their length since the last call.
    int takeDroppedLines();
    // Bytes of the line being collected (no LF seen yet).
    qsizetype pendingBytes() const { return m_buffer.size(); }
    void reset();

private:
    qsizetype m_maxLineBytes;
    QByteArray m_buffer;
    bool m_discarding = false; // inside an overlong line: skip until LF
    int m_dropped = 0;
};

// One message of the agent: {"type": ..., "name": ..., "details": {...}}.
// An id is added when the message answers a command that carried one.
QJsonObject envelope(const QString &type, const QString &name, const QJsonObject &details, const QString &id = {});
// The message on the wire: compact JSON, LF, and the empty line that ends it.
QByteArray frame(const QJsonObject &message);

// A command line as the client sent it, read leniently.
struct Command {
    QString type;
    QString name;
    QString id;
    QJsonObject details;
};
// Parses one line; nullopt (with a reason) for anything that is not a JSON
// object. Wrong-typed fields become empty values.
std::optional<Command> parseCommand(const QByteArray &line, QString *whyNot = nullptr);

// Reading JSON leniently: a text value, or a fallback for any other type.
QString textOf(const QJsonObject &object, const QString &key, const QString &fallback = {});
// A Boolean given as a JSON Boolean or as the text "true"/"false".
std::optional<bool> boolOf(const QJsonObject &object, const QString &key);
QStringList textList(const QJsonValue &value);

// An invite link with everything after the host replaced by "…".
QString redactLink(const QString &link);
// What may be logged of a chat text: its length only.
QString describeChatText(const QString &text);
// A command as it may be written to a log or a record: invite links and
// chat texts are redacted.
QJsonObject redactCommand(const QJsonObject &command);

} // namespace sim
