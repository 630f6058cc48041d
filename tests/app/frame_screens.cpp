// Renders the main window's frame for a person to look at: Home with
// brokers in error, a failed invite and ZANs, the same with the side menu
// slid in, and a broker's help popover over the list.
// Usage: frame_screens <folder>   (under xvfb-run -a; LANG chooses the language)

#include "app/AppDelegate.h"
#include "app/MainWindowController.h"
#include "core/PeerDataManager.h"
#include "core/texts/Translations.h"
#include "screens/BaseTopBarViewController.h"
#include "screens/HomeViewController.h"
#include "screens/HomeRowDelegate.h"
#include "screens/PresentationStack.h"
#include "screens/models/ZanListModel.h"
#include "screens/HomeListView.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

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

bool saveScreen(const QString &path)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 520, 720);
    const bool saved = shot.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
    return saved;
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
    const QString language = LocalisedStrings::catalogueLanguage();

    // The delegate writes a log; keep it out of the user's folders.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    AppDelegate delegate;
    MainWindowController window;
    window.move(0, 0);
    window.show();
    settle(200);
    delegate.dataManager()->clientModelChange(QJsonDocument::fromJson(network).object());
    settle(300);
    bool ok = saveScreen(folder + u"/home-%1.png"_s.arg(language));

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
