#pragma once
// A named-notification centre: observers register for a name (optionally only
// for one sender) and are called synchronously, on the posting thread, in the
// order in which they registered. An observer bound to a receiver object is
// removed automatically when that object is destroyed.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

struct Notification
{
    QString name;
    QPointer<QObject> object;
    QVariantMap userInfo;

    // "name = ..., object = ..., userInfo = {...}", for log lines.
    QString description() const;
};

class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    explicit NotificationCenter(QObject *parent = nullptr);
    ~NotificationCenter() override;

    // The process-wide centre.
    static NotificationCenter &defaultCenter();

    // Registers handler for name. With a receiver, the observation ends when
    // the receiver is destroyed; with a sender, only posts whose object is
    // that sender reach the handler.
    Token addObserver(const QString &name, QObject *receiver, Handler handler, QObject *sender = nullptr);
    void removeObserver(Token token);
    void removeObserver(QObject *receiver);
    void removeObserver(QObject *receiver, const QString &name);

    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;

private:
    struct Entry
    {
        Token token = 0;
        QString name;
        QPointer<QObject> receiver;
        const QObject *receiverKey = nullptr; // identity, also while it is being destroyed
        bool hasReceiver = false;
        QPointer<QObject> sender;
        bool hasSender = false;
        Handler handler;
        bool removed = false;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    void watchReceiver(QObject *receiver);
    void eraseIf(const std::function<bool(const Entry &)> &match);

    QHash<QString, std::vector<EntryPtr>> m_byName;
    QSet<QObject *> m_watched;
    Token m_nextToken = 1;
};
