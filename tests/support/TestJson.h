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

// A fixture that is not valid JSON stops the test at once.
inline QJsonObject jsonObject(const char *text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(J(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON fixture: %s (%s)", text, qPrintable(error.errorString()));
    return document.object();
}

inline QByteArray jsonBytes(const char *text)
{
    return J(text).toUtf8();
}
