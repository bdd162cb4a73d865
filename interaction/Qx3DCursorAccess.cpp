/*
 * Finds the cursor's face centres by stepping half its height from the centre along the rotated Z
 * axis.
 */
#include "interaction/Qx3DCursorAccess.h"

Qx3DPoint cursorZAxis(const Qx3DCursorState& state) {
    // Column 2 is where the rotation takes (0, 0, 1).
    const Qx3DTMatrix r = state.rotation();
    return {r(0, 2), r(1, 2), r(2, 2)};
}

Qx3DPoint cursorBottomCentre(const Qx3DCursorState& state) {
    return state.centre - cursorZAxis(state) * (state.sizes[2] / 2);
}

Qx3DPoint cursorTopCentre(const Qx3DCursorState& state) {
    return state.centre + cursorZAxis(state) * (state.sizes[2] / 2);
}
