// Shadow rays and the gathering of the lights that reach a point.

#include "render/engine/QxLightList.h"
#include "render/engine/QxQuadRefinement.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderScratch.h"
#include "render/engine/QxSectionPlaneCut.h"
#include "render/primitives/QxAbstractRenderLight.h"
#include "render/primitives/QxRayPrimitive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double startOffset = 0.0005;
constexpr double sampleEnd = 0.9995;
constexpr double crossingSeparation = 0.0005;
constexpr double restartStep = 5e-5;

// One counted crossing of a shadow ray.
struct ShadowCrossing {
    const QxRayPrimitive* primitive;
    double t;
    Qx3DPoint shadingNormal;
    Qx3DPoint geometricNormal;
};

using ShadowCrossingList = std::vector<ShadowCrossing>;
// The Loop micro-triangles that a shadow segment meets: t and the
// primitive's index.
using ShadowMicroHit = std::pair<double, std::int32_t>;
using ShadowMicroHitList = std::vector<ShadowMicroHit>;
using SamplePointList = std::vector<Qx3DPoint>;
using SampleColorList = std::vector<std::array<double, 3>>;

bool allBelow(const double v[3], double limit) {
    return v[0] < limit && v[1] < limit && v[2] < limit;
}

// Whether a shadow segment takes a crossing's transmission as its own
// (else a crossing that is not clear through blocks it): with transparent
// shadows, or under the caustics rule where the crossing does not refract.
bool takesCrossingTransmission(bool causticsMode, bool transparentShadows, double refractiveIndex) {
    return causticsMode ? refractiveIndex < 1.000001 : transparentShadows;
}

// The three channels of a transmission, element by element: std::copy's
// memmove is a call of its own inside the walks' AVX2 bodies.
void copyChannels(const double from[3], double to[3]) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

void toFloats(const double in[3], float out[3]) {
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<float>(in[k]);
    }
}

} // namespace

bool QxRenderScene::findBlockingCrossing(const QxLightRayQuery& query, double transmission[3],
                                        bool causticsMode) const {
    // Every crossing stops the light, so the first one met ends the segment
    // and nothing is counted: the walks need no order. A blocked segment
    // leaves in transmission what the ordered walk would (the crossing's 0
    // where it may transmit, else the 1 it started from).
    // askCasts: whether to ask the primitive if it casts shadows (the boxed
    // primitives' search does not where every primitive does).
    const auto blocks = [&](const QxRayPrimitive* primitive, bool askCasts) {
        if (askCasts && !primitive->castsShadow()) {
            return false;
        }
        QxLightCrossing crossing;
        copyChannels(transmission, crossing.transmission);
        if (!primitive->intersectLightRay(query, crossing) || !(crossing.t <= 1.0)) {
            return false;
        }
        if (takesCrossingTransmission(causticsMode, transShadow, crossing.refractiveIndex)) {
            copyChannels(crossing.transmission, transmission);
        }
        return true;
    };
    // The triangle hierarchy's triangles first, triangle figures' among
    // them: a triangle's geometric test is its primitive's (a figure's
    // without its texture's cut-out, which only takes hits away), so only a
    // triangle it hits is asked, and one sure to block there (a plain opaque
    // mesh triangle's or figure's) is not asked at all; then the boxed
    // primitives the hierarchy does not hold (no figure is asked twice).
    const Qx3DPoint& origin = query.origin;
    const Qx3DPoint& segment = query.segment;
    const QxTriangleBvh& bvh = triangleHierarchy.getBvh();
    if (!bvh.empty() && bvh.search(origin, segment, 1.0, [&](std::size_t i) {
            if (!triangleHierarchy.crossesSegment(i, origin, segment))
                return false;
            if (!triangleHierarchy.blocksLightOnGeometry(i))
                return blocks(triangleHierarchy.getPrimitive(i), true);
            // The refractive index only where the rule reads it.
            if (causticsMode ? takesCrossingTransmission(
                                   true, transShadow, triangleHierarchy.crossingRefractiveIndex(i))
                             : transShadow)
                transmission[0] = transmission[1] = transmission[2] = 0.0;
            return true;
        })) {
        return true;
    }
    const QxPrimitiveBoxHierarchy& boxes = getNearestBoxes();
    if (boxes.empty()) {
        return false;
    }
    return boxes.search(origin, segment, 1.0, [&](std::int32_t index, const void* object) {
        // An item's object is its primitive (buildPrimitiveBoxes), whose
        // line the walk has started loading.
        return blocks(object != nullptr ? static_cast<const QxRayPrimitive*>(object)
                                        : primitives[static_cast<std::size_t>(index)],
                      !everyPrimitiveCastsShadow);
    });
}

