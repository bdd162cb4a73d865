// Figures to IGES entities.

#include "exchange/iges/QxIgesWriteFigures.h"

#include "document/QxSDivConversion.h"
#include "exchange/common/QxAxisSwapScope.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "geometry/QxPointList32.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

// Chooses the IGES entities for a model figure and appends the pointers of its top-level entities
// to a list. `writeIgesFigure` filters the figure type, puts the axis swap in force and dispatches
// to a helper, which breaks the figure down into the lines, arcs, curves and surfaces of the
// entity writers. Meshes and subdivision surfaces become separate triangles, and height fields
// become NURBS surfaces. Trimmed surfaces take the longest path: curves are written first, joined
// into loops and ranked by size, and then the surface and its trimming entities follow. A missing
// shape adds nothing to the list.
constexpr double kIgesOutFullTurnTolerance = 0.0001;
constexpr double kIgesOutLoopEndTolerance = 5e-05;

// Faces are written independently, so a corner shared by two triangles is repeated in both and the
// mesh's connectivity is not carried over.
void igesOutWriteMesh(const QxTriangleMesh* mesh, bool independent, QxIgesWriters& w,
                   std::vector<int>& entities) {
    if (mesh == nullptr)
        return;
    Qx3DTriangle t;
    for (int face = 0; face < mesh->getFaceCount(); ++face) {
        mesh->getTriangle(face, t);
        writeIgesTriangle(w, t.getVertex0(), t.getVertex1(), t.getVertex2(), independent, entities);
    }
}

// Each segment becomes a line entity of its own. Collecting the chains first makes the lines of
// one polyline follow each other in path order.
void igesOutWritePolyline(const QxPolylineFigure& figure, bool independent, QxIgesWriters& w,
                       std::vector<int>& entities) {
    const QxPointList* list = figure.getPointList();
    if (list == nullptr)
        return;
    std::vector<std::vector<QxPointList::SegmentRef>> chains;
    list->collectChains(chains);
    for (const auto& chain : chains)
        for (const QxPointList::SegmentRef& ref : chain) {
            const auto* s = ref.getElement();
            entities.push_back(writeIgesLine(w, true, independent, false, *s->startVertex, *s->endVertex));
        }
}

void igesOutWriteArc(const QxArc& arc, bool independent, QxIgesWriters& w, std::vector<int>& entities) {
    const double sweep = arc.getAngle();
    const double radius = arc.getRadius();
    // A sweep of 6.28315 is within 0.0001 of a full turn and is written as a circle, whose start
    // and end are identical numbers. Through cosine and sine the end would fall slightly off the
    // start and the circle would be left with a gap. A sweep of 6.28 is 0.003 short and stays an
    // arc.
    if (std::fabs(sweep - 2.0 * std::numbers::pi) < kIgesOutFullTurnTolerance)
        writeIgesCircle(w, arc.getCentre(), arc.getNormal(), arc.getStartVector(), independent, entities,
                        radius);
    else
        writeIgesArc(w, arc.getCentre(), arc.getNormal(), arc.getStartVector(), independent, entities,
                     radius, sweep);
}

