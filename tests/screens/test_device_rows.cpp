// The device rows of a ZAN's list and a device's detail table: the pure row
// rules as tables, and the peer list model's updates, given and read from
// the data manager.

#include "ModelSignals.h"
#include "ModelTestSupport.h"

#include "platform/NotificationCenter.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "screens/models/DeviceRowRules.h"
#include "screens/models/PeerDetailRows.h"
#include "screens/models/ZanPeerListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using TestSupport::DataManagerFixture;
using TestSupport::json;

using OptStr = std::optional<QString>;
// Lets an optional string be a column of the data tables: addColumn and QFETCH need its meta type.
// The macro has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(OptStr)

namespace {

// The address is made from the id, so id "7" gives 10.0.0.7. By default the peer is connected and
// has no connection type; pass std::nullopt as the status for a peer without one.
std::shared_ptr<Peer> makePeer(const QString &id, const QString &name, OptStr status = QStringLiteral("connected"),
                               OptStr connection = std::nullopt)
{
    auto peer = std::make_shared<Peer>();
    peer->id = id;
    peer->name = name;
    peer->ip = QStringLiteral("10.0.0.") + id;
    peer->status = status;
    peer->connection_type = connection;
    return peer;
}

// Has no id and no status, as the checks on the own row expect. Each call makes a new record with
// equal fields, so two calls give different pointers but the same shown text.
std::shared_ptr<Peer> ownDevice()
{
    auto own = std::make_shared<Peer>();
    own->name = QStringLiteral("my-machine");
    own->ip = QStringLiteral("10.0.0.1");
    return own;
}

QStringList shownNames(const QAbstractItemModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

// Each row as the screen shows it: peer id, name, address, image.
QStringList shownRows(const QAbstractItemModel &model)
{
    return rowTexts(model, {ZanPeerListModel::PeerIdRole, Qt::DisplayRole, ZanPeerListModel::AddressTextRole,
                            ZanPeerListModel::StateImageRole});
}

// What a list made afresh from the data manager shows.
QStringList freshRows(const PeerDataManager &manager, const QString &zanId, bool debug = false)
{
    // A new model has no earlier rows or revision to build on, so its refresh must read
    // everything; that makes it the yardstick for a model updated step by step. The indicator text
    // and the debug flag have to match those of the model under test, or the rows differ for that
    // reason alone.
    ZanPeerListModel fresh(u"(me)"_qs);
    fresh.setDebug(debug);
    fresh.refresh(manager, zanId);
    return shownRows(fresh);
}

// ZAN z lists five connected peers (a to e) and an idle one (f); ZAN y lists
// g and also c.
const char *const twoZans = "{'global':{'machineName':'me'},"
                            "'zans':{'z':{'id':'z','ip':'10.1.0.1','peers':['p1','p2','p3','p4','p5','p6']},"
                            "'y':{'id':'y','ip':'10.2.0.1','peers':['p7','p3']}},"
                            "'peers':{'p1':{'id':'p1','name':'a','status':'connected'},"
                            "'p2':{'id':'p2','name':'b','status':'connected'},"
                            "'p3':{'id':'p3','name':'c','status':'connected'},"
                            "'p4':{'id':'p4','name':'d','status':'connected'},"
                            "'p5':{'id':'p5','name':'e','status':'connected'},"
                            "'p6':{'id':'p6','name':'f','status':'idle'},"
                            "'p7':{'id':'p7','name':'g','status':'connected'}}}";

const QString zanIds[] = {u"z"_qs, u"y"_qs};

} // namespace

// The pure rules come first, then the model fed by setPeers(), then the model reading a data
// manager through refresh(). Each test makes its own model and records, so none depends on what
// another left behind.
class TestDeviceRows : public QObject
{
    Q_OBJECT
private slots:
    // The match is exact and case-sensitive. Only "connected" counts as connected: "Connected"
    // gives device-notconnected whatever the type. Among connected peers only "Direct" and
    // "Indirect" have images of their own; "Local", "direct" and no type all fall back to
    // device-connected.
    void stateImage_data()
    {
        QTest::addColumn<OptStr>("status");
        QTest::addColumn<OptStr>("connection");
        QTest::addColumn<QString>("image");
        const OptStr none;
        const OptStr connected = QStringLiteral("connected");
        // A cell must have exactly the type of its column, so the strings are wrapped in OptStr; a
        // bare QString would not fit. The image needs no wrapping, since Qt Test stores a plain
        // literal as a QString.
        QTest::newRow("connected direct") << connected << OptStr(u"Direct"_qs) << "device-connected-direct";
        QTest::newRow("connected indirect") << connected << OptStr(u"Indirect"_qs) << "device-connected-indirect";
        QTest::newRow("connected local") << connected << OptStr(u"Local"_qs) << "device-connected";
        QTest::newRow("connected no type") << connected << none << "device-connected";
        QTest::newRow("connected lower-case type") << connected << OptStr(u"direct"_qs) << "device-connected";
        QTest::newRow("pending direct") << OptStr(u"pending"_qs) << OptStr(u"Direct"_qs) << "device-notconnected";
        QTest::newRow("no status") << none << OptStr(u"Direct"_qs) << "device-notconnected";
        QTest::newRow("unknown status") << OptStr(u"Connected"_qs) << none << "device-notconnected";
        QTest::newRow("empty status") << OptStr(u""_qs) << none << "device-notconnected";
    }
    // Qt Test pairs this slot with stateImage_data() by name and runs it once for each row of the
    // table.
    void stateImage()
    {
        QFETCH(OptStr, status);
        QFETCH(OptStr, connection);
        QFETCH(QString, image);
        QCOMPARE(DeviceRowRules::stateImageName(status, connection), image);
    }

