// The photon passes of the render scene: set-up, emission, the two photon
// tracers, balancing and the photon gathering ray.

#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxAbstractRenderLight.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxRenderBackground.h"
#include "render/primitives/QxSurfaceSample.h"

#include <algorithm>
#include <cmath>

namespace {

// Several unrelated tests share this absolute value: the offset of new ray origins, the turning of
// normals, the comparison of indices with 1 and the check for lights without weight. Changing it
// shifts all of them.
constexpr double tolerance = 5e-5;
// sin 0.5 degrees: how far a reflected direction keeps above the surface.
constexpr double grazingLift = 0.0087265;

// A hit as the photon passes see it, the normals turned against the ray.
struct PhotonHit {
    Qx3DPoint point;
    Qx3DPoint shadingNormal;         // turned
    Qx3DPoint geometricNormal;       // turned
    // Its sign tells refractDirection on which side of the surface the ray arrives, which the
    // turned normals no longer show.
    Qx3DPoint reportedShadingNormal; // as the hit gave it (refraction)
    QxSurfaceSample sample;
};

// Returns false on a miss, when `hit` must not be read. The hit context dies on return, so callers
// work from the copied sample alone.
bool findPhotonHit(const QxRenderScene& scene, const Qx3DPoint& origin, const Qx3DPoint& direction,
                   int level, PhotonHit& hit) {
    QxMaterial* material = nullptr;
    std::unique_ptr<QxHitContext> context;
    if (!scene.findNearestHit(origin, direction, level, hit.point, hit.shadingNormal,
                              hit.geometricNormal, hit.sample, material, context)) {
        return false;
    }
    // Must be copied before the turn below, or refraction would take a ray leaving a body for one
    // entering it.
    hit.reportedShadingNormal = hit.shadingNormal;
    // The geometric normal decides for both, so a strongly tilted shading normal can still point
    // along the ray afterwards. diffuseDirection therefore turns it again.
    if (Qx3DPoint::dot(direction, hit.geometricNormal) > tolerance) {
        hit.shadingNormal = -hit.shadingNormal;
        hit.geometricNormal = -hit.geometricNormal;
    }
    return true;
}

// Refraction through a surface of index n with the normal as the hit gave
// it. False for total internal reflection, where `out` is the mirrored
// direction.
bool refractDirection(const Qx3DPoint& d, const Qx3DPoint& reportedNormal, double n,
                      bool faceDirOnRefraction, Qx3DPoint& out) {
    Qx3DPoint normal = reportedNormal;
    double eta = 1.0 / n;
    // A ray along the normal is leaving. With n = 1.5, entering gives eta = 0.667 and leaving
    // gives 1.5 if faceDirOnRefraction is set; without the flag both sides use 0.667.
    if (Qx3DPoint::dot(d, normal) >= 0.0) {
        normal = -normal;
        eta = faceDirOnRefraction ? n : 1.0 / n;
    }
    const double c = -Qx3DPoint::dot(d, normal);
    // This is the squared cosine of the refracted angle divided by eta squared. Leaving with eta =
    // 1.5 gives k = c * c - 0.556, negative once c falls below about 0.745, so flatter rays are
    // totally reflected. With eta = 0.667 k cannot become negative.
    const double k = 1.0 / (eta * eta) - 1.0 + c * c;
    if (k < 0.0) {
        out = d + 2.0 * c * normal;
        return false;
    }
    out = eta * (d + (c - std::sqrt(k)) * normal);
    return true;
}

// Mirror reflection about the turned shading normal, kept above the surface.
Qx3DPoint reflectDirection(const Qx3DPoint& d, const Qx3DPoint& shadingNormal,
                           const Qx3DPoint& geometricNormal) {
    Qx3DPoint r = d - 2.0 * Qx3DPoint::dot(d, shadingNormal) * shadingNormal;
    // A shading normal that differs from the geometric one can mirror the ray into the surface.
    // The replacement keeps the part of d that runs along the surface and lifts it slightly.
    if (Qx3DPoint::dot(r, geometricNormal) < grazingLift) {
        const Qx3DPoint along =
            Qx3DPoint::cross(Qx3DPoint::cross(geometricNormal, d), geometricNormal).normalized();
        r = (along + grazingLift * geometricNormal).normalized();
    }
    return r;
}

// A cosine-weighted direction about the shading normal turned against d.
Qx3DPoint diffuseDirection(const Qx3DPoint& d, const Qx3DPoint& shadingNormal) {
    const Qx3DPoint normal =
        Qx3DPoint::dot(d, shadingNormal) > 0.0 ? -shadingNormal : shadingNormal;
    // The square root of xi becomes the cosine to the normal. xi = 0.25 gives 0.5 along the normal
    // and 0.866 across it, a direction 60 degrees off the normal with length 1.
    const double xi = nextRenderRandomUnit();
    const double phi = nextRenderRandom() * 0.00019175345033660635;
    Qx3DPoint t1;
    // A random vector nearly parallel to the normal gives a cross product too short to normalize,
    // so it is drawn again. The number of random values used per call therefore varies.
    for (;;) {
        const double rx = nextRenderRandomUnit();
        const double ry = nextRenderRandomUnit();
        const double rz = nextRenderRandomUnit();
        t1 = Qx3DPoint::cross(normal, Qx3DPoint(rx, ry, rz));
        if (std::fabs(t1.x) >= tolerance || std::fabs(t1.y) >= tolerance ||
            std::fabs(t1.z) >= tolerance) {
            break;
        }
    }
    t1.normalize();
    const Qx3DPoint t2 = Qx3DPoint::cross(normal, t1);
    const double cosPhi = std::cos(phi);
    double sinPhi = std::sqrt(std::max(0.0, 1.0 - cosPhi * cosPhi));
    // The root above yields a non-negative sine. Without the sign change, angles beyond pi would
    // fold back onto the first half of the circle.
    if (phi > 3.141592653589793) {
        sinPhi = -sinPhi;
    }
    const double spread = std::sqrt(1.0 - xi);
    return cosPhi * spread * t1 + sinPhi * spread * t2 + std::sqrt(xi) * normal;
}

// Probabilities for one random draw. Their sum does not exceed 1, and what is left over goes to
// the diffuse bounce or absorption.
struct Roulette {
    double transmit;
    double reflect;
};

Roulette rouletteOf(const QxSurfaceSample& s) {
    // Scales down only when both shares together exceed 1. Opacity 0.4 with reflectance 0.9 sums
    // to 1.5 and gives 0.4 and 0.6; opacity 0.75 with reflectance 0.25 stays at 0.25 each, leaving
    // 0.5 for the diffuse part.
    const double j = std::max(1.0, (1.0 - s.opacity) + s.reflectance);
    return {(1.0 - s.opacity) / j, s.reflectance / j};
}

// Stores the direction in which the photon arrives, so callers must deposit before they change its
// direction or power.
void depositPhoton(QxPhotonList& list, const Qx3DPoint& point, const QxPhotonPath& photon) {
    QxPhoton& p = list.emplace_back();
    p.position[0] = static_cast<float>(point.x);
    p.position[1] = static_cast<float>(point.y);
    p.position[2] = static_cast<float>(point.z);
    for (int i = 0; i < 3; ++i) {
        p.power[i] = static_cast<float>(photon.power[i]);
    }
    p.direction[0] = static_cast<float>(photon.direction.x);
    p.direction[1] = static_cast<float>(photon.direction.y);
    p.direction[2] = static_cast<float>(photon.direction.z);
}

// Applies the light's falloff at most once per photon. Surfaces that cast no shadow, are almost
// fully transparent and have an index below 1.0001 are passed over, leaving the factor to a later
// hit.
void applyDistanceFactor(QxPhotonPath& photon, const PhotonHit& hit) {
    if (photon.distanceFactorApplied || !photon.light) {
        return;
    }
    const QxSurfaceSample& s = hit.sample;
    if (s.castsShadow != 0 || s.opacity >= 0.0001 || s.refractiveIndex >= 1.0001) {
        // Measured from the emission point, because the photon's origin has moved if it already
        // passed through such a surface.
        const double factor =
            photon.light->getPhotonDistanceFactor(hit.point, photon.emissionPoint);
        for (double& channel : photon.power) {
            channel *= factor;
        }
        photon.distanceFactorApplied = true;
    }
}

// Transmission at a hit: refracts when the index differs from 1; true for a
// real refraction (a specular event).
bool transmitPhoton(QxPhotonPath& photon, const PhotonHit& hit, double transmit,
                    bool faceDirOnRefraction) {
    bool refracted = false;
    if (std::fabs(hit.sample.refractiveIndex - 1.0) > tolerance) {
        Qx3DPoint out;
        // The result can be ignored: on total internal reflection `out` holds the mirrored
        // direction, and the photon still counts as refracted.
        refractDirection(photon.direction, hit.reportedShadingNormal, hit.sample.refractiveIndex,
                         faceDirOnRefraction, out);
        photon.direction = out;
        refracted = true;
    }
    // Starts a little way along the new direction, so that the next search does not find this same
    // surface again. The direction must be final by now.
    photon.origin = hit.point + tolerance * photon.direction;
    for (int i = 0; i < 3; ++i) {
        photon.power[i] *= hit.sample.diffuse[i] * transmit;
    }
    return refracted;
}

// Reflectance is not multiplied in, since the roulette already accounts for it through how often
// this branch is taken.
void reflectPhoton(QxPhotonPath& photon, const PhotonHit& hit) {
    for (int i = 0; i < 3; ++i) {
        photon.power[i] *= hit.sample.reflectionColor[i];
    }
    photon.direction = reflectDirection(photon.direction, hit.shadingNormal, hit.geometricNormal);
    photon.origin = hit.point + tolerance * photon.direction;
}

// The light whose index range holds k, or -1.
int lightOfPhoton(const std::vector<std::int64_t>& boundaries, std::int64_t k) {
    // Finds the first boundary above k, so a light owns the indices from the previous boundary up
    // to just below its own. With boundaries 300, 300, 1000, index 299 belongs to light 0, index
    // 300 to light 2 as light 1 is empty, and 1000 gives -1.
    const auto it = std::upper_bound(boundaries.begin(), boundaries.end(), k);
    return it == boundaries.end() ? -1 : static_cast<int>(it - boundaries.begin());
}

} // namespace

