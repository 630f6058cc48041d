#pragma once
// The main window: its root screen (top bar, side menu, the content screens
// under the bar). It opens at its default size where that fits its screen
// (WindowPlacement) and is never made smaller than its minimum, unless the
// screen's available area is smaller still: the window then fits the area
// and its root, which keeps the minimum, scrolls in it. Closing it
// announces "appMainWindowWillClose" and hides it; the application goes on in the tray and never quits on a close.
// Its screens are made from the scene registry it is given, which outlives
// the window.

#include <QMainWindow>

class BaseTopBarViewController;
class PresentationStack;
class SceneRegistry;

class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 480;
    static constexpr int defaultHeight = 680;
    // Every row kind fits at this width in both languages; the height keeps
    // the bar, the search strip and a few rows. The root's minimum, and the
    // window's where the screen has room for it.
    static constexpr int minimumWidth = 480;
    static constexpr int minimumHeight = 400;

    explicit MainWindowController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~MainWindowController() override;

    // The root screen: top bar, side menu and the content under the bar.
    BaseTopBarViewController *root() const { return m_root; }
    // The screens of the window's content area; Home is the bottom one.
    PresentationStack *contentStack() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void windowWillClose();
    void fitRootBesideMenuBar();
    void makeRoomForScrollBar();

    BaseTopBarViewController *m_root = nullptr;
};
