/*
 * Maps each trigger, with no stored state, first to whether it acts and the error flag to carry
 * on, then to the button's images and enabled state.
 */
#include "screens/PowerButtonRules.h"

namespace PowerButtonRules {

Guard guard(Trigger trigger, bool isGlobalError)
{
    switch (trigger) {
    case Trigger::StatusChangeEnabled:
    case Trigger::StatusChangeDisabled:
        return {!isGlobalError, isGlobalError};
    case Trigger::AppError:
        // A first error gives {true, true}; a second gives {false, true}.
        return {!isGlobalError, true};
    case Trigger::ErrorResolved:
        return {isGlobalError, false};
    case Trigger::Click:
    case Trigger::StartChangePowerStatus:
    case Trigger::ClientConnected:
    case Trigger::ClientDisconnected:
        break;
    }
    // Clicks, power changes and client events act even during an error and leave the flag as it
    // was.
    return {true, isGlobalError};
}

QString imageForStatus(const std::optional<QString> &status)
{
    // Any present text other than "off" counts as on, even an empty one.
    return !status || *status == QLatin1StringView("off") ? powerOffImage : powerOnImage;
}

Look look(Trigger trigger, const ModelState &state)
{
    switch (trigger) {
    case Trigger::Click:
    case Trigger::StartChangePowerStatus:
        return {std::nullopt, std::nullopt, false};
    case Trigger::ClientConnected:
        return {powerOnImage, std::nullopt, true};
    case Trigger::ClientDisconnected:
        return {powerOffImage, std::nullopt, false};
    case Trigger::StatusChangeEnabled:
        return {imageForStatus(state.globalStatus), std::nullopt, true};
    case Trigger::StatusChangeDisabled:
        return {powerOffImage, powerOffImage, !state.isPowerOn};
    case Trigger::AppError:
        return {powerOffImage, powerOffImage, false};
    case Trigger::ErrorResolved: {
        // Both conditions must hold: "on" with numZANs 0 still shows the off image.
        const bool on = state.powerStatus == QLatin1StringView("on") && state.numZANs > 0;
        // The empty last field leaves the button enabled or disabled as it was.
        return {on ? powerOnImage : powerOffImage, powerOffImage, std::nullopt};
    }
    }
    return {};
}

} // namespace PowerButtonRules