// Has to run before the photons are emitted, before setupCausticPass and before gatherPhotonRay,
// which rely on the tables and the radius set here. Returns the number of photon indices to emit,
// 0 if the lights carry no weight.
std::int64_t QxRenderScene::setupPhotonPass() {
    const std::int64_t n = std::max(photonCount, 0);
    photonSearchRadius = 0.05 * sceneHalfDiagonal;
    inverseSquaredSearchRadius = 1.0 / (photonSearchRadius * photonSearchRadius);
    globalPhotonMap = std::make_unique<QxPhotonMap>(2 * n);
    globalPhotonMap->setMaximumRadius(static_cast<float>(photonSearchRadius));

    lightWeights.clear();
    totalLightWeight = 0.0;
    for (QxAbstractRenderLight* light : lights) {
        light->preparePhotonEmission(sceneBox);
        const double weight = light->getPhotonWeight();
        lightWeights.push_back(weight);
        totalLightWeight += weight;
    }
    photonBoundaries.clear();
    photonScales.clear();
    // Leaves the tables empty, so lightOfPhoton answers -1, and avoids dividing by a zero total
    // below.
    if (totalLightWeight < tolerance) {
        return 0;
    }
    std::int64_t previous = 0;
    // Builds cumulative boundaries from rounded-up shares, with the last light taking the rest.
    // Three equal lights and n = 1000 give 334, 668 and 1000. With n = 2 they give 1, 2 and 2, so
    // the clamp to n leaves the last light no photons.
    for (std::size_t i = 0; i < lightWeights.size(); ++i) {
        std::int64_t boundary = n;
        if (i + 1 < lightWeights.size()) {
            const double share =
                std::ceil(lightWeights[i] / totalLightWeight * static_cast<double>(n));
            boundary = std::min(n, static_cast<std::int64_t>(share) + previous);
        }
        photonBoundaries.push_back(boundary);
        // Divides a light's power among its own photons; a light with an empty range gets 0
        // instead of a division by zero.
        photonScales.push_back(
            boundary > previous ? static_cast<float>(1.0 / static_cast<double>(boundary - previous))
                                : 0.0f);
        previous = std::max(previous, boundary);
    }
    return n;
}

