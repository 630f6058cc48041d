#pragma once
// The main window's first screen: the user's ZANs, or the welcome view when
// there is nothing to list.
//
// The list (zanTableView, a HomeListView over a ZanListModel) shows the
// records of PeerDataManager::getZANs(true): the marker rows (a broker in
// error, a join in progress, a failed invite) and then the ZANs. It is read
// afresh on every "modelchanged" (and refreshAfterConnectMs after every
// connect), on "clientjoining", and when the screen comes back; the model
// diffs each reading against what it shows.
//
// Home keeps the top bar's title and detail in step with the number of rows
// (written when it changes, and by the first refresh after every connect),
// tells the top bar whether the power button may be used, opens the join
// screen ("toJoinZan": the add button, the side menu's Join) and a ZAN's
// detail ("toZanDetail": a click on a healthy ZAN, every click, also on the
// row already selected), and offers the developer actions.
//
// A failed invite with a certificate code raises the join-anyway alert once
// (canAlertZANCertWarning), re-armed certificateAlertRearmMs after it is
// answered; its X button, a broker row's help and Remove buttons act on the
// row they were drawn for (a broker by its id).

#include "screens/BaseContentViewController.h"
#include "screens/HomeListView.h"

#include <QList>
#include <QPointer>

#include <memory>
class HomeRowDelegate;
class HoverButton;
class PeerClient;
class PeerDataManager;
class QLabel;
class Spinner;
class ZAN;
class ZanListModel;

class HomeViewController : public BaseContentViewController
{
    Q_OBJECT
public:
    static constexpr int TableRowHeight = 50;
    static constexpr int refreshAfterConnectMs = 1500;
    static constexpr int certificateAlertRearmMs = 500;

    explicit HomeViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~HomeViewController() override;

    HomeListView *zanTableView() const { return m_zanTableView; }
    QWidget *scrollView() const;
    Spinner *loadingSpin() const { return m_loadingSpin; }
    Spinner *spin() const { return m_spin; }
    QWidget *firstRunContainer() const { return m_firstRunContainer; }
    QLabel *welcomeHeading() const { return m_welcomeHeading; }
    QLabel *welcomeSubHeading() const { return m_welcomeSubHeading; }
    QLabel *welcomeInfo() const { return m_welcomeInfo; }
    HoverButton *addButton() const { return m_addButton; }
    ZanListModel *zanList() const { return m_zanList; }
    HomeRowDelegate *rowDelegate() const { return m_rowDelegate; }
    std::shared_ptr<ZAN> selectedZan() const { return m_selectedZan; }
    bool canAlertZANCertWarning() const { return m_canAlertZANCertWarning; }
    bool connected() const { return m_connected; }
    bool receivedFirstModel() const { return m_receivedFirstModel; }

    void viewDidLoad() override;
    void viewWillAppear() override;
    void prepare(const StoryboardSegue &segue, QObject *sender) override;

    // Actions.
    void onAddClick();
    void toggleLogging();
    void model();
    void toggleConnect();
    void searchAction();
    // The developer test screen; only while the hidden debug switch is on.
    void showDeveloperScreen();

    // Screen state.
    void updateComponents();
    void updateTopBar();

    // Rows of failed invites and brokers in error.
    void clearInvite();
    void removeBrokerClick(const QString &brokerId);
    void brokerErrorHelpClick(int tag, const QRect &buttonInList);
    static QString getBrokerErrorString(const QString &errorCode);

    // Notification handlers.
    void gotModelChanged(const Notification &notification);
    void gotSideMenuEvent(const Notification &notification);
    void gotJoinZanStarted();
    void gotGlobalErrorResolved();
    void gotClientConnected() override;
    void gotClientDisconnected() override;
    void gotNewVersionAvailable(const Notification &notification) override;

    // A click on row `row` of the list (also on the row already selected).
    void rowClicked(int row);

protected:
    void leaveRoomForBanner(int height) override;

private:
    void buildWelcomeView();
    void buildList();
    void reloadList();
    void refreshAfterModelChange();
    void setTopBarForCount(int count);
    void showListFace(bool list);
    void postPowerButtonEnabled(bool enabled);
    void registerTopBarForConnections();
    void hideSideMenuOfRoot();
    void raiseCertificateAlertIfDue();
    void answerCertificateAlert(bool join, const std::optional<QString> &errorURL);
    void confirmRemoveBroker(const QString &brokerId);

    PeerDataManager *dataManager() const;
    PeerClient *peerClient() const;
    bool debugSwitch() const;

    QPointer<HomeListView> m_zanTableView;
    QPointer<Spinner> m_loadingSpin;
    QPointer<Spinner> m_spin;
    QPointer<QWidget> m_firstRunContainer;
    QPointer<QLabel> m_welcomeHeading;
    QPointer<QLabel> m_welcomeSubHeading;
    QPointer<QLabel> m_welcomeInfo;
    QPointer<HoverButton> m_addButton;
    ZanListModel *m_zanList = nullptr;
    HomeRowDelegate *m_rowDelegate = nullptr;
    std::shared_ptr<ZAN> m_selectedZan;
    bool m_canAlertZANCertWarning = true;
    bool m_connected = false;
    bool m_receivedFirstModel = false;
    bool m_topBarAfterConnect = false;
};
