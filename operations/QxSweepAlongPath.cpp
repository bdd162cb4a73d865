/*
 * Sweeps the given cross-sections along the selected paths and adds the results to the document as
 * one undo step. sweepAlongPaths sorts by path type: polyline chains and line segments go to
 * sweepAlongStraight, while curves and arcs become NURBS curves and go to sweepAlongCurve. Those
 * two choose the kind of result by the section's type, with helpers that turn a section into
 * segments or curve forms. Finished figures wait beside their section until all paths are done;
 * then they take over its material and group and join the figure list.
 */
#include "operations/QxSweepAlongPath.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "operations/QxSweepMeshes.h"
#include "nurbs/QxSweepSurfaces.h"
#include "operations/QxSweepTriangles.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Radians in one degree: a twist of 90 degrees becomes about 1.5708.
constexpr double sweepDegree = 0.0174532925199433;
constexpr double sweepSameEnd = 1e-7;

bool sweepIsPath(const QxModelFigure* figure) {
    if (figure == nullptr)
        return false;
    const int type = figure->getType();
    return type == kFigureLineSegment || type == kFigurePolyline || type == kFigureNurbsCurve ||
           type == kFigureArc;
}

// Tests each axis on its own, not the distance: points 0.9e-7 apart on all three axes still match,
// although they are about 1.56e-7 apart.
bool sweepSameVertex(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) < sweepSameEnd && std::fabs(a.y - b.y) < sweepSameEnd &&
           std::fabs(a.z - b.z) < sweepSameEnd;
}

// A polyline's chains as lists of segments, in the order the list gives.
std::vector<std::vector<Qx3DSegment>> sweepChains(const QxPointList& list) {
    std::vector<std::vector<QxPointListSegmentRef>> refs;
    list.collectChains(refs);
    std::vector<std::vector<Qx3DSegment>> chains;
    for (const std::vector<QxPointListSegmentRef>& chain : refs) {
        std::vector<Qx3DSegment> edges;
        for (const QxPointListSegmentRef& ref : chain)
            edges.push_back(ref.getSegment().segment);
        chains.push_back(std::move(edges));
    }
    return chains;
}

// At least three edges whose first and last share a vertex.
bool sweepChainClosed(const std::vector<Qx3DSegment>& chain) {
    // Two consecutive edges share a vertex anyway, so a shorter chain would wrongly look closed.
    if (chain.size() < 3)
        return false;
    const Qx3DSegment& f = chain.front();
    const Qx3DSegment& l = chain.back();
    // All four pairs of ends are tried, so the result does not depend on the direction in which
    // either segment runs. In a square 0-1, 1-2, 2-3, 3-0 the first and last edges meet at vertex
    // 0.
    for (const Qx3DPoint& p : {f.getStart(), f.getEnd()})
        for (const Qx3DPoint& q : {l.getStart(), l.getEnd()})
            if (sweepSameVertex(p, q))
                return true;
    return false;
}

// A curve or an arc figure as a NURBS curve.
std::optional<QxNurbsCurve> sweepCurveOf(const QxModelFigure& figure) {
    // The figure's curve is copied, so the result does not depend on the figure afterwards. An
    // empty result means another figure type, a missing shape or an arc that could not be
    // converted.
    if (figure.getType() == kFigureNurbsCurve) {
        const QxNurbsCurve* curve = static_cast<const QxNurbsCurveFigure&>(figure).getCurve();
        if (curve == nullptr)
            return std::nullopt;
        return *curve;
    }
    if (figure.getType() == kFigureArc) {
        const QxArc* arc = static_cast<const QxArcFigure&>(figure).getArc();
        QxNurbsCurve curve;
        if (arc == nullptr || !makeArcCurve(arc->getStartVector(), curve, arc->getCentre(),
                                            arc->getNormal(), arc->getAngle()))
            return std::nullopt;
        return curve;
    }
    return std::nullopt;
}

// The section's segments: a line segment's one, a polyline's chains' edges
// chain after chain.
std::vector<Qx3DSegment> sweepSectionSegments(const QxModelFigure& section) {
    if (section.getType() == kFigureLineSegment)
        return {static_cast<const QxLineSegmentFigure&>(section).getSegment()};
    // The chains are joined into one flat list, so the boundaries between them are not passed on.
    // Other figure types leave the list empty.
    std::vector<Qx3DSegment> edges;
    if (section.getType() == kFigurePolyline) {
        const QxPointList* list = static_cast<const QxPolylineFigure&>(section).getPointList();
        if (list != nullptr)
            for (const std::vector<Qx3DSegment>& chain : sweepChains(*list))
                edges.insert(edges.end(), chain.begin(), chain.end());
    }
    return edges;
}

// Asks the whole point list, unlike sweepChainClosed, which compares the ends of a single chain.
// Figures other than polylines count as open.
bool sweepClosedPolyline(const QxModelFigure& figure) {
    if (figure.getType() != kFigurePolyline)
        return false;
    const QxPointList* list = static_cast<const QxPolylineFigure&>(figure).getPointList();
    return list != nullptr && list->isClosed();
}

