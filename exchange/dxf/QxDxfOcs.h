#pragma once
// The object coordinate system of DXF entities: the matrix whose columns are
// the arbitrary-axis rule's x and y axes and the extrusion direction.

#include "geometry/Qx3DPoint.h"

struct QxDxfOcsMatrix {
    Qx3DPoint ax{1, 0, 0};
    Qx3DPoint ay{0, 1, 0};
    Qx3DPoint az{0, 0, 1};
};

// Identity for (0, 0, 1) within 1e-7; otherwise Ax = world y × N when both
// |Nx| and |Ny| are below 1/64, else world z × N (normalised unless shorter
// than 1e-12), Ay = N × Ax, and N as given.
QxDxfOcsMatrix makeOcsMatrix(const Qx3DPoint& extrusion);
// M · p: Ax · x + Ay · y + N · z.
inline Qx3DPoint applyOcsMatrix(const Qx3DPoint& p, const QxDxfOcsMatrix& m) {
    return m.ax * p.x + m.ay * p.y + m.az * p.z;
}
