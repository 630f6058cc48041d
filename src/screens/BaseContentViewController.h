#pragma once
// The base of every screen under the main window's top bar (Home, join, ZAN
// and peer detail, the side menu, ...).
//
// It gives the screen
// - a ClickCapture behind everything, so clicks on the bare background go
//   nowhere;
// - the search strip at the top (a 3-point divider, a bar searchBarHeight
//   high, the back button and the search field); hideSearch() hides all but
//   the back button;
// - onBack(): dismisses this screen (the stack brings the presenting one
//   back with viewWillAppear());
// - updateTopBarText(title, detail): posts "topbarinfo" with the texts given
//   (nothing when neither is); subclasses test canUpdateTopBar() first; it
//   follows viewWillAppear()/viewWillDisappear();
// - the error overlay (GlobalErrorController) while an application error
//   stands ("AppErrNotify" .. "GenericErrorResolved"; a connect also takes it
//   away), and the power overlay with its spinner while the agent's power
//   is off or changing, removed powerOverlayRemovalDelayMs after the power
//   returns (cancelled when it goes off again meanwhile);
// - the update banner (showUpgradeView()) with its update and notes buttons.
//
// The got...() handlers are virtual and registered for their notifications
// in viewDidLoad(); a subclass that overrides one replaces the base's
// behaviour for that notification. Every handler of the base does its view
// work in a main-queue block.

#include "widgets/ClickCapture.h"
#include "widgets/HoverButton.h"
#include "widgets/Spinner.h"
#include "screens/ViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <optional>

struct Notification;
class BaseTopBarViewController;
class GlobalErrorController;

class BaseContentViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int powerOverlayRemovalDelayMs = 2000;

    explicit BaseContentViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~BaseContentViewController() override;

    ClickCapture *clickCapture() const { return m_clickCapture; }
    HoverButton *backButton() const { return m_backButton; }
    QLineEdit *searchField() const { return m_searchField; }
    bool canUpdateTopBar() const { return m_canUpdateTopBar; }
    void setCanUpdateTopBar(bool can) { m_canUpdateTopBar = can; }
    bool showingError() const { return m_showingError; }
    bool showingUpgrade() const { return m_showingUpgrade; }
    QWidget *upgradeContainer() const { return m_upgradeContainer; }
    QWidget *powerOffView() const { return m_powerOffView; }
    Spinner *powerSpinner() const { return m_powerSpinner; }
    bool showingPowerChangingView() const { return m_showingPowerChangingView; }
    // Set only on the window's bottom screen, by the window's root, which
    // outlives it.
    BaseTopBarViewController *baseTopBarViewController() const { return m_baseTopBarViewController; }
    void setBaseTopBarViewController(BaseTopBarViewController *controller) { m_baseTopBarViewController = controller; }
    GlobalErrorController *globalErrorController() const;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    virtual void hideSearch();
    virtual void showSearch();
    virtual void onBack();
    virtual void updateTopBarText(const std::optional<QString> &title, const std::optional<QString> &detail);
    virtual void showUpgradeView();
    virtual void showPowerOffView(bool withSpinner);
    virtual void onUpdateClick();
    virtual void onInfoClick(QWidget *sender);
    virtual void badLink(const std::optional<QString> &link);

    virtual void gotClientConnected();
    virtual void gotClientDisconnected();
    virtual void gotNewVersionAvailable(const Notification &notification);
    virtual void gotErrorResolved();
    virtual void gotAppErrorNotification(const Notification &notification);
    virtual void gotStartPowerStatusChange(const Notification &notification);
    virtual void gotPowerStatusChanged(const Notification &notification);

    // The power overlay's message, while it shows one.
    QLabel *powerOffMessage() const { return m_powerOffMessage; }

protected:
    // The screen's background fill; none for a screen that lets the window
    // show through (the side menu).
    void setViewBackground(const QColor &colour);
    // The update banner takes `height` points at the bottom of the screen
    // (itself and the gap under it); a screen with a list leaves that room
    // free under its last row. The base has nothing to move.
    virtual void leaveRoomForBanner(int height);
    void paintEvent(QPaintEvent *event) override;

private:
    void buildSearchStrip();
    void registerObservers();
    void setTopBarToAppName();
    void powerCameBack();
    void powerWentOff();
    void removePowerOverlay();

    QPointer<ClickCapture> m_clickCapture;
    QPointer<HoverButton> m_backButton;
    QPointer<QLineEdit> m_searchField;
    bool m_canUpdateTopBar = true;
    bool m_showingError = false;
    bool m_showingUpgrade = false;
    QPointer<QWidget> m_upgradeContainer;
    QPointer<ClickCapture> m_powerOffView;
    QPointer<Spinner> m_powerSpinner;
    QPointer<QLabel> m_powerOffMessage;
    bool m_showingPowerChangingView = false;
    BaseTopBarViewController *m_baseTopBarViewController = nullptr;
    QPointer<QWidget> m_searchBackgroundBase;
    QPointer<QWidget> m_searchBackground;
    QPointer<ViewController> m_globalErrorController;
    QColor m_background;
    // Numbers the power-offs: a pending overlay removal runs only while no
    // power-off came after the power-on that scheduled it.
    quint64 m_powerOffCount = 0;
};
