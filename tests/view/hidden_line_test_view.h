#pragma once
// The hidden-line tests' view: 1000 × 1000, world (x, y) is view (x, −y),
// the viewer at z = 500.

#include "geometry/Qx3DSegment.h"
#include "view/QxHiddenLineRun.h"

inline void setUpHiddenLineTestView(QxHiddenLineRun& run) {
    const auto corner = [](double x, double y) {
        return Qx3DSegment(Qx3DPoint(x, -y, 500), Qx3DPoint(x, -y, -500));
    };
    run.setUpHiddenLineViewVolume(1000, 1000,
                                  {corner(0, 0), corner(1000, 0), corner(0, 1000),
                                   corner(1000, 1000)});
    const double matrix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    run.setWorldToScreen(matrix);
}
