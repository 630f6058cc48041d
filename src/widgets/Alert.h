#pragma once
// Every modal alert of the application goes through here: a warning-style
// message box whose first button is the default and whose second answers
// Escape. All texts are shown as plain text, since many of them carry what
// the agent or a remote peer sent.
//
// Tests install a responder that answers in place of a person.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct AlertRequest
{
    QString messageText;
    QString informativeText;  // empty: none
    QStringList buttonTitles; // first = default, second = escape
    QString iconName;         // an image of the application's; empty: the warning icon
};

class Alert
{
public:
    // Indices of the answers. noAnswer: the alert was closed without any of
    // its buttons (the application was told to quit while it was up).
    static constexpr int firstButton = 0;
    static constexpr int secondButton = 1;
    static constexpr int noAnswer = -1;

    // The title of a lone button that only dismisses the alert.
    static QString okButtonTitle();

    using Responder = std::function<int(const AlertRequest &)>;

    // Runs the alert modally and gives the index of the chosen button.
    static int run(const AlertRequest &request, QWidget *parent = nullptr);

    // Replaces the person answering alerts; an empty responder restores the
    // message box.
    static void setResponder(Responder responder);

    // Runs before every alert, so that what led to it is written out while
    // it waits for an answer (the app hands in the log's flush). Empty: none.
    static void setFlushHook(std::function<void()> hook);
};
