#pragma once
// The services hub fixture with the scene registry wired to it (its data
// manager, hub, link, logger and debug switch), a network of one broker and
// two ZANs (z1: two peers, z2: this machine alone), and a content area with
// a presentation stack whose root screen records its viewWillAppear() calls;
// the screen under test is presented over it.

#include "HubFixture.h"
#include "ModelTestSupport.h"

#include "core/AppNotifications.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "screens/ViewController.h"

#include <QWidget>

class RootScreen : public ViewController
{
public:
    using ViewController::ViewController;
    void viewWillAppear() override { ++appeared; }
    int appeared = 0;
};

class DeviceScreenFixture : public HubFixture
{
public:
    DeviceScreenFixture()
        : recorder({AppNotifications::TopBarTextUpdate})
    {
        data.clientModelChange(TestSupport::json(
            "{'global':{'machineName':'my-box','brokers':['b1'],'status':'on'},"
            "'brokers':{'b1':{'id':'b1','zans':['z1','z2']}},"
            "'zans':{'z1':{'id':'z1','domain':'home.zan','ip':'10.0.0.9','status':'connected','peers':['p-a','p-b']},"
            "'z2':{'id':'z2','domain':'alone.zan','ip':'10.1.0.9','status':'connected','peers':[]}}}"));
        area.resize(720, 520);
        stack = new PresentationStack(&area, &area);
        root = new RootScreen(scenes);
        stack->setRoot(root);
        area.show();
        runQueue();
        recorder.clear();
    }

    // The last title and detail pushed to the top bar.
    QString lastTitle() const { return lastOf(QStringLiteral("title")); }
    QString lastDetail() const { return lastOf(QStringLiteral("detail")); }
    QString lastOf(const QString &key) const
    {
        for (qsizetype i = recorder.posted().size() - 1; i >= 0; --i) {
            const auto &info = recorder.posted().at(i).userInfo;
            if (info.contains(key))
                return info.value(key).toString();
        }
        return QStringLiteral("<none>");
    }

    void setDebug(bool on) { debug = on; }

    SceneRegistry scenes{screenServices()};
    TestSupport::NotificationRecorder recorder;
    QWidget area;
    PresentationStack *stack = nullptr;
    RootScreen *root = nullptr;

private:
    ScreenServices screenServices()
    {
        ScreenServices services;
        services.dataManager = &data;
        services.logger = context.logger.get();
        services.findLink = [this] { return link.get(); };
        services.findHub = [this] { return hub.get(); };
        services.readDebugSwitch = [this] { return debug; };
        return services;
    }
};
