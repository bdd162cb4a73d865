/*
 * Replaces the selected figures by finer ones within a single QxCommandEdit. onSplitFigures
 * gathers the targets, makes sure that at least one can be split, then sends each by its type to a
 * helper that adds the replacement with its source as reference. Curves and surfaces pass through
 * makeSplitCurve and makeSplitSurface, which widen the control net with insertControlMidpoints and
 * then ask uniformSplitKnots for knots that fit the new point count. The targets are list indices,
 * so the sources are removed together after the loop and not one by one inside it.
 */
#include "commands/document/QxSplitFiguresCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxTriangleFigure.h"
#include "mesh/QxTriangleMeshRefineEdits.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cstddef>
#include <memory>

namespace {

// New curves and surfaces get this smallest knot span.
constexpr double splitMinimumKnotSpan = 0.1;

// Has to agree with the switch in onSplitFigures. A type listed only here would be passed over
// there without being counted for the message; a type handled only there would be split and still
// reported as not split.
bool isSplitKind(int type) {
    switch (type) {
    case kFigureLineSegment:
    case kFigureTriangle:
    case kFigureTriangleMesh:
    case kFigurePolyline:
    case kFigureNurbsCurve:
    case kFigureNurbsSurface:
    case kFigureSDivSurface:
    case kFigureArc:
        return true;
    default:
        return false;
    }
}

Qx3DPoint splitMidpoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a + b) * 0.5;
}

// The weight is averaged like the other coordinates, with no division by it beforehand.
Qx4DPoint homogeneousMidpoint(const Qx4DPoint& a, const Qx4DPoint& b) {
    return (a + b) * 0.5;
}

// Both halves take the same middle value, so they meet exactly.
void splitSegment(QxCommandEdit& edit, const QxLineSegmentFigure& source) {
    const auto& segment = *static_cast<const Qx3DSegment*>(source.getShape());
    const Qx3DPoint middle = splitMidpoint(segment.getStart(), segment.getEnd());
    edit.addDerivedFigure(new QxLineSegmentFigure(Qx3DSegment(segment.getStart(), middle)),
                          &source);
    edit.addDerivedFigure(new QxLineSegmentFigure(Qx3DSegment(middle, segment.getEnd())), &source);
}

