#pragma once
// The wire drawer of a segment metaball figure: a frame around the visible
// shape, a square at each visible end cap joined by four lines along the cone
// that touches both visible end spheres, warped with the figure's warp. No
// axis lines. It reads the figure's own end points and radii, so it follows a
// deferred drag at once.

#include "metaball/QxMetaWireDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxMetaLineFigure;

class QxMetaLineDrawer : public QxMetaWireDrawer {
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

    // Computes the frame of the figure. When one visible end sphere holds the
    // other the frame is the cube around the larger one.
    static void computeFrame(const QxMetaLineFigure& figure, Frame& out);

private:
    // First pass only.
    void drawWire(QxGLEngine& engine) const override;
    // Shrinks the box about the (mapped) midpoint by the visible-surface ratio.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;
    const QxMetaLineFigure& line() const;
};
