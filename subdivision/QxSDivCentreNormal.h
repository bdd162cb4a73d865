#pragma once

#include "geometry/QxVectors.h"

#include <cmath>

// The centre normal a split control face's grids share: the sum of its
// parts' centre products made unit (zero when shorter than 1e-9), stored in
// the centre slot of each part's three normal grids.
inline Qx3DVector sdivUnitCentreNormal(const Qx3DVector& sum) {
    const double length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    return length < 1e-9 ? Qx3DVector() : sum * (1.0 / length);
}

inline void sdivStoreCentreNormal(float* grids, const Qx3DVector& normal) {
    grids[12 + 3] = static_cast<float>(normal.x);
    grids[16 + 3] = static_cast<float>(normal.y);
    grids[20 + 3] = static_cast<float>(normal.z);
}
