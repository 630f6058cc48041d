// Renders the file-transfer and camera tabs for a person to look at: the
// file-transfer tab empty, with running cards at several progress values,
// with completed and failed cards, and the camera tab. Usage:
//   transfer_screens <folder>      (under xvfb-run -a; LANG picks the language)

#include "platform/MainQueue.h"
#include "core/PeerDataManager.h"
#include "core/texts/Translations.h"
#include "services/ServicesManager.h"
#include "screens/services/FileTransferServiceViewController.h"
#include "screens/services/IOTCameraServiceViewController.h"
#include "screens/services/ServicesWindowController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTabWidget>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Turns each single quote into a double quote before parsing, so the literals below need no
// escapes. An ASCII apostrophe inside a value would therefore break the JSON; the peer's name uses
// the curly one for that reason. Text that fails to parse gives an empty object, not an error, so
// a typo here shows up only as a picture with nothing in it.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

void save(QWidget &widget, const QString &path)
{
    // Pending show, resize and layout events have to be handled first, or the grab would catch the
    // widget before it took on its new state.
    QCoreApplication::processEvents();
    // Lists lay their rows out in a later turn of the event loop; the
    // picture is taken now.
    for (QAbstractItemView *list : widget.findChildren<QAbstractItemView *>())
        list->doItemsLayout();
    widget.grab().save(path);
    QTextStream(stdout) << path << '\n';
}

// The id p-anna is the thread through all four models: main() looks the peer up by it, and the
// later models key their transfers and cameras to it.
const char *const network =
    "{'zans':{'z1':{'id':'z1','status':'connected','peers':['p-anna']}},"
    "'peers':{'p-anna':{'id':'p-anna','name':'Anna’s iMac','ip':'10.20.0.11','status':'connected'}}}";

// The sizes give different progress values: 2500000 of 10000000 is 25 %, 620000000 of 1000000000
// is 62 %, the first entry has no completed size at all, and the last is 0 of 0, where a plain
// division would have no answer. The long file name is one value split over two literals.
const char *const running =
    "{'status':{'p-anna':{'ip':'10.20.0.11','peer_id':'p-anna','services':{'5':{'transfers':["
    "{'file_id':'w','status':'0','sending':true,'filename':'Quarterly report 2026.pdf','size_total':2400000},"
    "{'file_id':'s','status':'1','sending':true,'filename':'holiday-photos.zip','size_complete':2500000,"
    "'size_total':10000000,'remaining':150},"
    "{'file_id':'r','status':'2','sending':false,'filename':'design-review-with-a-very-long-name-that-"
    "needs-to-be-cut-in-the-middle-final-v3.mov','size_complete':620000000,'size_total':1000000000,'remaining':45},"
    "{'file_id':'z','status':'1','sending':true,'filename':'empty.txt','size_complete':0,'size_total':0}"
    "]}}}}}";

// The ids w, s, r and z come back from the running model, so four known transfers change state
// while five new ones join them, nine cards in all. Sizes are left out of some entries and given
// in full in others, to show cards with and without them.
const char *const finished =
    "{'status':{'p-anna':{'ip':'10.20.0.11','peer_id':'p-anna','services':{'5':{'transfers':["
    "{'file_id':'w','status':'4','sending':true,'filename':'Quarterly report 2026.pdf'},"
    "{'file_id':'s','status':'3','sending':true,'filename':'holiday-photos.zip','size_total':10000000},"
    "{'file_id':'r','status':'6','sending':false,'filename':'design-review-final-v3.mov'},"
    "{'file_id':'z','status':'3','sending':true,'filename':'empty.txt'},"
    "{'file_id':'c1','status':'3','sending':false,'filename':'cat.jpg','size_complete':999999,'size_total':999999},"
    "{'file_id':'c2','status':'3','sending':true,'filename':'notes.txt','size_total':1200},"
    "{'file_id':'e1','status':'4','sending':true,'filename':'plans.pdf'},"
    "{'file_id':'e2','status':'5','sending':false,'filename':'backup.tar'},"
    "{'file_id':'e3','status':'6','sending':true,'filename':'video.mp4'}"
    "]}}}}}";

