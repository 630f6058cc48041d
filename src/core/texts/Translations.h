#pragma once
// Loading of the translation catalogues that LocalisedStrings reads from.

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace LocalisedStrings {

// The language of the catalogue used for a locale: "zh_CN" for every Chinese
// locale (zh, zh_TW, zh_Hant_HK, ...), "en" for every other one.
QString catalogueLanguage(const QLocale &locale = QLocale());

// Installs, as children of the application, the application's catalogue for
// the locale and, for Chinese, Qt's own catalogue for the texts of standard
// dialogs and buttons. Replaces what an earlier call installed. Call it once,
// before the first text is read: texts already read keep their value.
// Returns false when the application's catalogue could not be loaded; the
// texts then read as their ids.
bool installTranslator(QCoreApplication &app, const QLocale &locale = QLocale());

} // namespace LocalisedStrings
