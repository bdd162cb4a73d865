// Recursive tracing: image, segment, secondary and gather rays, glossy
// sampling and the volumes a ray passes through.

#include "geometry/Qx3DSegment.h"
#include "render/engine/QxQuadRefinement.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderScratch.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxRenderBackground.h"
#include "render/primitives/QxSurfaceSample.h"

#include <algorithm>
#include <cmath>

namespace {

// Rays of lower weight than this spawn no further rays, which together with the level limit ends
// the recursion.
constexpr double weightCutOff = 0.005;
// The offsets move the start of a new ray along its own direction, so that it does not find the
// surface it has just left.
constexpr double reflectedOffset = 0.005;
constexpr double transmittedOffset = 0.0005;
constexpr double imageTransmittedOffset = 0.005;
constexpr double blurOffset = 0.0005;
// A ray almost parallel to the surface can give a tiny positive product through rounding; the
// margin keeps its normals from being flipped.
constexpr double backFaceMargin = 5e-5;
constexpr double refractionThreshold = 1.00005;
constexpr double grazingLimit = 0.0087265;
constexpr double blurSpread = 0.075;
constexpr double opaqueVolume = 0.999;
constexpr double imageTransparencyLimit = 0.99995;
constexpr double blurThreshold = 0.005;

// A hit as the nearest-hit queries give it.
struct TraceHit {
    // Null means the ray hit nothing, and the other members are then not read.
    const QxRayPrimitive* primitive = nullptr;
    Qx3DPoint point;
    Qx3DPoint shadingNormal;
    Qx3DPoint geometricNormal;
    QxSurfaceSample sample;
    QxMaterial* material = nullptr;
    // Released straight after shading, before any secondary ray is traced, so a deep recursion
    // does not hold one context per level.
    std::unique_ptr<QxHitContext> context;
};

// How the ray that found the hit continues.
struct TraceRules {
    // Selects the tests in continueFromHit: an image ray compares the surface's own reflectance
    // and opacity with the limits, other rays compare values scaled by their weight.
    bool imageRay = false;
    int level = 0;
    double weight = 1.0;
    // Set for the rays of a glossy fan, so that a rough surface seen by one of them does not open
    // another fan.
    bool noBlur = false;
};

// The mirrored ray, laid just above the surface when it would run below it.
Qx3DPoint reflectedDirection(const Qx3DPoint& d, const Qx3DPoint& shadingNormal,
                             const Qx3DPoint& geometricNormal, double c) {
    // c must be the dot product of this same normal with d. For d = (0, 0, -1), normal (0, 0, 1)
    // and c = -1 the result is (0, 0, 1).
    Qx3DPoint r = d - shadingNormal * (2.0 * c);
    // An interpolated shading normal can tilt the mirrored ray below the real surface. The double
    // cross product strips the normal part from d, and the remaining tangent is then raised by
    // grazingLimit.
    if (Qx3DPoint::dot(r, geometricNormal) < grazingLimit) {
        const Qx3DPoint tangent =
            Qx3DPoint::cross(Qx3DPoint::cross(geometricNormal, d), geometricNormal).normalized();
        r = (tangent + geometricNormal * grazingLimit).normalized();
    }
    return r;
}

// The bent (or straight) transmitted direction. k starts as N0 . d with the
// unflipped shading normal; tir is set under total internal reflection.
struct Transmission {
    Qx3DPoint direction;
    // Also true under total reflection; it is false only when the ray goes straight on.
    bool refracting = false;
    bool totalReflection = false;
};

Transmission transmittedDirection(const Qx3DPoint& d, const Qx3DPoint& n0, double index,
                                  bool faceDirection, bool belowMaxLevel) {
    Transmission out;
    out.direction = d;
    // At or below the threshold the direction stays d and refracting stays false, which later lets
    // continueFromHit lower alpha.
    if (!(index > refractionThreshold)) {
        return out;
    }
    out.refracting = true;
    double k = Qx3DPoint::dot(n0, d);
    double eta = 1.0 / index;
    Qx3DPoint normal = n0;
    // A non-negative product means the ray leaves through the back of the surface. Normal and k
    // are turned so that the formula below sees the same configuration as on entry. With
    // faceDirection the ratio is inverted on leaving; without it both sides bend as on entry, and
    // since the index exceeds 1 disc then cannot become negative.
    if (k >= 0.0) {
        eta = faceDirection ? index : 1.0 / index;
        normal = -n0;
        k = -k;
    }
    // Leaving an index of 1.5 with faceDirection gives 1 / 2.25 - 1 + k * k, or k * k - 0.556. The
    // ray is therefore totally reflected once the size of k falls below about 0.745.
    const double disc = 1.0 / (eta * eta) - 1.0 + k * k;
    if (disc < 0.0) {
        out.totalReflection = true;
        out.direction = belowMaxLevel ? d - normal * (2.0 * k) : d;
        return out;
    }
    // For unit d and normal the result has unit length again, so callers use it without
    // normalizing.
    out.direction = (d - normal * (k + std::sqrt(disc))) * eta;
    return out;
}

// The four corner directions of a glossy ray around r.
void blurCornerDirections(const Qx3DPoint& r, const Qx3DPoint& normal, double roughness,
                          double spread, Qx3DPoint corners[4]) {
    // r and the normal are parallel when the ray is mirrored straight back, and the cross product
    // is then zero. The z axis and after it the x axis serve as replacements, since r cannot be
    // parallel to both.
    Qx3DPoint l = Qx3DPoint::cross(r, normal);
    if (l == Qx3DPoint()) {
        l = Qx3DPoint::cross(r, Qx3DPoint(0.0, 0.0, 1.0));
        if (l == Qx3DPoint()) {
            l = Qx3DPoint::cross(r, Qx3DPoint(1.0, 0.0, 0.0));
        }
    }
    // l and m are perpendicular to r and, for a unit r, equally long. A spread of 1 with roughness
    // 0.2 gives 0.015 for each.
    l.setLength(spread * blurSpread * roughness);
    const Qx3DPoint m = Qx3DPoint::cross(l, r);
    // The order matters: subdivideBlur takes 0-1, 0-2, 1-3 and 2-3 as the edges of the quad. The
    // corners are not unit vectors, so they are normalized before tracing.
    corners[0] = r - l - m;
    corners[1] = r - l + m;
    corners[2] = r + l - m;
    corners[3] = r + l + m;
}

// The plain background colour is written first, so getColor starts from it and it remains the
// result when there is no background object.
void missColor(const QxRenderScene& scene, const Qx3DPoint& origin, const Qx3DPoint& direction,
               int level, double color[3]) {
    for (int k = 0; k < 3; ++k) {
        color[k] = scene.backgroundColor[k];
    }
    if (scene.background != nullptr) {
        scene.background->getColor(color[0], color[1], color[2], origin, direction, level);
    }
}

// Steps from the hit on: back-face flip, volumes, shading, reflection,
// transparency, fog and the volume colour.
bool continueFromHit(const QxRenderScene& scene, TraceHit& hit, const Qx3DPoint& origin,
                     const Qx3DPoint& d, const TraceRules& rules, QxMediaList& media,
                     double color[3], double& alpha, Qx3DPoint& normalOut) {
    // The caller receives the normal as the surface gives it, before any flip towards the ray.
    normalOut = hit.shadingNormal;
    alpha = 1.0;
    Qx3DPoint ns = hit.shadingNormal;
    Qx3DPoint ng = hit.geometricNormal;
    // transmittedDirection reads from the sign of this unflipped normal whether the ray enters or
    // leaves, so it must not get ns.
    const Qx3DPoint n0 = ns;
    double c = Qx3DPoint::dot(ns, d);
    // The geometric normal decides for both normals, as the shading normal may lean to the other
    // side near a silhouette. c is negated along with them to remain the dot product of ns and d.
    if (Qx3DPoint::dot(ng, d) > backFaceMargin) {
        ns = -ns;
        ng = -ng;
        c = -c;
    }

    // gatherVolumeEffect changes media for what lies beyond the surface. A reflected ray stays on
    // the near side and needs the list from before that; a transmitted ray takes the updated one.
    QxScratchLease<QxMediaList> before;
    *before = media;
    double volumeColor[3], volumeOpacity[3];
    // The geometric normal goes to the volumes as the surface gives it: its
    // sign against the ray tells them whether the ray enters or leaves.
    const bool volume = scene.gatherVolumeEffect(*hit.primitive, hit.point, ns,
                                                 hit.geometricNormal, origin, d, media,
                                                 volumeColor, volumeOpacity);
    // Nothing behind such a volume can be seen, so shading, secondary rays and fog are all
    // skipped.
    if (volume && volumeOpacity[0] > opaqueVolume && volumeOpacity[1] > opaqueVolume &&
        volumeOpacity[2] > opaqueVolume) {
        std::copy(volumeColor, volumeColor + 3, color);
        hit.context.reset();
        return true;
    }

    QxSurfaceSample& sample = hit.sample;
    const int maxLevel = scene.getTracedMaxRayLevel();
    const bool belowMax = rules.level < maxLevel;
    double shadeWeight = rules.weight;
    bool allowed = false;
    // The weight is shared between the surface and what lies behind it: weight 0.5 at opacity 0.3
    // leaves 0.15 for shading and 0.35 for transmission. At the last level the surface is made
    // opaque instead, because no ray will follow to fill in the rest.
    if (belowMax) {
        shadeWeight = sample.opacity * rules.weight;
        allowed = rules.weight >= weightCutOff;
    } else {
        sample.opacity = 1.0;
        if (rules.imageRay) {
            sample.reflectance = 0.0;
        }
    }

    scene.shadeHit(color, *hit.primitive, hit.point, ns, origin, d, sample, hit.context.get(),
                   shadeWeight);
    hit.context.reset();

    if (allowed) {
        const double rho = sample.reflectance;
        // For a secondary ray of weight 0.2, a reflectance of 0.02 gives 0.004, which is below the
        // cut-off, so no reflected ray is traced. The same surface does reflect for an image ray.
        const bool reflect = rules.imageRay ? rho > weightCutOff : rho * rules.weight >= weightCutOff;
        if (reflect) {
            const Qx3DPoint r = reflectedDirection(d, ns, ng, c);
            double reflected[3] = {0.0, 0.0, 0.0};
            if (sample.roughness > 5e-5 && scene.reflectionBlur && !rules.noBlur) {
                Qx3DPoint corners[4];
                blurCornerDirections(r, ns, sample.roughness, scene.reflectionBlurSpread, corners);
                scene.traceBlurCorners(*before, reflected, hit.point, corners,
                                       scene.reflectionBlurPrecision, rules.level + 1);
            } else {
                double a = 0.0;
                Qx3DPoint n, p;
                QxMaterial* m = nullptr;
                // traceRay may change the list it is given. That is harmless here, as the snapshot
                // is not used again after this branch.
                scene.traceRay(hit.point + r * reflectedOffset, r, rules.level + 1,
                               rho * rules.weight, rules.noBlur, *before, reflected, a, n, p, m);
            }
            for (int k = 0; k < 3; ++k) {
                color[k] += rho * sample.reflectionColor[k] * reflected[k];
            }
        }

        // What shading did not take of the weight goes to the transmitted ray.
        const double wt = rules.imageRay ? 1.0 - sample.opacity : rules.weight - shadeWeight;
        const bool transmit =
            rules.imageRay ? sample.opacity < imageTransparencyLimit : wt > weightCutOff;
        if (transmit) {
            const Transmission t = transmittedDirection(d, n0, sample.refractiveIndex,
                                                        scene.faceDirOnRefraction, belowMax);
            // Under total reflection the transmitted ray carries the mirrored light and its colour
            // replaces everything gathered so far, the reflection above included.
            if (t.totalReflection) {
                color[0] = color[1] = color[2] = 0.0;
            }
            double transmitted[3] = {0.0, 0.0, 0.0};
            const double clear = 1.0 - sample.opacity;
            if (sample.roughness > 5e-5 && scene.transparencyBlur && !rules.noBlur) {
                Qx3DPoint corners[4];
                blurCornerDirections(t.direction, ns, sample.roughness,
                                     scene.transparencyBlurSpread, corners);
                scene.traceBlurCorners(media, transmitted, hit.point, corners,
                                       scene.transparencyBlurPrecision, rules.level + 1);
                for (int k = 0; k < 3; ++k) {
                    color[k] = t.totalReflection ? transmitted[k]
                                                 : color[k] + clear * transmitted[k];
                }
            } else {
                const double offset = rules.imageRay ? imageTransmittedOffset : transmittedOffset;
                double behind = 0.0;
                Qx3DPoint n, p;
                QxMaterial* m = nullptr;
                scene.traceRay(hit.point + t.direction * offset, t.direction, rules.level + 1, wt,
                               rules.noBlur, media, transmitted, behind, n, p, m);
                for (int k = 0; k < 3; ++k) {
                    color[k] = t.totalReflection
                                   ? transmitted[k]
                                   : color[k] + clear * transmitted[k] * sample.diffuse[k];
                }
                // Only a ray that passes straight through can reveal the empty background behind
                // this pixel. An image ray through a surface of opacity 0.4 with nothing behind it
                // has wt = 0.6, so alpha becomes 1 - 0.6 = 0.4. Bent and blurred rays leave alpha
                // at 1.
                if (!t.totalReflection && !t.refracting && behind < 1.0) {
                    alpha = 1.0 - (1.0 - behind) * wt;
                }
            }
        }
    }

    // Covers just the stretch from this ray's origin to its hit; secondary rays have already
    // fogged their own stretches. Density 0.1 over a length of 10 gives f = 1 - exp(-1), about
    // 0.63 of the way to backgroundColor.
    if (scene.fog && scene.fogDensity > 5e-5) {
        const double f = 1.0 - std::exp(-(hit.point - origin).length() * scene.fogDensity);
        for (int k = 0; k < 3; ++k) {
            color[k] += f * (scene.backgroundColor[k] - color[k]);
        }
    }
    // The volume lies between the origin and the hit, so it is laid over the fogged colour last.
    // volumeColor is added as it stands, without a further factor for opacity.
    if (volume) {
        for (int k = 0; k < 3; ++k) {
            color[k] = (1.0 - volumeOpacity[k]) * color[k] + volumeColor[k];
        }
    }
    return true;
}

} // namespace

