#pragma once
// The interface's fonts: the application font's family at the sizes and
// weights the screens use.
//
// Sizes are logical pixels (QFont::setPixelSize), the unit of every widget
// geometry, so a text keeps to the frame laid out for it whatever the
// screen's DPI setting. pointSizeF() of these fonts is therefore -1; read
// pixelSize(). The fonts need a QGuiApplication.
//
// For a Chinese user language (isChina()) the fonts draw Han text in Noto
// Sans CJK SC, whose faces have real weights, when it is installed; the
// named fonts read the language when they are first made. Latin text keeps
// a Latin face also where the desktop's font is a Chinese one (see
// familiesFor()).

#include <QFont>
#include <QStringList>

#include <optional>

namespace AppFonts {

// The named fonts, each made once, on its first use.
const QFont &heading();            // 18, regular
const QFont &body();               // 15, regular
const QFont &tableRowHeading();    // 16, semibold
const QFont &tableRowSubHeading(); // 12, regular
const QFont &topBarTitle();        // 22, semibold
const QFont &topBarDetail();       // 13, semibold

// The family order of the fonts, for the desktop font's families: its Latin
// families first (a Latin sans-serif one when it has none), then its
// families that draw Han, for `chinese` with Noto Sans CJK SC, where
// installed, at their head.
QStringList familiesFor(const QStringList &desktop, bool chinese);

// Gives the application font (which every widget without a font of its own,
// tool tips too, draws in) the family order of familiesFor(), for the user's
// language. Call once the language is known, before any window is made.
void installApplicationFont();

// The application font at a size; a new font on every call.
QFont appFontWithSize(qreal size);
QFont appSemiBoldFont(qreal size);
QFont appBoldFont(qreal size);

// The sizes of the named fonts.
enum class FontSize {
    heading,
    bodyText,
    tableRowHeading,
    tableRowSubHeading,
    topBarTitle,
    topBarDetail,
};

qreal sizeOf(FontSize fontSize);
// The FontSize whose size equals `size` exactly, or nothing.
std::optional<FontSize> fromSize(qreal size);

} // namespace AppFonts
