#pragma once
// The content of a services window: a top bar with the peer's name and
// address and, on the right, its operating system; a thin strip below the
// bar; and the tabs.

#include "protocol/Enumerations.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Peer;
class QLabel;
class ServicesManager;
class ServicesTabViewController;
class TopBar;

class ServicesContentViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rightViewWidth = 145;
    static constexpr int initialWidth = 760;
    static constexpr int initialHeight = 560;
    static constexpr int stripOffset = 45; // below the bar's bottom edge, to the strip's bottom edge
    static constexpr int stripHeight = 16;
    // Below this width the system texts are hidden, the picture stays.
    static constexpr int minimumSystemTextWidth = 24;
    // Kept free on each side of the peer's name and address.
    static constexpr int peerTextPadding = 8;

    // The right view's width in a bar `barWidth` wide whose name and
    // address need `peerTextWidth`: all of rightViewWidth where both fit,
    // less where they would be cut, never below the bar's `sideWidth`.
    static int rightViewWidthFor(int barWidth, int peerTextWidth, int sideWidth);

    ServicesContentViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                  QWidget *parent = nullptr);
    ~ServicesContentViewController() override;

    TopBar *topBar() const { return m_topBar; }
    // The bar's right view: the peer's operating system.
    QWidget *rightView() const { return m_rightView; }
    QWidget *strip() const { return m_strip; }
    QWidget *contentContainer() const { return m_contentContainer; }
    ServicesTabViewController *tabViewController() const { return m_tabs; }
    std::shared_ptr<Peer> peer() const { return m_peer; }
    std::optional<ServiceType> serviceTrigger() const { return m_serviceTrigger; }
    void setServiceTrigger(std::optional<ServiceType> type) { m_serviceTrigger = type; }

    // Hands a pending trigger to the tabs and fills the bar.
    void viewWillAppear();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeRightView() const;
    static void layoutRightView(QWidget *view);
    // Gives the bar's right view the width that leaves the name and address
    // whole where it can.
    void fitHeader();

    QPointer<ServicesManager> m_serviceManager;
    std::shared_ptr<Peer> m_peer;
    std::optional<ServiceType> m_serviceTrigger;
    TopBar *m_topBar;
    QPointer<QWidget> m_rightView;
    QWidget *m_strip;
    QWidget *m_contentContainer;
    ServicesTabViewController *m_tabs;
};
