#pragma once
// The drawers an operation shows for itself rather than for a figure of the
// document (handles, manipulators, pickable edges). They take no part in view
// fitting, so their boxes say nothing: an overlay's box is the single point
// at the origin, an unfitted drawer leaves the caller's values as they were.
// Like every drawer they are never selected and draw in one part.

#include "figures/core/QxDrawer.h"

class QxOverlayDrawer : public QxDrawer {
public:
    using QxDrawer::QxDrawer;

    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = maxY = maxZ = minX = minY = minZ = 0.0;
    }
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix&) const override {
        getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    }
};

class QxUnfittedDrawer : public QxDrawer {
public:
    using QxDrawer::QxDrawer;

    void getBoundingBox(double&, double&, double&, double&, double&, double&) const override {}
    void getTransformedBoundingBox(double&, double&, double&, double&, double&, double&,
                                   const Qx3DTMatrix&) const override {}
};
