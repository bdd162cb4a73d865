#pragma once
// What the ellipsoid and torus wire drawers share: loops of 24 points slightly
// outside the visible surface, warped with the figure's warp, and the three
// local axes from the centre (never warped). They read the figure's own
// copies, so they follow a deferred drag at once. Derived gives the world
// points as static loopPoints(const Figure&, Qx3DPoint*) (loop after loop)
// and axisEnds(const Figure&, Qx3DPoint*). The members are defined in
// QxMetaLoopDrawerImpl.h, which only the two drawers' .cpp files include.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaWireDrawer.h"

template <class Derived, class Figure, int Loops> class QxMetaLoopDrawer : public QxMetaWireDrawer {
public:
    // How far outside the visible surface the loops run.
    static constexpr double loopScale = 1.05;
    static constexpr int loopSegments = 24; // every 15 degrees
    static constexpr int loopCount = Loops;

protected:
    QxMetaLoopDrawer(int pickMode, Figure* owner) : QxMetaWireDrawer(pickMode, owner) {}

    const Figure& shape() const { return *static_cast<const Figure*>(figure); }

private:
    // Nothing in the second pass; axes in the settings' colours.
    void drawWire(QxGLEngine& engine) const override;
};
