/*
 * Offers a peer a file, by drop or by file panel, and lists that peer's transfers in an active and
 * a completed tab. The drop area is built in the constructor, the two lists at the first show.
 * From then on a model change or an action in a list runs updateTransfers, which reads all the
 * peer's records again and shares them out between the lists. Both ways of choosing a file end in
 * send, which hands it to the hub. Positions are worked out by hand in layoutContent at each
 * resize.
 */
#include "screens/services/FileTransferServiceViewController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "model/TransferRecords.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/DragDropView.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/OpenPanel.h"
#include "widgets/PeerText.h"
#include "widgets/PictureView.h"
#include "widgets/PlainToolTip.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/Background.h"
#include "widgets/style/TextField.h"
#include "widgets/style/TextMeasure.h"
#include "screens/services/TransferGroups.h"
#include "screens/services/TransferTableViewController.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

namespace {

// The tab's own layout, top to bottom.
constexpr int dropZoneInset = 30;
constexpr int dropZoneTop = 14;
constexpr int dropZoneHeight = 172;
constexpr int transferIconSize = 56;
constexpr int transferIconTop = 22;
constexpr int dropTextWidth = 160;
// 22 + 56 - 10 = 68, so the text starts 10 above the icon's lower edge. That leaves the drop text
// at most 60: "or" then starts at 128, the button spans 158 to 178, and the zone ends at 186.
constexpr int dropTextTop = transferIconTop + transferIconSize - 10;
// Below the drop text, inside the zone: "or", a gap, the button, a margin.
constexpr int orHeight = 20;
constexpr int buttonGap = 10;
constexpr int buttonHeight = 20;
constexpr int zoneBottomMargin = 8;
// The drop text's most height, so that "or" and the button stay in the zone.
constexpr int dropTextMaxHeight = dropZoneTop + dropZoneHeight - zoneBottomMargin - buttonHeight - buttonGap - orHeight
                                  - dropTextTop;
constexpr int gradientHeight = 12;
constexpr int listsInset = 20;
// The lists' tab bar and one row.
constexpr int listsMinimumHeight = 28 + TransferTableViewController::rowHeight;

// For the log only: two files come out as "[/a/one.txt, /a/two.txt]". A URL that is not a local
// file leaves an empty entry.
QString describe(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        paths << url.toLocalFile();
    return u'[' + paths.join(u", "_s) + u']';
}

// A title "Active" with a count of 3 gives "Active (3)".
QString label(const QString &title, qsizetype count)
{
    return title + u" ("_s + QString::number(count) + u')';
}

} // namespace

FileTransferServiceViewController::FileTransferServiceViewController(ServicesManager *serviceManager,
                                                                     std::shared_ptr<Peer> peer, QWidget *parent)
    : BaseServiceViewController(serviceManager, std::move(peer), parent)
{
    setWindowTitle(LS::serviceNameFileTransfer());
    viewDidLoad();
}

FileTransferServiceViewController::~FileTransferServiceViewController() = default;

// The picture marks the visible zone. It is not the view that receives drops: m_dropView does
// that, and it fills the whole tab.
QWidget *FileTransferServiceViewController::dropZone() const
{
    return m_dropImage;
}

