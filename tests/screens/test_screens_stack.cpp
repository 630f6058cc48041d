// The scene registry and the presentation stack.

#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "screens/ViewController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// The scenes as the screens here are made with them: no services.
const SceneRegistry &bareScenes()
{
    // Built on the first call and kept until the program ends, so the reference handed to each
    // Probe's base class outlives the probe.
    static const SceneRegistry scenes;
    return scenes;
}

// A screen that writes down what happens to it.
class Probe : public ViewController
{
public:
    // The journal is borrowed, not owned. The hooks write through the pointer, so the list has to
    // outlive the last hook call.
    explicit Probe(QString name, QStringList *journal)
        : ViewController(bareScenes())
        , m_name(std::move(name))
        , m_journal(journal)
    {
    }
    // The size is read at the moment of loading. An entry such as "detail load 480x620" therefore
    // proves that the stack sized the screen before it loaded the view.
    void viewDidLoad() override { *m_journal << m_name + QStringLiteral(" load ") + sizeText(); }
    void viewWillAppear() override { *m_journal << m_name + QStringLiteral(" appear"); }
    void viewWillDisappear() override { *m_journal << m_name + QStringLiteral(" disappear"); }

private:
    QString sizeText() const { return QStringLiteral("%1x%2").arg(width()).arg(height()); }
    QString m_name;
    QStringList *m_journal;
};

// A shown 480 x 620 container with a Probe as its root screen. Members are destroyed in reverse
// order: the stack goes before the container it points to, and the journal goes last because the
// probes write to it.
struct Window
{
    Window()
    {
        // The size comes before setRoot(), because the root loads inside that call and takes its
        // size from the container.
        container.resize(480, 620);
        root = new Probe(QStringLiteral("root"), &journal);
        stack.setRoot(root);
        container.show();
        // Drops the root's own load and appear entries, so a test sees just what it causes itself.
        journal.clear();
    }
    QStringList journal;
    QWidget container;
    PresentationStack stack{&container};
    Probe *root = nullptr;
};

} // namespace

// QtTest runs the private slots one by one. Each builds its own screens and journal; the scene
// registry is the one object they share.
class TestScreensStack : public QObject
{
    Q_OBJECT
private slots:
    void everySceneIsMadeUnderItsIdentifier();
    void unknownScenesAndSeguesGiveNothing();
    void theRootIsLoadedAndAppears();
    void presentPutsTheScreenOnTop();
    void dismissTakesTheScreensAbove();
    void theRootIsNeverDismissed();
    void presentingOverAScreenThatPresentsReplacesTheOneAbove();
    void screensFollowTheContainer();
    void aScreenOutsideAStackPresentsNothing();
};

void TestScreensStack::everySceneIsMadeUnderItsIdentifier()
{
    const QStringList scenes = SceneRegistry::sceneIdentifiers();
    QVERIFY(scenes.contains(QStringLiteral("Home")));
    QVERIFY(scenes.contains(QStringLiteral("GlobalError")));
    for (const QString &scene : scenes) {
        // No stack takes these screens, so the test owns and deletes them.
        std::unique_ptr<ViewController> screen(bareScenes().instantiate(scene));
        QVERIFY2(screen, qPrintable(scene));
        QCOMPARE(screen->sceneIdentifier(), scene);
        // Making a screen must not build its view. The identifier is already known at this point.
        QVERIFY(!screen->isViewLoaded());
    }
    // A set drops duplicates, so the sizes agree only if no identifier is listed twice.
    QCOMPARE(QSet<QString>(scenes.cbegin(), scenes.cend()).size(), scenes.size());
    for (const QString &segue : SceneRegistry::segueIdentifiers())
        QVERIFY2(scenes.contains(SceneRegistry::destinationOfSegue(segue)), qPrintable(segue));
}

void TestScreensStack::unknownScenesAndSeguesGiveNothing()
{
    QCOMPARE(bareScenes().instantiate(QStringLiteral("NoSuchScene")), nullptr);
    QCOMPARE(SceneRegistry::destinationOfSegue(QStringLiteral("toNowhere")), QString());
    Window window;
    // An unknown segue is reported by the return value, and the stack still holds its one screen,
    // the root.
    QVERIFY(!window.root->performSegue(QStringLiteral("toNowhere"), nullptr));
    QCOMPARE(window.stack.screens().size(), 1);
}

