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

// The services window's bar until the shared top bar takes its place: a
// title and a detail line in the middle, a view of the caller's on the right.
class ServicesTopBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int topBarHeight = 60;

    explicit ServicesTopBar(QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }
    void setRightView(QWidget *view);
    QWidget *rightView() const { return m_rightView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_detail;
    QPointer<QWidget> m_rightView;
};

class ServicesContentViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rightViewWidth = 145;
    static constexpr int stripOffset = 45; // below the bar's bottom edge, to the strip's bottom edge
    static constexpr int stripHeight = 16;

    ServicesContentViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                  QWidget *parent = nullptr);
    ~ServicesContentViewController() override;

    ServicesTopBar *topBar() const { return m_topBar; }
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

    QPointer<ServicesManager> m_serviceManager;
    std::shared_ptr<Peer> m_peer;
    std::optional<ServiceType> m_serviceTrigger;
    ServicesTopBar *m_topBar;
    QWidget *m_strip;
    QWidget *m_contentContainer;
    ServicesTabViewController *m_tabs;
};
