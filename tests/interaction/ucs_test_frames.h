#pragma once
// A user coordinate system turned and shifted against World, for tests that
// check what forms show and take.

#include "document/QxUserCoordinateSystem.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

// x' = world y, y' = -world x, z' = world z; origin at world (10, 0, 0).
inline QxUserCoordinateSystem turnedSystem() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    const Qx3DPoint columns[4] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}};
    for (int c = 0; c < 4; ++c) {
        m(0, c) = columns[c].x;
        m(1, c) = columns[c].y;
        m(2, c) = columns[c].z;
    }
    return QxUserCoordinateSystem(u"T", m);
}

inline void expectNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-6) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}
