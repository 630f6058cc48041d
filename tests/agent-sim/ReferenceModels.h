#pragma once
// Small re-statements of how the client folds the agent's messages into its
// models, so the tests can check that the agent's partial changes add up to
// what a full model says.

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

struct ReferenceNetwork {
    QJsonObject global;
    std::optional<QMap<QString, QJsonObject>> brokers;
    QMap<QString, QJsonObject> zans;
    QMap<QString, QJsonObject> peers;
    std::optional<QJsonArray> invites;

    void merge(QJsonObject details);
    QJsonObject asJson() const;
};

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
