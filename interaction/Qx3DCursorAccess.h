#pragma once
// What the 3D-cursor placement forms read of the cursor, and how they reach
// the view manager's cursor without knowing it.

#include "interaction/Qx3DCursorState.h"

#include <functional>

// The cursor's Z axis (a unit vector in world).
Qx3DPoint cursorZAxis(const Qx3DCursorState& state);
// Centre of the bottom (-Z) and top (+Z) face.
Qx3DPoint cursorBottomCentre(const Qx3DCursorState& state);
Qx3DPoint cursorTopCentre(const Qx3DCursorState& state);

// Writing also redraws the cursor.
struct Qx3DCursorAccess {
    std::function<Qx3DCursorState()> read;
    std::function<void(const Qx3DCursorState&)> write;
};
