/*
 * Appends each line it is given to a file as one compact JSON object, stamped with the UTC time
 * and the connection number, so the lines of several clients can share one file. open must succeed
 * first; before that, and after close, both record calls do nothing, so callers need not ask
 * whether recording is on. Every entry goes out through write, which ends it with a newline and
 * flushes it.
 */
#include "Recorder.h"

#include "SimWire.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace sim {

namespace {

constexpr qsizetype maxRecordedText = 4096;

QJsonObject stamp(int connection)
{
    return QJsonObject{{u"time"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                       {u"connection"_s, connection}};
}

} // namespace

bool Recorder::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    // Append keeps the entries of earlier runs.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = u"cannot write %1: %2"_s.arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void Recorder::recordLine(int connection, const QByteArray &line)
{
    if (!m_file.isOpen())
        return;
    QJsonObject entry = stamp(connection);
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (document.isObject()) {
        entry.insert(u"line"_s, redactCommand(document.object()));
    } else {
        // Anything else is kept as text, cut short when long; a link in it
        // would be unreadable to us, so such text is not kept at all.
        const QString text = QString::fromUtf8(line);
        if (text.contains(u"://"_s))
            entry.insert(u"text"_s, redactLink(text));
        else
            entry.insert(u"text"_s, text.left(maxRecordedText));
        if (text.size() > maxRecordedText)
            entry.insert(u"truncated"_s, true);
        // Counts raw bytes, while the limit above counts UTF-16 units: a line of 5000 "é" gives
        // 10000 here, with 4096 characters kept.
        entry.insert(u"bytes"_s, line.size());
    }
    write(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

void Recorder::recordDropped(int connection, int lines)
{
    if (!m_file.isOpen())
        return;
    QJsonObject entry = stamp(connection);
    entry.insert(u"dropped"_s, lines);
    write(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

void Recorder::write(const QByteArray &jsonLine)
{
    m_file.write(jsonLine);
    m_file.write("\n");
    m_file.flush();
}

void Recorder::close()
{
    if (m_file.isOpen())
        m_file.close();
}

} // namespace sim
