/*
 * Turns the document's visible figures into ray primitives and estimates beforehand how many there
 * will be. buildDocumentPrimitives hands figures one at a time to buildFigurePrimitives, which
 * picks a builder by type; the builders emit through a BuildSink, into the result or into a part
 * definition's member list. Part figures recurse: a definition is built once into an instance held
 * by the result, and its placements share it. Subdivision surfaces may be changed for the render,
 * and the result keeps the records that undoRestorations plays back. expectDocumentPrimitives
 * walks the same figures without building anything.
 */
#include "render/engine/QxFigurePrimitiveBuild.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineChains.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/groups/QxPartVisit.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxArc.h"
#include "geometry/QxMemoryBudget.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxNurbsPatchBuild.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxCylinderRayPrimitive.h"
#include "render/primitives/QxHeightFieldRayPrimitive.h"
#include "render/primitives/QxMetaCellRayPrimitive.h"
#include "render/primitives/QxNurbsSurfaceRayPrimitive.h"
#include "render/primitives/QxPartRayPrimitive.h"
#include "render/primitives/QxRayPrimitiveProxy.h"
#include "render/engine/QxRenderInstance.h"
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"
#include "render/primitives/QxSphereRayPrimitive.h"
#include "render/primitives/QxTextRayPrimitive.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxMaterialDisplacement.h"
#include "subdivision/QxLoopSurface.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "render/primitives/QxTubeRayPrimitive.h"
#include "subdivision/QxSDivSurfaceAttributeUndoRecord.h"
#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// The smallest radius that makes a round primitive.
constexpr double smallestRadius = 5e-5;
// Sweeps beyond this are full circles (2 pi less 1e-9).
constexpr double fullSweep = 6.28318530617959;
constexpr double radiansPerDegree = 0.0174532925199433;

using SceneKind = std::uint64_t QxSceneBuildCounts::*;

// How the scene build files a primitive of type T (QxTriangleHierarchy).
template <class T> constexpr SceneKind sceneKindOf() {
    // These three kinds are made in bulk from a mesh and counted apart from single triangle
    // figures. A proxy falls through to others even when it wraps a triangle, and both buildPart
    // and Expectation::part size an instance's scene on that basis.
    if constexpr (std::is_same_v<T, QxTriangleMeshRayPrimitive> ||
                  std::is_same_v<T, QxSDivSurfaceRayPrimitive> ||
                  std::is_same_v<T, QxLoopSurfaceRayPrimitive>) {
        return &QxSceneBuildCounts::triangles;
    } else if constexpr (std::is_same_v<T, QxTriangleRayPrimitive>) {
        return &QxSceneBuildCounts::figureTriangles;
    } else {
        return &QxSceneBuildCounts::others;
    }
}

// Where the build appends: the result's list, or a part definition's member
// list (whose primitives the proxies will own).
struct BuildSink {
    // Supplies the arena even when members is set, so a part's member primitives draw on the same
    // memory as the document's own.
    QxFigureBuildResult& result;
    std::vector<QxRayPrimitivePtr>* members;

    // The kind is dropped for a member list: the result's counts describe the document's scene,
    // while members are filed as proxies in their instance's scene.
    void add(QxRayPrimitivePtr primitive, SceneKind kind = &QxSceneBuildCounts::others) const {
        if (members != nullptr) {
            members->push_back(std::move(primitive));
        } else {
            result.append(std::move(primitive), kind);
        }
    }
    // Takes the kind from T, so a primitive made here cannot be counted under the wrong one;
    // callers of add with a ready-made primitive have to pass the kind themselves.
    template <class T, class... Args> void make(Args&&... args) const {
        add(makeRayPrimitive<T>(result.arena(), std::forward<Args>(args)...), sceneKindOf<T>());
    }
};

// The comparison is made in double. The float 0.00005f widens to slightly less than 5e-5, so a
// radius of exactly that value makes no primitive.
bool radiusMakesPrimitive(float radius) {
    return !(static_cast<double>(radius) < smallestRadius);
}

// The world size of one pixel for the figure: the part definition's value
// inside a part, else the smallest over the points.
double footprintOf(const std::vector<Qx3DPoint>& points, const QxPartReference* partContext,
                   const QxFigureBuildContext& context) {
    // Without a scene there is no camera to measure against, and the result is noPixelFootprint;
    // an empty point list ends with the same value.
    if (context.scene == nullptr) {
        return noPixelFootprint;
    }
    // Inside a part the points are ignored: the definition is built once for all its placements,
    // so one value has to serve them all.
    if (partContext != nullptr) {
        return context.scene->getPartFootprint(partContext->getPart());
    }
    double footprint = noPixelFootprint;
    for (const Qx3DPoint& p : points) {
        footprint = std::min(footprint, context.scene->getSpotSizeAtPoint(p));
    }
    return footprint;
}