// Closed directions cut open at the seam, u first.
std::vector<std::unique_ptr<QxNurbsSurface>> igesOutCutSurfaceOpen(const QxNurbsSurface& surface) {
    std::vector<std::unique_ptr<QxNurbsSurface>> alongU;
    if (surface.isClosed(1)) {
        // The knot at index `degree` is where the parameter range begins, so the cut falls on the
        // seam.
        const int index = surface.getDegree(1);
        cutSurfaceAtKnots(alongU, std::span<const int>(&index, 1), surface, 1);
    } else {
        // The result owns its surfaces, so a direction that is already open still needs a copy of
        // the caller's surface.
        alongU.push_back(std::make_unique<QxNurbsSurface>(surface));
    }
    std::vector<std::unique_ptr<QxNurbsSurface>> pieces;
    // The second direction is tested on the pieces, not on the original, because the first cut has
    // already replaced the surface. Pieces that need no cut are moved over, which leaves their
    // slots in `alongU` null.
    for (auto& piece : alongU) {
        if (piece->isClosed(2)) {
            const int index = piece->getDegree(2);
            cutSurfaceAtKnots(pieces, std::span<const int>(&index, 1), *piece, 2);
        } else {
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

void igesOutWriteUntrimmedSurface(const QxNurbsSurface& surface, bool independent, QxIgesWriters& w,
                               std::vector<int>& entities) {
    // A pointer of 0 means that the piece was refused, and it is kept out of `entities`.
    for (const auto& piece : igesOutCutSurfaceOpen(surface))
        if (const int pointer = writeIgesNurbsSurface(w, *piece, true, independent); pointer != 0)
            entities.push_back(pointer);
}

// Parameter-space control points are homogeneous in two dimensions, with the weight in z: (1, 2,
// 2) is the point (0.5, 1). A zero weight counts as 1.
Qx3DPoint igesOutParameterPoint(const Qx3DVector& p) {
    const double w = p.z != 0.0 ? p.z : 1.0;
    return {p.x / w, p.y / w, 0.0};
}

// The box holds the three minima and then the three maxima. It must start out inverted, with
// infinite minima and negative infinite maxima, so that the first point sets both.
void igesOutGrowBox(std::array<double, 6>& box, const Qx3DPoint& p) {
    box[0] = std::min(box[0], p.x);
    box[1] = std::min(box[1], p.y);
    box[2] = std::min(box[2], p.z);
    box[3] = std::max(box[3], p.x);
    box[4] = std::max(box[4], p.y);
    box[5] = std::max(box[5], p.z);
}

void igesOutWriteSurfaceFigure(const QxNurbsSurfaceFigure& figure, bool independent, QxIgesWriters& w,
                            std::vector<int>& entities) {
    const QxNurbsSurface* shape = figure.getSurface();
    if (shape == nullptr)
        return;
    std::vector<QxNurbsCurve*> modelCurves;
    std::vector<QxBSplineCurve*> parameterCurves;
    figure.getTrimCurves(modelCurves, parameterCurves);
    // The two lists may differ in length. The accessors below return null past the end of the
    // shorter one, so a missing curve and a null entry are treated alike.
    const std::size_t n = std::max(modelCurves.size(), parameterCurves.size());
    auto modelAt = [&](std::size_t i) { return i < modelCurves.size() ? modelCurves[i] : nullptr; };
    auto parameterAt = [&](std::size_t i) { return i < parameterCurves.size() ? parameterCurves[i] : nullptr; };
    // A curve space is used only if it has a curve at each index. With parameter curves p0, p1 and
    // model curves m0, null, the trims are written in parameter space alone. Starting from `n > 0`
    // sends a surface without trims to the untrimmed path.
    bool allParameter = n > 0;
    bool allModel = n > 0;
    for (std::size_t i = 0; i < n; ++i) {
        allParameter = allParameter && parameterAt(i) != nullptr;
        allModel = allModel && modelAt(i) != nullptr;
    }
    if (!allParameter && !allModel) {
        igesOutWriteUntrimmedSurface(*shape, independent, w, entities);
        return;
    }

    // The surface is written cut open; the opened piece starts its closed
    // directions at 0, so the parameter-space trims move with it (a linear
    // map of each direction's range onto the piece's).
    const std::vector<std::unique_ptr<QxNurbsSurface>> pieces = igesOutCutSurfaceOpen(*shape);
    // Scale 1 and shift 0 leave the trims where they are, and remain in force for a direction
    // whose range is unavailable or has no width.
    double scale[2] = {1.0, 1.0};
    double shift[2] = {0.0, 0.0};
    if (!pieces.empty())
        for (int d = 1; d <= 2; ++d) {
            double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            if (shape->getParameterRange(a0, a1, d) && pieces.front()->getParameterRange(b0, b1, d) &&
                a1 - a0 > 0.0) {
                // Mapping 2..6 onto 0..1 gives scale 0.25 and shift 0 - 2 * 0.25 = -0.5, so u = 4
                // moves to 0.5, the middle of both ranges.
                scale[d - 1] = (b1 - b0) / (a1 - a0);
                shift[d - 1] = b0 - a0 * scale[d - 1];
            }
        }

    // The trimming curves, their ends and the box each one spans.
    std::vector<int> parameterPointers(n, 0);
    std::vector<int> modelPointers(n, 0);
    std::vector<std::array<Qx3DPoint, 2>> ends(n);
    std::vector<std::array<double, 6>> boxes(n);
    const Qx3DPoint planeNormal(0, 0, 1);
    const double inf = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        // Inverted on purpose, as `igesOutGrowBox` requires.
        boxes[i] = {inf, inf, inf, -inf, -inf, -inf};
        if (allParameter) {
            const QxBSplineCurve& p = *parameterAt(i);
            std::vector<Qx4DPoint> points;
            points.reserve(p.getControlPointCount());
            for (const Qx3DVector& c : p.getControlPoints()) {
                // (u w, v w, w) mapped as u' = scale u + shift.
                points.emplace_back(scale[0] * c.x + shift[0] * c.z, scale[1] * c.y + shift[1] * c.z, 0.0, c.z);
                // The box and the ends keep the unmapped parameters. They serve to join curves and
                // rank loops and are not written out. In the mapping above the shift is multiplied
                // by the weight: u = 4 with weight 2 is stored as 8, and 0.25 * 8 - 0.5 * 2 = 1,
                // which divided by 2 is 0.5.
                igesOutGrowBox(boxes[i], igesOutParameterPoint(c));
            }
            if (!p.getControlPoints().empty())
                ends[i] = {igesOutParameterPoint(p.getControlPoints().front()),
                           igesOutParameterPoint(p.getControlPoints().back())};
            // The knots and degree carry over unchanged, because a linear map of the control
            // points maps the whole curve exactly.
            const QxNurbsCurve curve(p.getKnotVector(), p.getDegree(), std::move(points), p.isClosed());
            parameterPointers[i] = writeIgesNurbsCurve(w, curve, true, planeNormal, false, false, true);
        }
        if (allModel) {
            const QxNurbsCurve& m = *modelAt(i);
            modelPointers[i] = writeIgesNurbsCurve(w, m, false, Qx3DPoint(), false, false, false);
            // Ends and boxes come from model space only when there are no parameter curves. Mixing
            // both spaces in one box would make the size comparison meaningless.
            if (!allParameter) {
                const std::size_t count = m.getControlPointCount();
                for (std::size_t k = 0; k < count; ++k) {
                    Qx3DPoint c;
                    m.getControlPoint3D(static_cast<unsigned>(k), c);
                    igesOutGrowBox(boxes[i], c);
                }
                if (count > 0) {
                    m.getControlPoint3D(0, ends[i][0]);
                    m.getControlPoint3D(static_cast<unsigned>(count - 1), ends[i][1]);
                }
            }
        }
    }

    // Loops: the curves joined end to start; a curve that closes on itself
    // is a loop of its own.
    std::vector<std::vector<int>> loops;
    QxPointList32 joined;
    for (std::size_t i = 0; i < n; ++i) {
        const Qx3DPoint d = ends[i][1] - ends[i][0];
        // Such a curve must not enter the point list, where it would be a segment of practically
        // no length.
        if (d.length() < kIgesOutLoopEndTolerance) {
            loops.push_back({static_cast<int>(i)});
            continue;
        }
        // The curve's index travels as the segment's attribute, so that a chain of segments can be
        // turned back into a list of curves.
        const std::int32_t tag = static_cast<std::int32_t>(i);
        joined.addSegment(Qx3DSegment(ends[i][0], ends[i][1]), &tag);
    }
    std::vector<std::vector<QxPointList32::SegmentRef>> chains;
    joined.collectChains(chains);
    std::vector<std::vector<int>> chainLoops;
    for (const auto& chain : chains) {
        std::vector<int> loop;
        for (const auto& ref : chain)
            loop.push_back(ref.getElement()->attribute);
        chainLoops.push_back(std::move(loop));
    }
    // Joined loops go ahead of the single-curve ones, so on equal boxes a joined loop is the one
    // taken as outer.
    loops.insert(loops.begin(), chainLoops.begin(), chainLoops.end());
    if (loops.empty()) {
        igesOutWriteUntrimmedSurface(*shape, independent, w, entities);
        return;
    }

    // The outer loop spans the largest box; the first of equal ones wins.
    std::size_t outer = 0;
    double largest = -inf;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        // A loop's box is the union of its curves' boxes. The squared diagonal is enough for
        // ranking: a 4 by 3 box gives 25 and a 1 by 1 box gives 2, so the first is the outer loop.
        std::array<double, 6> box = {inf, inf, inf, -inf, -inf, -inf};
        for (const int i : loops[l])
            for (int k = 0; k < 3; ++k) {
                box[k] = std::min(box[k], boxes[static_cast<std::size_t>(i)][k]);
                box[k + 3] = std::max(box[k + 3], boxes[static_cast<std::size_t>(i)][k + 3]);
            }
        const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
        const double diagonal = dx * dx + dy * dy + dz * dz;
        if (diagonal > largest) {
            largest = diagonal;
            outer = l;
        }
    }
    // The outer loop is moved to the front and the others keep their relative order.
    std::vector<std::size_t> order{outer};
    for (std::size_t l = 0; l < loops.size(); ++l)
        if (l != outer)
            order.push_back(l);
    int outerParameter = 0;
    int outerModel = 0;
    std::vector<int> innerParameter;
    std::vector<int> innerModel;
    for (const std::size_t l : order) {
        std::vector<int> b;
        std::vector<int> c;
        for (const int i : loops[l]) {
            b.push_back(parameterPointers[static_cast<std::size_t>(i)]);
            c.push_back(modelPointers[static_cast<std::size_t>(i)]);
        }
        // A space that is not in use gets pointer 0, which stands for none. For inner loops both
        // lists still grow together, since `writeIgesTrimmedSurface` writes nothing if their
        // lengths differ.
        const int parameterLoop = allParameter ? writeIgesCompositeCurve(w, b, true) : 0;
        const int modelLoop = allModel ? writeIgesCompositeCurve(w, c, false) : 0;
        if (l == outer) {
            outerParameter = parameterLoop;
            outerModel = modelLoop;
        } else {
            innerParameter.push_back(parameterLoop);
            innerModel.push_back(modelLoop);
        }
    }

    if (pieces.empty())
        return;
    // The base surface is written blanked and dependent, because the trimmed surface that points
    // to it is what should be shown. Its parameters are those of the front piece, the one the
    // trims were mapped to.
    const int surface = writeIgesNurbsSurface(w, *pieces.front(), false, false);
    if (surface == 0)
        return;
    writeIgesTrimmedSurface(w, surface, outerParameter, outerModel, innerParameter, innerModel,
                            independent, entities);
}

void igesOutWritePartFigure(const QxPartFigure& figure, bool independent, QxIgesWriters& w,
                         std::vector<int>& entities, const QxIgesFigureContext& context) {
    const QxPartReference* reference = figure.getReference();
    if (reference == nullptr)
        return;
    // The first three rows of the placement are flattened row by row, so element (1, 3), the y
    // translation, becomes rows[7].
    const Qx3DTMatrix& m = reference->getPlacementMatrix();
    double rows[12];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r * 4 + c] = m(r, c);
    const int matrix = writeIgesTransformation(w, rows);
    int definition = 0;
    // The lookup needs the part definitions to have been written and entered in the map
    // beforehand. Without a match the pointer stays 0, for none.
    if (context.partDefinitions != nullptr && reference->getPart() != nullptr) {
        const auto found = context.partDefinitions->find(reference->getPart());
        if (found != context.partDefinitions->end())
            definition = found->second;
    }
    QxIgesEntityRecord e(w, 408);
    e.integer(definition);
    // Translation 0, 0, 0 and scale 1 are neutral: the placement rests entirely on the matrix, and
    // repeating it here would apply it twice.
    for (const double v : {0.0, 0.0, 0.0, 1.0})
        e.shortReal(v);
    entities.push_back(e.finish(matrix, true, independent, false));
}

} // namespace

