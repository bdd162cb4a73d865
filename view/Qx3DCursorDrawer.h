#pragma once
// The 3D cursor: a white box of its three sizes around its centre, turned by
// its angles, with its positive half-axes drawn red, green and blue, drawn a
// little in front of the scene. The view manager owns the one instance and
// registers it with every editing view while the cursor is shown.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class Qx3DCursorDrawer : public QxDrawer {
public:
    Qx3DCursorDrawer() = default;

    Qx3DPoint centre{0, 0, 0};
    // Extent along the cursor's own x, y and z axes.
    double size[3] = {20.0, 20.0, 20.0};
    // Radians, stored about z, x and y in that order.
    double angles[3] = {0.0, 0.0, 0.0};

    // The rotation the cursor is drawn with: its columns are the cursor's
    // x, y and z axes in world coordinates.
    Qx3DTMatrix rotation() const;
    // The cursor's axes (unit vectors) in world coordinates.
    void getAxes(Qx3DPoint axes[3]) const;

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // An aid, not a pickable figure.
    void drawHighlight(int, bool, QxGLEngine&) override {}
    void drawTwoPass(int, bool, QxGLEngine&) override {}
    // The world box around the turned box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
};
