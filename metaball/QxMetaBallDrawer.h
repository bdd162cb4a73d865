#pragma once
// The wire drawer of a ball metaball figure: three circles through the visible
// surface (slightly enlarged so they stay outside it), warped with the
// figure's warp, plus the three warp axes when a warp exists. It reads the
// figure's own centre and radius, so it follows a deferred drag at once.

#include "metaball/QxMetaWireDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaBallFigure;

class QxMetaBallDrawer : public QxMetaWireDrawer {
public:
    // How far outside the visible surface the circles run.
    static constexpr double circleScale = 1.05;
    static constexpr int circleSegments = 24;

    QxMetaBallDrawer(int pickMode, QxMetaBallFigure* owner);

    // The points of the three circles (XY, YZ, ZX planes, circleSegments each)
    // as drawn: warped offsets added to the centre.
    static void circlePoints(const QxMetaBallFigure& figure, Qx3DPoint* out);

private:
    // Nothing in the second pass.
    void drawWire(QxGLEngine& engine) const override;
    // Shrinks the box about its midpoint to the visible surface.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;
    const QxMetaBallFigure& ball() const;
};