// The samples become the control points of a surface of degree 3 at most, so above degree 1 it
// generally smooths the field instead of passing through its inner samples. Fewer than two rows or
// columns, or fewer stored rows than declared, returns false with `out` untouched.
bool makeIgesHeightFieldSurface(const QxHeightField& field, QxNurbsSurface& out) {
    const int columns = static_cast<int>(field.columnCount);
    const int rows = static_cast<int>(field.rowCount);
    if (columns < 2 || rows < 2 || field.rows.size() < static_cast<std::size_t>(rows))
        return false;
    const int du = std::min(columns - 1, 3);
    const int dv = std::min(rows - 1, 3);
    // Builds a clamped uniform knot vector of count + degree + 1 values. Five points of degree 3
    // give 0, 0, 0, 0, 1, 2, 2, 2, 2, and two points of degree 1 give 0, 0, 1, 1.
    auto knots = [](int count, int degree) {
        std::vector<double> k(static_cast<std::size_t>(degree) + 1, 0.0);
        for (int i = 1; i <= count - degree - 1; ++i)
            k.push_back(i);
        k.insert(k.end(), static_cast<std::size_t>(degree) + 1, static_cast<double>(count - degree));
        return k;
    };
    std::vector<Qx4DPoint> grid;
    grid.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Columns run in the inner loop because they are the first surface direction, which the
    // control net stores fastest. Swapping the loops would scramble any grid that has inner
    // points.
    for (int i = 0; i < rows; ++i) {
        const std::vector<float>& row = field.rows[static_cast<std::size_t>(i)];
        for (int j = 0; j < columns; ++j) {
            // A row shorter than the column count is filled up with height 0, so the net keeps its
            // full size.
            const double h = static_cast<std::size_t>(j) < row.size() ? row[static_cast<std::size_t>(j)] : 0.0;
            const Qx3DPoint p = field.place(j, i, h);
            grid.emplace_back(p.x, p.y, p.z, 1.0);
        }
    }
    return out.init(knots(columns, du), knots(rows, dv), columns, rows, std::move(grid), du, dv, false, false,
                    false, 0.0, false);
}

