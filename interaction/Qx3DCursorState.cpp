/*
 * Converts the 3D cursor between the view manager's stored form and the struct the cursor
 * operations use, and turns its angles into a matrix.
 */
#include "interaction/Qx3DCursorState.h"

#include "document/QxViewManagerServices.h"
#include "geometry/QxTransforms.h"

Qx3DCursorState Qx3DCursorState::read(const QxViewManagerServices& manager) {
    double centre[3], stored[3];
    Qx3DCursorState state;
    manager.get3DCursor(centre, stored, state.sizes);
    state.centre = Qx3DPoint(centre[0], centre[1], centre[2]);
    // Stored {0.3, 0.1, 0.2} becomes angles {0.1, 0.2, 0.3}; writePlacement applies the inverse
    // order, so the two must change together.
    state.angles[0] = stored[1];
    state.angles[1] = stored[2];
    state.angles[2] = stored[0];
    return state;
}

void Qx3DCursorState::writePlacement(QxViewManagerServices& manager) const {
    const double centreValues[3] = {centre.x, centre.y, centre.z};
    const double stored[3] = {angles[2], angles[0], angles[1]};
    manager.set3DCursor(centreValues, stored);
}

void Qx3DCursorState::writeSizes(QxViewManagerServices& manager) const {
    manager.set3DCursorSize(sizes);
}

Qx3DTMatrix Qx3DCursorState::rotation() const {
    Qx3DTMatrix m;
    makeRotationMatrix(m, angles[0], angles[1], angles[2]);
    return m;
}
