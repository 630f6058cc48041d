#pragma once
// What the agent link hands on and writes while it takes in some of the
// agent's bytes: its signals in order, with what they carry (a model change
// as its records' JSON and the order in which its record sets list their
// ids), and every line it writes to the log file, the system log, standard
// output and the mapper's diagnostics, in order.
//
// transcribe() runs the bytes through a fresh link with the direct reading
// of "model-change" on or off: the two transcripts must be equal whatever
// the bytes. Needs zan_link. It takes over the system log, standard output
// and the mapper's diagnostics while it runs and leaves them at their
// defaults.

#include "platform/LogSink.h"
#include "platform/SystemLog.h"
#include "model/MappedObject.h"
#include "model/NetworkModel.h"
#include "model/ServiceEvent.h"
#include "link/PeerClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <memory>

struct LinkTranscript
{
    QList<QJsonObject> received;
    QStringList lines;

    bool operator==(const LinkTranscript &other) const = default;
};

namespace LinkTranscriptDetail {

class RecordingSink : public LogSink
{
public:
    explicit RecordingSink(QStringList &lines)
        : m_lines(lines)
    {
    }
    void log(const QString &line) override { m_lines << QStringLiteral("log file: ") + line; }

private:
    QStringList &m_lines;
};

template <typename R>
QJsonArray idsInOrder(const RecordMap<R> &records)
{
    return QJsonArray::fromStringList(records.keys());
}

inline QJsonObject changeRecord(const NetworkModel &change)
{
    QJsonObject order{{QStringLiteral("zans"), idsInOrder(change.zans)},
                      {QStringLiteral("peers"), idsInOrder(change.peers)}};
    if (change.brokers)
        order.insert(QStringLiteral("brokers"), idsInOrder(*change.brokers));
    return QJsonObject{{QStringLiteral("model-change"), change.toJson()}, {QStringLiteral("order"), order}};
}

} // namespace LinkTranscriptDetail

inline LinkTranscript transcribe(const QByteArray &bytes, bool directModelReading)
{
    using namespace LinkTranscriptDetail;
    LinkTranscript transcript;
    QStringList &lines = transcript.lines;
    QList<QJsonObject> &received = transcript.received;
    SystemLog::setSink([&lines](const QString &line) { lines << QStringLiteral("system log: ") + line; });
    StandardOutput::setSink([&lines](const QString &line) { lines << QStringLiteral("standard output: ") + line; });
    MappedObject::setDiagnosticHandler([&lines](const QString &line) { lines << QStringLiteral("mapper: ") + line; });
    {
        RecordingSink sink(lines);
        PeerClient client(QStringLiteral("127.0.0.1"), 1, &sink);
        client.setDirectModelReading(directModelReading);
        QObject::connect(
            &client, &PeerClient::modelChangeReceived, [&received](const std::shared_ptr<NetworkModel> &c) {
                received << (c ? changeRecord(*c) : QJsonObject{{QStringLiteral("model-change"), QJsonValue::Null}});
            });
        QObject::connect(&client, &PeerClient::powerStatusReceived, [&received](const QString &power) {
            received << QJsonObject{{QStringLiteral("set-power"), power}};
        });
        QObject::connect(&client, &PeerClient::versionReceived, [&received](const QJsonObject &details) {
            received << QJsonObject{{QStringLiteral("version"), details}};
        });
        QObject::connect(&client, &PeerClient::serviceModelChangeReceived, [&received](const QJsonObject &details) {
            received << QJsonObject{{QStringLiteral("service-model-change"), details}};
        });
        QObject::connect(&client, &PeerClient::serviceEventReceived,
                         [&received](const std::shared_ptr<ServiceEvent> &e) {
                             // The arrival stamp is the clock's, not the message's.
                             QJsonObject event = e->toJson();
                             event.remove(QStringLiteral("eventDate"));
                             received << QJsonObject{{QStringLiteral("service"), event}};
                         });
        client.processIncomingForTesting(bytes);
    }
    SystemLog::setSink(nullptr);
    StandardOutput::setSink(nullptr);
    MappedObject::setDiagnosticHandler(nullptr);
    return transcript;
}
