#pragma once
// The IoT-camera tab of a peer's services window: one row per camera that
// the peer advertises with its IoT-camera service, each with its links
// (the peer's address and the camera's port in place of "<endpoint>").
// A click on a web link opens it; the copy button beside each link puts
// that link's text on the clipboard. The list is read once, when the view
// loads; cameras without links are left out, and so are links that make
// no valid URL.

#include "screens/services/BaseServiceViewController.h"
#include "screens/services/CameraLinks.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class CameraRowView;
class HoverButton;
class IOTCamera;
class LinkField;
class QScrollArea;
class QVBoxLayout;

class IOTCameraServiceViewController : public BaseServiceViewController
{
    Q_OBJECT
public:
    IOTCameraServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                   QWidget *parent = nullptr);
    ~IOTCameraServiceViewController() override;

    // Reads the cameras and builds the rows, once; the constructor runs it.
    void viewDidLoad();

    const QList<std::shared_ptr<IOTCamera>> &cameras() const { return m_cameras; }
    int numberOfRows() const;

    // The links camera `row` shows, in order.
    QList<CameraLinks::ShownLink> shownLinks(int row) const;
    // Puts the link shown at `position` of camera `row` on the clipboard.
    void onCopyButton(int row, int position);

    CameraRowView *rowView(int row) const;
    QList<LinkField *> linkFields(int row) const;
    QList<HoverButton *> copyButtons(int row) const;

private:
    void reloadTable();
    void addLinks(int row, CameraRowView *rowView);
    QString peerAddress() const;

    QScrollArea *m_cameraTable = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QList<std::shared_ptr<IOTCamera>> m_cameras;
    QList<QPointer<CameraRowView>> m_rowViews;
};
