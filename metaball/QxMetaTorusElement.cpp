#include "metaball/QxMetaTorusElement.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxSobolSequence.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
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

// Grows the box hi/lo by p.
void include(double* hi, double* lo, const Qx3DPoint& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        hi[k] = std::max(hi[k], c[k]);
        lo[k] = std::min(lo[k], c[k]);
    }
}

} // namespace

QxMetaTorusElement::QxMetaTorusElement(double weightValue, double outer, double inner, double ax,
                                       double ay, double az, double softnessValue,
                                       const Qx3DPoint& centrePoint, unsigned char red8,
                                       unsigned char green8, unsigned char blue8,
                                       QxModelFigure* ownerFigure)
    : weight(weightValue), outerRadius(outer), innerRadius(inner), angleX(ax), angleY(ay),
      angleZ(az), centre(centrePoint) {
    requireFiniteMetaValues("torus metaball element", {weightValue, softnessValue});
    setSoftness(softnessValue);
    update();
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
    falloff = &torusFalloff;
}

QxMetaTorusElement::QxMetaTorusElement(const QxMetaTorusElement& other)
    : Qx3DFigure(other), QxMetaElement() {
    copyValues(other);
}

QxMetaTorusElement& QxMetaTorusElement::operator=(const QxMetaTorusElement& other) {
    if (this != &other) {
        Qx3DFigure::operator=(other);
        copyValues(other);
    }
    return *this;
}

void QxMetaTorusElement::copyValues(const QxMetaTorusElement& other) {
    weight = other.weight;
    outerRadius = other.outerRadius;
    innerRadius = other.innerRadius;
    angleX = other.angleX;
    angleY = other.angleY;
    angleZ = other.angleZ;
    softness = other.softness;
    softnessComplement = other.softnessComplement;
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    centre = other.centre;
    warp = other.warp;
    falloff = &torusFalloff;
    update();
}

bool QxMetaTorusElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, softnessComplement);
}

void QxMetaTorusElement::setParameters(double outer, double inner, double ax, double ay, double az,
                                       const Qx3DPoint& centrePoint) {
    outerRadius = outer;
    innerRadius = inner;
    angleX = ax;
    angleY = ay;
    angleZ = az;
    centre = centrePoint;
    update();
}

void QxMetaTorusElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaTorusElement::getPlacement() const {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angleX * metaTorusElementDegree, angleY * metaTorusElementDegree, angleZ * metaTorusElementDegree);
    r(0, 3) = centre.x;
    r(1, 3) = centre.y;
    r(2, 3) = centre.z;
    return r;
}

void QxMetaTorusElement::update() {
    Qx3DTMatrix inverse;
    makeInverseRotationMatrix(inverse, angleX * metaTorusElementDegree, angleY * metaTorusElementDegree, angleZ * metaTorusElementDegree);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            worldToLocal[i * 4 + j] = inverse(i, j);
        worldToLocal[i * 4 + 3] =
            -(inverse(i, 0) * centre.x + inverse(i, 1) * centre.y + inverse(i, 2) * centre.z);
    }

    const Qx3DTMatrix placement = getPlacement();
    const double tube = (outerRadius - innerRadius) / 2.0;
    const double ro = std::fabs(outerRadius);
    const double rt = std::fabs(tube);
    double hi[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double lo[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    if (warp == nullptr) {
        for (int corner = 0; corner < 8; ++corner) {
            const Qx3DPoint p((corner & 1) ? ro : -ro, (corner & 2) ? ro : -ro,
                              (corner & 4) ? rt : -rt);
            include(hi, lo, p.transformed(placement));
        }
    } else {
        // The surface of the local box on an 11 x 11 grid per face; the side
        // faces leave out the rows their neighbours already sample.
        const double h[3] = {0.2 * ro, 0.2 * ro, 0.2 * rt};
        auto sample = [&](double sx, double sy, double sz) {
            auto x = static_cast<float>(sx);
            auto y = static_cast<float>(sy);
            auto z = static_cast<float>(sz);
            warp->forward(x, y, z);
            include(hi, lo, Qx3DPoint(x, y, z).transformed(placement));
        };
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                sample(-ro + i * h[0], -ro + j * h[1], -rt);
                sample(-ro + i * h[0], -ro + j * h[1], rt);
            }
        }
        for (int i = 0; i <= 10; ++i) {
            for (int j = 1; j <= 9; ++j) {
                sample(-ro, -ro + i * h[1], -rt + j * h[2]);
                sample(ro, -ro + i * h[1], -rt + j * h[2]);
                sample(-ro + j * h[0], -ro, -rt + i * h[2]);
                sample(-ro + j * h[0], ro, -rt + i * h[2]);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        fieldBounds[k] = static_cast<float>(hi[k]);
        fieldBounds[3 + k] = static_cast<float>(lo[k]);
    }

    ringRadius = (outerRadius + innerRadius) / 2.0;
    // Equal radii leave a tube of no thickness: 1 / t^2 would be infinite and
    // the field undefined on the ring, so such a torus contributes nothing.
    const double inverse2 = 1.0 / (tube * tube);
    inverseTubeRadiusSquared = std::isfinite(inverse2) ? inverse2 : 0.0;
}

bool QxMetaTorusElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaTorusElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    if (warp != nullptr) {
        Qx3DFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    const Qx3DTMatrix placement = m * getPlacement();
    const double ro = std::fabs(outerRadius);
    const double rt = std::fabs((outerRadius - innerRadius) / 2.0);
    double hi[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double lo[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    for (int corner = 0; corner < 8; ++corner) {
        const Qx3DPoint p((corner & 1) ? ro : -ro, (corner & 2) ? ro : -ro,
                          (corner & 4) ? rt : -rt);
        include(hi, lo, p.transformed(placement));
    }
    maxX = hi[0];
    maxY = hi[1];
    maxZ = hi[2];
    minX = lo[0];
    minY = lo[1];
    minZ = lo[2];
}

void QxMetaTorusElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    maxX = fieldBounds[0];
    maxY = fieldBounds[1];
    maxZ = fieldBounds[2];
    minX = fieldBounds[3];
    minY = fieldBounds[4];
    minZ = fieldBounds[5];
}

bool QxMetaTorusElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

double QxMetaTorusElement::evaluate(double x, double y, double z) const {
    if (inverseTubeRadiusSquared == 0.0)
        return 0.0;
    const double* w = worldToLocal;
    float lx = static_cast<float>(w[0] * x + w[1] * y + w[2] * z + w[3]);
    float ly = static_cast<float>(w[4] * x + w[5] * y + w[6] * z + w[7]);
    float lz = static_cast<float>(w[8] * x + w[9] * y + w[10] * z + w[11]);
    if (warp != nullptr)
        warp->inverse(lx, ly, lz);
    const float rho = std::sqrt(lx * lx + ly * ly);
    const double d = rho - ringRadius;
    const double a = (double(lz) * lz + d * d) * inverseTubeRadiusSquared;
    if (std::fabs(softnessComplement) < 5e-05)
        return falloff->valueOfSquare(a) * weight;
    if (a > 1.0)
        return 0.0;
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