// Cuts at the three edge midpoints into three corner pieces and a central one. The corner order of
// the pieces keeps the source's turning direction: for (0,0), (2,0), (0,2) the central piece is
// (1,0), (1,1), (0,1), counterclockwise like the source.
void splitTriangle(QxCommandEdit& edit, const QxTriangleFigure& source, bool keepCoordinates) {
    const Qx3DTriangle& t = source.getTriangle();
    const Qx3DPoint v[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
    const Qx3DPoint m01 = splitMidpoint(v[0], v[1]);
    const Qx3DPoint m12 = splitMidpoint(v[1], v[2]);
    const Qx3DPoint m20 = splitMidpoint(v[2], v[0]);
    const Qx3DTriangle pieces[4] = {Qx3DTriangle(v[0], m01, m20), Qx3DTriangle(m01, m12, m20),
                                    Qx3DTriangle(m01, v[1], m12), Qx3DTriangle(m12, v[2], m20)};
    // Corner values per piece: a corner of the source (0..2) or the midpoint
    // of an edge (3: 01, 4: 12, 5: 20), in the pieces' corner order.
    static constexpr int cornerSources[4][3] = {{0, 3, 5}, {3, 4, 5}, {3, 1, 4}, {4, 2, 5}};
    // A null here means that the pieces are made without any texture mapping.
    const QxTriangleTexCoords* coords =
        keepCoordinates ? source.getStoredTextureMapping() : nullptr;
    // Slots 0..2 hold the source's corners and 3..5 the edge midpoints, as cornerSources numbers
    // them. The v coordinates are kept in w because v already names the corner points.
    float u[6] = {};
    float w[6] = {};
    if (coords != nullptr) {
        for (int k = 0; k < 3; ++k) {
            u[k] = coords->u[k];
            w[k] = coords->v[k];
        }
        // Slot 3 + k belongs to the edge from corner k to the next, and k = 2 wraps round to
        // corner 0, matching m20. Corner values u = 0, 1, 0 give 0.5, 0.5, 0 in slots 3 to 5.
        for (int k = 0; k < 3; ++k) {
            u[3 + k] = (coords->u[k] + coords->u[(k + 1) % 3]) * 0.5f;
            w[3 + k] = (coords->v[k] + coords->v[(k + 1) % 3]) * 0.5f;
        }
    }
    for (int p = 0; p < 4; ++p) {
        auto* piece = new QxTriangleFigure(pieces[p], source.getMaterial());
        if (coords != nullptr) {
            // Each piece gets a mapping object of its own, while the texture pointer is the
            // source's.
            auto mapping = std::make_unique<QxTriangleTexCoords>();
            for (int k = 0; k < 3; ++k) {
                mapping->u[k] = u[cornerSources[p][k]];
                mapping->v[k] = w[cornerSources[p][k]];
            }
            mapping->texture = coords->texture;
            piece->setTextureMapping(std::move(mapping));
        }
        edit.addDerivedFigure(piece, &source);
    }
}

void splitMesh(QxCommandEdit& edit, const QxTriangleMeshFigure& source) {
    // The copy keeps the source's selected state and selected triangles.
    auto* copy = new QxTriangleMeshFigure();
    copy->copyFrom(source);
    // The group is cleared on the copy and passed to addFigure as an argument instead.
    copy->setGroup(nullptr);
    edit.addFigure(copy, source.getGroup());
    // Its history record is not needed: the copy itself is recorded as new.
    subdivideSelectedTriangles(*copy, false, false, 0.0);
}

// Builds one new polyline holding the source's segments in their order. A polyline selected as a
// whole has every segment halved, otherwise only the selected segments are. With three segments of
// which the middle one is selected, the result has four, with the selection bits 0, 1, 1, 0.
void splitPolyline(QxCommandEdit& edit, const QxPolylineFigure& source) {
    const QxPointList* points = source.getPointList();
    const bool whole = source.isSelected();
    auto shape = std::make_unique<QxPointListShape>();
    std::vector<bool> bits;
    // Without a point list the loop does not run and the new polyline gets an empty shape.
    const int count = points != nullptr ? points->getSegmentCount() : 0;
    for (int i = 0; i < count; ++i) {
        const QxAttributedSegment piece = points->getSegment(i);
        const bool bit = source.isSegmentSelected(i);
        if (whole || bit) {
            const Qx3DPoint middle =
                splitMidpoint(piece.segment.getStart(), piece.segment.getEnd());
            // A bit is stored only when addSegment accepts the segment, which keeps bits parallel
            // to the segments of the new shape even if one is refused.
            for (const Qx3DSegment& half : {Qx3DSegment(piece.segment.getStart(), middle),
                                            Qx3DSegment(middle, piece.segment.getEnd())})
                if (shape->addSegment(half, &piece.attribute))
                    bits.push_back(bit);
        } else if (shape->addSegment(piece.segment, &piece.attribute)) {
            bits.push_back(bit);
        }
    }
    auto* polyline = new QxPolylineFigure();
    polyline->setShape(shape.release());
    edit.addDerivedFigure(polyline, &source);
    // The bits are carried over only from a source with a parts selection, and both halves inherit
    // the bit of their segment.
    if (source.arePartsSelected())
        polyline->segmentSelectionBits() = bits;
    polyline->select(whole);
}

// Both arcs keep centre, normal and material and get half the angle; the second starts where the
// first ends. An arc of 90 degrees becomes two of 45.
void splitArc(QxCommandEdit& edit, const QxArcFigure& source) {
    const QxArc& arc = *source.getArc();
    const double half = arc.getAngle() * 0.5;
    Qx3DTMatrix turn;
    Qx3DPoint turned = arc.getStartVector();
    // The start vector is relative to the centre, so it is turned about an axis through the origin
    // and the centre plays no part. If no matrix can be made, turned keeps the unrotated start
    // vector.
    if (makeAxisRotationMatrix(turn, half, arc.getNormal())) {
        const double start[4] = {turned.x, turned.y, turned.z, 1.0};
        double out[4] = {0.0, 0.0, 0.0, 1.0};
        transformPointArray(turn, start, out);
        turned = Qx3DPoint(out[0], out[1], out[2]);
    }
    edit.addDerivedFigure(
        new QxArcFigure(QxArc(arc.getCentre(), arc.getNormal(), arc.getStartVector(), half),
                        source.getMaterial()),
        &source);
    edit.addDerivedFigure(
        new QxArcFigure(QxArc(arc.getCentre(), arc.getNormal(), turned, half), source.getMaterial()),
        &source);
}

// Splits a copy of the control mesh, leaving the source untouched for the history. parents[f]
// names the source face that new face f came from, which is how the face selection is carried
// over. Without a control mesh the result is an empty mesh and parents stays empty.
void splitSDivSurface(QxCommandEdit& edit, const QxSDivSurfaceFigure& source) {
    const QxSDivSurfaceMesh* control = source.controlMesh();
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    std::vector<std::int32_t> parents;
    if (control != nullptr) {
        mesh->copyFrom(*control);
        mesh->splitFaces(parents);
        // The split changes the faces, so the arrays and the bounding box are brought up to date
        // before the figure receives the mesh.
        mesh->rebuildArrays();
        mesh->updateBoundingBox();
    }
    auto* surface = new QxSDivSurfaceFigure();
    surface->setShape(mesh.release());
    edit.addDerivedFigure(surface, &source);
    if (source.arePartsSelected())
        for (std::size_t f = 0; f < parents.size(); ++f)
            surface->selectFace(static_cast<std::int32_t>(f), source.isPartSelected(parents[f]));
}

} // namespace

