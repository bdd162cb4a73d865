/*
 * Settles the axis of a deformation and keeps the last accepted choice in one record shared by all
 * forms. A new form copies that record; accept turns the chosen mode into an axis, writes it to x,
 * y, z and stores the mode back. The automatic mode first gathers points from the figures, then
 * takes the direction in which they spread furthest.
 */
#include "interaction/QxDeformDirectionForm.h"

#include "figures/core/QxModelFigure.h"
#include "geometry/QxPlaneFitting.h"

#include <cmath>
#include <utility>

namespace {

// The initial z of 1 keeps the typed vector non-zero, so mode 3 passes accept before anything is
// typed.
struct Remembered {
    int mode = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;
};

// Only the user-interface thread runs the operations and their dialogs.
Remembered remembered;

// Figure types whose control points describe their shape.
bool hasShapingControlPoints(int type) {
    switch (type) {
    case 0: // point
    case 1: // segment
    case 2: // triangle
    case 3: // triangle mesh
    case 4: // polyline
    case 5: // light
    case 9: // camera path
    case 12: // curve
    case 13: // surface
    case 15: // subdivision surface
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<Qx3DPoint> gatherDeformAxisPoints(const std::vector<QxModelFigure*>& figures) {
    std::vector<Qx3DPoint> points;
    for (QxModelFigure* figure : figures) {
        if (!figure)
            continue;
        if (hasShapingControlPoints(figure->getType())) {
            std::vector<Qx3DPoint> positions;
            figure->getControlPointPositions(positions);
            points.insert(points.end(), positions.begin(), positions.end());
            continue;
        }
        double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
        figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        // The three bits of corner choose max or min for X, Y and Z: corner 5 (binary 101) gives
        // maxX, minY, maxZ.
        for (int corner = 0; corner < 8; ++corner)
            points.emplace_back(corner & 1 ? maxX : minX, corner & 2 ? maxY : minY,
                                corner & 4 ? maxZ : minZ);
    }
    return points;
}

Qx3DPoint automaticDeformAxis(const std::vector<Qx3DPoint>& points) {
    const Qx3DPoint up(0, 0, 1);
    if (points.empty())
        return up;
    Qx3DPoint centre, normal, second, third;
    double smallest = 0, middle = 0, largest = 0;
    if (!fitPlaneToPoints(points, centre, normal, second, third, smallest, middle, largest))
        return up;
    // Nearly equal spreads leave no direction to prefer; points that all coincide end with the Z
    // axis too.
    if (largest - smallest < 5e-05)
        return up;
    return third;
}

QxDeformDirectionForm::QxDeformDirectionForm(std::u16string caption,
                                             std::vector<QxModelFigure*> figures)
    : caption(std::move(caption)), figures(std::move(figures)), mode(remembered.mode),
      x(remembered.x), y(remembered.y), z(remembered.z) {}

bool QxDeformDirectionForm::accept(std::u16string& message) {
    Qx3DPoint axis;
    switch (mode) {
    case 0:
        axis = automaticDeformAxis(gatherDeformAxisPoints(figures));
        break;
    case 1:
        axis = eyeDirection;
        break;
    case 2:
        axis = cursorAxis;
        break;
    default:
        // Refused only when all three are small: (0.0001, 0, 0) passes, (0.00004, 0.00004, 0) does
        // not. Returning here leaves the fields and the remembered values as they were.
        if (std::fabs(x) < minimumComponent && std::fabs(y) < minimumComponent &&
            std::fabs(z) < minimumComponent) {
            message = u"中心軸の方向は、長さが0より大きいベクトルで指定して下さい。";
            return false;
        }
        axis = Qx3DPoint(x, y, z);
        remembered.x = x;
        remembered.y = y;
        remembered.z = z;
        break;
    }
    // Modes 0 to 2 overwrite the fields but not the remembered x, y, z, so the last accepted typed
    // vector comes back in the next form.
    x = static_cast<float>(axis.x);
    y = static_cast<float>(axis.y);
    z = static_cast<float>(axis.z);
    remembered.mode = mode;
    return true;
}

void QxDeformDirectionForm::resetRemembered() {
    remembered = {};
}
