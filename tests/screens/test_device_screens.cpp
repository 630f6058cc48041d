// The ZAN-detail and peer-detail screens driven through the notifications
// and clicks they answer, against the real hub and data manager and a fake
// agent: rows and top bar, the services control against the hub's states
// (clicked, and pressed as an accessible button),
// closing, reopening a row after Back, the top-bar rule while a screen is
// shown over the ZAN detail, the peer's rows and debug text.

#include "DeviceScreenFixture.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/HoverRowTableView.h"
#include "screens/PeerDetailController.h"
#include "screens/PeerRowDelegate.h"
#include "screens/ZanDetailController.h"
#include "screens/models/ZanPeerListModel.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using SC = DeviceRowRules::ServiceControl;

class TestDeviceScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeviceScreenFixture> f;

    ZanDetailController *openZan(const char *zanId)
    {
        auto *screen = new ZanDetailController(f->scenes);
        for (const auto &zan : f->data.getZANs(false)) {
            if (zan->id == QString::fromLatin1(zanId))
                screen->setZan(zan);
        }
        if (!f->root->present(screen))
            qFatal("the screen was not presented");
        f->runQueue();
        return screen;
    }

    SC controlOf(ZanDetailController *screen, int row)
    {
        // The control the delegate paints, read through its button hit test
        // and the spinner layer.
        const QString id = screen->peerModel()->index(row).data(ZanPeerListModel::PeerIdRole).toString();
        if (screen->spinnerForPeer(id))
            return SC::Spinner;
        HoverRowTableView *table = screen->peerTable();
        const QModelIndex index = screen->peerModel()->index(row);
        const QRect rect = table->visualRect(index);
        const QPoint centre =
            screen->rowDelegate()->geometryFor(index, rect).control.translated(rect.topLeft()).center();
        if (screen->rowDelegate()->serviceButtonRowAt(centre) != row)
            return SC::None;
        return f->hub->isConnectedToPeer(*screen->peerModel()->peerAt(row)) ? SC::ButtonConnected : SC::Button;
    }

    void clickRow(ZanDetailController *screen, int row)
    {
        HoverRowTableView *table = screen->peerTable();
        const QRect rect = table->visualRect(screen->peerModel()->index(row));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
    }

    void clickServiceButton(ZanDetailController *screen, int row)
    {
        HoverRowTableView *table = screen->peerTable();
        const QModelIndex index = screen->peerModel()->index(row);
        const QRect rect = table->visualRect(index);
        const QPoint centre =
            screen->rowDelegate()->geometryFor(index, rect).control.translated(rect.topLeft()).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    }

    // The row's cell as a screen reader that starts now reads the table.
    static QAccessibleInterface *accessibleCell(ZanDetailController *screen, int row)
    {
        HoverRowTableView *table = screen->peerTable();
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(table))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(table);
        return list && list->tableInterface() ? list->tableInterface()->cellAt(row, 0) : nullptr;
    }