std::unique_ptr<QxModelFigure> sweepMesh(const std::vector<Qx3DTriangle>& triangles,
                                         const QxModelFigure& section, bool endFaces) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (const Qx3DTriangle& t : triangles)
        mesh->addTriangle(t, 1e-5);
    // Has to follow the last addTriangle, since the topology describes the complete set of
    // triangles.
    mesh->buildTopology();
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());
    // A closed outline whose ends should have closed the mesh gets its
    // faces aligned; a closed mesh turned inward is turned over. The new
    // figure keeps its own shading setting.
    const bool smooth = figure->smoothShading;
    finishSweptMesh(*figure, sweepClosedPolyline(section) && endFaces);
    figure->smoothShading = smooth;
    return figure;
}

// A null surface means that the sweep gave no result. The null figure returned for it is tested by
// the callers, which then add nothing.
std::unique_ptr<QxModelFigure> sweepSurfaceFigure(std::unique_ptr<QxNurbsSurface> surface) {
    if (!surface)
        return nullptr;
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->setShape(surface.release());
    return figure;
}

// The curve forms of a section along a curved path: a curve's own, a
// segment's Bézier piece, every polyline chain's Bézier chain.
std::vector<QxSweepCurveForm> sweepSectionForms(const QxModelFigure& section) {
    // The number of forms sets the number of surfaces: a curve, an arc or a segment gives one, and
    // a polyline of three chains gives three forms and so up to three surfaces. A point gives
    // none.
    if (std::optional<QxNurbsCurve> curve = sweepCurveOf(section))
        return {sweepCurveForm(*curve)};
    if (section.getType() == kFigureLineSegment)
        return {sweepSegmentForm(static_cast<const QxLineSegmentFigure&>(section).getSegment())};
    std::vector<QxSweepCurveForm> forms;
    if (section.getType() == kFigurePolyline) {
        const QxPointList* list = static_cast<const QxPolylineFigure&>(section).getPointList();
        if (list != nullptr)
            for (const std::vector<Qx3DSegment>& chain : sweepChains(*list))
                forms.push_back(sweepBezierChain(chain));
    }
    return forms;
}

// A straight path (a segment, or one polyline chain) with one section.
void sweepAlongStraight(const QxModelFigure& section, const std::vector<Qx3DSegment>& path,
                        bool isSegment, bool closed, const QxSweepSettings& settings,
                        const QxSweepOptions& options,
                        std::vector<std::unique_ptr<QxModelFigure>>& made) {
    // Only the mesh branch uses settings.endFaces; points and curves ignore it. Results are
    // appended to made, which the caller empties between calls.
    const int type = section.getType();
    if (type == kFigureLineSegment || type == kFigurePolyline) {
        const std::vector<Qx3DSegment> segments = sweepSectionSegments(section);
        std::vector<Qx3DTriangle> triangles;
        if (!segments.empty()) {
            // With isSegment set, only the first element of path is read, so the path must hold
            // that one segment.
            if (isSegment)
                sweepSegmentsAlongSegment(segments, triangles, path.front(), options.centre,
                                          settings.endFaces, options.scale, options.twist);
            else
                sweepSegmentsAlongChain(segments, triangles, path, options.centre, closed,
                                        settings.endFaces, options.scale, options.twist);
        }
        made.push_back(sweepMesh(triangles, section, settings.endFaces));
        return;
    }
    if (type == kFigurePoint) {
        const auto& point = static_cast<const QxPointFigure&>(section);
        std::unique_ptr<QxPointList> stations =
            sweepPointAlongChain(point.getPoint(), path, closed, options);
        auto figure = std::make_unique<QxPolylineFigure>(*stations, section.getMaterial());
        figure->setRadius(point.getRadius());
        made.push_back(std::move(figure));
        return;
    }
    // A curve or an arc gives one surface. A section that cannot be converted, or whose sweep
    // fails, adds nothing.
    if (std::optional<QxNurbsCurve> curve = sweepCurveOf(section))
        if (auto figure = sweepSurfaceFigure(
                sweepCurveAlongChain(sweepCurveForm(*curve), path, closed, options)))
            made.push_back(std::move(figure));
}

void sweepAlongCurve(const QxModelFigure& section, const QxSweepCurvePath& path,
                     const QxSweepOptions& options,
                     std::vector<std::unique_ptr<QxModelFigure>>& made) {
    // A point traces a curve instead of a surface, so it has to be handled before
    // sweepSectionForms, which returns no form for it.
    if (section.getType() == kFigurePoint) {
        const auto& point = static_cast<const QxPointFigure&>(section);
        std::unique_ptr<QxNurbsCurve> curve = sweepPointAlongCurve(point.getPoint(), path, options);
        if (!curve)
            return;
        auto figure = std::make_unique<QxNurbsCurveFigure>(curve.release(), section.getMaterial());
        figure->radius = point.getRadius();
        made.push_back(std::move(figure));
        return;
    }
    for (const QxSweepCurveForm& form : sweepSectionForms(section))
        if (auto figure = sweepSurfaceFigure(sweepCurveAlongCurve(form, path, options)))
            made.push_back(std::move(figure));
}

} // namespace

