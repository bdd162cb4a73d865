#pragma once
// The outline of a zoom sphere: three great circles drawn in XOR over the
// scene while the user drags out the sphere a zoom will fit the view to. The
// centre is kept in the current user coordinate system, so the circles lie in
// that system's planes.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxViewManagerServices;

class QxZoomSphereDrawer : public QxDrawer {
public:
    QxZoomSphereDrawer(int pickMode, QxViewManagerServices* manager)
        : QxDrawer(pickMode), viewManager(manager) {}

    // Nothing in the picking pass.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The cube centre ± radius (in the coordinates the centre is kept in).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // A world point, stored in current user coordinates.
    void setCentre(const Qx3DPoint& worldPoint);

    Qx3DPoint centre{0, 0, 0};
    double radius = 0.0;
    QxViewManagerServices* viewManager = nullptr;
};
