/*
 * Finds where rays cross a rational Bezier patch and turns the crossings into view hits and light
 * crossings. findHits does the search for both: it clips, evaluates the surface, drops trimmed or
 * holed points and sorts the rest by distance. intersect takes the nearest, or walks on while
 * cross materials refuse; intersectLightRay picks the first one beyond the t it was given, so
 * repeated calls step through the patch. The search lists are per thread and reused, so their
 * contents last only until the next search of the same kind.
 */
#include "render/primitives/QxNurbsPatchRayPrimitive.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxTrimRegion.h"
#include "geometry/Qx3DSegment.h"
#include "nurbs/QxBezierClipping.h"
#include "nurbs/QxRationalBezierPatch.h"
#include "nurbs/QxScratchBuffer.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxNurbsPatchTextures.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxTextureBump.h"

#include <algorithm>
#include <limits>

namespace {

// A bicubic patch's points fit on the stack.
using QxPatchPoints = QxScratchBuffer<Qx4DPoint, 16>;

QxRecordHeadSource patchHead(const QxNurbsSurfaceFigure& figure) {
    return {figure, QxRecordBox::worldRenderBox};
}

// The unit normal of the hit as the patch gives it.
Qx3DPoint patchNormal(const QxNurbsPatchHit& hit) {
    // The order U then V fixes which side the normal points to. Where the two derivatives are
    // parallel or vanish, the cross product is zero and gives no direction.
    return normalizedOrZero(Qx3DPoint::cross(hit.derivativeU, hit.derivativeV));
}

// Per-thread lists, cleared at every use: a warm thread allocates nothing.
std::vector<QxNurbsPatchHit>& viewRayHits() {
    thread_local std::vector<QxNurbsPatchHit> hits;
    return hits;
}

// Kept apart from the view-ray list, so a light ray traced while view hits are still being walked
// does not clear them.
std::vector<QxNurbsPatchHit>& shadowRayHits() {
    thread_local std::vector<QxNurbsPatchHit> hits;
    return hits;
}

} // namespace

QxNurbsPatchRayPrimitive::QxNurbsPatchRayPrimitive(int degreeU, int degreeV,
                                                   QxNurbsSurfaceFigure& figure, double tolerance,
                                                   bool trimmed, double uLowest, double uHighest,
                                                   double vLowest, double vHighest,
                                                   std::span<const Qx4DPoint> controlPoints,
                                                   std::pmr::memory_resource* arena)
    : control(arena != nullptr ? arena : std::pmr::get_default_resource()), degreeU(degreeU),
      degreeV(degreeV), uLow(static_cast<float>(uLowest)),
      uWidth(static_cast<float>(uHighest - uLowest)), vLow(static_cast<float>(vLowest)),
      vWidth(static_cast<float>(vHighest - vLowest)), tolerance(static_cast<float>(tolerance)),
      trimmed(trimmed), figure(&figure) {
    // Four floats per point, so a bicubic patch takes 64. getControlPointCount divides the size by
    // 4 and getControlPoint reads at 4 k, so the pushes must keep this layout.
    control.reserve(4 * controlPoints.size());
    for (const Qx4DPoint& p : controlPoints) {
        control.push_back(static_cast<float>(p.x));
        control.push_back(static_cast<float>(p.y));
        control.push_back(static_cast<float>(p.z));
        control.push_back(static_cast<float>(p.w));
    }
}

Qx4DPoint QxNurbsPatchRayPrimitive::getControlPoint(std::size_t k) const {
    const float* p = control.data() + 4 * k;
    return {p[0], p[1], p[2], p[3]};
}

void QxNurbsPatchRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                              double& minX, double& minY, double& minZ) const {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    maxX = maxY = maxZ = -infinity;
    minX = minY = minZ = infinity;
    for (std::size_t k = 0; k < getControlPointCount(); ++k) {
        const Qx4DPoint p = getControlPoint(k);
        // Back from homogeneous to Cartesian: (2, 4, 6, 2) gives (1, 2, 3). With positive weights
        // the patch lies in the convex hull of these points, so their box encloses it. Without
        // points the box stays inverted, maximum -infinity and minimum +infinity.
        const double inverse = 1.0 / p.w;
        const double x = p.x * inverse;
        const double y = p.y * inverse;
        const double z = p.z * inverse;
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        maxZ = std::max(maxZ, z);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        minZ = std::min(minZ, z);
    }
}

QxMaterial* QxNurbsPatchRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