void QxRenderScene::createCausticMap() {
    causticPhotonMap = std::make_unique<QxPhotonMap>(std::max(photonCount, 0));
    causticPhotonMap->setMaximumRadius(static_cast<float>(0.05 * sceneHalfDiagonal));
}

// Spreads the caustic power over e times as many photons. The first pass counts as one part and e
// - 1 further parts follow: with e = 11 and 1000 photons, 10000 more are emitted, and old and new
// ones alike carry 1/11 of their first-pass scale. Needs the tables of setupPhotonPass.
std::int64_t QxRenderScene::setupCausticPass() {
    const std::int64_t e = causticMultiplier;
    if (causticPhotonMap) {
        // Must happen once, after the first pass is stored and before the extra photons are added,
        // since those already include the division by e.
        causticPhotonMap->scalePower(static_cast<float>(1.0 / static_cast<double>(e)));
    }
    causticPhotonCount = static_cast<std::int64_t>(std::max(photonCount, 0)) * (e - 1);
    causticBoundaries.clear();
    causticScales.clear();
    for (std::size_t i = 0; i < photonBoundaries.size(); ++i) {
        causticBoundaries.push_back(i + 1 < photonBoundaries.size() ? (e - 1) * photonBoundaries[i]
                                                                    : causticPhotonCount);
        causticScales.push_back(photonScales[i] / static_cast<float>(e));
    }
    return causticPhotonCount;
}

