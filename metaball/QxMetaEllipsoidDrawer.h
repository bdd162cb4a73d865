#pragma once
// The wire drawer of an ellipsoid metaball figure: three ellipses in the local
// coordinate planes slightly outside the visible surface, warped with the
// figure's warp, and the three local axes (never warped). It reads the
// figure's own copies, so it follows a deferred drag at once.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaLoopDrawer.h"

class QxMetaEllipsoidFigure;

class QxMetaEllipsoidDrawer
    : public QxMetaLoopDrawer<QxMetaEllipsoidDrawer, QxMetaEllipsoidFigure, 3> {
public:
    QxMetaEllipsoidDrawer(int pickMode, QxMetaEllipsoidFigure* owner);

    // The points of the three ellipses as drawn (XY, YZ, ZX planes,
    // loopSegments each, in world coordinates), and the axis-line ends.
    static void loopPoints(const QxMetaEllipsoidFigure& figure, Qx3DPoint* out);
    static void axisEnds(const QxMetaEllipsoidFigure& figure, Qx3DPoint* out);

private:
    // Shrinks the box towards the (mapped) centre to the visible size.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;
};

extern template class QxMetaLoopDrawer<QxMetaEllipsoidDrawer, QxMetaEllipsoidFigure, 3>;
