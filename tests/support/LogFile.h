#pragma once
// A log file as a test reads it back: its entries without their time
// stamps. An entry may hold line feeds of its own.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace LogFile {

inline QStringList entries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d{5}\\] "),
                                          QRegularExpression::MultilineOption);
    QStringList result;
    qsizetype contentStart = -1;
    auto it = stamp.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (contentStart >= 0)
            result << text.mid(contentStart, match.capturedStart() - contentStart - 1);
        contentStart = match.capturedEnd();
    }
    if (contentStart >= 0)
        result << text.mid(contentStart, text.size() - contentStart - 1);
    return result;
}

inline QStringList entriesStartingWith(const QString &path, const QString &prefix)
{
    QStringList result;
    for (const QString &entry : entries(path)) {
        if (entry.startsWith(prefix))
            result << entry;
    }
    return result;
}

} // namespace LogFile
