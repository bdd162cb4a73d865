#pragma once
// The axes of the current user coordinate system, drawn from its origin in
// front of everything at a quarter of the view's visible half extent, so they
// keep their on-screen length when zooming.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxUserCoordinates;

class QxCoordinateAxesDrawer : public QxDrawer {
public:
    // system answers the current coordinate system (null: the world).
    explicit QxCoordinateAxesDrawer(const QxUserCoordinates* system) : coordinates(system) {}

    // The system's origin and its three unit axes in world coordinates.
    void getFrame(Qx3DPoint& origin, Qx3DPoint axes[3]) const;
    // The length the axes are drawn with in an engine: a quarter of the
    // camera's visible half extent.
    static double axisLength(const QxGLEngine& engine);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void drawHighlight(int, bool, QxGLEngine&) override {}
    void drawTwoPass(int, bool, QxGLEngine&) override {}
    // The origin as a point box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

private:
    const QxUserCoordinates* coordinates;
};
