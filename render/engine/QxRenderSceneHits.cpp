#include "render/engine/QxRenderScene.h"

#include "geometry/QxRayPlane.h"
#include "render/engine/QxSectionPlaneCut.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxRayTriangleWeights.h"
#include "render/primitives/QxSurfaceSample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace {

constexpr double noHit = 9999999999.0;
constexpr float initialBound = -1e10f;
constexpr double renderSceneHitsTolerance = 5e-5;
constexpr double opacityLimit = 0.5;

Qx3DPoint bilinear(const Qx3DPoint c[8], double u, double v) {
    return c[0] + c[4] * u + c[6] * v + c[7] * (u * v);
}

// The best hit of one query so far; two sample buffers so that the best one is
// never overwritten by a candidate's intersect. Each buffer is made (its
// members set, nothing else written) when a candidate is first given it:
// most rays of a large mesh ask none, and most others one; a buffer handed
// to a completion that assigns the whole sample is not made first. The
// normals are set only by accept, and read only after one.
struct HitSearch {
    // User-provided, so that a search is not zero-filled before its members
    // are set.
    HitSearch() noexcept {}
    HitSearch(const HitSearch&) = delete;
    HitSearch& operator=(const HitSearch&) = delete;

    // As a new search.
    void reset() {
        made = {nullptr, nullptr};
        best = 0;
        primitive = nullptr;
        distance = noHit;
        material = nullptr;
        context.reset();
    }

    static_assert(std::is_trivially_destructible_v<QxSurfaceSample>);
    alignas(QxSurfaceSample) std::byte buffers[2][sizeof(QxSurfaceSample)];
    std::array<QxSurfaceSample*, 2> made{nullptr, nullptr};
    int best = 0;
    const QxRayPrimitive* primitive = nullptr;
    double distance = noHit;
    double shadingNormal[3];
    double geometricNormal[3];
    QxMaterial* material = nullptr;
    std::unique_ptr<QxHitContext> context;

    QxSurfaceSample& scratch() {
        const auto k = static_cast<std::size_t>(1 - best);
        if (made[k] == nullptr) {
            made[k] = new (buffers[k]) QxSurfaceSample;
        }
        return *made[k];
    }
    // The scratch buffer for a sample assigned whole (a trivially copyable
    // one: the assignment begins its life).
    QxSurfaceSample& scratchToAssign() {
        static_assert(std::is_trivially_copyable_v<QxSurfaceSample>);
        const auto k = static_cast<std::size_t>(1 - best);
        if (made[k] == nullptr) {
            made[k] = std::launder(reinterpret_cast<QxSurfaceSample*>(buffers[k]));
        }
        return *made[k];
    }

    void accept(const QxRayPrimitive* hit, QxRayHit& values) {
        accept(hit, values.t, values.shadingNormal, values.geometricNormal, values.material,
               values.context);
    }

    void accept(const QxRayPrimitive* hit, double t, const Qx3DPoint& shading,
                const Qx3DPoint& geometric, QxMaterial* hitMaterial,
                std::unique_ptr<QxHitContext>& hitContext) {
        primitive = hit;
        distance = t;
        store(shading, shadingNormal);
        store(geometric, geometricNormal);
        material = hitMaterial;
        context = std::move(hitContext);
        best = 1 - best;
    }

    static void store(const Qx3DPoint& p, double to[3]) {
        to[0] = p.x;
        to[1] = p.y;
        to[2] = p.z;
    }
    static void load(const double from[3], Qx3DPoint& p) {
        p.x = from[0];
        p.y = from[1];
        p.z = from[2];
    }

    void copyOut(Qx3DPoint& shading, Qx3DPoint& geometric, QxSurfaceSample& sample,
                 QxMaterial*& hitMaterial, std::unique_ptr<QxHitContext>& hitContext) {
        load(shadingNormal, shading);
        load(geometricNormal, geometric);
        sample = *made[static_cast<std::size_t>(best)];
        hitMaterial = material;
        hitContext = std::move(context);
    }
};

