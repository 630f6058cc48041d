#pragma once
// JSON written with ' for " keeps test cases readable: J("{'a':1}").

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QString J(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

inline QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(J(text).toUtf8()).object();
}

inline QByteArray jsonBytes(const char *text)
{
    return J(text).toUtf8();
}