    // Unlike the list's rule, every type given here other than "Direct" shows the indirect image,
    // "Local" and the empty string included. Only an absent type gives no image, so empty and
    // absent must be kept apart.
    void detailsImage_data()
    {
        QTest::addColumn<OptStr>("connection");
        QTest::addColumn<OptStr>("image");
        QTest::newRow("absent") << OptStr() << OptStr();
        QTest::newRow("Direct") << OptStr(u"Direct"_qs) << OptStr(u"device-details-direct"_qs);
        QTest::newRow("Indirect") << OptStr(u"Indirect"_qs) << OptStr(u"device-details-indirect"_qs);
        QTest::newRow("Local") << OptStr(u"Local"_qs) << OptStr(u"device-details-indirect"_qs);
        QTest::newRow("empty") << OptStr(u""_qs) << OptStr(u"device-details-indirect"_qs);
    }
    void detailsImage()
    {
        QFETCH(OptStr, connection);
        QFETCH(OptStr, image);
        QCOMPARE(DeviceRowRules::detailsConnectionImageName(connection), image);
    }

    // The rows fix which condition wins. The own row and an inactive hub show nothing, even with a
    // connect pending; after that, pending beats connected, so a peer that is both still shows the
    // spinner; only then does connected choose between the two buttons.
    void serviceControl_data()
    {
        using SC = DeviceRowRules::ServiceControl;
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("connected");
        // The control travels as an int, so the enum needs no meta type and a failed comparison
        // prints plain numbers.
        QTest::addColumn<int>("control");
        QTest::newRow("own row, active") << true << true << false << false << int(SC::None);
        QTest::newRow("hub inactive") << false << false << false << true << int(SC::None);
        QTest::newRow("hub inactive, pending") << false << false << true << false << int(SC::None);
        QTest::newRow("pending") << false << true << true << false << int(SC::Spinner);
        QTest::newRow("pending and listed") << false << true << true << true << int(SC::Spinner);
        QTest::newRow("idle") << false << true << false << false << int(SC::Button);
        QTest::newRow("connected") << false << true << false << true << int(SC::ButtonConnected);
    }
    void serviceControl()
    {
        QFETCH(bool, own);
        QFETCH(bool, active);
        QFETCH(bool, pending);
        QFETCH(bool, connected);
        QFETCH(int, control);
        QCOMPARE(int(DeviceRowRules::serviceControl(own, active, pending, connected)), control);
    }

