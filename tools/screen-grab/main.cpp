// zan-screen-grab FILE.png [X Y WIDTH HEIGHT]: saves what the X display
// ($DISPLAY) shows, or that rectangle of it, for screenshots and for
// end-to-end tests that look at the screen.
//
// zan-screen-grab --find COLOUR [X Y WIDTH HEIGHT]: finds the pixels of
// exactly that colour (#rrggbb) on the screen, or in that rectangle, and
// prints the smallest rectangle holding them and their number, as
// "X Y WIDTH HEIGHT COUNT" in screen pixels; exits 1 when there are none.
// Scripts use it to find a button by its colour.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zan-screen-grab FILE.png [X Y WIDTH HEIGHT]\n"
                         "       zan-screen-grab --find '#rrggbb' [X Y WIDTH HEIGHT]\n");
    return 2;
}

int find(const QImage &image, const QColor &colour, const QPoint &origin)
{
    const QRgb wanted = colour.rgb() | 0xff000000;
    QRect bounds;
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xff000000) == wanted) {
                ++count;
                bounds = bounds.united(QRect(x, y, 1, 1));
            }
        }
    }
    if (count == 0)
        return 1;
    bounds.translate(origin);
    std::printf("%d %d %d %d %ld\n", bounds.x(), bounds.y(), bounds.width(), bounds.height(), count);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Screen pixels, whatever scale the caller's environment asks of Qt.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    QGuiApplication app(argc, argv);
    const bool finding = argc > 1 && std::strcmp(argv[1], "--find") == 0;
    if (finding ? argc != 3 && argc != 7 : argc != 2 && argc != 6)
        return usage();
    const QColor colour = finding ? QColor(QString::fromLatin1(argv[2])) : QColor();
    if (finding && !colour.isValid())
        return usage();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const bool withRect = argc == (finding ? 7 : 6);
    const int first = finding ? 3 : 2;
    const QRect rect = withRect ? QRect(atoi(argv[first]), atoi(argv[first + 1]), atoi(argv[first + 2]),
                                        atoi(argv[first + 3]))
                                : QRect();
    const QPixmap shot = withRect ? screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                                  : screen->grabWindow(0);
    if (finding)
        return find(shot.toImage().convertToFormat(QImage::Format_RGB32), colour, withRect ? rect.topLeft() : QPoint());
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
