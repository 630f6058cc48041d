#pragma once
// The agent's text as diagnostics quote it: cut short, so that a runaway
// message cannot fill the log. A message that cannot be read is never
// quoted, only described by the link.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace AgentText {

// Characters of agent text in any diagnostic.
constexpr qsizetype diagnosticLimit = 4096;

inline QString quoted(QStringView text, qsizetype limit = diagnosticLimit)
{
    if (text.size() <= limit)
        return text.toString();
    qsizetype cut = limit;
    // Never half a surrogate pair.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut).toString() + QStringLiteral("… (%1 characters in all)").arg(text.size());
}

// UTF-8 bytes, decoded only as far as the cut needs.
inline QString quoted(const QByteArray &utf8, qsizetype limit = diagnosticLimit)
{
    // A character takes at most four bytes.
    const qsizetype enough = limit * 4 + 4;
    if (utf8.size() <= enough)
        return quoted(QString::fromUtf8(utf8), limit);
    const QString start = QString::fromUtf8(utf8.left(enough));
    return quoted(QStringView(start).left(limit), limit) + QStringLiteral("… (%1 bytes in all)").arg(utf8.size());
}

} // namespace AgentText