// Needs at least one corner, since corners[0] is read before the loop. The corners (0,0,0),
// (3,0,0) and (0,4,0) give 9 + 16 = 25; the root is left to divisionLevelForFootprint.
double boxDiagonalSquared(const Qx3DPoint* const* corners, std::size_t count) {
    Qx3DPoint low = *corners[0];
    Qx3DPoint high = *corners[0];
    for (std::size_t i = 1; i < count; ++i) {
        const Qx3DPoint& p = *corners[i];
        low = Qx3DPoint(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Qx3DPoint(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const Qx3DPoint d = high - low;
    return Qx3DPoint::dot(d, d);
}

// Compares axis by axis rather than by distance, so ends that differ by just under 1e-7 on all
// three axes still count as the same point.
bool sameSegmentEnds(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) <= 1e-7 && std::fabs(a.y - b.y) <= 1e-7 &&
           std::fabs(a.z - b.z) <= 1e-7;
}

void buildPolyline(const BuildSink& sink, QxPolylineFigure& figure) {
    const QxPointList* list = figure.getPointList();
    if (list == nullptr || !radiusMakesPrimitive(figure.getRadius())) {
        return;
    }
    for (int i = 0; i < list->getSegmentCount(); ++i) {
        const QxPointListSegment* segment = list->getSegmentRecords()[static_cast<std::size_t>(i)].get();
        const Qx3DPoint start = *segment->startVertex;
        const Qx3DPoint end = *segment->endVertex;
        // A segment without length has no direction for a tube to follow. Its neighbours are still
        // built, because the loop skips this index alone.
        if (sameSegmentEnds(start, end)) {
            continue;
        }
        Qx3DPoint startDirection;
        Qx3DPoint endDirection;
        bool startFree = false;
        bool endFree = false;
        // The directions are looked up by segment index in the whole list, since the joint at
        // either end depends on the neighbouring segments. When they cannot be found, the segment
        // is left out.
        if (!getSegmentJoinDirections(i, *list, startDirection, startFree, endFree, endDirection)) {
            continue;
        }
        sink.make<QxTubeRayPrimitive>(startDirection, figure, Qx3DSegment(start, end),
                                      figure.getRadius(), startFree, endFree, endDirection,
                                      std::uint8_t{kTubeBlendNone});
    }
}

void buildCurve(const BuildSink& sink, QxNurbsCurveFigure& figure) {
    if (figure.getCurve() == nullptr || !radiusMakesPrimitive(figure.radius)) {
        return;
    }
    const int count = figure.getDrawPointCount();
    for (int i = 0; i < count; ++i) {
        QxCurveTubeSegment piece;
        bool startOpen = false;
        bool endOpen = false;
        Qx3DPoint startNormal;
        Qx3DPoint endNormal;
        std::uint8_t style = 0;
        // The figure fills in the ends, the cut normals, the open flags and the blend style of
        // piece i, so the locals above are only placeholders until this call.
        figure.setupTubeSegment(piece, startOpen, endOpen, startNormal, endNormal, style, i);
        if (sameSegmentEnds(piece.start, piece.end)) {
            continue;
        }
        sink.make<QxTubeRayPrimitive>(startNormal, figure, Qx3DSegment(piece.start, piece.end),
                                      figure.radius, startOpen, endOpen, endNormal, style);
    }
}

// Rodrigues' rotation of v about the unit axis by angle.
Qx3DPoint rotateAbout(const Qx3DPoint& v, const Qx3DPoint& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The axis must have unit length, which buildArc ensures by normalizing the arc's normal.
    // Turning (1,0,0) about (0,0,1) by a quarter turn leaves the cross product term, (0,1,0).
    return v * c + Qx3DPoint::cross(axis, v) * s + axis * (Qx3DPoint::dot(axis, v) * (1.0 - c));
}

// The tube pieces of an arc: one for each division angle (in degrees,
// clamped to 1 to 180) its sweep holds whole, and one more.
double arcPieces(const QxArc& arc, int divAngle) {
    // A sweep of 100 degrees at a division angle of 30 holds 3 whole steps, so it gets 4 pieces of
    // 25 degrees. The count stays a double so that Expectation::figure can check its range before
    // converting it.
    return std::floor(std::fabs(arc.getAngle()) /
                      (std::clamp(divAngle, 1, 180) * radiansPerDegree)) +
           1.0;
}

void buildArc(const BuildSink& sink, QxArcFigure& figure, int divAngle) {
    const QxArc* arc = figure.getArc();
    if (arc == nullptr || !radiusMakesPrimitive(figure.renderRadius)) {
        return;
    }
    const double sweep = arc->getAngle();
    // A full circle has no free ends: its first and last pieces are cut along the tangent like the
    // inner ones, so they close on each other.
    const bool closed = std::fabs(sweep) > fullSweep;
    const int m = static_cast<int>(arcPieces(*arc, divAngle));
    const Qx3DPoint axis = arc->getNormal().normalized();
    const Qx3DPoint& centre = arc->getCentre();
    const Qx3DPoint& radius = arc->getStartVector();
    // A negative sweep runs against the axis's right-hand sense, so the cross product in tangentAt
    // has to be reversed to point along the direction of travel.
    const double sign = sweep < 0.0 ? -1.0 : 1.0;
    // The forward unit tangent at the point of angle a.
    auto tangentAt = [&](double a) {
        return Qx3DPoint::cross(axis, rotateAbout(radius, axis, a)).normalized() * sign;
    };
    for (int j = 1; j <= m; ++j) {
        // Both angles come from the piece number instead of a running sum. The end angle of piece
        // j is then computed exactly as the start angle of piece j + 1, and neighbouring tubes
        // share the same end point.
        const double a0 = (j - 1) * sweep / m;
        const double a1 = j * sweep / m;
        const Qx3DPoint p0 = centre + rotateAbout(radius, axis, a0);
        const Qx3DPoint p1 = centre + rotateAbout(radius, axis, a1);
        if (sameSegmentEnds(p0, p1)) {
            continue;
        }
        // The chord's direction serves as the cut normal at a free end, giving a square cut there;
        // a joint uses the arc's tangent instead.
        const Qx3DPoint own = (p1 - p0).normalized();
        const bool startFree = !closed && j == 1;
        const bool endFree = !closed && j == m;
        // Outward normals of the cut planes: backwards at the start, forwards at the end.
        const Qx3DPoint startDirection = startFree ? -own : -tangentAt(a0);
        // Pieces that meet get opposite normals of one plane. With 4 pieces over 100 degrees, the
        // first ends with the tangent at 25 degrees and the second starts with that tangent
        // negated, so the joint has neither gap nor overlap.
        const Qx3DPoint endDirection = endFree ? own : tangentAt(a1);
        sink.make<QxTubeRayPrimitive>(startDirection, figure, Qx3DSegment(p0, p1),
                                      figure.renderRadius, startFree, endFree, endDirection,
                                      std::uint8_t{kTubeBlendBoth});
    }
}

// A smooth (or displaced) mesh: its fitted Loop surface refined `steps`
// times (and displaced), one primitive per micro-triangle of every patch; the
// patches stay with the result.
void buildLoopSurfaceMesh(const BuildSink& sink, QxTriangleMeshFigure& figure, int steps,
                          bool displace) {
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
    {
        // The refined surface is destroyed at the end of this block, before the primitives are
        // made, so its memory and theirs are not held together. The patches are owned by the
        // vector outside and outlive it.
        QxLoopSurface surface(figure);
        for (int i = 0; i < steps; ++i) {
            surface.refine();
        }
        // Displacement comes after the last refinement, so it moves the fine vertices, and before
        // makePatches, so the patches are cut from the displaced surface.
        if (displace) {
            surface.applyDisplacement(&applyMaterialDisplacement);
        }
        surface.makePatches(patches);
    }
    std::vector<QxRayPrimitivePtr> made;
    for (std::unique_ptr<QxLoopSurfacePatch>& patch : patches) {
        made.clear();
        makeLoopSurfacePrimitives(made, *patch, sink.result.arena());
        for (QxRayPrimitivePtr& primitive : made) {
            // The primitives arrive ready-made, so the kind is passed by hand; the default would
            // count them as others rather than as triangles.
            sink.add(std::move(primitive), sceneKindOf<QxLoopSurfaceRayPrimitive>());
        }
        // Moving the unique_ptr leaves the patch itself at the same address, so the primitives
        // just made from it are not disturbed by the change of owner.
        sink.result.keepLoopPatch(std::move(patch));
    }
}

void buildMesh(const BuildSink& sink, QxTriangleMeshFigure& figure,
               const QxPartReference* partContext, const QxFigureBuildContext& context) {
    figure.updateWorldRenderBox();
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return;
    }
    const int count = figure.getTriangleCount();
    const bool displaced = figure.hasDisplacement();
    // A displaced mesh takes this path whatever its shading, because displacement needs finer
    // vertices to move. A mesh without it must be smooth and have automatic division turned on.
    if (displaced || (figure.smoothShading && figure.autoDivisionForRendering)) {
        // The level the Loop surface is refined to: no micro-triangle should
        // span more than about four pixels.
        std::vector<Qx3DPoint> points;
        figure.getVertices(points);
        const double footprint = footprintOf(points, partContext, context);
        double diagonal = 0.0;
        for (int i = 0; i < count; ++i) {
            QxTriangleMeshVertex* c[3] = {nullptr, nullptr, nullptr};
            getMeshTriangleCorners(*mesh, i, c[0], c[1], c[2]);
            const Qx3DPoint* corners[3] = {c[0], c[1], c[2]};
            // The largest triangle sets the level for the whole mesh, so one big triangle refines
            // the small ones as well.
            diagonal = std::max(diagonal, boxDiagonalSquared(corners, 3));
        }
        // With an infinite footprint the formula would return its lowest level, -2. Taking 0
        // instead leaves a displaced mesh two steps of refinement, as far as the setting allows.
        const int b = std::isinf(footprint)
                          ? 0
                          : divisionLevelForFootprint(diagonal, footprint, -2,
                                                      context.settings.tMeshAutoDivisionCount);
        // A smooth mesh whose level is below 1 is already fine enough for its size on screen and
        // keeps its own triangles; a displaced one is rebuilt at any level.
        if (displaced || b >= 1) {
            // Displacement gets two levels more: b = 3 becomes 5, and a setting of 4 brings it
            // back to 4. The inner max keeps the upper limit from falling below 0, which
            // std::clamp requires.
            const int steps = std::clamp(displaced ? b + 2 : b, 0,
                                         std::max(context.settings.tMeshAutoDivisionCount, 0));
            buildLoopSurfaceMesh(sink, figure, steps, displaced);
            return;
        }
    }
    // The primitives read the shading normals: normals a load left waiting
    // are made here, once, not by the first ray that needs them.
    if (figure.smoothShading) {
        static_cast<void>(figure.getNormals());
    }
    for (int i = 0; i < count; ++i) {
        sink.make<QxTriangleMeshRayPrimitive>(figure, i);
    }
}

void buildSDivSurface(const BuildSink& sink, QxSDivSurfaceFigure& figure,
                      const QxPartReference* partContext, const QxFigureBuildContext& context) {
    figure.updateWorldRenderBox();
    QxSDivSurfaceMesh* control = figure.controlMesh();
    if (control == nullptr) {
        return;
    }
    // With automatic division off, the figure is rendered at the level it already has, and this
    // function records nothing to restore.
    if (context.settings.sDivSurfaceAutoDivision) {
        std::vector<Qx3DPoint*> vertices;
        control->collectVertices(vertices);
        std::vector<Qx3DPoint> points;
        points.reserve(vertices.size());
        for (const Qx3DPoint* v : vertices) {
            points.push_back(*v);
        }
        const double footprint = footprintOf(points, partContext, context);
        double diagonal = 0.0;
        for (std::int32_t face = 0; face < static_cast<std::int32_t>(control->faces.size()); ++face) {
            QxSDivFaceCorners corners;
            // Faces whose corners cannot be read, or that have none, are passed over;
            // boxDiagonalSquared reads the first corner without checking.
            if (control->getFaceVertices(face, corners) && !corners.corners.empty()) {
                diagonal = std::max(diagonal, boxDiagonalSquared(corners.corners.data(),
                                                                 corners.corners.size()));
            }
        }
        // Raised to at least 1 so that the range given to divisionLevelForFootprint does not turn
        // upside down against its lowest level of 1.
        const int highest = std::max(1, context.settings.sDivSurfaceAutoDivisionCount);
        int level = divisionLevelForFootprint(diagonal, footprint, 1, highest);
        const bool displaced = figure.hasDisplacement();
        if (displaced) {
            level = std::min(level + 2, context.settings.sDivSurfaceAutoDivisionCount);
        } else {
            // Capped again by the raw setting, which the range above had lifted: with a setting of
            // 0 the call returns 1 and this line brings it down to 0.
            level = std::min(level, context.settings.sDivSurfaceAutoDivisionCount);
        }
        // A displaced surface is recorded even when its level stays the same, because
        // displaceForRendering below works on the figure's own subdivision cache.
        if (displaced || level != figure.level) {
            auto record = std::make_unique<QxSDivSurfaceCompoundUndoRecord>(&figure);
            record->addRecord(new QxSDivSurfaceAttributeUndoRecord(&figure));
            // The result holds the record before the level is changed, so if the subdivision
            // throws, undoRestorations can still put the figure back.
            sink.result.addRestoration(std::move(record));
            figure.level = level;
            figure.updateSubdivision();
        }
        if (displaced && figure.subdivisionCache) {
            // Has to follow updateSubdivision: the displacement applies to the mesh subdivided at
            // the render level.
            figure.subdivisionCache->displaceForRendering(figure, &applyMaterialDisplacement);
        }
    }
    // The primitives only read the subdivided mesh: it exists before they do.
    if (!figure.subdivisionCache) {
        figure.updateSubdivision();
    }
    const std::int64_t count = figure.getSubdividedTriangleCount();
    for (std::int64_t i = 0; i < count; ++i) {
        sink.make<QxSDivSurfaceRayPrimitive>(figure, i);
    }
}

void buildSurface(const BuildSink& sink, QxNurbsSurfaceFigure& figure,
                  const QxPartReference* partContext, const QxFigureBuildContext& context) {
    figure.updateWorldRenderBox();
    if (figure.getSurface() == nullptr) {
        return;
    }
    if (context.settings.nurbsSurfaceDirectRendering) {
        double partFootprint = noPixelFootprint;
        const bool inPart = partContext != nullptr && context.scene != nullptr;
        // Both a part and a scene are needed for a part footprint. Otherwise a null pointer is
        // passed below, which tells the patch builder that there is no such value.
        if (inPart) {
            partFootprint = context.scene->getPartFootprint(partContext->getPart());
        }
        std::vector<QxRayPrimitivePtr> patches;
        buildNurbsPatchPrimitives(patches, sink.result.arena(), figure, context.scene,
                                  inPart ? &partFootprint : nullptr);
        for (QxRayPrimitivePtr& patch : patches) {
            sink.add(std::move(patch));
        }
        // Direct rendering works from the surface itself, so the tessellation below is not made
        // for it.
        return;
    }
    // A surface that is not shown, or has no triangles yet, is tessellated now, before the
    // triangle count is read.
    if (!figure.showSurface || figure.getTriangleCount() == 0) {
        figure.tessellate();
    }
    const int count = figure.getTriangleCount();
    for (int i = 0; i < count; ++i) {
        // Skipped triangles leave gaps in the sequence, but i stays the figure's own triangle
        // index, so the primitives still refer to the right triangle.
        if (figure.isTriangleNonDegenerate(i)) {
            sink.make<QxNurbsSurfaceRayPrimitive>(figure, i);
        }
    }
}

void buildPart(const BuildSink& sink, QxPartFigure& figure, const QxFigureBuildContext& context) {
    const QxPartReference* reference = figure.getReference();
    if (reference == nullptr || reference->getPart() == nullptr) {
        return;
    }
    double toLocal[12];
    double normals[9];
    // Checked before the definition is looked up, so a figure whose placement cannot be computed
    // does not cause an instance to be built on its account.
    if (!QxPartRayPrimitive::computePlacement(figure, toLocal, normals)) {
        return;
    }
    const QxPart* part = reference->getPart();
    // A definition met again while its own instance is being built (a cycle
    // of references) adds nothing.
    const QxPartVisit visit(part);
    if (!visit.entered()) {
        return;
    }
    // The first placement builds the instance and later ones reuse it. Ten figures of a part with
    // five spheres give five proxies in one instance and ten part primitives.
    const QxRenderInstance* instance = sink.result.findInstance(part);
    if (instance == nullptr) {
        std::vector<QxRayPrimitivePtr> proxies;
        for (QxModelFigure* member : part->figures) {
            if (member == nullptr || !member->isVisible()) {
                continue;
            }
            std::vector<QxRayPrimitivePtr> made;
            // The member's primitives come back in made instead of joining the document's list. A
            // nested part still stores its own instance in the shared result, and this reference
            // becomes the context that its siblings take their footprint from.
            buildFigurePrimitives(sink.result, *member, reference, context, &made);
            // Nothing is stored for this part on the way out, so a half-built instance cannot be
            // found later. The flag is tested again by the callers, which then stop too.
            if (sink.result.isShortOfMemory()) {
                return;
            }
            for (QxRayPrimitivePtr& primitive : made) {
                // The proxy takes over the primitive and is tied to the member it came from, which
                // the primitives in made do not tell apart once they are pooled.
                proxies.push_back(makeRayPrimitive<QxRayPrimitiveProxy>(
                    sink.result.arena(), std::move(primitive), *member));
            }
        }
        // The instance's scene sized by the proxies as made, before any of
        // it is.
        QxSceneBuildCounts filed;
        filed.*sceneKindOf<QxRayPrimitiveProxy>() = proxies.size();
        // The estimate is tested before the instance is constructed, so running short is reported
        // through the flag rather than by a failed allocation halfway through.
        if (!QxMemoryBudget::fits(QxRenderScene::buildPeakBytes(filed, false))) {
            sink.result.noteShortOfMemory();
            return;
        }
        auto made = std::make_unique<QxRenderInstance>(std::move(proxies));
        // Taken before the move below empties made. The instance itself does not move, so the
        // pointer stays good for as long as the result holds it.
        instance = made.get();
        sink.result.storeInstance(part, std::move(made));
    }
    sink.make<QxPartRayPrimitive>(*instance, figure, toLocal, normals);
}

} // namespace