// The nearest-hit search over the triangle hierarchy: only triangles whose
// geometry is hit nearer than the best hit so far are asked for the full
// hit. With deferPlain, a triangle whose primitive is sure to accept its
// geometric hit unchanged is asked only if it is still the best when the
// walk ends: the walk prunes by the same bound either way, so it finds the
// same hit. Of two hits at the same t the lower tie rank wins, whatever
// order the walk took. One object that the walk's visitor reaches through
// a single pointer: the candidate's test reads its state at fixed offsets.
// The best triangle's rank is worked out only when a tie or the boxed
// primitives' walk asks for it. Below the last ray level a deferred hit
// cannot be refused, so with completeAtEnd the walk leaves it pending and
// findNearestHit completes it straight into its caller's outputs if it is
// still the best when every walk is done (no scratch sample, no copy).
struct TriangleSearch {
    static constexpr std::size_t noTriangle = static_cast<std::size_t>(-1);

    TriangleSearch(const QxTriangleHierarchy& hierarchy, const QxRay& ray, HitSearch& search,
                   double farLimit, bool lastLevel)
        : triangles(hierarchy), ray(ray), search(search), farLimit(farLimit), lastLevel(lastLevel),
          completeAtEnd(!lastLevel), onlyFigures(hierarchy.onlyFigures()) {}

    const QxTriangleHierarchy& triangles;
    const QxRay& ray;
    HitSearch& search;
    const double farLimit;
    const bool lastLevel;
    bool deferPlain = true;
    // The deferred triangle stays pending after the walk (see the top).
    const bool completeAtEnd;
    // Every hierarchy triangle is a triangle figure's: the walk's visitor
    // is TriangleSearchFigureVisit, which tests a candidate on its lean
    // record read at its position (visitFigure), and a hit beyond the bound
    // ends before its weights.
    const bool onlyFigures;
    // The triangle of the best hit so far (accepted or deferred).
    std::size_t bestTriangle = noTriangle;
    // The walk's bound: min(search.distance, farLimit), kept up to date.
    double bound = 0.0;
    // The triangle accepted on its geometry; search.distance is its t, and
    // its record (with its test's crossing, for a mesh triangle) completes
    // its hit: its primitive's intersect would test it again to the same
    // bits.
    std::size_t deferred = noTriangle;
    qx_ray_triangle::Crossing deferredCrossing;

    std::int64_t bestRank() const {
        return bestTriangle == noTriangle ? std::numeric_limits<std::int64_t>::max()
                                          : triangles.tieRank(bestTriangle);
    }

    bool nearer(double t, std::size_t i) const {
        return t < search.distance || (t == search.distance && triangles.tieRank(i) < bestRank());
    }

    bool ask(std::size_t i) {
        QxRayHit hit(search.scratch());
        if (!triangles.intersect(i, ray, hit)) {
            return false;
        }
        if (hit.t > farLimit || !nearer(hit.t, i)) {
            return false;
        }
        if (lastLevel && !(hit.sample.opacity >= opacityLimit)) {
            return false;
        }
        search.accept(triangles.getPrimitive(i), hit);
        bestTriangle = i;
        return true;
    }

    void visitFigure(std::size_t i) {
        double t = 0.0;
        double v[9];
        // A t above the bound is above farLimit or search.distance.
        if (!triangles.hitsOnlyFigure(i, ray.origin, ray.direction, bound, t, v) || !nearer(t, i))
            return;
        if (deferPlain && triangles.acceptsOnlyFigure(i, lastLevel, v, deferredCrossing)) {
            deferred = i;
            search.distance = t;
            bestTriangle = i;
        } else if (ask(i)) {
            deferred = noTriangle;
        }
        bound = std::min(search.distance, farLimit);
    }

    void visit(std::size_t i) {
        double t = 0.0;
        qx_ray_triangle::Crossing crossing;
        if (!triangles.hitsTriangle(i, ray.origin, ray.direction, t, &crossing) || t > farLimit ||
            !nearer(t, i)) {
            return;
        }
        if (deferPlain && triangles.acceptsOnGeometry(i, lastLevel)) {
            // Its full record is read only when the walk ends.
            triangles.prefetchHit(i);
            deferred = i;
            deferredCrossing = crossing;
            search.distance = t;
            bestTriangle = i;
        } else if (ask(i)) {
            deferred = noTriangle;
        }
        bound = std::min(search.distance, farLimit);
    }

