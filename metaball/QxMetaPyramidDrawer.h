#pragma once
// The wire drawer of a pyramid metaball figure: the visible base rectangle, the
// four lateral edges to the apex (both warped with the figure's warp) and the
// three local axes. It reads the figure's own copies, so it follows a deferred
// drag at once. Draws in the first pass only.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMetaPyramidFigure;

class QxMetaPyramidDrawer : public QxFigureDrawer {
public:
    QxMetaPyramidDrawer(int pickMode, QxMetaPyramidFigure* owner);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The figure's boxes shrunk on every side by the band 0.5458 x corner.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The world points of the frame as drawn: without a warp the four base
    // corners followed by the apex; with a warp the 40-point base loop followed
    // by four 11-point edges from each base corner to the apex.
    static std::vector<Qx3DPoint> framePoints(const QxMetaPyramidFigure& figure);

private:
    const QxMetaPyramidFigure& pyramid() const;
};
