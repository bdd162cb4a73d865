#pragma once
// The warp editor behind every "変形..." button of the metaball attribute
// dialogs. The warp dialog ("変形") is reached through a callback, so the
// conversions between a warp and the values the dialog shows are UI-free.

#include "metaball/QxMetaWarp.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

// The 24 values of the warp dialog, as shown: twist and taper are totals over
// the warp's size, wring is divided by 0.8.
struct QxMetaWarpDialogValues {
    using Triple = std::array<float, 3>;
    Triple shear = {0.0f, 0.0f, 0.0f};    // "せん断(1)"
    Triple expand = {1.0f, 1.0f, 1.0f};   // "拡大(2)"
    Triple rotation = {0.0f, 0.0f, 0.0f}; // "回転(3)", degrees
    Triple move = {0.0f, 0.0f, 0.0f};     // "移動(4)"
    Triple taper = {0.0f, 0.0f, 0.0f};    // "先細り(5)"
    Triple twist = {0.0f, 0.0f, 0.0f};    // "ねじる(6)", degrees
    Triple bend = {0.0f, 0.0f, 0.0f};     // "曲げる(7)", degrees
    Triple wring = {0.0f, 0.0f, 0.0f};    // "絞る(8)"
    // The size of the warp being edited (not shown; the OK check needs it).
    Triple size = {0.0f, 0.0f, 0.0f};
};

// Limits of the dialog's fields, checked on OK.
inline constexpr float metaWarpExpandMinimum = 0.1f;
inline constexpr float metaWarpExpandMaximum = 5.0f;
inline constexpr float metaWarpTaperLimit = 1.0f;
inline constexpr float metaWarpBendLimit = 360.0f;
inline constexpr float metaWarpWringLimit = 1.0f;

// Which field a refused OK points at.
enum class QxMetaWarpField { None, Shear, Expand, Rotation, Move, Taper, Twist, Bend, Wring };

struct QxMetaWarpCheck {
    QxMetaWarpField field = QxMetaWarpField::None;
    int axis = 0;
    // Empty when the values are accepted.
    std::u16string message;
};

// The OK check of the warp dialog: an expand value below 0.1 is refused with
// "拡大は、0.1より大きな値を指定して下さい。", values outside their ranges
// with the range message, and a shear that cannot be inverted on this size
// with a message of its own. The dialog stays open on any refusal.
QxMetaWarpCheck checkMetaWarpDialogValues(const QxMetaWarpDialogValues& values);

// The dialog's values for a warp.
QxMetaWarpDialogValues metaWarpToDialogValues(const QxMetaWarp& warp);
// Writes confirmed dialog values into the warp (no rebuild). Twist and taper
// of an axis whose size is not above 5e-05 become 0.
void metaWarpFromDialogValues(const QxMetaWarpDialogValues& values, QxMetaWarp& warp);

// Runs the warp dialog modally on the values; true on OK (values then hold
// what the user confirmed, already checked), false on cancel.
using QxMetaWarpDialogRun = std::function<bool(QxMetaWarpDialogValues& values)>;

// Edits the warp through the dialog. A missing warp is created neutral with
// the given sizes; an existing warp keeps its own size. On OK the values are
// stored and the warp rebuilt, and dropped when nothing is active. On cancel
// a warp created here is deleted again. Returns whether the user confirmed;
// callers compare the pointer before and after to learn whether a warp was
// created or dropped.
bool editMetaWarp(std::unique_ptr<QxMetaWarp>& warp, float sizeX, float sizeY, float sizeZ,
                  const QxMetaWarpDialogRun& run);
