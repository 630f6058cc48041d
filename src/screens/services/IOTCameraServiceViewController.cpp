#include "screens/services/IOTCameraServiceViewController.h"

#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "model/ServiceRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/HoverButton.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/Background.h"
#include "screens/services/CameraRowView.h"
#include "screens/services/LinkField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

IOTCameraServiceViewController::IOTCameraServiceViewController(ServicesManager *serviceManager,
                                                               std::shared_ptr<Peer> peer, QWidget *parent)
    : BaseServiceViewController(serviceManager, std::move(peer), parent)
{
    setWindowTitle(LocalisedStrings::serviceNameIoTCamera());
    viewDidLoad();
}

IOTCameraServiceViewController::~IOTCameraServiceViewController() = default;

void IOTCameraServiceViewController::viewDidLoad()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    m_cameraTable = new QScrollArea(this);
    m_cameraTable->setFrameShape(QFrame::NoFrame);
    // The rows widget follows the viewport's width, which suits the missing horizontal scroll bar:
    // rows are fitted, not scrolled sideways.
    m_cameraTable->setWidgetResizable(true);
    m_cameraTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_cameraTable);
    m_rows = new QWidget;
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    // The stretch stays the last item and takes the spare height, so a few rows sit at the top and
    // are not spread out.
    m_rowLayout->addStretch(1);
    m_cameraTable->setWidget(m_rows);
    Background::fill(m_cameraTable->viewport(), AppColours::viewBackgroundColour());
    Background::fill(m_rows, AppColours::viewBackgroundColour());
    SystemLog::write(u"iot load.  parent "_s
                     + QString::fromLatin1(parentWidget() ? parentWidget()->metaObject()->className() : "none"));

    // Without a hub, a peer id or a camera service the list stays empty, and the table is built
    // with no rows.
    if (serviceManager() && peer() && peer()->id) {
        if (std::shared_ptr<Service> service = serviceManager()->getService(*peer()->id, ServiceType::IoTCamera))
            m_cameras = CameraLinks::camerasOf(service->details);
    }
    reloadTable();
}

int IOTCameraServiceViewController::numberOfRows() const
{
    // Each call writes to the log, so loops should keep the result, as reloadTable() does.
    SystemLog::write(u"IOT camera:: number of rows: "_s + QString::number(m_cameras.size()));
    return int(m_cameras.size());
}

QString IOTCameraServiceViewController::peerAddress() const
{
    // An unknown address becomes an empty string, which is passed on to the link building as it
    // is.
    return peer() && peer()->ip ? *peer()->ip : QString();
}

QList<CameraLinks::ShownLink> IOTCameraServiceViewController::shownLinks(int row) const
{
    // A row out of range or a null camera gives no links, so callers need only check their
    // position within the result.
    if (row < 0 || row >= m_cameras.size() || !m_cameras[row])
        return {};
    return CameraLinks::shownLinks(*m_cameras[row], peerAddress());
}

void IOTCameraServiceViewController::onCopyButton(int row, int position)
{
    SystemLog::write(u"Copy "_s + QString::number(row) + u' ' + QString::number(position));
    SystemLog::write(u"camera "_s + QString::number(row) + u" link "_s + QString::number(position));
    // The links are worked out again at the click, with the address the peer has now, so the
    // position is checked against this new list.
    const QList<CameraLinks::ShownLink> links = shownLinks(row);
    if (position < 0 || position >= links.size())
        return;
    auto *mime = new QMimeData;
    mime->setText(links[position].text);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void IOTCameraServiceViewController::reloadTable()
{
    // Deleting a row view also takes it out of the layout. The guarded pointer is null if the row
    // has already gone, and deleting null does nothing.
    for (const QPointer<CameraRowView> &row : std::as_const(m_rowViews))
        delete row.data();
    m_rowViews.clear();
    const int rows = numberOfRows();
    for (int row = 0; row < rows; ++row) {
        const IOTCamera &camera = *m_cameras[row];
        auto *rowView = new CameraRowView(m_rows);
        rowView->setTitle(camera.name);
        rowView->setLocation(camera.loc);
        rowView->setCameraDescription(camera.desc);
        addLinks(row, rowView);
        // Inserting at the row's number keeps the rows ahead of the stretch: three cameras take
        // places 0 to 2 and the stretch moves to 3.
        m_rowLayout->insertWidget(row, rowView);
        m_rowViews.append(rowView);
    }
}

void IOTCameraServiceViewController::addLinks(int row, CameraRowView *rowView)
{
    const QList<CameraLinks::ShownLink> links = shownLinks(row);
    for (int i = 0; i < links.size(); ++i) {
        auto *field = new LinkField(links[i].url, links[i].text);
        auto *copy = new HoverButton;
        copy->setMouseOffImage(u"iot-copy-link-icon"_s);
        copy->setAccessibleName(LocalisedStrings::iotCameraCopyLink());
        copy->setFocusPolicy(Qt::NoFocus);
        // Row and position are captured by value, so the second link of the first camera calls
        // onCopyButton(0, 1). The numbers hold only as long as m_cameras keeps its order.
        connect(copy, &HoverButton::clicked, this, [this, row, i] { onCopyButton(row, i); });
        rowView->addLink(field, copy);
    }
}

CameraRowView *IOTCameraServiceViewController::rowView(int row) const
{
    // Null for a row out of range, and also for one whose view has been destroyed.
    return row >= 0 && row < m_rowViews.size() ? m_rowViews[row].data() : nullptr;
}

QList<LinkField *> IOTCameraServiceViewController::linkFields(int row) const
{
    CameraRowView *view = rowView(row);
    return view ? view->findChildren<LinkField *>() : QList<LinkField *>{};
}

QList<HoverButton *> IOTCameraServiceViewController::copyButtons(int row) const
{
    // Searches all levels below the row view by type, so another HoverButton placed in a row would
    // be returned too.
    CameraRowView *view = rowView(row);
    return view ? view->findChildren<HoverButton *>() : QList<HoverButton *>{};
}
