#include "interaction/Qx3DCursorState.h"

#include "geometry/QxTransforms.h"

Qx3DPoint Qx3DCursorState::zAxis() const {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles[0], angles[1], angles[2]);
    return {r(0, 2), r(1, 2), r(2, 2)};
}
