#pragma once
// The user-notification centre: it holds the notifications delivered to the
// desktop and tells its delegate when the user clicks one. The application
// delivers none itself; the centre serves those of its form that are there.

#include <QList>
#include <QString>
#include <QVariantMap>

struct UserNotification
{
    QString identifier;
    QString title;
    QString informativeText;
    QVariantMap userInfo;

    // "<UserNotification identifier, title>", for log lines.
    QString description() const;
};

class UserNotificationCenter;

class UserNotificationCenterDelegate
{
public:
    virtual void userNotificationCenterDidActivate(UserNotificationCenter &center,
                                                   const UserNotification &notification) = 0;

protected:
    ~UserNotificationCenterDelegate() = default;
};

class UserNotificationCenter
{
public:
    static UserNotificationCenter &defaultCenter();

    void setDelegate(UserNotificationCenterDelegate *delegate) { m_delegate = delegate; }
    UserNotificationCenterDelegate *delegate() const { return m_delegate; }

    void deliver(const UserNotification &notification);
    const QList<UserNotification> &deliveredNotifications() const { return m_delivered; }
    void removeDeliveredNotification(const QString &identifier);
    // The user clicked the delivered notification of that identifier.
    void activate(const QString &identifier);

private:
    UserNotificationCenterDelegate *m_delegate = nullptr;
    QList<UserNotification> m_delivered;
};
