/*
 * Derives differences, length and in-plane distance from two points already given in user
 * coordinates. Both setSecondPoint and setPlane go through computeResults, so the results come
 * from one place. Plane and collapsed state pass from one form to the next through a
 * function-local static, read on construction and written on destruction.
 */
#include "interaction/QxMeasureLengthForm.h"

#include "interaction/QxMeasurementText.h"

#include <cmath>

namespace {

struct MeasureLengthFormRemembered {
    bool collapsed = true;
    int plane = QxMeasureLengthForm::XY;
};

MeasureLengthFormRemembered& measureLengthFormRemembered() {
    static MeasureLengthFormRemembered values;
    return values;
}

// Turns rounding residue into a plain zero: 3e-9 becomes 0, while 2e-8 stays.
double cleaned(double v) {
    return std::fabs(v) < 1e-8 ? 0.0 : v;
}

} // namespace

QxMeasureLengthForm::QxMeasureLengthForm()
    : plane(measureLengthFormRemembered().plane), collapsed(measureLengthFormRemembered().collapsed) {}

QxMeasureLengthForm::~QxMeasureLengthForm() {
    measureLengthFormRemembered().plane = plane;
    measureLengthFormRemembered().collapsed = collapsed;
}

void QxMeasureLengthForm::resetRemembered() {
    measureLengthFormRemembered() = MeasureLengthFormRemembered{};
}

void QxMeasureLengthForm::setFirstPoint(const Qx3DPoint& p) {
    first = p;
    // Zeroed directly instead of computed, since the new measurement has no second point yet.
    delta = Qx3DPoint();
    length = 0.0;
    planeDistance = 0.0;
}

void QxMeasureLengthForm::setSecondPoint(const Qx3DPoint& p) {
    second = p;
    computeResults();
}

void QxMeasureLengthForm::computeResults() {
    const double dx = cleaned(second.x - first.x);
    const double dy = cleaned(second.y - first.y);
    const double dz = cleaned(second.z - first.z);
    delta = Qx3DPoint(dx, dy, dz);
    // Built from the cleaned differences, so length and delta agree. A delta of (3, 4, 12) gives
    // length 13 and an XY distance of 5.
    length = cleaned(std::sqrt(dx * dx + dy * dy + dz * dz));
    switch (plane) {
    case YZ:
        planeDistance = std::sqrt(dy * dy + dz * dz);
        break;
    case ZX:
        planeDistance = std::sqrt(dx * dx + dz * dz);
        break;
    // XY, and also any plane number outside the enumeration.
    default:
        planeDistance = std::sqrt(dx * dx + dy * dy);
        break;
    }
    planeDistance = cleaned(planeDistance);
}

void QxMeasureLengthForm::setPlane(int newPlane) {
    plane = newPlane;
    computeResults();
}

std::u16string QxMeasureLengthForm::clipboardText() const {
    return joinNumbers({first.x, first.y, first.z, second.x, second.y, second.z, length}, 10);
}
