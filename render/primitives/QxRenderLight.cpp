/*
 * Works out how strongly a light reaches a point, where its shadow rays should aim, and where its
 * photons start. The constructor derives the matrices and blur directions that getIllumination and
 * getSamplePoints read later. preparePhotonEmission must run before emitPhoton, which places
 * photons with the emission frame and scales their power by emissionMeasure. getIllumination and
 * emitPhoton share falloff, so spots and beams dim towards their edge alike in both.
 */
#include "render/primitives/QxRenderLight.h"

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxSobolSequence.h"
#include "geometry/QxTransforms.h"
#include "render/primitives/QxRenderRandom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double tolerance = 5e-5;
constexpr double degree = 0.0174532925199433;
constexpr double pi = 3.14159265358979;
// This is 4 pi / 256, a whole sphere's solid angle over 256. emitPhoton multiplies by colour bytes
// of 0 to 255, so the emission measures carry the 1/256.
constexpr double piOver64 = 0.04908738521234047;

// The columns of makeRotationMatrix(0, ay, az) for the angles of a direction
// (+x carried onto it); the identity for a direction shorter than 5e-5.
struct LightFrame {
    Qx3DPoint axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    explicit LightFrame(const Qx3DPoint& direction) {
        double ay = 0.0, az = 0.0;
        if (!directionToRotationAngles(direction, ay, az)) {
            return;
        }
        const double cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az), sz = std::sin(az);
        axis[0] = {cz * cy, sz * cy, -sy};
        axis[1] = {-sz, cz, 0.0};
        axis[2] = {cz * sy, sz * sy, cy};
    }
    Qx3DPoint apply(double a, double b, double c) const {
        return axis[0] * a + axis[1] * b + axis[2] * c;
    }
};

Qx3DPoint rotate3(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    const double* e = m.data();
    return {e[0] * v.x + e[1] * v.y + e[2] * v.z, e[4] * v.x + e[5] * v.y + e[6] * v.z,
            e[8] * v.x + e[9] * v.y + e[10] * v.z};
}

void makeFrameRotation(Qx3DTMatrix& m, const Qx3DPoint& direction) {
    double ay = 0.0, az = 0.0;
    if (!directionToRotationAngles(direction, ay, az)) {
        ay = az = 0.0;
    }
    makeRotationMatrix(m, 0.0, ay, az);
}

// Rounding can push a quotient such as x / sqrt(x * x + y * y) just past 1, where acos would give
// NaN.
double clampedAcos(double c) {
    return std::acos(std::clamp(c, -1.0, 1.0));
}

double unitRandom() {
    return static_cast<double>(nextRenderRandom()) / 32767.0;
}

double signedRandom() {
    return static_cast<double>(nextRenderRandom()) * 6.103701895199438e-05 - 1.0;
}

// A direction drawn uniformly from the unit ball (never zero), normalised.
Qx3DPoint randomBallDirection() {
    for (;;) {
        const double x = signedRandom(), y = signedRandom(), z = signedRandom();
        const double q = x * x + y * y + z * z;
        // Points outside the ball are drawn again; normalising them too would crowd directions
        // towards the cube's corners.
        if (q <= 1.0 && q > 1e-12) {
            return Qx3DPoint(x, y, z) * (1.0 / std::sqrt(q));
        }
    }
}

} // namespace

