/*
 * Computes the field of one ellipsoid element at a world point. update turns radii, exponents,
 * angles, centre and warp into cached values, and evaluate and getCentre read those caches, so a
 * change to an input takes effect only once update has run. evaluate maps the point into a frame
 * where the influence radii are 1, forms a squared distance (or a sum of higher powers scaled to
 * match it), and passes that through the softness remapping to the shared falloff kernel.
 */
#include "metaball/QxMetaEllipsoidElement.h"

#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The kernel shared by every ellipsoid element.
constinit const QxMetaCubicFalloff ellipsoidFalloff;

// Keeps the divisions by a radius in update and evaluate away from zero.
constexpr double smallestRadius = 5e-05;
// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

// u^n for the exponents 2..12, by squaring: several times faster than pow.
double integerPower(double u, std::uint32_t n) {
    // For n = 5 (binary 101) result takes u, base grows to u^2 and then u^4, and result ends as
    // u^5.
    double result = 1.0;
    double base = u;
    while (n != 0) {
        if (n & 1u)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

} // namespace

QxMetaEllipsoidElement::QxMetaEllipsoidElement(const QxMetaEllipsoidShape& shape,
                                               QxMetaColour8 colour, QxModelFigure* ownerFigure)
    : QxMetaTurnedElement("ellipsoid metaball element", ellipsoidFalloff, shape.placed, colour,
                          ownerFigure),
      radius{shape.radius[0], shape.radius[1], shape.radius[2]}, exponent{shape.exponent[0],
                                                                          shape.exponent[1],
                                                                          shape.exponent[2]} {
    update();
}

QxMetaEllipsoidElement::QxMetaEllipsoidElement(const QxMetaEllipsoidElement& other)
    : QxMetaTurnedElement(other) {
    copyValues(other);
}

QxMetaEllipsoidElement& QxMetaEllipsoidElement::operator=(const QxMetaEllipsoidElement& other) {
    if (this != &other) {
        QxMetaTurnedElement::operator=(other);
        copyValues(other);
    }
    return *this;
}

// Copies only the inputs. update must come last, after the base part has been copied, because it
// rebuilds the matrices, box and warped centre from them.
void QxMetaEllipsoidElement::copyValues(const QxMetaEllipsoidElement& other) {
    std::copy(other.radius, other.radius + 3, radius);
    std::copy(other.exponent, other.exponent + 3, exponent);
    group = nullptr; // a copy starts without a group
    falloff = &ellipsoidFalloff;
    update();
}

// The values read back may differ from those passed in, since update clamps them: a radius of 0
// becomes 5e-05 and an exponent of 20 becomes 12.
void QxMetaEllipsoidElement::setParameters(double rx, double ry, double rz, std::uint32_t ex,
                                           std::uint32_t ey, std::uint32_t ez, double ax,
                                           double ay, double az, const Qx3DPoint& centrePoint) {
    radius[0] = rx;
    radius[1] = ry;
    radius[2] = rz;
    exponent[0] = ex;
    exponent[1] = ey;
    exponent[2] = ez;
    place(ax, ay, az, centrePoint);
    update();
}

Qx3DTMatrix QxMetaEllipsoidElement::getPlacement() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaEllipsoidElement::update() {
    for (std::uint32_t& e : exponent)
        e = std::clamp<std::uint32_t>(e, 2, 12); // a negative signed value reads huge: 12
    for (double& r : radius) {
        if (!(r >= smallestRadius))
            r = smallestRadius; // also NaN
    }
    plainEllipsoid = exponent[0] == 2 && exponent[1] == 2 && exponent[2] == 2;
    // Scales the power sum, which is 1 on the visible surface, to the squared ratio that a plain
    // ellipsoid has there, so both kinds share the falloff code. evaluate reads powerScale only
    // when the ellipsoid is not plain, so it may stay stale otherwise.
    if (!plainEllipsoid)
        powerScale = metaSurfaceRatioSquared;

    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);
    const Qx3DTMatrix placement = getPlacement();
    double box[6];
    // The index i / 4 is the matrix row, so each row, its translation included, is divided by its
    // own radius. A warp acts on unscaled local coordinates, which is why its branch keeps the
    // rows undivided.
    if (warp == nullptr) {
        // Scaled into the frame where the influence region is the unit box.
        for (int i = 0; i < 12; ++i)
            fieldToLocal[i] = static_cast<float>(worldToLocal[i] / radius[i / 4]);
        metaCornerBox(box, placement, radius[0], radius[1], radius[2]);
        warpedCentre = centre;
    } else {
        // evaluate divides by the radii after unwarping.
        for (int i = 0; i < 12; ++i)
            fieldToLocal[i] = static_cast<float>(worldToLocal[i]);
        metaWarpedBoxBounds(box, *warp, placement, radius[0], radius[1], radius[2]);
        // The warped local origin placed with the rotation, so the seed lies
        // inside the warped shape whatever the angles.
        warpedCentre = metaWarpedOrigin(*warp, placement);
    }
    for (int k = 0; k < 6; ++k)
        fieldBox[k] = static_cast<float>(box[k]);
}

void QxMetaEllipsoidElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    metaCornerBox(box, m * getPlacement(), radius[0], radius[1], radius[2]);
}

double QxMetaEllipsoidElement::evaluate(double x, double y, double z) const {
    const float* w = fieldToLocal;
    float l[3] = {static_cast<float>(w[0] * x + w[1] * y + w[2] * z + w[3]),
                  static_cast<float>(w[4] * x + w[5] * y + w[6] * z + w[7]),
                  static_cast<float>(w[8] * x + w[9] * y + w[10] * z + w[11])};
    // Unwarping has to come before the division, as the warp's inverse expects true local lengths.
    if (warp != nullptr) {
        warp->inverse(l[0], l[1], l[2]);
        for (int k = 0; k < 3; ++k)
            l[k] = static_cast<float>(l[k] / radius[k]);
    }
    double a;
    if (plainEllipsoid) {
        a = double(l[0]) * l[0] + double(l[1]) * l[1] + double(l[2]) * l[2];
    } else {
        a = 0.0;
        for (int k = 0; k < 3; ++k) {
            // Without the absolute value an odd exponent would make the negative side of an axis
            // subtract from the sum.
            const double u = std::fabs(double(l[k])) / metaSurfaceRatio;
            a += integerPower(u, exponent[k]);
        }
        a *= powerScale;
    }
    if (!(a <= 1.0))
        return 0.0; // outside the influence region, or NaN
    // At softness 1 the remapping below leaves the distance unchanged, so the kernel can take the
    // square directly and the root is saved.
    if (std::fabs(softnessComplement) < 5e-05)
        return falloff->valueOfSquare(a) * weight;
    // For any softness from 5e-05 up, a root equal to metaSurfaceRatio gives t equal to that
    // ratio, so softness changes the steepness but not where a lone element's surface lies. The
    // kernel also receives t outside 0 to 1: at softness 0.5 the centre gives minus the ratio.
    const double t = (std::sqrt(a) - softnessComplement * metaSurfaceRatio) /
                     std::max(softness, smallestSoftness);
    return falloff->value(t) * weight;
}

bool QxMetaEllipsoidElement::getCentre(double& x, double& y, double& z) const {
    x = warpedCentre.x;
    y = warpedCentre.y;
    z = warpedCentre.z;
    return true;
}
