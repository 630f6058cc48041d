/*
 * Delivers named notifications by calling the registered handlers directly from post.
 * Registrations are shared entries, kept in one vector per name in the order they were added. A
 * post walks a copy of that vector, so a handler may add or remove observers while it runs. The
 * removal overloads go through eraseIf, which marks an entry as removed before dropping it; a
 * running post skips entries by that mark. The destroyed signal of a receiver leads to the same
 * removal.
 */
#include "platform/NotificationCenter.h"


QString Notification::description() const
{
    // Stays nil both when no object was posted and when the object has since been deleted, as the
    // QPointer then reads null.
    QString objectText = QStringLiteral("nil");
    if (object) {
        objectText = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            objectText += QLatin1Char('(') + object->objectName() + QLatin1Char(')');
    }
    QStringList info;
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it) {
        const QVariant &v = it.value();
        QString text = v.canConvert<QString>() ? v.toString() : QString::fromLatin1(v.typeName());
        info << it.key() + QStringLiteral(" = ") + text;
    }
    // The three texts are put in together in one pass, so a "%1" inside a name or value is left as
    // it is.
    return QStringLiteral("name = %1, object = %2, userInfo = {%3}")
        .arg(name, objectText, info.join(QStringLiteral("; ")));
}

NotificationCenter::NotificationCenter(QObject *parent)
    : QObject(parent)
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter centre;
    return centre;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, QObject *receiver, Handler handler,
                                                          QObject *sender)
{
    auto entry = std::make_shared<Entry>();
    entry->token = m_nextToken++;
    entry->name = name;
    entry->receiver = receiver;
    // The QPointer is already null when destroyed is emitted, so removal matches on this plain
    // address, which is compared but not dereferenced.
    entry->receiverKey = receiver;
    // Tells an observer that never had a receiver from one whose receiver has died; the QPointer
    // is null in both cases.
    entry->hasReceiver = receiver != nullptr;
    entry->sender = sender;
    entry->hasSender = sender != nullptr;
    entry->handler = std::move(handler);
    m_byName[name].push_back(entry);
    if (receiver)
        watchReceiver(receiver);
    return entry->token;
}

void NotificationCenter::watchReceiver(QObject *receiver)
{
    // One connection serves all registrations of a receiver. Removing its observers leaves it
    // watched, so registering it again adds no second connection.
    if (m_watched.contains(receiver))
        return;
    m_watched.insert(receiver);
    connect(receiver, &QObject::destroyed, this, [this, receiver] {
        m_watched.remove(receiver);
        removeObserver(receiver);
    });
}

void NotificationCenter::eraseIf(const std::function<bool(const Entry &)> &match)
{
    for (auto it = m_byName.begin(); it != m_byName.end();) {
        auto &list = it.value();
        for (auto e = list.begin(); e != list.end();) {
            if (match(**e)) {
                (*e)->removed = true;
                e = list.erase(e);
            } else {
                ++e;
            }
        }
        if (list.empty())
            it = m_byName.erase(it);
        else
            ++it;
    }
}

void NotificationCenter::removeObserver(Token token)
{
    eraseIf([token](const Entry &e) { return e.token == token; });
}

void NotificationCenter::removeObserver(QObject *receiver)
{
    if (!receiver)
        return;
    eraseIf([receiver](const Entry &e) { return e.hasReceiver && e.receiverKey == receiver; });
}

void NotificationCenter::removeObserver(QObject *receiver, const QString &name)
{
    eraseIf([receiver, &name](const Entry &e) { return e.name == name && e.hasReceiver && e.receiverKey == receiver; });
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    const auto found = m_byName.constFind(name);
    if (found == m_byName.cend())
        return;
    // Observers added or removed by a handler take effect for later posts;
    // one removed during this post is not called any more.
    const std::vector<EntryPtr> snapshot = found.value();
    const Notification notification{name, object, userInfo};
    for (const EntryPtr &entry : snapshot) {
        if (entry->removed)
            continue;
        if (entry->hasReceiver && !entry->receiver)
            continue;
        // The null check matters for a post without an object: a dead sender also reads null and
        // would otherwise compare equal.
        if (entry->hasSender && (!entry->sender || entry->sender.data() != object))
            continue;
        // The snapshot shares ownership of the entry, so a handler that removes its own
        // registration stays alive until it returns.
        entry->handler(notification);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    const auto found = m_byName.constFind(name);
    return found == m_byName.cend() ? 0 : int(found.value().size());
}
