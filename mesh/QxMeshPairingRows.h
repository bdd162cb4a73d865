#pragma once
// The rows the two mesh smoothing dialogs share: the count with its spin
// (1177, 1578), the pairing of adjacent triangles (1577) and its tolerance
// angle (1579 / 1581 / 1580, 0 … 180 degrees), indented under the box.

#include "figures/core/QxFormRows.h"

#include <string_view>

namespace meshPairingRows {

inline constexpr int count = 1177;
inline constexpr int countSpin = 1578;
inline constexpr int pairing = 1577;
inline constexpr int angle = 1581;

} // namespace meshPairingRows

// Appends the three rows to `rows`.
void appendMeshPairingRows(QxFormRows& rows, std::u16string_view countLabel, unsigned maximumCount);
