#pragma once
// The control-point handle of NURBS curves, surfaces and curve metaballs. It
// refers to one homogeneous control point (w*X, w*Y, w*Z, w) of the owner's
// shape and reads it at every call, so the handle follows edits of the shape;
// the point must outlive the handle.

#include "figures/core/QxControlPoint.h"
#include "geometry/Qx4DPoint.h"

class QxNurbsControlPoint : public QxControlPoint {
public:
    QxNurbsControlPoint(int index, QxModelFigure* owner, const Qx4DPoint* controlPoint);

    // (x/w, y/w, z/w); (0, 0, 0) when |w| is below the geometric tolerance.
    Qx3DPoint& getPosition(Qx3DPoint& out) const override;

    const Qx4DPoint* getControlPointSource() const noexcept { return controlPoint; }

private:
    const Qx4DPoint* controlPoint;
};