// Each level halves an edge, so the level is the log2 of the diagonal over four pixels. A squared
// diagonal of 6400 and a footprint of 0.5 give 80 / 2 = 40, log2 about 5.3, level 5.
int divisionLevelForFootprint(double diagonalSquared, double footprint, int lowest, int highest) {
    const double value = std::log2(std::sqrt(diagonalSquared) / (4.0 * footprint));
    // The limits are applied before the conversion, so an infinite value is not cast to int. A
    // zero diagonal gives minus infinity and the lowest level, zero over zero gives NaN and also
    // the lowest, and a zero footprint alone gives the highest.
    if (std::isnan(value) || value <= lowest) {
        return lowest;
    }
    if (value >= highest) {
        return highest;
    }
    // Rounds towards zero, so with a lowest level of -2 a value of -1.5 gives -1 and -0.5 gives 0.
    return static_cast<int>(std::trunc(value));
}

QxFigureBuildResult::QxFigureBuildResult() = default;

QxFigureBuildResult::~QxFigureBuildResult() {
    // The order is deliberate. Instances go first, with the proxies and member primitives they
    // own, then the raw pointers and the document's primitives. Loop patches follow because
    // primitives from both groups may have been made from them.
    instances.clear();
    list.clear();
    owned.clear();
    loopPatches.clear();
    restorations.clear();
}

