#pragma once
// The order of texts, and the Chinese sort keys (whether the user's language
// is Chinese is asked of platform/SystemLocale.h).

#include <QString>
#include <QStringView>

// The text with Mandarin Chinese written in Latin letters (pinyin). Returns
// the text unchanged when the transform is not available. Main thread only:
// results are remembered for the next call.
QString mandarinToLatin(const QString &text);

// Ordinal text order: the key of a text is its canonical (NFC) form, first
// transliterated to Latin letters when `chinese` is set; keys compare by
// Unicode code points, case-sensitive and independent of the locale. Make
// each key once per sort and compare the keys.
QString textSortKey(const QString &text, bool chinese);
int compareCodePoints(QStringView a, QStringView b);
