#pragma once
// The main window. Closing it announces "appMainWindowWillClose" and hides
// it; the application goes on in the tray and never quits on a close.

#include <QMainWindow>

class PresentationStack;

class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 480;
    static constexpr int defaultHeight = 680;

    explicit MainWindowController(QWidget *parent = nullptr);
    ~MainWindowController() override;

    // The screens of the window's content area; Home is the bottom one.
    PresentationStack *contentStack() const { return m_contentStack; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void windowWillClose();

    PresentationStack *m_contentStack = nullptr;
};
