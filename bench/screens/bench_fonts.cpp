// Making fonts: AppFonts::appFontWithSize() and its semibold and bold
// kin, as a screen does for each label it builds, under a Chinese desktop
// font and language (where the family order is worked out). Offscreen.
// Goal: a few microseconds a font, so that building a screen's labels
// does not ask the font database over and over.
//
// Usage: bench_fonts [fonts]   (default 2000; the mean per font is shown)

#include "widgets/style/AppFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const QString desktop = QStringLiteral("WenQuanYi Micro Hei");
    if (QFontDatabase::families().contains(desktop))
        QApplication::setFont(QFont(desktop, 11));
    else
        std::printf("(%s is not installed: the desktop font is Qt's default)\n", qPrintable(desktop));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    AppFonts::installApplicationFont();

    QElapsedTimer timer;
    timer.start();
    qint64 sink = 0;
    for (int i = 0; i < count; ++i) {
        const QFont font = i % 3 == 0   ? AppFonts::appFontWithSize(11 + i % 8)
                           : i % 3 == 1 ? AppFonts::appSemiBoldFont(11 + i % 8)
                                        : AppFonts::appBoldFont(11 + i % 8);
        sink += font.pixelSize();
    }
    const qint64 ns = timer.nsecsElapsed();
    std::printf("fonts made: %d, mean %.2f us a font (%lld)\n", count, double(ns) / count / 1000.0,
                static_cast<long long>(sink % 7));
    return 0;
}
