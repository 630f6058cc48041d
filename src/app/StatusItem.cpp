/*
 * Wraps an optional tray icon: the image name is kept in any case, and each use of the icon tests
 * whether there is one.
 */
#include "app/StatusItem.h"

#include "widgets/AppImages.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

const QString StatusItem::connectedImage = QStringLiteral("statusbar-connected-icon");
const QString StatusItem::disconnectedImage = QStringLiteral("statusbar-disconnected-icon");

StatusItem::StatusItem(const QString &imageName, QObject *parent)
    : QObject(parent)
    , m_imageName(imageName)
{
    // Asked once, at construction; a tray that appears later is not picked up.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(AppImages::icon(imageName), this);
    m_trayIcon->setToolTip(QCoreApplication::applicationName());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click counts; double, middle and context clicks are ignored.
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked();
    });
    m_trayIcon->show();
}

StatusItem::~StatusItem() = default;

void StatusItem::setImage(const QString &imageName)
{
    if (imageName == m_imageName)
        return;
    // Stored even without a tray, so imageName() stays right.
    m_imageName = imageName;
    if (m_trayIcon)
        m_trayIcon->setIcon(AppImages::icon(imageName));
}

bool StatusItem::isInTray() const
{
    return m_trayIcon && m_trayIcon->isVisible();
}
