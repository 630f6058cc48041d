#pragma once
// The release-notes popover: the notes of the offered upgrade (the update
// checker's address for the user's language) in a text browser above the
// Close button.
//
// Only an http or https address with a host is loaded; any other leaves the
// view empty with a log line. The notes load through QNetworkAccessManager
// with a 60 s time-out and at most maxNotesBytes; a failure shows a short
// plain message instead. The notes are shown without scripts and without
// fetching anything they refer to; a link clicked in them opens in the
// user's browser when it is a web address.

#include "screens/PopoverContentViewController.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// A text browser that fetches nothing: images and style sheets the notes
// name are left out, links are handed to whoever listens.
class NotesBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit NotesBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
};

class ReleaseNotesController : public PopoverContentViewController
{
    Q_OBJECT
public:
    static constexpr int timeoutMs = 60000;
    static constexpr qint64 maxNotesBytes = 4 * 1024 * 1024;

    explicit ReleaseNotesController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~ReleaseNotesController() override;

    QWidget *webviewContainer() const { return m_container; }
    NotesBrowser *webview() const { return m_webview; }
    // The address being or last loaded; empty when none was.
    QUrl loadedURL() const { return m_url; }

    void viewDidLoad() override;

    static QNetworkRequest notesRequest(const QUrl &url);
    // The notes as the browser shows them: HTML without its scripts.
    static QString withoutScripts(const QString &html);

signals:
    // The load ended: shown, or the failure message instead.
    void notesLoaded(bool shown);

private:
    void load(const QUrl &url);
    void finished(QNetworkReply *reply);
    void showFailure(const QString &why);
    void openLink(const QUrl &link);

    QPointer<QWidget> m_container;
    QPointer<NotesBrowser> m_webview;
    QNetworkAccessManager *m_network = nullptr;
    QUrl m_url;
};
