// The stand-in agent, driven in-process by a TCP client on an ephemeral port.

#include "AgentSim.h"
#include "ControlCommand.h"
#include "Scenario.h"
#include "SimClient.h"
#include "SimWire.h"

#include "model/NetworkModel.h"
#include "model/ServiceRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using sim::AgentSim;
using sim::Scenario;

namespace {

// The demo network with short delays, so the flows finish quickly.
Scenario fastDemo()
{
    Scenario scenario = Scenario::demo();
    sim::Timing &t = scenario.timing;
    t.joinPendingMs = 80;
    t.powerStepMs = 30;
    t.serviceConnectMs = 20;
    t.callAnswerMs = 40;
    t.callGiveUpMs = 200;
    t.replyDelayMs = 20;
    t.typingMs = 30;
    t.fileDecisionMs = 30;
    t.transferTickMs = 10;
    // A file of 30000 bytes then takes 30000 / 4000 = 7.5, so eight ticks: fast enough for a test,
    // yet with several progress reports between start and end.
    t.transferBytesPerSecond = 400000;  // 4000 bytes a tick
    scenario.speed = 1.0;
    return scenario;
}

// A wait that timed out gives an empty object here, so the test goes on to a failed comparison
// with empty values instead of reading an empty optional.
QJsonObject detailsOf(const std::optional<QJsonObject> &message)
{
    return message ? message->value(u"details"_s).toObject() : QJsonObject();
}

// A value inside a JSON object by a path of keys and list indexes ("invites/0/status").
QJsonValue at(const QJsonObject &object, const QString &path)
{
    // A missing key or an index past the end gives an undefined value, and the walk goes on from
    // there without failing. Its toString() is "", its toArray() is empty and its toObject() is
    // empty, so a wrong path looks the same as an empty value unless the caller also checks the
    // type.
    QJsonValue value = object;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        bool isIndex = false;
        // A number is an index only while the current value is a list. In
        // "status/p-anna/services/2" the last part is read as a key, because the services are an
        // object keyed by text, while in "invites/0/status" the 0 picks the first item.
        const int index = part.toInt(&isIndex);
        if (isIndex && value.isArray())
            value = value.toArray().at(index);
        else
            value = value.toObject().value(part);
    }
    return value;
}

// Folds a change of the agent into `kept` the way the client does: read into a
// fresh model, then merged.
void mergeInto(NetworkModel &kept, const QJsonObject &details)
{
    kept.merge(*NetworkModel::fromJson(details, nullptr));
}

// The same for the client's services model, which the services hub takes
// whole from the first change and merges every later one into.
void mergeInto(std::shared_ptr<ServicesModel> &kept, const QJsonObject &details)
{
    // The first change becomes the kept model itself, so `kept` has to start out null. Starting
    // from an empty model and merging the greeting into it would test a different path than the
    // one described above.
    const auto change = MappedObject::make<ServicesModel>(details);
    if (kept)
        kept->merge(*change);
    else
        kept = change;
}

// A value that is no list gives an empty list, and an item that is no text gives "". Where a list
// has to be present, a test must check isArray() on its own.
QStringList textsOf(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

// Gives compact JSON, so a test can tell the text "true" (with quotes) from the boolean true
// (without). Objects come out with their keys in QJsonObject's sorted order, which makes two equal
// objects give equal text.
QString jsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // QJsonDocument holds only an object or a list, so a single value is wrapped in a list and the
    // brackets are cut off again: "on" becomes ["on"] and then "on", still in quotes. An undefined
    // value becomes null inside the list, so a path that leads nowhere gives the text null.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Gives the bytes of a command without a line end, so that a test can choose the ending, split the
// line or pad it. The id is always "7"; use SimClient::command() where the id of the answer
// matters.
QByteArray commandLine(const QString &name, const QJsonObject &details)
{
    return QJsonDocument(
               QJsonObject{{u"type"_s, u"command"_s}, {u"name"_s, name}, {u"id"_s, u"7"_s}, {u"details"_s, details}})
        .toJson(QJsonDocument::Compact);
}

// Matches by name and not by type, so both an event and a response with this name reach the test
// function. That function sees the details only and must cope with changes about other peers, for
// which the paths it looks up are missing.
SimClient::Match serviceModelWhere(std::function<bool(const QJsonObject &)> test)
{
    return [test](const QJsonObject &message) {
        return message.value(u"name"_s).toString() == u"service-model-change"_s
               && test(message.value(u"details"_s).toObject());
    };
}

// Gives an empty object when the change does not carry this peer. Its "status" then reads as "",
// which equals none of the states the tests wait for, so unrelated changes are passed over.
QJsonObject chatOf(const QJsonObject &serviceDetails, const QString &peerId)
{
    return at(serviceDetails, u"status/%1/services/2"_s.arg(peerId)).toObject();
}

// With no file id the first transfer in the list is taken; with one, the transfer that has it. An
// empty object means that there is none, which the tests check with isEmpty().
QJsonObject transferOf(const QJsonObject &serviceDetails, const QString &peerId, const QString &fileId = {})
{
    const QJsonArray transfers = at(serviceDetails, u"status/%1/services/5/transfers"_s.arg(peerId)).toArray();
    for (const QJsonValue &transfer : transfers) {
        if (fileId.isEmpty() || transfer.toObject().value(u"file_id"_s).toString() == fileId)
            return transfer.toObject();
    }
    return {};
}

// Looks at the first transfer of the peer only, since it gives transferOf() no file id. The tests
// that use it therefore keep to one transfer per peer. Changes without a transfer for the peer
// never reach the test function, so `test` may simply return true to mean "any transfer".
SimClient::Match transferWhere(const QString &peerId, std::function<bool(const QJsonObject &)> test)
{
    return serviceModelWhere([peerId, test](const QJsonObject &details) {
        const QJsonObject transfer = transferOf(details, peerId);
        return !transfer.isEmpty() && test(transfer);
    });
}

// The type is checked as well as the name: what the peer does arrives as an event, while the
// answer to the client's own command is a response and must not be taken for it.
SimClient::Match serviceEvent(const QString &command)
{
    return [command](const QJsonObject &message) {
        return message.value(u"name"_s).toString() == u"service"_s && message.value(u"type"_s).toString() == u"event"_s
               && at(message, u"details/command"_s).toString() == command;
    };
}

// The array starts out uninitialized, which is fine only because the loop sets every byte. The
// content differs from run to run, so compare it with the source array and not with fixed bytes.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Replaces what the file held. Empty `bytes` make an empty file and count as success, since 0
// bytes written equals a size of 0; the receiving tests create their targets this way. The file is
// closed when `file` goes out of scope, before the caller goes on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so callers compare the
// content or the size with a value that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Fetched
{
    int status = 0;
    QString contentType;
    QByteArray body;
};

// A page of the agent's web server, fetched as the client fetches its notes.
Fetched fetch(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    // Shorter than the 6000 ms of the wait below, so a stalled request normally ends by itself as
    // a finished reply with an error, and the wait rarely has to give up first.
    request.setTransferTimeout(5000);
    QNetworkReply *reply = network.get(request);
    Fetched fetched;
    // The wait runs the event loop, which both sides need: the web server under test lives in this
    // same process and thread of events, so a blocking wait here would keep it from answering.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 6000)) {
        delete reply;
        return fetched;  // status 0: no answer
    }
    // Without an HTTP answer the attribute is not set and toInt() gives 0, so a refused connection
    // and a time-out both show as status 0, which no test expecting 200 accepts.
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    fetched.body = reply->readAll();
    delete reply;
    return fetched;
}

// What the agent's web server answers to these bytes, up to its closing.
QByteArray rawExchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // This blocks without running the event loop and still succeeds: the system completes the
    // connection for a listening port before the server takes it up. Only the answer needs the
    // loop, hence the different wait further down.
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(request);
    QByteArray answer;
    // Reads until the server closes, because the closing is part of what is tested. An answer that
    // leaves the connection open ends after 5000 ms with an empty result, and the check of the
    // status line then fails.
    const bool closed = QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    // A server that answers without closing leaves the answer unfinished.
    return closed ? answer + socket.readAll() : QByteArray();
}

}  // namespace

// Each private slot is a test that Qt Test runs by itself; a slot whose name ends in _data fills
// the table for the slot without that ending, which then runs once per row. init() and cleanup()
// run around each of those runs, so no agent, client or greeting is carried from one row to the
// next. Tests that need several clients or a special agent make local ones and leave m_client or
// m_agent alone.
class TestAgentSim : public QObject
{
    Q_OBJECT

private:
    // Gives a running agent or null, after printing the reason. The caller owns it and must not
    // let it outlive this test object, because its log sink writes to m_log through `this`.
    std::unique_ptr<AgentSim> startSim(Scenario scenario = fastDemo(), sim::SimOptions options = {})
    {
        // Overrides any port in the options: 0 lets the system choose a free one, so test runs
        // side by side do not collide. Read the real port back with serverPort().
        options.port = 0;
        auto agent = std::make_unique<AgentSim>(std::move(scenario), options);
        // Set before start(), so that lines logged while starting are kept too. The notes server
        // test looks for its address in m_log before any client has connected.
        agent->setLogSink([this](const QString &line) { m_log.append(line); });
        QString error;
        if (!agent->start(&error)) {
            qWarning("cannot start the simulator: %s", qPrintable(error));
            return nullptr;
        }
        return agent;
    }

    // Connects, shakes hands and reads the greeting.
    bool greet(SimClient &client, AgentSim &agent, QJsonObject *model = nullptr, QJsonObject *services = nullptr)
    {
        if (!client.connectTo(agent.serverPort()))
            return false;
        // The greeting is two messages, first the network model and then the services model. The
        // waits must follow that order: each one moves the client's cursor past its match, so
        // asking for the second message first would leave the first behind the cursor and lose it.
        client.sendLine("v1:JSON");
        const auto first = client.waitForName(u"model-change"_s);
        const auto second = client.waitForName(u"service-model-change"_s);
        // The outputs are written even when a wait failed; they are then empty objects and the
        // function returns false.
        if (model)
            *model = detailsOf(first);
        if (services)
            *services = detailsOf(second);
        return first && second;
    }

    // The start of most tests: an agent on a free port (m_agent) and a client
    // it has greeted (m_client), with the greeting's model-change and
    // service-model-change in m_greeting and m_greetingServices.
    bool startAgent(Scenario scenario = fastDemo(), sim::SimOptions options = {})
    {
        // An agent from an earlier call is destroyed only after the new one has started, since the
        // assignment comes last. Both have a port of their own, so they do not get in each other's
        // way.
        m_agent = startSim(std::move(scenario), std::move(options));
        return m_agent != nullptr;
    }

    // Needs a started agent, as it reads m_agent without a check. It makes a new client each time,
    // with empty buffers and its cursor at the start, and leaves that cursor just after the
    // greeting, so the next wait sees only what the test itself causes.
    bool greetClient()
    {
        m_client = std::make_unique<SimClient>();
        return greet(*m_client, *m_agent, &m_greeting, &m_greetingServices);
    }

    bool startGreeted(Scenario scenario = fastDemo(), sim::SimOptions options = {})
    {
        // The && keeps greetClient() from running when the agent did not start and m_agent is
        // null.
        return startAgent(std::move(scenario), std::move(options)) && greetClient();
    }

    // 1000 bytes a tick: slow enough to catch a transfer while it runs.
    static Scenario slowTransfers()
    {
        Scenario scenario = fastDemo();
        // 100000 bytes a second in ticks of 10 ms make the 1000 bytes a tick. A file of 10000000
        // bytes would take 10000 ticks, about 100 seconds, so a test that stops it after the first
        // reports is in no danger of finding it complete.
        scenario.timing.transferBytesPerSecond = 100000;
        return scenario;
    }

    // A running agent whose peer p-anna offers a 10 MB file, accepted into
    // an empty file of a temporary folder.
    struct BigReceive
    {
        // The order of the members matters for the end of a test: they are destroyed from the last
        // to the first, so the client goes, then the agent, and the folder is deleted last, when
        // nothing writes to the target any more.
        QTemporaryDir dir;
        QString target;
        std::unique_ptr<AgentSim> agent;
        SimClient client;
        QString fileId;
    };

    // Returns once the acceptance is sent, not once bytes flow. A caller that needs a running
    // transfer has to wait for a report with a size above 0 itself.
    bool startBigReceive(BigReceive &r)
    {
        r.target = r.dir.filePath(u"big.iso"_s);
        // The target must exist and be empty before it is offered to the agent: a missing file and
        // one with content are both refused, as receivingRefusesUnsafeTargets() shows.
        if (!r.dir.isValid() || !writeFile(r.target, {}))
            return false;
        r.agent = startSim(slowTransfers());
        if (!r.agent || !greet(r.client, *r.agent))
            return false;
        if (!r.agent->control(u"offer p-anna big.iso 10000000"_s).startsWith(u"ok"_s))
            return false;
        // The offer is the first transfer of p-anna the client hears of, so any transfer will do.
        // Its file id is chosen by the agent and is needed to accept, cancel or clear it.
        const auto offer = r.client.waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &) { return true; }));
        r.fileId = transferOf(detailsOf(offer), u"p-anna"_s).value(u"file_id"_s).toString();
        r.client.serviceCommand(u"10.20.0.11"_s, u"5"_s, u"file-receive"_s,
                                {{u"file-id"_s, r.fileId}, {u"file"_s, r.target}, {u"accept"_s, u"true"_s}});
        // An empty id means that no offer arrived in time. The acceptance has then been sent with
        // an empty id, but the caller stops at the false result.
        return !r.fileId.isEmpty();
    }

    // Every line logged by agents made with startSim(), in order, including those of agents local
    // to a test.
    QStringList m_log;
    std::unique_ptr<AgentSim> m_agent;
    std::unique_ptr<SimClient> m_client;
    QJsonObject m_greeting;
    QJsonObject m_greetingServices;

