// The service grid's tiles per advertised service set, and the hover panel
// they are drawn on.

#include "core/texts/LocalisedStrings.h"
#include "widgets/AppImages.h"
#include "widgets/style/AppColours.h"
#include "screens/services/ServiceCollectionViewItem.h"
#include "screens/services/ServiceTiles.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using Types = QList<std::optional<ServiceType>>;
// QTest::addColumn and QFETCH store each value as a QVariant, so the column type has to be known
// to the meta-type system under this alias.
Q_DECLARE_METATYPE(Types)

class TestServiceTiles : public QObject
{
    Q_OBJECT
private slots:
    // Rows with empty strings are types that still get a filled tile but have no text or picture
    // to show. The type column is an int, and tileTexts casts it back to ServiceType.
    void tileTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("image");
        using LS = QString;
        QTest::newRow("chat") << int(ServiceType::Chat) << LocalisedStrings::serviceNameChat()
                              << LocalisedStrings::serviceDescriptionChat() << "service-chat-icon";
        QTest::newRow("ping") << int(ServiceType::Ping) << LS() << LS() << LS();
        // The speed test repeats its name as the subtitle, while the other named services have a
        // description of their own.
        QTest::newRow("speed test") << int(ServiceType::SpeedTest) << LocalisedStrings::serviceNameSpeedTest()
                                    << LocalisedStrings::serviceNameSpeedTest() << "service-speedtest-icon";
        QTest::newRow("file transfer") << int(ServiceType::FileTransfer) << LocalisedStrings::serviceNameFileTransfer()
                                       << LocalisedStrings::serviceDescriptionFileTransfer()
                                       << "service-file-transfer-icon";
        QTest::newRow("file sharing") << int(ServiceType::FileSharing) << LocalisedStrings::serviceNameFileSharing()
                                      << LocalisedStrings::serviceDescriptionFileSharing()
                                      << "service-file-sharing-icon";
        QTest::newRow("remote desktop") << int(ServiceType::RemoteDesktop)
                                        << LocalisedStrings::serviceNameRemoteDesktop()
                                        << LocalisedStrings::serviceDescriptionRemoteDesktop() << "service-rdp-icon";
        QTest::newRow("screen sharing") << int(ServiceType::ScreenSharing) << LS() << LS() << LS();
        QTest::newRow("ssh") << int(ServiceType::SSH) << LS() << LS() << LS();
        QTest::newRow("iot camera") << int(ServiceType::IoTCamera) << LocalisedStrings::serviceNameIoTCamera()
                                    << LocalisedStrings::serviceDescriptionIoTCamera() << "service-iot-camera-icon";
        // ServiceType::None is a known type and fills its tile, unlike the std::nullopt entry in
        // tileSets_data, which leaves the tile blank.
        QTest::newRow("none") << int(ServiceType::None) << LS() << LS() << LS();
    }
    void tileTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, image);
        // With a single service in the list, tile 0 is the one that describes it.
        const auto t = ServiceTiles::tile(0, {ServiceType(type)});
        QVERIFY(t.filled);
        QCOMPARE(t.type, std::optional<ServiceType>(ServiceType(type)));
        QCOMPARE(t.title, title);
        QCOMPARE(t.subtitle, subtitle);
        // A type without a picture has no image at all; value_or turns that into the empty string
        // the table uses.
        QCOMPARE(t.image.value_or(QString()), image);
        // A filled tile of any type takes the filled colours.
        QCOMPARE(t.offColour, AppColours::serviceTileNormal());
        QCOMPARE(t.hoverColour, AppColours::serviceTileHover());
        if (!image.isEmpty())
            QVERIFY2(!AppImages::icon(image).isNull(), qPrintable(image));
    }

    // Each list of flags needs at least ServiceTiles::tileCount entries, because tileSets reads
    // filled[n] for every tile without a bounds check.
    void tileSets_data()
    {
        QTest::addColumn<Types>("services");
        QTest::addColumn<QList<bool>>("filled");
        QTest::newRow("none advertised") << Types{} << QList<bool>{false, false, false, false};
        QTest::newRow("two") << Types{ServiceType::Chat, ServiceType::FileTransfer}
                             << QList<bool>{true, true, false, false};
        // More services than tiles is valid input: the loop stops at the last tile, so the speed
        // test at position 4 is never asked for.
        QTest::newRow("five: the fifth is not shown")
            << Types{ServiceType::Chat, ServiceType::FileTransfer, ServiceType::IoTCamera, ServiceType::FileSharing,
                     ServiceType::SpeedTest}
            << QList<bool>{true, true, true, true};
        // A service of unknown type takes up tile 0 as a blank, so chat stays at tile 1 and does
        // not move up. Tile n therefore always matches services[n].
        QTest::newRow("unknown type keeps its place")
            << Types{std::nullopt, ServiceType::Chat} << QList<bool>{false, true, false, false};
    }
    void tileSets()
    {
        QFETCH(Types, services);
        QFETCH(QList<bool>, filled);
        // Tiles past the end of the services are asked for too: with two services, tiles 2 and 3
        // must come back blank and not fail.
        for (int n = 0; n < ServiceTiles::tileCount; ++n) {
            const auto t = ServiceTiles::tile(n, services);
            QCOMPARE(t.filled, filled[n]);
            if (!t.filled) {
                QCOMPARE(t.offColour, AppColours::serviceTileBlank());
                // Both colours of a blank tile are equal, so the pointer passing over an empty
                // place changes nothing on screen.
                QCOMPARE(t.hoverColour, AppColours::serviceTileBlank());
                QVERIFY(t.title.isEmpty() && t.subtitle.isEmpty() && !t.image && !t.type);
            } else {
                QCOMPARE(t.type, services[n]);
            }
        }
    }

    // Walks one view through both states. backgroundColour is the hover colour while the pointer
    // is inside and the off colour otherwise, and setting a colour shows only if it belongs to the
    // present state.
    void hoverColours()
    {
        HoverView view;
        // A view that has been given no colours starts out white.
        QCOMPARE(view.backgroundColour(), QColor(Qt::white));
        view.setOffColour(Qt::blue);
        view.setHoverColour(Qt::red);
        QCOMPARE(view.backgroundColour(), QColor(Qt::blue));
        view.mouseEntered();
        QCOMPARE(view.backgroundColour(), QColor(Qt::red));
        // The colour on show repaints at once; the other waits.
        view.setHoverColour(Qt::green);
        QCOMPARE(view.backgroundColour(), QColor(Qt::green));
        // The pointer is still inside, so yellow is only stored; it shows after mouseExited below.
        view.setOffColour(Qt::yellow);
        QCOMPARE(view.backgroundColour(), QColor(Qt::green));
        view.mouseExited();
        QCOMPARE(view.backgroundColour(), QColor(Qt::yellow));
        // The first movement inside turns it to hover.
        view.mouseMoved();
        // No mouseEntered came before this movement, so mouseMoved alone has to set the state as
        // well as the colour.
        QVERIFY(view.isMouseOver());
        QCOMPARE(view.backgroundColour(), QColor(Qt::green));
    }

    void itemShowsPlainTextAndClicks()
    {
        ServiceCollectionViewItem item;
        // The markup is a probe: a label that detected rich text would show a bold Chat, so the
        // format has to be PlainText and the tags stay visible.
        item.setServiceTitle(u"<b>Chat</b>"_qs);
        // An absent subtitle must empty the label, since the same item can be given new contents.
        item.setSubTitle(std::nullopt);
        QCOMPARE(item.serviceTitleField()->text(), u"<b>Chat</b>"_qs);
        QCOMPARE(item.serviceTitleField()->textFormat(), Qt::PlainText);
        QCOMPARE(item.subTitleField()->text(), QString());
        item.setIconName(u"service-chat-icon"_qs);
        QVERIFY(!item.icon()->pixmap().isNull());
        // Taking the name away has to clear the old picture, or the tile would go on showing the
        // previous service's icon.
        item.setIconName(std::nullopt);
        QVERIFY(item.icon()->pixmap().isNull());
        QSignalSpy clicked(&item, &ServiceCollectionViewItem::clicked);
        // The click goes to the item itself at a point near its corner, which shows that the tile
        // takes clicks outside its labels and icon.
        QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicked.size(), 1);
    }

    void aFocusedTileShowsItsFocus()
    {
        // Two tiles of one colour; the keyboard's focus goes from one to the
        // other, and only the tile that has it is drawn with a ring (the
        // pointer's hover plays no part: both colours are the same).
        QWidget grid;
        // Room for two tiles side by side with a gap of 20, so neither covers the edge of the
        // other.
        grid.resize(2 * ServiceCollectionViewItem::tileWidth + 20, ServiceCollectionViewItem::tileHeight);
        ServiceCollectionViewItem first(&grid);
        ServiceCollectionViewItem second(&grid);
        second.move(ServiceCollectionViewItem::tileWidth + 20, 0);
        for (ServiceCollectionViewItem *tile : {&first, &second}) {
            tile->setOffColour(AppColours::serviceTileNormal());
            tile->setHoverColour(AppColours::serviceTileNormal());
        }
        grid.show();
        grid.activateWindow();
        // A widget has the keyboard focus only in the active window, so hasFocus and the ring mean
        // nothing before this.
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        // A point two pixels in from the left edge at half height, where the ring is drawn and the
        // tile's contents do not reach.
        const QPoint edge(2, ServiceCollectionViewItem::tileHeight / 2);
        const auto edgeColour = [&](ServiceCollectionViewItem &tile) {
            // grab returns an image in device pixels, so the point is scaled: at a ratio of 2, x =
            // 2 is read at pixel 4.
            return QColor(tile.grab().toImage().pixel(edge * tile.devicePixelRatioF()));
        };
        first.setFocus(Qt::TabFocusReason);
        QVERIFY(first.hasFocus());
        QVERIFY(edgeColour(first) != AppColours::serviceTileNormal());
        QCOMPARE(edgeColour(second), AppColours::serviceTileNormal());

        second.setFocus(Qt::TabFocusReason);
        // Losing the focus has to repaint the first tile without its ring, not only draw one on
        // the second.
        QCOMPARE(edgeColour(first), AppColours::serviceTileNormal());
        QVERIFY(edgeColour(second) != AppColours::serviceTileNormal());
    }
};

// Supplies main with an application object and runs the private slots. The moc include below is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestServiceTiles)
#include "test_service_tiles.moc"
