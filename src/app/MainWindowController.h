#pragma once
// The main window: its root screen (top bar, side menu, the content screens
// under the bar). Closing it announces "appMainWindowWillClose" and hides
// it; the application goes on in the tray and never quits on a close.

#include <QMainWindow>

class BaseTopBarViewController;
class PresentationStack;

class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 480;
    static constexpr int defaultHeight = 680;

    explicit MainWindowController(QWidget *parent = nullptr);
    ~MainWindowController() override;

    // The root screen: top bar, side menu and the content under the bar.
    BaseTopBarViewController *root() const { return m_root; }
    // The screens of the window's content area; Home is the bottom one.
    PresentationStack *contentStack() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void windowWillClose();

    BaseTopBarViewController *m_root = nullptr;
};
