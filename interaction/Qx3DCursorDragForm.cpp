/*
 * Keeps the cursor as editable fields and converts both ways: showCursor() turns a world state
 * into user coordinates and degrees, and fieldsAsCursor() turns the fields back. Changes of
 * reference and resets go through the fields and then apply(), so fields and cursor stay in step.
 * Cancel instead writes the recorded opening state directly.
 */
#include "interaction/Qx3DCursorDragForm.h"

#include "geometry/QxTransforms.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double degree = std::numbers::pi / 180.0;

const QxUserCoordinateSystem* current(const QxCurrentSystem& system) {
    return system ? system() : nullptr;
}

// How far along the cursor's half height the centre lies from the dragged
// point: bottom +1, centre 0, top -1.
int faceSign(int reference) {
    return reference == Qx3DCursorDragForm::Bottom ? 1
           : reference == Qx3DCursorDragForm::Top  ? -1
                                                   : 0;
}

// Rounding noise, including a negative zero, is shown as plain 0: 1e-9 radians is about 6e-8
// degrees and becomes 0.
float shownAngle(double radians) {
    const double degrees = radians / degree;
    return std::abs(degrees) < 1e-6 ? 0.0f : static_cast<float>(degrees);
}

} // namespace

Qx3DCursorDragForm::Kept& Qx3DCursorDragForm::kept() {
    static Kept values;
    return values;
}

Qx3DCursorDragForm::Qx3DCursorDragForm(QxCurrentSystem system, Qx3DCursorAccess cursor)
    : system_(std::move(system)), cursor_(std::move(cursor)) {
    mode = kept().mode;
    reference = kept().reference;
    fromCentre = kept().fromCentre;
    collapsed = kept().collapsed;
    if (cursor_.read)
        opening = cursor_.read();
    showCursor(opening);
}

// The values must follow the order in which Kept declares its members.
Qx3DCursorDragForm::~Qx3DCursorDragForm() { kept() = {mode, reference, fromCentre, collapsed}; }

void Qx3DCursorDragForm::showCursor(const Qx3DCursorState& state) {
    centre = QxFormCoordinates::shownPoint(system_, state.centre);
    double angles[3] = {state.angles[0], state.angles[1], state.angles[2]};
    QxUcs::worldToUcsAngles(current(system_), angles);
    direction = {shownAngle(angles[0]), shownAngle(angles[1]), shownAngle(angles[2])};
    size = {float(state.sizes[0]), float(state.sizes[1]), float(state.sizes[2])};
}

// Inverse of showCursor(), within float precision: degrees become radians before the user angles
// are turned into world angles.
Qx3DCursorState Qx3DCursorDragForm::fieldsAsCursor() const {
    Qx3DCursorState state;
    state.centre = QxFormCoordinates::worldPoint(system_, centre);
    double angles[3] = {direction[0] * degree, direction[1] * degree, direction[2] * degree};
    QxUcs::ucsToWorldAngles(current(system_), angles);
    for (int i = 0; i < 3; ++i) {
        state.angles[i] = angles[i];
        state.sizes[i] = size[i];
    }
    return state;
}

Qx3DTMatrix Qx3DCursorDragForm::worldRotation() const { return fieldsAsCursor().rotation(); }

void Qx3DCursorDragForm::apply() {
    if (cursor_.write)
        cursor_.write(fieldsAsCursor());
}

void Qx3DCursorDragForm::pressCancel() {
    // Tells the owner of the form that the opening state is to be restored.
    keepChanges = false;
    if (cursor_.write)
        cursor_.write(opening);
    end();
}

void Qx3DCursorDragForm::chooseMode(int newMode) {
    // Set before the callback, which shows the help for the new mode.
    mode = newMode;
    if (modeChanged)
        modeChanged();
}

void Qx3DCursorDragForm::chooseReference(int newReference) {
    // v = R (0, 0, h / 2) in user coordinates, as the centre fields are.
    Qx3DTMatrix r;
    makeRotationMatrix(r, direction[0] * degree, direction[1] * degree, direction[2] * degree);
    const Qx3DPoint v = Qx3DPoint(r(0, 2), r(1, 2), r(2, 2)) * (size[2] / 2.0);
    // The difference of the signs moves the centre in half heights. From Bottom to Top it is -1 -
    // 1 = -2: with height 10 and an upright cursor, a centre at z = 5 goes to z = -5, so the top
    // face now lies at z = 0, where the bottom face was. `reference` must still hold the old
    // choice here.
    const Qx3DPoint moved =
        QxFormCoordinates::toPoint(centre) + v * double(faceSign(newReference) - faceSign(reference));
    centre = QxFormCoordinates::toFloats(moved);
    reference = newReference;
    apply();
}

void Qx3DCursorDragForm::resetForMode() {
    Qx3DCursorState state = fieldsAsCursor();
    const Qx3DTMatrix r = state.rotation();
    const Qx3DPoint axes[3] = {{r(0, 0), r(1, 0), r(2, 0)},
                               {r(0, 1), r(1, 1), r(2, 1)},
                               {r(0, 2), r(1, 2), r(2, 2)}};
    switch (mode) {
    case Size:
        // Without fromCentre the centre has to move with the size. A corner at (0, 0) with size 4
        // x 6 has its centre at (2, 3); going back to 10 x 10 moves it to (5, 5). With fromCentre
        // the centre stays.
        if (!fromCentre) {
            // The corner at -X/2, -Y/2, -Z/2 stays where it is.
            const Qx3DPoint corner = state.centre - axes[0] * (state.sizes[0] / 2) -
                                     axes[1] * (state.sizes[1] / 2);
            state.centre = corner + axes[0] * (opening.sizes[0] / 2) +
                           axes[1] * (opening.sizes[1] / 2);
        }
        state.sizes[0] = opening.sizes[0];
        state.sizes[1] = opening.sizes[1];
        break;
    case Rotate:
        // Only the angles return; the cursor turns about its present centre.
        for (int i = 0; i < 3; ++i)
            state.angles[i] = opening.angles[i];
        break;
    default: {
        // The face chosen as reference stays in place. For Bottom, going from height 4 back to 10
        // raises the centre by 3; for Top it goes down by 3, and for Centre it does not move.
        const double change = opening.sizes[2] - state.sizes[2];
        state.centre = state.centre + axes[2] * (faceSign(reference) * change / 2);
        state.sizes[2] = opening.sizes[2];
        break;
    }
    }
    // Must come before apply(), which builds the cursor from the fields and not from this local
    // state.
    showCursor(state);
    apply();
}

std::u16string Qx3DCursorDragForm::helpText(int mode) {
    switch (mode) {
    case Size:
        return u"左ドラッグ：XY方向の大きさを設定します。＋Shift：XY方向を同じ大きさにします。右クリック：XY方向の大きさを初期状態に戻します。";
    case Rotate:
        return u"左ドラッグ：回転角度を設定します。右クリック：回転角度を初期状態に戻します。";
    default:
        return u"左ドラッグ：高さを設定します。右クリック：高さを初期状態に戻します。";
    }
}