    // One walk; false when the deferred triangle refused its hit after all.
    // With completeAtEnd a deferred triangle is left in deferred.
    bool walk();
};

// The walk's visitor, which starts loading the records of the leaves the
// walk is about to open. The candidate's test is a call of its own: inlined
// into the walk, its double arithmetic would push the walk's node state out
// of registers onto the stack, on every node of every ray.
struct TriangleSearchVisit {
    TriangleSearch* search;
    [[gnu::noinline]] void operator()(std::size_t i) const { search->visit(i); }
    void touchLeaf(std::uint32_t first, std::uint32_t count) const {
        search->triangles.prefetchRecords(first, count);
    }
};

// The same for a hierarchy of triangle figures only: a function of its own,
// without the other kinds' code and the registers it saves.
struct TriangleSearchFigureVisit {
    TriangleSearch* search;
    [[gnu::noinline]] void operator()(std::size_t i) const { search->visitFigure(i); }
    void touchLeaf(std::uint32_t first, std::uint32_t count) const {
        search->triangles.prefetchRecords(first, count);
    }
};

bool TriangleSearch::walk() {
    deferred = noTriangle;
    bound = std::min(search.distance, farLimit);
    if (onlyFigures)
        triangles.getBvh().walk(ray.origin, ray.direction, bound, TriangleSearchFigureVisit{this});
    else
        triangles.getBvh().walk(ray.origin, ray.direction, bound, TriangleSearchVisit{this});
    if (deferred == noTriangle || completeAtEnd) {
        return true;
    }
    // The completion assigns the whole sample.
    QxRayHit hit(search.scratchToAssign());
    hit.t = search.distance;
    triangles.completePlainHit(deferred, deferredCrossing, hit.shadingNormal, hit.geometricNormal,
                               hit.sample, hit.material);
    if (lastLevel && !(hit.sample.opacity >= opacityLimit)) {
        return false;
    }
    search.accept(triangles.getPlainPrimitive(deferred), hit);
    return true;
}

} // namespace

const QxRayPrimitive* QxRenderScene::findPrimaryHit(double x, double y, Qx3DPoint& origin,
                                                    Qx3DPoint& direction, Qx3DPoint& hitPoint,
                                                    Qx3DPoint& shadingNormal,
                                                    Qx3DPoint& geometricNormal,
                                                    QxSurfaceSample& sample, QxMaterial*& material,
                                                    std::unique_ptr<QxHitContext>& context) const {
    const double u = x * inverseWidth, v = y * inverseHeight;
    origin = bilinear(cornerOrigins, u, v);
    direction = bilinear(cornerDirections, u, v);
    const double k = direction.length() / cornerDirections[0].length();
    direction.normalize();
    const double w = cornerDepth[0] + cornerDepth[4] * u + (cornerDepth[2] - cornerDepth[0]) * v +
                     cornerDepth[6] * u * v;
    // Keys fall with distance: key(t) = -(depth change over t).
    const double depthFactor = -w / k;

    QxScreenQuery query;
    if (!screenGrid || !screenGrid->beginQuery(static_cast<float>(x - gridOriginX),
                                               static_cast<float>(y - gridOriginY), query)) {
        return nullptr;
    }
    double offset = 0.0;
    double farLimit = noHit;
    if (sectionPlaneOn) {
        const double f = sectionPlaneValue(sectionPlane, origin);
        double tp = 0.0;
        const bool crosses = intersectRayPlane(sectionPlane[0], sectionPlane[1], sectionPlane[2],
                                               direction, origin, sectionPlane[3], tp);
        const double heading = sectionPlane[0] * direction.x + sectionPlane[1] * direction.y +
                               sectionPlane[2] * direction.z;
        if (f == 0.0) {
            // On the plane: the side the ray heads into.
            if (!crosses || heading > 0.0) {
                return nullptr;
            }
        } else if (crosses && f > 0.0) {
            origin = origin + direction * tp;
            offset = tp;
        } else if (crosses) {
            farLimit = tp;
        } else if (f >= 0.0) {
            return nullptr;
        }
    }

    const QxRay ray{origin, direction};
    HitSearch search;
    float bound = initialBound;
    for (;;) {
        float key = 0.0f;
        std::int32_t index = -1;
        if (!screenGrid->next(query, key, index, bound)) {
            break;
        }
        const QxRayPrimitive* primitive = primitives[static_cast<std::size_t>(index)];
        QxRayHit hit(search.scratch());
        if (!triangleHierarchy.intersectPrimitive(static_cast<std::size_t>(index), ray, hit,
                                               *primitive)) {
            continue;
        }
        hit.t += offset;
        if (hit.t > farLimit || !(hit.t < search.distance)) {
            continue;
        }
        search.accept(primitive, hit);
        bound = static_cast<float>(search.distance * depthFactor);
    }
    if (search.primitive == nullptr) {
        return nullptr;
    }
    hitPoint = origin + direction * (search.distance - offset);
    search.copyOut(shadingNormal, geometricNormal, sample, material, context);
    return search.primitive;
}

