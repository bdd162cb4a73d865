// Shading at a hit: the lights a surface receives, the ambient term (plain,
// final gathering or global illumination) and the surface's emission.

#include "render/engine/QxLightList.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderScratch.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"

#include <algorithm>
#include <cmath>

namespace {

// Compared strictly in shadeHit: a hit whose weight is 0.2 or less skips final gathering and keeps
// the plain ambient colour.
constexpr double gatheringWeightLimit = 0.2;
constexpr double gatherOffset = 0.0005;
constexpr double pi = 3.141592653589793;

// Adds onto what color already holds, so both shading methods call it after the primitive has
// shaded.
void addEmission(const QxSurfaceSample& sample, double color[3]) {
    if (!sample.emits()) {
        return;
    }
    const float* emission = sample.getEmissionColor();
    for (int k = 0; k < 3; ++k) {
        color[k] += emission[k] * sample.getEmissionPower();
    }
}

} // namespace

// Splits the hemisphere over the normal into gatheringDivisions squared cells and sends one random
// ray through each. The results are plain sums, with hits and misses kept apart because shadeHit
// scales them by different powers; the caller does the averaging.
void QxRenderScene::finalGather(const Qx3DPoint& point, const Qx3DPoint& normal,
                                const Qx3DPoint& rayDirection, double weight, double hitSum[3],
                                double missSum[3], bool photonRays, double* distanceSum) const {
    for (int k = 0; k < 3; ++k) {
        hitSum[k] = missSum[k] = 0.0;
    }
    if (distanceSum != nullptr) {
        *distanceSum = 0.0;
    }
    // The cross product vanishes when the normal lies along the z axis, and the x axis then stands
    // in. For normal (0, 0, 1) this gives t = (1, 0, 0) and b = (0, 1, 0).
    Qx3DPoint t = Qx3DPoint::cross(normal, Qx3DPoint(0.0, 0.0, 1.0));
    t = t == Qx3DPoint() ? Qx3DPoint(1.0, 0.0, 0.0) : t.normalized();
    const Qx3DPoint b = Qx3DPoint::cross(normal, t);
    const int n = gatheringDivisions;
    const double step = 1.0 / n;
    const double angle = 2.0 * pi / n;
    // Stepping back against the incoming ray keeps the start on the side the ray came from, so the
    // gather rays do not hit the surface they leave.
    const Qx3DPoint origin = point - rayDirection * gatherOffset;
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) {
            const double xi1 = nextRenderRandomUnit();
            const double xi2 = nextRenderRandomUnit();
            // s2 is the squared sine of the angle to the normal, drawn evenly within cell i. With
            // n = 4, i = 3 and xi1 = 0.5 it is 0.75 - 0.125 = 0.625. Even spacing in s2 makes the
            // directions cosine-weighted, which is why the sums below need no cosine factor.
            const double s2 = std::min(i * step, 1.0) - xi1 * step;
            const double phi = j * angle - xi2 * angle;
            const double cosPhi = std::cos(phi);
            double sinPhi = std::sqrt(std::max(0.0, 1.0 - cosPhi * cosPhi));
            // The square root yields only the positive sine, so the second half of the circle
            // needs its sign turned.
            if (phi > pi) {
                sinPhi = -sinPhi;
            }
            const Qx3DPoint direction = (t * cosPhi + b * sinPhi) * std::sqrt(std::max(0.0, s2)) +
                                        normal * std::sqrt(std::max(0.0, 1.0 - s2));
            double c[3] = {0.0, 0.0, 0.0};
            Qx3DPoint hitNormal, hitPoint;
            bool hit = false;
            if (photonRays) {
                hit = gatherPhotonRay(origin, direction, 0, weight, c, hitPoint);
                // A miss counts as half the scene's diagonal, so the summed distance stays finite.
                if (distanceSum != nullptr) {
                    *distanceSum += hit ? (hitPoint - origin).length() : sceneHalfDiagonal;
                }
            } else {
                hit = traceGatherRay(origin, direction, 1, weight, c, hitNormal, hitPoint);
            }
            // A miss still carries a colour: traceGatherRay fills c with the background or the
            // ambient colour.
            double* sum = hit ? hitSum : missSum;
            for (int k = 0; k < 3; ++k) {
                sum[k] += c[k];
            }
        }
    }
}

