#pragma once
// A ball-shaped metaball element for the field and polygonizer tests: the
// cubic falloff weight * (1 - d^2 / R^2)^3 inside the radius R, 0 beyond.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/QxMaxMinBox.h"

#include <cmath>

class MetaTestBall final : public QxMetaElement {
public:
    MetaTestBall(double cx, double cy, double cz, double radius, double weight = 1.0,
                 QxGroupNode* node = nullptr)
        : x(cx), y(cy), z(cz), r(radius), w(weight) {
        group = node;
    }

    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        centredBox(Qx3DPoint(x, y, z), r, maxX, maxY, maxZ, minX, minY, minZ);
        return true;
    }

    double evaluate(double px, double py, double pz) const override {
        const double dx = px - x;
        const double dy = py - y;
        const double dz = pz - z;
        const double q = (dx * dx + dy * dy + dz * dz) / (r * r);
        if (q > 1.0) {
            return 0.0;
        }
        const double u = 1.0 - q;
        return w * u * u * u;
    }

    QxGroupNode* getGroup() const override { return group; }

    void setColour(float r8, float g8, float b8) {
        red = r8;
        green = g8;
        blue = b8;
    }

    // The radius at which an isolated ball of weight 1 reaches the value 0.5.
    double surfaceRadius() const { return r * 0.454202018947407; }

    double x;
    double y;
    double z;
    double r;
    double w;
};
