#pragma once
// View overlay: an oriented box as a wire frame with its half-axes, white
// towards the negative sides and red, green and blue along +x, +y and +z.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxOrientedBoxDrawer : public QxDrawer {
public:
    QxOrientedBoxDrawer() = default;

    // Draws in the first pass only, a depth step in front of coincident geometry.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // An overlay is never picked or highlighted.
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    void drawTwoPass(int part, bool wireframe, QxGLEngine& engine) override;
    // centre +- size / 2 on each axis; the rotation is not taken into account.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    Qx3DPoint centre;
    // Full edge lengths.
    double sizeX = 0.0;
    double sizeY = 0.0;
    double sizeZ = 0.0;
    // Radians, composed as Rz * Ry * Rx.
    double rotationX = 0.0;
    double rotationY = 0.0;
    double rotationZ = 0.0;
};