void FileTransferServiceViewController::viewDidLoad()
{
    // Parent of all the other views here. Siblings are stacked in the order they are made, so the
    // zone's picture has to come before the icon, the texts and the button that lie on it.
    m_dropView = new DragDropView(this);
    m_dropView->dropHandler = [this](const QList<QUrl> &files, const QList<QUrl> &folders) {
        handleDrop(files, folders);
    };

    const QColor background = AppColours::viewBackgroundColour();
    const QColor clear = QColor::fromRgbF(219.0f / 255.0f, 219.0f / 255.0f, 219.0f / 255.0f, 0.0f);
    m_topGradient = new GradientBand(background, clear, m_dropView);
    m_dropImage = new PictureView(u"ft-drop-zone"_s, m_dropView);
    m_dropImage->setStretch(true);
    m_dropImage->setOpacity(0.5);
    m_transferIcon = new PictureView(u"ft-drop-transfer-icon"_s, m_dropView);

    // The transfer lists, in their own tabs, active first.
    m_transferTabController = new QTabWidget(m_dropView);
    m_transferTabController->setDocumentMode(true);
    m_transferTabController->setFocusPolicy(Qt::NoFocus);
    m_bottomGradient = new GradientBand(clear, background, m_dropView);

    // A long name is cut with "…", so that the drop text, "or" and the
    // button stay inside the zone; the whole sentence is the tool tip.
    const QString peerName = PeerText::forLine(peer() && peer()->name ? *peer()->name : QString());
    const QFont dropFont = AppFonts::appSemiBoldFont(14);
    const QString wholeText = LS::fileTransferDropInfo() + u' ' + peerName;
    const QString dropText = TextField::fitNameInSentence(LS::fileTransferDropInfo(), peerName, dropFont, dropTextWidth,
                                                          dropTextMaxHeight);
    m_dropText = TextField::centredLabel(dropText, dropFont, AppColours::defaultLightTextColour(), m_dropView);
    // Set even when nothing is cut, so assistive tools read the full name whatever the label
    // shows.
    m_dropText->setAccessibleName(wholeText);
    if (dropText != wholeText)
        m_dropText->setToolTip(plainToolTip(wholeText));
    // Measured with the label's own font and width, because layoutContent places "or" and the
    // button directly below this height. Rounding up keeps the last line from being clipped.
    m_dropTextHeight = int(std::ceil(TextMeasure::textHeight(m_dropText->text(), dropFont, dropTextWidth)));
    m_orText = TextField::centredLabel(LS::orWord(), AppFonts::appFontWithSize(14),
                                       AppColours::defaultLightTextColour(), m_dropView);
    m_orText->setWordWrap(false);

    m_selectButton = HoverBackgroundButton::blueButton(m_dropView);
    m_selectButton->setText(LS::fileTransferSelectFilesButton());
    m_selectButton->setFont(AppFonts::appSemiBoldFont(12));
    m_selectButton->setTitleColour(AppColours::buttonTextWhite());
    m_selectButton->setFocusPolicy(Qt::NoFocus);
    connect(m_selectButton, &HoverBackgroundButton::clicked, this, &FileTransferServiceViewController::selectFile);

    m_divider = new QWidget(m_dropView);
    Background::fill(m_divider, AppColours::barDivider());

    // Runs after the last view is made: layoutContent tests only m_dropView and then uses all the
    // others.
    layoutContent();

    NotificationCenter::defaultCenter().addObserver(AppNotifications::ServiceModelChanged, this,
                                                    [this](const Notification &) { gotServiceModelChanged(); });
    // Only the count is logged here. The lists don't exist yet and are filled at the first show.
    if (serviceManager() && peer() && peer()->id)
        SystemLog::write(u"transfers: "_s
                         + QString::number(serviceManager()->getFileTransferDetails(*peer()->id).size()));
    SystemLog::write(u"view did load"_s);
}

void FileTransferServiceViewController::viewWillAppear()
{
    SystemLog::write(u"view will appear"_s);
    // Runs at each show, but the lists are made only once; later shows leave them and their
    // contents as they are.
    if (m_activeTransferController)
        return;
    auto makeList = [this](const QString &title) {
        auto *list = new TransferTableViewController(serviceManager());
        list->setWindowTitle(title);
        // A clear (also one that a late answer to the cancel question
        // makes) shows at once, not at the next change of the agent.
        connect(list, &TransferTableViewController::transfersActedOn, this,
                &FileTransferServiceViewController::updateTransfers);
        // The list is made without a parent; addTab gives it to the tab widget, which owns it from
        // then on.
        m_transferTabController->addTab(list, title);
        return list;
    };
    // The order matters: it makes the active list tab 0 and the completed list tab 1, the indices
    // updateTransfers uses for the titles.
    m_activeTransferController = makeList(LS::fileTransferActiveGroupTitle());
    m_completedTransferController = makeList(LS::fileTransferCompletedGroupTitle());
    updateTransfers();
}

