// The device rows of a ZAN's list and a device's detail table: the pure row
// rules as tables, and the peer list model's updates.

#include "core/texts/LocalisedStrings.h"
#include "screens/models/DeviceRowRules.h"
#include "screens/models/PeerDetailRows.h"
#include "screens/models/ZanPeerListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using OptStr = std::optional<QString>;
Q_DECLARE_METATYPE(OptStr)

namespace {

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

} // namespace

class TestDeviceRows : public QObject
{
    Q_OBJECT
private slots:
    void stateImage_data()
    {
        QTest::addColumn<OptStr>("status");
        QTest::addColumn<OptStr>("connection");
        QTest::addColumn<QString>("image");
        const OptStr none;
        const OptStr connected = QStringLiteral("connected");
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
    void stateImage()
    {
        QFETCH(OptStr, status);
        QFETCH(OptStr, connection);
        QFETCH(QString, image);
        QCOMPARE(DeviceRowRules::stateImageName(status, connection), image);
    }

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

    void serviceControl_data()
    {
        using SC = DeviceRowRules::ServiceControl;
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("connected");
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
        QCOMPARE(deviceCountText(1, u"Device"_qs, u"Devices"_qs), u"0 Devices"_qs);
        QCOMPARE(deviceCountText(2, u"Device"_qs, u"Devices"_qs), u"1 Device"_qs);
        QCOMPARE(deviceCountText(3, u"Device"_qs, u"Devices"_qs), u"2 Devices"_qs);
        QCOMPARE(deviceCountText(0, u"Device"_qs, u"Devices"_qs), u"0 Devices"_qs);
        const QString &mine = LocalisedStrings::myDeviceIndicator();
        QCOMPARE(nameText(u"box"_qs, true, mine), u"box "_qs + mine);
        QCOMPARE(nameText(std::nullopt, false, mine), QString());
        QCOMPARE(addressText(u"10.1.1.2"_qs, std::nullopt, false), u"10.1.1.2"_qs);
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
        QCOMPARE(rows[0].value, u"laptop"_qs);
        QCOMPARE(rows[1].value, u"10.0.0.7"_qs);
        QVERIFY(!rows[0].isImageRow && !rows[1].isImageRow && rows[2].isImageRow);
    }

    void modelRowsAndRoles()
    {
        ZanPeerListModel model(LocalisedStrings::myDeviceIndicator());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPeers({ownDevice(), makePeer(u"2"_qs, u"alpha"_qs, u"connected"_qs, u"Direct"_qs),
                        makePeer(u"3"_qs, u"beta"_qs, u"pending"_qs)});
        QCOMPARE(shownNames(model), (QStringList{u"my-machine "_qs + LocalisedStrings::myDeviceIndicator(), u"alpha"_qs, u"beta"_qs}));
        QCOMPARE(model.index(0).data(ZanPeerListModel::StateImageRole).toString(), u"device-me"_qs);
        QVERIFY(model.index(0).data(ZanPeerListModel::IsOwnDeviceRole).toBool());
        QCOMPARE(model.index(0).data(ZanPeerListModel::PeerIdRole).toString(), QString());
        QCOMPARE(model.index(1).data(ZanPeerListModel::StateImageRole).toString(), u"device-connected-direct"_qs);
        QCOMPARE(model.index(2).data(ZanPeerListModel::StateImageRole).toString(), u"device-notconnected"_qs);
        QCOMPARE(model.index(2).data(ZanPeerListModel::AddressTextRole).toString(), u"10.0.0.3"_qs);
        QCOMPARE(model.rowOfPeer(u"3"_qs), 2);
        QCOMPARE(model.rowOfPeer(u"9"_qs), -1);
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

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // The network model updates its records in place.
        b->status = u"pending"_qs;
        model.setPeers({own, a, b, c});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 2);
        QCOMPARE(changed[0][1].toModelIndex().row(), 2);
        QCOMPARE(model.index(2).data(ZanPeerListModel::StateImageRole).toString(), u"device-notconnected"_qs);

        changed.clear();
        model.setPeers({own, a, b, c});
        QCOMPARE(changed.size(), 0);

        auto d = makePeer(u"5"_qs, u"bb"_qs);
        model.setPeers({own, a, b, d, c});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 3);
        QCOMPARE(shownNames(model).mid(1), (QStringList{u"a"_qs, u"b"_qs, u"bb"_qs, u"c"_qs}));

        model.setPeers({own, b, d});
        QCOMPARE(removed.size(), 2);
        QCOMPARE(shownNames(model).mid(1), (QStringList{u"b"_qs, u"bb"_qs}));

        // A rename that re-sorts the list moves the one row.
        b->name = u"zz"_qs;
        model.setPeers({own, d, b});
        QCOMPARE(moved.size(), 1);
        QCOMPARE(shownNames(model).mid(1), (QStringList{u"bb"_qs, u"zz"_qs}));
        QCOMPARE(reset.size(), 0);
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
        model.setPeers({own, a, nullptr, a, bare});
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(3).data().toString(), QString());
        QCOMPARE(model.index(3).data(ZanPeerListModel::StateImageRole).toString(), u"device-notconnected"_qs);
        model.setPeers({own, a});
        QCOMPARE(model.rowCount(), 2);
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
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QList<std::shared_ptr<Peer>> peers{ownDevice()};
        for (int i = 0; i < 3000; ++i)
            peers << makePeer(QString::number(i + 2), u"p%1"_qs.arg(i, 5, 10, QLatin1Char('0')));
        model.setPeers(peers);
        QCOMPARE(model.rowCount(), 3001);
        QList<std::shared_ptr<Peer>> reversed{peers.first()};
        for (qsizetype i = peers.size() - 1; i > 0; --i)
            reversed << peers[i];
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setPeers(reversed);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.index(1).data().toString(), u"p02999"_qs);
        QCOMPARE(model.index(3000).data().toString(), u"p00000"_qs);
    }

    void debugAddresses()
    {
        ZanPeerListModel model(u"(me)"_qs);
        auto a = makePeer(u"2"_qs, u"a"_qs);
        model.setPeers({ownDevice(), a});
        model.setDebug(true);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setPeers({ownDevice(), a});
        QCOMPARE(model.index(1).data(ZanPeerListModel::AddressTextRole).toString(), u"10.0.0.2 - nil"_qs);
        QVERIFY(!changed.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceRows)
#include "test_device_rows.moc"
