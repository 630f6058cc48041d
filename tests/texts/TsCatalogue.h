#pragma once
// Reads an id-based Qt Linguist .ts file: one entry per message id.

#include <QHash>
#include <QString>
#include <QStringList>

struct TsMessage
{
    QString source;
    QString translation;
    QString translationType; // "" when finished, else "unfinished", "vanished", ...
};

struct TsCatalogue
{
    QString language;
    QStringList ids; // in file order, duplicates kept
    QHash<QString, TsMessage> messages;
    QStringList sources; // every message's source text in file order, also of messages without an id
    QString error;       // empty when the file was read completely

    static TsCatalogue read(const QString &path);
};

// The .ts file of a language in the source tree.
QString tsPath(const QString &language);

// The .ts file of the shell's own texts (the menus, by source text) of a
// language in the source tree.
QString shellTsPath(const QString &language);
