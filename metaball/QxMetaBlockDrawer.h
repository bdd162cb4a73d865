#pragma once
// What the box and pyramid wire drawers share: `loops` loops around the block
// (4 corners each, or 4 x 10 points with a warp), four edges from the first
// loop's corners (to the second loop's corners, or all to an apex), the three
// local axes (unwarped), and the figure's boxes shrunk on every side by the
// band 0.5458 x corner. Derived gives the frame as a static
// framePoints(const Figure&): the loops' points, then without a warp the
// second loop or the apex, with one the four 11-point edges. Draws in the
// first pass only. The members are defined in QxMetaBlockDrawerImpl.h, which
// only the two drawers' .cpp files include.

#include "metaball/QxMetaWireDrawer.h"

template <class Derived, class Figure> class QxMetaBlockDrawer : public QxMetaWireDrawer {
protected:
    // `toApex`: the unwarped edges all end at the point after the first loop.
    QxMetaBlockDrawer(int pickMode, Figure* owner, int loops, bool toApex)
        : QxMetaWireDrawer(pickMode, owner), loops_(loops), toApex_(toApex) {}

    const Figure& shape() const { return *static_cast<const Figure*>(figure); }

private:
    void drawWire(QxGLEngine& engine) const override;
    // Shrinks the box on every side by the band 0.5458 x corner.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;

    int loops_;
    bool toApex_;
};
