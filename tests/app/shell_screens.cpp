// Renders the shell's pictures for a person to look at: the tray images at
// the sizes panels use, on a light and on a dark panel, and the main window
// with its menu bar. Usage: shell_screens <folder>   (under xvfb-run -a)

#include "app/AppDelegate.h"
#include "app/AppMenuBar.h"
#include "app/MainWindowController.h"
#include "app/StatusItem.h"
#include "widgets/AppImages.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *panel(const QColor &background, const QColor &text, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    strip->setPalette(palette);

    auto *grid = new QGridLayout(strip);
    grid->setHorizontalSpacing(18);
    const QStringList names{StatusItem::connectedImage, StatusItem::disconnectedImage, AppImages::applicationIcon};
    const QList<int> sizes{16, 22, 32, 64};
    for (qsizetype row = 0; row < names.size(); ++row) {
        auto *caption = new QLabel(names.at(row), strip);
        caption->setTextFormat(Qt::PlainText);
        grid->addWidget(caption, int(row), 0);
        for (qsizetype column = 0; column < sizes.size(); ++column) {
            auto *image = new QLabel(strip);
            const int size = sizes.at(column);
            image->setPixmap(AppImages::icon(names.at(row)).pixmap(size, size));
            image->setAlignment(Qt::AlignCenter);
            image->setMinimumSize(72, 72);
            grid->addWidget(image, int(row), int(column) + 1);
        }
    }
    return strip;
}

// The small sizes as the panel draws them, pixel by pixel, four times larger.
QWidget *magnified(const QColor &background, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, background);
    strip->setPalette(palette);
    auto *row = new QHBoxLayout(strip);
    const QStringList names{StatusItem::connectedImage, StatusItem::disconnectedImage};
    for (const QString &name : names) {
        for (const int size : {16, 22}) {
            const QPixmap small = AppImages::icon(name).pixmap(size, size);
            auto *image = new QLabel(strip);
            image->setPixmap(small.scaled(size * 4, size * 4, Qt::KeepAspectRatio, Qt::FastTransformation));
            row->addWidget(image);
        }
    }
    return strip;
}

bool save(QWidget &widget, const QString &path)
{
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(u"ZAN Connect"_s);
    QApplication::setOrganizationName(u"ZAN Connect"_s);
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

    QWidget icons;
    auto *layout = new QVBoxLayout(&icons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel(QColor(0xf2, 0xf2, 0xf2), Qt::black, &icons));
    layout->addWidget(panel(QColor(0x24, 0x24, 0x26), Qt::white, &icons));
    bool ok = save(icons, folder + u"/shell-tray-icons.png"_s);

    QWidget zoomed;
    auto *zoomedLayout = new QVBoxLayout(&zoomed);
    zoomedLayout->setContentsMargins(0, 0, 0, 0);
    zoomedLayout->setSpacing(0);
    zoomedLayout->addWidget(magnified(QColor(0xf2, 0xf2, 0xf2), &zoomed));
    zoomedLayout->addWidget(magnified(QColor(0x24, 0x24, 0x26), &zoomed));
    ok = save(zoomed, folder + u"/shell-tray-icons-magnified.png"_s) && ok;

    // The delegate writes a log; keep it out of the user's folders.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    AppDelegate delegate;
    MainWindowController window;
    new AppMenuBar(delegate, window);
    ok = save(window, folder + u"/shell-main-window.png"_s) && ok;
    return ok ? 0 : 1;
}
