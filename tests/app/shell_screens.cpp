// Renders the shell's pictures for a person to look at: the tray images at
// the sizes panels use, on a light and on a dark panel, the main window with
// its menu bar, and its frame: Home's welcome view, Home with brokers in
// error and ZANs, the same with the side menu slid in, and a broker's help
// popover over the list.
// Usage: shell_screens <folder>   (under xvfb-run -a; LANG chooses the language)

#include "core/PeerDataManager.h"
#include "core/texts/Translations.h"
#include "widgets/AppImages.h"
#include "screens/BaseTopBarViewController.h"
#include "screens/HomeListView.h"
#include "screens/HomeRowDelegate.h"
#include "screens/HomeViewController.h"
#include "screens/PresentationStack.h"
#include "screens/models/ZanListModel.h"
#include "app/AppDelegate.h"
#include "app/AppMenuBar.h"
#include "app/MainWindowController.h"
#include "app/StatusItem.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *panel(const QColor &background, const QColor &text, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    strip->setPalette(palette);

    auto *grid = new QGridLayout(strip);
    grid->setHorizontalSpacing(18);
    const QStringList names{StatusItem::connectedImage, StatusItem::disconnectedImage, AppImages::applicationIcon};
    const QList<int> sizes{16, 22, 32, 64};
    for (qsizetype row = 0; row < names.size(); ++row) {
        auto *caption = new QLabel(names.at(row), strip);
        caption->setTextFormat(Qt::PlainText);
        grid->addWidget(caption, int(row), 0);
        for (qsizetype column = 0; column < sizes.size(); ++column) {
            auto *image = new QLabel(strip);
            const int size = sizes.at(column);
            image->setPixmap(AppImages::icon(names.at(row)).pixmap(size, size));
            image->setAlignment(Qt::AlignCenter);
            image->setMinimumSize(72, 72);
            grid->addWidget(image, int(row), int(column) + 1);
        }
    }
    return strip;
}

// The small sizes as the panel draws them, pixel by pixel, four times larger.
QWidget *magnified(const QColor &background, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, background);
    strip->setPalette(palette);
    auto *row = new QHBoxLayout(strip);
    const QStringList names{StatusItem::connectedImage, StatusItem::disconnectedImage};
    for (const QString &name : names) {
        for (const int size : {16, 22}) {
            const QPixmap small = AppImages::icon(name).pixmap(size, size);
            auto *image = new QLabel(strip);
            image->setPixmap(small.scaled(size * 4, size * 4, Qt::KeepAspectRatio, Qt::FastTransformation));
            row->addWidget(image);
        }
    }
    return strip;
}

const char *const network = R"({"global":{"status":"on","networkStatus":"on"},
  "brokers":{"b1":{"id":"B1","name":"Virginia broker","errorCode":"10"},
             "b2":{"id":"B2","name":"Frankfurt broker","errorCode":"7"}},
  "zans":{"z1":{"id":"z1","domain":"home.zan","status":"pending"},
          "z2":{"id":"z2","domain":"studio.zan","status":"connected"}}})";

// Lets queued work and timers (the menu's slide) run for `ms`.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool saved(bool ok, const QString &path)
{
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

// The top left of the screen, where the main window stands, with its popovers.
bool saveScreen(const QString &path)
{
    return saved(QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 520, 720).save(path), path);
}

bool save(QWidget &widget, const QString &path)
{
    widget.show();
    QApplication::processEvents();
    return saved(widget.grab().save(path), path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(u"ZAN Connect"_s);
    QApplication::setOrganizationName(u"ZAN Connect"_s);
    QApplication app(argc, argv);
    LocalisedStrings::installTranslator(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

    QWidget icons;
    auto *layout = new QVBoxLayout(&icons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel(QColor(0xf2, 0xf2, 0xf2), Qt::black, &icons));
    layout->addWidget(panel(QColor(0x24, 0x24, 0x26), Qt::white, &icons));
    bool ok = save(icons, folder + u"/shell-tray-icons.png"_s);

    QWidget zoomed;
    auto *zoomedLayout = new QVBoxLayout(&zoomed);
    zoomedLayout->setContentsMargins(0, 0, 0, 0);
    zoomedLayout->setSpacing(0);
    zoomedLayout->addWidget(magnified(QColor(0xf2, 0xf2, 0xf2), &zoomed));
    zoomedLayout->addWidget(magnified(QColor(0x24, 0x24, 0x26), &zoomed));
    ok = save(zoomed, folder + u"/shell-tray-icons-magnified.png"_s) && ok;

    // The delegate writes a log; keep it out of the user's folders.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    AppDelegate delegate;
    MainWindowController window(delegate.scenes());
    new AppMenuBar(delegate, window);
    ok = save(window, folder + u"/shell-main-window.png"_s) && ok;

    // The frame, on a screen of its own.
    icons.hide();
    zoomed.hide();
    const QString language = LocalisedStrings::catalogueLanguage();
    window.move(0, 0);
    settle(200);
    // No ZAN yet: the welcome view.
    delegate.dataManager()->clientModelChange(
        QJsonDocument::fromJson(R"({"global":{"status":"on"},"brokers":{"b0":{"id":"B0","name":"ok"}}})").object());
    settle(300);
    ok = saveScreen(folder + u"/welcome-%1.png"_s.arg(language)) && ok;
    delegate.dataManager()->clientModelChange(QJsonDocument::fromJson(network).object());
    settle(300);
    ok = saveScreen(folder + u"/home-%1.png"_s.arg(language)) && ok;

    BaseTopBarViewController *root = window.root();
    root->toggleSideMenu();
    settle(600);
    ok = saveScreen(folder + u"/side-menu-%1.png"_s.arg(language)) && ok;
    root->hideSideMenu();
    settle(600);

    auto *homeScreen = qobject_cast<HomeViewController *>(window.contentStack()->root());
    if (!homeScreen)
        return 1;
    const QModelIndex first = homeScreen->zanList()->index(0);
    const QRect rowRect = homeScreen->zanTableView()->visualRect(first);
    auto *rows = qobject_cast<HomeRowDelegate *>(homeScreen->zanTableView()->itemDelegate());
    const QRect button = rows->rowLayout(first, rowRect.width()).helpButton.translated(rowRect.topLeft());
    homeScreen->brokerErrorHelpClick(10, button);
    settle(300);
    ok = saveScreen(folder + u"/help-%1.png"_s.arg(language)) && ok;
    return ok ? 0 : 1;
}
