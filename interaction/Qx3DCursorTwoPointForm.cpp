/*
 * Sets the 3D cursor from two points given in user coordinates and can put the earlier cursor
 * back. The constructor saves the cursor and takes both starting points from its ends.
 * applyToCursor writes the cursor that the current points give, and finish makes the last write
 * according to accepted.
 */
#include "interaction/Qx3DCursorTwoPointForm.h"

#include "geometry/QxRotationAngles.h"

#include <algorithm>

Qx3DCursorTwoPointForm::Qx3DCursorTwoPointForm(QxCurrentSystem system, Qx3DCursorAccess cursor)
    : QxMoveAxisForm(std::move(system)), cursor_(std::move(cursor)) {
    if (cursor_.read)
        opening = cursor_.read();
    setFirstPoint(cursorBottomCentre(opening));
    setSecondPoint(cursorTopCentre(opening));
}

std::u16string Qx3DCursorTwoPointForm::pressOk() {
    if (!pointsDiffer())
        return u"第1点と第2点には違う点を指定して下さい。";
    end();
    return {};
}

Qx3DCursorState Qx3DCursorTwoPointForm::fromTwoPoints(const QxCurrentSystem& system,
                                                      Qx3DCursorState state,
                                                      const Qx3DPoint& p1, const Qx3DPoint& p2) {
    const QxUserCoordinateSystem* ucs = system ? system() : nullptr;
    Qx3DPoint centre = (p1 + p2) * 0.5;
    QxUcs::ucsToWorld(ucs, centre);
    const Qx3DPoint d = p2 - p1;
    // Z cross d gives an X axis level in user coordinates: d = (4, 0, 0) gives (0, 4, 0). It
    // vanishes when d is parallel to Z; there is then nothing to normalise and the angles stay
    // zero.
    const Qx3DPoint side = Qx3DPoint::cross(Qx3DPoint(0, 0, 1), d);
    double angles[3] = {0, 0, 0};
    if (!(side == Qx3DPoint(0, 0, 0)))
        getFrameRotationAngles(side.normalized(), d, angles[0], angles[1], angles[2]);
    QxUcs::ucsToWorldAngles(ucs, angles);
    state.centre = centre;
    std::copy(angles, angles + 3, state.angles);
    state.sizes[2] = d.length();
    return state;
}

void Qx3DCursorTwoPointForm::applyToCursor() {
    if (!cursor_.read || !cursor_.write)
        return;
    cursor_.write(fromTwoPoints(system_, cursor_.read(), QxFormCoordinates::toPoint(first),
                                QxFormCoordinates::toPoint(second)));
}

// applyToCursor may have changed the cursor already, so Cancel needs a write of opening too.
void Qx3DCursorTwoPointForm::finish() {
    if (accepted)
        applyToCursor();
    else if (cursor_.write)
        cursor_.write(opening);
}
