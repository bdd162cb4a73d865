#pragma once
// A ball element with weight and softness k for the field tests: with
// u = d / R and the surface ratio s, it contributes w * (1 - t^2)^3 for
// t = (u - s * (1 - k)) / k while |t| <= 1, and 0 beyond; its isolated 0.5
// level stays at s * R whatever the softness.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/QxMaxMinBox.h"

#include <cmath>

class MetaSoftTestBall final : public QxMetaElement {
public:
    static constexpr double surfaceRatio = 0.454202018947407;

    MetaSoftTestBall(double cx, double cy, double cz, double radius, double softness,
                     double weight = 1.0)
        : x(cx), y(cy), z(cz), r(radius), k(softness), w(weight) {}

    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        centredBox(Qx3DPoint(x, y, z), r, maxX, maxY, maxZ, minX, minY, minZ);
        return true;
    }

    double evaluate(double px, double py, double pz) const override {
        const double u =
            std::sqrt((px - x) * (px - x) + (py - y) * (py - y) + (pz - z) * (pz - z)) / r;
        const double t = (u - surfaceRatio * (1.0 - k)) / k;
        if (std::fabs(t) > 1.0) {
            return 0.0;
        }
        const double v = 1.0 - t * t;
        return w * v * v * v;
    }

    double x;
    double y;
    double z;
    double r;
    double k;
    double w;
};
