#pragma once
// A flat quadrilateral shown as a preview: a lit polygon in the material's
// colours, or its closed outline in the diffuse colour.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <array>

class QxMaterial;

class QxPlaneDisplayDrawer : public QxDrawer {
public:
    // The material is not owned and must outlive the drawer.
    QxPlaneDisplayDrawer(const std::array<Qx3DPoint, 4>& corners, QxMaterial* material);

    void setCorners(const std::array<Qx3DPoint, 4>& corners) { corners_ = corners; }
    const std::array<Qx3DPoint, 4>& corners() const noexcept { return corners_; }

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

private:
    QxMaterial* material_;
    std::array<Qx3DPoint, 4> corners_;
};