    void texts()
    {
        using namespace DeviceRowRules;
        // The count given includes this machine's own row, so one is taken off: 1 row reads as 0
        // devices, 2 as "1 Device", 3 as "2 Devices".
        QCOMPARE(deviceCountText(1, u"Device"_qs, u"Devices"_qs), u"0 Devices"_qs);
        QCOMPARE(deviceCountText(2, u"Device"_qs, u"Devices"_qs), u"1 Device"_qs);
        QCOMPARE(deviceCountText(3, u"Device"_qs, u"Devices"_qs), u"2 Devices"_qs);
        // No rows at all stops at 0 rather than going to -1.
        QCOMPARE(deviceCountText(0, u"Device"_qs, u"Devices"_qs), u"0 Devices"_qs);
        const QString &mine = LocalisedStrings::myDeviceIndicator();
        QCOMPARE(nameText(u"box"_qs, true, mine), u"box "_qs + mine);
        QCOMPARE(nameText(std::nullopt, false, mine), QString());
        QCOMPARE(addressText(u"10.1.1.2"_qs, std::nullopt, false), u"10.1.1.2"_qs);
        // The debug form always adds a second part: "nil" when the second address is absent, the
        // address in brackets when it is there. Without debug the first address stands alone.
        QCOMPARE(addressText(u"10.1.1.2"_qs, std::nullopt, true), u"10.1.1.2 - nil"_qs);
        QCOMPARE(addressText(u"10.1.1.2"_qs, u"8.8.8.8"_qs, true), u"10.1.1.2 - (8.8.8.8)"_qs);
        QCOMPARE(addressText(std::nullopt, std::nullopt, false), QString());
    }

    void detailRows()
    {
        const std::array<QString, 3> labels{u"Name"_qs, u"IP"_qs, u"Type"_qs};
        auto peer = makePeer(u"7"_qs, u"laptop"_qs, u"connected"_qs, u"Direct"_qs);
        auto rows = peerDetailRows(*peer, labels);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].label, u"Name:"_qs);
        QCOMPARE(rows[0].value, u"laptop"_qs);
        QCOMPARE(rows[1].value, u"10.0.0.7"_qs);
        QVERIFY(rows[2].isImageRow);
        QCOMPARE(rows[2].image, OptStr(u"device-details-direct"_qs));