// Writes to the caller's lists and leaves the scene's maps alone. The index merely selects the
// light. True means that a photon was emitted, not that something was deposited.
bool QxRenderScene::emitGlobalPhoton(std::int64_t index, QxPhotonList& global,
                                     QxPhotonList& caustic) const {
    const int i = lightOfPhoton(photonBoundaries, index);
    if (i < 0) {
        return false;
    }
    QxPhotonPath photon;
    photon.light = lights[static_cast<std::size_t>(i)];
    float power[3] = {0.0f, 0.0f, 0.0f};
    photon.light->emitPhoton(photon.origin, photon.direction, power);
    photon.emissionPoint = photon.origin;
    for (int c = 0; c < 3; ++c) {
        photon.power[c] = static_cast<double>(power[c] * photonScales[static_cast<std::size_t>(i)]);
    }
    tracePhoton(photon, global, caustic);
    return true;
}

bool QxRenderScene::emitCausticPhoton(std::int64_t index, QxPhotonList& caustic) const {
    const int i = lightOfPhoton(causticBoundaries, index);
    if (i < 0) {
        return false;
    }
    QxPhotonPath photon;
    photon.light = lights[static_cast<std::size_t>(i)];
    float power[3] = {0.0f, 0.0f, 0.0f};
    photon.light->emitPhoton(photon.origin, photon.direction, power);
    photon.emissionPoint = photon.origin;
    for (int c = 0; c < 3; ++c) {
        photon.power[c] =
            static_cast<double>(power[c] * causticScales[static_cast<std::size_t>(i)]);
    }
    traceCausticPhoton(photon, caustic);
    return true;
}