// On a miss only color and alpha are written; depth, normal, hitPoint and material keep what the
// caller put there.
bool QxRenderScene::traceImageRay(double x, double y, double color[3], double& alpha,
                                  double& depth, Qx3DPoint& normal, Qx3DPoint& hitPoint,
                                  QxMaterial*& material) const {
    TraceHit hit;
    Qx3DPoint origin, direction;
    hit.primitive = findPrimaryHit(x, y, origin, direction, hit.point, hit.shadingNormal,
                                   hit.geometricNormal, hit.sample, hit.material, hit.context);
    if (hit.primitive == nullptr) {
        missColor(*this, origin, direction, 0, color);
        alpha = 0.0;
        return false;
    }
    hitPoint = hit.point;
    material = hit.material;
    depth = (hit.point - origin).length();
    // A lease keeps the entries of its last use, so the list must be emptied for the ray to start
    // outside every volume.
    QxScratchLease<QxMediaList> media;
    media->clear();
    TraceRules rules;
    rules.imageRay = true;
    return continueFromHit(*this, hit, origin, direction, rules, *media, color, alpha, normal);
}

// The segment supplies only a start and a direction. Its length is not passed on, so a hit beyond
// its end counts too.
bool QxRenderScene::traceSegmentRay(const Qx3DSegment& segment, double color[3], double& alpha,
                                    Qx3DPoint& normal, Qx3DPoint& hitPoint,
                                    QxMaterial*& material) const {
    const Qx3DPoint origin = segment.getStart();
    const Qx3DPoint direction = (segment.getEnd() - origin).normalized();
    QxScratchLease<QxMediaList> media;
    media->clear();
    return traceRay(origin, direction, 0, 1.0, false, *media, color, alpha, normal, hitPoint,
                    material);
}

