#pragma once
// The frame of the texture placement drawn in every editing view while mode
// 28 runs: the rectangle, cylinder, sphere or box of the mapping method around
// the mapped geometry, the seam markers and the projection arrow, in white in
// front of the scene. A temporary drawer; it is never picked.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <vector>

class QxTextureFrameDrawer : public QxDrawer {
public:
    // Method 0, an empty box and a zero matrix until the operation sets them
    // (under the drawing lock).
    QxTextureFrameDrawer();

    void setFrame(int method, const Qx3DPoint& boxMax, const Qx3DPoint& boxMin,
                  const Qx3DTMatrix& projectionToWorld);

    // Lines only on the first pass.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The picking draw: nothing, the frame cannot be picked.
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;
    // The world box of the eight frame corners.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // The frame's segments in world space, two points each, for a view whose
    // marker size is `markerSize` (what drawPart sends to GL).
    std::vector<Qx3DPoint> frameSegments(double markerSize) const;

private:
    int method_ = 0;
    Qx3DPoint max_;
    Qx3DPoint min_;
    Qx3DTMatrix matrix_;
};
