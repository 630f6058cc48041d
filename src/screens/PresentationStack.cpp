/*
 * Keeps an ordered list of screens that fill one container, root first and front screen last.
 * present() appends a screen over its presenter and hides the presenter; dismiss() takes a screen
 * and those above it away, then shows the one left in front. The list holds QPointers, so a screen
 * deleted elsewhere leaves a null entry, which prune() removes before the list is changed.
 * takeDown() is the shared removal step and does not show what lies below, so its caller decides
 * what comes to the front.
 */
#include "screens/PresentationStack.h"

#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "screens/ViewController.h"

#include <QWidget>

PresentationStack::PresentationStack(QWidget *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

PresentationStack::~PresentationStack() = default;

void PresentationStack::prune()
{
    m_screens.removeIf([](const QPointer<ViewController> &screen) { return screen.isNull(); });
}

void PresentationStack::fill(ViewController *screen)
{
    // Parent and frame are set before loadViewIfNeeded(), so that viewDidLoad() can lay out its
    // parts from the real size.
    screen->setParent(m_container);
    Frames::setFrame(screen, QRectF(0, 0, m_container->width(), m_container->height()));
    Autoresizing::setMask(screen, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    screen->m_stack = this;
    screen->loadViewIfNeeded();
}

void PresentationStack::setRoot(ViewController *root)
{
    if (!root || !m_container)
        return;
    prune();
    // Removes from the front down. These screens are not told viewWillDisappear(), unlike those
    // that takeDown() removes.
    while (!m_screens.isEmpty()) {
        ViewController *old = m_screens.takeLast();
        old->m_stack = nullptr;
        old->deleteLater();
    }
    fill(root);
    m_screens.append(root);
    root->show();
    root->viewWillAppear();
    emit topChanged(root);
}

ViewController *PresentationStack::root() const
{
    return m_screens.isEmpty() ? nullptr : m_screens.first().data();
}

ViewController *PresentationStack::top() const
{
    // Searches from the front and skips null entries, because a const method cannot prune the
    // list.
    for (auto it = m_screens.crbegin(); it != m_screens.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

QList<ViewController *> PresentationStack::screens() const
{
    QList<ViewController *> list;
    for (const auto &screen : m_screens) {
        if (screen)
            list.append(screen.data());
    }
    return list;
}

bool PresentationStack::present(ViewController *screen, ViewController *presenter)
{
    prune();
    // The presenter must already be on this stack and the new screen must not be, so no screen is
    // listed twice.
    if (!screen || !presenter || !m_container || !m_screens.contains(presenter) || m_screens.contains(screen))
        return false;
    // The presenter does not come back in between: it is leaving the front.
    if (ViewController *above = presenter->presentedController())
        takeDown(above);
    fill(screen);
    screen->m_presenting = presenter;
    presenter->m_presented = screen;
    m_screens.append(screen);
    presenter->viewWillDisappear();
    screen->show();
    screen->raise();
    screen->viewWillAppear();
    presenter->hide();
    emit topChanged(screen);
    return true;
}

void PresentationStack::dismiss(ViewController *screen)
{
    // A refused screen, such as the root, leaves the front screen as it is, without a second
    // viewWillAppear().
    if (!takeDown(screen))
        return;
    if (ViewController *front = top()) {
        front->show();
        front->viewWillAppear();
        emit topChanged(front);
    }
}

bool PresentationStack::takeDown(ViewController *screen)
{
    prune();
    const qsizetype index = m_screens.indexOf(screen);
    // indexOf() gives -1 for a screen that is not listed and 0 for the root; both are refused.
    if (index <= 0) // not here, or the root
        return false;
    // With the stack A, B, C, taking down B (index 1) removes C, then B, and stops at size 1 with
    // A left.
    while (m_screens.size() > index) {
        ViewController *leaving = m_screens.takeLast();
        leaving->viewWillDisappear();
        leaving->hide();
        leaving->m_stack = nullptr;
        // Clears the presenter's link, so that it does not point to a deleted screen and can
        // present again.
        if (ViewController *below = leaving->m_presenting)
            below->m_presented = nullptr;
        // Deletion waits for the event loop, because the call may come from a button inside the
        // leaving screen.
        leaving->deleteLater();
    }
    return true;
}
