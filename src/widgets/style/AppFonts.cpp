#include "widgets/style/AppFonts.h"

#include "platform/SystemLocale.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array kAllSizes = {
    AppFonts::FontSize::heading,         AppFonts::FontSize::bodyText,
    AppFonts::FontSize::tableRowHeading, AppFonts::FontSize::tableRowSubHeading,
    AppFonts::FontSize::topBarTitle,     AppFonts::FontSize::topBarDetail,
};

// A Chinese family with faces of real weights (Regular and Bold). The
// Chinese font the desktop falls back on may have one face only, which
// draws semibold as regular: for Chinese users the Han glyphs come from
// this family, the Latin ones still from a Latin face.
constexpr QLatin1StringView chineseFamily("Noto Sans CJK SC");

// Latin sans-serif families, in order of preference, for a desktop whose
// own font is a Chinese one.
constexpr std::array kLatinFamilies = {
    QLatin1StringView("DejaVu Sans"), QLatin1StringView("Noto Sans"), QLatin1StringView("Liberation Sans"),
    QLatin1StringView("Nimbus Sans"), QLatin1StringView("FreeSans"),
};

// Whether the font the family stands for (a name like "Sans Serif" stands
// for the font the desktop resolves it to) has Han glyphs.
bool drawsHan(const QString &family)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    const QString resolved = QFontInfo(font).family();
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(resolved);
    return systems.contains(QFontDatabase::SimplifiedChinese) || systems.contains(QFontDatabase::TraditionalChinese)
           || systems.contains(QFontDatabase::Japanese);
}

} // namespace

namespace AppFonts {

// A Chinese font draws Latin punctuation, the curly apostrophe and quotes
// among them, full-width, so that "Anna’s" shows with a gap: Latin text
// takes a Latin face first, whatever the desktop's font, and Han text falls
// back to the Chinese faces behind it.
QStringList familiesFor(const QStringList &desktop, bool chinese)
{
    QStringList families;
    QStringList han;
    for (const QString &family : desktop) {
        if (family.isEmpty() || families.contains(family) || han.contains(family))
            continue;
        (drawsHan(family) ? han : families).append(family);
    }
    if (families.isEmpty()) {
        const QStringList installed = QFontDatabase::families();
        for (QLatin1StringView latin : kLatinFamilies) {
            if (installed.contains(latin)) {
                families.append(latin);
                break;
            }
        }
    }
    if (chinese && !han.contains(chineseFamily))
        han.prepend(chineseFamily);
    return families + han;
}

} // namespace AppFonts

namespace {

// familiesFor() asks the font database about every family, so its answer
// for the last desktop families and language is kept: every font made
// would otherwise ask again.
const QStringList &familiesOnce(const QStringList &desktop, bool chinese)
{
    static QStringList lastDesktop;
    static bool lastChinese = false;
    static QStringList lastFamilies;
    if (lastFamilies.isEmpty() || desktop != lastDesktop || chinese != lastChinese) {
        lastFamilies = AppFonts::familiesFor(desktop, chinese);
        lastDesktop = desktop;
        lastChinese = chinese;
    }
    return lastFamilies;
}

// Gives `font` the family order of familiesFor(); false when it had it.
bool chooseFamilies(QFont &font)
{
    const QStringList desktop = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    const QStringList &families = familiesOnce(desktop, isChina());
    if (families == desktop)
        return false;
    font.setFamilies(families);
    return true;
}

QFont applicationFont(qreal size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    chooseFamilies(font);
    // A pixel size must be whole and positive; NaN and non-positive sizes
    // give the smallest font rather than an invalid one.
    const qreal rounded = std::isfinite(size) ? std::round(size) : 1.0;
    font.setPixelSize(int(std::clamp(rounded, 1.0, 4096.0)));
    font.setWeight(weight);
    return font;
}

} // namespace

namespace AppFonts {

const QFont &heading()
{
    static const QFont font = appFontWithSize(sizeOf(FontSize::heading));
    return font;
}

const QFont &body()
{
    static const QFont font = appFontWithSize(sizeOf(FontSize::bodyText));
    return font;
}

const QFont &tableRowHeading()
{
    static const QFont font = appSemiBoldFont(sizeOf(FontSize::tableRowHeading));
    return font;
}

const QFont &tableRowSubHeading()
{
    static const QFont font = appFontWithSize(sizeOf(FontSize::tableRowSubHeading));
    return font;
}

const QFont &topBarTitle()
{
    static const QFont font = appSemiBoldFont(sizeOf(FontSize::topBarTitle));
    return font;
}

const QFont &topBarDetail()
{
    static const QFont font = appSemiBoldFont(sizeOf(FontSize::topBarDetail));
    return font;
}

QFont appFontWithSize(qreal size)
{
    return applicationFont(size, QFont::Normal);
}

QFont appSemiBoldFont(qreal size)
{
    return applicationFont(size, QFont::DemiBold);
}

QFont appBoldFont(qreal size)
{
    return applicationFont(size, QFont::Bold);
}

void installApplicationFont()
{
    QFont font = QGuiApplication::font();
    if (chooseFamilies(font))
        QGuiApplication::setFont(font);
}

qreal sizeOf(FontSize fontSize)
{
    switch (fontSize) {
    case FontSize::heading:
        return 18;
    case FontSize::bodyText:
        return 15;
    case FontSize::tableRowHeading:
        return 16;
    case FontSize::tableRowSubHeading:
        return 12;
    case FontSize::topBarTitle:
        return 22;
    case FontSize::topBarDetail:
        return 13;
    }
    return 0;
}

std::optional<FontSize> fromSize(qreal size)
{
    for (FontSize candidate : kAllSizes) {
        // Exact comparison works because the sizes are small whole numbers, which a qreal holds
        // without error: 15 gives bodyText, 15.5 nothing.
        if (sizeOf(candidate) == size)
            return candidate;
    }
    return std::nullopt;
}

} // namespace AppFonts