void QxFigureBuildResult::keepLoopPatch(std::unique_ptr<QxLoopSurfacePatch> patch) {
    loopPatches.push_back(std::move(patch));
}

const QxRenderInstance* QxFigureBuildResult::findInstance(const QxPart* part) const {
    // Uses find rather than operator[], which would leave an empty entry behind for a part that is
    // not built yet.
    const auto found = instances.find(part);
    return found != instances.end() ? found->second.get() : nullptr;
}

void QxFigureBuildResult::undoRestorations(QxFigureViewServices* views) {
    QxDrawingLock lock(views);
    // Undone newest first, so a figure recorded twice ends in its earliest state. Clearing the
    // list afterwards makes a second call do nothing.
    for (auto it = restorations.rbegin(); it != restorations.rend(); ++it) {
        (*it)->undo();
    }
    restorations.clear();
}

void QxFigureBuildResult::append(QxRayPrimitivePtr primitive, SceneKind kind) {
    // The raw pointer is read before the move leaves primitive null. Both lists grow together, so
    // an index means the same primitive in each.
    list.push_back(primitive.get());
    owned.push_back(std::move(primitive));
    ++(counts.*kind);
}

void QxFigureBuildResult::appendMetaCells(const QxMetaSurface& field) {
    std::vector<QxRayPrimitivePtr> made;
    appendMetaCellPrimitives(field, arena(), made);
    for (QxRayPrimitivePtr& primitive : made) {
        append(std::move(primitive));
    }
}