// The source points stay at the even positions. Four points become seven when open and eight when
// closed, so an open net of n gives 2n - 1 and a closed one 2n.
std::vector<Qx4DPoint> insertControlMidpoints(const std::vector<Qx4DPoint>& points, bool closed) {
    std::vector<Qx4DPoint> out;
    if (points.empty())
        return out;
    out.reserve(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (i + 1 < points.size())
            out.push_back(homogeneousMidpoint(points[i], points[i + 1]));
    }
    if (closed)
        out.push_back(homogeneousMidpoint(points.back(), points.front()));
    return out;
}

// Seven open points of degree 3 have 4 spans: 0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1. That makes
// 11 knots, the point count plus degree plus one; each end value occurs degree + 1 times because
// the loop adds one more to those set outside it.
std::vector<double> uniformSplitKnots(int count, int degree, bool closed) {
    std::vector<double> knots;
    const int spans = closed ? count + 2 * degree : count - degree;
    // Too few points for the degree leave no span, and the empty result also avoids a division by
    // zero below.
    if (spans <= 0 || degree < 0)
        return knots;
    if (!closed)
        knots.assign(static_cast<std::size_t>(degree), 0.0);
    for (int k = 0; k <= spans; ++k)
        knots.push_back(static_cast<double>(k) / spans);
    if (!closed)
        knots.insert(knots.end(), static_cast<std::size_t>(degree), 1.0);
    return knots;
}

// This is not knot insertion: the source's knots are not read, and the denser net is given new
// uniform ones. Above degree 1 the new curve therefore generally does not keep the source's exact
// shape.
QxNurbsCurve makeSplitCurve(const QxNurbsCurve& curve) {
    if (curve.getDegree() == 0 || curve.getControlPointCount() == 0)
        return {};
    std::vector<Qx4DPoint> points = insertControlMidpoints(curve.getControlPoints(), curve.isClosed());
    // Read before the constructor call, where points is moved away; the order in which arguments
    // are evaluated is not fixed.
    const int count = static_cast<int>(points.size());
    return QxNurbsCurve(uniformSplitKnots(count, curve.getDegree(), curve.isClosed()),
                        curve.getDegree(), std::move(points), curve.isClosed(), true,
                        splitMinimumKnotSpan);
}

// Refines along u within each row, then along v between the rows. An open net of 4 by 3 points
// gives rows of 7 and, with two rows of midpoints, 5 rows, or 35 points.
QxNurbsSurface makeSplitSurface(const QxNurbsSurface& surface) {
    if (surface.isEmpty())
        return {};
    const int nu = surface.getControlPointCount(1);
    const int nv = surface.getControlPointCount(2);
    const bool closedU = surface.isClosed(1);
    const bool closedV = surface.isClosed(2);
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    // Rows along u first, then rows of midpoints between the rows.
    std::vector<std::vector<Qx4DPoint>> rows;
    for (int j = 0; j < nv; ++j) {
        // The grid is stored row by row with u running fastest, so row j begins at j * nu.
        const auto first = grid.begin() + static_cast<std::ptrdiff_t>(j) * nu;
        rows.push_back(insertControlMidpoints(std::vector<Qx4DPoint>(first, first + nu), closedU));
    }
    std::vector<Qx4DPoint> refined;
    // Both rows must be equally long. They are, since every row starts with nu points and is
    // refined with the same closedU.
    const auto appendMidRow = [&refined](const std::vector<Qx4DPoint>& a,
                                         const std::vector<Qx4DPoint>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            refined.push_back(homogeneousMidpoint(a[i], b[i]));
    };
    for (int j = 0; j < nv; ++j) {
        refined.insert(refined.end(), rows[static_cast<std::size_t>(j)].begin(),
                       rows[static_cast<std::size_t>(j)].end());
        if (j + 1 < nv)
            appendMidRow(rows[static_cast<std::size_t>(j)], rows[static_cast<std::size_t>(j) + 1]);
    }
    if (closedV)
        appendMidRow(rows.back(), rows.front());
    const int countU = static_cast<int>(rows.front().size());
    // Follows from the total, here 35 / 7 = 5, and so includes the closing row when v is closed.
    // It is taken before refined is moved.
    const int countV = static_cast<int>(refined.size()) / countU;
    const int degreeU = surface.getDegree(1);
    const int degreeV = surface.getDegree(2);
    return QxNurbsSurface(uniformSplitKnots(countU, degreeU, closedU),
                          uniformSplitKnots(countV, degreeV, closedV), countU, countV,
                          std::move(refined), degreeU, degreeV, closedU, closedV, true,
                          splitMinimumKnotSpan);
}

