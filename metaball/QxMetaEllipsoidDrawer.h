#pragma once
// The wire drawer of an ellipsoid metaball figure: three ellipses in the local
// coordinate planes slightly outside the visible surface, warped with the
// figure's warp, and the three local axes (never warped). It reads the
// figure's own copies, so it follows a deferred drag at once.

#include "metaball/QxMetaWireDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaEllipsoidFigure;

class QxMetaEllipsoidDrawer : public QxMetaWireDrawer {
public:
    // How far outside the visible surface the ellipses run.
    static constexpr double loopScale = 1.05;
    static constexpr int loopSegments = 24; // every 15 degrees
    static constexpr int loopCount = 3;

    QxMetaEllipsoidDrawer(int pickMode, QxMetaEllipsoidFigure* owner);

    // The points of the three ellipses as drawn (XY, YZ, ZX planes,
    // loopSegments each, in world coordinates), and the axis-line ends.
    static void loopPoints(const QxMetaEllipsoidFigure& figure, Qx3DPoint* out);
    static void axisEnds(const QxMetaEllipsoidFigure& figure, Qx3DPoint* out);

private:
    // Nothing in the second pass; axes in the settings' colours.
    void drawWire(QxGLEngine& engine) const override;
    // Shrinks the box towards the (mapped) centre to the visible size.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;
    const QxMetaEllipsoidFigure& ellipsoid() const;
};
