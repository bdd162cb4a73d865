/*
 * Evaluates the field of a torus as a falloff of the distance from its ring circle. update() turns
 * radii, angles, centre and warp into cached values: the world-to-local map, the field box, the
 * ring radius and the inverse square of the tube radius. evaluate() works from those caches, so a
 * change to one of these inputs must be followed by update(). Construction, copying and
 * setParameters() call it after storing their inputs.
 */
#include "metaball/QxMetaTorusElement.h"

#include "geometry/QxSobolSequence.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The kernel shared by every torus element.
constinit const QxMetaCubicFalloff torusFalloff;

constexpr double metaTorusElementDegree = std::numbers::pi / 180.0;
// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

} // namespace

QxMetaTorusElement::QxMetaTorusElement(const QxMetaTorusShape& shape, QxMetaColour8 colour,
                                       QxModelFigure* ownerFigure)
    : QxMetaTurnedElement("torus metaball element", torusFalloff, shape.placed, colour,
                          ownerFigure),
      outerRadius(shape.outerRadius), innerRadius(shape.innerRadius) {
    update();
}

QxMetaTorusElement::QxMetaTorusElement(const QxMetaTorusElement& other)
    : QxMetaTurnedElement(other) {
    copyValues(other);
}

QxMetaTorusElement& QxMetaTorusElement::operator=(const QxMetaTorusElement& other) {
    if (this != &other) {
        // Has to come first: it brings over the angles, centre and warp from which copyValues()
        // recomputes the caches.
        QxMetaTurnedElement::operator=(other);
        copyValues(other);
    }
    return *this;
}

// Also completes the copy constructor, whose radii would otherwise stay at their defaults. The
// ring values are not copied but derived by update(), so the radii must be set before it.
void QxMetaTorusElement::copyValues(const QxMetaTorusElement& other) {
    outerRadius = other.outerRadius;
    innerRadius = other.innerRadius;
    group = nullptr; // a copy starts without a group
    falloff = &torusFalloff;
    update();
}

void QxMetaTorusElement::setParameters(double outer, double inner, double ax, double ay, double az,
                                       const Qx3DPoint& centrePoint) {
    outerRadius = outer;
    innerRadius = inner;
    place(ax, ay, az, centrePoint);
    update();
}

Qx3DTMatrix QxMetaTorusElement::getPlacement() const {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angle[0] * metaTorusElementDegree, angle[1] * metaTorusElementDegree, angle[2] * metaTorusElementDegree);
    r(0, 3) = centre.x;
    r(1, 3) = centre.y;
    r(2, 3) = centre.z;
    return r;
}

void QxMetaTorusElement::update() {
    Qx3DTMatrix inverse;
    makeInverseRotationMatrix(inverse, angle[0] * metaTorusElementDegree, angle[1] * metaTorusElementDegree, angle[2] * metaTorusElementDegree);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            worldToLocal[i * 4 + j] = inverse(i, j);
        // Minus the turned-back centre, so that the centre maps to the local origin. With zero
        // angles and centre (5, 0, 0), entry 3 is -5 and world (8, 0, 0) becomes local (3, 0, 0).
        worldToLocal[i * 4 + 3] =
            -(inverse(i, 0) * centre.x + inverse(i, 1) * centre.y + inverse(i, 2) * centre.z);
    }

    const Qx3DTMatrix placement = getPlacement();
    const double tube = (outerRadius - innerRadius) / 2.0;
    const double ro = std::fabs(outerRadius);
    const double rt = std::fabs(tube);
    double box[6];
    if (warp == nullptr) {
        metaCornerBox(box, placement, ro, ro, rt);
    } else {
        // The surface of the local box on an 11 x 11 grid per face.
        const double high[3] = {ro, ro, rt};
        const double low[3] = {-ro, -ro, -rt};
        // A step of a fifth of the half extent lets 11 points span the side: -ro + 10 * 0.2 * ro =
        // ro.
        const double h[3] = {0.2 * ro, 0.2 * ro, 0.2 * rt};
        double grid[3][11];
        fillMetaBoxGrid(grid, low, h);
        metaWarpedFaceBox(box, *warp, grid, low, high, &placement);
    }
    for (int k = 0; k < 6; ++k)
        fieldBox[k] = static_cast<float>(box[k]);

    ringRadius = (outerRadius + innerRadius) / 2.0;
    // Equal radii leave a tube of no thickness: 1 / t^2 would be infinite and
    // the field undefined on the ring, so such a torus contributes nothing.
    const double inverse2 = 1.0 / (tube * tube);
    // The finite test also catches NaN radii and a tube so thin that its square underflows to 0.
    // Radii 3 and 2 give a tube of 0.5 and a cached value of 4.
    inverseTubeRadiusSquared = std::isfinite(inverse2) ? inverse2 : 0.0;
}

void QxMetaTorusElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    metaCornerBox(box, m * getPlacement(), std::fabs(outerRadius),
                  std::fabs(outerRadius), std::fabs((outerRadius - innerRadius) / 2.0));
}

double QxMetaTorusElement::evaluate(double x, double y, double z) const {
    if (inverseTubeRadiusSquared == 0.0)
        return 0.0;
    float lx;
    float ly;
    float lz;
    toLocal(x, y, z, lx, ly, lz);
    const float rho = std::sqrt(lx * lx + ly * ly);
    // The value a is the squared distance from the ring in units of the tube radius: 0 on the
    // ring, 1 at the edge of influence. With radii 3 and 2, local (3, 0, 0) gives d = 0.5 and a =
    // 0.25 * 4 = 1.
    const double d = rho - ringRadius;
    const double a = (double(lz) * lz + d * d) * inverseTubeRadiusSquared;
    if (std::fabs(softnessComplement) < 5e-05)
        return falloff->valueOfSquare(a) * weight;
    if (a > 1.0)
        return 0.0;
    // Rescales the distance about the visible surface: with softness and complement both 0.5,
    // sqrt(a) = metaSurfaceRatio gives r = metaSurfaceRatio again, so the field there is
    // unchanged. Close to the ring r falls below 0 and goes to the kernel unclamped.
    const double r = (std::sqrt(a) - softnessComplement * metaSurfaceRatio) /
                     std::max(softness, smallestSoftness);
    return falloff->value(r) * weight;
}

bool QxMetaTorusElement::getCentre(double& x, double& y, double& z) const {
    ringPoint(nextSobolSample1() * 6.28318530717959, x, y, z);
    return true;
}

// The ring point on the local x axis: a fixed point keeps the field's
// polygons independent of whatever else drew from the shared sequence.
bool QxMetaTorusElement::getSeedPoint(double& x, double& y, double& z) const {
    ringPoint(0.0, x, y, z);
    return true;
}

// Runs the opposite way to toLocal(): the warp acts first, in the local frame, and the placement
// then takes the point to the world. The warp may move pz off 0.
void QxMetaTorusElement::ringPoint(double theta, double& x, double& y, double& z) const {
    auto px = static_cast<float>(ringRadius * std::cos(theta));
    auto py = static_cast<float>(ringRadius * std::sin(theta));
    float pz = 0.0f;
    if (warp != nullptr)
        warp->forward(px, py, pz);
    const Qx3DPoint p = Qx3DPoint(px, py, pz).transformed(getPlacement());
    x = p.x;
    y = p.y;
    z = p.z;
}