// Follows one photon until it misses, is absorbed or reaches the bounce limit. A path counts as
// caustic while it has met specular surfaces but no diffuse bounce yet; that bounce ends the state
// for good, because firstBounce is then false.
void QxRenderScene::tracePhoton(QxPhotonPath& photon, QxPhotonList& global,
                                QxPhotonList& caustic) const {
    PhotonHit hit;
    for (int bounce = 1; bounce <= maximumPhotonBounces; ++bounce) {
        if (!findPhotonHit(*this, photon.origin, photon.direction, 0, hit)) {
            return;
        }
        // When direct light is computed separately, photons that have not yet bounced diffusely
        // would count it twice, so they are kept out of the global map. Read before the flags
        // change below.
        const bool toGlobal =
            !(directLightComputedNormally && (photon.firstBounce || photon.causticPath));
        applyDistanceFactor(photon, hit);
        const QxSurfaceSample& s = hit.sample;
        const double largest = std::max({s.diffuse[0], s.diffuse[1], s.diffuse[2]});
        const Roulette r = rouletteOf(s);
        // One draw decides among all four outcomes. With transmit 0.2, reflect 0.3 and largest
        // 0.8, values below 0.2 transmit, below 0.5 reflect, below 0.9 bounce diffusely, and the
        // rest are absorbed.
        const double xi = nextRenderRandomUnit();
        if (r.transmit > xi) {
            if (transmitPhoton(photon, hit, r.transmit, faceDirOnRefraction)) {
                photon.causticPath = photon.causticPath || photon.firstBounce;
            }
            continue;
        }
        if (xi < r.transmit + r.reflect) {
            photon.causticPath = photon.causticPath || photon.firstBounce;
            reflectPhoton(photon, hit);
            continue;
        }
        if (xi >= (r.transmit + r.reflect) + (1.0 - r.transmit - r.reflect) * largest) {
            // Absorbed.
            if (photon.causticPath) {
                // The simple calculation sends caustic photons to the global map instead, if that
                // accepts them. With caustics off they are dropped.
                if (caustics && !simpleCalculation) {
                    depositPhoton(caustic, hit.point, photon);
                } else if (caustics && toGlobal) {
                    depositPhoton(global, hit.point, photon);
                }
            } else if (toGlobal) {
                depositPhoton(global, hit.point, photon);
            }
            return;
        }
        // A diffuse bounce.
        if (photon.causticPath) {
            if (caustics && !simpleCalculation) {
                depositPhoton(caustic, hit.point, photon);
            } else if (caustics && toGlobal) {
                depositPhoton(global, hit.point, photon);
            }
        } else if (toGlobal) {
            depositPhoton(global, hit.point, photon);
        }
        // Reset after the deposit above, which still needs the old state to choose the map.
        photon.causticPath = false;
        photon.firstBounce = false;
        for (int i = 0; i < 3; ++i) {
            // Dividing by `largest` makes up for the photons absorbed with that probability, and
            // 0.95 removes a further 5 percent per bounce. Diffuse 0.8, 0.4, 0.2 gives factors
            // 0.95, 0.475, 0.2375. `largest` cannot be 0 here, as the absorption test then catches
            // the photon.
            photon.power[i] *= 0.95 / largest * s.diffuse[i];
        }
        photon.direction = diffuseDirection(photon.direction, hit.shadingNormal);
        photon.origin = hit.point + tolerance * photon.direction;
    }
}

// Ends at the first hit that neither transmits nor reflects, and deposits there only after a
// specular event. Photons arriving directly are discarded, since the global pass handles them.
void QxRenderScene::traceCausticPhoton(QxPhotonPath& photon, QxPhotonList& caustic) const {
    PhotonHit hit;
    for (int bounce = 1; bounce <= maximumPhotonBounces; ++bounce) {
        if (!findPhotonHit(*this, photon.origin, photon.direction, 0, hit)) {
            return;
        }
        applyDistanceFactor(photon, hit);
        const Roulette r = rouletteOf(hit.sample);
        const double xi = nextRenderRandomUnit();
        if (r.transmit > xi) {
            if (transmitPhoton(photon, hit, r.transmit, faceDirOnRefraction)) {
                photon.causticPath = true;
            }
            continue;
        }
        if (xi < r.transmit + r.reflect) {
            photon.causticPath = true;
            reflectPhoton(photon, hit);
            continue;
        }
        if (photon.causticPath) {
            depositPhoton(caustic, hit.point, photon);
        }
        return;
    }
}

// Belongs between the last deposit and the first gathering ray. One-level distribution balances
// just the caustic map; with both modes off nothing is touched.
void QxRenderScene::balancePhotonMaps() {
    if (photonGlobalIllumination) {
        if (globalPhotonMap) {
            globalPhotonMap->balance();
        }
    } else if (!oneLevelDistribution) {
        return;
    }
    if (causticPhotonMap) {
        if (causticPhotonMap->getCount() > 0) {
            causticPhotonMap->balance();
        } else {
            // gatherPhotonRay checks for a null map and so skips the caustic estimate.
            causticPhotonMap.reset();
        }
    }
}