private slots:
    void init() { f = std::make_unique<DeviceScreenFixture>(); }
    void cleanup()
    {
        f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void rowsAndTopBar()
    {
        ZanDetailController *screen = openZan("z1");
        QCOMPARE(screen->peerModel()->rowCount(), 3);
        QCOMPARE(screen->peerModel()->index(0).data().toString(),
                 u"my-box "_qs + LocalisedStrings::myDeviceIndicator());
        QCOMPARE(screen->peerModel()->index(0).data(ZanPeerListModel::StateImageRole).toString(), u"device-me"_qs);
        QCOMPARE(screen->peerModel()->index(0).data(ZanPeerListModel::AddressTextRole).toString(), u"10.0.0.9"_qs);
        // A peer's name is shown as it came: plain text, no markup read.
        QCOMPARE(screen->peerModel()->index(1).data().toString(), u"<b>Ann</b>"_qs);
        QCOMPARE(f->lastTitle(), u"home.zan"_qs);
        QCOMPARE(f->lastDetail(), u"2 "_qs + LocalisedStrings::devices());
        QVERIFY(screen->searchField()->isHidden());

        // A change that keeps the ZAN: new rows, new top bar.
        f->data.clientModelChange(TestSupport::json(
            "{'zans':{'z1':{'id':'z1','peers':['p-b']}},'peers':{'p-b':{'id':'p-b','name':'Benedict'}}}"));
        f->runQueue();
        QCOMPARE(screen->peerModel()->rowCount(), 2);
        QCOMPARE(screen->peerModel()->index(1).data().toString(), u"Benedict"_qs);
        QCOMPARE(f->lastDetail(), u"1 "_qs + LocalisedStrings::device());
    }

    void ownDeviceAlone()
    {
        ZanDetailController *screen = openZan("z2");
        QCOMPARE(screen->peerModel()->rowCount(), 1);
        QCOMPARE(f->lastDetail(), u"0 "_qs + LocalisedStrings::devices());
        clickRow(screen, 0);
        QCOMPARE(f->stack->top(), screen);
    }

    void serviceControlFollowsTheHub()
    {
        ZanDetailController *screen = openZan("z1");
        // No service model yet: no control on any row.
        QCOMPARE(controlOf(screen, 0), SC::None);
        QCOMPARE(controlOf(screen, 1), SC::None);

        f->change("{'active':false,'peers':[]}");
        f->runQueue();
        QCOMPARE(controlOf(screen, 1), SC::None);

        f->change("{'active':true,'peers':[]}");
        f->runQueue();
        QCOMPARE(controlOf(screen, 0), SC::None);
        QCOMPARE(controlOf(screen, 1), SC::Button);
        QCOMPARE(controlOf(screen, 2), SC::Button);

        // The button starts a connect; the row does not open.
        f->sent();
        clickServiceButton(screen, 1);
        f->runQueue();
        QCOMPARE(f->stack->top(), screen);
        const auto sent = f->sentSummary();
        QCOMPARE(sent, QStringList{u"service-connect {\"address\":\"10.0.0.1\"}"_qs});
        QCOMPARE(controlOf(screen, 1), SC::Spinner);
        QCOMPARE(controlOf(screen, 2), SC::Button);

        // The agent lists the peer: the window opens, the button is lit.
        f->change("{'active':true,'peers':['p-a']}");
        f->runQueue();
        QVERIFY(!screen->spinnerForPeer(u"p-a"_qs));
        QCOMPARE(controlOf(screen, 1), SC::ButtonConnected);
        QVERIFY(f->ui.calls.contains(u"p-a made"_qs));

        // Services no longer active: the controls go at the next reload.
        f->change("{'active':false,'peers':['p-a']}");
        f->data.clientModelChange(TestSupport::json("{'peers':{'p-a':{'id':'p-a'}}}"));
        f->runQueue();
        QCOMPARE(controlOf(screen, 1), SC::None);
    }

    void serviceButtonIsAnAccessibleButton()
    {
        ZanDetailController *screen = openZan("z1");
        // No control yet: no button on any row.
        QCOMPARE(accessibleCell(screen, 1)->childCount(), 0);
        f->change("{'active':true,'peers':[]}");
        f->runQueue();
        // The own device has none; a peer's is where the click lands.
        QAccessibleInterface *own = accessibleCell(screen, 0);
        QVERIFY(own);
        QCOMPARE(own->childCount(), 0);
        QVERIFY(!own->child(0));
        QAccessibleInterface *peer = accessibleCell(screen, 1);
        QVERIFY(peer);
        QCOMPARE(peer->childCount(), 1);
        QAccessibleInterface *button = peer->child(0);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::PushButton);
        QCOMPARE(button->text(QAccessible::Name), LocalisedStrings::services());
        HoverRowTableView *table = screen->peerTable();
        const QModelIndex index = screen->peerModel()->index(1);
        const QRect rect = table->visualRect(index);
        const QRect control = screen->rowDelegate()->geometryFor(index, rect).control.translated(rect.topLeft());
        QCOMPARE(button->rect(), QRect(table->viewport()->mapToGlobal(control.topLeft()), control.size()));

        // Pressed, it starts the connect a click starts; the row does not open.
        f->sent();
        QVERIFY(button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        f->runQueue();
        QCOMPARE(f->stack->top(), screen);
        QCOMPARE(f->sentSummary(), QStringList{u"service-connect {\"address\":\"10.0.0.1\"}"_qs});
        QCOMPARE(controlOf(screen, 1), SC::Spinner);
        // While the spinner stands in its place there is no button to press,
        // and a press that comes for it anyway starts nothing.
        QCOMPARE(accessibleCell(screen, 1)->childCount(), 0);
        screen->rowDelegate()->pressPaintedButton(table, index, 0);
        f->runQueue();
        QCOMPARE(f->sentSummary(), QStringList{});
    }

    void closesWhenTheZanGoes()
    {
        ZanDetailController *screen = openZan("z1");
        QPointer<ZanDetailController> watched(screen);
        const int appeared = f->root->appeared;
        f->data.clientModelChange(TestSupport::json("{'brokers':{'b1':{'id':'b1','zans':['z2']}}}"));
        QVERIFY(!f->data.doesZANexist(u"z1"_qs));
        f->runQueue();
        QCOMPARE(f->stack->top(), f->root);
        QCOMPARE(f->root->appeared, appeared + 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }

    void closesWhenThePowerGoesOff()
    {
        ZanDetailController *screen = openZan("z1");
        Q_UNUSED(screen);
        const int appeared = f->root->appeared;
        f->data.clientModelChange(TestSupport::json("{'global':{'status':'off'}}"));
        // At once, before any queued block runs.
        QCOMPARE(f->stack->top(), f->root);
        QCOMPARE(f->root->appeared, appeared + 1);
        f->runQueue();
    }

    // After Back, a click on the same row opens it again.
    void sameRowOpensAgainAfterBack()
    {
        ZanDetailController *screen = openZan("z1");
        clickRow(screen, 2);
        auto *detail = qobject_cast<PeerDetailController *>(f->stack->top());
        QVERIFY(detail);
        QCOMPARE(detail->peer()->id, std::optional<QString>(u"p-b"_qs));
        QCOMPARE(f->lastTitle(), u"Ben"_qs);
        QCOMPARE(f->lastDetail(), QString());
        detail->onBack();
        QCOMPARE(f->stack->top(), screen);
        QCOMPARE(f->lastTitle(), u"home.zan"_qs);
        clickRow(screen, 2);
        QVERIFY(qobject_cast<PeerDetailController *>(f->stack->top()));
        // A click past the last row opens nothing.
        f->stack->top()->dismiss();
        screen->rowClicked(3);
        screen->rowClicked(-1);
        QCOMPARE(f->stack->top(), screen);
    }

    // A power change while the peer's details are in front leaves the
    // peer's title alone, through later model changes too.
    void onlyTheFrontScreenWritesTheTopBar()
    {
        ZanDetailController *screen = openZan("z1");
        clickRow(screen, 1);
        QVERIFY(qobject_cast<PeerDetailController *>(f->stack->top()));
        QCOMPARE(f->lastTitle(), u"<b>Ann</b>"_qs);
        f->recorder.clear();
        NotificationCenter::defaultCenter().post(AppNotifications::PeerPowerStatusOn);
        QVERIFY(!screen->canUpdateTopBar());
        f->data.clientModelChange(TestSupport::json("{'peers':{'p-b':{'id':'p-b','name':'Bert'}}}"));
        f->runQueue();
        f->clock.queue.advance(2500);
        QCOMPARE(f->lastTitle(), u"<none>"_qs);
        qobject_cast<PeerDetailController *>(f->stack->top())->onBack();
        QCOMPARE(f->lastTitle(), u"home.zan"_qs);
    }

    void peerDetailRowsFollowTheModel()
    {
        ZanDetailController *screen = openZan("z1");
        f->data.clientModelChange(TestSupport::json("{'peers':{'p-a':{'id':'p-a','connection_type':'Direct'}}}"));
        clickRow(screen, 1);
        auto *detail = qobject_cast<PeerDetailController *>(f->stack->top());
        QVERIFY(detail);
        QCOMPARE(detail->labelCell(0)->text(), LocalisedStrings::deviceDetailDeviceName() + u":"_qs);
        QCOMPARE(detail->valueCell(0)->text(), u"<b>Ann</b>"_qs);
        QCOMPARE(detail->valueCell(0)->textFormat(), Qt::PlainText);
        QCOMPARE(detail->valueCell(1)->text(), u"10.0.0.1"_qs);
        QVERIFY(!detail->valueCell(2)->pixmap().isNull());
        QCOMPARE(detail->detailsHeading()->text(), LocalisedStrings::deviceDetailHeading());

        f->recorder.clear();
        f->data.clientModelChange(
            TestSupport::json("{'peers':{'p-a':{'id':'p-a','name':'Annie','ip':'10.0.0.7','connection_type':null}}}"));
        QCOMPARE(detail->valueCell(0)->text(), u"Annie"_qs);
        QCOMPARE(detail->valueCell(1)->text(), u"10.0.0.7"_qs);
        // The title is pushed once, at load.
        QCOMPARE(f->lastTitle(), u"<none>"_qs);

        f->setDebug(true);
        NotificationCenter::defaultCenter().post(AppNotifications::ModelChanged);
        QVERIFY(detail->infoTable()->isHidden());
        QVERIFY(!detail->debugField()->isHidden());
        QVERIFY(detail->debugField()->toPlainText().startsWith(u"Peer = "_qs));
        f->setDebug(false);
        NotificationCenter::defaultCenter().post(AppNotifications::ModelChanged);
        QVERIFY(!detail->infoTable()->isHidden());
        QVERIFY(detail->debugField()->isHidden());
    }

    // A long peer name keeps to the table and the bar: cut with "…", whole in
    // the tool tip and the accessible name, and whole again once there is
    // room.
    void peerDetailFitsALongName()
    {
        const QString name = u"<b>Anna</b> iMac with a rather long name that goes on and on past the window"_qs;
        f->data.clientModelChange(TestSupport::json("{'peers':{'p-a':{'id':'p-a','name':'" + name.toUtf8() + "'}}}"));
        ZanDetailController *screen = openZan("z1");
        clickRow(screen, 1);
        auto *detail = qobject_cast<PeerDetailController *>(f->stack->top());
        QVERIFY(detail);
        f->runQueue();
        QLabel *value = detail->valueCell(0);
        const auto fits = [&] {
            const QRect cell(value->mapTo(detail->infoTable(), QPoint(0, 0)), value->size());
            return cell.right() < detail->infoTable()->width()
                   && value->fontMetrics().horizontalAdvance(value->text()) <= value->contentsRect().width();
        };
        QVERIFY(fits());
        QVERIFY(value->text().endsWith(QChar(0x2026)));
        QCOMPARE(value->accessibleName(), name);
        QVERIFY(value->toolTip().contains(u"&lt;b&gt;Anna"_qs));

        f->area.resize(2400, f->area.height());
        QCoreApplication::processEvents();
        QVERIFY(fits());
        QCOMPARE(value->text(), name);
    }

    void peerDetailClosesWhenThePeerGoes()
    {
        ZanDetailController *screen = openZan("z1");
        clickRow(screen, 2);
        QVERIFY(qobject_cast<PeerDetailController *>(f->stack->top()));
        f->recorder.clear();
        f->data.clientModelChange(TestSupport::json("{'zans':{'z1':{'id':'z1','peers':['p-a']}}}"));
        QCOMPARE(f->stack->top(), screen);
        QCOMPARE(f->lastTitle(), u"home.zan"_qs);
    }

    void debugAddressLine()
    {
        f->setDebug(true);
        ZanDetailController *screen = openZan("z1");
        QCOMPARE(screen->peerModel()->index(2).data(ZanPeerListModel::AddressTextRole).toString(),
                 u"10.0.0.2 - nil"_qs);
    }

    // Thousands of peers, some without fields or with unknown states.
    void largeAndOddZan()
    {
        QString peers;
        QString ids;
        int connected = 0;
        for (int i = 0; i < 3000; ++i) {
            connected += i % 3 != 0 && i % 2 == 1;
            const QString id = u"q%1"_qs.arg(i);
            ids += u"'%1',"_qs.arg(id);
            if (i % 3 == 0)
                peers += u"'%1':{'id':'%1'},"_qs.arg(id);
            else
                peers += u"'%1':{'id':'%1','name':'n%2','status':'%3','connection_type':'%4'},"_qs.arg(id).arg(i).arg(
                    i % 2 ? u"connected"_qs : u"weird"_qs, i % 5 ? u"Direct"_qs : u"Sideways"_qs);
        }
        ids.chop(1);
        peers.chop(1);
        const QByteArray change =
            (u"{'zans':{'z1':{'id':'z1','peers':["_qs + ids + u"]}},'peers':{"_qs + peers + u"}}"_qs).toUtf8();
        f->data.clientModelChange(TestSupport::json(change.constData()));
        ZanDetailController *screen = openZan("z1");
        // The connected ones are listed, under this machine's row.
        QCOMPARE(screen->peerModel()->rowCount(), connected + 1);
        QCOMPARE(f->lastDetail(), QString::number(connected) + u" "_qs + LocalisedStrings::devices());
        screen->peerTable()->scrollToBottom();
        QImage image(screen->size(), QImage::Format_ARGB32);
        screen->render(&image);
    }
};

QTEST_MAIN(TestDeviceScreens)
#include "test_device_screens.moc"
