#pragma once
// The rows the two mesh smoothing dialogs share: the count with its spin
// (1177, 1578), the pairing of adjacent triangles (1577) and its tolerance
// angle (1579 / 1581 / 1580, 0 … 180 degrees), indented under the box.

#include "figures/core/QxFormRows.h"

#include <string_view>

inline constexpr int meshCountId = 1177, meshSpinId = 1578, meshPairingId = 1577,
                     meshAngleId = 1581;

// Appends the three rows to `rows`.
void appendMeshPairingRows(QxFormRows& rows, std::u16string_view countLabel, unsigned maximumCount);
