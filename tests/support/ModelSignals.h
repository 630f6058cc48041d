#pragma once
// Records the structural signals of an item model as short words, in the
// order they came: "insert 1 1", "remove 0 2", "move 3 0", "change 2 2",
// "reset". A dataChanged that names exactly the ignored roles is left out.
// rowTexts() tells each row of a list model by the roles it shows.

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

class ModelSignals
{
public:
    explicit ModelSignals(QAbstractItemModel &model, QList<int> ignoredRoles = {})
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_receiver,
                         [this](const QModelIndex &, int first, int last) { add("insert", first, last); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_receiver,
                         [this](const QModelIndex &, int first, int last) { add("remove", first, last); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_receiver,
                         [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                             add("move", first, to);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_receiver,
                         [this, ignoredRoles](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
                             if (ignoredRoles.isEmpty() || roles != ignoredRoles)
                                 add("change", a.row(), b.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_receiver,
                         [this] { words << QStringLiteral("reset"); });
    }
    ModelSignals(const ModelSignals &) = delete;
    ModelSignals &operator=(const ModelSignals &) = delete;

    QStringList words;

private:
    void add(const char *what, int a, int b)
    {
        words << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(a).arg(b);
    }
    QObject m_receiver;
};

// Each row of a list model as the texts of `roles` joined by "|"; a
// true/false role reads as its role name when true, "" when false.
inline QStringList rowTexts(const QAbstractItemModel &model, const QList<int> &roles)
{
    const QHash<int, QByteArray> names = model.roleNames();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QStringList texts;
        for (const int role : roles) {
            const QVariant value = index.data(role);
            if (value.typeId() == QMetaType::Bool)
                texts << (value.toBool() ? QString::fromLatin1(names.value(role)) : QString());
            else
                texts << value.toString();
        }
        rows << texts.join(u'|');
    }
    return rows;
}
