#pragma once
// JSON fixtures for tests. Text written with ' for " keeps cases readable:
// J("{'a':1}"). A fixture that does not parse fails the running test at the
// line that gave it (and the helper hands back an empty object), so a typo
// in a fixture is reported as such instead of as an odd result further on.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTest>

#include <source_location>

inline QString J(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// The object the text holds, taken as it is (no quote swap).
inline QJsonObject parsedJsonObject(const QByteArray &text,
                                    const std::source_location where = std::source_location::current())
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object();
    const QByteArray message =
        "bad JSON fixture: " + text + " ("
        + (error.error == QJsonParseError::NoError ? QByteArray("not an object") : error.errorString().toUtf8()) + ')';
    QTest::qFail(message.constData(), where.file_name(), int(where.line()));
    return {};
}

inline QJsonObject parsedJsonObject(const QString &text,
                                    const std::source_location where = std::source_location::current())
{
    return parsedJsonObject(text.toUtf8(), where);
}

// The object of a fixture written with ' for ".
inline QJsonObject jsonObject(const char *text, const std::source_location where = std::source_location::current())
{
    return parsedJsonObject(J(text).toUtf8(), where);
}

inline QByteArray jsonBytes(const char *text)
{
    return J(text).toUtf8();
}