void writeIgesFigure(QxModelFigure& figure, bool independent, QxIgesWriters& w,
                     std::vector<int>& entities, const QxIgesFigureContext& context) {
    const int type = figure.getType();
    // Types with no IGES form here return before the axis swap is applied to the figure. A newly
    // supported type must be added to both switches.
    switch (type) {
    case kFigurePoint:
    case kFigureLineSegment:
    case kFigureTriangle:
    case kFigureTriangleMesh:
    case kFigurePolyline:
    case kFigureNurbsCurve:
    case kFigureNurbsSurface:
    case kFigureSDivSurface:
    case kFigureHeightField:
    case kFigurePart:
    case kFigureArc:
        break;
    default:
        return;
    }
    // This has to be a named local: it lasts until the function returns, so the geometry below is
    // read while the swap is in force. A temporary would end on this line.
    const QxAxisSwapScope turn(figure, context.turnToYUp);
    switch (type) {
    case kFigurePoint: {
        const Qx3DPoint& p = static_cast<const QxPointFigure&>(figure).getPoint();
        QxIgesEntityRecord e(w, 116);
        e.shortReal(p.x);
        e.shortReal(p.y);
        e.shortReal(p.z);
        // The 0 means that no display symbol is attached to the point.
        e.integer(0);
        entities.push_back(e.finish(0, true, independent, false));
        break;
    }
    case kFigureLineSegment: {
        const Qx3DSegment& s = static_cast<const QxLineSegmentFigure&>(figure).getSegment();
        entities.push_back(writeIgesLine(w, true, independent, false, s.getStart(), s.getEnd()));
        break;
    }
    case kFigureTriangle: {
        const Qx3DTriangle& t = static_cast<const QxTriangleFigure&>(figure).getTriangle();
        writeIgesTriangle(w, t.getVertex0(), t.getVertex1(), t.getVertex2(), independent, entities);
        break;
    }
    case kFigureTriangleMesh:
        igesOutWriteMesh(static_cast<const QxTriangleMeshFigure&>(figure).getMesh(), independent, w, entities);
        break;
    case kFigurePolyline:
        igesOutWritePolyline(static_cast<const QxPolylineFigure&>(figure), independent, w, entities);
        break;
    case kFigureNurbsCurve:
        if (const QxNurbsCurve* curve = static_cast<const QxNurbsCurveFigure&>(figure).getCurve())
            if (const int pointer = writeIgesNurbsCurve(w, *curve, false, Qx3DPoint(), true, independent, false);
                pointer != 0)
                entities.push_back(pointer);
        break;
    case kFigureNurbsSurface:
        igesOutWriteSurfaceFigure(static_cast<const QxNurbsSurfaceFigure&>(figure), independent, w, entities);
        break;
    case kFigureSDivSurface:
        // The converted mesh is held by `mesh` while its triangles are written, as `getMesh` is
        // read from that figure.
        if (auto mesh = makeMeshFigureFromFigure(static_cast<QxSDivSurfaceFigure&>(figure),
                                                 context.subdivisionByLattice))
            igesOutWriteMesh(mesh->getMesh(), independent, w, entities);
        break;
    case kFigureHeightField:
        if (const QxHeightField* field = static_cast<const QxHeightFieldFigure&>(figure).getHeightField()) {
            QxNurbsSurface surface;
            // The surface is a local that exists just for the export. It is built open in both
            // directions, so it goes to the surface writer without being cut first.
            if (makeIgesHeightFieldSurface(*field, surface))
                if (const int pointer = writeIgesNurbsSurface(w, surface, true, independent); pointer != 0)
                    entities.push_back(pointer);
        }
        break;
    case kFigurePart:
        igesOutWritePartFigure(static_cast<const QxPartFigure&>(figure), independent, w, entities, context);
        break;
    case kFigureArc:
        if (const QxArc* arc = static_cast<const QxArcFigure&>(figure).getArc())
            igesOutWriteArc(*arc, independent, w, entities);
        break;
    default:
        break;
    }
}
