#pragma once
// The wire drawer of a torus metaball figure: eight loops slightly outside the
// visible surface (outer, inner, top and bottom circles and four tube
// sections), warped with the figure's warp, plus the three local axes. It
// reads the figure's own copies, so it follows a deferred drag at once.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaLoopDrawer.h"

class QxMetaTorusFigure;

class QxMetaTorusDrawer : public QxMetaLoopDrawer<QxMetaTorusDrawer, QxMetaTorusFigure, 8> {
public:
    QxMetaTorusDrawer(int pickMode, QxMetaTorusFigure* owner);

    // The points of the eight loops as drawn (loopSegments each, in world
    // coordinates), and the ends of the three axis lines.
    static void loopPoints(const QxMetaTorusFigure& figure, Qx3DPoint* out);
    static void axisEnds(const QxMetaTorusFigure& figure, Qx3DPoint* out);

private:
    // Narrows the box on every side by the visible tube's margin.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;
    double margin() const;
};

extern template class QxMetaLoopDrawer<QxMetaTorusDrawer, QxMetaTorusFigure, 8>;
