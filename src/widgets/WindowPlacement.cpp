#include "widgets/WindowPlacement.h"

#include "platform/MainQueue.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <xcb/xcb.h>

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

// Fits the window's minimum size to the screen's available area, its
// frame included, and gives the rectangle the window first takes there.
QRect fitToScreen(QWidget *window, const QScreen &screen, const QSize &wanted, const QSize &minimum)
{
    const QMargins frame = frameOf(window);
    const QRect available = screen.availableGeometry();
    window->setMinimumSize(WindowPlacement::fittedMinimum(minimum, available, frame));
    return WindowPlacement::firstGeometry(wanted, window->minimumSize(), available, frame);
}

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// An atom names the same thing for as long as the X server runs, and the
// application keeps one connection to it: each is interned once.
xcb_atom_t supportingWmCheckAtom(xcb_connection_t *connection)
{
    static const xcb_atom_t atom = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    return atom;
}

xcb_atom_t moveResizeWindowAtom(xcb_connection_t *connection)
{
    static const xcb_atom_t atom = atomNamed(connection, "_NET_MOVERESIZE_WINDOW");
    return atom;
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether an EWMH window manager manages the X11 screen (it names its
// check window on the root window).
bool windowManagerRunning()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const xcb_atom_t check = supportingWmCheckAtom(connection);
    if (check == xcb_atom_t(XCB_ATOM_NONE))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                               nullptr);
    const bool running = reply && xcb_get_property_value_length(reply) > 0;
    free(reply);
    return running;
}

// Asks an X11 window manager to move and size a mapped window
// (_NET_MOVERESIZE_WINDOW), to `geometry`, the window's own rectangle in
// logical pixels. Qt then never holds a position of its own for the window,
// so it gives none before the window manager maps the window again after a
// hide (which some window managers, fluxbox under scaling, take for a
// window 32767 points square). False where there is no such window manager.
bool askWindowManager(QWindow *window, const QRect &geometry)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const xcb_atom_t moveResize = moveResizeWindowAtom(connection);
    if (moveResize == xcb_atom_t(XCB_ATOM_NONE))
        return false;
    const qreal ratio = window->devicePixelRatio();
    const QRect native(QPoint(qRound(geometry.x() * ratio), qRound(geometry.y() * ratio)),
                       QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = moveResize;
    // Static gravity (the window's own corner), x, y, width and height
    // given, from an application.
    constexpr uint32_t staticGravity = 10;
    message.data.data32[0] = staticGravity | (0xfu << 8) | (1u << 12);
    message.data.data32[1] = uint32_t(native.x());
    message.data.data32[2] = uint32_t(native.y());
    message.data.data32[3] = uint32_t(native.width());
    message.data.data32[4] = uint32_t(native.height());
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

// Places a window each time it is mapped and framed: at its exposure when
// the window manager has told its frame by then, else at the first move it
// reports after (a reparenting window manager reports one on framing the
// window), or half a second after the exposure when none comes (no window
// manager). The first time it is fitted to its screen; afterwards it goes
// back where it was when it was hidden.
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
        if (watched == m_window && event->type() == QEvent::Hide && m_stage != Stage::Hidden) {
            if (m_stage == Stage::Placed)
                m_last = m_window->geometry();
            if (m_handle)
                m_handle->removeEventFilter(this);
            m_stage = Stage::Hidden;
            return false;
        }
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
                const quint64 showing = ++m_showing;
                MainQueue::after(
                    frameWaitMs,
                    [this, showing] {
                        if (showing == m_showing)
                            place();
                    },
                    this);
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
        const QRect geometry = m_last ? *m_last : fitToScreen(m_window, *screenOf(m_window), m_wanted, m_minimum);
        const bool framed = m_handle && !m_handle->frameMargins().isNull();
        if (framed && askWindowManager(m_handle, geometry))
            return;
        m_window->setGeometry(geometry);
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QSize m_wanted;
    QSize m_minimum;
    std::optional<QRect> m_last;
    quint64 m_showing = 0;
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
    const QRect geometry = fitToScreen(window, *screen, wanted, minimum);
    if (!windowManagerRunning()) {
        // Nobody to misread a position, nor to frame the window: placed now.
        // A window's position is that of its frame.
        const QMargins frame = frameOf(window);
        window->resize(geometry.size());
        window->move(geometry.topLeft() - QPoint(frame.left(), frame.top()));
        return;
    }
    // The size only: no position before the window manager has framed it.
    window->resize(geometry.size());
    new PlacementOnMap(window, wanted, minimum);
}
