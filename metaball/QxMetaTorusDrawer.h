#pragma once
// The wire drawer of a torus metaball figure: eight loops slightly outside the
// visible surface (outer, inner, top and bottom circles and four tube
// sections), warped with the figure's warp, plus the three local axes. It
// reads the figure's own copies, so it follows a deferred drag at once.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaTorusFigure;

class QxMetaTorusDrawer : public QxFigureDrawer {
public:
    // How far outside the visible surface the loops run.
    static constexpr double loopScale = 1.05;
    static constexpr int loopSegments = 24;
    static constexpr int loopCount = 8;

    QxMetaTorusDrawer(int pickMode, QxMetaTorusFigure* owner);

    // Nothing in the second pass. Highlight colour when selected is set,
    // otherwise the material's diffuse colour; axes in the settings' colours.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The figure's boxes narrowed on every side by the visible tube's margin.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The points of the eight loops as drawn (loopSegments each, in world
    // coordinates), and the ends of the three axis lines.
    static void loopPoints(const QxMetaTorusFigure& figure, Qx3DPoint* out);
    static void axisEnds(const QxMetaTorusFigure& figure, Qx3DPoint* out);

private:
    const QxMetaTorusFigure& torus() const;
    double margin() const;
};