void QxNurbsPatchRayPrimitive::findHits(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                        std::vector<QxNurbsPatchHit>& hits) const {
    hits.clear();
    const std::size_t count = getControlPointCount();
    QxPatchPoints points(count);
    for (std::size_t k = 0; k < count; ++k) {
        points[k] = getControlPoint(k);
    }
    const std::span<const Qx4DPoint> grid(points.data(), count);
    thread_local std::vector<double> candidatesU;
    thread_local std::vector<double> candidatesV;
    candidatesU.clear();
    candidatesV.clear();
    // The two candidate lists run in parallel: entry c of both is one parameter pair. Their order
    // does not matter, as the insertion below sorts the hits.
    if (!intersectLineWithBezierPatch(candidatesU, candidatesV, grid, degreeU, degreeV,
                                      static_cast<double>(tolerance),
                                      Qx3DSegment(origin, origin + direction))) {
        return;
    }
    const double length = direction.length();
    const Qx3DPoint unit = direction * (1.0 / length);
    // A world distance, compared with d, which is measured along the unit direction. With a
    // tolerance of 0.01, points up to 0.04 ahead are dropped along with those behind the origin.
    const double nearest = 4.0 * static_cast<double>(tolerance);
    const QxTrimRegion* region = trimmed ? figure->trimRegion.get() : nullptr;
    for (std::size_t c = 0; c < candidatesU.size(); ++c) {
        QxNurbsPatchHit hit;
        hit.u = candidatesU[c];
        hit.v = candidatesV[c];
        if (!evaluateRationalBezierPatch(hit.point, hit.derivativeU, hit.derivativeV, grid, degreeU,
                                         degreeV, hit.u, hit.v)) {
            continue;
        }
        const double d = Qx3DPoint::dot(hit.point - origin, unit);
        if (d <= nearest) {
            continue; // behind the origin, or the surface the ray leaves
        }
        // Maps the patch's own [0, 1] range to its rectangle in the figure: low 0.25, width 0.25
        // and u 0.5 give 0.375. The trim and texture tests need these figure parameters, so they
        // follow this step.
        hit.U = uLow + uWidth * static_cast<float>(hit.u);
        hit.V = vLow + vWidth * static_cast<float>(hit.v);
        if (region != nullptr && isTrimmedAway(*region, hit.U, hit.V)) {
            continue;
        }
        if (isNurbsPatchTextureHole(*figure, hit.U, hit.V)) {
            continue;
        }
        // Back to units of the direction as given: a point 6 away along a direction of length 2
        // has t = 3.
        hit.t = d / length;
        // Sorted insertion: distances 5, 2, 5 leave 2, 5. The callers depend on the order, as they
        // take the first entry that suits. Only exactly equal distances are merged.
        const auto at =
            std::lower_bound(hits.begin(), hits.end(), hit.t,
                             [](const QxNurbsPatchHit& kept, double t) { return kept.t < t; });
        if (at != hits.end() && at->t == hit.t) {
            continue; // one crossing per distance
        }
        hits.insert(at, hit);
    }
}

bool QxNurbsPatchRayPrimitive::intersect(const QxRay& viewRay, QxRayHit& viewHit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = viewHit;
    const auto& [origin, direction] = viewRay;
    std::vector<QxNurbsPatchHit>& hits = viewRayHits();
    findHits(origin, direction, hits);
    if (hits.empty()) {
        return false;
    }
    material = figure->getMaterial();
    const bool crossMaterials = hasMaterialEntry(material, &QxFunctionalMaterial::getCrossMaterial);
    if (!crossMaterials) {
        const QxNurbsPatchHit& hit = hits.front();
        sample.assign(copyRenderSample(material));
        sample.material = material;
        t = hit.t;
        shadingNormal = patchNormal(hit);
        // Turns the normal against the ray, so that it faces the ray's origin from either side of
        // the patch. geometricNormal is copied before the textures run, so bumps change the
        // shading normal alone.
        if (Qx3DPoint::dot(shadingNormal, direction) > 0.0) {
            shadingNormal = -shadingNormal;
        }
        geometricNormal = shadingNormal;
        applyNurbsPatchTextures(*figure, sample, shadingNormal, hit.derivativeU, hit.derivativeV,
                                hit.U, hit.V);
        return true;
    }
    // With cross-material entries the normal keeps the patch's orientation,
    // and a hit the entries refuse lets the ray on to the next one. Every
    // tried hit starts from the material's own sample.
    for (const QxNurbsPatchHit& hit : hits) {
        sample.assign(copyRenderSample(material));
        sample.material = material;
        shadingNormal = patchNormal(hit);
        geometricNormal = shadingNormal;
        applyNurbsPatchTextures(*figure, sample, shadingNormal, hit.derivativeU, hit.derivativeV,
                                hit.U, hit.V);
        // The entries' emission power is not taken back: the patch keeps its
        // own, and the emission flag follows the new colour with it.
        const double power = sample.getEmissionPower();
        if (applyCrossMaterials(patchHead(*figure), material, hit.point, origin, direction, sample,
                                shadingNormal)) {
            sample.setEmissionPower(power);
            // t is written only once a hit is accepted. When all are refused the method returns
            // false with t unchanged, though the sample and normals hold values from the last try.
            t = hit.t;
            return true;
        }
    }
    return false;
}

bool QxNurbsPatchRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                                 QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    const double length = segment.length();
    // Written as a negation so that a NaN length is refused too, before the division.
    if (!(length > 0.0)) {
        return false;
    }
    const Qx3DPoint unit = segment * (1.0 / length);
    std::vector<QxNurbsPatchHit>& hits = shadowRayHits();
    findHits(origin, unit, hits);
    // t comes in as a fraction of the segment, while the hits are world distances, as the search
    // ran on the unit direction. Length 10, t 0.3 and tolerance 0.01 give 3.04, so a crossing at 3
    // is passed over as already handled and one at 5 is taken, with t = 0.5.
    const double beyond = t * length + 4.0 * static_cast<double>(tolerance);
    const auto next = std::find_if(hits.begin(), hits.end(),
                                   [&](const QxNurbsPatchHit& hit) { return hit.t > beyond; });
    if (next == hits.end()) {
        return false;
    }
    const QxNurbsPatchHit& hit = *next;
    t = hit.t / length;
    shadingNormal = patchNormal(hit);
    if (Qx3DPoint::dot(shadingNormal, unit) > 0.0) {
        shadingNormal = -shadingNormal;
    }
    geometricNormal = shadingNormal;
    QxMaterial* material = figure->getMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    // The textures act on this state and not on the sample or the stored normal. They run before
    // crossLightAt, so that it starts from the textured filter, opacity and normal.
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    applyNurbsPatchLightTextures(*figure, state.filter, state.opacity, state.shadingNormal,
                                 hit.derivativeU, hit.derivativeV, hit.U, hit.V);
    crossLightAt(patchHead(*figure), material, sample, state, query, crossing, hit.point);
    return true;
}

QxRecordHeadSource QxNurbsPatchRayPrimitive::recordHead() const {
    return patchHead(*figure);
}