QxRenderLight::QxRenderLight(QxLightFigure* lightFigure) : figure(lightFigure) {
    const QxLight& light = getLight();
    if ((light.kind == kLightSpot || light.kind == kLightBeam) && light.squareLight) {
        double ay = 0.0, az = 0.0;
        if (!directionToRotationAngles(light.direction, ay, az)) {
            ay = az = 0.0;
        }
        Qx3DTMatrix inverse;
        makeInverseRotationMatrix(inverse, 0.0, ay, az);
        // The light's position moves to the origin first, then its direction turns onto +x, so a
        // transformed point has its depth in x and its sideways offsets in y and z.
        lightSpaceMatrix = inverse * translationMatrix(-light.position);
    }
    if (light.shadowSoftness != 0.0) {
        // +x is carried onto the reversed direction, back towards the light. The tangent is the
        // sample grid's side per unit of distance.
        makeFrameRotation(spreadRotation, -light.direction);
        spreadTangent = std::tan(light.shadowSoftness * degree);
        if (light.kind == kLightParallel) {
            const int n = getPrecision();
            if (n == 1) {
                spreadDirections.push_back(light.position);
            } else if (n >= 2) {
                const double c = spreadTangent;
                // n is at least 2 here, so the division is defined. With c = 0.2 and n = 3 the
                // step is 0.1 and the offsets are -0.1, 0 and 0.1.
                const double step = c / (n - 1), start = -c / 2.0;
                spreadDirections.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) {
                    for (int j = 0; j < n; ++j) {
                        const Qx3DPoint v =
                            Qx3DPoint(1.0, start + j * step, start + i * step).normalized();
                        spreadDirections.push_back(rotate3(spreadRotation, v));
                    }
                }
            }
        }
    }
    const double length = light.direction.length();
    if (length >= 1e-12) {
        unitDirection = light.direction * (1.0 / length);
    }
}

const QxLight& QxRenderLight::getLight() const {
    return figure->getLight();
}

int QxRenderLight::getPrecision() const {
    return std::min(getLight().areaLightPrecision, maxPrecision);
}

// Callers divide by the result, so values near 0 move out to 5e-5 with their sign kept.
// Coefficients 1, 0 and 0.25 give 2 at distance 2, which halves the light.
double QxRenderLight::attenuate(double distance) const {
    const QxLight& light = getLight();
    if (!light.attenuationEnabled) {
        return 1.0;
    }
    const double a = light.attenuation[0] + light.attenuation[1] * distance +
                     light.attenuation[2] * distance * distance;
    if (std::fabs(a) < tolerance) {
        return a >= 0.0 ? tolerance : -tolerance;
    }
    return a;
}

double QxRenderLight::falloff(double ratio) const {
    const QxLight& light = getLight();
    if (!light.attenuationEnabled || !light.spotAttenuationEnabled) {
        return 1.0;
    }
    const double s = light.spotAttenuationStartRatio;
    const double x = ratio - s;
    if (x < 0.0 || 1.0 - s < tolerance) {
        return 1.0;
    }
    const double t = x / (1.0 - s);
    // 1 - 10t^3 + 15t^4 - 6t^5 falls from 1 to 0 with zero slope at both ends, so no hard edge
    // shows. With s = 0.6 a ratio of 0.8 gives t = 0.5 and the result 0.5.
    return ((15.0 - 6.0 * t) * t - 10.0) * t * t * t + 1.0;
}