void QxFigureBuildResult::addRestoration(std::unique_ptr<QxUndoRecord> record) {
    restorations.push_back(std::move(record));
}

void QxFigureBuildResult::storeInstance(const QxPart* part,
                                        std::unique_ptr<QxRenderInstance> instance) {
    // Assigning over an existing entry would destroy an instance that part primitives refer to.
    // buildPart calls this after findInstance has returned null.
    instances[part] = std::move(instance);
}

void buildFigurePrimitives(QxFigureBuildResult& result, QxModelFigure& figure,
                           const QxPartReference* partContext,
                           const QxFigureBuildContext& context,
                           std::vector<QxRayPrimitivePtr>* memberList) {
    const BuildSink sink{result, memberList};
    // The casts below are unchecked: they rely on getType matching the figure's real class, so a
    // new type needs a case here and one in Expectation::figure.
    switch (figure.getType()) {
    case kFigurePoint: {
        auto& point = static_cast<QxPointFigure&>(figure);
        if (radiusMakesPrimitive(point.getRadius())) {
            // The primitive is given the squared radius, so a radius of 0.5 is passed as 0.25.
            sink.make<QxSphereRayPrimitive>(point, point.getRadius() * point.getRadius());
        }
        break;
    }
    case kFigureLineSegment: {
        auto& segment = static_cast<QxLineSegmentFigure&>(figure);
        if (radiusMakesPrimitive(segment.getRadius())) {
            sink.make<QxCylinderRayPrimitive>(segment, segment.getRadius() * segment.getRadius());
        }
        break;
    }
    case kFigureTriangle:
        sink.make<QxTriangleRayPrimitive>(static_cast<QxTriangleFigure&>(figure));
        break;
    case kFigureTriangleMesh:
        buildMesh(sink, static_cast<QxTriangleMeshFigure&>(figure), partContext, context);
        break;
    case kFigurePolyline:
        figure.updateWorldRenderBox();
        buildPolyline(sink, static_cast<QxPolylineFigure&>(figure));
        break;
    case kFigureNurbsCurve:
        figure.updateWorldRenderBox();
        buildCurve(sink, static_cast<QxNurbsCurveFigure&>(figure));
        break;
    case kFigureNurbsSurface:
        buildSurface(sink, static_cast<QxNurbsSurfaceFigure&>(figure), partContext, context);
        break;
    case kFigureSDivSurface:
        buildSDivSurface(sink, static_cast<QxSDivSurfaceFigure&>(figure), partContext, context);
        break;
    case kFigureHeightField: {
        auto& field = static_cast<QxHeightFieldFigure&>(figure);
        // Asked before construction, so a field that cannot be traced adds nothing to the lists or
        // counts.
        if (QxHeightFieldRayPrimitive::canTrace(field)) {
            sink.make<QxHeightFieldRayPrimitive>(field, QxHeightFieldRayPrimitive::WithBlocks{});
        }
        break;
    }
    case kFigurePart:
        buildPart(sink, static_cast<QxPartFigure&>(figure), context);
        break;
    case kFigureArc:
        buildArc(sink, static_cast<QxArcFigure&>(figure), context.settings.arcDivAngle);
        break;
    case kFigureText:
        if (static_cast<QxTextFigure&>(figure).getTextShape() != nullptr) {
            sink.make<QxTextRayPrimitive>(static_cast<QxTextFigure&>(figure));
        }
        break;
    case kFigureMetaCurve:
        // A meta curve has its box refreshed but adds no primitive here.
        figure.updateWorldRenderBox();
        break;
    default:
        // Lights, metaballs (rendered through the field's cells), camera
        // paths and joints make no primitive.
        break;
    }
}

