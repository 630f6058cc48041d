#pragma once
// What a screen test stands on: the manual clock, the shared services a
// screen reads (a data manager whose power the test sets, an update
// checker), a recorder of the notifications the screen posts, alerts
// answered without a person and captured system-log lines.

#include "core/AppContext.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "widgets/Alert.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

struct PostedNotification
{
    QString name;
    QObject *object;
    QVariantMap userInfo;
};

class NotificationRecorder
{
public:
    explicit NotificationRecorder(const QStringList &names)
    {
        for (const QString &name : names) {
            NotificationCenter::defaultCenter().addObserver(name, &m_receiver, [this](const Notification &n) {
                posted.append({n.name, n.object.data(), n.userInfo});
            });
        }
    }
    QStringList names() const
    {
        QStringList list;
        for (const PostedNotification &n : posted)
            list << n.name;
        return list;
    }
    QList<PostedNotification> posted;

private:
    QObject m_receiver;
};

class ScreenFixture
{
public:
    ScreenFixture()
    {
        context.setDataManager(&dataManager);
        context.setUpdateCheck(&updateChecker);
        SystemLog::setSink([this](const QString &line) { systemLog << line; });
        Alert::setResponder([this](const AlertRequest &request) {
            alerts << request;
            return Alert::firstButton;
        });
    }
    ~ScreenFixture()
    {
        Alert::setResponder({});
        SystemLog::setSink(nullptr);
    }

    // A merge of the agent's global status; a change posts
    // "PeerPowerStatusOn" or "PeerPowerStatusOff" as the agent's would.
    void mergeGlobalStatus(const QString &status)
    {
        dataManager.clientModelChange(
            QJsonObject{{QStringLiteral("global"), QJsonObject{{QStringLiteral("status"), status}}}});
    }

    void post(const QString &name, const QVariantMap &info = {})
    {
        NotificationCenter::defaultCenter().post(name, nullptr, info);
    }

    ScopedManualMainQueue clock;
    AppContext context;
    PeerDataManager dataManager{nullptr};
    UpdateChecker updateChecker;
    QStringList systemLog;
    QList<AlertRequest> alerts;
};
