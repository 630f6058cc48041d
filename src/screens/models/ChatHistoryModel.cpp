/*
 * Turns service events into chat rows and answers a view's role queries from them, building the
 * sender, time and marker texts on demand. Rows enter through setHistory(), which picks the
 * smallest change signal that fits. The other side's name is kept apart from the rows, so
 * setOtherName() has to announce its own change.
 */
#include "screens/models/ChatHistoryModel.h"

#include "protocol/ProtocolNames.h"
#include "core/texts/LocalisedStrings.h"

namespace {
const QString localAddress = QStringLiteral("local");
} // namespace

ChatRow::Kind ChatRow::kindOf(const QString &command)
{
    return command == DetailsCommand::chatHangup || command == DetailsCommand::chatAnser ? Kind::Marker
                                                                                         : Kind::Bubble;
}

ChatRow ChatRow::fromEvent(const ServiceEvent &event)
{
    return {kindOf(event.command), event.command, event.address, event.chatMessage(), event.eventDate};
}

bool ChatRow::isSent() const
{
    return address == localAddress;
}

ChatHistoryModel::ChatHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ChatHistoryModel::setHistory(QList<ChatRow> rows)
{
    const qsizetype shown = m_rows.size();
    // The size test comes first, as it keeps std::equal from reading past a shorter new list. With
    // 3 rows shown and 5 given that begin with the same 3, rows 3 to 4 are inserted.
    const bool onlyAdds = rows.size() > shown
        && std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin());
    if (onlyAdds) {
        beginInsertRows({}, int(shown), int(rows.size() - 1));
        m_rows = std::move(rows);
        endInsertRows();
        return;
    }
    // An equal list, also an empty one over an empty one, must end here: a reset would cost the
    // view its selection.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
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
