#pragma once
// What a screen test stands on: the manual clock, the shared services a
// screen reads (a data manager whose power the test sets, an update
// checker), a recorder of the notifications the screen posts, alerts
// answered without a person and captured system-log lines.

#include "AlertAnswers.h"
#include "LogCapture.h"
#include "NotificationRecorder.h"

#include "core/AppContext.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QJsonObject>
#include <QStringList>

// The shell as the screens see it; counts the power switches asked for.
class TestContext : public AppContext
{
public:
    void togglePeer() override { ++toggles; }
    int toggles = 0;
};

class ScreenFixture
{
public:
    ScreenFixture()
    {
        context.setDataManager(&dataManager);
        context.setUpdateCheck(&updateChecker);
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

    LogCapture logs;
    AlertAnswers answers;
    QStringList &systemLog = logs.systemLog;
    QList<AlertRequest> &alerts = answers.requests;
    ScopedManualMainQueue clock;
    TestContext context;
    PeerDataManager dataManager{nullptr};
    UpdateChecker updateChecker;
};
