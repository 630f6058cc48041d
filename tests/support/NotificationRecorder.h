/*
 * Registers one handler per given name when constructed and appends each delivered notification to
 * a single list. The queries filter or count that list without changing it, so they can be
 * repeated, and clear() starts a new stretch while the registrations stay.
 */
#pragma once
// Records the posts of the given notification names on the default centre,
// in the order they came: name, sender and user info.

#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class NotificationRecorder
{
public:
    struct Posted
    {
        QString name;
        QObject *sender = nullptr;
        QVariantMap userInfo;
    };

    explicit NotificationRecorder(const QStringList &names)
    {
        for (const QString &name : names) {
            NotificationCenter::defaultCenter().addObserver(name, &m_receiver, [this](const Notification &n) {
                // The sender is kept as a plain pointer without ownership; it may outlive its
                // object, so compare it rather than dereference it.
                m_posted.push_back({n.name, n.object.data(), n.userInfo});
            });
        }
    }
    // The handlers capture this, so a copy would record nothing itself while they went on filling
    // the original.
    NotificationRecorder(const NotificationRecorder &) = delete;
    NotificationRecorder &operator=(const NotificationRecorder &) = delete;

    const QList<Posted> &posted() const { return m_posted; }
    QStringList names() const
    {
        QStringList list;
        for (const Posted &p : m_posted)
            list << p.name;
        return list;
    }
    int count(const QString &name) const
    {
        int n = 0;
        for (const Posted &p : m_posted)
            n += p.name == name ? 1 : 0;
        return n;
    }
    // The posts of one name, in order.
    QList<Posted> postsOf(const QString &name) const
    {
        QList<Posted> list;
        for (const Posted &p : m_posted) {
            if (p.name == name)
                list << p;
        }
        return list;
    }
    void clear() { m_posted.clear(); }

private:
    QObject m_receiver;
    QList<Posted> m_posted;
};