void buildDocumentPrimitives(QxFigureBuildResult& result,
                             const std::vector<QxModelFigure*>& figures,
                             const QxFigureBuildContext& context) {
    // Held for the whole loop, because building also changes figures: it updates boxes,
    // tessellates surfaces and sets subdivision levels.
    QxDrawingLock lock(context.views);
    for (QxModelFigure* figure : figures) {
        // Tested ahead of each figure, so the build stops at the first shortage. What was made
        // before it stays in the result for the caller to judge by the flag.
        if (result.isShortOfMemory()) {
            return;
        }
        if (figure != nullptr && figure->isVisible() && figure->getType() != kFigureLight) {
            buildFigurePrimitives(result, *figure, nullptr, context);
        }
    }
}

namespace {

// The build's own bytes for a primitive of type T: the object with the
// arena's spare room as it grows (by half), and its places in the result's
// two lists as they grow. Measured with every allocation counted over 10^3
// to 10^6 primitives of one kind (mesh triangles, triangle figures,
// spheres, cylinders), the peak beyond the objects is at most 56 bytes a
// primitive; rounded up.
template <class T> constexpr std::uint64_t buildBytesOf() {
    // For an object of 200 bytes this gives 200 + 100 + 64 = 364.
    return sizeof(T) + sizeof(T) / 2 + 64;
}

// Adds up what a build would make without making it. The counts go into whichever scene is passed
// as into, while the bytes of all scenes run into the one total.
struct Expectation {
    const QxFigureBuildContext& context;
    std::uint64_t& buildBytes;
    // The part definitions counted so far (each is built once).
    std::vector<const QxPart*> parts;

