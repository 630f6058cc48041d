#include "screens/models/ChatHistoryModel.h"

#include "protocol/ProtocolNames.h"
#include "core/texts/LocalisedStrings.h"

namespace {

const QString localAddress = QStringLiteral("local");

// A row for each event; a missing event (which the hub never keeps) still
// takes its number's place, as an empty bubble.
QList<ChatRow> rowsOf(const QList<std::shared_ptr<ServiceEvent>> &events)
{
    QList<ChatRow> rows;
    rows.reserve(events.size());
    for (const auto &event : events)
        rows.append(event ? ChatRow::fromEvent(*event) : ChatRow());
    return rows;
}

} // namespace

ChatRow::Kind ChatRow::kindOf(const QString &command)
{
    return command == DetailsCommand::chatHangup || command == DetailsCommand::chatAnswer ? Kind::Marker : Kind::Bubble;
}

ChatRow ChatRow::fromEvent(const ServiceEvent &event)
{
    ChatRow row;
    row.kind = kindOf(event.command);
    row.command = event.command;
    row.address = event.address;
    row.message = event.chatMessage();
    row.date = event.eventDate;
    return row;
}

bool ChatRow::isSent() const
{
    return address == localAddress;
}

bool ChatRow::operator==(const ChatRow &other) const
{
    return kind == other.kind && command == other.command && address == other.address && message == other.message
           && date == other.date;
}

ChatHistoryModel::ChatHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ChatHistoryModel::setHistory(QList<ChatRow> rows)
{
    m_firstNumber = 0;
    m_newestEvent = nullptr;
    const qsizetype shown = m_rows.size();
    const bool onlyAdds = rows.size() > shown && std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin());
    if (onlyAdds) {
        // The shown rows stay, with their measures.
        beginInsertRows({}, int(shown), int(rows.size() - 1));
        m_rows.append(rows.mid(shown));
        endInsertRows();
        return;
    }
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    // The rows' kept measures are written through const references: the
    // list must be this model's own, not shared with the caller's.
    m_rows.detach();
    endResetModel();
}

void ChatHistoryModel::follow(const ChatHistory &history)
{
    if (!continuesShownRows(history)) {
        beginResetModel();
        m_rows = rowsOf(history.events());
        m_firstNumber = history.firstNumber();
        m_newestEvent = history.isEmpty() ? nullptr : history.events().constLast();
        endResetModel();
        return;
    }
    removeTopRows(std::min<qint64>(history.firstNumber() - m_firstNumber, m_rows.size()));
    if (m_rows.isEmpty())
        m_firstNumber = history.firstNumber();
    appendRows(history.eventsFrom(endNumber()));
    m_newestEvent = history.isEmpty() ? nullptr : history.events().constLast();
}

bool ChatHistoryModel::continuesShownRows(const ChatHistory &history) const
{
    if (history.firstNumber() < m_firstNumber || history.endNumber() < endNumber())
        return false;
    if (m_rows.isEmpty() || history.firstNumber() >= endNumber())
        return true; // nothing shown is still kept: every row comes afresh
    // The newest shown row must be the history's event of that number: the
    // same event (events are shared, never copied), or, for rows given
    // whole, an equal one.
    const std::shared_ptr<ServiceEvent> &event = history.events().at(endNumber() - 1 - history.firstNumber());
    if (m_newestEvent)
        return event == m_newestEvent;
    return (event ? ChatRow::fromEvent(*event) : ChatRow()) == m_rows.constLast();
}

void ChatHistoryModel::removeTopRows(qsizetype count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, 0, int(count - 1));
    m_rows.remove(0, count);
    m_firstNumber += count;
    endRemoveRows();
}

void ChatHistoryModel::appendRows(const QList<std::shared_ptr<ServiceEvent>> &events)
{
    if (events.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, int(first + events.size() - 1));
    m_rows.append(rowsOf(events));
    endInsertRows();
}

void ChatHistoryModel::setOtherName(const QString &name)
{
    if (name == m_otherName)
        return;
    m_otherName = name;
    // Without rows the last index would be -1. Sent rows fall in the range too, though their
    // sender text ignores this name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size() - 1)), {SenderNameRole});
}

int ChatHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString ChatHistoryModel::timeText(const ChatRow &row) const
{
    if (!row.date)
        return {};
    // The stored date is brought to local time first; 14:05 local reads "2:05 PM" in an English
    // locale.
    return m_locale.toString(row.date->toLocalTime().time(), QStringLiteral("h:mm AP"));
}

QString ChatHistoryModel::markerText(const ChatRow &row) const
{
    const QString &label = row.command == DetailsCommand::chatHangup ? LocalisedStrings::chatEndedLabel()
                                                                     : LocalisedStrings::chatStartedLabel();
    // A marker without a date keeps both blanks around the empty time, so its label is followed by
    // two blanks and the dashes.
    return QStringLiteral("-- ") + label + QLatin1Char(' ') + timeText(row) + QStringLiteral(" --");
}

QVariant ChatHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatRow &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return int(row.kind);
    case IsSentRole:
        return row.isSent();
    case SenderNameRole:
        return row.isSent() ? LocalisedStrings::chatSenderYou() : m_otherName;
    case TimeTextRole:
        return timeText(row);
    case MarkerTextRole:
        return row.kind == ChatRow::Kind::Marker ? markerText(row) : QString();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.kind == ChatRow::Kind::Marker ? markerText(row) : row.message;
    case MessageRole:
        return row.message;
    default:
        return {};
    }
}
