#pragma once
// A small re-statement of how the client folds the agent's services changes
// into its services model, so the tests can check that the agent's partial
// changes add up to what a full change says.

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <optional>

struct ReferenceServices {
    bool received = false;
    std::optional<QStringList> peers;
    QMap<QString, QJsonObject> info;
    QMap<QString, QJsonObject> status;
    bool active = false;

    void merge(const QJsonObject &details);
    QJsonObject asJson() const;
};

QStringList textsOf(const QJsonValue &value);
