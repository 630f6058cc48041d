#pragma once
// The file-transfer tab of a peer's services window: a file dropped
// anywhere on the tab, or chosen with the select button, is sent to the
// peer (only the first file; folders never); below, two lists show the
// peer's transfers, running ones and finished ones, with their counts in
// the tab labels. The lists follow every "ServiceModelChanged" from the
// first appearance on; the tab keeps no transfers of its own and reads the
// hub's records each time.
//
// The drop view covers the whole tab and holds its content, so drops land
// on it from anywhere while clicks and scrolling reach the lists.

#include "screens/services/BaseServiceViewController.h"

#include <QList>
#include <QPointer>
#include <QUrl>

class DragDropView;
class GradientBand;
class HoverBackgroundButton;
class PictureView;
class QLabel;
class QTabWidget;
class TransferTableViewController;

class FileTransferServiceViewController : public BaseServiceViewController
{
    Q_OBJECT
public:
    FileTransferServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                      QWidget *parent = nullptr);
    ~FileTransferServiceViewController() override;

    // The height at which the lists keep one row in view.
    static int minimumHeight();

    // The tab's set-up; the constructor runs it.
    void viewDidLoad();
    // The first appearance makes the two lists and fills them; the tab's
    // first showing calls it.
    void viewWillAppear();

    void selectFile();
    void updateTransfers();

    DragDropView *dropView() const { return m_dropView; }
    QTabWidget *transferTabController() const { return m_transferTabController; }
    TransferTableViewController *activeTransferController() const { return m_activeTransferController; }
    TransferTableViewController *completedTransferController() const { return m_completedTransferController; }
    HoverBackgroundButton *selectButton() const { return m_selectButton; }
    QLabel *dropText() const { return m_dropText; }
    QLabel *orText() const { return m_orText; }
    // The dashed zone that the drop text, "or" and the button stand in.
    QWidget *dropZone() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void gotServiceModelChanged();
    void handleDrop(const QList<QUrl> &files, const QList<QUrl> &folders);
    void send(const QUrl &file);
    void layoutContent();

    DragDropView *m_dropView = nullptr;
    GradientBand *m_bottomGradient = nullptr;
    GradientBand *m_topGradient = nullptr;
    PictureView *m_transferIcon = nullptr;
    PictureView *m_dropImage = nullptr;
    QLabel *m_dropText = nullptr;
    QLabel *m_orText = nullptr;
    HoverBackgroundButton *m_selectButton = nullptr;
    QWidget *m_divider = nullptr;
    QTabWidget *m_transferTabController = nullptr;
    TransferTableViewController *m_activeTransferController = nullptr;
    TransferTableViewController *m_completedTransferController = nullptr;
    int m_dropTextHeight = 0;
};
