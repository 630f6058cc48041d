#pragma once
// The open panel: a modal file dialog for choosing files to use. Tests
// install a responder that answers in place of a person and sees what was
// asked.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

struct OpenPanelRequest
{
    QString title;
    bool allowsMultipleSelection = false;
    bool canChooseDirectories = false;
    bool showsHiddenFiles = false;
};

class OpenPanel
{
public:
    // The chosen files; empty when the panel was cancelled.
    using Responder = std::function<QList<QUrl>(const OpenPanelRequest &)>;

    static QList<QUrl> run(const OpenPanelRequest &request, QWidget *parent = nullptr);

    // Replaces the person choosing; an empty responder restores the dialog.
    static void setResponder(Responder responder);
};
