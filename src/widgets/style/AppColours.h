/*
 * Gives access to the colours through functions instead of global objects, so code that runs
 * before main() in another source file still finds its colour built. Callers share one constant
 * object per colour, which lasts until the program exits; to vary a colour, such as its alpha,
 * copy it into a QColor first.
 */
#pragma once
// The named colours of the interface, each made once, on its first use.
// Greys and RGB colours are opaque; levels are given out of 255.

#include <QColor>

namespace AppColours {

const QColor &viewBackgroundColour();
const QColor &sideMenuBackgroundColour();
const QColor &topBarBackground();
// TopBar uses this for the divider at y 0 and toolbarDivider() for the one at barHeight - 1.
const QColor &barDivider();
const QColor &toolbarDivider();
const QColor &sideMenuTextColour();
const QColor &defaultTextColour();
const QColor &defaultLightTextColour();
const QColor &darkTextColour();
const QColor &orangeWarningTextColour();
const QColor &redWarningTextColour();
const QColor &whiteText();
const QColor &powerOnGreen();
const QColor &listRowBackgroundDefault();
const QColor &listRowMyDeviceBackgroundDefault();
const QColor &listRowBackgroundHover();
const QColor &listRowBorder();
const QColor &listRowJoining();
const QColor &listRowErrorBackground();
// Blue and grey each come with a darker partner.
const QColor &buttonBlue();
const QColor &buttonDarkBlue();
const QColor &buttonGrey();
const QColor &buttonDarkGrey();
const QColor &upgradeBackground();
const QColor &buttonTextWhite();
const QColor &serviceTileNormal(); // the same colour as chatBlueDot()
const QColor &serviceTileHover();
const QColor &serviceTileBlank();
const QColor &transferViewBorderColour();
const QColor &transferViewBackground();
// From here to the error border, each pale background is followed by its stronger border.
const QColor &transferViewSendBackground();
const QColor &transferViewSendBorder();
const QColor &transferViewReceiveBackground();
const QColor &transferViewReceiveBorder();
const QColor &transferViewErrorBackground();
const QColor &transferViewErrorBorder();
const QColor &chatViewTopBarBackground();
const QColor &chatGreenDot();
const QColor &chatBlueDot();
const QColor &chatReceivedMessageBackground();
const QColor &chatSentMessageBackground();

} // namespace AppColours
