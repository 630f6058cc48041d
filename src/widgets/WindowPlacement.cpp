#include "widgets/WindowPlacement.h"

#include "platform/MainQueue.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Low edge kept first: when the frame is larger than the area, its top left
// (and so its title bar) stays inside.
int keptInside(int start, int length, int areaStart, int areaLength)
{
    const int last = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, last));
}

const QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The frame the window manager gave the window, or the assumed one before
// it has framed it. Under scaling a frame of a few pixels is rounded to
// whole points, so a point on every side is added to stay clear of it.
QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    if (known.isNull())
        return WindowPlacement::assumedFrame();
    return handle->devicePixelRatio() == 1.0 ? known : known + QMargins(1, 1, 1, 1);
}

// Places a window once it is mapped and framed: at its first exposure when
// the window manager has told its frame by then, else at the first move it
// reports after (a reparenting window manager reports one on framing the
// window), or half a second after the exposure when none comes (no window
// manager). The position given is the window's own, which window managers
// agree on once the window is framed.
class PlacementOnMap : public QObject
{
public:
    static constexpr int frameWaitMs = 500;

    PlacementOnMap(QWidget *window, const QSize &wanted, const QSize &minimum)
        : QObject(window)
        , m_window(window)
        , m_wanted(wanted)
        , m_minimum(minimum)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (m_stage) {
        case Stage::Hidden:
            if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
                m_handle = m_window->windowHandle();
                m_handle->installEventFilter(this);
                m_stage = Stage::Shown;
            }
            break;
        case Stage::Shown:
            if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
                m_stage = Stage::Mapped;
                MainQueue::after(frameWaitMs, [this] { place(); }, this);
                placeWhenFramed();
            }
            break;
        case Stage::Mapped:
            if (event->type() == QEvent::Move || event->type() == QEvent::Expose)
                placeWhenFramed();
            break;
        case Stage::Placed:
            break;
        }
        return false;
    }

private:
    enum class Stage { Hidden, Shown, Mapped, Placed };

    void placeWhenFramed()
    {
        if (m_handle && !m_handle->frameMargins().isNull())
            place();
    }

    void place()
    {
        if (m_stage != Stage::Mapped)
            return;
        m_stage = Stage::Placed;
        if (m_handle)
            m_handle->removeEventFilter(this);
        const QMargins frame = frameOf(m_window);
        const QRect available = screenOf(m_window)->availableGeometry();
        m_window->setMinimumSize(WindowPlacement::fittedMinimum(m_minimum, available, frame));
        const QRect geometry = WindowPlacement::firstGeometry(m_wanted, m_window->minimumSize(), available, frame);
        m_window->setGeometry(geometry);
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QSize m_wanted;
    QSize m_minimum;
    Stage m_stage = Stage::Hidden;
};

} // namespace

QMargins WindowPlacement::assumedFrame()
{
    return QMargins(4, 32, 4, 4);
}

QRect WindowPlacement::firstGeometry(const QSize &wanted, const QSize &minimum, const QRect &available,
                                     const QMargins &frame)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(available.center());
    outer.moveTo(keptInside(outer.x(), outer.width(), available.x(), available.width()),
                 keptInside(outer.y(), outer.height(), available.y(), available.height()));
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

QSize WindowPlacement::fittedMinimum(const QSize &minimum, const QRect &available, const QMargins &frame)
{
    return minimum.boundedTo(available.size().shrunkBy(frame)).expandedTo(QSize(0, 0));
}

void WindowPlacement::placeOnScreen(QWidget *window, const QSize &wanted, const QSize &minimum)
{
    const QScreen *screen = screenOf(window);
    if (!screen) {
        window->setMinimumSize(minimum);
        window->resize(wanted);
        return;
    }
    const QMargins frame = frameOf(window);
    const QRect available = screen->availableGeometry();
    window->setMinimumSize(fittedMinimum(minimum, available, frame));
    // The size only: no position before the window manager has framed it.
    window->resize(firstGeometry(wanted, window->minimumSize(), available, frame).size());
    new PlacementOnMap(window, wanted, minimum);
}
