/*
 * Computes the field of a cylinder metaball: a solid when both caps are set, otherwise a tube.
 * update() derives the outer and cavity sizes from the base class's shape, and evaluate() measures
 * a point's distances to them, so update() has to run after a shape change. A tube gives points on
 * its wall as centre and seed, since its axis can lie in the hollow.
 */
#include "metaball/QxMetaCylinderElement.h"

#include "geometry/QxSobolSequence.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"

#include <cmath>
#include <numbers>

namespace {

// The kernel shared by every cylinder element.
constinit const QxMetaCubicFalloff cylinderFalloff;

} // namespace

QxMetaCylinderElement::QxMetaCylinderElement(const QxMetaAxialShape& shape, bool top, bool bottom,
                                             QxMetaColour8 colour, QxModelFigure* ownerFigure)
    : QxMetaAxialElement("cylinder metaball element", cylinderFalloff, shape, colour, ownerFigure),
      capTop(top), capBottom(bottom) {
    update();
}

QxMetaCylinderElement::QxMetaCylinderElement(const QxMetaCylinderElement& other)
    : QxMetaAxialElement(other), capTop(other.capTop), capBottom(other.capBottom) {
    // The derived sizes are not in the initialiser list; update() recomputes them from the copied
    // shape.
    update();
}

QxMetaCylinderElement& QxMetaCylinderElement::operator=(const QxMetaCylinderElement& other) {
    if (this != &other) {
        QxMetaAxialElement::operator=(other);
        capTop = other.capTop;
        capBottom = other.capBottom;
        update();
    }
    return *this;
}

void QxMetaCylinderElement::update() {
    QxMetaAxialElement::update();
    coreHalfHeight = roundingRadius + (0.5 * height - corner);
    // With radius 5, corner 1 and rounding radius 2, coreRadius is 6 and cavityRadius 2. The wall
    // lies between them, with its middle at radius minus corner, 4.
    coreRadius = roundingRadius + (radius - corner);
    cavityRadius = coreRadius - 2.0 * roundingRadius;
    cavityHalfHeight = coreHalfHeight - roundingRadius;
}

double QxMetaCylinderElement::evaluate(double wx, double wy, double wz) const {
    float lx = 0.0f;
    float ly = 0.0f;
    float lz = 0.0f;
    toLocal(wx, wy, wz, lx, ly, lz);
    const float squares = lx * lx + ly * ly;
    const double rho = static_cast<float>(std::sqrt(squares));
    const double z = lz;
    const bool closed = capTop && capBottom;

    if (!(roundingRadius > 0.0)) {
        // Without a band (corner 0 or less): a closed cylinder is a plain
        // solid; a tube's wall and plates have no thickness.
        if (!closed)
            return 0.0;
        return rho < coreRadius && std::fabs(z) < coreHalfHeight ? weight : 0.0;
    }
    const double g = roundingRadius;
    const double gInverse = roundingRadiusInverse;

    double f = 1.0;
    bool inside = true;
    // The wall takes nothing off f at one band inside coreRadius and 1 at coreRadius itself. For
    // coreRadius 6 and g 2, rho 5 gives d 1, a 0.5 and f 0.875; farther out than coreRadius f
    // turns negative.
    double d = coreRadius - rho;
    if (d <= g) {
        const double a = 1.0 - d * gInverse;
        f = 1.0 - a * a * a;
        inside = false;
    }
    // One end is enough: the two distances add up to twice coreHalfHeight, so while corner is at
    // most half the height they cannot both be below g.
    d = coreHalfHeight - z;
    if (d > g)
        d = coreHalfHeight + z;
    if (d <= g) {
        const double b = 1.0 - d * gInverse;
        f -= b * b * b;
        inside = false;
    }

    if (closed) {
        if (inside)
            return weight;
    } else {
        // The hollow of a tube, bounded by the wall's inside and by a plate
        // at each capped end.
        double hollow = 1.0;
        bool hit = false;
        d = cavityRadius - rho;
        if (d <= g) {
            const double u = 1.0 - d * gInverse;
            hollow = 1.0 - u * u * u;
            hit = true;
        }
        // An uncapped end adds no term, so the hollow runs out through it.
        if (capTop) {
            d = cavityHalfHeight - z;
            if (d <= g) {
                const double v = 1.0 - d * gInverse;
                hollow -= v * v * v;
                hit = true;
            }
        }
        if (capBottom) {
            d = cavityHalfHeight + z;
            if (d <= g) {
                const double w = 1.0 - d * gInverse;
                hollow -= w * w * w;
                hit = true;
            }
        }
        if (!hit) {
            f -= 8.0; // deep inside the hollow: twice the band away from the wall
        } else {
            // Turns the summed cubes back into one distance in bands. For cavityRadius 2 and g 2,
            // rho 3 gives u and p 1.5 and q 0.5, so f loses 0.125, mirroring the outer side at rho
            // 5. Above p 2 nothing is taken off.
            const double p = std::cbrt(1.0 - hollow);
            if (p - 1.0 > 1.0) {
                if (inside)
                    return weight;
            } else {
                const double q = 2.0 - p;
                f -= q * q * q;
            }
        }
    }

    return softValue(f);
}

bool QxMetaCylinderElement::getCentre(double& x, double& y, double& z) const {
    if (capTop && capBottom)
        return QxMetaElement::getCentre(x, y, z);
    // Each call draws a new sample, so repeated calls on a tube can return different points around
    // the wall, at local height 0 before any warp.
    wallPoint(2.0 * std::numbers::pi * double(nextSobolSample1()), x, y, z);
    return true;
}

// A tube's wall point on the local x axis: a fixed point keeps the field's
// polygons independent of whatever else drew from the shared sequence.
bool QxMetaCylinderElement::getSeedPoint(double& x, double& y, double& z) const {
    if (capTop && capBottom)
        return QxMetaElement::getCentre(x, y, z);
    wallPoint(0.0, x, y, z);
    return true;
}

void QxMetaCylinderElement::wallPoint(double theta, double& x, double& y, double& z) const {
    const double middle = radius - corner;
    float p[3] = {static_cast<float>(middle * std::cos(theta)),
                  static_cast<float>(middle * std::sin(theta)), 0.0f};
    // The warp acts on local coordinates, so it has to come before the transform to world space.
    if (warp != nullptr)
        warp->forward(p[0], p[1], p[2]);
    const Qx3DPoint w = Qx3DPoint(p[0], p[1], p[2]).transformed(localToWorld());
    x = w.x;
    y = w.y;
    z = w.z;
}
