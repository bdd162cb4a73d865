/*
 * Turns clicks into cursor states. The constructor records the opening state, each click stores a
 * point and aligned angles, and reposition() combines them with the chosen reference and writes
 * the cursor. finish() then settles the result: the centre fields, or the opening position after
 * Cancel.
 */
#include "interaction/Qx3DCursorClickForm.h"

#include "geometry/QxRotationAngles.h"

#include <algorithm>
#include <numbers>

// One value shared by all instances; the constructor reads it and the destructor writes it.
bool& Qx3DCursorClickForm::keptAlign() {
    static bool kept = false;
    return kept;
}

int& Qx3DCursorClickForm::keptReference() {
    static int kept = Bottom;
    return kept;
}

Qx3DCursorClickForm::Qx3DCursorClickForm(QxCurrentSystem system, Qx3DCursorAccess cursor)
    : system_(std::move(system)), cursor_(std::move(cursor)) {
    alignToNormal = keptAlign();
    reference = keptReference();
    if (cursor_.read)
        opening = cursor_.read();
    centre = QxFormCoordinates::shownPoint(system_, opening.centre);
    // Until the first click the point is where the chosen part of the cursor
    // already is: choosing that part again leaves the cursor in place.
    pickedPoint = reference == Centre   ? opening.centre
                  : reference == Bottom ? cursorBottomCentre(opening)
                                        : cursorTopCentre(opening);
    // Starts from the opening angles, so switching alignment on before any click does not turn the
    // cursor.
    alignedAngles = {opening.angles[0], opening.angles[1], opening.angles[2]};
}

// Runs after Cancel too: the cursor goes back, but the choices are remembered.
Qx3DCursorClickForm::~Qx3DCursorClickForm() {
    keptAlign() = alignToNormal;
    keptReference() = reference;
}

std::array<double, 3> Qx3DCursorClickForm::alignedAnglesFor(const QxCurrentSystem& system,
                                                            const Qx3DPoint& normal) {
    const QxUserCoordinateSystem* ucs = system ? system() : nullptr;
    Qx3DPoint n = normal;
    QxUcs::worldToUcsVector(ucs, n);
    const Qx3DPoint userZ(0, 0, 1);
    // Perpendicular to both the user Z and the normal, so the frame's X axis stays level. The
    // normal (1, 0, 0) gives (0, 1, 0).
    const Qx3DPoint side = Qx3DPoint::cross(userZ, n);
    double angles[3] = {0, 0, 0};
    // A normal along the user Z leaves no cross product to normalize, so the angles are set
    // directly, with a half turn for the downward direction.
    if (side == Qx3DPoint(0, 0, 0))
        angles[1] = n.z > 0 ? 0.0 : -std::numbers::pi;
    else
        getFrameRotationAngles(side.normalized(), n, angles[0], angles[1], angles[2]);
    QxUcs::ucsToWorldAngles(ucs, angles);
    return {angles[0], angles[1], angles[2]};
}

void Qx3DCursorClickForm::placeAt(const Qx3DPoint& point, const Qx3DPoint& normal) {
    pickedPoint = point;
    alignedAngles = alignedAnglesFor(system_, normal);
    reposition();
}

void Qx3DCursorClickForm::chooseReference(int newReference) {
    reference = newReference;
    reposition();
}

void Qx3DCursorClickForm::reposition() {
    Qx3DCursorState state = cursor_.read ? cursor_.read() : opening;
    Qx3DCursorState turned = state;
    if (alignToNormal)
        std::copy(alignedAngles.begin(), alignedAngles.end(), turned.angles);
    else
        std::copy(opening.angles, opening.angles + 3, turned.angles);
    // Taken along the new Z axis, not the old one. With height 10, an upright axis and Bottom, a
    // click at z = 0 puts the centre at z = 5.
    const Qx3DPoint halfHeight = cursorZAxis(turned) * (state.sizes[2] / 2);
    state.centre = reference == Centre   ? pickedPoint
                   : reference == Bottom ? pickedPoint + halfHeight
                                         : pickedPoint - halfHeight;
    if (alignToNormal)
        std::copy(alignedAngles.begin(), alignedAngles.end(), state.angles);
    centre = QxFormCoordinates::shownPoint(system_, state.centre);
    if (cursor_.write)
        cursor_.write(state);
}

void Qx3DCursorClickForm::finish() {
    if (!cursor_.read || !cursor_.write)
        return;
    // Starts from the current cursor so that its sizes, and after OK its angles, are kept.
    Qx3DCursorState state = cursor_.read();
    if (keepChanges) {
        state.centre = QxFormCoordinates::worldPoint(system_, centre);
    } else {
        state.centre = opening.centre;
        std::copy(opening.angles, opening.angles + 3, state.angles);
    }
    cursor_.write(state);
}