bool QxRenderScene::traceShadowRay(const Qx3DPoint& lightSegment, double transmission[3],
                                   const Qx3DPoint& rayOrigin, const Qx3DPoint& direction,
                                   const float lightColor[3], bool atInfinity) const {
    transmission[0] = transmission[1] = transmission[2] = 1.0;
    Qx3DPoint origin = rayOrigin;
    Qx3DPoint segment = atInfinity ? direction * sceneDiagonal : lightSegment;
    if (sectionPlaneOn &&
        cutBySectionPlane(sectionPlane, origin, segment) == QxSectionCut::hidden) {
        return true;
    }
    const bool causticsMode = (photonGlobalIllumination || oneLevelDistribution) && caustics;
    const auto quasi = static_cast<std::uint8_t>(quasiCaustics ? 1 : 0);
    const auto infinite = static_cast<std::uint8_t>(atInfinity ? 1 : 0);
    const QxLightRayQuery query{
        origin, segment, direction, lightColor, infinite, quasi, &quasiCausticsStrength};
    if (anyCrossingBlocks) {
        return !findBlockingCrossing(query, transmission, causticsMode);
    }
    return traceCrossingsInOrder(query, transmission, causticsMode);
}

bool QxRenderScene::traceCrossingsInOrder(const QxLightRayQuery& query, double transmission[3],
                                          bool causticsMode) const {
    const Qx3DPoint& origin = query.origin;
    const Qx3DPoint& segment = query.segment;
    const Qx3DPoint& direction = query.lightDirection;
    const float* const lightColor = query.lightColor;
    const bool atInfinity = query.atInfinity != 0;
    QxScratchLease<ShadowCrossingList> crossings;
    crossings->clear();
    bool anyVolume = false;
    // A crossing within the separation of any crossing already counted is the
    // same one found again (the two triangles of a shared edge, the walk's
    // order notwithstanding).
    auto counted = [&](double t) {
        return std::any_of(crossings->begin(), crossings->end(), [t](const ShadowCrossing& c) {
            return std::fabs(t - c.t) < crossingSeparation;
        });
    };
    // False when the light is blocked.
    auto cross = [&](const QxRayPrimitive* primitive) {
        if (!primitive->castsShadow()) {
            return true;
        }
        const bool repeat = primitive->hasMultipleHits();
        double from = 0.0;
        for (;;) {
            QxLightCrossing crossing;
            std::copy(transmission, transmission + 3, crossing.transmission);
            crossing.t = from;
            if (!primitive->intersectLightRay(query, crossing) || !(crossing.t <= 1.0)) {
                break;
            }
            const double* trial = crossing.transmission;
            const double t = crossing.t;
            const double refraction = crossing.refractiveIndex;
            if (!counted(t)) {
                const bool mayTransmit =
                    takesCrossingTransmission(causticsMode, transShadow, refraction);
                if (mayTransmit) {
                    std::copy(trial, trial + 3, transmission);
                    if (allBelow(transmission, 0.005)) {
                        return false;
                    }
                } else {
                    if (!(trial[0] >= 0.995 && trial[1] >= 0.995 && trial[2] >= 0.995 &&
                          refraction <= 1.000001)) {
                        return false;
                    }
                    std::copy(trial, trial + 3, transmission);
                }
                crossings->push_back(
                    {primitive, t, crossing.shadingNormal, crossing.geometricNormal});
                anyVolume = anyVolume || primitive->hasVolumeShadow();
            }
            // A primitive that ignores the restart point would repeat forever.
            if (!repeat || t < from) {
                break;
            }
            from = t + restartStep;
        }
        return true;
    };
    // The hierarchy's triangles that the segment meets, taken in order of t
    // (so that a crossing on a shared edge counts once), handed out while the
    // walk goes on, so that a blocking crossing ends it; then the other
    // primitives in the order the segment enters their boxes (triangle
    // figures among them: those go by their boxes, not with the others).
    if (!triangleHierarchy.onlyFigures()) {
        QxScratchLease<ShadowMicroHitList> hits;
        if (!triangleHierarchy.getBvh().walkInOrder(
                origin, segment, 1.0, *hits,
                [&](std::size_t i, double& t) {
                    return !triangleHierarchy.isFigure(i) &&
                           triangleHierarchy.hitsTriangle(i, origin, segment, t) && t <= 1.0;
                },
                [&](double, std::int32_t index) {
                    return cross(primitives[static_cast<std::size_t>(index)]);
                })) {
            return false;
        }
    }
    {
        QxScratchLease<ShadowMicroHitList> pending;
        if (!primitiveBoxes.walkInOrder(origin, segment, 1.0, *pending, [&](std::int32_t index) {
                return cross(primitives[static_cast<std::size_t>(index)]);
            })) {
            return false;
        }
    }
    if (!anyVolume) {
        return true;
    }

    // Volume shadows: the stretches the ray spends inside each volume.
    // Stable, in place and without a buffer: equal distances keep their order
    // of discovery.
    ShadowCrossingList& list = *crossings;
    for (std::size_t i = 1; i < list.size(); ++i) {
        for (std::size_t j = i; j > 0 && list[j].t < list[j - 1].t; --j) {
            std::swap(list[j], list[j - 1]);
        }
    }
    double absorption[3];
    for (int k = 0; k < 3; ++k) {
        absorption[k] = 1.0 - transmission[k];
    }
    QxScratchLease<QxMediaList> inside;
    inside->clear();
    Qx3DPoint previous = origin;
    for (const ShadowCrossing& crossing : *crossings) {
        const Qx3DPoint at = origin + segment * crossing.t;
        const QxMaterial* crossedMaterial = crossing.primitive->getMaterial();
        bool sameFound = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < inside->size(); ++i) {
            const QxRayPrimitive* volume = (*inside)[i];
            bool stay = false;
            volume->getVolumeShadow(absorption, stay, crossing.primitive, at,
                                    crossing.shadingNormal, crossing.geometricNormal, lightColor,
                                    previous, direction, atInfinity);
            sameFound = sameFound || volume->getMaterial() == crossedMaterial;
            if (stay) {
                (*inside)[kept++] = volume;
            }
        }
        inside->resize(kept);
        if (!sameFound && crossing.primitive->hasVolumeShadow()) {
            // Entering: asked at the crossing itself, so nothing outside counts.
            bool stay = false;
            crossing.primitive->getVolumeShadow(absorption, stay, crossing.primitive, at,
                                                crossing.shadingNormal, crossing.geometricNormal,
                                                lightColor, at, direction, atInfinity);
            if (stay) {
                inside->push_back(crossing.primitive);
            }
        }
        previous = at;
    }
    const Qx3DPoint end = origin + segment;
    for (const QxRayPrimitive* volume : *inside) {
        bool stay = false;
        volume->getVolumeShadow(absorption, stay, nullptr, end, -direction, -direction, lightColor,
                                previous, direction, atInfinity);
    }
    for (int k = 0; k < 3; ++k) {
        transmission[k] = 1.0 - absorption[k];
    }
    return transmission[0] > 0.001 || transmission[1] > 0.001 || transmission[2] > 0.001;
}

