#pragma once
// The main window's root: the TopBar (topBarHeight high) across the top with
// the side-menu button (left) and the power button (right), the content area
// below it (a PresentationStack whose bottom is the "Home" scene), and the
// side menu laid over the whole window.
//
// - Screens never write the bar's labels: they post "topbarinfo" with
//   "title" and/or "detail" (texts; anything else is ignored) and the root
//   sets the labels in main-queue blocks.
// - The power button follows PowerButtonRules; a click calls the shell's
//   togglePeer() and disables the button at once.
// - toggleSideMenu() slides the menu in or out over sideMenuSlideMs (ease-in);
//   showingSideMenu changes only when a slide completes (the end runs
//   through MainQueue). hideSideMenu() slides it out when it is shown.
// - observePeerConnected() registers the root for "clientconnected" and
//   "clientdisconnected"; the Home screen calls it on its first model.

#include "widgets/HoverButton.h"
#include "widgets/TopBar.h"
#include "screens/PowerButtonRules.h"
#include "screens/ViewController.h"

#include <QPointer>

struct Notification;
class PresentationStack;
class SideMenuViewController;

class BaseTopBarViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int topBarHeight = TopBar::barHeight;
    static constexpr int sideMenuSlideMs = 300;

    explicit BaseTopBarViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~BaseTopBarViewController() override;

    TopBar *topBar() const { return m_topBar; }
    HoverButton *hamburger() const { return m_hamburger; }
    HoverButton *powerButton() const { return m_powerButton; }
    SideMenuViewController *sideMenu() const;
    bool showingSideMenu() const { return m_showingSideMenu; }
    bool isGlobalError() const { return m_isGlobalError; }
    // The area under the bar and the screens in it.
    QWidget *contentContainer() const { return m_contentContainer; }
    PresentationStack *contentStack() const { return m_contentStack; }

    void viewDidLoad() override;
    void prepare(const StoryboardSegue &segue, QObject *sender) override;

    virtual void onHamburger();
    virtual void onPowerButton();
    virtual void sideMenuClickAway();
    virtual void updatePowerButton(const std::optional<QString> &status);
    virtual void toggleSideMenu();
    virtual void hideSideMenu();
    virtual void observePeerConnected();
    // The power button as the application's own link stands (connected or
    // not), whatever another link's notifications made of it.
    void showApplicationLinkState();

    virtual void updateTopBarText(const Notification &notification);
    virtual void gotStartPowerStatusChange(const Notification &notification);
    virtual void gotClientConnected();
    virtual void gotClientDisconnected();
    virtual void gotChangePowerButtonStatus(const Notification &notification);
    virtual void gotAppErrorNotification(const Notification &notification);
    virtual void gotGlobalErrorResolved();

private:
    void registerObservers();
    void applyPowerButtonRule(PowerButtonRules::Trigger trigger);
    void applyLook(const PowerButtonRules::Look &look);
    void slideSideMenu(bool in);

    QPointer<TopBar> m_topBar;
    QPointer<HoverButton> m_hamburger;
    QPointer<HoverButton> m_powerButton;
    QPointer<ViewController> m_sideMenu;
    bool m_showingSideMenu = false;
    bool m_isGlobalError = false;
    bool m_observingConnections = false;
    QPointer<QWidget> m_contentContainer;
    PresentationStack *m_contentStack = nullptr;
};
