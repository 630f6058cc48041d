/*
 * Chooses a catalogue language for a locale and gives the application the matching translators.
 * Each translator is a direct child of the application and carries a marker property, by which a
 * repeated call finds the earlier ones and takes them out before it installs new ones. A catalogue
 * that fails to load is logged and leaves no translator behind.
 */
#include "core/texts/Translations.h"

#include "platform/SystemLocale.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Marks the translators installed here, so that a later call can replace them.
const char *const kInstalledProperty = "zanInstalledTranslator";

const QString &applicationCatalogueFolder()
{
    static const QString folder = QStringLiteral(":/i18n");
    return folder;
}

void removeInstalledTranslators(QCoreApplication &app)
{
    const auto translators = app.findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
    for (QTranslator *translator : translators) {
        // Without the property this reads an invalid QVariant, which converts to false, so
        // translators installed elsewhere stay.
        if (!translator->property(kInstalledProperty).toBool())
            continue;
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool installCatalogue(QCoreApplication &app, const QString &fileName, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    translator->setProperty(kInstalledProperty, true);
    // load() also tries shorter names, cut at "_" or ".", so a qtbase_zh.qm can serve for
    // qtbase_zh_CN.
    if (translator->load(fileName, folder) && QCoreApplication::installTranslator(translator))
        return true;
    SystemLog::write(QStringLiteral("Could not load the translation catalogue %1 from %2").arg(fileName, folder));
    delete translator;
    return false;
}

} // namespace

namespace LocalisedStrings {

QString catalogueLanguage(const QLocale &locale)
{
    return isChina(locale) ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

bool installTranslator(QCoreApplication &app, const QLocale &locale)
{
    removeInstalledTranslators(app);
    const QString language = catalogueLanguage(locale);
    const bool loaded = installCatalogue(app, QStringLiteral("zan-connect_") + language, applicationCatalogueFolder());
    // Qt's own texts and the shell's menus are English already; only other
    // languages need them.
    if (language != QLatin1String("en")) {
        installCatalogue(app, QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        installCatalogue(app, QStringLiteral("zan-connect-ui_") + language, applicationCatalogueFolder());
    }
    // A failure of the two extra catalogues is only logged and does not change this result.
    return loaded;
}

} // namespace LocalisedStrings