bool sweepAlongPaths(CMy3DViewDoc& document, const std::vector<int>& sectionIndices,
                     const QxSweepSettings& settings) {
    // Paths come from the selection and sections from the given indices. Both are gathered as
    // pointers before any figure is added, so a new figure cannot become a path or a section of
    // the same run.
    std::vector<QxModelFigure*> paths;
    for (QxModelFigure* figure : document.getFigureList())
        if (sweepIsPath(figure) && figure->isSelected())
            paths.push_back(figure);
    if (paths.empty())
        return false;
    std::vector<QxModelFigure*> sections;
    {
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        // Indices out of range and empty entries are skipped. A repeated index is kept and gives
        // its results twice.
        for (const int index : sectionIndices)
            if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
                list[static_cast<std::size_t>(index)] != nullptr)
                sections.push_back(list[static_cast<std::size_t>(index)]);
    }

    QxDrawingLock lock(document.viewManager());
    auto record = std::make_unique<QxFigureListUndoRecord>(&document);
    record->name = sweepAlongPathUndoName;
    QxSweepOptions options;
    options.centre = settings.alignCentre;
    options.twist = settings.twistDegrees * sweepDegree;
    options.scale = static_cast<double>(settings.scale);

    // Each figure is stored with its section, which later supplies the material and the group. Two
    // line segments as paths with three line segments as sections leave six entries here.
    std::vector<std::pair<std::unique_ptr<QxModelFigure>, QxModelFigure*>> made;
    const auto keep = [&made](std::vector<std::unique_ptr<QxModelFigure>>& built,
                              QxModelFigure* section) {
        for (std::unique_ptr<QxModelFigure>& figure : built)
            made.emplace_back(std::move(figure), section);
        // The moves leave null pointers behind. Without the clear, the next call would add them to
        // made, and the final loop would dereference them.
        built.clear();
    };
    std::vector<std::unique_ptr<QxModelFigure>> built;
    for (QxModelFigure* path : paths) {
        if (path->getType() == kFigurePolyline) {
            const QxPointList* list = static_cast<QxPolylineFigure*>(path)->getPointList();
            if (list == nullptr)
                continue;
            // Each chain is a path of its own, so a polyline with two chains sweeps every section
            // twice.
            for (const std::vector<Qx3DSegment>& chain : sweepChains(*list)) {
                const bool closed = sweepChainClosed(chain);
                for (QxModelFigure* section : sections) {
                    // A fresh copy for each section keeps the setting for points from reaching the
                    // next one. Only polyline paths set startAtFirst; the other paths pass the
                    // shared options unchanged.
                    QxSweepOptions along = options;
                    along.startAtFirst = section->getType() == kFigurePoint;
                    sweepAlongStraight(*section, chain, false, closed, settings, along, built);
                    keep(built, section);
                }
            }
        } else if (path->getType() == kFigureLineSegment) {
            // Wrapped as a chain of one so that both straight paths can use sweepAlongStraight; a
            // single segment is passed as not closed.
            const std::vector<Qx3DSegment> segment{
                static_cast<QxLineSegmentFigure*>(path)->getSegment()};
            for (QxModelFigure* section : sections) {
                sweepAlongStraight(*section, segment, true, false, settings, options, built);
                keep(built, section);
            }
        } else if (std::optional<QxNurbsCurve> curve = sweepCurveOf(*path)) {
            // Depends on the path alone, so it is computed once and shared by all sections.
            const QxSweepCurvePath polygon = sweepCurvePath(*curve);
            for (QxModelFigure* section : sections) {
                sweepAlongCurve(*section, polygon, options, built);
                keep(built, section);
            }
        }
    }

    // The list grows only from here on, after the loops over paths and sections have ended.
    std::vector<QxModelFigure*>& list = document.getFigureList();
    for (auto& [figure, section] : made) {
        figure->setMaterial(section->getMaterial());
        // The figure joins the group while the unique_ptr still owns it; the push_back below then
        // hands it to the document's list.
        if (QxGroupNode* group = section->getGroup())
            group->addMember(figure.get(), true);
        list.push_back(figure.release());
        // Read after the push_back, so this is the new figure's own index: with ten figures in the
        // list, the first new one is recorded as 10.
        record->recordAddedFigure(static_cast<int>(list.size()) - 1);
    }
    // Handed over once, with all the new figures recorded, so that a single undo covers the whole
    // sweep.
    document.addUndoRecord(record.release());
    document.setModified();
    document.setSceneChanged();
    return true;
}
