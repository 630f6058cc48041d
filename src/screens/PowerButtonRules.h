#pragma once
// How the top bar's power button follows what happens, as two pure steps:
//
// 1. guard(trigger, isGlobalError), at once when the notification arrives:
//    whether the trigger acts at all, and the global-error flag afterwards.
//    While an application error stands, "PowerButtonStatusChange" is
//    ignored; a second error changes nothing; a resolution without an error
//    changes nothing.
// 2. look(trigger, state), in the main-queue block: what the button shows
//    and whether it is enabled; a field left empty is left as it is.
//
// Images: "power-on", "power-off"; the hover image is "power-off" in every
// state.

#include <QString>

#include <optional>

namespace PowerButtonRules {

inline const QString powerOnImage = QStringLiteral("power-on");
inline const QString powerOffImage = QStringLiteral("power-off");

enum class Trigger {
    Click,
    StartChangePowerStatus,
    ClientConnected,
    ClientDisconnected,
    StatusChangeEnabled,  // "PowerButtonStatusChange", "isEnabled" true
    StatusChangeDisabled, // "PowerButtonStatusChange", "isEnabled" false
    AppError,
    ErrorResolved,
};

struct Guard
{
    bool acts;
    bool isGlobalError;
};
Guard guard(Trigger trigger, bool isGlobalError);

// What the data manager says when the block runs.
struct ModelState
{
    std::optional<QString> globalStatus; // getPowerStatus()
    bool isPowerOn = false;              // isPowerOn()
    QString powerStatus;                 // getModelStatus().powerStatus()
    qsizetype numZANs = 0;               // getModelStatus().numZANs()
};

struct Look
{
    std::optional<QString> image; // the image shown and mouseOffImage
    std::optional<QString> mouseOverImage;
    std::optional<bool> enabled;

    friend bool operator==(const Look &, const Look &) = default;
};
Look look(Trigger trigger, const ModelState &state);

// The image for a global status: "power-off" when absent or "off".
QString imageForStatus(const std::optional<QString> &status);

} // namespace PowerButtonRules
