#pragma once
// What the cone and cylinder wire drawers share: `loops` circles of 24
// points, four lines, the three local axes (unwarped), and the figure's boxes
// shrunk on every side by the band 0.5458 x corner. Derived gives the frame
// as a static framePoints(const Figure&): the circles' points, then the four
// lines' points, line after line. The members are defined in
// QxMetaAxialDrawerImpl.h, which only the two drawers' .cpp files include.

#include "metaball/QxMetaWireDrawer.h"

template <class Derived, class Figure> class QxMetaAxialDrawer : public QxMetaWireDrawer {
protected:
    // `everyPass`: draws in the second pass too.
    QxMetaAxialDrawer(int pickMode, Figure* owner, int loops, bool everyPass)
        : QxMetaWireDrawer(pickMode, owner, everyPass), loops_(loops) {}

    const Figure& shape() const { return *static_cast<const Figure*>(figure); }

private:
    void drawWire(QxGLEngine& engine) const override;
    // Shrinks the box on every side by the band 0.5458 x corner.
    void narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ, const Qx3DTMatrix* m) const override;

    int loops_;
};
