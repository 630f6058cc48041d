#pragma once
// A chat history as a list model: one row per event, a marker row for a call
// answered or ended, a bubble row for every message. Received rows are named
// by the other side's current user name (or the peer's name), not by a name
// kept with each message.
//
// follow() keeps the list in step with the hub's bounded history of the
// peer: the events that history has dropped leave the top of the list
// (removed rows), its newer events are appended (inserted rows), so one
// more message costs one more row whatever the history's length.
// setHistory() adopts a whole list of rows: when it only adds rows after
// the shown ones, just the new rows are inserted; any other change resets
// the list.

#include "model/ServiceEvent.h"
#include "services/ChatHistory.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSize>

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

    // The painter's measure of the message, kept with the row so that each
    // text is measured once for each width it is shown at. Not part of the
    // row's value.
    mutable int measuredAtWidth = -1;
    mutable QSize measuredSize;

    // "hangup" and "answer" are markers, every other command a bubble.
    static Kind kindOf(const QString &command);
    static ChatRow fromEvent(const ServiceEvent &event);
    bool isSent() const; // the address is "local": this side's own message
    bool operator==(const ChatRow &other) const;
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
    // Follows the history: rows of events it no longer keeps are removed
    // from the top, its events newer than the shown ones are appended.
    // Another history (numbered behind the shown rows, or without the
    // newest shown event under its number: the peer's address changed, or
    // its history was dropped and made again) resets the list to it whole.
    void follow(const ChatHistory &history);
    // One past the number of the newest row shown (rows are numbered as the
    // history numbers its events; setHistory() numbers them from 0).
    qint64 endNumber() const { return m_firstNumber + m_rows.size(); }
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
    bool continuesShownRows(const ChatHistory &history) const;
    void removeTopRows(qsizetype count);
    void appendRows(const QList<std::shared_ptr<ServiceEvent>> &events);

    QList<ChatRow> m_rows;
    qint64 m_firstNumber = 0;
    // The event of the newest row shown by follow() (none after setHistory()),
    // kept so that another history is told from the one followed.
    std::shared_ptr<ServiceEvent> m_newestEvent;
    QString m_otherName;
    QLocale m_locale;
};