const QxRayPrimitive* QxRenderScene::findNearestHit(const Qx3DPoint& rayOrigin,
                                                    const Qx3DPoint& rayDirection, int rayLevel,
                                                    Qx3DPoint& hitPoint, Qx3DPoint& shadingNormal,
                                                    Qx3DPoint& geometricNormal,
                                                    QxSurfaceSample& sample, QxMaterial*& material,
                                                    std::unique_ptr<QxHitContext>& context) const {
    const double o[3] = {rayOrigin.x, rayOrigin.y, rayOrigin.z};
    const double d[3] = {rayDirection.x, rayDirection.y, rayDirection.z};
    double exit = noHit;
    for (int k = 0; k < 3; ++k) {
        double t = noHit;
        if (d[k] > renderSceneHitsTolerance) {
            t = (sceneBox[k] - o[k]) / d[k];
        } else if (d[k] < -renderSceneHitsTolerance) {
            t = (sceneBox[k + 3] - o[k]) / d[k];
        } else {
            if (!(o[k] >= sceneBox[k + 3] - renderSceneHitsTolerance && o[k] <= sceneBox[k] + renderSceneHitsTolerance)) {
                return nullptr;
            }
        }
        exit = std::min(exit, t);
    }
    // A ray leaving the box (or not finite) meets nothing in it.
    if (!(exit > 0.0) || !std::isfinite(exit)) {
        return nullptr;
    }
    // Nor does one passing beside the box: the grown box's slabs, for the
    // axes taken above, have no parameter in common, some slab's entry
    // (near[i] / size[i]) beyond another's exit (far[j] / size[j]); compared
    // multiplied out. An axis along a plane spans every parameter. A ray
    // from inside the grown box (most secondary rays) is not asked: every
    // near is at most 0 and every far at least 0 there, so no comparison
    // holds.
    const bool insideMissBox = o[0] >= missBox[3] && o[0] <= missBox[0] && o[1] >= missBox[4] &&
                               o[1] <= missBox[1] && o[2] >= missBox[5] && o[2] <= missBox[2];
    if (!insideMissBox &&
        std::max({std::fabs(o[0]), std::fabs(o[1]), std::fabs(o[2])}) <= missReach) {
        double near[3], far[3], size[3];
        for (int k = 0; k < 3; ++k) {
            if (d[k] > renderSceneHitsTolerance) {
                near[k] = missBox[k + 3] - o[k];
                far[k] = missBox[k] - o[k];
                size[k] = d[k];
            } else if (d[k] < -renderSceneHitsTolerance) {
                near[k] = o[k] - missBox[k];
                far[k] = o[k] - missBox[k + 3];
                size[k] = -d[k];
            } else {
                near[k] = -1.0;
                far[k] = 1.0;
                size[k] = 0.0;
            }
        }
        if (near[0] * size[1] > far[1] * size[0] || near[1] * size[0] > far[0] * size[1] ||
            near[0] * size[2] > far[2] * size[0] || near[2] * size[0] > far[0] * size[2] ||
            near[1] * size[2] > far[2] * size[1] || near[2] * size[1] > far[1] * size[2]) {
            return nullptr;
        }
    }
    // The ray's points once: the walks and the primitives read the same two.
    QxRay ray{rayOrigin, Qx3DPoint(d[0] * exit, d[1] * exit, d[2] * exit)};
    double farLimit = noHit;
    if (sectionPlaneOn) {
        const QxSectionCut cut = cutBySectionPlane(sectionPlane, ray.origin, ray.direction);
        if (cut == QxSectionCut::hidden) {
            return nullptr;
        }
        if (cut == QxSectionCut::endCut) {
            farLimit = 1.0;
        }
    }
    const Qx3DPoint& origin = ray.origin;
    const Qx3DPoint& segment = ray.direction;
    const bool lastLevel = rayLevel >= getTracedMaxRayLevel();
    HitSearch search;
    // The hierarchy's triangles first (TriangleSearch). A scene without
    // hierarchy triangles sets up none of the walk.
    // The hierarchy triangle whose hit is still to be completed (the best
    // so far) with its test's crossing, else noTriangle.
    std::size_t pending = TriangleSearch::noTriangle;
    qx_ray_triangle::Crossing pendingCrossing;
    const QxPrimitiveBoxHierarchy& boxes = getNearestBoxes();
    // The scene index of the triangle figure kept, else -1.
    std::int32_t bestBoxIndex = -1;
    if (!triangleHierarchy.getBvh().empty()) {
        TriangleSearch triangles(triangleHierarchy, ray, search, farLimit, lastLevel);
        if (!triangles.walk()) {
            // The deferred triangle refused its hit after all, which no
            // render does (its completion copies the opaque sample that
            // acceptsOnGeometry vouched for; only a sample changed while the
            // walk runs gets here). Walked again asking every candidate, the
            // result stays the same as without deferring.
            search.reset();
            triangles.bestTriangle = TriangleSearch::noTriangle;
            triangles.deferPlain = false;
            triangles.walk();
        }
        if (triangles.completeAtEnd && triangles.deferred != TriangleSearch::noTriangle) {
            pending = triangles.deferred;
            pendingCrossing = triangles.deferredCrossing;
        }
        if (!boxes.empty() && triangles.bestTriangle != TriangleSearch::noTriangle)
            bestBoxIndex = QxTriangleHierarchy::figureOfRank(triangles.bestRank());
    }
    // The other primitives after the triangles, bounded by the best hit so
    // far. Of two hits at the same t a triangle's stays, and of two of these
    // primitives (triangle figures among them, though the triangle
    // hierarchy tested those) the one of higher scene index wins (as the
    // uniform grid's newest-first cells gave it), whatever order the walk
    // took.
    if (!boxes.empty()) {
        double bound = std::min(search.distance, farLimit);
        boxes.walk(origin, segment, bound, [&](std::int32_t index, const void* object) {
            // An item's object is its primitive (buildPrimitiveBoxes).
            const QxRayPrimitive* primitive =
                object != nullptr ? static_cast<const QxRayPrimitive*>(object)
                                  : primitives[static_cast<std::size_t>(index)];
            QxRayHit hit(search.scratch());
            if (!primitive->intersect(ray, hit)) {
                return;
            }
            if (hit.t > farLimit ||
                !(hit.t < search.distance ||
                  (hit.t == search.distance && bestBoxIndex >= 0 && index > bestBoxIndex))) {
                return;
            }
            if (lastLevel && !(hit.sample.opacity >= opacityLimit)) {
                return;
            }
            search.accept(primitive, hit);
            pending = TriangleSearch::noTriangle;
            bestBoxIndex = index;
            bound = std::min(search.distance, farLimit);
        });
    }
    if (pending != TriangleSearch::noTriangle) {
        // What the walk's completion and copyOut would give, written once.
        hitPoint = origin + segment * search.distance;
        triangleHierarchy.completePlainHit(pending, pendingCrossing, shadingNormal,
                                           geometricNormal, sample, material);
        context.reset();
        return triangleHierarchy.getPlainPrimitive(pending);
    }
    if (search.primitive == nullptr) {
        return nullptr;
    }
    hitPoint = origin + segment * search.distance;
    search.copyOut(shadingNormal, geometricNormal, sample, material, context);
    return search.primitive;
}