void onSplitFigures(CMy3DViewDoc& document) {
    // Every type as a whole figure; selected parts only of meshes and polylines.
    QxCommandSelectionRequest request;
    for (int type = kFigurePoint; type <= kFigureMetaCurve; ++type)
        request.figureTypes.push_back(type);
    request.anyType = false;
    request.figures = true;
    request.parts = true;
    request.partTypes = {kFigureTriangleMesh, kFigurePolyline};
    request.caption = u"分割";
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, splitFiguresCommandId, targets))
        return;
    // This gets targets itself, and a false result ends the command before anything has been
    // changed.
    if (!dropBoneFigures(document, targets))
        return;

    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // Counted ahead of the edit, so that a selection with nothing to split never opens one.
    bool anySplit = false;
    int notSplit = 0;
    for (int index : targets) {
        if (isSplitKind(list[static_cast<std::size_t>(index)]->getType()))
            anySplit = true;
        else
            ++notSplit;
    }
    if (!anySplit) {
        // Nothing to split: no entry and no redraw.
        if (QxViewManagerServices* views = document.viewManager()) {
            views->lockDrawing();
            views->unlockDrawing();
        }
        showCommandMessage(document, u"分割されない図形がありました。");
        return;
    }

    QxViewManagerServices* views = document.viewManager();
    // A triangle's stored mapping is passed on only while the main view shows texture kind 0.
    // Having no view manager counts as kind 0.
    const bool keepTriangleCoordinates = views == nullptr || views->getMainViewTextureType() == 0;
    QxCommandEdit edit(document);
    std::vector<int> split;
    for (int index : targets) {
        // The list is fetched again for each target because the helpers add figures during the
        // loop. The reference is to the figure itself, not to its place in the list.
        const QxModelFigure& figure = *document.getFigureList()[static_cast<std::size_t>(index)];
        switch (figure.getType()) {
        case kFigureLineSegment:
            splitSegment(edit, static_cast<const QxLineSegmentFigure&>(figure));
            break;
        case kFigureTriangle:
            splitTriangle(edit, static_cast<const QxTriangleFigure&>(figure),
                          keepTriangleCoordinates);
            break;
        case kFigureTriangleMesh:
            splitMesh(edit, static_cast<const QxTriangleMeshFigure&>(figure));
            break;
        case kFigurePolyline:
            splitPolyline(edit, static_cast<const QxPolylineFigure&>(figure));
            break;
        case kFigureNurbsCurve: {
            // A figure without a curve is still replaced, by one holding an empty curve; surfaces
            // are treated alike below.
            const QxNurbsCurve* curve = static_cast<const QxNurbsCurveFigure&>(figure).getCurve();
            auto* refined = new QxNurbsCurveFigure(
                new QxNurbsCurve(curve != nullptr ? makeSplitCurve(*curve) : QxNurbsCurve()),
                nullptr);
            edit.addDerivedFigure(refined, &figure);
            break;
        }
        case kFigureNurbsSurface: {
            const QxNurbsSurface* surface =
                static_cast<const QxNurbsSurfaceFigure&>(figure).getSurface();
            auto* refined = new QxNurbsSurfaceFigure();
            refined->setShape(
                new QxNurbsSurface(surface != nullptr ? makeSplitSurface(*surface) : QxNurbsSurface()));
            edit.addDerivedFigure(refined, &figure);
            break;
        }
        case kFigureSDivSurface:
            splitSDivSurface(edit, static_cast<const QxSDivSurfaceFigure&>(figure));
            break;
        case kFigureArc:
            splitArc(edit, static_cast<const QxArcFigure&>(figure));
            break;
        default:
            continue;
        }
        // Reached only after a replacement was added. The default case skips it, so figures that
        // cannot be split stay in the document: of two segments and a point, only the segments are
        // removed and the message is shown.
        split.push_back(index);
    }
    edit.removeSources(split);
    if (notSplit > 0)
        edit.showAfterRelease(u"分割されない図形がありました。");
    edit.commit(u"分割");
}
