/*
 * Detects a Chinese locale by its language code, treating C and AnyLanguage as not Chinese.
 */
#include "platform/SystemLocale.h"

bool isChina(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return false;
    return QLocale::languageToCode(locale.language()).startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
}
