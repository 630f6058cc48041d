#include "screens/ViewController.h"

#include "platform/SystemLog.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"

ViewController::ViewController(const SceneRegistry &scenes, QWidget *parent)
    : QWidget(parent)
    , m_scenes(scenes)
{
}

ViewController::~ViewController() = default;

const ScreenServices &ViewController::services() const
{
    return m_scenes.services();
}

void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    // Set before viewDidLoad, so a nested call from there returns instead of loading twice.
    m_loaded = true;
    viewDidLoad();
}

void ViewController::prepare(const StoryboardSegue &, QObject *) { }

bool ViewController::performSegue(const QString &identifier, QObject *sender)
{
    const QString scene = SceneRegistry::destinationOfSegue(identifier);
    ViewController *destination = scene.isEmpty() ? nullptr : m_scenes.instantiate(scene);
    if (!destination) {
        SystemLog::write(QStringLiteral("No segue ") + identifier);
        return false;
    }
    prepare(StoryboardSegue{identifier, this, destination}, sender);
    if (!present(destination)) {
        delete destination;
        return false;
    }
    return true;
}

bool ViewController::present(ViewController *screen)
{
    if (!screen)
        return false;
    if (!m_stack) {
        SystemLog::write(QStringLiteral("Cannot present a screen from one outside the window"));
        return false;
    }
    return m_stack->present(screen, this);
}

void ViewController::dismiss()
{
    if (m_stack)
        m_stack->dismiss(this);
}