void TestScreensStack::theRootIsLoadedAndAppears()
{
    QStringList journal;
    QWidget container;
    container.resize(300, 200);
    PresentationStack stack(&container);
    // The container is never shown here, yet "appear" is expected: the hook follows setRoot(), not
    // the visibility of the window.
    stack.setRoot(new Probe(QStringLiteral("root"), &journal));
    QCOMPARE(journal, QStringList({QStringLiteral("root load 300x200"), QStringLiteral("root appear")}));
}

void TestScreensStack::presentPutsTheScreenOnTop()
{
    Window window;
    // Attached after Window has set its root, so the count below covers the single present().
    QSignalSpy top(&window.stack, &PresentationStack::topChanged);
    auto *detail = new Probe(QStringLiteral("detail"), &window.journal);
    QVERIFY(window.root->present(detail));
    // The new screen is loaded before the old one is told to leave, and appears last.
    QCOMPARE(window.journal, QStringList({QStringLiteral("detail load 480x620"), QStringLiteral("root disappear"),
                                          QStringLiteral("detail appear")}));
    QCOMPARE(detail->presentingController(), window.root);
    QCOMPARE(window.root->presentedController(), detail);
    QCOMPARE(window.stack.top(), detail);
    QVERIFY(detail->isVisible());
    QVERIFY(!window.root->isVisible());
    QCOMPARE(top.count(), 1);
}

void TestScreensStack::dismissTakesTheScreensAbove()
{
    Window window;
    // A QPointer turns null when its object is deleted, which the end of this test waits for.
    QPointer<Probe> second = new Probe(QStringLiteral("second"), &window.journal);
    QPointer<Probe> third = new Probe(QStringLiteral("third"), &window.journal);
    window.root->present(second);
    second->present(third);
    window.journal.clear();

    // Dismissing the middle screen also takes the one above it, and the hooks run from the top
    // down.
    second->dismiss();
    // The screen now in front comes back as after its Back button.
    QCOMPARE(window.journal, QStringList({QStringLiteral("third disappear"), QStringLiteral("second disappear"),
                                          QStringLiteral("root appear")}));
    QCOMPARE(window.stack.screens(), QList<ViewController *>{window.root});
    QVERIFY(window.root->isVisible());
    QCOMPARE(window.root->presentedController(), nullptr);
    // Deletion may come after dismiss() has returned, so this keeps the event loop running until
    // both are gone.
    QTRY_VERIFY(second.isNull() && third.isNull());
}

void TestScreensStack::theRootIsNeverDismissed()
{
    Window window;
    window.root->dismiss();
    QCOMPARE(window.stack.root(), window.root);
    QVERIFY(window.root->isVisible());
    // Not even a "disappear" is written, so the call ends before any hook.
    QVERIFY(window.journal.isEmpty());
}

void TestScreensStack::presentingOverAScreenThatPresentsReplacesTheOneAbove()
{
    Window window;
    QPointer<Probe> first = new Probe(QStringLiteral("first"), &window.journal);
    auto *replacement = new Probe(QStringLiteral("replacement"), &window.journal);
    window.root->present(first);
    window.journal.clear();
    // The root already presents first, so that screen is removed and replacement takes its place.
    // The root gets a second "disappear" with no "appear" in between, so the two hooks do not come
    // in strict pairs.
    window.root->present(replacement);
    // The presenter does not come back in between.
    QCOMPARE(window.journal, QStringList({QStringLiteral("first disappear"), QStringLiteral("replacement load 480x620"),
                                          QStringLiteral("root disappear"), QStringLiteral("replacement appear")}));
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(window.stack.screens(), (QList<ViewController *>{window.root, replacement}));
    QCOMPARE(replacement->presentingController(), window.root);
    QTRY_VERIFY(first.isNull());
}

void TestScreensStack::screensFollowTheContainer()
{
    Window window;
    auto *detail = new Probe(QStringLiteral("detail"), &window.journal);
    window.root->present(detail);
    window.container.resize(700, 800);
    QCOMPARE(detail->geometry(), QRect(0, 0, 700, 800));
    // The covered root is hidden but is resized as well, so it has the right size when it comes
    // back.
    QCOMPARE(window.root->geometry(), QRect(0, 0, 700, 800));
}

void TestScreensStack::aScreenOutsideAStackPresentsNothing()
{
    QStringList journal;
    Probe loose(QStringLiteral("loose"), &journal);
    auto *other = new Probe(QStringLiteral("other"), &journal);
    // A refused present() leaves the screen with the caller, which is why other is deleted by
    // hand. Neither screen was loaded or shown, so the journal stays empty.
    QVERIFY(!loose.present(other));
    delete other;
    QVERIFY(journal.isEmpty());
}

QTEST_MAIN(TestScreensStack)
#include "test_screens_stack.moc"
