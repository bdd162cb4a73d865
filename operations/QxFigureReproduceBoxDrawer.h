#pragma once
// The box the figure reproduction shows around its selection while the
// scale page is active: the twelve edges of a box given by its extents in
// user coordinates, drawn in front of the scene with doubled lines in the
// material's colour. The operation changes the extents under the drawing
// lock.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <array>

class CMy3DViewDoc;
class QxMaterial;

class QxFigureReproduceBoxDrawer : public QxDrawer {
public:
    // Extents: maximum x, y, z, then minimum x, y, z (user coordinates).
    // Neither the document nor the material is owned.
    QxFigureReproduceBoxDrawer(const CMy3DViewDoc& document, QxMaterial* material,
                               const std::array<double, 6>& extents);

    void setExtents(const std::array<double, 6>& extents);
    const std::array<double, 6>& extents() const { return extents_; }
    // Corner i takes the maximum x when bit 0 is set, y by bit 1, z by bit 2,
    // in world coordinates through the current user system.
    void updateCorners();
    const std::array<Qx3DPoint, 8>& corners() const { return corners_; }

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

private:
    const CMy3DViewDoc& document_;
    QxMaterial* material_;
    std::array<double, 6> extents_;
    std::array<Qx3DPoint, 8> corners_;
};
