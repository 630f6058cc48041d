/*
 * Loads a .ts file by walking its XML once, from the TS root through its contexts to their
 * messages, filling one TsCatalogue on the way. Each helper starts on its own opening tag and
 * returns at the matching end tag, so the caller's loop goes on with the next sibling.
 */
#include "TsCatalogue.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

void readMessage(QXmlStreamReader &xml, TsCatalogue &catalogue)
{
    // Read before the loop, which moves the reader off this element's attributes.
    const QString id = xml.attributes().value(QLatin1String("id")).toString();
    TsMessage message;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.translationType = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    catalogue.ids.append(id);
    catalogue.sources.append(message.source);
    // A repeated id replaces the earlier message here, while ids keeps both.
    catalogue.messages.insert(id, message);
}

void readContext(QXmlStreamReader &xml, TsCatalogue &catalogue)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("message"))
            readMessage(xml, catalogue);
        else
            xml.skipCurrentElement();
    }
}

} // namespace

TsCatalogue TsCatalogue::read(const QString &path)
{
    TsCatalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = QStringLiteral("cannot open ") + path;
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("TS")) {
        catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("context"))
                readContext(xml, catalogue);
            else
                xml.skipCurrentElement();
        }
    } else {
        catalogue.error = QStringLiteral("not a TS file: ") + path;
    }
    // Comes last so that the parser's message wins: an empty file first gets "not a TS file", then
    // the XML error.
    if (xml.hasError())
        catalogue.error = xml.errorString();
    return catalogue;
}

// For "zh_CN" the file name is zan-connect_zh_CN.ts.
QString tsPath(const QString &language)
{
    return QStringLiteral(ZAN_TS_DIR "/zan-connect_") + language + QStringLiteral(".ts");
}

QString shellTsPath(const QString &language)
{
    return QStringLiteral(ZAN_TS_DIR "/zan-connect-ui_") + language + QStringLiteral(".ts");
}