// Recurses through continueFromHit, which calls back with a higher level and usually a smaller
// weight. media is changed in place, so a caller that needs its list afterwards must pass a copy.
bool QxRenderScene::traceRay(const Qx3DPoint& origin, const Qx3DPoint& direction, int rayLevel,
                             double weight, bool noBlur, QxMediaList& media, double color[3],
                             double& alpha, Qx3DPoint& normal, Qx3DPoint& hitPoint,
                             QxMaterial*& material) const {
    TraceHit hit;
    hit.primitive = findNearestHit(origin, direction, rayLevel, hit.point, hit.shadingNormal,
                                   hit.geometricNormal, hit.sample, hit.material, hit.context);
    if (hit.primitive == nullptr) {
        missColor(*this, origin, direction, rayLevel, color);
        alpha = 0.0;
        return false;
    }
    hitPoint = hit.point;
    material = hit.material;
    TraceRules rules;
    rules.level = rayLevel;
    rules.weight = weight;
    rules.noBlur = noBlur;
    return continueFromHit(*this, hit, origin, direction, rules, media, color, alpha, normal);
}

// A reduced counterpart of traceRay for gather rays: it recurses into itself, shades with
// shadeDirect and leaves out volumes, fog and glossy fans.
bool QxRenderScene::traceGatherRay(const Qx3DPoint& origin, const Qx3DPoint& d, int rayLevel,
                                   double weight, double color[3], Qx3DPoint& normal,
                                   Qx3DPoint& hitPoint) const {
    TraceHit hit;
    hit.primitive = findNearestHit(origin, d, rayLevel, hit.point, hit.shadingNormal,
                                   hit.geometricNormal, hit.sample, hit.material, hit.context);
    if (hit.primitive == nullptr) {
        // The colour is set on a miss as well, because finalGather adds it to the miss sum and the
        // recursive calls below use it without checking the result.
        if (celestialLightType == 1) {
            missColor(*this, origin, d, rayLevel, color);
        } else {
            for (int k = 0; k < 3; ++k) {
                color[k] = ambientColor[k];
            }
        }
        return false;
    }
    hitPoint = hit.point;
    normal = hit.shadingNormal;
    Qx3DPoint ns = hit.shadingNormal;
    Qx3DPoint ng = hit.geometricNormal;
    const Qx3DPoint n0 = ns;
    double c = Qx3DPoint::dot(ns, d);
    if (Qx3DPoint::dot(ng, d) > backFaceMargin) {
        ns = -ns;
        ng = -ng;
        c = -c;
    }
    QxSurfaceSample& sample = hit.sample;
    const bool belowMax = rayLevel < getTracedMaxRayLevel();
    double shadeWeight = weight;
    bool allowed = false;
    // Splits the weight between surface and transmission as continueFromHit does; the last level
    // is again treated as opaque.
    if (belowMax) {
        shadeWeight = sample.opacity * weight;
        allowed = weight >= weightCutOff;
    } else {
        sample.opacity = 1.0;
    }
    shadeDirect(*hit.primitive, color, sample, hit.point, ns, origin, d, hit.context.get());
    hit.context.reset();
    if (!allowed) {
        return true;
    }
    Qx3DPoint n, p;
    const double rho = sample.reflectance;
    if (rho * weight >= weightCutOff) {
        const Qx3DPoint r = reflectedDirection(d, ns, ng, c);
        double reflected[3] = {0.0, 0.0, 0.0};
        traceGatherRay(hit.point + r * reflectedOffset, r, rayLevel + 1, rho * weight, reflected,
                       n, p);
        for (int k = 0; k < 3; ++k) {
            color[k] += rho * sample.reflectionColor[k] * reflected[k];
        }
    }
    const double wt = weight - shadeWeight;
    if (wt > weightCutOff) {
        const Transmission t =
            transmittedDirection(d, n0, sample.refractiveIndex, faceDirOnRefraction, belowMax);
        double transmitted[3] = {0.0, 0.0, 0.0};
        traceGatherRay(hit.point + t.direction * transmittedOffset, t.direction, rayLevel + 1, wt,
                       transmitted, n, p);
        const double clear = 1.0 - sample.opacity;
        for (int k = 0; k < 3; ++k) {
            // Total reflection overwrites the surface colour and the reflection added above.
            color[k] = t.totalReflection ? transmitted[k]
                                         : color[k] + clear * transmitted[k] * sample.diffuse[k];
        }
    }
    return true;
}

