#pragma once
// One command line to the agent: {"type":"command","name":...,"id":...,
// "details":{...}}, written as compact JSON.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class PeerMessage
{
public:
    std::optional<QString> type;
    std::optional<QString> name;
    std::optional<QString> id;
    quint64 timestamp = 0; // 0 means absent and is not written
    std::optional<QJsonObject> details;

    QJsonObject asDictionary() const;

    // The compact JSON text (UTF-8), or nothing when the message cannot be written
    // faithfully (a text that is not valid UTF-16 would be mangled on the way).
    std::optional<QByteArray> jsonString() const;

    // The message as it may appear in a log: secrets and private content
    // masked (an invite link keeps only its scheme and host, a chat text is
    // replaced by its length).
    QString loggableText() const;

    // "https://host/…" for a link; "…" when the text holds no host.
    static QString maskedLink(const QString &link);
};
