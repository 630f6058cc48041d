#pragma once
// The main window. Closing it announces "appMainWindowWillClose" and hides
// it; the application goes on in the tray and never quits on a close.

#include <QMainWindow>

class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 480;
    static constexpr int defaultHeight = 680;

    explicit MainWindowController(QWidget *parent = nullptr);
    ~MainWindowController() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void windowWillClose();
};
