#pragma once
// A chat history as a list model: one row per event, a marker row for a call
// answered or ended, a bubble row for every message. Received rows are named
// by the other side's current user name (or the peer's name), not by a name
// kept with each message.
//
// setHistory() adopts a new history: when it only adds events after the
// shown ones (the usual case: one more message), just the new rows are
// inserted; any other change resets the list.

#include "model/ServiceEvent.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QLocale>

#include <memory>
#include <optional>

struct ChatRow
{
    enum class Kind { Marker, Bubble };

    Kind kind = Kind::Bubble;
    QString command;
    QString address;
    QString message;
    std::optional<QDateTime> date;

    // "hangup" and "answer" are markers, every other command a bubble.
    static Kind kindOf(const QString &command);
    static ChatRow fromEvent(const ServiceEvent &event);
    bool isSent() const; // the address is "local": this side's own message
    bool operator==(const ChatRow &) const = default;
};

class ChatHistoryModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // int: ChatRow::Kind
        IsSentRole,                  // bool
        SenderNameRole,              // "You", or the other side's name
        TimeTextRole,                // the event's time as "h:mm a", "" without one
        MarkerTextRole,              // "-- label time --" on marker rows
        MessageRole,                 // the chat text ("" without one)
    };

    explicit ChatHistoryModel(QObject *parent = nullptr);

    void setHistory(QList<ChatRow> rows);
    // The name shown on received rows.
    void setOtherName(const QString &name);
    // The time texts follow this locale ("h:mm a" pattern).
    void setLocale(const QLocale &locale) { m_locale = locale; }

    const ChatRow &rowAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QString markerText(const ChatRow &row) const;
    QString timeText(const ChatRow &row) const;

private:
    QList<ChatRow> m_rows;
    QString m_otherName;
    QLocale m_locale;
};
