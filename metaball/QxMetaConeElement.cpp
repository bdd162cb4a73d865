/*
 * Computes the field of a rounded cone from distances to its side line, the mirrored side line and
 * the base plane. update() caches the core sizes and the side line's normal, and evaluate() relies
 * on them at each point. Every constructor and the assignment therefore end with update().
 */
#include "metaball/QxMetaConeElement.h"

#include "metaball/QxMetaFalloff.h"

#include <cmath>

namespace {

// The kernel shared by every cone element.
constinit const QxMetaCubicFalloff coneFalloff;

} // namespace

QxMetaConeElement::QxMetaConeElement(const QxMetaAxialShape& shape, QxMetaColour8 colour,
                                     QxModelFigure* ownerFigure)
    : QxMetaAxialElement("cone metaball element", coneFalloff, shape, colour, ownerFigure) {
    // Called here because a virtual call from the base constructor would not reach this override.
    update();
}

QxMetaConeElement::QxMetaConeElement(const QxMetaConeElement& other) : QxMetaAxialElement(other) {
    // The base copy leaves this class's cached fields at their defaults until they are computed
    // here.
    update();
}

QxMetaConeElement& QxMetaConeElement::operator=(const QxMetaConeElement& other) {
    if (this != &other) {
        QxMetaAxialElement::operator=(other);
        update();
    }
    return *this;
}

void QxMetaConeElement::update() {
    QxMetaAxialElement::update();
    coreHalfHeight = 0.5 * height - corner + roundingRadius;
    coreBaseRadius = radius - corner + roundingRadius;
    // The unit normal and offset of the core cone's side line in a meridian
    // plane, positive inside.
    const double length = std::hypot(2.0 * coreHalfHeight, coreBaseRadius);
    if (length > 0.0) {
        sideRadial = 2.0 * coreHalfHeight / length;
        sideAxial = coreBaseRadius / length;
        sideOffset = coreHalfHeight * coreBaseRadius / length;
    } else {
        // The core has shrunk to a point; fixed values avoid dividing by zero.
        sideRadial = 1.0;
        sideAxial = 0.0;
        sideOffset = 0.0;
    }
}

double QxMetaConeElement::evaluate(double wx, double wy, double wz) const {
    float lx = 0.0f;
    float ly = 0.0f;
    float lz = 0.0f;
    toLocal(wx, wy, wz, lx, ly, lz);
    const float squares = lx * lx + ly * ly;
    const double a = static_cast<float>(std::sqrt(squares));
    const double z = lz;

    const double b = sideOffset - z * sideAxial;
    const double side = b - a * sideRadial;
    const double mirror = b + a * sideRadial; // rounds the apex
    const double base = z + coreHalfHeight;

    if (!(roundingRadius > 0.0)) {
        // Without a band (corner 0 or less) the cone is a plain solid.
        return side > 0.0 && mirror > 0.0 && base > 0.0 ? weight : 0.0;
    }

    double s = 1.0;
    bool core = true;
    if (side <= roundingRadius) {
        // On the side line itself e is 1, which takes s down to 0; each nearby boundary subtracts
        // its own cube.
        const double e = 1.0 - side * roundingRadiusInverse;
        s = 1.0 - e * e * e;
        core = false;
    }
    if (!(mirror > roundingRadius)) {
        const double e = 1.0 - mirror * roundingRadiusInverse;
        s -= e * e * e;
        core = false;
    }
    if (!(base > roundingRadius)) {
        const double e = 1.0 - base * roundingRadiusInverse;
        s -= e * e * e;
    } else if (core) {
        // Deeper than roundingRadius from all three boundaries, so no falloff applies.
        return weight;
    }

    return softValue(s);
}
