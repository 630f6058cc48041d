#include "app/MainWindowController.h"

#include "core/AppNotifications.h"
#include "platform/NotificationCenter.h"
#include "widgets/AppImages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Stands in the window until its screens are built.
QWidget *makePlaceholder(QWidget *parent)
{
    auto *placeholder = new QWidget(parent);
    auto *layout = new QVBoxLayout(placeholder);
    layout->addStretch(1);

    auto *icon = new QLabel(placeholder);
    icon->setPixmap(AppImages::icon(AppImages::applicationIcon).pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto *name = new QLabel(QCoreApplication::applicationName(), placeholder);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    layout->addWidget(name);

    layout->addStretch(2);
    return placeholder;
}

} // namespace

MainWindowController::MainWindowController(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ZAN Connect"));
    setWindowIcon(AppImages::icon(AppImages::applicationIcon));
    setCentralWidget(makePlaceholder(this));
    resize(defaultWidth, defaultHeight);
}

MainWindowController::~MainWindowController() = default;

void MainWindowController::closeEvent(QCloseEvent *event)
{
    windowWillClose();
    // Accepted: the window hides and stays, to be brought back later.
    event->accept();
}

void MainWindowController::windowWillClose()
{
    NotificationCenter::defaultCenter().post(AppNotifications::MainWindowWillClose, this);
}