        // A record with no field set: absent texts become empty strings, while the image stays
        // absent rather than becoming an empty name.
        Peer bare;
        rows = peerDetailRows(bare, labels);
        QCOMPARE(rows[0].value, QString());
        QCOMPARE(rows[1].value, QString());
        QCOMPARE(rows[2].image, OptStr());
    }

    // Two labels that read the same (one translation for two words) still
    // show each row's own value.
    void detailRowsWithEqualLabels()
    {
        const std::array<QString, 3> labels{u"Same"_qs, u"Same"_qs, u"Same"_qs};
        auto peer = makePeer(u"7"_qs, u"laptop"_qs);
        const auto rows = peerDetailRows(*peer, labels);
        // With three equal labels nothing but the row's position can choose its value, so a lookup
        // by label text would fail here.
        QCOMPARE(rows[0].value, u"laptop"_qs);
        QCOMPARE(rows[1].value, u"10.0.0.7"_qs);
        QVERIFY(!rows[0].isImageRow && !rows[1].isImageRow && rows[2].isImageRow);
    }

    void modelRowsAndRoles()
    {
        ZanPeerListModel model(LocalisedStrings::myDeviceIndicator());
        // Checks the model's structure at each signal, such as row counts that do not match an
        // announced insertion, and turns a breach into a test failure. It is attached before the
        // first rows so that it sees them arrive.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPeers({ownDevice(), makePeer(u"2"_qs, u"alpha"_qs, u"connected"_qs, u"Direct"_qs),
                        makePeer(u"3"_qs, u"beta"_qs, u"pending"_qs)});
        QCOMPARE(shownNames(model),
                 (QStringList{u"my-machine "_qs + LocalisedStrings::myDeviceIndicator(), u"alpha"_qs, u"beta"_qs}));
        // The own row takes a fixed image instead of the status rule; by that rule its absent
        // status would give device-notconnected.
        QCOMPARE(model.index(0).data(ZanPeerListModel::StateImageRole).toString(), u"device-me"_qs);
        QVERIFY(model.index(0).data(ZanPeerListModel::IsOwnDeviceRole).toBool());
        // The own device has no id, so this role reads as empty and cannot be used to look its row
        // up.
        QCOMPARE(model.index(0).data(ZanPeerListModel::PeerIdRole).toString(), QString());
        QCOMPARE(model.index(1).data(ZanPeerListModel::StateImageRole).toString(), u"device-connected-direct"_qs);
        QCOMPARE(model.index(2).data(ZanPeerListModel::StateImageRole).toString(), u"device-notconnected"_qs);
        QCOMPARE(model.index(2).data(ZanPeerListModel::AddressTextRole).toString(), u"10.0.0.3"_qs);
        QCOMPARE(model.rowOfPeer(u"3"_qs), 2);
        QCOMPARE(model.rowOfPeer(u"9"_qs), -1);
        // There are three rows, so 3 is the first row past the end. Out of range gives null, which
        // callers must check.
        QVERIFY(!model.peerAt(3));
        QVERIFY(!model.peerAt(-1));
    }

    // A change to one peer reports that row only; an added or removed peer
    // is one insertion or removal, never a reset.
    void modelUpdatesByDiff()
    {
        ZanPeerListModel model(u"(me)"_qs);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto own = ownDevice();
        auto a = makePeer(u"2"_qs, u"a"_qs);
        auto b = makePeer(u"3"_qs, u"b"_qs);
        auto c = makePeer(u"4"_qs, u"c"_qs);
        model.setPeers({own, a, b, c});

        // The spies are attached after the first setPeers(), so its rows are not among the counts
        // below.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // The network model updates its records in place.
        b->status = u"pending"_qs;
        // The list holds the same pointers as before and b was changed through one of them.
        // Comparing pointers, or a stored pointer's fields, would find no difference, so the model
        // has to remember what it last showed.
        model.setPeers({own, a, b, c});
        QCOMPARE(changed.size(), 1);
        // The first two arguments of dataChanged are the first and last index. Both are row 2,
        // because the own device is row 0 and a is row 1.
        QCOMPARE(changed[0][0].toModelIndex().row(), 2);
        QCOMPARE(changed[0][1].toModelIndex().row(), 2);
        QCOMPARE(model.index(2).data(ZanPeerListModel::StateImageRole).toString(), u"device-notconnected"_qs);

        changed.clear();
        model.setPeers({own, a, b, c});
        QCOMPARE(changed.size(), 0);

        auto d = makePeer(u"5"_qs, u"bb"_qs);
        model.setPeers({own, a, b, d, c});
        QCOMPARE(inserted.size(), 1);
        // Argument 0 of rowsInserted is the parent and argument 1 the first new row. d goes in
        // after b at row 2, so it becomes row 3.
        QCOMPARE(inserted[0][1].toInt(), 3);
        QCOMPARE(shownNames(model).mid(1), (QStringList{u"a"_qs, u"b"_qs, u"bb"_qs, u"c"_qs}));

        // a and c are not neighbours (rows 1 and 4), so they cannot go in one removal and two are
        // expected.
        model.setPeers({own, b, d});
        QCOMPARE(removed.size(), 2);
        QCOMPARE(shownNames(model).mid(1), (QStringList{u"b"_qs, u"bb"_qs}));

        // A rename that re-sorts the list moves the one row.
        b->name = u"zz"_qs;
        // setPeers() keeps the order it is given; the new sorted order comes from the caller, and
        // the model only works out the move that leads to it.
        model.setPeers({own, d, b});
        QCOMPARE(moved.size(), 1);
        QCOMPARE(shownNames(model).mid(1), (QStringList{u"bb"_qs, u"zz"_qs}));
        QCOMPARE(reset.size(), 0);
        // The moved row must also report its new name. The spy was last cleared before the
        // insertion, so only a lower bound is checked.
        QVERIFY(changed.size() >= 1);
    }

    void modelEdgeCases()
    {
        ZanPeerListModel model(u"(me)"_qs);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto own = ownDevice();
        auto a = makePeer(u"2"_qs, u"a"_qs);
        // A peer listed twice, a null entry and a peer without any field.
        auto bare = std::make_shared<Peer>();
        // The null entry is dropped, while both mentions of a and the peer without an id keep
        // their rows: 1 + 2 + 1 = 4. The bare peer is therefore row 3.
        model.setPeers({own, a, nullptr, a, bare});
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(3).data().toString(), QString());
        QCOMPARE(model.index(3).data(ZanPeerListModel::StateImageRole).toString(), u"device-notconnected"_qs);
        // Takes away one of two rows with the same id together with the row without an id, so the
        // diff must cope with ids that are not unique.
        model.setPeers({own, a});
        QCOMPARE(model.rowCount(), 2);
        // An empty list leaves no own row either; that row exists only because the caller passes
        // it. The next call fills the model again from nothing.
        model.setPeers({});
        QCOMPARE(model.rowCount(), 0);
        model.setPeers({own});
        QCOMPARE(shownNames(model), QStringList{u"my-machine (me)"_qs});
    }

    // Thousands of peers in reverse order: one reset rather than thousands
    // of moves, and the right order after it.
    void modelLargeReorder()
    {
        ZanPeerListModel model(u"(me)"_qs);
        // In this mode the tester only logs a breach, so the comparisons below decide whether the
        // test passes.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QList<std::shared_ptr<Peer>> peers{ownDevice()};
        // Ids run from 2 to 3001. Names are padded to five digits, p00000 to p02999, so sorting
        // them as text gives the same order as sorting by number.
        for (int i = 0; i < 3000; ++i)
            peers << makePeer(QString::number(i + 2), u"p%1"_qs.arg(i, 5, 10, QLatin1Char('0')));
        model.setPeers(peers);
        QCOMPARE(model.rowCount(), 3001);
        // The own device stays in front and only the others are turned round: the loop stops
        // before index 0, so peers[1], named p00000, lands at row 3000.
        QList<std::shared_ptr<Peer>> reversed{peers.first()};
        for (qsizetype i = peers.size() - 1; i > 0; --i)
            reversed << peers[i];
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setPeers(reversed);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.index(1).data().toString(), u"p02999"_qs);
        QCOMPARE(model.index(3000).data().toString(), u"p00000"_qs);
    }

    // A change of peers in place reports exactly their rows, in every ZAN
    // list that shows them, and nothing in the others.
    void refreshReportsTheChangedRows()
    {
        DataManagerFixture fixture;
        ZanPeerListModel z(u"(me)"_qs);
        ZanPeerListModel y(u"(me)"_qs);
        QAbstractItemModelTester testerZ(&z, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester testerY(&y, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fixture.manager->clientModelChange(json(twoZans));
        z.refresh(*fixture.manager, u"z"_qs);
        y.refresh(*fixture.manager, u"y"_qs);
        // The idle p6 is left out, and the own row is built from the global machineName plus the
        // indicator.
        QCOMPARE(shownNames(z), (QStringList{u"me (me)"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}));
        // The ZAN lists p7 before p3, yet c comes before g: refresh() sorts by name, while
        // setPeers() takes the order as given.
        QCOMPARE(shownNames(y), (QStringList{u"me (me)"_qs, u"c"_qs, u"g"_qs}));
        ModelSignals seenZ(z);
        ModelSignals seenY(y);
        // Runs one change through the manager, refreshes both lists and returns what they
        // signalled, with y's words prefixed. "change 3 4" names the first and last row. Both logs
        // are cleared first, so the result belongs to this change alone; the manager and both
        // models keep their state from step to step, so the order of the steps matters.
        const auto step = [&](const char *change) {
            seenZ.words.clear();
            seenY.words.clear();
            fixture.manager->clientModelChange(json(change));
            z.refresh(*fixture.manager, u"z"_qs);
            y.refresh(*fixture.manager, u"y"_qs);
            QStringList words = seenZ.words;
            for (const QString &word : std::as_const(seenY.words))
                words << u"y: "_qs + word;
            // Signals tell only which rows were reported. Comparing with a fresh list also finds a
            // row whose content is out of date; the extra word then makes the caller's comparison
            // fail at the step that caused it.
            if (shownRows(z) != freshRows(*fixture.manager, u"z"_qs)
                || shownRows(y) != freshRows(*fixture.manager, u"y"_qs))
                words << u"not as read afresh"_qs;
            return words;
        };

        // p2 is b, shown at row 2 after the own device and a.
        QCOMPARE(step("{'peers':{'p2':{'connection_type':'Direct'}}}"), QStringList{u"change 2 2"_qs});
        QCOMPARE(z.index(2).data(ZanPeerListModel::StateImageRole).toString(), u"device-connected-direct"_qs);
        // Two rows apart; a peer in both lists.
        QCOMPARE(step("{'peers':{'p1':{'ip':'10.1.0.2'},'p5':{'ip':'10.1.0.6'}}}"),
                 (QStringList{u"change 1 1"_qs, u"change 5 5"_qs}));
        // The same peer sits at different rows: c is row 3 in z but row 1 in y, where it is the
        // first peer.
        QCOMPARE(step("{'peers':{'p3':{'connection_type':'Indirect'}}}"),
                 (QStringList{u"change 3 3"_qs, u"y: change 1 1"_qs}));
        // Neighbours in one report.
        QCOMPARE(step("{'peers':{'p3':{'ip':'10.1.0.4'},'p4':{'ip':'10.1.0.5'}}}"),
                 (QStringList{u"change 3 4"_qs, u"y: change 1 1"_qs}));
        // What no row shows: a peer's other fields, an idle peer, a ZAN's
        // own fields but its address and list, a broker.
        QCOMPARE(step("{'peers':{'p1':{'lastSeen':'now'},'p6':{'ip':'10.1.0.7'}}}"), QStringList());
        // A full reading makes the own row afresh: a row that changes
        // nothing shown but is told (a refresh of changed rows alone tells
        // only the peers' rows).
        QCOMPARE(step("{'brokers':{'k':{'id':'k'}}}"), (QStringList{u"change 0 0"_qs, u"y: change 0 0"_qs}));
        // From "idle" to "off" the peer is not listed before or after, so the set of rows stays
        // the same and nothing is reported.
        QCOMPARE(step("{'peers':{'p6':{'status':'off'}}}"), QStringList());
        // The other ZAN's peer.
        QCOMPARE(step("{'peers':{'p7':{'ip':'10.2.0.8'}}}"), QStringList{u"y: change 2 2"_qs});
        QCOMPARE(z.index(1).data(ZanPeerListModel::AddressTextRole).toString(), u"10.1.0.2"_qs);

        // The devices are read whole when the ZAN, the global record or the
        // row set may change, and end as read afresh; the other ZAN's list
        // only when it may change too.
        QCOMPARE(step("{'zans':{'z':{'ip':'10.1.0.9','peers':['p1','p2','p3','p4','p5','p6']}}}"),
                 QStringList{u"change 0 0"_qs});
        // Both lists show the machine's name in their own row, so a change to the global record
        // reaches both.
        QCOMPARE(step("{'global':{'machineName':'mine'}}"), (QStringList{u"change 0 0"_qs, u"y: change 0 0"_qs}));
        // b stops being connected and leaves the list. Removals are signalled before the own row's
        // change.
        QCOMPARE(step("{'peers':{'p2':{'status':'off'}}}"), (QStringList{u"remove 2 2"_qs, u"change 0 0"_qs}));
        // With b gone, z shows a, c, d and e at rows 1 to 4, so f goes in at row 5.
        QCOMPARE(step("{'peers':{'p6':{'status':'connected'}}}"), (QStringList{u"change 0 0"_qs, u"insert 5 5"_qs}));
        QCOMPARE(step("{'peers':{'p7':{'status':'off'}}}"), (QStringList{u"y: remove 2 2"_qs, u"y: change 0 0"_qs}));
        // Renaming a to x sends it from the front to the end. The model gets there by moving c, d,
        // e and f up one row each, which leaves x at row 5, where its new text is then reported.
        QCOMPARE(step("{'peers':{'p1':{'name':'x'}}}"),
                 (QStringList{u"change 0 0"_qs, u"move 2 1"_qs, u"move 3 2"_qs, u"move 4 3"_qs, u"move 5 4"_qs,
                              u"change 5 5"_qs}));
        QCOMPARE(shownNames(z), (QStringList{u"mine (me)"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"x"_qs}));
        // p8 is in no ZAN's list yet. A peer new to the manager makes both lists read everything,
        // but only the own rows are told.
        QCOMPARE(step("{'peers':{'p8':{'id':'p8','name':'h','status':'connected'}}}"),
                 (QStringList{u"change 0 0"_qs, u"y: change 0 0"_qs}));
        // p7 is off and stays hidden, so y shows c at row 1 and the new h goes in at row 2.
        QCOMPARE(step("{'zans':{'y':{'peers':['p7','p3','p8']}}}"),
                 (QStringList{u"y: change 0 0"_qs, u"y: insert 2 2"_qs}));
        // Rows are matched by the id inside the record, not by its key. A new id under p4 is
        // therefore another row: the old one is removed and a new one inserted at the same place.
        QCOMPARE(step("{'peers':{'p4':{'id':'p9'}}}"),
                 (QStringList{u"remove 2 2"_qs, u"change 0 0"_qs, u"insert 2 2"_qs}));

        // Two changes before one refresh.
        seenZ.words.clear();
        // p5 is e at row 3 and p3 is c at row 1. After two changes the list is read whole, so the
        // own row is told as well and joins its neighbour in "change 0 1".
        fixture.manager->clientModelChange(json("{'peers':{'p5':{'ip':'10.1.0.1'}}}"));
        fixture.manager->clientModelChange(json("{'peers':{'p3':{'ip':'10.1.0.3'}}}"));
        z.refresh(*fixture.manager, u"z"_qs);
        QCOMPARE(shownRows(z), freshRows(*fixture.manager, u"z"_qs));
        QCOMPARE(seenZ.words, (QStringList{u"change 0 1"_qs, u"change 3 3"_qs}));
    }

    // Whatever the changes cannot tell reads the devices whole: another
    // ZAN, rows given from elsewhere, the debug switch, a peer listed twice
    // and a name that is absent or empty.
    void refreshReadsWholeWhatChangesCannotTell()
    {
        DataManagerFixture fixture;
        ZanPeerListModel model(u"(me)"_qs);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fixture.manager->clientModelChange(json(twoZans));
        model.refresh(*fixture.manager, u"z"_qs);
        model.refresh(*fixture.manager, u"y"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"y"_qs));
        // These rows do not come from the manager, whose revision has not moved since the last
        // refresh. The next refresh must still replace them, so setPeers() has to void what the
        // model remembers of its source.
        model.setPeers({ownDevice()});
        model.refresh(*fixture.manager, u"y"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"y"_qs));
        // Another data manager at the same revision.
        const std::unique_ptr<PeerDataManager> other = fixture.log.makeDataManager();
        other->clientModelChange(json("{'zans':{'y':{'id':'y','ip':'10.3.0.1'}}}"));
        // Makes sure the case is the intended one: with equal revisions and the same ZAN id, only
        // the manager itself tells the two sources apart.
        QCOMPARE(other->revision(), fixture.manager->revision());
        model.refresh(*other, u"y"_qs);
        QCOMPARE(shownRows(model), freshRows(*other, u"y"_qs));
        // This manager's y lists no peers, so only the own row is left.
        QCOMPARE(model.rowCount(), 1);
        model.refresh(*fixture.manager, u"y"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"y"_qs));

        // The debug switch: every peer of the ZAN, the addresses' debug form.
        fixture.log.debug = true;
        model.refresh(*fixture.manager, u"z"_qs);
        // The own row plus all six peers: with debug on, the idle p6 is listed too.
        QCOMPARE(model.rowCount(), 7);
        // The model's switch is separate from the fixture's: the fixture's decides which peers are
        // listed, this one the form of the address. No data changes between the two refreshes, so
        // the switch alone must bring the new text.
        model.setDebug(true);
        model.refresh(*fixture.manager, u"z"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"z"_qs, true));
        fixture.log.debug = false;
        model.setDebug(false);
        model.refresh(*fixture.manager, u"z"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"z"_qs));

        // A peer listed twice: both of its rows follow it.
        fixture.manager->clientModelChange(json("{'zans':{'z':{'peers':['p1','p2','p1']}}}"));
        model.refresh(*fixture.manager, u"z"_qs);
        // Both rows of the doubled peer stand together, since sorting goes by name and not by
        // place in the ZAN's list.
        QCOMPARE(shownNames(model), (QStringList{u"me (me)"_qs, u"a"_qs, u"a"_qs, u"b"_qs}));
        fixture.manager->clientModelChange(json("{'peers':{'p1':{'ip':'10.9.9.9'}}}"));
        model.refresh(*fixture.manager, u"z"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"z"_qs));

        // An empty name and an absent one read alike but sort apart: a
        // rename between them keeps the order right.
        fixture.manager->clientModelChange(json("{'zans':{'z':{'peers':['p1','p2','p3']}},"
                                                "'peers':{'p10':{'id':'p10','status':'connected'}}}"));
        // p10 gets its record in one change and its place in the list in the next, still without a
        // name.
        fixture.manager->clientModelChange(json("{'zans':{'z':{'peers':['p1','p2','p3','p10']}}}"));
        model.refresh(*fixture.manager, u"z"_qs);
        // An absent name sorts last, after a, b and c at rows 1 to 3.
        QCOMPARE(model.rowOfPeer(u"p10"_qs), 4);
        // Gives p10 an empty name and lists p4 in the same change, so the set of rows grows while
        // p10 has to move to its new place.
        fixture.manager->clientModelChange(
            json("{'zans':{'z':{'peers':['p1','p2','p3','p10','p4']}},"
                 "'peers':{'p10':{'name':''},'p4':{'id':'p4','name':'d','status':'connected'}}}"));
        model.refresh(*fixture.manager, u"z"_qs);
        // An empty name sorts before every other one, so p10 goes to the front although its row
        // looks the same as before.
        QCOMPARE(model.rowOfPeer(u"p10"_qs), 1);
        fixture.manager->clientModelChange(json("{'peers':{'p10':{'ip':'10.1.0.10'}}}"));
        model.refresh(*fixture.manager, u"z"_qs);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"z"_qs));
        // The way back from an empty name to a real one: "zz" comes after a, b, c and d, which
        // makes it row 5.
        fixture.manager->clientModelChange(json("{'peers':{'p10':{'name':'zz'}}}"));
        model.refresh(*fixture.manager, u"z"_qs);
        QCOMPARE(model.rowOfPeer(u"p10"_qs), 5);
        QCOMPARE(shownRows(model), freshRows(*fixture.manager, u"z"_qs));
    }

    void debugAddresses()
    {
        ZanPeerListModel model(u"(me)"_qs);
        auto a = makePeer(u"2"_qs, u"a"_qs);
        model.setPeers({ownDevice(), a});
        model.setDebug(true);
        // Attached after setDebug(), so it counts only what the next setPeers() reports. The
        // peers' fields are the same as before, and the address form alone has to make the rows
        // count as changed.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setPeers({ownDevice(), a});
        QCOMPARE(model.index(1).data(ZanPeerListModel::AddressTextRole).toString(), u"10.0.0.2 - nil"_qs);
        QVERIFY(!changed.isEmpty());
    }
};

// Starts a core application without a GUI. That is enough because the model hands out image names
// as text and no test here makes a widget or a pixmap.
QTEST_GUILESS_MAIN(TestDeviceRows)
#include "test_device_rows.moc"