void QxRenderScene::gatherDirectLights(const Qx3DPoint& point, QxLightList& out) const {
    out.clear();
    for (const QxAbstractRenderLight* light : lights) {
        bool atInfinity = false;
        Qx3DPoint v;
        if (!light->getDirectionTo(atInfinity, v, point)) {
            continue;
        }
        float lightColor[3];
        double intensity = 0.0;
        if (!light->getIllumination(lightColor, intensity, point, point, 1)) {
            continue;
        }
        double color[3];
        for (int k = 0; k < 3; ++k) {
            color[k] = lightColor[k] * intensity;
        }
        const Qx3DPoint direction = v.normalized();
        if (light->isShadowing()) {
            float reaching[3];
            toFloats(color, reaching);
            const Qx3DPoint offset = v * startOffset;
            double transmission[3];
            if (!traceShadowRay(atInfinity ? v : v - offset, transmission, point + offset,
                                direction, reaching, atInfinity)) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                color[k] *= transmission[k];
            }
        }
        out.add(v, direction, color, atInfinity);
    }
}

namespace {

// What one sample position of a sampled light delivers at a point, after its
// shadow ray when shadows apply (0 when blocked or unlit).
void sampleLightPosition(const QxRenderScene& scene, const QxAbstractRenderLight& light,
                         const Qx3DPoint& position, int sampleCount, const Qx3DPoint& point,
                         bool atInfinity, bool shadows, const double* fixedLight,
                         double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    if (fixedLight != nullptr) {
        std::copy(fixedLight, fixedLight + 3, out);
    } else {
        float lightColor[3];
        double intensity = 0.0;
        if (!light.getIllumination(lightColor, intensity, point, position, sampleCount)) {
            return;
        }
        for (int k = 0; k < 3; ++k) {
            out[k] = lightColor[k] * intensity;
        }
    }
    if (!shadows) {
        return;
    }
    float reaching[3];
    toFloats(out, reaching);
    const Qx3DPoint d = position - point;
    double transmission[3];
    if (!scene.traceShadowRay(d * sampleEnd, transmission, point + d * startOffset, d.normalized(),
                              reaching, atInfinity)) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        out[k] *= transmission[k];
    }
}

} // namespace

