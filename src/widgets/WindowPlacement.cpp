#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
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

void WindowPlacement::placeOnScreen(QWidget *window, const QSize &wanted)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QWindow *handle = window->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    const QMargins frame = known.isNull() ? assumedFrame() : known;
    const QRect geometry = firstGeometry(wanted, window->minimumSize(), screen->availableGeometry(), frame);
    window->resize(geometry.size());
    // A window's position is that of its frame.
    window->move(geometry.topLeft() - QPoint(frame.left(), frame.top()));
}
