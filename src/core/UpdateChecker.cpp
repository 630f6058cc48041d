/*
 * Sends version requests over the link and restarts one timer after each; the timer calls
 * TQAVersionCheck() again, so the first call keeps the cycle going. Replies come in separately
 * through handleTQAVersionResponse(), which stores those that ask for an upgrade.
 * getReleaseNotesURL() reads that stored reply.
 */
#include "core/UpdateChecker.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLocale.h"
#include "model/MappedObject.h"
#include "model/VersionRecords.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent)
    , updateURL(QStringLiteral("https://update.zan-connect.invalid/version/vercheck-mac.json"))
    , m_repetition(this)
{
}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::setPeerClient(PeerClient *link)
{
    m_link = link;
}

std::optional<QUrl> UpdateChecker::getReleaseNotesURL() const
{
    if (!m_latestDetails || !m_latestDetails->upgrade || !m_latestDetails->upgrade->notes)
        return std::nullopt;
    const UpgradeNotes &notes = *m_latestDetails->upgrade->notes;
    // There is no fallback between the two: if the chosen language has no address, the result is
    // empty.
    const std::optional<QString> &chosen = isChina() ? notes.zh : notes._default;
    if (!chosen)
        return std::nullopt;
    const QUrl url(*chosen, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

void UpdateChecker::TQAVersionCheck()
{
    if (m_link)
        m_link->checkVersion();
    emit versionRequested();
    scheduleRepetition();
}

void UpdateChecker::scheduleRepetition()
{
    // One timer, restarted: earlier repetitions are not left armed.
    m_repetition.start(timerInterval * 1000, [this] { TQAVersionCheck(); });
}

void UpdateChecker::handleTQAVersionResponse(const QJsonObject &details)
{
    auto response = MappedObject::make<VersionResponse>(details);
    if (!response->needs_upgrade)
        return;
    // Stored before the announcement, so an observer that reads latestDetails() gets this reply
    // and not the previous one.
    m_latestDetails = std::move(response);
    NotificationCenter::defaultCenter().post(AppNotifications::NewVersionAvailable, this);
}
