// The fading segue: the presented screen takes the presenting one's frame
// and stays visible; the ends come 5.2 s and 0.2 s later on the main
// queue's clock; a dismissal shows the presenting screen again.

#include "platform/MainQueue.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "screens/DefaultSegue.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "screens/ViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// The scenes as the screens here are made with them: no services.
const SceneRegistry &bareScenes()
{
    // Made once and kept until the process ends, so a reference to it stays good for any screen,
    // even one that is deleted late.
    static const SceneRegistry scenes;
    return scenes;
}

// The container is declared before the stack because the stack is built on its address; members go
// in reverse order, so the stack is destroyed while the container still exists.
struct Window
{
    Window()
    {
        container.resize(480, 620);
        root = new ViewController(bareScenes());
        stack.setRoot(root);
        // A child's isVisible() is true only while its ancestors are shown, so the visibility
        // checks need the container on screen.
        container.show();
    }
    QWidget container;
    PresentationStack stack{&container};
    ViewController *root = nullptr;
};

// A widget without an opacity effect counts as 1.0, so the checks hold whether a finished fade
// leaves its effect at full or takes it off.
qreal opacityOf(const QWidget *widget)
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace

class TestDefaultSegue : public QObject
{
    Q_OBJECT
private slots:
    void presentsWithAFadeOf5200ms();
    void dismissalShowsThePresentingScreenAgain();
    void aScreenOutsideAWindowIsNotPresented();
};

void TestDefaultSegue::presentsWithAFadeOf5200ms()
{
    // Declared first, so it is in place before the segue queues its end and outlives the window.
    // Time moves only through advance().
    ScopedManualMainQueue clock;
    Window window;
    Frames::setFrame(window.root, QRectF(0, 20, 480, 600));
    auto *shown = new ViewController(bareScenes());
    DefaultSegueAnimator *animator = DefaultSegue::perform({QStringLiteral("toSomewhere"), window.root, shown});
    QVERIFY(animator);
    QSignalSpy front(animator, &DefaultSegueAnimator::frontChanged);

    QCOMPARE(Frames::frame(shown), QRectF(0, 20, 480, 600));
    QCOMPARE(Autoresizing::mask(shown), Autoresizing::mask(window.root));
    QVERIFY(shown->isVisible());
    QVERIFY(window.root->isVisible()); // both show while the fade runs
    QCOMPARE(opacityOf(shown), 0.0);

    // Stopping one millisecond short and then taking the last one pins the end exactly: a fade
    // that ends early fails the first count, a late one the second.
    clock.queue.advance(DefaultSegueAnimator::presentationDurationMs - 1);
    QCOMPARE(front.count(), 0);
    clock.queue.advance(1);
    QCOMPARE(front.count(), 1);
    QCOMPARE(front.at(0).at(0).value<ViewController *>(), shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(opacityOf(shown), 1.0);
    QVERIFY(!window.root->isVisible());
    QCOMPARE(Frames::frame(shown), Frames::frame(window.root));
    QCOMPARE(window.stack.top(), shown);
}

void TestDefaultSegue::dismissalShowsThePresentingScreenAgain()
{
    ScopedManualMainQueue clock;
    Window window;
    // A QPointer turns null when its object is deleted, which is what the last check reads.
    QPointer<ViewController> shown = new ViewController(bareScenes());
    DefaultSegue::perform({QStringLiteral("toSomewhere"), window.root, shown});
    clock.queue.advance(DefaultSegueAnimator::presentationDurationMs);
    QVERIFY(!window.root->isVisible());

    DefaultSegueAnimator *animator = DefaultSegue::dismiss(shown);
    QVERIFY(animator);
    QSignalSpy front(animator, &DefaultSegueAnimator::frontChanged);
    QVERIFY(window.root->isVisible());
    QCOMPARE(opacityOf(window.root), 1.0);
    QVERIFY(shown->isVisible()); // fading out over the one below

    clock.queue.advance(DefaultSegueAnimator::dismissalDurationMs - 1);
    QCOMPARE(front.count(), 0);
    // The stack gives up the dismissed screen only at the end of the fade, not when dismiss() is
    // called.
    QCOMPARE(window.stack.top(), shown.data());
    clock.queue.advance(1);
    QCOMPARE(front.count(), 1);
    QCOMPARE(front.at(0).at(0).value<ViewController *>(), window.root);
    QCOMPARE(window.stack.top(), window.root);
    QVERIFY(window.root->isVisible());
    // deleteLater() waits for an event loop, and none runs inside the test, so the deferred
    // deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.isNull());
}

void TestDefaultSegue::aScreenOutsideAWindowIsNotPresented()
{
    ScopedManualMainQueue clock;
    ViewController loose(bareScenes());
    auto *other = new ViewController(bareScenes());
    // A refused presentation returns null and leaves the new screen with the caller, hence the
    // delete below.
    QVERIFY(!DefaultSegue::perform({QStringLiteral("toSomewhere"), &loose, other}));
    delete other;
    QVERIFY(!DefaultSegue::dismiss(&loose));
    QCOMPARE(clock.queue.pendingCount(), 0);
}

QTEST_MAIN(TestDefaultSegue)
#include "test_default_segue.moc"
