/*
 * Keeps the delivered notifications in a list, one per identifier, and passes a click on to the
 * delegate if there is one.
 */
#include "platform/UserNotificationCenter.h"

QString UserNotification::description() const
{
    return QStringLiteral("<UserNotification %1, \"%2\">").arg(identifier, title);
}

UserNotificationCenter &UserNotificationCenter::defaultCenter()
{
    static UserNotificationCenter centre;
    return centre;
}

void UserNotificationCenter::deliver(const UserNotification &notification)
{
    // A second delivery under the same identifier replaces the first and moves to the end of the
    // list.
    removeDeliveredNotification(notification.identifier);
    m_delivered.append(notification);
}

void UserNotificationCenter::removeDeliveredNotification(const QString &identifier)
{
    m_delivered.removeIf([&identifier](const UserNotification &n) { return n.identifier == identifier; });
}

void UserNotificationCenter::activate(const QString &identifier)
{
    for (const UserNotification &notification : std::as_const(m_delivered)) {
        if (notification.identifier == identifier) {
            // Copied because the delegate may remove the notification from the list, which would
            // leave a reference dangling.
            const UserNotification clicked = notification;
            if (m_delegate)
                m_delegate->userNotificationCenterDidActivate(*this, clicked);
            return;
        }
    }
}
