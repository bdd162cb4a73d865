#pragma once
// The 3D cursor's values as the cursor operations handle them: centre (world),
// rotation angles about X, Y and Z (world, radians) and the three sizes. The
// view manager stores the angles about Z, X and Y; this converts.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class QxViewManagerServices;

struct Qx3DCursorState {
    Qx3DPoint centre{0, 0, 0};
    double angles[3] = {0.0, 0.0, 0.0};
    double sizes[3] = {20.0, 20.0, 20.0};

    static Qx3DCursorState read(const QxViewManagerServices& manager);
    // Centre and angles (not the sizes).
    void writePlacement(QxViewManagerServices& manager) const;
    void writeSizes(QxViewManagerServices& manager) const;
    // The orientation: its columns are the cursor's axes in world coordinates.
    Qx3DTMatrix rotation() const;
};