// Gives one sample's light without a shadow test. On false the point is unlit and intensity may
// not have been written, though color has.
bool QxRenderLight::getIllumination(float color[3], double& intensity, const Qx3DPoint& point,
                                    const Qx3DPoint& samplePoint, int sampleCount) const {
    const QxLight& light = getLight();
    const double power = light.power;
    const int count = std::max(sampleCount, 1);
    // Each call returns one sample's share: a blurred parallel light of power 1 with 16 samples
    // gives 0.0625 per call. An empty sample list counts as one.
    const double blurDivisor = light.shadowSoftness != 0.0 ? count : 1.0;
    for (int k = 0; k < 3; ++k) {
        color[k] = static_cast<float>(static_cast<double>((light.colour >> (8 * k)) & 0xffu) /
                                      255.0);
    }
    switch (light.kind) {
    case kLightParallel:
        intensity = power / blurDivisor;
        return true;
    case kLightSpot: {
        const double extent = light.spotExtent;
        if (extent < tolerance) {
            return false;
        }
        double a = 0.0;
        if (!light.squareLight) {
            // Undefined at the light's own position or without a direction: unlit.
            if (!angleBetween(point - light.position, light.direction, a) || a > extent) {
                return false;
            }
        } else {
            // The angle off the axis is taken in the x-y and x-z planes separately and the larger
            // one kept, which gives a square outline. (1, 1, 0) in light space is 45 degrees off
            // in the first plane and 0 in the second, so a is pi / 4. The length tests avoid a
            // division by 0.
            const Qx3DPoint p = point.transformed(lightSpaceMatrix);
            const double xy = p.x * p.x + p.y * p.y, xz = p.x * p.x + p.z * p.z;
            const double a1 = xy > tolerance ? clampedAcos(p.x / std::sqrt(xy)) : 0.0;
            const double a2 = xz > tolerance ? clampedAcos(p.x / std::sqrt(xz)) : 0.0;
            a = std::max(a1, a2);
            if (extent < a) {
                return false;
            }
        }
        const double d = (point - light.position).length();
        intensity = power * falloff(a / extent) / attenuate(d) / blurDivisor;
        return intensity >= tolerance;
    }
    case kLightPoint:
        intensity = power / attenuate((point - light.position).length()) / blurDivisor;
        return intensity >= tolerance;
    case kLightBeam: {
        Qx3DPoint q;
        // q is where the line through the point along the beam meets the light's own plane. d then
        // runs along the beam and r across it, from its centre.
        if (!intersectSegmentWithPlane(Qx3DSegment(point, point + light.direction), q,
                                       light.position, light.direction)) {
            return false;
        }
        const double d = (point - q).length();
        double r = 0.0;
        if (!light.squareLight) {
            r = (q - light.position).length();
        } else {
            const Qx3DPoint p = q.transformed(lightSpaceMatrix);
            // Taking the larger offset gives a square with light.size as its half side: a size of
            // 2 lights a square 4 wide.
            r = std::max(std::fabs(p.y), std::fabs(p.z));
        }
        if (r > light.size) {
            return false;
        }
        const double f = std::fabs(light.spotAttenuationStartRatio - 1.0) < tolerance
                             ? 1.0
                             : falloff(r / light.size);
        intensity = power * f / attenuate(d) / blurDivisor;
        return intensity >= tolerance;
    }
    case kLightLine: {
        // A lone sample stands for the whole line at its middle, and samplePoint is ignored. The
        // division by count applies whatever the softness.
        const Qx3DPoint target =
            sampleCount == 1 ? light.position + light.direction * 0.5 : samplePoint;
        intensity = power / attenuate((point - target).length()) / count;
        return true;
    }
    case kLightArea: {
        const Qx3DPoint target = sampleCount == 1 ? light.position : samplePoint;
        intensity = power / attenuate((point - target).length()) / count;
        return true;
    }
    default:
        return false;
    }
}

// toLight is not normalised. For a light with a position its length is the distance to that place,
// or to a line's middle; for a parallel light it only gives the direction.
bool QxRenderLight::getDirectionTo(bool& atInfinity, Qx3DPoint& toLight,
                                   const Qx3DPoint& point) const {
    const QxLight& light = getLight();
    switch (light.kind) {
    case kLightParallel:
        atInfinity = true;
        toLight = -light.direction;
        return true;
    case kLightSpot:
    case kLightPoint:
    case kLightBeam:
    case kLightArea:
        atInfinity = false;
        toLight = light.position - point;
        return true;
    case kLightLine:
        atInfinity = false;
        toLight = light.position + light.direction * 0.5 - point;
        return true;
    default:
        return false;
    }
}

bool QxRenderLight::isSampled(bool& lineOrArea) const {
    const QxLight& light = getLight();
    if (light.kind == kLightLine || light.kind == kLightArea) {
        lineOrArea = true;
        return true;
    }
    lineOrArea = false;
    return light.shadowSoftness > 0.001;
}

void QxRenderLight::appendSphereSamples(std::vector<Qx3DPoint>& points, const Qx3DPoint& point,
                                        const Qx3DPoint& axis, double length,
                                        bool useSpreadRotation) const {
    // The precision must be at least 2 because the step divides by n - 1; the callers deal with 1
    // themselves.
    const int n = getPrecision();
    const double radius = length * spreadTangent;
    const double step = radius / (n - 1), start = -radius / 2.0;
    const LightFrame frame(axis);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The grid lies flat at the light's distance, then setLength pulls each node onto the
            // sphere round the point. Length 10 and tangent 0.1 give a side of 1, so offsets of
            // -0.5, 0 and 0.5 for n = 3.
            Qx3DPoint v(length, start + j * step, start + i * step);
            v.setLength(length);
            // A beam has the same direction for every point and uses the shared rotation; a spot
            // or point light needs a frame for this point's own view of it.
            const Qx3DPoint turned =
                useSpreadRotation ? rotate3(spreadRotation, v) : frame.apply(v.x, v.y, v.z);
            points.push_back(turned + point);
        }
    }
}