void FileTransferServiceViewController::gotServiceModelChanged()
{
    // The work is queued and not done inside the notification, so the records are read when the
    // queued call runs, not when the change is announced.
    MainQueue::async(
        [this] {
            SystemLog::write(u"FileTransfer:: service model changed"_s);
            updateTransfers();
        },
        this);
}

void FileTransferServiceViewController::updateTransfers()
{
    // Before the first appearance there are no lists to fill; that
    // appearance fills them.
    if (!m_activeTransferController || !m_completedTransferController)
        return;
    // Stays empty without a hub, a peer or a peer id. The lists are then emptied and both titles
    // show 0, so no old rows remain.
    QList<std::shared_ptr<TransferDetails>> records;
    if (serviceManager() && peer() && peer()->id)
        records = serviceManager()->getFileTransferDetails(*peer()->id);
    SystemLog::write(u"Transfers: "_s + QString::number(records.size()));

    QList<TransferGroups::Entry> entries;
    entries.reserve(records.size());
    // One entry is added for each record, even a null one or one without info, which keeps the
    // entry's defaults. Skipping any would shift the indices that pick uses to get back to the
    // records.
    for (const auto &record : std::as_const(records)) {
        TransferGroups::Entry entry;
        if (record && record->info)
            entry.status = record->info->status;
        if (record)
            entry.completeDate = record->completeDate;
        entries.append(entry);
    }
    const TransferGroups::Split split = TransferGroups::split(entries);
    // Turns the split's indices back into records, in the order the split gives: {2, 0} yields the
    // third record and then the first.
    auto pick = [&records](const QList<int> &indices) {
        QList<std::shared_ptr<TransferDetails>> list;
        list.reserve(indices.size());
        for (int i : indices)
            list.append(records[i]);
        return list;
    };
    m_activeTransferController->setTransfers(pick(split.active));
    m_completedTransferController->setTransfers(pick(split.completed));

    m_transferTabController->setTabText(0, label(LS::fileTransferActiveGroupTitle(), split.active.size()));
    m_transferTabController->setTabText(1, label(LS::fileTransferCompletedGroupTitle(), split.completed.size()));
    // The choice of tab is made again at each update, from the tab now shown and the two counts,
    // so it has to follow the split.
    m_transferTabController->setCurrentIndex(TransferGroups::selectedTab(m_transferTabController->currentIndex(),
                                                                         split.active.size(), split.completed.size()));
}

void FileTransferServiceViewController::selectFile()
{
    OpenPanelRequest request;
    request.title = LS::fileTransferSelectFilesButton();
    request.allowsMultipleSelection = false;
    request.canChooseDirectories = false;
    request.showsHiddenFiles = false;
    // The panel runs while events go on being handled, so this tab may be deleted before the panel
    // returns. The guarded pointer shows that, and no member may be used before it is checked. A
    // cancelled panel gives an empty list and ends here too.
    QPointer<FileTransferServiceViewController> self(this);
    const QList<QUrl> chosen = OpenPanel::run(request, window());
    if (!self || chosen.isEmpty())
        return;
    const DragDropView::Split split = DragDropView::splitExisting(chosen);
    SystemLog::write(u"files: "_s + QString::number(split.files.size()));
    SystemLog::write(u"folders: "_s + QString::number(split.folders.size()));
    // Folders are counted in the log but not sent. The panel allows a single choice, so the first
    // file is the chosen one.
    if (!split.files.isEmpty())
        send(split.files.first());
}

