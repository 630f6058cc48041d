#pragma once
// What a screen test stands on: the manual clock, the services a screen
// reads (a data manager whose power the test sets, an update checker, a
// power toggle that counts), the scene registry the screens are made with,
// alerts answered without a person and captured system-log lines.

#include "AlertAnswers.h"
#include "LogCapture.h"
#include "NotificationRecorder.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "screens/SceneRegistry.h"

#include <QJsonObject>
#include <QStringList>

class ScreenFixture
{
public:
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

    LogCapture logs;
    AlertAnswers answers;
    QStringList &systemLog = logs.systemLog;
    QList<AlertRequest> &alerts = answers.requests;
    ScopedManualMainQueue clock;
    PeerDataManager dataManager{nullptr};
    UpdateChecker updateChecker;
    // The power switches the screens asked for.
    int toggles = 0;
    SceneRegistry scenes{screenServices()};

private:
    ScreenServices screenServices()
    {
        ScreenServices services;
        services.dataManager = &dataManager;
        services.updateChecker = &updateChecker;
        services.runTogglePeer = [this] { ++toggles; };
        return services;
    }
};
