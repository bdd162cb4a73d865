#pragma once
// Draws a camera path, one part per station: the rails joining consecutive
// vertices, direction points and up points, or with the figure-direction
// display the path with arrowheads and each station's up-vertex-direction
// strip.

#include "figures/core/QxDrawer.h"

#include <cstdint>

class QxCameraPathFigure;

class QxCameraPathDrawer : public QxFigureDrawer {
public:
    QxCameraPathDrawer(int pickMode, QxCameraPathFigure* owner);

    int getPartCount() const override;
    // Nothing in the second pass or for a part not below the station count.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The part it is given, selected, in the first pass.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    // The figure's tight box under m.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    void setFigure(QxCameraPathFigure* owner) noexcept;

    // Packed RGB, red in the low byte: yellow.
    std::uint32_t colour = 0x00FFFF;
};