// Shades with the fixed ambientColor and starts no gathering of its own, so traceGatherRay can use
// it without one gather setting off another.
void QxRenderScene::shadeDirect(const QxRayPrimitive& primitive, double color[3],
                                const QxSurfaceSample& sample, const Qx3DPoint& point,
                                const Qx3DPoint& normal, const Qx3DPoint& rayOrigin,
                                const Qx3DPoint& rayDirection, const QxHitContext* context) const {
    color[0] = color[1] = color[2] = 0.0;
    QxScratchLease<QxLightList> lightList;
    gatherDirectLights(point, *lightList);
    primitive.shade(color, point, normal, lightList->view(), rayOrigin, rayDirection, sample,
                    ambientColor, context);
    addEmission(sample, color);
}

void QxRenderScene::shadeHit(double color[3], const QxRayPrimitive& primitive,
                             const Qx3DPoint& point, const Qx3DPoint& normal,
                             const Qx3DPoint& rayOrigin, const Qx3DPoint& rayDirection,
                             const QxSurfaceSample& sample, const QxHitContext* context,
                             double weight) const {
    color[0] = color[1] = color[2] = 0.0;
    float ambient[3] = {ambientColor[0], ambientColor[1], ambientColor[2]};
    QxScratchLease<QxLightList> lightList;
    // A leased list still holds the lights of its last use, and the push_back calls below would
    // add to them.
    lightList->clear();
    if (photonGlobalIllumination && (weight < directEstimateWeightLimit || simpleCalculation)) {
        // The photon estimate enters as one light falling straight on the surface.
        double estimate[3];
        photonEstimate(point, normal, estimate);
        lightList->vectors.push_back(normal);
        lightList->directions.push_back(normal);
        lightList->colors.push_back({static_cast<float>(estimate[0]),
                                     static_cast<float>(estimate[1]),
                                     static_cast<float>(estimate[2])});
        lightList->atInfinity.push_back(1);
        // With addAmbientLight set, ambient keeps ambientColor and is applied on top of the photon
        // estimate.
        if (!addAmbientLight) {
            ambient[0] = ambient[1] = ambient[2] = 0.0f;
        }
    } else {
        computeLightsAtPoint(point, *lightList);
        double irradiance[3] = {0.0, 0.0, 0.0};
        bool indirect = false;
        if (!photonGlobalIllumination) {
            if (oneLevelDistribution && weight > gatheringWeightLimit) {
                double hitSum[3], missSum[3];
                finalGather(point, normal, rayDirection, weight, hitSum, missSum, false, nullptr);
                for (int k = 0; k < 3; ++k) {
                    // finalGather returns sums over all its rays, so the scaling happens here.
                    // Rays that left the scene count only when celestialLight is on.
                    irradiance[k] = indirectPower * inverseDivisionsSquared * hitSum[k];
                    if (celestialLight) {
                        irradiance[k] += celestialLightPower * inverseDivisionsSquared * missSum[k];
                    }
                }
                addCausticEstimate(point, normal, irradiance);
                indirect = true;
            }
        } else {
            cachedIrradiance(point, normal, rayDirection, weight, irradiance);
            addCausticEstimate(point, normal, irradiance);
            indirect = true;
        }
        // Without an indirect term, ambient stays at ambientColor whatever addAmbientLight says.
        // With one, an irradiance of 0.3 and an ambientColor of 0.1 give 0.4 when addAmbientLight
        // is set and 0.3 when it is not.
        if (indirect) {
            for (int k = 0; k < 3; ++k) {
                ambient[k] = static_cast<float>(irradiance[k] +
                                                (addAmbientLight ? ambientColor[k] : 0.0f));
            }
        }
    }
    primitive.shade(color, point, normal, lightList->view(), rayOrigin, rayDirection, sample,
                    ambient, context);
    addEmission(sample, color);
}