void QxRenderScene::computeLightsAtPoint(const Qx3DPoint& point, QxLightList& out) const {
    out.clear();
    const bool shadowsOn = photonGlobalIllumination || shadowing;
    QxScratchLease<SamplePointList> samples;
    QxScratchLease<SampleColorList> sampleColors;
    for (const QxAbstractRenderLight* light : lights) {
        bool atInfinity = false;
        Qx3DPoint v;
        if (!light->getDirectionTo(atInfinity, v, point)) {
            continue;
        }
        const bool shadows = shadowsOn && light->isShadowing();
        bool lineOrArea = false;
        if (light->isSampled(lineOrArea)) {
            samples->clear();
            int rows = 0;
            if (light->getSamplePoints(*samples, rows, point)) {
                const auto count = static_cast<int>(samples->size());
                const int columns = rows > 0 ? count / rows : 0;
                if (count > 1 && rows >= 2 && columns >= 2 && rows * columns == count) {
                    double fixed[3];
                    const double* fixedLight = nullptr;
                    if (!lineOrArea) {
                        float lightColor[3];
                        double intensity = 0.0;
                        if (!light->getIllumination(lightColor, intensity, point, (*samples)[0],
                                                    count)) {
                            continue;
                        }
                        for (int k = 0; k < 3; ++k) {
                            fixed[k] = lightColor[k] * intensity;
                        }
                        fixedLight = fixed;
                    }
                    sampleColors->resize(samples->size());
                    for (std::size_t j = 0; j < samples->size(); ++j) {
                        sampleLightPosition(*this, *light, (*samples)[j], count, point, atInfinity,
                                            shadows, fixedLight, (*sampleColors)[j].data());
                    }
                    const std::size_t first = out.size();
                    for (int i = 0; i + 1 < rows; ++i) {
                        for (int k = 0; k + 1 < columns; ++k) {
                            const std::size_t at[4] = {
                                static_cast<std::size_t>(i * columns + k),
                                static_cast<std::size_t>(i * columns + k + 1),
                                static_cast<std::size_t>((i + 1) * columns + k),
                                static_cast<std::size_t>((i + 1) * columns + k + 1)};
                            double cornerColors[4][3];
                            Qx3DPoint corners[4];
                            Qx3DPoint centre;
                            for (int c = 0; c < 4; ++c) {
                                std::copy((*sampleColors)[at[c]].begin(),
                                          (*sampleColors)[at[c]].end(), cornerColors[c]);
                                corners[c] = (*samples)[at[c]];
                                centre += corners[c];
                            }
                            double cell[3];
                            sampleAreaLightQuad(cell, cornerColors, corners, *light, atInfinity,
                                                count, point, 1, fixedLight);
                            const Qx3DPoint toCell = centre * 0.25 - point;
                            out.add(toCell, toCell.normalized(), cell, atInfinity);
                        }
                    }
                    out.scaleFrom(first, static_cast<double>(count) /
                                             (static_cast<double>(rows - 1) * (columns - 1)));
                    continue;
                }
            }
        }
        // A single direction (also a sampled light with one sample or none).
        float lightColor[3];
        double intensity = 0.0;
        if (!light->getIllumination(lightColor, intensity, point, point, 1)) {
            continue;
        }
        double color[3];
        for (int k = 0; k < 3; ++k) {
            color[k] = lightColor[k] * intensity;
        }
        const Qx3DPoint direction = v.normalized();
        if (shadows) {
            float reaching[3];
            toFloats(color, reaching);
            const Qx3DPoint offset = v * startOffset;
            double transmission[3];
            if (!traceShadowRay(atInfinity ? v : v - offset, transmission, point + offset,
                                direction, reaching, atInfinity)) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                color[k] *= transmission[k];
            }
        }
        out.add(v, direction, color, atInfinity);
    }
}