// Each camera strains the layout in its own way: the first has a link that is no URL, the second
// has markup in its name and an empty description, and the third has nine links without a type,
// the last one too long for its row.
const char *const cameras =
    "{'peers':['p-anna'],'info':{'p-anna':{'os':'1','osv':'10.14.6','s':[{'st':'10','sd':{'cameras':["
    "{'name':'Front door','loc':'Entrance','desc':'Wide-angle camera over the front door, night vision',"
    "'port':'8080','links':[{'type':'web','link':'http://<endpoint>/'},{'type':'rtsp','link':"
    "'rtsp://<endpoint>/live'},{'type':'web','link':'not a link at all'}]},"
    "{'name':'<b>Garden</b>','loc':'Back yard','desc':'','port':'8081','links':[{'type':'web','link':"
    "'https://<endpoint>/snapshot.jpg'}]},"
    "{'name':'Warehouse','loc':'Loading bay','desc':'Nine streams: the dock, the racks and the doors, by day "
    "and by night, with a long description that wraps onto a second line','port':'554','links':["
    "{'link':'rtsp://<endpoint>/dock'},{'link':'rtsp://<endpoint>/racks/north'},{'link':'rtsp://<endpoint>/racks/south'},"
    "{'link':'http://<endpoint>/doors'},{'link':'rtsp://<endpoint>/night/dock'},{'link':'rtsp://<endpoint>/night/racks'},"
    "{'link':'rtsp://<endpoint>/night/doors'},{'link':'https://<endpoint>/overview'},"
    "{'link':'https://<endpoint>/archive/2026/01/01/a-very-long-path-that-goes-on-well-past-the-right-edge-of-the-row.mp4'}]}"
    "]}}]}}}";

} // namespace

int main(int argc, char **argv)
{
    QApplication::setApplicationName(u"ZAN Connect"_s);
    QApplication app(argc, argv);
    // Installed before the first widget exists, so that texts fetched while the tabs are being
    // built are already translated.
    LocalisedStrings::installTranslator(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    QDir().mkpath(folder);
    // Only tags the file names. A zh_CN locale gives "zh"; every locale that doesn't start with
    // zh, de_DE for instance, gives "en".
    const QString language = QLocale().name().startsWith(u"zh"_s) ? u"zh"_s : u"en"_s;

    PeerDataManager data(nullptr);
    // Must come before getPeerWithID() below, which finds p-anna only once this model is loaded.
    data.clientModelChange(json(network));
    ServicesManager::Environment environment;
    environment.dataManager = &data;
    // Declared after data, whose address it was given, and so destroyed before it.
    ServicesManager hub(environment);
    const auto peer = data.getPeerWithID(u"p-anna"_s);

    FileTransferServiceViewController tab(&hub, peer);
    tab.resize(640, 560);
    tab.show();
    save(tab, folder + u"/transfers-empty-"_s + language + u".png"_s);

    // The hub takes the model first and the tab is updated second, so that the update reads the
    // new transfers. The finished model below follows the same order.
    hub.handleServiceModelChange(json(running));
    tab.updateTransfers();
    save(tab, folder + u"/transfers-active-"_s + language + u".png"_s);

    {
        // The whole services window, opened on its file-transfer tab.
        ServicesWindowController window(&hub, peer, ServiceType::FileTransfer);
        window.showWindow();
        save(*window.window(), folder + u"/window-transfers-"_s + language + u".png"_s);
    }

    // The window of the block above is gone by now. The tab is still the one that showed the
    // running cards, so this picture also shows how existing cards change over.
    hub.handleServiceModelChange(json(finished));
    tab.updateTransfers();
    save(tab, folder + u"/transfers-completed-"_s + language + u".png"_s);

    hub.handleServiceModelChange(json(cameras));
    // Built only after the hub has the camera model, so it can fill itself from the start.
    IOTCameraServiceViewController cameraTab(&hub, peer);
    cameraTab.resize(640, 820);
    cameraTab.show();
    save(cameraTab, folder + u"/cameras-"_s + language + u".png"_s);
    return 0;
}
