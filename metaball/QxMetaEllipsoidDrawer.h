#pragma once
// The wire drawer of an ellipsoid metaball figure: three ellipses in the local
// coordinate planes slightly outside the visible surface, warped with the
// figure's warp, and the three local axes (never warped). It reads the
// figure's own copies, so it follows a deferred drag at once.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaEllipsoidFigure;

class QxMetaEllipsoidDrawer : public QxFigureDrawer {
public:
    // How far outside the visible surface the ellipses run.
    static constexpr double loopScale = 1.05;
    static constexpr int loopSegments = 24; // every 15 degrees
    static constexpr int loopCount = 3;

    QxMetaEllipsoidDrawer(int pickMode, QxMetaEllipsoidFigure* owner);

    // Nothing in the second pass. Highlight colour when selected is set,
    // otherwise the material's diffuse colour; axes in the settings' colours.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The figure's boxes shrunk towards its centre to the visible size.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The points of the three ellipses as drawn (XY, YZ, ZX planes,
    // loopSegments each, in world coordinates), and the axis-line ends.
    static void loopPoints(const QxMetaEllipsoidFigure& figure, Qx3DPoint* out);
    static void axisEnds(const QxMetaEllipsoidFigure& figure, Qx3DPoint* out);

private:
    const QxMetaEllipsoidFigure& ellipsoid() const;
};
