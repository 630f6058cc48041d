#pragma once
// Asks the local agent whether the installed version is current: sends the
// "version" command (the installation identifier is its id), repeats it every
// timerInterval seconds, keeps the last reply that asks for an upgrade and
// announces it with "AppNewVersion".
//
// Every call of TQAVersionCheck() sends one request at once and moves the
// single repetition to timerInterval seconds after that call; however many
// callers there are (each connection, each merge that finds a broker below
// the minimum version), one repetition runs, never more.

#include "platform/MainQueue.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class PeerClient;
class VersionResponse;

class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    // The link that carries the requests, handed in once it is made; without
    // one a request goes nowhere (the repetition still runs).
    void setPeerClient(PeerClient *link);

    // The place of a version file on the update server; nothing reads it.
    const QUrl updateURL;
    // Seconds; nothing reads it.
    const double checkInterval = 432000;
    // Seconds from one version request to the next.
    int timerInterval = 300;

    // The release-notes address for the user's language, from the last reply
    // that asked for an upgrade.
    std::optional<QUrl> getReleaseNotesURL() const;
    void TQAVersionCheck();
    // The link's version handler: the "details" of a "version" response.
    void handleTQAVersionResponse(const QJsonObject &details);

    // The last reply whose needs_upgrade was true; null until there is one.
    std::shared_ptr<const VersionResponse> latestDetails() const { return m_latestDetails; }

signals:
    // A version request was just handed to the link.
    void versionRequested();

private:
    void scheduleRepetition();

    QPointer<PeerClient> m_link;
    std::shared_ptr<const VersionResponse> m_latestDetails;
    // The one repetition; each request restarts it.
    MainQueueTimer m_repetition;
};
