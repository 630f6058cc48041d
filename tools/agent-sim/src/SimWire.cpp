/*
 * Cuts the client's byte stream into lines, reads lines as commands, builds outgoing messages and
 * makes redacted copies for logs. Bytes enter through LineSplitter::feed(), and each line it
 * returns is fit input for parseCommand(). In the other direction, envelope() builds the object
 * and frame() turns it into bytes. Only LineSplitter keeps state between calls, so each stream
 * needs its own splitter; the rest are free functions that work on their arguments alone.
 */
#include "SimWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sim {

// A zero or negative cap falls back to the default, so feed() can rely on a cap of at least 1.
LineSplitter::LineSplitter(qsizetype maxLineBytes)
    : m_maxLineBytes(maxLineBytes > 0 ? maxLineBytes : defaultMaxLineBytes)
{
}

// Carries an unfinished line over to the next call: "ab" returns nothing, then "c\nd" returns
// "abc" and leaves "d" pending.
std::vector<QByteArray> LineSplitter::feed(const QByteArray &bytes)
{
    std::vector<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', from);
        const qsizetype end = lf < 0 ? bytes.size() : lf;
        if (m_discarding) {
            if (lf >= 0)
                m_discarding = false;
        } else {
            // Never hold more than one byte past the cap.
            const qsizetype room = m_maxLineBytes + 1 - m_buffer.size();
            // With a cap of 4 and "ab" pending, room is 3, so "cdefgh" adds only "cde": five bytes
            // already prove the line too long. A CR counts towards the cap.
            m_buffer.append(bytes.constData() + from, std::min(end - from, room));
            if (m_buffer.size() > m_maxLineBytes) {
                // Too long to be a command: drop what we have and the rest of
                // the line, whenever its LF comes.
                ++m_dropped;
                m_buffer.clear();
                m_buffer.squeeze();
                // If the LF is in this chunk, the long line has ended and the next starts
                // normally. Otherwise later chunks are skipped until it comes.
                m_discarding = lf < 0;
            } else if (lf >= 0) {
                if (m_buffer.endsWith('\r'))
                    m_buffer.chop(1);
                // An empty line is returned too, as an empty array.
                lines.push_back(m_buffer);
                m_buffer.clear();
            }
        }
        if (lf < 0)
            break;
        from = lf + 1;
    }
    return lines;
}

int LineSplitter::takeDroppedLines()
{
    // Reading clears the count, so each dropped line is reported once.
    const int dropped = m_dropped;
    m_dropped = 0;
    return dropped;
}

void LineSplitter::reset()
{
    m_buffer.clear();
    m_discarding = false;
    m_dropped = 0;
}

QJsonObject envelope(const QString &type, const QString &name, const QJsonObject &details, const QString &id)
{
    QJsonObject message{{u"type"_s, type}, {u"name"_s, name}, {u"details"_s, details}};
    if (!id.isEmpty())
        message.insert(u"id"_s, id);
    return message;
}

QByteArray frame(const QJsonObject &message)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // Compact JSON escapes line feeds inside strings, so an empty line can only mark the end of a
    // message.
    bytes.append("\n\n");
    return bytes;
}

std::optional<Command> parseCommand(const QByteArray &line, QString *whyNot)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError) {
        if (whyNot)
            *whyNot = u"not JSON (%1 at %2)"_s.arg(error.errorString()).arg(error.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (whyNot)
            *whyNot = u"not a JSON object"_s;
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    Command command;
    // A missing type or name does not fail the parse; it arrives as empty text, which the caller
    // must expect.
    command.type = textOf(object, u"type"_s);
    command.name = textOf(object, u"name"_s);
    // Numeric ids become text with 17 significant digits, enough to keep different doubles apart:
    // 42 gives "42".
    const QJsonValue id = object.value(u"id"_s);
    if (id.isString())
        command.id = id.toString();
    else if (id.isDouble())
        command.id = QString::number(id.toDouble(), 'g', 17);
    command.details = object.value(u"details"_s).toObject();
    return command;
}

QString textOf(const QJsonObject &object, const QString &key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

// A missing key, a number or text such as "True" gives nullopt, so callers can tell "not given"
// from false.
std::optional<bool> boolOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        if (value.toString() == u"true"_s)
            return true;
        if (value.toString() == u"false"_s)
            return false;
    }
    return std::nullopt;
}

// Items that are not text are skipped, so positions can shift: ["a", 1, "b"] gives "a", "b".
// Anything but an array gives an empty list.
QStringList textList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        if (item.isString())
            list.append(item.toString());
    }
    return list;
}

QString redactLink(const QString &link)
{
    static const QString ellipsis = QString(QChar(0x2026));
    const qsizetype schemeEnd = link.indexOf(u"://"_s);
    // Without a scheme there is no telling the host from a secret, so the whole text is hidden.
    if (schemeEnd <= 0)
        return link.isEmpty() ? QString() : ellipsis;
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = link.size();
    for (const QChar stop : {u'/', u'?', u'#', u' '}) {
        const qsizetype at = link.indexOf(stop, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    QString authority = link.mid(authorityStart, authorityEnd - authorityStart);
    // User information before the host may be a secret of its own.
    const qsizetype at = authority.lastIndexOf(u'@');
    const bool hadUser = at >= 0;
    if (hadUser)
        authority = authority.mid(at + 1);
    QString shown = link.left(authorityStart) + authority;
    if (hadUser || authorityEnd < link.size())
        shown += ellipsis;
    return shown;
}

QString describeChatText(const QString &text)
{
    // Counts UTF-16 units, so an emoji outside the basic plane counts as 2.
    return u"%1 chars"_s.arg(text.size());
}

QJsonObject redactCommand(const QJsonObject &command)
{
    // Only details.url and details.params.message are replaced. Everything else passes through
    // unchanged, so a new field with private text needs its own case here.
    QJsonObject copy = command;
    QJsonObject details = copy.value(u"details"_s).toObject();
    bool changed = false;
    if (details.value(u"url"_s).isString()) {
        details.insert(u"url"_s, redactLink(details.value(u"url"_s).toString()));
        changed = true;
    }
    if (details.contains(u"params"_s)) {
        QJsonObject params = details.value(u"params"_s).toObject();
        if (params.value(u"message"_s).isString()) {
            params.insert(u"message"_s, u"<%1>"_s.arg(describeChatText(params.value(u"message"_s).toString())));
            details.insert(u"params"_s, params);
            changed = true;
        }
    }
    if (changed)
        copy.insert(u"details"_s, details);
    return copy;
}

} // namespace sim