void QxRenderScene::traceBlurCorners(const QxMediaList& media, double color[3],
                                     const Qx3DPoint& hitPoint, const Qx3DPoint corners[4],
                                     int precision, int rayLevel) const {
    double cornerColors[4][3];
    for (int i = 0; i < 4; ++i) {
        // Each corner ray needs its own copy, since traceRay alters the list and the next corner
        // must start in the same volumes.
        QxScratchLease<QxMediaList> copy;
        *copy = media;
        double alpha = 0.0;
        Qx3DPoint n, p;
        QxMaterial* m = nullptr;
        // The rays start again at full weight, so the weight of the ray that hit the rough surface
        // does not cut them short; the raised level still bounds the depth.
        traceRay(hitPoint + corners[i] * blurOffset, corners[i].normalized(), rayLevel, 1.0, true,
                 *copy, cornerColors[i], alpha, n, p, m);
    }
    subdivideBlur(color, cornerColors, media, hitPoint, corners, precision, blurThreshold,
                  rayLevel);
}

// Refines the quad only where its colours differ: once the spread is below the threshold or the
// depth is used up, the mean of the four corners is the result. Otherwise five new rays split it
// into quarters that reuse the known corner colours.
void QxRenderScene::subdivideBlur(double color[3], const double cornerColors[4][3],
                                  const QxMediaList& media, const Qx3DPoint& hitPoint,
                                  const Qx3DPoint corners[4], int depth, double threshold,
                                  int rayLevel) const {
    // Limits the caller's precision setting; recursive calls pass smaller values, so the limit
    // matters only at the first one.
    depth = std::min(depth, maxBlurPrecision);
    const double spread = quadColourSpread(cornerColors);
    if (spread < threshold || depth <= 0) {
        quadColourMean(color, cornerColors);
        return;
    }
    // The sum of two corners points the same way as their midpoint, and normalizing before the
    // trace removes the extra length. The centre is likewise the sum of all four corners.
    const Qx3DPoint e01 = corners[0] + corners[1];
    const Qx3DPoint e02 = corners[0] + corners[2];
    const Qx3DPoint e13 = corners[1] + corners[3];
    const Qx3DPoint e23 = corners[2] + corners[3];
    const Qx3DPoint centre = e02 + e13;
    // The colours in c follow this order, which is also the order in which the points are handed
    // to refineQuadQuarters.
    const Qx3DPoint fresh[5] = {e01, e02, e13, e23, centre};
    double c[5][3];
    for (int i = 0; i < 5; ++i) {
        QxScratchLease<QxMediaList> copy;
        *copy = media;
        double alpha = 0.0;
        Qx3DPoint n, p;
        QxMaterial* m = nullptr;
        traceRay(hitPoint + fresh[i] * blurOffset, fresh[i].normalized(), rayLevel, 1.0, true,
                 *copy, c[i], alpha, n, p, m);
    }
    refineQuadQuarters(color, cornerColors, c, corners, e01, e02, e13, e23, centre,
                       [&](double result[3], const double sub[4][3], const Qx3DPoint quarter[4]) {
                           subdivideBlur(result, sub, media, hitPoint, quarter, depth - 1,
                                         threshold, rayLevel);
                       });
}

