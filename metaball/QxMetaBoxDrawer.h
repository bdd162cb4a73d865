#pragma once
// The wire drawer of a box metaball figure: the shown box's two z faces as
// loops and its four side edges (warped with the figure's warp) and the three
// local axes. It reads the figure's own copies, so it follows a deferred drag
// at once. Draws in the first pass only.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMetaBoxFigure;

class QxMetaBoxDrawer : public QxFigureDrawer {
public:
    QxMetaBoxDrawer(int pickMode, QxMetaBoxFigure* owner);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The figure's boxes shrunk on every side by the band 0.5458 x corner.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The world points of the frame as drawn: without a warp the four corners
    // of the lower z face, then those of the upper one; with a warp the two
    // 40-point face loops followed by the four 11-point side edges.
    static std::vector<Qx3DPoint> framePoints(const QxMetaBoxFigure& figure);

private:
    const QxMetaBoxFigure& box() const;
};
