#include "widgets/style/AppFonts.h"

#include "core/texts/Locale.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array kAllSizes = {
    AppFonts::FontSize::heading,
    AppFonts::FontSize::bodyText,
    AppFonts::FontSize::tableRowHeading,
    AppFonts::FontSize::tableRowSubHeading,
    AppFonts::FontSize::topBarTitle,
    AppFonts::FontSize::topBarDetail,
};

// A Chinese family with faces of real weights (Regular and Bold). The
// Chinese font the desktop falls back on may have one face only, which
// draws semibold as regular: for Chinese users the Han glyphs come from
// this family, the Latin ones still from the application font.
constexpr QLatin1StringView chineseFamily("Noto Sans CJK SC");

void preferChineseFamily(QFont &font)
{
    QStringList families = font.families();
    if (families.isEmpty())
        families.append(font.family());
    if (families.contains(chineseFamily))
        return;
    families.append(chineseFamily);
    font.setFamilies(families);
}

QFont applicationFont(qreal size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    if (isChina())
        preferChineseFamily(font);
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
        if (sizeOf(candidate) == size)
            return candidate;
    }
    return std::nullopt;
}

} // namespace AppFonts