// Returns whether a surface was hit. `rgb` is filled either way, which lets the recursive calls
// ignore the result, but `hitPoint` is written only on a hit. `weight` is the share this ray still
// contributes to the first one.
bool QxRenderScene::gatherPhotonRay(const Qx3DPoint& origin, const Qx3DPoint& direction, int level,
                                    double weight, double rgb[3], Qx3DPoint& hitPoint) const {
    PhotonHit hit;
    if (!findPhotonHit(*this, origin, direction, level == 2 ? maxRayLevel : level, hit)) {
        if (celestialLightType == 1) {
            for (int i = 0; i < 3; ++i) {
                rgb[i] = backgroundColor[i];
            }
            if (background) {
                background->getColor(rgb[0], rgb[1], rgb[2], origin, direction, level);
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                rgb[i] = ambientColor[i];
            }
        }
        return false;
    }
    hitPoint = hit.point;
    const QxSurfaceSample& s = hit.sample;
    const double q = (hit.point - origin).squaredLength() * inverseSquaredSearchRadius;
    // Up to ten times more photons for hits close to the ray's origin.
    const int count = q <= 1.0 ? static_cast<int>((10.0 - 9.0 * std::sqrt(q)) * photonsPerEstimate)
                               : photonsPerEstimate;
    float irradiance[3] = {0.0f, 0.0f, 0.0f};
    if (globalPhotonMap) {
        globalPhotonMap->estimateIrradiance(count, hit.point, hit.shadingNormal, irradiance);
    }
    if (causticPhotonMap) {
        float more[3];
        causticPhotonMap->estimateIrradiance(causticPhotonsPerEstimate, hit.point,
                                             hit.shadingNormal, more);
        for (int i = 0; i < 3; ++i) {
            irradiance[i] += more[i];
        }
    }
    for (int i = 0; i < 3; ++i) {
        rgb[i] = static_cast<double>(s.diffuse[i]) * irradiance[i];
    }
    // Ends the recursion by depth or by too small a share; the negated comparison also stops on a
    // weight that is not a number.
    if (level > 2 || !(weight > 0.005)) {
        return true;
    }
    double reflected[3] = {0.0, 0.0, 0.0};
    const double reflectWeight = s.reflectance * weight;
    if (reflectWeight > 0.005) {
        const Qx3DPoint d = reflectDirection(direction, hit.shadingNormal, hit.geometricNormal);
        double back[3];
        Qx3DPoint ignored;
        gatherPhotonRay(hit.point + 0.005 * d, d, level + 1, reflectWeight, back, ignored);
        for (int i = 0; i < 3; ++i) {
            reflected[i] = s.reflectionColor[i] * back[i] * s.reflectance;
        }
    }
    bool totalReflection = false;
    const double transmitWeight = (1.0 - s.opacity) * weight;
    if (transmitWeight > 0.005) {
        Qx3DPoint d = direction;
        if (std::fabs(s.refractiveIndex - 1.0) > 0.005) {
            Qx3DPoint out;
            totalReflection = !refractDirection(direction, hit.reportedShadingNormal,
                                                s.refractiveIndex, faceDirOnRefraction, out);
            // At the ray level limit a totally reflected ray carries on straight ahead instead of
            // taking the mirrored direction.
            if (!totalReflection || level < maxRayLevel) {
                d = out;
            }
        }
        double back[3];
        Qx3DPoint ignored;
        gatherPhotonRay(hit.point + 0.005 * d, d, level + 1, transmitWeight, back, ignored);
        for (int i = 0; i < 3; ++i) {
            // Total reflection returns all the light, so neither transparency nor diffuse colour
            // dims it. The separate mirror part is then left out below, as it would count the
            // reflection twice.
            rgb[i] += totalReflection ? back[i] : (1.0 - s.opacity) * s.diffuse[i] * back[i];
        }
    }
    if (!totalReflection) {
        for (int i = 0; i < 3; ++i) {
            rgb[i] += reflected[i];
        }
    }
    return true;
}
