#pragma once
// The user's language as far as it changes what the client does: Chinese
// fonts, sort keys, release notes and translations.

#include <QLocale>

// True when the locale's language code starts with "zh" (in any letter case).
// Reads the default locale, so QLocale::setDefault() switches it.
bool isChina(const QLocale &locale = QLocale());