// Appends to points without clearing it. False means the light has no samples and leaves both
// outputs untouched; a precision below 1 gives true with nothing appended.
bool QxRenderLight::getSamplePoints(std::vector<Qx3DPoint>& points, int& precision,
                                    const Qx3DPoint& point) const {
    const QxLight& light = getLight();
    const bool lineOrArea = light.kind == kLightLine || light.kind == kLightArea;
    if ((light.shadowSoftness == 0.0 && !lineOrArea) || light.kind < kLightParallel ||
        light.kind > kLightArea) {
        return false;
    }
    const int n = getPrecision();
    precision = n;
    if (n < 1) {
        return true;
    }
    switch (light.kind) {
    case kLightParallel:
        // For a precision of 2 or more these are unit vectors towards the light, so a sample marks
        // a direction from the point, not a place on the light.
        for (const Qx3DPoint& d : spreadDirections) {
            points.push_back(point + d);
        }
        break;
    case kLightSpot:
    case kLightPoint: {
        if (n == 1) {
            points.push_back(light.position);
            break;
        }
        const Qx3DPoint v = light.position - point;
        appendSphereSamples(points, point, v, v.length(), false);
        break;
    }
    case kLightBeam: {
        if (n == 1) {
            points.push_back(light.position);
            break;
        }
        // v is the part of the way to the light that runs along the beam, so the samples lie round
        // the spot straight back on the light's plane, not round its centre. Only its length
        // counts, as spreadRotation supplies the turn.
        const Qx3DPoint w = (-light.direction).normalized();
        const Qx3DPoint v = w * Qx3DPoint::dot(light.position - point, w);
        appendSphereSamples(points, point, v, v.length(), true);
        break;
    }
    case kLightLine: {
        if (n == 1) {
            points.push_back(light.position + light.direction * 0.5);
            break;
        }
        // Each of the n evenly spaced points goes in twice: n = 3 gives six entries, two each for
        // the start, middle and end.
        const Qx3DPoint s = light.direction * (1.0 / (n - 1));
        for (int i = 0; i < n; ++i) {
            const Qx3DPoint p = light.position + s * i;
            points.push_back(p);
            points.push_back(p);
        }
        break;
    }
    case kLightArea: {
        if (n == 1) {
            points.push_back(light.position);
            break;
        }
        // The grid lies across the direction, centred on the position; a size of 2 with n = 3
        // gives offsets -1, 0 and 1.
        const LightFrame frame(light.direction);
        const double step = light.size / (n - 1), start = -light.size / 2.0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                points.push_back(light.position + frame.apply(0.0, start + j * step,
                                                              start + i * step));
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool QxRenderLight::isShadowing() const {
    return getLight().shadowing;
}

// The measure set here is the area or solid angle the photons cover, over 256. It follows the
// settings of this moment, so changed settings need another call.
void QxRenderLight::preparePhotonEmission(const double (&sceneBox)[6]) {
    const QxLight& light = getLight();
    const LightFrame frame(light.direction);
    const double extent = light.spotExtent;
    switch (light.kind) {
    case kLightParallel: {
        const Qx3DPoint d = unitDirection;
        if (d == Qx3DPoint()) {
            return;
        }
        Qx3DPoint o;
        // A sampled vector crossed with d lies across the light; a sample parallel to d gives zero
        // and is drawn again. The frame's turn about d is arbitrary.
        do {
            float a = 0.0f, b = 0.0f, c = 0.0f;
            nextSobolSample3(a, b, c);
            o = Qx3DPoint::cross(Qx3DPoint(a, b, c), d);
        } while (o == Qx3DPoint());
        o.normalize();
        const Qx3DPoint w = Qx3DPoint::cross(d, o);
        // The box's eight corners, picked by the bits of c, are projected on the three axes. This
        // bounds the box as seen along the light. The starting bounds expect projections within
        // 1e8 of 0.
        double low[3] = {1e8, 1e8, 1e8}, high[3] = {-1e8, -1e8, -1e8};
        const Qx3DPoint* axes[3] = {&o, &w, &d};
        for (int c = 0; c < 8; ++c) {
            const Qx3DPoint corner(sceneBox[(c & 1) ? 0 : 3], sceneBox[(c & 2) ? 1 : 4],
                                   sceneBox[(c & 4) ? 2 : 5]);
            for (int k = 0; k < 3; ++k) {
                const double p = Qx3DPoint::dot(corner, *axes[k]);
                low[k] = std::min(low[k], p);
                high[k] = std::max(high[k], p);
            }
        }
        // The lowest value along d puts the start rectangle at the side of the scene where the
        // light enters, so photons can cross the whole box. A rectangle of 4 by 3 has the measure
        // 12 / 256 = 0.046875.
        emissionOrigin = d * low[2] + w * low[1] + o * low[0];
        emissionAxisU = o * (high[0] - low[0]);
        emissionAxisV = w * (high[1] - low[1]);
        emissionMeasure = (high[1] - low[1]) * (high[0] - low[0]) / 256.0;
        break;
    }
    case kLightSpot:
        emissionAxisU = frame.axis[1];
        emissionAxisV = frame.axis[2];
        if (!light.squareLight) {
            // A cone's solid angle is 2 pi (1 - cos extent); over 256 that leaves the factor pi /
            // 128.
            emissionMeasure = (1.0 - std::cos(extent)) * pi * 0.0078125;
        } else if (extent < 1.570796326794895) {
            emissionMeasure = extent * std::sin(extent) * 0.015625;
        } else {
            // The same measure as the narrow cone at pi/2, reaching 4 pi / 256 at pi.
            emissionMeasure = piOver64 - extent * std::sin(extent) * 0.015625;
        }
        break;
    case kLightPoint:
        emissionMeasure = piOver64;
        break;
    case kLightBeam:
        // A beam's size is its radius or half side, matching emitPhoton's offsets of -1 to 1. The
        // measures are therefore (2 size)^2 / 256 and pi size^2 / 256.
        emissionAxisU = frame.axis[1] * light.size;
        emissionAxisV = frame.axis[2] * light.size;
        emissionMeasure = light.squareLight ? light.size * light.size * 0.015625
                                            : light.size * light.size * pi * 0.00390625;
        break;
    case kLightLine:
        emissionAxisU = frame.axis[1];
        emissionAxisV = frame.axis[2];
        emissionMeasure = piOver64;
        break;
    case kLightArea:
        // An area light's size is its full side, so the axes are halved. Photons leave in all
        // directions, so the measure is the sphere's and does not grow with the size.
        emissionAxisU = frame.axis[1] * (light.size / 2.0);
        emissionAxisV = frame.axis[2] * (light.size / 2.0);
        emissionMeasure = piOver64;
        break;
    default:
        break;
    }
}

// Squaring the power keeps the weight from going negative. White light of power 2 weighs 4 * 765 /
// 768, about 3.98.
double QxRenderLight::getPhotonWeight() const {
    const QxLight& light = getLight();
    const double bytes = static_cast<double>((light.colour & 0xffu) +
                                             ((light.colour >> 8) & 0xffu) +
                                             ((light.colour >> 16) & 0xffu));
    return light.power * light.power * bytes / 768.0;
}

void QxRenderLight::emitPhoton(Qx3DPoint& position, Qx3DPoint& direction, float power[3]) const {
    const QxLight& light = getLight();
    const Qx3DPoint& d = unitDirection;
    const double extent = light.spotExtent;
    double factor = 1.0;
    switch (light.kind) {
    case kLightParallel: {
        // Separate statements fix the order of the draws, which a single expression would leave
        // unspecified; the same seed then gives the same positions.
        const double u1 = unitRandom();
        const double u2 = unitRandom();
        position = emissionOrigin + emissionAxisU * u1 + emissionAxisV * u2;
        direction = d;
        break;
    }
    case kLightSpot:
        position = light.position;
        if (!light.squareLight) {
            const double u1 = unitRandom();
            // Drawing the cosine evenly between 1 and cos extent spreads photons evenly over the
            // cone's cap. With extent pi / 2 and u1 = 0.5 the cosine is 0.5 and theta is 60
            // degrees.
            const double theta = std::acos(1.0 - (1.0 - std::cos(extent)) * u1);
            const double phi = unitRandom() * 6.28318530717959;
            direction = d * std::cos(theta) +
                        (emissionAxisU * std::cos(phi) + emissionAxisV * std::sin(phi)) *
                            std::sin(theta);
            factor = falloff(theta / extent);
        } else {
            const double a = (2.0 * unitRandom() - 1.0) * extent;
            const double b = (2.0 * unitRandom() - 1.0) * extent;
            if (std::fabs(std::cos(a)) < tolerance || std::fabs(std::cos(b)) < tolerance) {
                direction = d;
            } else {
                // Divided by cos b this is d + U tan a + V tan b. Below pi / 2, a and b are thus
                // the side angles that the square test in getIllumination measures.
                direction = (d * std::cos(b) +
                             emissionAxisU * (std::sin(a) * std::cos(b) / std::cos(a)) +
                             emissionAxisV * std::sin(b))
                                .normalized();
            }
            factor = falloff(std::max(std::fabs(a), std::fabs(b)) / extent);
        }
        break;
    case kLightPoint:
        for (;;) {
            const double x = signedRandom(), y = signedRandom(), z = signedRandom();
            const double q = x * x + y * y + z * z;
            // Both limits are spheres, so directions stay evenly spread while very short vectors
            // are kept out of the division.
            if (q >= 0.01 && q <= 1.0) {
                direction = Qx3DPoint(x, y, z) * (1.0 / std::sqrt(q));
                break;
            }
        }
        position = light.position;
        break;
    case kLightBeam: {
        direction = d;
        double a = 0.0, b = 0.0;
        do {
            a = 2.0 * unitRandom() - 1.0;
            b = 2.0 * unitRandom() - 1.0;
        } while (!light.squareLight && a * a + b * b > 1.0);
        const Qx3DPoint offset = emissionAxisU * a + emissionAxisV * b;
        position = light.position + offset;
        if (light.attenuationEnabled && light.spotAttenuationEnabled &&
            std::fabs(light.spotAttenuationStartRatio - 1.0) >= tolerance) {
            factor = falloff(light.squareLight ? std::max(std::fabs(a), std::fabs(b))
                                               : offset.length() / light.size);
        }
        break;
    }
    case kLightLine:
        direction = randomBallDirection();
        // The Sobol sequence fills the line more evenly than independent draws would; the
        // direction can be any on the sphere.
        position = light.position + light.direction * static_cast<double>(nextSobolSample1());
        break;
    case kLightArea: {
        direction = randomBallDirection();
        float s = 0.0f, t = 0.0f;
        nextSobolSample2(s, t);
        position = light.position + emissionAxisU * (2.0 * s - 1.0) +
                   emissionAxisV * (2.0 * t - 1.0);
        break;
    }
    default:
        break;
    }
    // A white point light of power 1 gives 255 * pi / 64, about 12.52, in each channel.
    const double scale = emissionMeasure * light.power * factor;
    for (int k = 0; k < 3; ++k) {
        power[k] = static_cast<float>(scale * static_cast<double>((light.colour >> (8 * k)) & 0xffu));
    }
}

// Photons from a small source thin out with the squared distance q, so q / A(d) cancels that and
// leaves the light's own attenuation. Parallel and beam photons do not spread. Coefficients 1, 0
// and 0.25 at distance 2 give 4 / 2 = 2.
double QxRenderLight::getPhotonDistanceFactor(const Qx3DPoint& hit, const Qx3DPoint& origin) const {
    const QxLight& light = getLight();
    if (light.kind == kLightParallel || light.kind == kLightBeam) {
        return 1.0;
    }
    const double q = (hit - origin).squaredLength();
    if (!light.attenuationEnabled) {
        return q;
    }
    const double* a = light.attenuation;
    double denominator = std::fabs(a[1]) < 0.0001 ? a[2] * q + a[0]
                                                  : a[2] * q + a[1] * std::sqrt(q) + a[0];
    if (std::fabs(denominator) < tolerance) {
        denominator = denominator >= 0.0 ? tolerance : -tolerance;
    }
    return q / denominator;
}