// One file is sent for each drop: of three files and a folder, the first file goes to the hub and
// the rest appear only in the log.
void FileTransferServiceViewController::handleDrop(const QList<QUrl> &files, const QList<QUrl> &folders)
{
    SystemLog::write(u"dropview files "_s + describe(files) + u", folders "_s + describe(folders));
    if (!files.isEmpty())
        send(files.first());
}

void FileTransferServiceViewController::send(const QUrl &file)
{
    if (ServicesManager *hub = serviceManager())
        hub->sendFile(file, peer());
}

void FileTransferServiceViewController::showEvent(QShowEvent *event)
{
    BaseServiceViewController::showEvent(event);
    viewWillAppear();
}

void FileTransferServiceViewController::resizeEvent(QResizeEvent *event)
{
    BaseServiceViewController::resizeEvent(event);
    layoutContent();
}

// Comes to 14 + 172 - 46 + 19 + 28 + 10 = 197 plus one row's height. The 19 is the sum of the gaps
// in layoutContent: 6 below the zone, 5 to the divider and 8 to the lists. A change to one of
// those must be made here and in the test for the compact form as well.
int FileTransferServiceViewController::minimumHeight()
{
    // The zone without its picture, the divider, and the lists' share.
    return dropZoneTop + dropZoneHeight - (transferIconSize - 10) + 19 + listsMinimumHeight + 10;
}

void FileTransferServiceViewController::layoutContent()
{
    if (!m_dropView)
        return;
    const int w = width();
    const int h = height();
    m_dropView->setGeometry(0, 0, w, h);

    // Where the lists would get less than a row, the zone leaves out its
    // picture, so the lists keep their share of the height.
    const int iconRoom = transferIconSize - 10;
    // The full form needs 243 plus a row's height. One point less and the picture goes, which
    // gives 46 points back to the lists.
    const bool compact = h < dropZoneTop + dropZoneHeight + 19 + listsMinimumHeight + 10;
    m_transferIcon->setVisible(!compact);
    m_topGradient->setGeometry(0, 0, w, gradientHeight);
    m_dropImage->setGeometry(dropZoneInset, dropZoneTop, std::max(0, w - 2 * dropZoneInset),
                             dropZoneHeight - (compact ? iconRoom : 0));
    m_transferIcon->setGeometry((w - transferIconSize) / 2, transferIconTop, transferIconSize, transferIconSize);
    // The text moves up into the picture's room when the zone leaves it out.
    const int textTop = dropTextTop - (compact ? iconRoom : 0);
    m_dropText->setGeometry((w - dropTextWidth) / 2, textTop, dropTextWidth, m_dropTextHeight);
    // With a text 34 high, "or" starts at 102 and the button spans 132 to 152. In the compact form
    // everything is 46 higher, at 56 and 86 to 106.
    const int orTop = textTop + m_dropTextHeight;
    m_orText->setGeometry((w - 40) / 2, orTop, 40, orHeight);
    const int buttonTop = orTop + orHeight + buttonGap;
    m_selectButton->setGeometry((w - 100) / 2, buttonTop, 100, buttonHeight);

    // Normally the zone's lower edge decides: 186 + 6 = 192. Should the text measure 70, the
    // button would end at 188, and the band moves down to 194 so that the divider and lists stay
    // clear of the button.
    const int bandBottom = std::max(dropZoneTop + dropZoneHeight - (compact ? iconRoom : 0), buttonTop + buttonHeight)
                           + 6;
    m_bottomGradient->setGeometry(0, bandBottom - gradientHeight, w, gradientHeight);
    const int dividerTop = bandBottom + 5;
    m_divider->setGeometry(30, dividerTop, std::max(0, w - 60), 1);
    const int listsTop = dividerTop + 8;
    // The lists take what is left, with 10 free below: in the full form they start at 205, so a
    // tab 500 high gives them 285. Below that room the height stops at 0.
    m_transferTabController->setGeometry(listsInset, listsTop, std::max(0, w - 2 * listsInset),
                                         std::max(0, h - listsTop - 10));
}