    template <class T> void add(std::int64_t count, QxSceneBuildCounts& into) {
        // A negative count is taken as 0 before the conversion, since -1 would otherwise become
        // 2^64 - 1.
        const auto n = static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
        into.*sceneKindOf<T>() += n;
        buildBytes =
            QxMemoryBudget::bytesPlus(buildBytes, QxMemoryBudget::bytesFor(n, buildBytesOf<T>()));
    }
    void figure(QxModelFigure& figure, QxSceneBuildCounts& into);
    void part(QxPartFigure& figure, QxSceneBuildCounts& into);
};

void Expectation::part(QxPartFigure& figure, QxSceneBuildCounts& into) {
    const QxPartReference* reference = figure.getReference();
    const QxPart* part = reference != nullptr ? reference->getPart() : nullptr;
    if (part == nullptr) {
        return;
    }
    // Counted for each placement, ahead of the test for a known definition, because every
    // placement has its own primitive even when the instance is shared.
    add<QxPartRayPrimitive>(1, into);
    if (std::find(parts.begin(), parts.end(), part) != parts.end()) {
        return;
    }
    // Noted before the members are walked, so a definition that contains itself is found in the
    // list on the way down and the recursion ends.
    parts.push_back(part);
    QxSceneBuildCounts members;
    for (QxModelFigure* member : part->figures) {
        if (member != nullptr && member->isVisible()) {
            this->figure(*member, members);
        }
    }
    // Each member primitive behind a proxy, all filed by box in the
    // instance's scene.
    QxSceneBuildCounts proxies;
    // The members stay out of into, since the outer scene sees just the placement. A definition
    // with 3 spheres and a mesh of 12 triangles adds 15 proxies to its own scene.
    add<QxRayPrimitiveProxy>(members.total(), proxies);
    buildBytes =
        QxMemoryBudget::bytesPlus(buildBytes, QxRenderScene::buildPeakBytes(proxies, false));
}

// An estimate, not a bound. Radii are not tested, so a point too thin to render still counts as
// one, while surfaces that are divided during the build may count as none.
void Expectation::figure(QxModelFigure& figure, QxSceneBuildCounts& into) {
    switch (figure.getType()) {
    case kFigurePoint:
        add<QxSphereRayPrimitive>(1, into);
        break;
    case kFigureLineSegment:
        add<QxCylinderRayPrimitive>(1, into);
        break;
    case kFigureTriangle:
        add<QxTriangleRayPrimitive>(1, into);
        break;
    case kFigureTriangleMesh: {
        // A Loop surface refined for the render has at least as many
        // micro-triangles as the mesh has triangles.
        const auto& mesh = static_cast<const QxTriangleMeshFigure&>(figure);
        if (mesh.getMesh() != nullptr) {
            add<QxTriangleMeshRayPrimitive>(mesh.getTriangleCount(), into);
        }
        break;
    }
    case kFigureSDivSurface: {
        const auto& surface = static_cast<const QxSDivSurfaceFigure&>(figure);
        // With automatic division the level depends on the footprint found during the build, and
        // without a cache there is no triangle count to read; nothing is added in either case.
        if (!context.settings.sDivSurfaceAutoDivision && surface.subdivisionCache) {
            add<QxSDivSurfaceRayPrimitive>(surface.getSubdividedTriangleCount(), into);
        }
        break;
    }
    case kFigureNurbsSurface: {
        const auto& surface = static_cast<const QxNurbsSurfaceFigure&>(figure);
        if (!context.settings.nurbsSurfaceDirectRendering && surface.getSurface() != nullptr &&
            surface.showSurface) {
            // Includes degenerate triangles, which buildSurface leaves out.
            add<QxNurbsSurfaceRayPrimitive>(surface.getTriangleCount(), into);
        }
        break;
    }
    case kFigurePolyline: {
        const auto& polyline = static_cast<const QxPolylineFigure&>(figure);
        if (const QxPointList* list = polyline.getPointList()) {
            // Includes segments that buildPolyline skips for having no length or no join
            // directions.
            add<QxTubeRayPrimitive>(list->getSegmentCount(), into);
        }
        break;
    }
    case kFigureNurbsCurve: {
        const auto& curve = static_cast<const QxNurbsCurveFigure&>(figure);
        if (curve.getCurve() != nullptr) {
            add<QxTubeRayPrimitive>(curve.getDrawPointCount(), into);
        }
        break;
    }
    case kFigureArc:
        if (const QxArc* arc = static_cast<QxArcFigure&>(figure).getArc()) {
            const double pieces = arcPieces(*arc, context.settings.arcDivAngle);
            // NaN fails both comparisons, and the upper limit keeps the value well inside the
            // 64-bit range, so the conversion below is defined.
            if (pieces >= 1.0 && pieces <= 1e15) {
                add<QxTubeRayPrimitive>(static_cast<std::int64_t>(pieces), into);
            }
        }
        break;
    case kFigureHeightField:
        add<QxHeightFieldRayPrimitive>(1, into);
        break;
    case kFigureText:
        add<QxTextRayPrimitive>(1, into);
        break;
    case kFigurePart:
        part(static_cast<QxPartFigure&>(figure), into);
        break;
    default:
        break;
    }
}

} // namespace

QxExpectedPrimitives expectDocumentPrimitives(const std::vector<QxModelFigure*>& figures,
                                              const QxFigureBuildContext& context) {
    QxExpectedPrimitives out;
    // The expectation writes its byte total straight into out through a reference, so out has to
    // exist first and outlive it.
    Expectation expectation{context, out.buildBytes, {}};
    for (QxModelFigure* figure : figures) {
        // The same filter as in buildDocumentPrimitives; if the two drifted apart, the estimate
        // would cover different figures from the build.
        if (figure != nullptr && figure->isVisible() && figure->getType() != kFigureLight) {
            expectation.figure(*figure, out.counts);
        }
    }
    return out;
}
