#pragma once
// The wire drawer of a cylinder metaball figure: the two end circles (1.05 x
// the visible radius), four lines joining them and the three local axes; with
// a warp the circles and lines are warped, the axes not. It reads the
// figure's own copies, so it follows a deferred drag at once. Draws in the
// first pass only.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMetaCylinderFigure;

class QxMetaCylinderDrawer : public QxFigureDrawer {
public:
    QxMetaCylinderDrawer(int pickMode, QxMetaCylinderFigure* owner);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The figure's boxes shrunk on every side by the band 0.5458 x corner.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The world points of the frame as drawn: the lower and the upper
    // 24-point circle, then the four side lines (2 points each without a
    // warp, 11 with one) at +x, +y, -x, -y.
    static std::vector<Qx3DPoint> framePoints(const QxMetaCylinderFigure& figure);

private:
    const QxMetaCylinderFigure& cylinder() const;
};
