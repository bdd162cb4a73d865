#pragma once
// The wire drawer of a torus metaball figure: eight loops slightly outside the
// visible surface (outer, inner, top and bottom circles and four tube
// sections), warped with the figure's warp, plus the three local axes. It
// reads the figure's own copies, so it follows a deferred drag at once.

#include "metaball/QxMetaWireDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaTorusFigure;

class QxMetaTorusDrawer : public QxMetaWireDrawer {
public:
    // How far outside the visible surface the loops run.
    static constexpr double loopScale = 1.05;
    static constexpr int loopSegments = 24;
    static constexpr int loopCount = 8;

    QxMetaTorusDrawer(int pickMode, QxMetaTorusFigure* owner);

    // The points of the eight loops as drawn (loopSegments each, in world
    // coordinates), and the ends of the three axis lines.
    static void loopPoints(const QxMetaTorusFigure& figure, Qx3DPoint* out);
    static void axisEnds(const QxMetaTorusFigure& figure, Qx3DPoint* out);

private:
    // Nothing in the second pass; axes in the settings' colours.
    void drawWire(QxGLEngine& engine) const override;
    // Narrows the box on every side by the visible tube's margin.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;
    const QxMetaTorusFigure& torus() const;
    double margin() const;
};
