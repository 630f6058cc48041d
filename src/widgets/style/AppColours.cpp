/*
 * Holds the interface palette as functions, each with its own static colour built on the first
 * call and returned by const reference. Three helpers make most of the values: grey levels and RGB
 * triples out of 255, and fractions used as given. The language guarantees a single initialisation
 * even if two threads make the first call together. Colours with equal values are still separate
 * objects, so changing one leaves its twin as it was.
 */
#include "widgets/style/AppColours.h"

namespace {

// A grey of the given level, 0 (black) to 255 (white).
QColor white(int level)
{
    // Cast before dividing, as integer division would turn each level below 255 into 0; 219 gives
    // about 0.859.
    const float component = float(level) / 255.0f;
    return QColor::fromRgbF(component, component, component);
}

QColor rgb(int red, int green, int blue)
{
    return QColor::fromRgbF(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f);
}

// Takes components already between 0 and 1; 0.93 is about level 237.
QColor fractions(float red, float green, float blue)
{
    return QColor::fromRgbF(red, green, blue);
}

} // namespace

namespace AppColours {

const QColor &viewBackgroundColour()
{
    static const QColor colour = white(219);
    return colour;
}

const QColor &sideMenuBackgroundColour()
{
    static const QColor colour = white(0);
    return colour;
}

// TopBar fills itself with this; its two dividers, at 190 and 127, are darker and so show against
// it.
const QColor &topBarBackground()
{
    static const QColor colour = white(237);
    return colour;
}

const QColor &barDivider()
{
    static const QColor colour = white(190);
    return colour;
}

const QColor &toolbarDivider()
{
    static const QColor colour = white(127);
    return colour;
}

const QColor &sideMenuTextColour()
{
    static const QColor colour = QColor(Qt::white);
    return colour;
}

const QColor &defaultTextColour()
{
    static const QColor colour = QColor(Qt::black);
    return colour;
}

const QColor &defaultLightTextColour()
{
    // Light only against the black default: level 73 is still a dark grey.
    static const QColor colour = white(73);
    return colour;
}

const QColor &darkTextColour()
{
    // Lighter than defaultTextColour(), whatever the name suggests: 35 against 0.
    static const QColor colour = white(35);
    return colour;
}

const QColor &orangeWarningTextColour()
{
    static const QColor colour = rgb(229, 98, 1);
    return colour;
}

const QColor &redWarningTextColour()
{
    static const QColor colour = rgb(167, 39, 0);
    return colour;
}

// The same white as sideMenuTextColour() and buttonTextWhite(), but each can be changed alone.
const QColor &whiteText()
{
    static const QColor colour = QColor(Qt::white);
    return colour;
}

const QColor &powerOnGreen()
{
    static const QColor colour = rgb(63, 192, 45);
    return colour;
}

const QColor &listRowBackgroundDefault()
{
    static const QColor colour = white(235);
    return colour;
}

const QColor &listRowMyDeviceBackgroundDefault()
{
    static const QColor colour = white(56);
    return colour;
}

const QColor &listRowBackgroundHover()
{
    // Full white, 20 levels above the default row.
    static const QColor colour = white(255);
    return colour;
}

const QColor &listRowBorder()
{
    static const QColor colour = rgb(152, 187, 216);
    return colour;
}

const QColor &listRowJoining()
{
    static const QColor colour = rgb(220, 231, 241);
    return colour;
}

const QColor &listRowErrorBackground()
{
    static const QColor colour = rgb(254, 227, 215);
    return colour;
}

const QColor &buttonBlue()
{
    static const QColor colour = rgb(106, 162, 210);
    return colour;
}

const QColor &buttonDarkBlue()
{
    static const QColor colour = rgb(15, 107, 186);
    return colour;
}

const QColor &buttonGrey()
{
    static const QColor colour = white(144);
    return colour;
}

const QColor &buttonDarkGrey()
{
    static const QColor colour = white(104);
    return colour;
}

const QColor &upgradeBackground()
{
    static const QColor colour = rgb(10, 31, 68);
    return colour;
}

const QColor &buttonTextWhite()
{
    static const QColor colour = QColor(Qt::white);
    return colour;
}

const QColor &serviceTileNormal()
{
    static const QColor colour = rgb(71, 139, 197);
    return colour;
}

const QColor &serviceTileHover()
{
    // Darker than the normal tile in each component, the reverse of the list rows, where the hover
    // colour is lighter.
    static const QColor colour = rgb(8, 94, 168);
    return colour;
}

const QColor &serviceTileBlank()
{
    static const QColor colour = white(196);
    return colour;
}

const QColor &transferViewBorderColour()
{
    static const QColor colour = white(182);
    return colour;
}

const QColor &transferViewBackground()
{
    // One level off both listRowBackgroundDefault() at 235 and topBarBackground() at 237.
    static const QColor colour = white(236);
    return colour;
}

const QColor &transferViewSendBackground()
{
    // Nearly white with blue slightly ahead; the matching border has the same lean at far greater
    // strength.
    static const QColor colour = fractions(0.93f, 0.95f, 0.97f);
    return colour;
}

const QColor &transferViewSendBorder()
{
    static const QColor colour = fractions(0.23f, 0.64f, 0.95f);
    return colour;
}

const QColor &transferViewReceiveBackground()
{
    static const QColor colour = fractions(0.93f, 0.96f, 0.92f);
    return colour;
}

const QColor &transferViewReceiveBorder()
{
    static const QColor colour = fractions(0.13f, 0.78f, 0.0f);
    return colour;
}

const QColor &transferViewErrorBackground()
{
    static const QColor colour = fractions(0.98f, 0.95f, 0.95f);
    return colour;
}

const QColor &transferViewErrorBorder()
{
    // Full red, while the matching background is close to white with red ahead by only 0.03.
    static const QColor colour = fractions(1.0f, 0.0f, 0.0f);
    return colour;
}

const QColor &chatViewTopBarBackground()
{
    static const QColor colour = rgb(31, 42, 51);
    return colour;
}

const QColor &chatGreenDot()
{
    static const QColor colour = rgb(129, 211, 96);
    return colour;
}

const QColor &chatBlueDot()
{
    // Has to be edited together with serviceTileNormal() if the two are to stay equal.
    static const QColor colour = rgb(71, 139, 197);
    return colour;
}

const QColor &chatReceivedMessageBackground()
{
    static const QColor colour = rgb(229, 239, 225);
    return colour;
}

const QColor &chatSentMessageBackground()
{
    // Leans to blue, where the received background leans to green.
    static const QColor colour = rgb(223, 232, 239);
    return colour;
}

} // namespace AppColours
