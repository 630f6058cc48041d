#pragma once
// A plain top-level widget that screen readers hear as a window with its
// title, as they hear a QMainWindow. Qt gives a plain QWidget the client
// role (a "filler" to AT-SPI), even when it is a window of its own.

#include <QWidget>

class TopLevelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TopLevelWindow(QWidget *parent = nullptr);
};
