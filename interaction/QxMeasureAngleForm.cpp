/*
 * Turns pairs of vectors into degree and radian texts, for the angle itself and for its
 * projections onto three coordinate planes. Each pair passes through angleOf and then
 * formatAngleTexts, which fills the form's strings. Mode and collapsed state sit in one
 * function-local static that the constructor reads and the destructor writes, so they outlast a
 * form.
 */
#include "interaction/QxMeasureAngleForm.h"

#include "geometry/QxGeometricQueries.h"
#include "interaction/QxMeasurementText.h"

#include <cmath>
#include <numbers>

namespace {

struct Remembered {
    bool collapsed = true;
    int angleMode = QxMeasureAngleForm::ThreePoints;
};

Remembered& remembered() {
    static Remembered values;
    return values;
}

double angleOf(const Qx3DPoint& a, const Qx3DPoint& b) {
    double angle = 0.0;
    // A vector perpendicular to a plane has no projection there; the refusal then becomes an angle
    // of 0.
    if (!angleBetween(a, b, angle)) {
        return 0.0;
    }
    return angle;
}

} // namespace

void formatAngleTexts(double radians, std::u16string& degreeText, std::u16string& radianText) {
    // Zeroing before both conversions keeps the texts in step: 5e-7 shows 0 in radians and also in
    // degrees.
    if (std::fabs(radians) < 1e-6) {
        radians = 0.0;
    }
    radianText = formatGeneralNumber(radians, 9);
    degreeText = formatGeneralNumber(radians * 180.0 / std::numbers::pi, 9);
}

QxMeasureAngleForm::QxMeasureAngleForm()
    : angleMode(remembered().angleMode), collapsed(remembered().collapsed) {}

QxMeasureAngleForm::~QxMeasureAngleForm() {
    remembered().angleMode = angleMode;
    remembered().collapsed = collapsed;
}

void QxMeasureAngleForm::resetRemembered() {
    remembered() = Remembered{};
}

void QxMeasureAngleForm::showAngles(const Qx3DPoint& a, const Qx3DPoint& b,
                                    const Qx3DPoint& aUser, const Qx3DPoint& bUser) {
    formatAngleTexts(angleOf(a, b), degrees, radians);
    // Dropping a coordinate projects: (1,0,1) and (0,1,1) are 60 degrees apart, but 90 in XY and
    // 45 in YZ.
    const double xy = angleOf({aUser.x, aUser.y, 0.0}, {bUser.x, bUser.y, 0.0});
    const double yz = angleOf({0.0, aUser.y, aUser.z}, {0.0, bUser.y, bUser.z});
    const double zx = angleOf({aUser.x, 0.0, aUser.z}, {bUser.x, 0.0, bUser.z});
    formatAngleTexts(xy, projected[0], projected[1]);
    formatAngleTexts(yz, projected[2], projected[3]);
    formatAngleTexts(zx, projected[4], projected[5]);
}

std::u16string QxMeasureAngleForm::clipboardText() const {
    return degrees + u"," + radians;
}
