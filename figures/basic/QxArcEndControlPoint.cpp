#include "figures/basic/QxArcEndControlPoint.h"

#include "figures/basic/QxArcFigure.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxArc.h"
#include "geometry/QxTransforms.h"

QxArcEndControlPoint::QxArcEndControlPoint(int endIndex, QxArcFigure* arcFigure)
    : QxControlPoint(endIndex, nullptr, arcFigure, 0) {}

Qx3DPoint& QxArcEndControlPoint::getPosition(Qx3DPoint& out) const {
    const QxArc* arc = owner != nullptr ? static_cast<QxArcFigure*>(owner)->getArc() : nullptr;
    if (arc == nullptr || (index != 0 && index != 1)) {
        out = Qx3DPoint(0, 0, 0);
        return out;
    }
    const Qx3DPoint& s = arc->getStartVector();
    if (index == 0) {
        out = arc->getCentre() + s;
        return out;
    }
    // A normal too short to turn about leaves the matrix all zeros, so the
    // turned vector is zero and the end falls on the centre.
    Qx3DTMatrix r;
    makeAxisRotationMatrix(r, arc->getAngle(), arc->getNormal());
    const Qx3DPoint turned(r(0, 0) * s.x + r(0, 1) * s.y + r(0, 2) * s.z,
                           r(1, 0) * s.x + r(1, 1) * s.y + r(1, 2) * s.z,
                           r(2, 0) * s.x + r(2, 1) * s.y + r(2, 2) * s.z);
    out = arc->getCentre() + turned;
    return out;
}
