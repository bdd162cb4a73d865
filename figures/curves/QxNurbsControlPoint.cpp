/*
 * Turns a homogeneous control point into a plain position on demand, with the origin as the answer
 * when no usable point exists.
 */
#include "figures/curves/QxNurbsControlPoint.h"

#include "figures/core/QxModelFigure.h"
#include "geometry/QxGeometryConstants.h"

#include <cmath>

QxNurbsControlPoint::QxNurbsControlPoint(int pointIndex, QxModelFigure* ownerFigure,
                                         const Qx4DPoint* source)
    : QxControlPoint(pointIndex, nullptr, ownerFigure, 0), controlPoint(source) {}

Qx3DPoint& QxNurbsControlPoint::getPosition(Qx3DPoint& out) const {
    // The null test must come first, since w is read through the pointer.
    if (controlPoint == nullptr || std::fabs(controlPoint->w) < geometricTolerance) {
        out.set(0, 0, 0);
        return out;
    }
    out = controlPoint->to3DPoint();
    return out;
}
