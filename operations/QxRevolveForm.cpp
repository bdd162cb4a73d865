/*
 * Holds the revolve window's values and turns them into a sweep. The axis is kept in the current
 * user coordinate system: picks and the cursor are converted on the way in, and the world getters
 * convert on the way out. A static set of values fills each new form and is updated at OK, while
 * the work itself runs through callbacks that the owner sets.
 */
#include "operations/QxRevolveForm.h"

#include <algorithm>

using namespace QxFormCoordinates;

// One set is shared by all forms while the program runs; callers get a reference and write to it
// directly.
QxRevolveForm::Kept& QxRevolveForm::kept() {
    static Kept values;
    return values;
}

QxFormRows QxRevolveForm::topRows() {
    return {QxFormRow::edit(QxFormRowKind::Real, angleId, u"角度："),
            QxFormRow::edit(QxFormRowKind::NonNegativeInteger, divisionsId, u"分割数：", 1481)
                .within(minimumDivisions, maximumDivisions),
            QxFormRow::check(endFacesId, u"端の面")};
}

QxFormRows QxRevolveForm::moveRows() {
    return {QxFormRow::edit(QxFormRowKind::Real, axialMoveId, u"軸方向："),
            QxFormRow::edit(QxFormRowKind::Real, radialMoveId, u"半径方向：")};
}

QxFormRows QxRevolveForm::lowerRows() {
    // The note reads on into the row below it, as the first half of that label.
    return {QxFormRow::note(u"押し出し方向の"),
            QxFormRow::edit(QxFormRowKind::Real, twistId, u"回転角度："),
            QxFormRow::edit(QxFormRowKind::Real, scaleId, u"拡大率：")};
}

QxRevolveForm::QxRevolveForm(QxCurrentSystem system) : system_(std::move(system)) {
    // The axis direction starts as zero, so OK is refused until an axis has been entered, picked
    // or taken from the cursor.
    const Kept& k = kept();
    angle = k.angle;
    divisions = k.divisions;
    scale = k.scale;
    endFaces = k.endFaces;
    radialMove = k.radialMove;
    axialMove = k.axialMove;
    twist = k.twist;
    axisDirection = k.axisDirection;
    axisPoint = k.axisPoint;
    collapsed = k.collapsed;
}

// The wide parameter lets large input be limited before it is narrowed to int: 0 gives 1 and 20000
// gives 10000.
int QxRevolveForm::clampedDivisions(long long typed) {
    return static_cast<int>(std::clamp<long long>(typed, minimumDivisions, maximumDivisions));
}

bool QxRevolveForm::pressOk(std::u16string& message) {
    // This check comes first, so a refused OK leaves the kept values untouched.
    if (toPoint(axisDirection) == Qx3DPoint(0, 0, 0)) {
        message = u"回転軸方向には、長さが0より大きいベクトルを指定して下さい。";
        return false;
    }
    divisions = clampedDivisions(divisions);
    Kept& k = kept();
    k.angle = angle;
    k.divisions = divisions;
    k.scale = scale;
    k.endFaces = endFaces;
    k.radialMove = radialMove;
    k.axialMove = axialMove;
    k.axisDirection = axisDirection;
    k.axisPoint = axisPoint;
    k.twist = twist;
    // The values are stored before this call because the revolve ends the operation; no member is
    // used after it.
    if (revolve)
        revolve();
    return true;
}

void QxRevolveForm::pressCancel() {
    if (endOperation)
        endOperation();
}

// Stored here and not at OK, so a cancelled window also remembers its state.
void QxRevolveForm::windowClosed() { kept().collapsed = collapsed; }

void QxRevolveForm::pickAxisPoint(const Qx3DPoint& world) {
    const QxFloat3 q = shownPoint(system_, world);
    // Clicks alternate: (1,0,0) and then (1,0,5) give the direction (0,0,5). Clicking the same
    // point twice gives a zero direction, which OK refuses.
    if (startPicked) {
        axisDirection = toFloats(toPoint(q) - toPoint(axisPoint));
        startPicked = false;
    } else {
        axisPoint = q;
        startPicked = true;
    }
}

void QxRevolveForm::pressFromCursor() {
    if (!cursorAxis)
        return;
    Qx3DPoint centre;
    Qx3DPoint halfAxis;
    cursorAxis(centre, halfAxis);
    // The half axis is converted as a vector and the centre as a point. Centre (0,0,10) with half
    // (0,0,4) gives the axis point (0,0,6) and the direction (0,0,8).
    const Qx3DPoint half = toPoint(shownVector(system_, halfAxis));
    axisPoint = toFloats(toPoint(shownPoint(system_, centre)) - half);
    axisDirection = toFloats(half * 2.0);
    if (axisChanged)
        axisChanged();
}

Qx3DPoint QxRevolveForm::axisPointWorld() const { return worldPoint(system_, axisPoint); }

Qx3DPoint QxRevolveForm::axisEndWorld() const {
    return worldPoint(system_, toFloats(toPoint(axisPoint) + toPoint(axisDirection)));
}

Qx3DPoint QxRevolveForm::axisDirectionWorld() const { return worldVector(system_, axisDirection); }

QxRevolveSweep QxRevolveForm::sweep() const {
    QxRevolveSweep s;
    s.axisPoint = axisPointWorld();
    s.axisDirection = axisDirectionWorld();
    s.angleDegrees = angle;
    // Clamped again, because the field may hold an unlimited value until OK is pressed.
    s.divisions = clampedDivisions(divisions);
    s.scale = scale;
    s.radialMove = radialMove;
    s.axialMove = axialMove;
    s.twistDegrees = twist;
    s.endFaces = endFaces;
    return s;
}