// Keeps media as the list of volumes the ray is inside. Each volume reports through stay whether
// the ray remains in it past this hit. The result is true when at least one volume was evaluated,
// and the caller blends the volume colour only then.
bool QxRenderScene::gatherVolumeEffect(const QxRayPrimitive& primitive, const Qx3DPoint& hitPoint,
                                       const Qx3DPoint& shadingNormal,
                                       const Qx3DPoint& geometricNormal, const Qx3DPoint& origin,
                                       const Qx3DPoint& direction, QxMediaList& media,
                                       double volumeColor[3], double volumeOpacity[3]) const {
    for (int k = 0; k < 3; ++k) {
        volumeColor[k] = volumeOpacity[k] = 0.0;
    }
    bool evaluated = false;
    if (media.empty()) {
        evaluated = primitive.hasVolumeEffect();
        if (evaluated) {
            bool stay = false;
            primitive.getVolumeEffect(volumeColor, volumeOpacity, stay, &primitive, hitPoint,
                                      shadingNormal, geometricNormal, origin, direction, 0);
            if (stay) {
                media.push_back(&primitive);
            }
        }
    } else {
        evaluated = true;
        const QxMaterial* material = primitive.getMaterial();
        bool sameFound = false;
        // Compacts the list in place and keeps its order: if the first and third of three volumes
        // stay, the third moves to slot 1 and the list shrinks to two.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < media.size(); ++i) {
            const QxRayPrimitive* volume = media[i];
            bool stay = false;
            volume->getVolumeEffect(volumeColor, volumeOpacity, stay, &primitive, hitPoint,
                                    shadingNormal, geometricNormal, origin, direction, 0);
            // A listed volume with the hit primitive's material means the hit is taken as part of
            // that volume, so the primitive is not evaluated or entered a second time below.
            sameFound = sameFound || volume->getMaterial() == material;
            if (stay) {
                media[kept++] = volume;
            }
        }
        media.resize(kept);
        if (!sameFound && primitive.hasVolumeEffect()) {
            bool stay = false;
            primitive.getVolumeEffect(volumeColor, volumeOpacity, stay, &primitive, hitPoint,
                                      shadingNormal, geometricNormal, origin, direction, 0);
            if (stay) {
                media.push_back(&primitive);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        // The caller blends with 1 - opacity, which would turn negative for sums above 1.
        volumeOpacity[k] = std::clamp(volumeOpacity[k], 0.0, 1.0);
    }
    return evaluated;
}
