/*
 * Holds the extrusion window's values apart from its controls and passes actions on through
 * callbacks. The constructor copies the values kept from earlier windows, pressOk stores them back
 * and starts the extrusion, and windowClosed stores the drag mode and collapse state alone. The
 * vector and start point stay in user coordinates; picks and drags come in as world values and are
 * converted through system_.
 */
#include "operations/QxLinearExtrudeForm.h"

#include <algorithm>

using namespace QxFormCoordinates;

QxLinearExtrudeForm::Kept& QxLinearExtrudeForm::kept() {
    static Kept values;
    return values;
}

QxFormRows QxLinearExtrudeForm::topRows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeInteger, divisionsId, u"分割数：")
                .within(minimumDivisions, maximumDivisions),
            QxFormRow::check(dragModeId, u"ドラッグ")};
}

QxFormRows QxLinearExtrudeForm::lowerRows() {
    return {QxFormRow::edit(QxFormRowKind::Real, angleId, u"回転角度："),
            QxFormRow::edit(QxFormRowKind::Real, scaleId, u"拡大率：")};
}

QxLinearExtrudeForm::QxLinearExtrudeForm(QxCurrentSystem system) : system_(std::move(system)) {
    const Kept& k = kept();
    dragMode = k.dragMode;
    vector = k.vector;
    angle = k.angle;
    scale = k.scale;
    topCap = k.topCap;
    bottomCap = k.bottomCap;
    collapsed = k.collapsed;
}

int QxLinearExtrudeForm::clampedDivisions(long long typed) {
    return static_cast<int>(std::clamp<long long>(typed, minimumDivisions, maximumDivisions));
}

bool QxLinearExtrudeForm::pressOk(std::u16string& message) {
    if (toPoint(vector) == Qx3DPoint(0, 0, 0)) {
        message = u"押し出す方向には、長さが0より大きいベクトルを指定して下さい。";
        return false;
    }
    // Counts outside the range are pulled in, so 0 becomes 1 and 20000 becomes 10000. They are not
    // kept for the next window.
    divisions = clampedDivisions(divisions);
    Kept& k = kept();
    k.scale = scale;
    k.collapsed = collapsed;
    k.vector = vector;
    k.angle = angle;
    k.bottomCap = bottomCap;
    k.topCap = topCap;
    // Must stay last: the callback can destroy this form, so the values are stored before it and
    // no member is read after it.
    if (extrude)
        extrude();
    return true;
}

void QxLinearExtrudeForm::pressCancel() {
    if (endOperation)
        endOperation();
}

void QxLinearExtrudeForm::windowClosed() {
    kept().dragMode = dragMode;
    kept().collapsed = collapsed;
}

void QxLinearExtrudeForm::setDragMode(bool on) {
    dragMode = on;
    startPicked = false;
    if (dragModeChanged)
        dragModeChanged();
}

void QxLinearExtrudeForm::pickPoint(const Qx3DPoint& world) {
    Qx3DPoint q = world;
    QxUcs::worldToUcs(system_ ? system_() : nullptr, q);
    // The second click gives end minus start: (1, 0, 0) and then (1, 0, 5) make (0, 0, 5). A third
    // click begins a new pair.
    if (startPicked) {
        vector = toFloats(q - startPoint);
        startPicked = false;
    } else {
        startPoint = q;
        startPicked = true;
    }
}

void QxLinearExtrudeForm::pressFromCursor() {
    if (!cursorVector)
        return;
    vector = shownVector(system_, cursorVector());
    if (markerChanged)
        markerChanged();
}

Qx3DPoint QxLinearExtrudeForm::startPointWorld() const {
    Qx3DPoint p = startPoint;
    QxUcs::ucsToWorld(system_ ? system_() : nullptr, p);
    return p;
}

Qx3DPoint QxLinearExtrudeForm::endPointWorld() const {
    // The sum is made in user coordinates, where both parts live, before the conversion to world.
    Qx3DPoint p = startPoint + toPoint(vector);
    QxUcs::ucsToWorld(system_ ? system_() : nullptr, p);
    return p;
}

Qx3DPoint QxLinearExtrudeForm::vectorWorld() const { return worldVector(system_, vector); }

void QxLinearExtrudeForm::setVectorFromWorld(const Qx3DPoint& world) {
    vector = shownVector(system_, world);
    startPicked = false;
}
