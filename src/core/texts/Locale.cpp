#include "core/texts/Locale.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QHash>

#include <memory>

namespace {

// Texts are transliterated on the main thread only; the results are kept
// for the next sort, up to this many.
constexpr qsizetype transliterationCacheLimit = 16384;
// Longer texts are compared as they are (a name or domain is never that long).
constexpr qsizetype maximumTransliteratedSize = 4096;

// Made once, on first use; the transform is costly to set up.
icu::Transliterator *hanLatin()
{
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(icu::UnicodeString(u"Han-Latin"), UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return transliterator.get();
}

// UTF-16 code units re-weighted so that their order is the order of the code
// points: surrogates (U+D800..U+DFFF) stand for code points above U+FFFF.
int codePointWeight(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    return unit >= 0xE000 ? unit - 0x800 : unit + 0x2000;
}

} // namespace

QString mandarinToLatin(const QString &text)
{
    icu::Transliterator *transliterator = hanLatin();
    if (!transliterator || text.isEmpty() || text.size() > maximumTransliteratedSize)
        return text;
    // The transform costs tens of microseconds a text, and the same domains
    // and device names are sorted again at every refresh.
    static QHash<QString, QString> done;
    if (const auto found = done.constFind(text); found != done.cend())
        return found.value();
    icu::UnicodeString buffer(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    if (buffer.isBogus())
        return text;
    transliterator->transliterate(buffer);
    if (buffer.isBogus())
        return text;
    QString latin(reinterpret_cast<const QChar *>(buffer.getBuffer()), buffer.length());
    if (done.size() >= transliterationCacheLimit)
        done.clear();
    done.insert(text, latin);
    return latin;
}

QString textSortKey(const QString &text, bool chinese)
{
    const QString source = chinese ? mandarinToLatin(text) : text;
    return source.normalized(QString::NormalizationForm_C);
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a.utf16()[i];
        const char16_t y = b.utf16()[i];
        if (x != y)
            return codePointWeight(x) < codePointWeight(y) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
