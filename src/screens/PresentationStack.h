#pragma once
// The screens of one content area, bottom to top. The bottom (root) screen
// is embedded (loaded, shown and told viewWillAppear()) and never dismissed; each presented screen lies over the one
// that presented it, filling the area and following its size, and the
// screens below it are hidden until it goes.
//
// present(screen, presenter): screens above the presenter are dismissed
// first; the new screen is sized to the area, loaded, shown and told
// viewWillAppear(); the presenter is told viewWillDisappear().
// dismiss(screen): the screen and every one above it are told
// viewWillDisappear(), removed and deleted; the one now on top is shown
// again and told viewWillAppear(), however the screen went (its Back
// button, or a screen that closes itself).

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class ViewController;

class PresentationStack : public QObject
{
    Q_OBJECT
public:
    explicit PresentationStack(QWidget *container, QObject *parent = nullptr);
    ~PresentationStack() override;

    QWidget *container() const { return m_container; }

    void setRoot(ViewController *root);
    ViewController *root() const;
    ViewController *top() const;
    QList<ViewController *> screens() const;

    bool present(ViewController *screen, ViewController *presenter);
    void dismiss(ViewController *screen);

signals:
    void topChanged(ViewController *top);

private:
    void fill(ViewController *screen);
    // Takes the screen and those above it away; false when it is the root or
    // not on this stack.
    bool takeDown(ViewController *screen);
    void prune();

    QPointer<QWidget> m_container;
    QList<QPointer<ViewController>> m_screens;
};