private slots:
    // Clearing at the start instead of in cleanup() also drops what the previous agent may have
    // logged while it was being destroyed.
    void init() { m_log.clear(); }

    // Runs after failed tests as well, since a failed check only leaves the test function. The
    // client goes before the agent, so it never sits on a connection whose server has been
    // destroyed.
    void cleanup()
    {
        m_client.reset();
        m_agent.reset();
        m_greeting = {};
        m_greetingServices = {};
    }

    // ----- wire pieces -----

    void lineSplitter_data()
    {
        // `chunks` is fed piece by piece, as a socket would deliver it, `lines` is everything that
        // must come out over all pieces, and `dropped` counts lines longer than `cap`.
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<qsizetype>("cap");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<int>("dropped");
        using L = QList<QByteArray>;
        QTest::newRow("one line") << L{"abc\n"} << qsizetype(100) << L{"abc"} << 0;
        QTest::newRow("crlf") << L{"abc\r\ndef\r\n"} << qsizetype(100) << L{"abc", "def"} << 0;
        QTest::newRow("split across chunks") << L{"ab", "c\nd", "ef\n"} << qsizetype(100) << L{"abc", "def"} << 0;
        // The CR arrives without its LF, so the splitter cannot yet know that it belongs to the
        // line end. The line comes out only with the second chunk, and without the CR.
        QTest::newRow("cr split from lf") << L{"abc\r", "\n"} << qsizetype(100) << L{"abc"} << 0;
        // Text without a line end is held back and is neither given out nor counted as dropped.
        QTest::newRow("no lf yet") << L{"abc"} << qsizetype(100) << L{} << 0;
        QTest::newRow("empty lines kept") << L{"\n\nx\n"} << qsizetype(100) << L{"", "", "x"} << 0;
        // The cap counts the text without its line end: five bytes pass at a cap of 5, and the six
        // of the next row do not. The line after a dropped one is read normally.
        QTest::newRow("exactly the cap") << L{"12345\n"} << qsizetype(5) << L{"12345"} << 0;
        QTest::newRow("over the cap") << L{"123456\nok\n"} << qsizetype(5) << L{"ok"} << 1;
        // 4 + 4 + 2 = 10 bytes without a line end pass the cap of 5 in the second chunk. The rest
        // of that line must be skipped too, and the whole counts as one dropped line, not one per
        // chunk.
        QTest::newRow("over the cap over chunks") << L{"1234", "5678", "90", "\nok\n"} << qsizetype(5) << L{"ok"} << 1;
        QTest::newRow("two long lines") << L{"aaaaaaaa\nbbbbbbbbb\nc\n"} << qsizetype(5) << L{"c"} << 2;
    }

    void lineSplitter()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(qsizetype, cap);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(int, dropped);
        sim::LineSplitter splitter(cap);
        QList<QByteArray> got;
        // All chunks go through the same splitter, which is what lets a line begin in one chunk
        // and end in another.
        for (const QByteArray &chunk : chunks) {
            for (const QByteArray &line : splitter.feed(chunk))
                got.append(line);
        }
        QCOMPARE(got, lines);
        QCOMPARE(splitter.takeDroppedLines(), dropped);
        // Memory stays bounded however long a line grows. The bound is one above the cap because a
        // line exactly at the cap may already have its CR while the LF is still to come: at a cap
        // of 5, "12345\r" is 6 bytes.
        QVERIFY(splitter.pendingBytes() <= cap + 1);
    }

    void redactLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        // The ellipsis character shows that something was cut. A link with nothing after its host
        // comes back without it, and a text that is no link is replaced by it altogether.
        const QString e = QString(QChar(0x2026));
        QTest::newRow("path") << u"https://join.zan.example/i/S3CRET"_s << u"https://join.zan.example"_s + e;
        QTest::newRow("query") << u"zan://join.zan.example?token=S3CRET"_s << u"zan://join.zan.example"_s + e;
        QTest::newRow("port kept") << u"https://h.example:8443/S3CRET"_s << u"https://h.example:8443"_s + e;
        // The part before the @ is removed as well, and the ellipsis here stands for the path
        // alone.
        QTest::newRow("user info dropped") << u"https://S3CRET@h.example/x"_s << u"https://h.example"_s + e;
        QTest::newRow("host only") << u"https://h.example"_s << u"https://h.example"_s;
        QTest::newRow("not a link") << u"S3CRET"_s << e;
        QTest::newRow("empty") << QString() << QString();
    }

    void redactLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        QCOMPARE(sim::redactLink(link), shown);
        // Checked for every row on top of the exact text, so a new row with the marker S3CRET is
        // tested for a leak even if its expected text was typed wrongly.
        QVERIFY(!sim::redactLink(link).contains(u"S3CRET"_s));
    }

    // The redacted copy must stay useful for reading a log: the link and the chat text are hidden,
    // while harmless details such as "ignore-warning" keep their values and a command with nothing
    // to hide comes back equal to the original.
    void redactCommandHidesSecretsOnly()
    {
        const QJsonObject invite{{u"name"_s, u"invite"_s},
                                 {u"details"_s, QJsonObject{{u"url"_s, u"https://a.example/S3CRET"_s},
                                                            {u"ignore-warning"_s, u"false"_s}}}};
        const QJsonObject shownInvite = sim::redactCommand(invite);
        QVERIFY(!jsonText(shownInvite).contains(u"S3CRET"_s));
        QCOMPARE(at(shownInvite, u"details/ignore-warning"_s).toString(), u"false"_s);
        const QJsonObject text{{u"name"_s, u"service-command"_s},
                               {u"details"_s, QJsonObject{{u"command"_s, u"text"_s},
                                                          {u"params"_s, QJsonObject{{u"message"_s, u"hello you"_s}}}}}};
        const QJsonObject shownText = sim::redactCommand(text);
        QVERIFY(!jsonText(shownText).contains(u"hello"_s));
        // "hello you" has 9 characters. The length stands in for the text, so a reader can still
        // tell one message from another.
        QVERIFY(at(shownText, u"details/params/message"_s).toString().contains(u"9 chars"_s));
        const QJsonObject plain{{u"name"_s, u"get-model"_s}, {u"details"_s, QJsonObject()}};
        QCOMPARE(sim::redactCommand(plain), plain);
    }

    void controlParsing_data()
    {
        // Each row gives one line and the fields that parsing must fill. An empty verb marks a
        // line that must be rejected; its other columns are then not looked at.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("verb");  // empty: rejected
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extra");  // state, broker+code, or name+size
        QTest::newRow("ring") << u"ring p-anna"_s << u"ring"_s << u"p-anna"_s << u""_s << u""_s << u""_s;
        QTest::newRow("quoted name") << u"ring \"Anna's iMac\""_s << u"ring"_s << u"Anna's iMac"_s << u""_s << u""_s
                                     << u""_s;
        // Everything after the peer is one path, blanks included, so a path needs no quotes. The
        // next row has a name and a size instead, which offers made-up content and leaves the file
        // field empty.
        QTest::newRow("offer file") << u"offer p-anna /tmp/a b.pdf"_s << u"offer"_s << u"p-anna"_s << u"/tmp/a b.pdf"_s
                                    << u""_s << u""_s;
        QTest::newRow("offer made up") << u"offer p-ben notes.txt 1234"_s << u"offer"_s << u"p-ben"_s << u""_s << u""_s
                                       << u"notes.txt 1234"_s;
        // One blank after the peer ends the peer's name and everything behind it is the message.
        // Of the two blanks in the line, the second therefore stays at the front of the text, and
        // the two between the words are kept.
        QTest::newRow("say keeps the text")
            << u"say p-anna  hi  there"_s << u"say"_s << u"p-anna"_s << u""_s << u" hi  there"_s << u""_s;
        // The state is accepted in capitals and given in small letters, so the code that acts on
        // it has one spelling to compare with.
        QTest::newRow("network") << u"network OFF"_s << u"network"_s << u""_s << u""_s << u""_s << u"off"_s;
        QTest::newRow("broker default code")
            << u"broker-error b-iad"_s << u"broker-error"_s << u""_s << u""_s << u""_s << u"b-iad 7"_s;
        QTest::newRow("broker code") << u"broker-error b-iad 10"_s << u"broker-error"_s << u""_s << u""_s << u""_s
                                     << u"b-iad 10"_s;
        // In this raw literal each \n is a backslash and a letter, as someone would type it. The
        // parser turns them into real line feeds, which the expected text, an ordinary literal,
        // holds.
        QTest::newRow("raw escapes") << uR"(raw {"a":1}\n\n)"_s << u"raw"_s << u""_s << u""_s << u"{\"a\":1}\n\n"_s
                                     << u""_s;
        QTest::newRow("json offer") << uR"({"cmd":"offer","peer":"p-anna","name":"x.bin","size":10})"_s << u"offer"_s
                                    << u"p-anna"_s << u""_s << u""_s << u"x.bin 10"_s;
        // A JSON command may give the state as a boolean; false becomes the same "off" that the
        // text form gives.
        QTest::newRow("json state bool") << uR"({"cmd":"power","state":false})"_s << u"power"_s << u""_s << u""_s
                                         << u""_s << u"off"_s;
        QTest::newRow("flood") << u"flood 1000"_s << u"flood"_s << u""_s << u""_s << u""_s << u"1000"_s;
        QTest::newRow("json flood") << uR"({"cmd":"flood","count":3})"_s << u"flood"_s << u""_s << u""_s << u""_s
                                    << u"3"_s;
        // A flood needs a count of at least 1. The two JSON rows further down cover a number too
        // large for a 64-bit integer, which must be rejected before it is converted, and one just
        // past the allowed maximum.
        QTest::newRow("flood without count") << u"flood"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("flood of none") << u"flood 0"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("json flood past 64 bits")
            << uR"({"cmd":"flood","count":1e300})"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("json flood past the bound")
            << uR"({"cmd":"flood","count":10000001})"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("unknown") << u"explode"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("ring without peer") << u"ring"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("network bad state") << u"network maybe"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("say without text") << u"say p-anna"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("json not object") << u"{nope"_s << u""_s << u""_s << u""_s << u""_s << u""_s;
    }

    void controlParsing()
    {
        QFETCH(QString, line);
        QFETCH(QString, verb);
        QFETCH(QString, peer);
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, extra);
        QString error;
        const auto command = sim::parseControl(line, &error);
        // A rejected line must also explain itself: no command together with an empty error is
        // kept for blank lines and comments.
        if (verb.isEmpty()) {
            QVERIFY(!command);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(command, qPrintable(error));
        QCOMPARE(command->verb, verb);
        QCOMPARE(command->peer, peer);
        QCOMPARE(command->file, file);
        QCOMPARE(command->text, text);
        // Folds the optional fields into one text so that the table needs a single column for
        // them; the first field that is set wins. A size or count below 0 means "not given". For
        // "offer p-ben notes.txt 1234" the state and the broker are empty and the size is 1234,
        // which gives "notes.txt 1234".
        QString got;
        if (!command->state.isEmpty())
            got = command->state;
        else if (!command->broker.isEmpty())
            got = command->broker + u' ' + command->code;
        else if (command->size >= 0)
            got = command->name + u' ' + QString::number(command->size);
        else if (command->count >= 0)
            got = QString::number(command->count);
        QCOMPARE(got, extra);
    }

    void blankAndCommentControlLinesAreNoCommands()
    {
        // Filled beforehand, so the check proves that the parser empties the error and does not
        // merely leave it untouched. A caller can then skip such a line silently.
        QString error = u"x"_s;
        QVERIFY(!sim::parseControl(u"   "_s, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!sim::parseControl(u"# a note"_s, &error));
        QVERIFY(error.isEmpty());
    }

    // ----- scenarios -----

    void demoNetworkIsVariedAndConsistent()
    {
        // Other tests name peers, ZANs and addresses of this network and rely on its counts, so a
        // change to the demo usually needs changes here and there as well. It must also load
        // without warnings, which means that no list had to be repaired.
        const Scenario demo = Scenario::demo();
        QVERIFY2(demo.warnings.isEmpty(), qPrintable(demo.warnings.join(u"; "_s)));
        QCOMPARE(demo.brokers.size(), 2);
        QCOMPARE(demo.zans.size(), 3);
        QVERIFY(demo.peers.size() >= 12);
        int pending = 0;
        int waiting = 0;
        for (const QJsonObject &zan : demo.zans) {
            // The comparison adds 1 when it is true and 0 otherwise. In the line after it, "true"
            // is compared as text, since the approval flag is not a JSON boolean.
            pending += zan.value(u"status"_s).toString() == u"pending"_s;
            waiting += zan.value(u"waitingApproval"_s).toString() == u"true"_s;
        }
        QCOMPARE(pending, 1);
        QCOMPARE(waiting, 1);
        QSet<QString> connectionTypes;
        int offline = 0;
        for (const QJsonObject &peer : demo.peers) {
            connectionTypes.insert(peer.value(u"connection_type"_s).toString());
            // Every state other than "connected" counts as offline here.
            offline += peer.value(u"status"_s).toString() != u"connected"_s;
            QVERIFY(!peer.contains(u"sim"_s));  // the behaviour is not reported
        }
        // The sets are compared whole, so a connection type that disappears and one that is new
        // both fail. The same holds for the service types below.
        QCOMPARE(connectionTypes, (QSet<QString>{u"Direct"_s, u"Indirect"_s, u"Local"_s}));
        QCOMPARE(offline, 1);
        QSet<QString> offered;
        for (const sim::PeerProfile &profile : demo.profiles) {
            for (const QJsonValue &service : profile.services)
                offered.insert(service.toObject().value(u"st"_s).toString());
        }
        QCOMPARE(offered, (QSet<QString>{u"2"_s, u"5"_s, u"6"_s, u"10"_s}));
        // The global list must name exactly the broker records, in the order in which keys() gives
        // them.
        QCOMPARE(textsOf(demo.global.value(u"brokers"_s)), QStringList(demo.brokers.keys()));
    }

    void scenarioRepairsListsAndRejectsBadShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("loads");
        // For a scenario that loads, the text before the = is a path for at() and the text after
        // it is the expected value. For one that does not load, the whole text must occur in the
        // error.
        QTest::addColumn<QString>("check");  // path=value in the loaded scenario, or part of the error
        QTest::newRow("minimal") << QByteArray("{}") << true << u"global/status=connected"_s;
        // The list in the file names "zz", which has no record, and leaves out "b1", which has
        // one. After loading, the list is made from the records, so its first item is "b1".
        QTest::newRow("broker list made from records")
            << QByteArray(R"({"brokers":{"b1":{"name":"B"}},"global":{"brokers":["zz"]}})") << true
            << u"global/brokers/0=b1"_s;
        // Nothing follows the =, so the value expected at index 0 is "": the only ZAN named there
        // has no record and is taken out.
        QTest::newRow("unknown zan dropped from broker")
            << QByteArray(R"({"brokers":{"b1":{"zans":["nope"]}}})") << true << u"brokers/b1/zans/0="_s;
        QTest::newRow("peers list added")
            << QByteArray(R"({"zans":{"z":{"name":"Z"}}})") << true << u"zans/z/peers/0="_s;
        QTest::newRow("not json") << QByteArray("{") << false << u"not JSON"_s;
        QTest::newRow("not an object") << QByteArray("[]") << false << u"JSON object"_s;
        // The error has to name the way to the faulty entry, first the section and then the key,
        // so that someone editing a scenario by hand can find it.
        QTest::newRow("peers not object of objects")
            << QByteArray(R"({"peers":{"p":1}})") << false << u"\"peers\" → \"p\""_s;
        QTest::newRow("bad timing") << QByteArray(R"({"timing":{"typingMs":-1}})") << false << u"typingMs"_s;
        // Names are case-sensitive. The misspelt name is reported instead of being ignored, as the
        // delay would otherwise silently keep its default.
        QTest::newRow("unknown timing") << QByteArray(R"({"timing":{"typingMS":5}})") << false << u"typingMS"_s;
    }

    void scenarioRepairsListsAndRejectsBadShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, loads);
        QFETCH(QString, check);
        QString error;
        const auto scenario = Scenario::fromJson(json, &error);
        QCOMPARE(bool(scenario), loads);
        if (!loads) {
            QVERIFY2(error.contains(check), qPrintable(error));
            return;
        }
        // The loaded scenario keeps brokers and ZANs in maps, while at() walks JSON only, so the
        // parts that the rows check are put together into one object first.
        QJsonObject brokers;
        for (auto it = scenario->brokers.cbegin(); it != scenario->brokers.cend(); ++it)
            brokers.insert(it.key(), it.value());
        QJsonObject zans;
        for (auto it = scenario->zans.cbegin(); it != scenario->zans.cend(); ++it)
            zans.insert(it.key(), it.value());
        const QJsonObject root{{u"global"_s, scenario->global}, {u"brokers"_s, brokers}, {u"zans"_s, zans}};
        const QString path = check.section(u'=', 0, 0);
        // Takes everything after the first =, so an expected value could itself contain that sign.
        const QString expected = check.section(u'=', 1);
        QCOMPARE(at(root, path).toString(), expected);
    }

    // ----- connection -----

    void greetingCarriesTheFullModel()
    {
        QVERIFY(startGreeted());
        const QJsonObject &model = m_greeting;
        const QJsonObject &services = m_greetingServices;
        // The greeting is an event: nobody asked for it. Tests that wait for an answer use the
        // type "response" to tell the two apart.
        QCOMPARE(m_client->messages().first().value(u"type"_s).toString(), u"event"_s);
        for (const QString &key : {u"global"_s, u"brokers"_s, u"zans"_s, u"peers"_s, u"invites"_s})
            QVERIFY2(model.contains(key), qPrintable(key));
        QCOMPARE(model.value(u"zans"_s).toObject().size(), 3);
        QCOMPARE(model.value(u"peers"_s).toObject().size(), 12);
        QCOMPARE(at(model, u"global/power_status"_s).toString(), u"on"_s);
        // Every list names records that are there.
        const QJsonObject zans = model.value(u"zans"_s).toObject();
        const QJsonObject peers = model.value(u"peers"_s).toObject();
        // Looping over a JSON object gives its values without the keys, here the broker records. A
        // ZAN id without a record would leave the client with a reference that leads nowhere, so
        // each id is looked up.
        for (const QJsonValue &broker : model.value(u"brokers"_s).toObject()) {
            for (const QString &zanId : textsOf(broker.toObject().value(u"zans"_s)))
                QVERIFY2(zans.contains(zanId), qPrintable(zanId));
        }
        for (const QJsonValue &zan : zans) {
            // Checked apart from the loop below, because textsOf() turns a missing list into an
            // empty one and the loop would then pass without looking at anything.
            QVERIFY(zan.toObject().value(u"peers"_s).isArray());
            for (const QString &peerId : textsOf(zan.toObject().value(u"peers"_s)))
                QVERIFY2(peers.contains(peerId), qPrintable(peerId));
        }
        QCOMPARE(services.value(u"active"_s).toBool(), true);
        // Services are running, but no peer is connected yet: peers are added by a
        // service-connect, a call or an offer.
        QCOMPARE(services.value(u"peers"_s).toArray().size(), 0);
        QVERIFY(services.value(u"myinfo"_s).toObject().contains(u"s"_s));
    }

    void aNewClientReplacesTheOld()
    {
        QVERIFY(startAgent());
        SimClient first;
        QVERIFY(greet(first, *m_agent));
        SimClient second;
        // Greeting the second client is enough to push out the first; the first one sends nothing
        // and is closed by the agent.
        QVERIFY(greet(second, *m_agent));
        QVERIFY(first.waitForDisconnect());
        second.command(u"get-model"_s);
        // Waiting for the response, and not just for the name, makes sure this is the answer to
        // the command and not the greeting that the second client also received.
        QVERIFY(second.waitFor(SimClient::named(u"response"_s, u"model-change"_s)));
    }

    void commandsWithoutHandshakeAreStillAnswered()
    {
        QVERIFY(startAgent());
        SimClient client;
        // Connects without greet(), so the line "v1:JSON" is never sent. The agent still sends its
        // model first and then the answer, and the two waits below follow that order.
        QVERIFY(client.connectTo(m_agent->serverPort()));
        client.command(u"version"_s);
        QVERIFY(client.waitForName(u"model-change"_s));
        QVERIFY(client.waitForName(u"version"_s));
    }

    // ----- the command table -----

    void commandAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("answerName");
        QTest::addColumn<QString>("path");
        // JSON text keeps the types apart: "\"true\"" is a text and "false" without inner quotes
        // is a boolean. "null" is also what jsonText() gives for a value that is missing, which
        // the row on the upgrade uses.
        QTest::addColumn<QString>("expected");  // JSON text of the value at path
        QTest::newRow("get-model") << u"get-model"_s << QByteArray("{}") << u"model-change"_s << u"global/machineName"_s
                                   << u"\"Robin's MacBook Pro\""_s;
        QTest::newRow("refresh") << u"refresh"_s << QByteArray("{}") << u"model-change"_s
                                 << u"zans/z-lab/waitingApproval"_s << uR"("true")"_s;
        QTest::newRow("clear-invite") << u"clear-invite"_s << QByteArray("{}") << u"model-change"_s << u"invites"_s
                                      << u"[]"_s;
        QTest::newRow("version") << u"version"_s << QByteArray("{}") << u"version"_s << u"needs_upgrade"_s
                                 << u"false"_s;
        QTest::newRow("version has no upgrade")
            << u"version"_s << QByteArray("{}") << u"version"_s << u"upgrade"_s << u"null"_s;
        QTest::newRow("set-logging") << u"set-logging"_s << QByteArray(R"({"level":5,"streaming":true})")
                                     << u"set-logging"_s << u"streaming"_s << u"true"_s;
        QTest::newRow("set-power on while on")
            << u"set-power"_s << QByteArray(R"({"power":"on"})") << u"set-power"_s << u"power"_s << uR"("on")"_s;
        QTest::newRow("set-power off") << u"set-power"_s << QByteArray(R"({"power":"off"})") << u"set-power"_s
                                       << u"power"_s << uR"("off")"_s;
        // The first answer to an invite is always that it is pending, even for the link in the
        // next row, which is a number and not a text. Whether it joins or fails is told later, in
        // an event.
        QTest::newRow("invite answers pending")
            << u"invite"_s << QByteArray("{\"url\":\"https://a.example/x\",\"ignore-warning\":\"false\"}")
            << u"model-change"_s << u"invites/0/status"_s << uR"("pending")"_s;
        QTest::newRow("invite link not text") << u"invite"_s << QByteArray(R"({"url":42})") << u"model-change"_s
                                              << u"invites/0/status"_s << uR"("pending")"_s;
        // A service command gets an answer in every case, and its result says what became of it: a
        // peer nobody has, a service that takes no commands, or "ok".
        QTest::newRow("service command to nobody")
            << u"service-command"_s
            << QByteArray(R"({"address":"10.9.9.9","service":"2","command":"call","params":{}})")
            << u"service-command"_s << u"result"_s << uR"("unknown-peer")"_s;
        QTest::newRow("service without commands")
            << u"service-command"_s
            << QByteArray(R"({"address":"10.20.0.11","service":"7","command":"start","params":{}})")
            << u"service-command"_s << u"result"_s << uR"("unsupported")"_s;
        // Parameters of the wrong type are treated as if there were none, and the command still
        // counts as understood.
        QTest::newRow("service command params not object")
            << u"service-command"_s
            << QByteArray(R"({"address":"10.20.0.11","service":"5","command":"cancel","params":"x"})")
            << u"service-command"_s << u"result"_s << uR"("ok")"_s;
    }

    void commandAnswers()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, details);
        QFETCH(QString, answerName);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QVERIFY(startGreeted());
        const QString id = m_client->command(name, QJsonDocument::fromJson(details).object());
        // The greeting also holds a message named "model-change", but as an event. Together with
        // the type, the name can match only an answer, and the id below ties it to this command.
        const auto answer = m_client->waitFor(SimClient::named(u"response"_s, answerName));
        QVERIFY2(answer, qPrintable(answerName));
        QCOMPARE(answer->value(u"id"_s).toString(), id);
        QCOMPARE(jsonText(at(detailsOf(answer), path)), expected);
    }

    void linesNotUnderstoodGetNoAnswer_data()
    {
        QTest::addColumn<QByteArray>("line");
        // Each row is one line the agent must pass over without an answer and without closing the
        // connection. Besides text that is no JSON, these are commands with a wrong type in a
        // needed place, such as a power state given as true or an "active" given as 1.
        QTest::newRow("text") << QByteArray("hello agent");
        QTest::newRow("half an object") << QByteArray("{\"type\":\"command\",\"name\":\"get-mo");
        QTest::newRow("list") << QByteArray(R"([{"type":"command","name":"get-model"}])");
        QTest::newRow("no name") << QByteArray(R"({"type":"command","details":{}})");
        QTest::newRow("name not text") << QByteArray(R"({"type":"command","name":42})");
        QTest::newRow("not a command") << QByteArray(R"({"type":"event","name":"get-model"})");
        QTest::newRow("unknown command") << QByteArray(R"({"type":"command","name":"self-destruct"})");
        QTest::newRow("shutdown") << QByteArray(R"({"type":"command","name":"shutdown"})");
        QTest::newRow("power not text") << QByteArray(
            R"({"type":"command","name":"set-power","details":{"power":true}})");
        QTest::newRow("details not object") << QByteArray(R"({"type":"command","name":"set-power","details":"off"})");
        QTest::newRow("active not bool") << QByteArray(
            R"({"type":"command","name":"service-active","details":{"address":"10.20.0.11","active":1}})");
        QTest::newRow("clear unknown broker")
            << QByteArray(R"({"type":"command","name":"clear-broker","details":{"broker-id":"b-x"}})");
        // The length is given because the bytes begin with a zero; without it the array would end
        // there and be empty.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
    }

    void linesNotUnderstoodGetNoAnswer()
    {
        QFETCH(QByteArray, line);
        QVERIFY(startGreeted());
        m_client->sendLine(line);
        // The agent handles lines in order, so once this answer is here the odd line has been
        // dealt with. That is quicker and more certain than only waiting for silence.
        m_client->command(u"version"_s);  // still answered, and nothing came before it
        const auto answer = m_client->waitForName(u"version"_s);
        QVERIFY(answer);
        // The two messages of the greeting and the answer to "version". A third kind of message
        // would show up here, and one that came late is caught by the wait below.
        QCOMPARE(m_client->messages().size(), 3);
        QVERIFY(m_client->staysQuiet([](const QJsonObject &) { return true; }, 100));
    }

    void wrongTypesAndNoiseNeverStopTheAgent()
    {
        QVERIFY(startGreeted());
        QRandomGenerator random(20240514);  // fixed, so a failure can be replayed
        auto anyValue = [&random](int depth) -> QJsonValue {
            // At depth 0 only the five simple kinds are drawn; a depth above 0 adds the list and
            // the object. Nothing nests further, as those two are fixed values.
            switch (random.bounded(depth > 0 ? 7 : 5)) {
            case 0:
                return QJsonValue();
            case 1:
                return random.bounded(2) == 1;
            case 2:
                return random.generateDouble() * 1e6 - 5e5;
            case 3:
                return u"zz-noise-%1"_s.arg(random.bounded(1000));  // never an existing path
            case 4:
                return QString();
            case 5:
                // The list and the object hold an address and a file id that look right, so code
                // that reads nested values without checking their type has something to stumble
                // over.
                return QJsonArray{u"10.20.0.11"_s, 3};
            default:
                return QJsonObject{{u"file-id"_s, u"ft-1"_s}, {u"message"_s, 7}};
            }
        };
        const QStringList names{u"get-model"_s,          u"refresh"_s,        u"clear-invite"_s,
                                u"set-logging"_s,        u"invite"_s,         u"set-power"_s,
                                u"clear-broker"_s,       u"version"_s,        u"service-connect"_s,
                                u"service-disconnect"_s, u"service-active"_s, u"service-command"_s};
        const QStringList keys{u"url"_s,     u"ignore-warning"_s, u"power"_s,    u"broker-id"_s,
                               u"address"_s, u"active"_s,         u"service"_s,  u"command"_s,
                               u"params"_s,  u"level"_s,          u"streaming"_s};
        const QStringList paramKeys{u"file"_s,    u"file-id"_s, u"accept"_s, u"message"_s,
                                    u"talking"_s, u"user"_s,    u"reason"_s};
        const QStringList addresses{u"10.20.0.11"_s, u"10.20.0.12"_s, u"10.20.0.16"_s, u"nowhere"_s};
        const QStringList words{u"call"_s,      u"answer"_s,       u"text"_s,  u"hangup"_s, u"talk"_s,
                                u"file-send"_s, u"file-receive"_s, u"clear"_s, u"cancel"_s, u"bogus"_s};
        for (int i = 0; i < 400; ++i) {
            // One line in ten is plain bytes. They may contain line feeds of their own, so one
            // such piece can reach the agent as several lines.
            if (i % 10 == 0) {
                QByteArray noise(random.bounded(1, 200), Qt::Uninitialized);
                for (char &byte : noise)
                    byte = char(random.bounded(256));
                m_client->sendRaw(noise + '\n');
                continue;
            }
            QJsonObject details;
            for (const QString &key : keys) {
                // Each key is present about one time in three, so most commands lack some of what
                // they need and carry something that they do not.
                if (random.bounded(3) == 0)
                    details.insert(key, anyValue(1));
            }
            if (random.bounded(2) == 0) {
                // Mostly well-addressed service commands with odd parameters.
                details.insert(u"address"_s, addresses.at(random.bounded(int(addresses.size()))));
                // Replaces what the loop above may have put under these three keys. Without this,
                // nearly every service command would be turned away at its address and the code
                // behind it would hardly be reached.
                details.insert(u"service"_s, random.bounded(2) == 0 ? u"2"_s : u"5"_s);
                details.insert(u"command"_s, words.at(random.bounded(int(words.size()))));
                QJsonObject params;
                for (const QString &key : paramKeys) {
                    if (random.bounded(2) == 0)
                        params.insert(key, anyValue(0));
                }
                details.insert(u"params"_s, params);
            }
            QJsonObject message{{u"type"_s, u"command"_s},
                                {u"name"_s, names.at(random.bounded(int(names.size())))},
                                {u"details"_s, details}};
            // One command in eight has details of any kind at all, including a text or nothing,
            // where an object belongs.
            if (random.bounded(8) == 0)
                message.insert(u"details"_s, anyValue(1));
            m_client->sendLine(QJsonDocument(message).toJson(QJsonDocument::Compact));
        }
        m_client->skipAll();
        // Answers to the 400 lines may still be on their way, some of them named "version" too.
        // Those lines carried no id, so the id of this command picks out the right answer. The
        // longer time-out leaves room to work through everything sent before.
        const QString id = m_client->command(u"version"_s);
        QVERIFY(m_client->waitFor(
            [id](const QJsonObject &m) {
                return m.value(u"name"_s).toString() == u"version"_s && m.value(u"id"_s).toString() == id;
            },
            10000));
        // An answer shows that the agent still runs; this shows that the noise did not make it
        // give up the connection either.
        QVERIFY(m_agent->hasClient());
    }

    void overlongLinesAreDroppedAndLogged()
    {
        sim::SimOptions options;
        options.maxLineBytes = 4096;
        QVERIFY(startGreeted(fastDemo(), options));
        // A command padded past the cap, sent in pieces, then a good one.
        QByteArray huge = commandLine(u"clear-invite"_s, QJsonObject{{u"pad"_s, QString(10000, u'x')}});
        // 3000 bytes are still below the cap of 4096, so the agent has to hold them. The rest,
        // over 7000 bytes, takes the line past the cap before its end arrives.
        m_client->sendRaw(huge.left(3000));
        m_client->sendRaw(huge.mid(3000) + "\r\n");
        m_client->command(u"version"_s);
        QVERIFY(m_client->waitForName(u"version"_s));
        // The dropped line was a valid "clear-invite" apart from its length. Had it been carried
        // out, its model-change would make this four messages.
        QCOMPARE(m_client->messages().size(), 3);  // the greeting and the version
        QVERIFY(std::any_of(m_log.cbegin(), m_log.cend(),
                            [](const QString &line) { return line.contains(u"longer than 4096"_s); }));
    }

    void crlfAndSplitWritesAreRead()
    {
        QVERIFY(startAgent());
        SimClient client;
        QVERIFY(client.connectTo(m_agent->serverPort()));
        const QByteArray bytes = "v1:JSON\r\n" + commandLine(u"version"_s, {}) + "\r\n";
        // One write for each byte, so a line end may arrive with its CR and LF apart. The system
        // may still join some of the bytes on the way, which is as valid for the agent as any
        // other split.
        for (const char byte : bytes)
            client.sendRaw(QByteArray(1, byte));
        QVERIFY(client.waitForName(u"version"_s));
    }

    // ----- power -----

    void powerGoesOffInStepsAndComesBack()
    {
        // Waits through a whole cycle. Off is "shutting_down", services inactive, then "off"; on
        // is "on" and then "connected", services active. Since each wait starts after the last
        // match, the order of the messages is tested along with their content.
        QVERIFY(startGreeted());
        m_client->command(u"set-power"_s, {{u"power"_s, u"off"_s}});
        QCOMPARE(at(detailsOf(m_client->waitForName(u"set-power"_s)), u"power"_s).toString(), u"off"_s);
        const auto down = m_client->waitForName(u"model-change"_s);
        // The whole object is compared, so the change may carry nothing but the new status. Fields
        // that did not change are left out, and the client keeps what it has. The invite list is
        // the exception and is present in every change.
        QCOMPARE(at(detailsOf(down), u"global"_s).toObject(), (QJsonObject{{u"status"_s, u"shutting_down"_s}}));
        QVERIFY(detailsOf(down).contains(u"invites"_s));
        QVERIFY(!detailsOf(down).contains(u"zans"_s));
        const auto services = m_client->waitForName(u"service-model-change"_s);
        QCOMPARE(detailsOf(services).value(u"active"_s).toBool(), false);
        const auto off = m_client->waitForName(u"model-change"_s);
        QCOMPARE(at(detailsOf(off), u"global/status"_s).toString(), u"off"_s);
        QCOMPARE(at(detailsOf(off), u"global/power_status"_s).toString(), u"off"_s);

        // With the power off, services cannot connect.
        m_client->command(u"service-connect"_s, {{u"address"_s, u"10.20.0.11"_s}});
        // Connecting is refused with an event and not with an answer, like the failures in the
        // table of serviceConnect().
        const auto refused = m_client->waitFor(serviceEvent(u"service-error"_s));
        QCOMPARE(at(detailsOf(refused), u"params/errorCode"_s).toString(), u"3"_s);

        m_client->command(u"set-power"_s, {{u"power"_s, u"on"_s}});
        QCOMPARE(at(detailsOf(m_client->waitForName(u"set-power"_s)), u"power"_s).toString(), u"on"_s);
        // "on" and "connected" are two changes of the same name, so each wait must take exactly
        // one of them.
        const auto on = m_client->waitForName(u"model-change"_s);
        QCOMPARE(at(detailsOf(on), u"global/status"_s).toString(), u"on"_s);
        QCOMPARE(at(detailsOf(on), u"global/power_status"_s).toString(), u"on"_s);
        const auto connected = m_client->waitForName(u"model-change"_s);
        QCOMPARE(at(detailsOf(connected), u"global/status"_s).toString(), u"connected"_s);
        const auto running = m_client->waitForName(u"service-model-change"_s);
        QCOMPARE(detailsOf(running).value(u"active"_s).toBool(), true);
    }

    void powerOnDuringShutdownTurnsBack()
    {
        Scenario scenario = fastDemo();
        // At the 30 ms of fastDemo() the agent could be off before the second command reaches it,
        // and the test would then see an ordinary restart.
        scenario.timing.powerStepMs = 400;  // room to turn back while shutting down
        QVERIFY(startGreeted(scenario));
        m_client->command(u"set-power"_s, {{u"power"_s, u"off"_s}});
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/global/status"_s).toString() == u"shutting_down"_s; }));
        m_client->command(u"set-power"_s, {{u"power"_s, u"on"_s}});
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/global/status"_s).toString() == u"connected"_s; }));
        // It never got to "off", and does not later.
        QVERIFY(m_client->staysQuiet(SimClient::named(u"model-change"_s), 500));
        // The 500 ms of silence are longer than the 400 ms step, so a step to "off" still planned
        // from before would have run by now. Searching everything received, and not just what is
        // unread, also covers the time before the power came back.
        const QList<QJsonObject> all = m_client->messages();
        QVERIFY(std::none_of(all.cbegin(), all.cend(), [](const QJsonObject &m) {
            return at(m, u"details/global/status"_s).toString() == u"off"_s;
        }));
    }

    // ----- invites -----

    void inviteOutcomes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ignoreWarning");
        // A code means that the invite must fail with it and that no ZAN is added; an empty one
        // means that it joins.
        QTest::addColumn<QString>("code");  // empty: joins
        QTest::addColumn<bool>("hasErrorUrl");
        QTest::newRow("fetch fails") << u"https://fetch-fail.zan.example/j/abc"_s << false << u"1"_s << false;
        QTest::newRow("conflict") << u"https://conflict.zan.example/j/abc"_s << false << u"3"_s << false;
        QTest::newRow("bad enrolment") << u"https://bad-enrolment.zan.example/j/abc"_s << false << u"4"_s << false;
        QTest::newRow("not a link") << u"just some words"_s << false << u"4"_s << false;
        QTest::newRow("other scheme") << u"ftp://garden.example/j/abc"_s << false << u"4"_s << false;
        QTest::newRow("untrusted") << u"https://untrusted.zan.example/j/abc"_s << false << u"5"_s << false;
        // Ignoring the warning does not help here: the code stays "5". It helps in the rows for
        // expired and self-signed certificates, which are also the two that come with an error
        // link.
        QTest::newRow("untrusted ignored") << u"https://untrusted.zan.example/j/abc"_s << true << u"5"_s << false;
        QTest::newRow("expired") << u"https://expired.zan.example/j/abc"_s << false << u"6"_s << true;
        QTest::newRow("self-signed") << u"https://self-signed.zan.example/j/abc"_s << false << u"7"_s << true;
        QTest::newRow("expired ignored joins") << u"https://expired.zan.example/j/abc"_s << true << u""_s << false;
        QTest::newRow("self-signed ignored joins")
            << u"https://self-signed.zan.example/j/abc"_s << true << u""_s << false;
        QTest::newRow("demo link joins") << u"zan://garden.zan.example/j/abc"_s << false << u""_s << false;
    }

    void inviteOutcomes()
    {
        QFETCH(QString, link);
        QFETCH(bool, ignoreWarning);
        QFETCH(QString, code);
        QFETCH(bool, hasErrorUrl);
        QVERIFY(startGreeted());
        m_client->command(u"invite"_s,
                          {{u"url"_s, link}, {u"ignore-warning"_s, ignoreWarning ? u"true"_s : u"false"_s}});
        // The answer says only that the invite is pending. The result follows later in an event,
        // so the search below starts after this message.
        const auto pending = m_client->waitFor(SimClient::named(u"response"_s, u"model-change"_s));
        QCOMPARE(at(detailsOf(pending), u"invites/0/status"_s).toString(), u"pending"_s);
        // Accepts either ending. If the invite ends the wrong way, the test fails at once with
        // both values shown, and not after a time-out that tells nothing.
        const auto result = m_client->waitFor([](const QJsonObject &m) {
            const QString status = at(m, u"details/invites/0/status"_s).toString();
            return m.value(u"name"_s).toString() == u"model-change"_s
                   && (status == u"fail"_s || status == u"connected"_s);
        });
        QVERIFY(result);
        const QJsonObject invite = at(detailsOf(result), u"invites/0"_s).toObject();
        if (code.isEmpty()) {
            QCOMPARE(invite.value(u"status"_s).toString(), u"connected"_s);
            // The demo has three ZANs, so a fourth shows that the join reached the agent's own
            // network and not just the invite's status.
            QCOMPARE(m_agent->network().zans.size(), 4);
            return;
        }
        QCOMPARE(invite.value(u"status"_s).toString(), u"fail"_s);
        QCOMPARE(invite.value(u"errorCode"_s).toString(), code);
        QVERIFY(!invite.value(u"errorMessage"_s).toString().isEmpty());
        // The error link is present exactly in the cases where trying again can succeed, and it is
        // then the link that was sent.
        QCOMPARE(invite.contains(u"errorURL"_s), hasErrorUrl);
        if (hasErrorUrl)
            QCOMPARE(invite.value(u"errorURL"_s).toString(), link);
        QCOMPARE(m_agent->network().zans.size(), 3);
    }

    // Follows the way a user takes past a certificate warning: the invite fails, it is cleared
    // away, and the link from the failure is sent again with the warning ignored.
    void certificateFailureJoinsWhenSentAgainFromErrorUrl()
    {
        QVERIFY(startGreeted());
        m_client->command(u"invite"_s,
                          {{u"url"_s, u"https://self-signed.lab.example/j/k"_s}, {u"ignore-warning"_s, u"false"_s}});
        const auto failed = m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/invites/0/status"_s).toString() == u"fail"_s; });
        const QString errorUrl = at(detailsOf(failed), u"invites/0/errorURL"_s).toString();
        QVERIFY(!errorUrl.isEmpty());
        m_client->command(u"clear-invite"_s);
        // Clearing is answered with a model-change whose list is present but empty; the client
        // needs the empty list to remove the old entry.
        QCOMPARE(at(detailsOf(m_client->waitForName(u"model-change"_s)), u"invites"_s).toArray().size(), 0);
        m_client->command(u"invite"_s, {{u"url"_s, errorUrl}, {u"ignore-warning"_s, u"true"_s}});
        const auto joined = m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/invites/0/status"_s).toString() == u"connected"_s; });
        QVERIFY(joined);
        // Ignoring the warning does not hide the reason for it: the joined invite still says that
        // the broker's certificate is self-signed.
        QCOMPARE(at(detailsOf(joined), u"invites/0/brokerCertificateValidity"_s).toString(), u"self_signed"_s);
    }

    void joinShowsPendingZanThenConnectedWithPeers()
    {
        NetworkModel model;
        QVERIFY(startGreeted());
        const QJsonObject &greeting = m_greeting;
        // The model is built up only from what the agent sends, as in the client. What it holds
        // after each step is thus what a user would see at that moment.
        mergeInto(model, greeting);
        const QString link = u"https://garden.zan.example/join/S3CRET"_s;
        m_client->command(u"invite"_s, {{u"url"_s, link}, {u"ignore-warning"_s, u"false"_s}});
        // Three changes follow the command, in this order: the answer with the pending invite, the
        // new ZAN still without peers, and the joined ZAN with its peers. Each is merged before
        // the next is awaited.
        const auto pendingInvite = m_client->waitForName(u"model-change"_s);
        mergeInto(model, detailsOf(pendingInvite));
        const auto pendingZan = m_client->waitForName(u"model-change"_s);
        mergeInto(model, detailsOf(pendingZan));
        QCOMPARE(at(detailsOf(pendingZan), u"invites/0/status"_s).toString(), u"pending"_s);
        QCOMPARE(model.zans.size(), 4);
        const QString zanId = u"z-garden"_s;
        QVERIFY(model.zans.contains(zanId));
        QCOMPARE(model.zans.value(zanId)->status, u"pending"_s);
        QVERIFY(model.zans.value(zanId)->peers.value_or(QStringList()).isEmpty());
        QVERIFY(model.brokers && model.brokers->contains(u"b-fra"_s));
        // The broker's list must name the new ZAN in the same change that brings its record, or
        // the client would hold a ZAN that belongs to no broker.
        QVERIFY(model.brokers->value(u"b-fra"_s)->zans.value_or(QStringList()).contains(zanId));

        const auto joined = m_client->waitForName(u"model-change"_s);
        mergeInto(model, detailsOf(joined));
        QCOMPARE(at(detailsOf(joined), u"invites/0/status"_s).toString(), u"connected"_s);
        QCOMPARE(model.zans.value(zanId)->status, u"connected"_s);
        const QStringList newPeers = model.zans.value(zanId)->peers.value_or(QStringList());
        // The peers' ids and their records have to come together. An id without a record is what
        // the lookup in the loop would catch.
        QCOMPARE(newPeers.size(), 2);
        for (const QString &peerId : newPeers) {
            QVERIFY2(model.peers.contains(peerId), qPrintable(peerId));
            QCOMPARE(model.peers.value(peerId)->status, u"connected"_s);
        }
        // The other ZANs are untouched.
        QCOMPARE(model.zans.value(u"z-studio"_s)->peers.value_or(QStringList()).size(), 6);

        // The same link again conflicts.
        m_client->command(u"invite"_s, {{u"url"_s, link}, {u"ignore-warning"_s, u"false"_s}});
        // The ZAN is already there, so the same link now fails with the code "3", the one that the
        // "conflict" row of inviteOutcomes() expects.
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/invites/0/errorCode"_s).toString() == u"3"_s; }));
    }

    void partialChangesAddUpToTheFullModel()
    {
        QVERIFY(startGreeted());
        const QJsonObject &greeting = m_greeting;

        // Walk through changes of every kind, then compare with a full model.
        m_client->command(u"invite"_s,
                          {{u"url"_s, u"https://orchard.example/j/1"_s}, {u"ignore-warning"_s, u"false"_s}});
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/invites/0/status"_s).toString() == u"connected"_s; }));
        // control() acts on the agent directly and returns its answer at once. The changes it
        // causes go to the client over the socket and are collected while the later waits run.
        QVERIFY(m_agent->control(u"broker-error b-iad 7"_s).startsWith(u"ok"_s));
        QVERIFY(m_agent->control(u"peer-offline p-ben"_s).startsWith(u"ok"_s));
        QVERIFY(m_agent->control(u"network off"_s).startsWith(u"ok"_s));
        QVERIFY(m_agent->control(u"network on"_s).startsWith(u"ok"_s));
        m_client->command(u"clear-broker"_s, {{u"broker-id"_s, u"b-iad"_s}});
        // The invite and the control commands were reported in between as events. Waiting for the
        // response makes sure that the broker is gone before the power goes off.
        QVERIFY(m_client->waitFor(SimClient::named(u"response"_s, u"model-change"_s)));
        m_client->command(u"set-power"_s, {{u"power"_s, u"off"_s}});
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/global/status"_s).toString() == u"off"_s; }));
        m_client->command(u"set-power"_s, {{u"power"_s, u"on"_s}});
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/global/status"_s).toString() == u"connected"_s; }));
        m_client->command(u"clear-invite"_s);
        m_client->command(u"get-model"_s);
        // The only response looked for here is the one with both "global" and "zans" as objects.
        // The answer to "clear-invite", sent just before, has the same type and name but need not
        // carry both.
        const auto full = m_client->waitFor([](const QJsonObject &m) {
            return m.value(u"type"_s).toString() == u"response"_s && at(m, u"details/global"_s).isObject()
                   && at(m, u"details/zans"_s).isObject();
        });
        QVERIFY(full);

        NetworkModel merged;
        mergeInto(merged, greeting);
        const QList<QJsonObject> all = m_client->messages();
        // Starts at 1 because message 0 is the greeting, merged already. It ends at the full
        // model, which must not be merged: it would replace every difference and make the
        // comparison below pass for nothing.
        for (qsizetype i = 1; i < all.size(); ++i) {
            const QJsonObject &message = all.at(i);
            if (message == *full)
                break;
            if (message.value(u"name"_s).toString() != u"model-change"_s)
                continue;
            const QJsonObject change = message.value(u"details"_s).toObject();
            // The rules the client's merge relies on.
            QVERIFY2(change.value(u"invites"_s).isArray(), "every change carries the invite list");
            // The merge replaces a record that is carried, so a ZAN sent without its peers would
            // lose them in the client. The same rule holds for a broker and its ZANs.
            for (const QJsonValue &zan : change.value(u"zans"_s).toObject())
                QVERIFY2(zan.toObject().value(u"peers"_s).isArray(), "a carried ZAN carries its peers");
            for (const QJsonValue &broker : change.value(u"brokers"_s).toObject())
                QVERIFY2(broker.toObject().value(u"zans"_s).isArray(), "a carried broker carries its ZANs");
            mergeInto(merged, change);
        }
        NetworkModel fresh;
        mergeInto(fresh, detailsOf(full));
        // The full model goes through the same merge into an empty one, so both sides have been
        // read and written by the same code and differ only where the partial changes went wrong.
        QCOMPARE(jsonText(merged.toJson()), jsonText(fresh.toJson()));
        // And what the walk did is in it.
        QVERIFY(!fresh.zans.contains(u"z-lab"_s));
        QVERIFY(!fresh.peers.contains(u"p-kim"_s));
        // Clearing the broker b-iad also removed its ZAN z-lab and the peer p-kim, as the two
        // checks above show.
        QCOMPARE(fresh.global->brokers, QStringList{u"b-fra"_s});
        QVERIFY(fresh.peers.contains(u"p-ben"_s));
        QCOMPARE(fresh.peers.value(u"p-ben"_s)->status, u"disconnected"_s);
        // Three to begin with, one joined and one removed with its broker.
        QCOMPARE(fresh.zans.size(), 3);  // studio, home and the orchard joined
        QCOMPARE(fresh.global->network_status, u"on"_s);
    }

    void controlChangesReachTheClient_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("network off") << u"network off"_s << u"global/network_status"_s << uR"("off")"_s;
        QTest::newRow("broker error 7") << u"broker-error b-iad"_s << u"brokers/b-iad/errorCode"_s << uR"("7")"_s;
        // The change must carry the broker's ZANs although only its error is new, since the client
        // replaces the whole record.
        QTest::newRow("broker keeps its zans")
            << u"broker-error b-iad"_s << u"brokers/b-iad/zans"_s << uR"(["z-lab"])"_s;
        // A broker can be named by its id or by its shown name; a name with blanks goes in quotes.
        // Without a code, as in the rows above, the error is "7".
        QTest::newRow("broker by name") << u"broker-error \"Frankfurt broker\" 10"_s << u"brokers/b-fra/errorCode"_s
                                        << uR"("10")"_s;
        QTest::newRow("peer offline") << u"peer-offline p-anna"_s << u"peers/p-anna/status"_s << uR"("disconnected")"_s;
        QTest::newRow("peer online") << u"peer-online p-fay"_s << u"peers/p-fay/status"_s << uR"("connected")"_s;
        QTest::newRow("full model") << u"model"_s << u"zans/z-home/status"_s << uR"("pending")"_s;
    }

    void controlChangesReachTheClient()
    {
        QFETCH(QString, control);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QVERIFY(startGreeted());
        // The control command itself reports success here; the lines after it check that the
        // client is told as well.
        QVERIFY(m_agent->control(control).startsWith(u"ok"_s));
        // The cursor stands after the greeting, so this is the first change that the control
        // command caused. The invite list has to be in it even when it has nothing to do with
        // invites.
        const auto change = m_client->waitForName(u"model-change"_s);
        QVERIFY(change);
        QCOMPARE(jsonText(at(detailsOf(change), path)), expected);
        QVERIFY(detailsOf(change).contains(u"invites"_s));
    }

    void controlErrorsChangeNothing_data()
    {
        QTest::addColumn<QString>("control");
        // Each row is a command that reads well but cannot be carried out in the demo network as
        // it stands, apart from the last, which is no command at all.
        QTest::newRow("unknown peer") << u"ring p-nobody"_s;
        QTest::newRow("offline peer rings") << u"ring p-fay"_s;
        QTest::newRow("peer without chat rings") << u"ring p-nas"_s;
        QTest::newRow("say outside a call") << u"say p-anna hello"_s;
        QTest::newRow("peer without files offers") << u"offer p-dee"_s;
        QTest::newRow("offer of a missing file") << u"offer p-anna /no/such/file.bin"_s;
        QTest::newRow("unknown broker") << u"broker-error b-none"_s;
        QTest::newRow("hangup without call") << u"hangup p-anna"_s;
        QTest::newRow("not a command") << u"dance"_s;
    }

    void controlErrorsChangeNothing()
    {
        QFETCH(QString, control);
        QVERIFY(startGreeted());
        QVERIFY(m_agent->control(control).startsWith(u"error"_s));
        // An error must be free of side effects towards the client: neither a change nor an event
        // may come in the 100 ms after it.
        QVERIFY(m_client->staysQuiet([](const QJsonObject &) { return true; }, 100));
    }

    void versionAsksForUpgradeWhenTheScenarioSaysSo()
    {
        QString error;
        // The folder comes from a macro that the build has to define as a string literal, because
        // QStringLiteral() accepts nothing else. The file name is added at run time.
        QFile file(QStringLiteral(ZAN_AGENT_SIM_SCENARIOS) + u"/upgrade-needed.json"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto scenario = Scenario::fromJson(file.readAll(), &error);
        QVERIFY2(scenario, qPrintable(error));
        QVERIFY(startGreeted(*scenario));
        const QJsonObject &model = m_greeting;
        QCOMPARE(at(model, u"brokers/b-old/errorCode"_s).toString(), u"7"_s);
        m_client->command(u"version"_s);
        QJsonObject reply = detailsOf(m_client->waitForName(u"version"_s));
        QCOMPARE(reply.value(u"needs_upgrade"_s).toBool(), true);
        QVERIFY(at(reply, u"upgrade/mac"_s).toString().startsWith(u"https://"_s));
        QVERIFY(at(reply, u"upgrade/notes/default"_s).toString().startsWith(u"https://"_s));
        QVERIFY(at(reply, u"upgrade/notes/zh"_s).toString().startsWith(u"https://"_s));
        QVERIFY(m_agent->control(u"upgrade off"_s).startsWith(u"ok"_s));
        m_client->command(u"version"_s);
        reply = detailsOf(m_client->waitForName(u"version"_s));
        QCOMPARE(reply.value(u"needs_upgrade"_s).toBool(), false);
        // Switching the upgrade off takes the whole record out of the reply, so the client is left
        // with no links to a version that it should not fetch.
        QVERIFY(!reply.contains(u"upgrade"_s));
    }

    void upgradeCanBeSwitchedOnForTheDemo()
    {
        QVERIFY(startGreeted());
        // The demo answers "no upgrade" by default but has one at hand, and this command brings it
        // out. The link shows that it is the scenario's own, as no notes server runs here to
        // replace it.
        QVERIFY(m_agent->control(u"upgrade on"_s).startsWith(u"ok"_s));
        m_client->command(u"version"_s);
        const QJsonObject reply = detailsOf(m_client->waitForName(u"version"_s));
        QCOMPARE(reply.value(u"needs_upgrade"_s).toBool(), true);
        QCOMPARE(at(reply, u"upgrade/mac"_s).toString(), u"https://downloads.zan.example/zan-connect-1.5.0.pkg"_s);
    }


    void notesServerServesTheOfferedUpgrade()
    {
        sim::SimOptions options;
        // A port of 0 turns the notes server on at a free port; the number in use is read back
        // from the server. Without this setting the server stays off, as the next test shows.
        options.notesPort = 0;
        // Offers the upgrade from the start, with no need for the control command "upgrade on".
        options.offerUpgrade = true;
        QVERIFY(startAgent(fastDemo(), options));
        QVERIFY(m_agent->notesServer().isListening());
        const QString base = u"http://127.0.0.1:%1/"_s.arg(m_agent->notesServer().port());
        // The address is logged at the start, before the client connects, so that someone running
        // the agent can open the pages in a browser.
        QVERIFY(m_log.join(u'\n').contains(u"release notes on "_s + base));
        QVERIFY(greetClient());
        m_client->command(u"version"_s);
        const QJsonObject reply = detailsOf(m_client->waitForName(u"version"_s));
        QCOMPARE(reply.value(u"needs_upgrade"_s).toBool(), true);
        // The demo's upgrade, with the agent's own addresses in place of the internet's.
        QCOMPARE(at(reply, u"upgrade/version"_s).toString(), u"1.5.0"_s);
        // The path holds the version and then the language. All links point at the agent's own
        // server, so nothing in this test needs the internet.
        QCOMPARE(at(reply, u"upgrade/notes/default"_s).toString(), base + u"release-notes/1.5.0/en"_s);
        QCOMPARE(at(reply, u"upgrade/notes/zh"_s).toString(), base + u"release-notes/1.5.0/zh"_s);
        QCOMPARE(at(reply, u"upgrade/mac"_s).toString(), base + u"download/zan-connect-1.5.0.pkg"_s);

        // The links are fetched exactly as the reply gave them, which tests that the links and the
        // server agree and not merely that each looks right.
        const Fetched english = fetch(at(reply, u"upgrade/notes/default"_s).toString());
        QCOMPARE(english.status, 200);
        QVERIFY(english.contentType.startsWith(u"text/html"_s));
        QVERIFY(english.body.contains("<html lang=\"en\">"));
        QVERIFY(english.body.contains(">ZAN Connect 1.5.0</p>"));
        QVERIFY(!english.body.contains("<script"));
        const Fetched chinese = fetch(at(reply, u"upgrade/notes/zh"_s).toString());
        QCOMPARE(chinese.status, 200);
        QVERIFY(chinese.body.contains("<html lang=\"zh-Hans\">"));
        QVERIFY(QString::fromUtf8(chinese.body).contains(u"发行说明"_s));
        const Fetched download = fetch(at(reply, u"upgrade/mac"_s).toString());
        QCOMPARE(download.status, 200);
        QVERIFY(download.body.contains("Nothing to download"));
        // Each request is logged with its status, so the log shows which language a client asked
        // for.
        QVERIFY(m_log.join(u'\n').contains(u"notes: GET /release-notes/1.5.0/zh HTTP/1.1 → 200"_s));

        // No upgrade offered: no links at all.
        QVERIFY(m_agent->control(u"upgrade off"_s).startsWith(u"ok"_s));
        m_client->command(u"version"_s);
        QVERIFY(!detailsOf(m_client->waitForName(u"version"_s)).contains(u"upgrade"_s));
    }

    // Two signs are checked: the server does not listen, and the log does not mention it.
    void notesServerIsOffUnlessAsked()
    {
        QVERIFY(startAgent());
        QVERIFY(!m_agent->notesServer().isListening());
        QVERIFY(!m_log.join(u'\n').contains(u"release notes"_s));
    }

    void upgradeOfTheControlChannelNamesTheAgentsPages()
    {
        Scenario scenario = fastDemo();
        // A scenario whose version record has no upgrade in it. The control command then has to
        // make one up, which has the version 99.0.0, and its links must lead to pages that the
        // server really has.
        scenario.version = QJsonObject{{u"version"_s, u"1.0.0"_s}};
        sim::SimOptions options;
        options.notesPort = 0;
        QVERIFY(startGreeted(scenario, options));
        m_client->command(u"version"_s);
        QVERIFY(!detailsOf(m_client->waitForName(u"version"_s)).contains(u"upgrade"_s));
        QVERIFY(m_agent->control(u"upgrade on"_s).startsWith(u"ok"_s));
        m_client->command(u"version"_s);
        const QJsonObject reply = detailsOf(m_client->waitForName(u"version"_s));
        const QString base = u"http://127.0.0.1:%1/"_s.arg(m_agent->notesServer().port());
        QCOMPARE(at(reply, u"upgrade/notes/default"_s).toString(), base + u"release-notes/99.0.0/en"_s);
        QCOMPARE(fetch(at(reply, u"upgrade/notes/default"_s).toString()).status, 200);
    }

    void notesVersionIsSafeInPathAndPage_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("inPath");
        QTest::newRow("plain") << u"2.0.1-beta"_s << u"2.0.1-beta"_s;
        // The version ends up both in a link and in a page. Text with other characters than a
        // plain version has, an empty one and one of 40 characters are all replaced by "latest" in
        // both places.
        QTest::newRow("markup") << u"<b>1</b>"_s << u"latest"_s;
        QTest::newRow("path") << u"../../etc"_s << u"latest"_s;
        QTest::newRow("empty") << QString() << u"latest"_s;
        QTest::newRow("long") << QString(40, u'1') << u"latest"_s;
    }

    void notesVersionIsSafeInPathAndPage()
    {
        QFETCH(QString, version);
        QFETCH(QString, inPath);
        Scenario scenario = fastDemo();
        // Reading a nested object out of a QJsonObject gives a copy, so the changed upgrade is put
        // back into the version record and that record back into the scenario. Leaving out either
        // step would test the unchanged version.
        QJsonObject versionRecord = scenario.version;
        QJsonObject upgrade = versionRecord.value(u"upgrade"_s).toObject();
        upgrade.insert(u"version"_s, version);
        versionRecord.insert(u"upgrade"_s, upgrade);
        scenario.version = versionRecord;
        sim::SimOptions options;
        options.notesPort = 0;
        options.offerUpgrade = true;
        QVERIFY(startGreeted(scenario, options));
        m_client->command(u"version"_s);
        const QString link = at(detailsOf(m_client->waitForName(u"version"_s)), u"upgrade/notes/default"_s).toString();
        // The two arg() calls fill %1 with the port and then %2 with the version. The whole link
        // is compared, so nothing of the original text can be left in it.
        QCOMPARE(link, u"http://127.0.0.1:%1/release-notes/%2/en"_s.arg(m_agent->notesServer().port()).arg(inPath));
        const Fetched page = fetch(link);
        QCOMPARE(page.status, 200);
        // The page must name the version in the same replaced form as the path, and the fetch
        // proves that the server knows the page under that name.
        QVERIFY(page.body.contains(">ZAN Connect " + inPath.toUtf8() + "</p>"));
    }

    void notesServerAnswersEveryOtherRequest_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        // False only for HEAD, which gets the headers of the page and no body.
        QTest::addColumn<bool>("withBody");
        QTest::newRow("unknown page") << QByteArray("GET /secret HTTP/1.1\r\nHost: x\r\n\r\n")
                                      << QByteArray("HTTP/1.1 404 Not Found") << true;
        // There are pages for "en" and "zh" only. Another language is not found, and there is no
        // fallback to English.
        QTest::newRow("language") << QByteArray("GET /release-notes/1.5.0/fr HTTP/1.1\r\n\r\n")
                                  << QByteArray("HTTP/1.1 404 Not Found") << true;
        QTest::newRow("markup in the version") << QByteArray("GET /release-notes/%3Cb%3E/en HTTP/1.1\r\n\r\n")
                                               << QByteArray("HTTP/1.1 404 Not Found") << true;
        // What follows the ? is ignored when the page is chosen. The markup in it serves the check
        // that no part of the request comes back in the body.
        QTest::newRow("query") << QByteArray("GET /release-notes/1.5.0/en?x=<b> HTTP/1.1\r\n\r\n")
                               << QByteArray("HTTP/1.1 200 OK") << true;
        // Line feeds without CR and the older HTTP version are both accepted.
        QTest::newRow("bare line feeds") << QByteArray("GET /release-notes/1.5.0/zh HTTP/1.0\n\n")
                                         << QByteArray("HTTP/1.1 200 OK") << true;
        QTest::newRow("head") << QByteArray("HEAD /release-notes/1.5.0/en HTTP/1.1\r\n\r\n")
                              << QByteArray("HTTP/1.1 200 OK") << false;
        QTest::newRow("post") << QByteArray("POST /release-notes/1.5.0/en HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi")
                              << QByteArray("HTTP/1.1 405 Method Not Allowed") << true;
        QTest::newRow("not http") << QByteArray("hello\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request") << true;
        QTest::newRow("absolute target") << QByteArray("GET http://evil.example/ HTTP/1.1\r\n\r\n")
                                         << QByteArray("HTTP/1.1 400 Bad Request") << true;
        // 9000 bytes without the blank line that ends a request. The server must answer and close
        // instead of waiting for an end that never comes.
        QTest::newRow("head without end")
            << QByteArray("GET /" + QByteArray(9000, 'a')) << QByteArray("HTTP/1.1 400 Bad Request") << true;
        // The length is needed because of the zero byte at the start: three bytes and the four of
        // the blank line make 7.
        QTest::newRow("binary") << QByteArray("\x00\xff\x01\r\n\r\n", 7) << QByteArray("HTTP/1.1 400 Bad Request")
                                << true;
    }

    void notesServerAnswersEveryOtherRequest()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        QFETCH(bool, withBody);
        sim::SimOptions options;
        options.notesPort = 0;
        QVERIFY(startAgent(fastDemo(), options));
        const quint16 port = m_agent->notesServer().port();
        const QByteArray answer = rawExchange(port, request);
        // An empty answer fails here too, and that is also what rawExchange() gives when the
        // server did not close the connection.
        QVERIFY2(answer.startsWith(statusLine + "\r\n"), answer.left(80).constData());
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        QVERIFY(headEnd > 0);
        // Skips the four bytes of the blank line that ends the headers.
        const QByteArray body = answer.mid(headEnd + 4);
        QCOMPARE(!body.isEmpty(), withBody);
        // The length in the header must fit the body byte for byte, since a client trusts it to
        // know where the page ends.
        if (withBody)
            QVERIFY(answer.contains("Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
        // Nothing of the request comes back, and the server goes on serving.
        QVERIFY(!body.contains("<b>"));
        QVERIFY(!body.contains("evil"));
        // The same server is asked for a good page afterwards, so a request that left it stuck or
        // stopped it fails its row.
        QCOMPARE(fetch(u"http://127.0.0.1:%1/release-notes/1.5.0/en"_s.arg(port)).status, 200);
    }

    void notesServerPortTakenFailsTheStart()
    {
        // Holds its port until the end of the test, so the agent cannot listen there. Reading the
        // port from this server avoids a fixed number that might be in use elsewhere.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        sim::SimOptions options;
        options.port = 0;
        options.notesPort = taken.serverPort();
        // Made directly and not with startSim(), which would print the error and drop it, while
        // this test needs to read it. The text must say that it was the notes server that failed
        // and not the agent's main port.
        AgentSim agent(fastDemo(), options);
        agent.setLogSink([](const QString &) {});
        QString error;
        QVERIFY(!agent.start(&error));
        QVERIFY2(error.contains(u"release notes"_s), qPrintable(error));
    }

    // ----- services -----

    void serviceConnect_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("peerId");
        QTest::addColumn<QString>("errorCode");  // empty: connects
        // The rows use addresses of the demo network. The empty code means that the connection
        // succeeds, and the peer id is compared only then.
        QTest::newRow("anna connects") << u"10.20.0.11"_s << u"p-anna"_s << u""_s;
        QTest::newRow("camera connects") << u"10.20.0.13"_s << u"p-door"_s << u""_s;
        QTest::newRow("offline fails") << u"10.20.0.16"_s << u"p-fay"_s << u"1"_s;
        QTest::newRow("protocol error") << u"10.30.0.23"_s << u"p-ivy"_s << u"2"_s;
        QTest::newRow("services not active") << u"10.40.0.31"_s << u"p-build"_s << u"3"_s;
        QTest::newRow("unknown address") << u"10.99.0.1"_s << u""_s << u"1"_s;
    }

    void serviceConnect()
    {
        QFETCH(QString, address);
        QFETCH(QString, peerId);
        QFETCH(QString, errorCode);
        std::shared_ptr<ServicesModel> services;
        QVERIFY(startGreeted());
        const QJsonObject &greeting = m_greetingServices;
        // The client needs the greeting first: only the first change it takes is kept whole, and
        // the later one is merged into it.
        mergeInto(services, greeting);
        m_client->command(u"service-connect"_s, {{u"address"_s, address}});
        // A failure comes as an event that repeats the address, so the client can tell which of
        // several attempts it belongs to. No change of the services model is awaited in this case.
        if (!errorCode.isEmpty()) {
            const auto error = m_client->waitFor(serviceEvent(u"service-error"_s));
            QVERIFY(error);
            QCOMPARE(at(detailsOf(error), u"address"_s).toString(), address);
            QCOMPARE(at(detailsOf(error), u"params/errorCode"_s).toString(), errorCode);
            return;
        }
        const auto change = m_client->waitForName(u"service-model-change"_s);
        QVERIFY(change);
        mergeInto(services, detailsOf(change));
        // Exactly this one peer, since the greeting had none.
        QCOMPARE(services->peers, QStringList{peerId});
        const auto status = services->status.value(peerId);
        QVERIFY(status);
        QCOMPARE(status->ip, address);
        QCOMPARE(status->peer_id, peerId);
        const auto info = services->info.value(peerId);
        QVERIFY(info);
        // The change must bring what the peer offers along with its status; without services the
        // client would have nothing to show for it.
        QVERIFY(!info->services.isEmpty());
        QVERIFY(services->active);
    }

    void cameraServiceCarriesLinkTemplates()
    {
        QVERIFY(startGreeted());
        m_client->command(u"service-connect"_s, {{u"address"_s, u"10.20.0.13"_s}});
        const QJsonObject details = detailsOf(m_client->waitForName(u"service-model-change"_s));
        const QJsonArray offered = at(details, u"info/p-door/s"_s).toArray();
        QCOMPARE(offered.size(), 1);
        QCOMPARE(at(offered.at(0).toObject(), u"st"_s).toString(), u"10"_s);
        const QJsonArray cameras = at(offered.at(0).toObject(), u"sd/cameras"_s).toArray();
        QCOMPARE(cameras.size(), 2);
        // Each link is a template: it holds the text <endpoint> where an address belongs, so it
        // cannot be opened as it is. The port comes as a text that must not be empty.
        for (const QJsonValue &camera : cameras) {
            QVERIFY(!camera.toObject().value(u"port"_s).toString().isEmpty());
            for (const QJsonValue &link : camera.toObject().value(u"links"_s).toArray())
                QVERIFY(link.toObject().value(u"link"_s).toString().contains(u"<endpoint>"_s));
        }
    }

    void serviceModelChangesAddUpAndDisconnectDropsThePeer()
    {
        std::shared_ptr<ServicesModel> services;
        QVERIFY(startGreeted());
        const QJsonObject &greeting = m_greetingServices;
        mergeInto(services, greeting);
        // Waits for each change before asking for the next peer, which fixes the order of the
        // peers list that is compared below.
        for (const QString &address : {u"10.20.0.11"_s, u"10.20.0.12"_s, u"10.40.0.32"_s}) {
            m_client->command(u"service-connect"_s, {{u"address"_s, address}});
            mergeInto(services, detailsOf(m_client->waitForName(u"service-model-change"_s)));
        }
        QCOMPARE(services->peers, (QStringList{u"p-anna"_s, u"p-ben"_s, u"p-kim"_s}));
        m_client->command(u"service-disconnect"_s, {{u"address"_s, u"10.20.0.12"_s}});
        mergeInto(services, detailsOf(m_client->waitForName(u"service-model-change"_s)));
        // The list in a change replaces the kept one, so the missing p-ben is what tells the
        // client to drop him. His status and info have to go as well, or they would stay behind
        // for a peer who is no longer listed.
        QCOMPARE(services->peers, (QStringList{u"p-anna"_s, u"p-kim"_s}));
        QVERIFY(!services->status.contains(u"p-ben"_s));
        QVERIFY(!services->info.contains(u"p-ben"_s));
        // The control command "services" sends the whole services model. Taken into a fresh model,
        // it must equal the sum of the greeting and the four changes.
        QVERIFY(m_agent->control(u"services"_s).startsWith(u"ok"_s));
        std::shared_ptr<ServicesModel> fresh;
        mergeInto(fresh, detailsOf(m_client->waitForName(u"service-model-change"_s)));
        QCOMPARE(jsonText(services->toJson()), jsonText(fresh->toJson()));
    }

    void keepAliveKeepsServicesActiveUntilItStops()
    {
        Scenario scenario = fastDemo();
        // Long enough to be renewed in good time by the loop below, even on a slow machine, and
        // short enough to run out within the test.
        scenario.timing.keepAliveTimeoutMs = 1000;
        QVERIFY(startGreeted(scenario));
        m_client->command(u"service-connect"_s, {{u"address"_s, u"10.20.0.11"_s}});
        QVERIFY(m_client->waitForName(u"service-model-change"_s));
        m_client->command(u"service-active"_s, {{u"address"_s, u"10.20.0.11"_s}, {u"active"_s, true}});
        const auto active = m_client->waitForName(u"service-model-change"_s);
        QCOMPARE(at(detailsOf(active), u"status/p-anna/status"_s).toString(), u"active"_s);
        auto inactive = [](const QJsonObject &m) {
            return at(m, u"details/status/p-anna/status"_s).toString() == u"inactive"_s;
        };
        // Keep-alives well inside the time-out hold it active for longer than it.
        for (int i = 0; i < 8; ++i) {
            // Eight rounds of 200 ms are 1600 ms, well past the time-out of 1000 ms. If a repeated
            // keep-alive did not start the time anew, the peer would go inactive around the fifth
            // round and fail this check.
            QVERIFY(m_client->staysQuiet(inactive, 200));
            m_client->command(u"service-active"_s, {{u"address"_s, u"10.20.0.11"_s}, {u"active"_s, true}});
        }
        // Without them it goes inactive.
        QVERIFY(m_client->waitFor(inactive, 10000));
    }

    void closingTheWindowEndsTheCall()
    {
        QVERIFY(startGreeted());
        m_client->command(u"service-connect"_s, {{u"address"_s, u"10.20.0.11"_s}});
        m_client->command(u"service-active"_s, {{u"address"_s, u"10.20.0.11"_s}, {u"active"_s, true}});
        m_client->serviceCommand(u"10.20.0.11"_s, u"2"_s, u"call"_s, {{u"user"_s, u"robin"_s}});
        // The call needs the time that p-anna takes to answer, so the test waits for "on_call"
        // before it closes the window. Otherwise it would end a call that is still ringing.
        QVERIFY(m_client->waitFor(serviceModelWhere([](const QJsonObject &d) {
            return chatOf(d, u"p-anna"_s).value(u"status"_s).toString() == u"on_call"_s;
        })));
        m_client->command(u"service-active"_s, {{u"address"_s, u"10.20.0.11"_s}, {u"active"_s, false}});
        const auto ended = m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return at(d, u"status/p-anna/status"_s).toString() == u"inactive"_s; }));
        QVERIFY(ended);
        // The same change must carry both: the peer inactive and the chat idle. The client is then
        // never shown an ongoing call with an inactive peer.
        QCOMPARE(chatOf(detailsOf(ended), u"p-anna"_s).value(u"status"_s).toString(), u"idle"_s);
    }

    // ----- chat -----

    void outgoingCallTextAndHangup()
    {
        QVERIFY(startGreeted());
        const QString anna = u"10.20.0.11"_s;
        // No service-connect comes first: the call alone is enough to bring the peer into the
        // services model.
        m_client->serviceCommand(anna, u"2"_s, u"call"_s, {{u"user"_s, u"robin"_s}});
        const auto ringing = m_client->waitForName(u"service-model-change"_s);
        QCOMPARE(chatOf(detailsOf(ringing), u"p-anna"_s).value(u"status"_s).toString(), u"outgoing_call"_s);
        QCOMPARE(chatOf(detailsOf(ringing), u"p-anna"_s).value(u"user_me"_s).toString(), u"robin"_s);
        QCOMPARE(chatOf(detailsOf(ringing), u"p-anna"_s).value(u"user_them"_s).toString(), u"anna"_s);
        // The answer is told twice, as an event and then as a change of the state. The next wait
        // takes the change that follows the event, so it tests their order too.
        const auto answered = m_client->waitFor(serviceEvent(u"answer"_s));
        QCOMPARE(at(detailsOf(answered), u"address"_s).toString(), anna);
        QCOMPARE(at(detailsOf(answered), u"service"_s).toString(), u"2"_s);
        const auto onCall = m_client->waitForName(u"service-model-change"_s);
        QCOMPARE(chatOf(detailsOf(onCall), u"p-anna"_s).value(u"status"_s).toString(), u"on_call"_s);

        m_client->serviceCommand(anna, u"2"_s, u"talk"_s, {{u"talking"_s, true}});
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return chatOf(d, u"p-anna"_s).value(u"talking_me"_s).toBool(); })));
        // The peer is shown as typing, sends its reply, and is then shown as not typing. Each wait
        // starts after the last match, so these three must come in this order. The reply repeats
        // the text it was sent, which ties it to this message.
        m_client->serviceCommand(anna, u"2"_s, u"text"_s, {{u"message"_s, u"hello zebra"_s}});
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return chatOf(d, u"p-anna"_s).value(u"talking_them"_s).toBool(); })));
        const auto reply = m_client->waitFor(serviceEvent(u"text"_s));
        QVERIFY(reply);
        QVERIFY(at(detailsOf(reply), u"params/message"_s).toString().contains(u"hello zebra"_s));
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return !chatOf(d, u"p-anna"_s).value(u"talking_them"_s).toBool(); })));

        m_client->serviceCommand(anna, u"2"_s, u"hangup"_s, {{u"reason"_s, u"2"_s}});
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return chatOf(d, u"p-anna"_s).value(u"status"_s).toString() == u"idle"_s; })));
        // Nothing the peer says comes after the hang-up.
        QVERIFY(m_client->staysQuiet(serviceEvent(u"text"_s), 100));
    }

    void repliesComeInOrder()
    {
        QVERIFY(startGreeted());
        const QString anna = u"10.20.0.11"_s;
        m_client->serviceCommand(anna, u"2"_s, u"call"_s, {{u"user"_s, u"robin"_s}});
        QVERIFY(m_client->waitFor(serviceEvent(u"answer"_s)));
        // All three are sent without waiting, so the replies overlap with their delays. Each wait
        // takes the next text event, so a reply out of turn fails the check of its text.
        for (const QString &text : {u"first"_s, u"second"_s, u"third"_s})
            m_client->serviceCommand(anna, u"2"_s, u"text"_s, {{u"message"_s, text}});
        for (const QString &text : {u"first"_s, u"second"_s, u"third"_s}) {
            const auto reply = m_client->waitFor(serviceEvent(u"text"_s));
            QVERIFY(at(detailsOf(reply), u"params/message"_s).toString().contains(text));
        }
    }

    void callThatNobodyAnswersIsHungUp()
    {
        QVERIFY(startGreeted());
        // This peer of the demo, p-hal, does not pick up. The hang-up comes from the agent after
        // its short time-out, with the reason "1".
        m_client->serviceCommand(u"10.30.0.22"_s, u"2"_s, u"call"_s, {{u"user"_s, u"robin"_s}});
        const auto hangup = m_client->waitFor(serviceEvent(u"hangup"_s));
        QVERIFY(hangup);
        QCOMPARE(at(detailsOf(hangup), u"params/reason"_s).toString(), u"1"_s);
        const QList<QJsonObject> all = m_client->messages();
        // Searches everything received so far, so an answer that came before the hang-up and was
        // passed over by the wait is found as well.
        QVERIFY(std::none_of(all.cbegin(), all.cend(), serviceEvent(u"answer"_s)));
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return chatOf(d, u"p-hal"_s).value(u"status"_s).toString() == u"idle"_s; })));
    }

    void textOutsideACallIsNotAnswered()
    {
        QVERIFY(startGreeted());
        m_client->serviceCommand(u"10.20.0.11"_s, u"2"_s, u"text"_s, {{u"message"_s, u"anyone?"_s}});
        // 200 ms are well above the delays of 20 and 30 ms set for a reply and for typing, so a
        // reply would have arrived by then.
        QVERIFY(m_client->staysQuiet(serviceEvent(u"text"_s), 200));
    }

    void incomingCallAnsweredThenPeerHangsUp()
    {
        QVERIFY(startGreeted());
        QVERIFY(m_agent->control(u"ring p-ben"_s).startsWith(u"ok"_s));
        const auto ringing = m_client->waitForName(u"service-model-change"_s);
        // A ringing peer has to be in the peers list although the client never connected to it, or
        // the client would have no record to attach the call to.
        QVERIFY(textsOf(detailsOf(ringing).value(u"peers"_s)).contains(u"p-ben"_s));
        QCOMPARE(chatOf(detailsOf(ringing), u"p-ben"_s).value(u"status"_s).toString(), u"incoming_call"_s);
        // As with an outgoing call there are two messages, here the change of the state first and
        // then the event.
        const auto call = m_client->waitFor(serviceEvent(u"call"_s));
        QCOMPARE(at(detailsOf(call), u"address"_s).toString(), u"10.20.0.12"_s);
        QCOMPARE(at(detailsOf(call), u"service"_s).toString(), u"2"_s);

        m_client->serviceCommand(u"10.20.0.12"_s, u"2"_s, u"answer"_s, {{u"user"_s, u"robin"_s}});
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return chatOf(d, u"p-ben"_s).value(u"status"_s).toString() == u"on_call"_s; })));
        // After the client answers, the peer speaks first and uses the name that was sent with the
        // answer, which shows that the parameter arrived.
        const auto greeting = m_client->waitFor(serviceEvent(u"text"_s));
        QVERIFY(at(detailsOf(greeting), u"params/message"_s).toString().contains(u"robin"_s));

        // Works now because the call is on; outside a call the same command is an error, as
        // controlErrorsChangeNothing() shows. Everything after the peer is the message, so no
        // quotes are needed.
        QVERIFY(m_agent->control(u"say p-ben see you"_s).startsWith(u"ok"_s));
        QCOMPARE(at(detailsOf(m_client->waitFor(serviceEvent(u"text"_s))), u"params/message"_s).toString(),
                 u"see you"_s);
        QVERIFY(m_agent->control(u"hangup p-ben"_s).startsWith(u"ok"_s));
        const auto hangup = m_client->waitFor(serviceEvent(u"hangup"_s));
        QCOMPARE(at(detailsOf(hangup), u"params/reason"_s).toString(), u"2"_s);
        QVERIFY(m_client->waitFor(serviceModelWhere(
            [](const QJsonObject &d) { return chatOf(d, u"p-ben"_s).value(u"status"_s).toString() == u"idle"_s; })));
    }

    void unansweredIncomingCallGivesUp()
    {
        QVERIFY(startGreeted());
        // The client does nothing here, and the peer hangs up by itself. The reason "3" differs
        // from the "1" of an outgoing call that nobody answers and the "2" of a normal hang-up.
        QVERIFY(m_agent->control(u"ring p-kim"_s).startsWith(u"ok"_s));
        const auto hangup = m_client->waitFor(serviceEvent(u"hangup"_s));
        QCOMPARE(at(detailsOf(hangup), u"params/reason"_s).toString(), u"3"_s);
        QVERIFY(m_agent->control(u"ring p-kim"_s).startsWith(u"ok"_s));  // idle again
    }

    // ----- file transfer -----

    void sendingAFileReportsProgressToComplete()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"report.pdf"_s);
        QVERIFY(writeFile(path, randomBytes(30000)));
        QVERIFY(startGreeted());
        m_client->serviceCommand(u"10.20.0.11"_s, u"5"_s, u"file-send"_s, {{u"user"_s, u"robin"_s}, {u"file"_s, path}});
        // The offer has to be seen with the status "0" before any bytes are reported, and it
        // already carries the name and the full size.
        const auto waiting = m_client->waitFor(
            transferWhere(u"p-anna"_s, [](const QJsonObject &t) { return t.value(u"status"_s).toString() == u"0"_s; }));
        QVERIFY(waiting);
        const QJsonObject offered = transferOf(detailsOf(waiting), u"p-anna"_s);
        QCOMPARE(offered.value(u"sending"_s).toBool(), true);
        QCOMPARE(offered.value(u"filename"_s).toString(), u"report.pdf"_s);
        QCOMPARE(offered.value(u"size_total"_s).toInteger(), 30000);
        const QString fileId = offered.value(u"file_id"_s).toString();
        QVERIFY(!fileId.isEmpty());

        const auto partway = m_client->waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &t) {
            const qint64 done = t.value(u"size_complete"_s).toInteger();
            // At 4000 bytes a tick the first report can be 4000 and the last one before the end
            // 28000, so there are several chances to meet this condition.
            return t.value(u"status"_s).toString() == u"1"_s && done > 0 && done < 30000;
        }));
        QVERIFY(partway);
        qint64 last = 0;
        std::optional<QJsonObject> complete;
        // Takes every later report one by one, so that none that goes backwards is missed. The
        // loop cannot hang: a wait that finds nothing fails after its time-out and leaves the
        // test.
        while (!complete) {
            const auto next = m_client->waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &) { return true; }));
            QVERIFY(next);
            const QJsonObject transfer = transferOf(detailsOf(next), u"p-anna"_s);
            QVERIFY(transfer.value(u"size_complete"_s).toInteger() >= last);  // never goes back
            last = transfer.value(u"size_complete"_s).toInteger();
            if (transfer.value(u"status"_s).toString() == u"3"_s)
                complete = transfer;
        }
        QCOMPARE(complete->value(u"size_complete"_s).toInteger(), 30000);
        QCOMPARE(complete->value(u"file_id"_s).toString(), fileId);

        m_client->serviceCommand(u"10.20.0.11"_s, u"5"_s, u"clear"_s, {{u"file-id"_s, fileId}});
        QVERIFY(m_client->waitFor(serviceModelWhere([](const QJsonObject &d) {
            // An empty list alone proves little, because a change that does not carry the peer
            // gives one as well. The second condition makes sure that the list is really there.
            return at(d, u"status/p-anna/services/5/transfers"_s).toArray().isEmpty()
                   && at(d, u"status/p-anna/services/5/transfers"_s).isArray();
        })));
    }

    void sendingFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("what");  // "missing", "folder" or "file"
        // The status "5" stands with an error code in two rows; a peer that refuses gives "4" and
        // the code "0", as nothing went wrong with the file.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("missing file") << u"10.20.0.11"_s << u"missing"_s << u"5"_s << u"1"_s;
        QTest::newRow("folder") << u"10.20.0.11"_s << u"folder"_s << u"5"_s << u"2"_s;
        QTest::newRow("peer refuses") << u"10.20.0.15"_s << u"file"_s << u"4"_s << u"0"_s;
    }

    void sendingFailures()
    {
        QFETCH(QString, address);
        QFETCH(QString, what);
        QFETCH(QString, status);
        QFETCH(QString, errorCode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The path of a file that is never made, kept for the row "missing"; the other rows
        // replace it.
        QString path = dir.filePath(u"missing.bin"_s);
        if (what == u"folder"_s)
            path = dir.path();
        if (what == u"file"_s) {
            path = dir.filePath(u"small.txt"_s);
            QVERIFY(writeFile(path, "a few bytes"));
        }
        QVERIFY(startGreeted());
        // The rows give an address, while changes are keyed by the peer's id, so the agent's own
        // network is asked which peer it is.
        const QString peerId = m_agent->network().peerIdForAddress(address);
        m_client->serviceCommand(address, u"5"_s, u"file-send"_s, {{u"user"_s, u"robin"_s}, {u"file"_s, path}});
        const auto ended = m_client->waitFor(transferWhere(peerId, [status](const QJsonObject &t) {
            return t.value(u"status"_s).toString() == status;
        }));
        QVERIFY(ended);
        const QJsonObject transfer = transferOf(detailsOf(ended), peerId);
        QCOMPARE(transfer.value(u"errorCode"_s).toString(), errorCode);
        // Holds in every row: a transfer that ended like this must not claim that bytes were sent.
        QCOMPARE(transfer.value(u"size_complete"_s).toInteger(), 0);
    }

    void receivingAnOfferedFileWritesItsBytes_data()
    {
        QTest::addColumn<bool>("realFile");
        QTest::newRow("a real file") << true;
        QTest::newRow("made-up content") << false;
    }

    void receivingAnOfferedFileWritesItsBytes()
    {
        QFETCH(bool, realFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray source = randomBytes(25000);
        const QString sourcePath = dir.filePath(u"holiday.zip"_s);
        QVERIFY(writeFile(sourcePath, source));
        QVERIFY(startGreeted());
        // A path offers that file with its real content. A name and a size offer made-up content
        // of that length, for which no file is needed.
        const QString control = realFile ? u"offer p-anna "_s + sourcePath : u"offer p-anna holiday.zip 25000"_s;
        QVERIFY(m_agent->control(control).startsWith(u"ok"_s));
        const auto offer = m_client->waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &t) {
            // The direction is checked too: an offer from the peer has "sending" false, as seen
            // from the client.
            return t.value(u"status"_s).toString() == u"0"_s && !t.value(u"sending"_s).toBool();
        }));
        QVERIFY(offer);
        QVERIFY(textsOf(detailsOf(offer).value(u"peers"_s)).contains(u"p-anna"_s));
        const QJsonObject offered = transferOf(detailsOf(offer), u"p-anna"_s);
        QCOMPARE(offered.value(u"filename"_s).toString(), u"holiday.zip"_s);
        QCOMPARE(offered.value(u"size_total"_s).toInteger(), 25000);
        const QString fileId = offered.value(u"file_id"_s).toString();

        // The client makes the empty target and hands over its path.
        QDir(dir.path()).mkdir(u"Downloads"_s);
        const QString target = dir.filePath(u"Downloads/holiday.zip"_s);
        QVERIFY(writeFile(target, {}));
        m_client->serviceCommand(
            u"10.20.0.11"_s, u"5"_s, u"file-receive"_s,
            {{u"file-id"_s, fileId}, {u"user"_s, u"robin"_s}, {u"file"_s, target}, {u"accept"_s, u"true"_s}});
        // While it runs, a received file shows the status "2", where the sending test sees "1". At
        // 4000 bytes a tick, 25000 bytes take seven ticks, so there is time to see it.
        QVERIFY(m_client->waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &t) {
            return t.value(u"status"_s).toString() == u"2"_s;
        })));
        const auto complete = m_client->waitFor(
            transferWhere(u"p-anna"_s, [](const QJsonObject &t) { return t.value(u"status"_s).toString() == u"3"_s; }));
        QVERIFY(complete);
        QCOMPARE(transferOf(detailsOf(complete), u"p-anna"_s).value(u"size_complete"_s).toInteger(), 25000);
        QCOMPARE(transferOf(detailsOf(complete), u"p-anna"_s).value(u"path"_s).toString(), target);
        // Read only after the transfer is reported complete, so the report has to mean that all
        // bytes are in the file. The size is checked first, as a file that cannot be read would
        // look empty.
        const QByteArray written = readFile(target);
        QCOMPARE(written.size(), 25000);
        if (realFile)
            QVERIFY(written == source);
        else
            QVERIFY(written.startsWith("ZAN Connect demo file."));
        // Nothing else was written next to it.
        QCOMPARE(QDir(dir.filePath(u"Downloads"_s)).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{u"holiday.zip"_s});
    }

    // Two peers may offer the same transfer id; one peer may not twice; a
    // name given as "filename" reaches the client exactly as it is.
    void offersWithChosenIdsAndNamesAsGiven()
    {
        QVERIFY(startGreeted());
        const QString hostile = u"../../etc/\u0007passwd"_s;
        QVERIFY(
            m_agent
                ->control(
                    uR"({"cmd":"offer","peer":"p-anna","name":"x","size":0,"id":"same","filename":"../../etc/\u0007passwd"})"_s)
                .startsWith(u"ok"_s));
        QVERIFY(m_agent->control(uR"({"cmd":"offer","peer":"p-ben","name":"y","size":5,"id":"same"})"_s)
                    .startsWith(u"ok"_s));
        // The second offer of "same" by the same peer is an error. The check at the end looks for
        // the name "y" to prove that the first offer was not replaced by "z".
        QVERIFY(m_agent->control(uR"({"cmd":"offer","peer":"p-ben","name":"z","size":5,"id":"same"})"_s)
                    .startsWith(u"error"_s));
        const auto anna = m_client->waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &t) {
            return t.value(u"file_id"_s).toString() == u"same"_s;
        }));
        QVERIFY(anna);
        const QJsonObject offered = transferOf(detailsOf(anna), u"p-anna"_s);
        QCOMPARE(offered.value(u"filename"_s).toString(), hostile);
        // An offer of 0 bytes is valid and is not taken for a missing size.
        QCOMPARE(offered.value(u"size_total"_s).toInteger(), 0);
        QVERIFY(m_client->waitFor(transferWhere(u"p-ben"_s, [](const QJsonObject &t) {
            return t.value(u"file_id"_s).toString() == u"same"_s && t.value(u"filename"_s).toString() == u"y"_s;
        })));
    }

    void receivingRefusesUnsafeTargets_data()
    {
        QTest::addColumn<QString>("target");  // "missing", "folder", "nonempty", "symlink"
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("missing") << u"missing"_s << u"1"_s;
        QTest::newRow("folder") << u"folder"_s << u"2"_s;
        QTest::newRow("not empty") << u"nonempty"_s << u"3"_s;
        // The link leads to an empty file, which would be accepted if it were given directly. The
        // refusal is therefore about the link itself.
        QTest::newRow("symlink") << u"symlink"_s << u"7"_s;
        QTest::newRow("no path") << u""_s << u"1"_s;
    }

    void receivingRefusesUnsafeTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, errorCode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A file with content that must survive in every row, whatever the target is; in the row
        // "nonempty" it is the target.
        const QString victim = dir.filePath(u"precious.txt"_s);
        QVERIFY(writeFile(victim, "keep me"));
        QString path;
        if (target == u"missing"_s)
            path = dir.filePath(u"not-there.bin"_s);
        else if (target == u"folder"_s)
            path = dir.path();
        else if (target == u"nonempty"_s)
            path = victim;
        else if (target == u"symlink"_s) {
            path = dir.filePath(u"link.bin"_s);
            QVERIFY(writeFile(dir.filePath(u"empty.bin"_s), {}));
            QVERIFY(QFile::link(dir.filePath(u"empty.bin"_s), path));
        }
        QVERIFY(startGreeted());
        QVERIFY(m_agent->control(u"offer p-anna notes.txt 5000"_s).startsWith(u"ok"_s));
        const auto offer = m_client->waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &) { return true; }));
        const QString fileId = transferOf(detailsOf(offer), u"p-anna"_s).value(u"file_id"_s).toString();
        m_client->serviceCommand(
            u"10.20.0.11"_s, u"5"_s, u"file-receive"_s,
            {{u"file-id"_s, fileId}, {u"user"_s, u"robin"_s}, {u"file"_s, path}, {u"accept"_s, u"true"_s}});
        // A refused target ends the transfer with the status "5" and a code that tells the reason,
        // instead of leaving the offer open.
        const auto failed = m_client->waitFor(
            transferWhere(u"p-anna"_s, [](const QJsonObject &t) { return t.value(u"status"_s).toString() == u"5"_s; }));
        QVERIFY(failed);
        QCOMPARE(transferOf(detailsOf(failed), u"p-anna"_s).value(u"errorCode"_s).toString(), errorCode);
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        // A missing target must not be created by the agent: making the file is the client's part,
        // and the agent only fills it.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"not-there.bin"_s)));
        // The file behind the link must still be empty, so the refusal came before any byte was
        // written through it.
        if (target == u"symlink"_s)
            QCOMPARE(QFileInfo(dir.filePath(u"empty.bin"_s)).size(), 0);
    }

    void refusingAnOfferRejectsIt()
    {
        QVERIFY(startGreeted());
        QVERIFY(m_agent->control(u"offer p-ben"_s).startsWith(u"ok"_s));
        const auto offer = m_client->waitFor(transferWhere(u"p-ben"_s, [](const QJsonObject &) { return true; }));
        const QString fileId = transferOf(detailsOf(offer), u"p-ben"_s).value(u"file_id"_s).toString();
        // "accept" is a text and not a boolean. A refusal needs no target path, and it ends the
        // transfer with "4", the same status a peer's refusal gives in the other direction.
        m_client->serviceCommand(u"10.20.0.12"_s, u"5"_s, u"file-receive"_s,
                                 {{u"file-id"_s, fileId}, {u"accept"_s, u"false"_s}});
        QVERIFY(m_client->waitFor(
            transferWhere(u"p-ben"_s, [](const QJsonObject &t) { return t.value(u"status"_s).toString() == u"4"_s; })));
        // A second answer to the same offer changes nothing.
        m_client->serviceCommand(u"10.20.0.12"_s, u"5"_s, u"file-receive"_s,
                                 {{u"file-id"_s, fileId}, {u"accept"_s, u"true"_s}, {u"file"_s, u"/tmp/x"_s}});
        // The offer has been settled, so the late acceptance may not bring it back. /tmp/x is not
        // touched by the test itself; silence in the services model is the sign that nothing
        // began.
        QVERIFY(m_client->staysQuiet(SimClient::named(u"service-model-change"_s), 100));
    }

    void cancellingStopsARunningTransfer()
    {
        BigReceive r;
        QVERIFY(startBigReceive(r));
        // Waits until bytes have arrived, so that the cancel meets a transfer that is truly
        // running and leaves a partly written file.
        QVERIFY(r.client.waitFor(transferWhere(u"p-anna"_s, [](const QJsonObject &t) {
            return t.value(u"status"_s).toString() == u"2"_s && t.value(u"size_complete"_s).toInteger() > 0;
        })));
        // A running transfer is not cleared.
        r.client.serviceCommand(u"10.20.0.11"_s, u"5"_s, u"clear"_s, {{u"file-id"_s, r.fileId}});
        // Sent right after the "clear". If that had removed the transfer, there would be nothing
        // left to cancel and the status "6" awaited below would never come.
        r.client.serviceCommand(u"10.20.0.11"_s, u"5"_s, u"cancel"_s, {{u"file-id"_s, r.fileId}});
        const auto cancelled = r.client.waitFor(
            transferWhere(u"p-anna"_s, [](const QJsonObject &t) { return t.value(u"status"_s).toString() == u"6"_s; }));
        QVERIFY(cancelled);
        const qint64 done = transferOf(detailsOf(cancelled), u"p-anna"_s).value(u"size_complete"_s).toInteger();
        QVERIFY(done < 10000000);
        // Moves past everything received, so the silence that follows is about new reports only: a
        // tick still planned when the cancel came would show up here.
        r.client.skipAll();
        QVERIFY(r.client.staysQuiet(SimClient::named(u"service-model-change"_s), 100));
        // The file must hold as many bytes as the last report said, no more from a late tick and
        // no fewer from data not yet written out.
        QCOMPARE(QFileInfo(r.target).size(), done);
        // A finished one is.
        r.client.serviceCommand(u"10.20.0.11"_s, u"5"_s, u"clear"_s, {{u"file-id"_s, r.fileId}});
        QVERIFY(r.client.waitFor(
            serviceModelWhere([](const QJsonObject &d) { return transferOf(d, u"p-anna"_s).isEmpty(); })));
    }

    void powerOffStopsRunningTransfers()
    {
        BigReceive r;
        QVERIFY(startBigReceive(r));
        r.client.command(u"set-power"_s, {{u"power"_s, u"off"_s}});
        // The transfer is reported as failed before the services go down. In the other order the
        // peer would vanish from the model and the client would never learn how its transfer
        // ended.
        const auto stopped = r.client.waitFor(
            transferWhere(u"p-anna"_s, [](const QJsonObject &t) { return t.value(u"status"_s).toString() == u"5"_s; }));
        QVERIFY(stopped);
        const auto down = r.client.waitFor(serviceModelWhere([](const QJsonObject &d) {
            return !d.value(u"active"_s).toBool() && d.value(u"peers"_s).toArray().isEmpty();
        }));
        QVERIFY(down);
    }

    // ----- control of the connection -----

    void muteDropAndRaw()
    {
        QVERIFY(startGreeted());
        QVERIFY(m_agent->control(u"mute"_s).startsWith(u"ok"_s));
        // While muted, the agent sends nothing at all, not even answers. The connection itself
        // stays open, as the same client gets its answer after "unmute".
        m_client->command(u"version"_s);
        QVERIFY(m_client->staysQuiet([](const QJsonObject &) { return true; }, 100));
        QVERIFY(m_agent->control(u"unmute"_s).startsWith(u"ok"_s));
        m_client->command(u"version"_s);
        QVERIFY(m_client->waitForName(u"version"_s));

        // Raw text goes out exactly as given, in pieces the client must join.
        QVERIFY(
            m_agent->control(uR"(raw {"type":"event",\n"name":"oddity",\n"details":{}}\n\n)"_s).startsWith(u"ok"_s));
        // The agent sends three lines and an empty one, because it turns each \n of the command
        // into a line feed. SimClient joins the lines until the empty one, so this also tests the
        // framing that messages over several lines depend on.
        QVERIFY(m_client->waitForName(u"oddity"_s));

        // A flood: that many empty model-changes, nothing else, in order.
        m_client->skipAll();
        QVERIFY(m_agent->control(u"flood 500"_s).startsWith(u"ok"_s));
        // Compared as a whole with every message, so nothing else may come in between. A message
        // that does not arrive becomes an empty object through value_or() and fails the
        // comparison.
        const QJsonObject empty{{u"type"_s, u"event"_s}, {u"name"_s, u"model-change"_s}, {u"details"_s, QJsonObject()}};
        for (int i = 0; i < 500; ++i)
            QCOMPARE(m_client->waitFor([](const QJsonObject &) { return true; }).value_or(QJsonObject()), empty);
        QVERIFY(m_client->staysQuiet([](const QJsonObject &) { return true; }, 100));

        QVERIFY(m_agent->control(u"drop"_s).startsWith(u"ok"_s));
        QVERIFY(m_client->waitForDisconnect());
        // The agent must know that the client is gone, so that it can take the next one as a new
        // client.
        QVERIFY(!m_agent->hasClient());
        // The agent keeps serving.
        SimClient again;
        QVERIFY(greet(again, *m_agent));
    }

    // ----- what is logged and recorded -----

    void secretsAndChatTextStayOutOfLogAndRecord()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        sim::SimOptions options;
        // The record is a file with one JSON object per line, for what the client sends.
        options.recordPath = dir.filePath(u"record.jsonl"_s);
        QVERIFY(startGreeted(fastDemo(), options));
        // Two kinds of secret are sent: the last part of an invite link and the text of a chat
        // message. Each holds a word that appears nowhere else, so a plain search can find a leak.
        m_client->command(u"invite"_s, {{u"url"_s, u"https://expired.zan.example/join/TOPSECRET42"_s},
                                        {u"ignore-warning"_s, u"false"_s}});
        QVERIFY(m_client->waitFor(
            [](const QJsonObject &m) { return at(m, u"details/invites/0/status"_s).toString() == u"fail"_s; }));
        m_client->serviceCommand(u"10.20.0.11"_s, u"2"_s, u"call"_s, {{u"user"_s, u"robin"_s}});
        QVERIFY(m_client->waitFor(serviceEvent(u"answer"_s)));
        m_client->serviceCommand(u"10.20.0.11"_s, u"2"_s, u"text"_s, {{u"message"_s, u"my pin is PLATYPUS"_s}});
        QVERIFY(m_client->waitFor(serviceEvent(u"text"_s)));
        // The agent is stopped before its log and record are read, so nothing is added to them
        // while they are being checked.
        m_agent->stop();

        const QString log = m_log.join(u'\n');
        QVERIFY(!log.contains(u"TOPSECRET42"_s));
        QVERIFY(!log.contains(u"PLATYPUS"_s));
        // What remains must still help: the host of the link shows where the invite went, and the
        // length, 18 for "my pin is PLATYPUS", shows that a text was sent.
        QVERIFY(log.contains(u"https://expired.zan.example"_s));
        QVERIFY(log.contains(u"18 chars"_s));

        const QByteArray record = readFile(options.recordPath);
        QVERIFY(!record.contains("TOPSECRET42"));
        QVERIFY(!record.contains("PLATYPUS"));
        // trimmed() takes off the last line feed, which would otherwise give an empty line at the
        // end and fail the check of each entry below.
        const QList<QByteArray> lines = record.trimmed().split('\n');
        // The client sent four lines: the handshake, the invite, the call and the text. The record
        // may hold more, but not fewer.
        QVERIFY(lines.size() >= 4);
        const QJsonObject handshake = QJsonDocument::fromJson(lines.first()).object();
        // The handshake is no JSON, so it is kept under "text", while commands are kept as objects
        // under "line".
        QCOMPARE(handshake.value(u"text"_s).toString(), u"v1:JSON"_s);
        QVERIFY(QDateTime::fromString(handshake.value(u"time"_s).toString(), Qt::ISODateWithMs).isValid());
        bool sawInvite = false;
        for (const QByteArray &line : lines) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            QVERIFY2(!entry.isEmpty(), line.constData());
            if (at(entry, u"line/name"_s).toString() == u"invite"_s) {
                // Without this flag the checks on the invite would pass unnoticed if the record
                // held no invite at all.
                sawInvite = true;
                QVERIFY(at(entry, u"line/details/url"_s).toString().startsWith(u"https://expired.zan.example"_s));
                QCOMPARE(at(entry, u"line/details/ignore-warning"_s).toString(), u"false"_s);
            }
        }
        QVERIFY(sawInvite);
    }
};

// Makes a main() with a QCoreApplication and no window system, which is enough for the event loop
// that the sockets and timers here need. The include after it brings in what moc generates for the
// class above, since a class with Q_OBJECT in a source file has no header through which that code
// could be built.
QTEST_GUILESS_MAIN(TestAgentSim)
#include "test_agent_sim.moc"
