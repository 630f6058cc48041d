#pragma once
// A screen: one widget that is both the view and its controller.
//
// Life of a screen:
// - made by SceneRegistry::instantiate(sceneId) (or directly), not yet
//   loaded, always with the registry: the screen reads the app's services
//   through it (services()) and makes the screens it presents from it;
// - loadViewIfNeeded() runs viewDidLoad() once; a presenter that sizes the
//   view first (setFrame) has it built at that size;
// - viewWillAppear()/viewWillDisappear() as it comes to the front or leaves it;
// - performSegue(identifier, sender): the segue table names the destination
//   scene, which is made, handed to prepare(segue, sender) of this screen
//   and then presented from this screen;
// - present(screen) puts a screen over this one in the same presentation
//   stack (PresentationStack); presentingController() is the one below;
//   dismiss() takes this screen and every one above it away and tells the
//   one now in front viewWillAppear().

#include "screens/PresentationStack.h"
#include "screens/ScreenServices.h"

#include <QPointer>
#include <QWidget>

class SceneRegistry;
class ViewController;

struct StoryboardSegue
{
    QString identifier;
    ViewController *source = nullptr;
    ViewController *destination = nullptr;
};

class ViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~ViewController() override;

    // The registry this screen was made with, and the app's services in it.
    const SceneRegistry &scenes() const { return m_scenes; }
    const ScreenServices &services() const;

    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }

    virtual void viewDidLoad() { }
    virtual void viewWillAppear() { }
    virtual void viewWillDisappear() { }
    virtual void prepare(const StoryboardSegue &segue, QObject *sender);

    // False when the segue or its scene is unknown, or this screen is in no
    // presentation stack (logged).
    bool performSegue(const QString &identifier, QObject *sender);
    bool present(ViewController *screen);
    void dismiss();

    ViewController *presentingController() const { return m_presenting; }
    ViewController *presentedController() const { return m_presented; }

    // The scene this screen was made from ("" when made directly).
    QString sceneIdentifier() const { return m_sceneIdentifier; }
    void setSceneIdentifier(const QString &identifier) { m_sceneIdentifier = identifier; }

private:
    friend class PresentationStack;
    const SceneRegistry &m_scenes;
    bool m_loaded = false;
    QString m_sceneIdentifier;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    QPointer<PresentationStack> m_stack;
};