void QxRenderScene::sampleAreaLightQuad(double color[3], const double cornerColors[4][3],
                                        const Qx3DPoint corners[4],
                                        const QxAbstractRenderLight& light, bool atInfinity,
                                        int sampleCount, const Qx3DPoint& point, int depth,
                                        const double* fixedLight) const {
    const double spread = quadColourSpread(cornerColors);
    const int limit = std::min(areaLightPrecision, maxAreaLightPrecision);
    if (depth > limit || spread < 0.003) {
        quadColourMean(color, cornerColors);
        return;
    }
    const Qx3DPoint m01 = (corners[0] + corners[1]) * 0.5;
    const Qx3DPoint m02 = (corners[0] + corners[2]) * 0.5;
    const Qx3DPoint m13 = (corners[1] + corners[3]) * 0.5;
    const Qx3DPoint m23 = (corners[2] + corners[3]) * 0.5;
    const Qx3DPoint centre = (m02 + m13) * 0.5;
    const Qx3DPoint* fresh[5] = {&m01, &m02, &m13, &m23, &centre};
    double c[5][3];
    const bool shadows = (photonGlobalIllumination || shadowing) && light.isShadowing();
    for (int i = 0; i < 5; ++i) {
        sampleLightPosition(*this, light, *fresh[i], sampleCount, point, atInfinity, shadows,
                            fixedLight, c[i]);
    }
    refineQuadQuarters(color, cornerColors, c, corners, m01, m02, m13, m23, centre,
                       [&](double result[3], const double sub[4][3], const Qx3DPoint quarter[4]) {
                           sampleAreaLightQuad(result, sub, quarter, light, atInfinity,
                                               sampleCount, point, depth + 1, fixedLight);
                       });
}
