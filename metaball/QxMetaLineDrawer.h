#pragma once
// The wire drawer of a segment metaball figure: a frame around the visible
// shape, a square at each visible end cap joined by four lines along the cone
// that touches both visible end spheres, warped with the figure's warp. No
// axis lines. It reads the figure's own end points and radii, so it follows a
// deferred drag at once.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaLineFigure;

class QxMetaLineDrawer : public QxFigureDrawer {
public:
    // Pieces per square edge and per joining line when the frame is warped.
    static constexpr int squareDivisions = 5;
    static constexpr int joinDivisions = 10;
    static constexpr int maxLoopPoints = 4 * squareDivisions;
    static constexpr int maxJoinPoints = joinDivisions + 1;

    // The frame as drawn: a closed loop at each end and four open lines.
    struct Frame {
        Qx3DPoint startLoop[maxLoopPoints];
        Qx3DPoint endLoop[maxLoopPoints];
        Qx3DPoint joins[4][maxJoinPoints];
        int loopCount = 0; // 4 without a warp
        int joinCount = 0; // 2 without a warp
    };

    QxMetaLineDrawer(int pickMode, QxMetaLineFigure* owner);

    // First pass only. Highlight colour when selected is set, otherwise the
    // material's diffuse colour.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The element's field box shrunk about the segment's midpoint by the
    // visible-surface ratio.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // The figure's box under m, shrunk the same way about the midpoint's image.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // Computes the frame of the figure. When one visible end sphere holds the
    // other the frame is the cube around the larger one.
    static void computeFrame(const QxMetaLineFigure& figure, Frame& out);

private:
    const QxMetaLineFigure& line() const;
};
