// A services window's tabs in less room than their content needs (a small
// screen at scale 2): each tab keeps the size at which it is whole and
// scrolls to its end in the room it has, the tab titles keep their height,
// and the file-transfer tab keeps a row of its lists in view.

#include "DeviceScreenFixture.h"

#include "widgets/HoverBackgroundButton.h"
#include "screens/services/FileTransferServiceViewController.h"
#include "screens/services/ServiceCollectionViewItem.h"
#include "screens/services/ServiceSelectController.h"
#include "screens/services/ServicesTabViewController.h"
#include "screens/services/TransferTableViewController.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class TestTabScrolling : public QObject
{
    Q_OBJECT
    std::unique_ptr<DeviceScreenFixture> f;
    std::unique_ptr<ServicesTabViewController> tabs;

    // The scroll area around the selected tab's content.
    QScrollArea *scroller() const
    {
        QWidget *content = tabs->tabController(tabs->selectedIndex());
        for (QWidget *up = content; up; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(up))
                return area;
        }
        return nullptr;
    }

    void open(int type)
    {
        if (type >= 0)
            tabs->addServiceTab(ServiceType(type));
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        f = std::make_unique<DeviceScreenFixture>();
        tabs = std::make_unique<ServicesTabViewController>(f->hub.get(), f->peer("p-a"));
        tabs->show();
    }
    void cleanup()
    {
        tabs.reset();
        f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aTabScrollsToItsEnd_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("room");
        // 632 x 324 points less the bar: the fitted window on 1280 x 720 at 2.
        QTest::newRow("grid, two rows of two") << -1 << QSize(632, 236);
        QTest::newRow("grid, very low") << -1 << QSize(760, 120);
        QTest::newRow("chat") << int(ServiceType::Chat) << QSize(632, 150);
        QTest::newRow("file transfer") << int(ServiceType::FileTransfer) << QSize(632, 150);
        QTest::newRow("cameras") << int(ServiceType::IoTCamera) << QSize(632, 150);
    }

    void aTabScrollsToItsEnd()
    {
        QFETCH(int, type);
        QFETCH(QSize, room);
        tabs->resize(room);
        open(type);
        QScrollArea *area = scroller();
        QVERIFY(area);
        QWidget *content = area->widget();
        QCOMPARE(content, tabs->tabController(tabs->selectedIndex()));
        const int viewport = area->viewport()->height();
        QVERIFY(content->height() > viewport);
        // In less room the content keeps the height at which it is whole.
        QVERIFY(content->minimumHeight() > viewport);
        QCOMPARE(content->height(), content->minimumHeight());
        // Its end can be scrolled into view.
        QScrollBar *bar = area->verticalScrollBar();
        QCOMPARE(bar->maximum(), content->height() - viewport);
        bar->setValue(bar->maximum());
        QCOMPARE(content->mapTo(area->viewport(), QPoint(0, content->height())).y(), viewport);
        // The tab titles keep their height.
        const QTabBar *titles = tabs->findChild<QTabBar *>();
        QVERIFY(titles->height() >= titles->sizeHint().height());
    }

    void theGridsSecondRowIsReachable()
    {
        tabs->resize(632, 236);
        QCoreApplication::processEvents();
        auto *grid = qobject_cast<ServiceSelectController *>(tabs->tabController(0));
        QVERIFY(grid);
        const QRect last(grid->item(3)->mapTo(grid, QPoint(0, 0)), grid->item(3)->size());
        QVERIFY(last.top() > ServiceCollectionViewItem::tileHeight); // a second row
        QVERIFY(grid->rect().contains(last));
        QCOMPARE(grid->height(), ServiceSelectController::minimumHeightForWidth(grid->width()));
    }

    void aWideEnoughGridNeedsNoScrolling()
    {
        tabs->resize(760, 300);
        QCoreApplication::processEvents();
        QScrollArea *area = scroller();
        QVERIFY(area);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QCOMPARE(area->widget()->height(), area->viewport()->height());
    }

    void theTransferListsKeepARowInView_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("the small screen") << 236;
        QTest::newRow("the window's minimum") << 310;
        QTest::newRow("the default") << 470;
    }

    void theTransferListsKeepARowInView()
    {
        QFETCH(int, height);
        tabs->resize(632, height);
        open(int(ServiceType::FileTransfer));
        auto *tab = qobject_cast<FileTransferServiceViewController *>(tabs->tabController(tabs->selectedIndex()));
        QVERIFY(tab);
        const QScrollArea *area = scroller();
        const QRect lists(tab->transferTabController()->mapTo(area->viewport(), QPoint(0, 0)),
                          tab->transferTabController()->size());
        // Unscrolled: a row of the lists shows, below their tab bar.
        QVERIFY(lists.top() < area->viewport()->height());
        QVERIFY(lists.height() >= TransferTableViewController::rowHeight);
        const QRect button(tab->selectButton()->mapTo(tab, QPoint(0, 0)), tab->selectButton()->size());
        QVERIFY(button.bottom() < lists.top());
        // At least their tab bar and the top of a row, unscrolled; the rest
        // of the row is a short scroll away.
        QVERIFY(area->viewport()->height() - lists.top() >= 40);
        QVERIFY(area->widget()->height() - lists.bottom() <= 12);
    }
};

QTEST_MAIN(TestTabScrolling)
#include "test_tab_scrolling.moc"
