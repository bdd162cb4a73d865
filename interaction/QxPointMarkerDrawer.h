#pragma once
// An arrow from a start point to an end point, drawn as lines in a material's
// diffuse colour in front of the whole scene, optionally with a second head at
// the start and a cross at the middle. Operations show it as a temporary
// drawer while the user picks a direction or an axis; it is not a figure.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DSegment.h"

class QxMaterial;

class QxPointMarkerDrawer : public QxDrawer {
public:
    // The material is not owned and must outlive the drawer.
    QxPointMarkerDrawer(const Qx3DSegment& arrow, int pickMode, QxMaterial* colourMaterial);

    // A head at the start too, pointing at the start.
    bool drawStartHead = false;
    // A cross at the midpoint, perpendicular to the arrow.
    bool drawMidCross = false;

    // The caller redraws.
    void setSegment(const Qx3DSegment& arrow);
    const Qx3DSegment& getSegment() const noexcept { return segment; }

    // The same lines for every part and for picking; nothing on a second pass.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The box of the two end points (heads and cross not included).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

private:
    Qx3DSegment segment;
    QxMaterial* material;
};
