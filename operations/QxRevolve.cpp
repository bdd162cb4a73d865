/*
 * Turns figures about an axis by two routes that share one axis frame and one section change.
 * Points, line segments and polylines are stepped: a list of placement matrices is applied to the
 * source's points, and neighbouring placements are joined by path segments or triangle bands.
 * Curves instead get a control grid, built as quadratic arcs, adjusted for moves, scale and twist,
 * then raised to cubic. The frame depends on the section's centre, so each builder computes that
 * centre before any matrix. The builders are handed to the shared sweep code, which picks one for
 * a source figure.
 */
#include "operations/QxRevolve.h"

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
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "geometry/QxOperationMatrices.h"
#include "operations/QxSweepFigures.h"
#include "operations/QxSweepMeshes.h"

#include <cmath>

namespace {

constexpr double revolveDegreesToRadians = 0.0174532925199433;
// One absolute threshold serves degrees, lengths and the scale factor alike. Changing it shifts
// the arc count, the tangent intersection, the end-face test and the closed-surface test together.
constexpr double revolveTolerance = 5e-5;
constexpr double revolveKnotSpan = 0.1;

Qx3DTMatrix revolveTurnX(double radians) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, radians, 0.0, 0.0);
    return m;
}

Qx3DTMatrix revolveTurnZ(double radians) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0.0, 0.0, radians);
    return m;
}

// Moves, twist and scale at fraction t of the sweep, about the frame point
// `local`: D(t)·T(local)·Rz(t)·S(t)·T(−local).
Qx3DTMatrix revolveSectionChange(const QxRevolveSweep& sweep, double t, const Qx3DPoint& local) {
    // The scale runs linearly from 1 at the start to its full value at the end: with scale 3, t =
    // 0.5 gives 2.
    const double s = (sweep.scale - 1.0) * t + 1.0;
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, s, s, s);
    // The factors act from right to left: the centre goes to the origin, the section is scaled and
    // twisted there, put back, and only then moved. Moving first would let the scale stretch the
    // move as well. At t = 0 the product is the identity.
    return translationMatrix(Qx3DPoint(t * sweep.axialMove, t * sweep.radialMove, 0.0)) *
           translationMatrix(local) * revolveTurnZ(t * sweep.twistDegrees * revolveDegreesToRadians) *
           scale * translationMatrix(local * -1.0);
}

Qx3DTMatrix inverseRotation(const Qx3DTMatrix& r) {
    Qx3DTMatrix inverse;
    invertAffineMatrix(r, inverse);
    return inverse;
}

// The section's placements M(0) … M(n) for a section with this centre.
std::vector<Qx3DTMatrix> revolveSteps(const QxRevolveSweep& sweep, const Qx3DPoint& centre) {
    const int n = sweep.steps();
    std::vector<Qx3DTMatrix> steps;
    steps.reserve(static_cast<std::size_t>(n) + 1);
    // The bound is inclusive: 12 divisions give 13 matrices, the first leaving the section in
    // place and the last being its end placement.
    for (int i = 0; i <= n; ++i)
        steps.push_back(sweep.stepMatrix(centre, i));
    return steps;
}

std::unique_ptr<QxModelFigure> revolvePoint(const QxPointFigure& source,
                                            const QxRevolveSweep& sweep) {
    const Qx3DPoint& p = source.getPoint();
    // The point is its own centre, so scale and twist leave it where it is; only the turn and the
    // moves shape the path.
    const std::vector<Qx3DTMatrix> steps = revolveSteps(sweep, p);
    QxPointList path;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        path.addSegment(Qx3DSegment(transformPoint(steps[i], p), transformPoint(steps[i + 1], p)),
                        nullptr);
    auto figure = std::make_unique<QxPolylineFigure>(path, source.getMaterial());
    figure->setRadius(source.getRadius());
    return figure;
}

// The band one segment sweeps: (Ai, Bi+1, Bi) and (Ai, Ai+1, Bi+1); the mesh
// leaves out triangles with coinciding corners.
void addRevolvedBand(QxTriangleMesh& mesh, const std::vector<Qx3DTMatrix>& steps,
                     const Qx3DPoint& a, const Qx3DPoint& b) {
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Qx3DPoint ai = transformPoint(steps[i], a);
        const Qx3DPoint bi = transformPoint(steps[i], b);
        const Qx3DPoint an = transformPoint(steps[i + 1], a);
        const Qx3DPoint bn = transformPoint(steps[i + 1], b);
        // Both triangles share the diagonal from ai to bn and run round the quad in the same
        // sense. Reordering the corners of one alone would make neighbouring triangles face
        // opposite ways.
        addSweepTriangle(mesh, ai, bn, bi);
        addSweepTriangle(mesh, ai, an, bn);
    }
}

std::unique_ptr<QxModelFigure> revolveSegment(const QxLineSegmentFigure& source,
                                              const QxRevolveSweep& sweep) {
    const Qx3DPoint& a = source.getSegment().getStart();
    const Qx3DPoint& b = source.getSegment().getEnd();
    auto mesh = std::make_unique<QxTriangleMesh>();
    // The midpoint is the centre, so scale and twist act evenly on both ends of the segment.
    addRevolvedBand(*mesh, revolveSteps(sweep, (a + b) * 0.5), a, b);
    mesh->buildTopology();
    return sweepMeshFigure(std::move(mesh), source.getMaterial());
}

std::unique_ptr<QxModelFigure> revolvePolyline(const QxPolylineFigure& source,
                                               const QxRevolveSweep& sweep) {
    const QxPointList* outline = source.getPointList();
    if (outline == nullptr)
        return nullptr;
    // The centre is the mean of the vertices, not the centroid of the enclosed area, so closely
    // spaced vertices pull it to their side.
    Qx3DPoint centre(0, 0, 0);
    const int vertexCount = outline->getVertexCount();
    for (int k = 0; k < vertexCount; ++k) {
        Qx3DPoint v;
        outline->getVertex(v, k);
        centre += v;
    }
    // An outline without vertices keeps the origin as centre instead of dividing by zero.
    if (vertexCount > 0)
        centre *= 1.0 / vertexCount;
    // One list serves the whole outline, so the bands of adjoining segments meet at identically
    // computed points.
    const std::vector<Qx3DTMatrix> steps = revolveSteps(sweep, centre);
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (int j = 0; j < outline->getSegmentCount(); ++j) {
        Qx3DSegment s;
        outline->getSegmentGeometry(s, j);
        addRevolvedBand(*mesh, steps, s.getStart(), s.getEnd());
    }
    // The option alone is not enough: after a turn of 360 degrees with scale 1 and no moves, the
    // end outline is back in the plane of the first, and two caps would lie on each other.
    const bool faces = sweep.endFaces && sweep.wantsEndFaces();
    if (faces) {
        // The start cap takes the outline untransformed, because step 0 leaves the section in
        // place.
        addSweepCap(*mesh, *outline, false);
        QxPointList end;
        for (int j = 0; j < outline->getSegmentCount(); ++j) {
            Qx3DSegment s;
            outline->getSegmentGeometry(s, j);
            // The end cap uses the same matrix and the same points as the last row of the bands,
            // so its border matches theirs.
            end.addSegment(Qx3DSegment(transformPoint(steps.back(), s.getStart()),
                                       transformPoint(steps.back(), s.getEnd())),
                           nullptr);
        }
        addSweepCap(*mesh, end, true);
    }
    // The topology is built once, after the bands and both caps are in the mesh, so that it covers
    // them all.
    mesh->buildTopology();
    auto figure = sweepMeshFigure(std::move(mesh), source.getMaterial());
    // The flag follows the option and not `faces`: a full turn without moves, scale or twist has
    // no caps, yet its bands return to their start.
    finishSweptMesh(*figure, outline->isClosed() && sweep.endFaces);
    return figure;
}

// Closest point, on the line through p0 along t0, to the line through p2
// along t2, when the lines meet; p0 otherwise.
Qx3DPoint revolveArcMiddle(const Qx3DPoint& p0, const Qx3DPoint& t0, const Qx3DPoint& p2,
                           const Qx3DPoint& t2) {
    // A tangent is zero when the control point lies on the axis. Its arc shrinks to a point, and
    // p0 is the right middle.
    const Qx3DPoint zero(0, 0, 0);
    if (t0 == zero || t2 == zero)
        return p0;
    const Qx3DSegment through0(p0, p0 + t0);
    const Qx3DSegment through2(p2, p2 + t2);
    // Parallel tangents have no single meeting point; this happens with a turn of 0 degrees, where
    // p0 and p2 coincide.
    if (areSegmentsParallel(through2, through0))
        return p0;
    double ta = 0.0;
    double tb = 0.0;
    Qx3DPoint closest = p0;
    // For a quarter turn of radius 1 from (0,1,0) to (0,0,1), the tangents (0,0,1) and (0,-1,0)
    // meet at (0,1,1). That lies behind p2, outside its unit segment, so the query has to work on
    // whole lines.
    const double distance = segmentDistance(through2, through0, ta, tb, closest);
    return distance <= revolveTolerance ? closest : p0;
}

// Stores the coordinates already multiplied by the weight: (2,4,6) with weight 0.5 becomes
// (1,2,3,0.5).
Qx4DPoint revolveWeighted(const Qx3DPoint& p, double w) { return {p.x * w, p.y * w, p.z * w, w}; }

} // namespace

Qx3DTMatrix QxRevolveSweep::frame(const Qx3DPoint& centre) const {
    // The cross product gives the direction of travel. With the axis along Z and the centre at
    // (5,0,0) it is (0,5,0), so the frame's +Y is world X and its +Z is world Y. It vanishes for a
    // centre on the axis, where nothing fixes the roll and ax stays 0.
    const Qx3DPoint normal = Qx3DPoint::cross(axisDirection, centre - axisPoint);
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    if (normal == Qx3DPoint(0, 0, 0))
        directionToRotationAngles(axisDirection, ay, az);
    else
        getFrameRotationAngles(axisDirection, normal, ax, ay, az);
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax, ay, az);
    return r;
}

// U takes world points into the axis frame with the axis point at the origin, and V takes them
// back. The section change comes before the turn, so a radial move keeps pointing away from the
// axis at each step. At step 0 the factors cancel out.
Qx3DTMatrix QxRevolveSweep::stepMatrix(const Qx3DPoint& centre, int i) const {
    const Qx3DTMatrix r = frame(centre);
    const Qx3DTMatrix u = inverseRotation(r) * translationMatrix(axisPoint * -1.0);
    const Qx3DTMatrix v = translationMatrix(axisPoint) * r;
    const Qx3DPoint local = transformPoint(u, centre);
    // The cast avoids integer division, and steps() is at least 1. Step 3 of 12 in a full turn
    // gives 0.25, a turn of 90 degrees.
    const double f = static_cast<double>(i) / steps();
    return v * revolveTurnX(f * angleDegrees * revolveDegreesToRadians) *
           revolveSectionChange(*this, f, local) * u;
}

bool QxRevolveSweep::wantsEndFaces() const {
    return std::abs(360.0 - angleDegrees) > revolveTolerance ||
           std::abs(scale - 1.0) > revolveTolerance || std::abs(axialMove) > revolveTolerance ||
           std::abs(radialMove) > revolveTolerance;
}

std::unique_ptr<QxNurbsSurfaceFigure> revolveCurveToSurface(const QxNurbsCurve& curve,
                                                            const QxRevolveSweep& sweep,
                                                            QxMaterial* material,
                                                            QxGroupNode* group) {
    const int rows = static_cast<int>(curve.getControlPointCount());
    std::vector<Qx3DPoint> positions(static_cast<std::size_t>(rows));
    std::vector<double> weights(static_cast<std::size_t>(rows), 1.0);
    Qx3DPoint centre(0, 0, 0);
    for (int k = 0; k < rows; ++k) {
        Qx4DPoint h;
        curve.getControlPoint(h, static_cast<unsigned>(k));
        curve.getControlPoint3D(static_cast<unsigned>(k), positions[static_cast<std::size_t>(k)]);
        weights[static_cast<std::size_t>(k)] = h.w;
        // The centre averages the plain positions; the control points' weights do not count.
        centre += positions[static_cast<std::size_t>(k)];
    }
    if (rows > 0)
        centre *= 1.0 / rows;
    const Qx3DTMatrix r = sweep.frame(centre);
    const Qx3DTMatrix rInverse = inverseRotation(r);
    const Qx3DTMatrix u = rInverse * translationMatrix(sweep.axisPoint * -1.0);
    const Qx3DTMatrix v = translationMatrix(sweep.axisPoint) * r;

    const double angle = sweep.angleDegrees;
    // 360 degrees need 4 arcs; 100 degrees give 1 and, for the remaining 10, one more. The
    // tolerance keeps a rounding remainder from adding an arc. Since steps() is at least 1, an
    // angle of 0 still has one arc and the division below is defined.
    int arcs = static_cast<int>(std::abs(angle) / 90.0);
    if (std::abs(std::fmod(angle, 90.0)) > revolveTolerance)
        ++arcs;
    arcs = std::max(arcs, sweep.steps());
    const double step = angle / arcs * revolveDegreesToRadians;
    // This weight on the middle control point makes a rational quadratic follow the circle
    // exactly; for 90 degrees it is about 0.7071.
    const double middleWeight = std::cos(step / 2.0);

    // Quadratic columns 0 … 2·arcs, column-major (column · rows + row).
    const int quadraticColumns = 2 * arcs + 1;
    // Even columns hold the arc ends, odd columns the points where the end tangents meet.
    // Neighbouring arcs share an even column, so 4 arcs need 9 columns.
    std::vector<Qx4DPoint> quadratic(static_cast<std::size_t>(quadraticColumns * rows));
    const auto at = [rows](std::vector<Qx4DPoint>& grid, int column, int row) -> Qx4DPoint& {
        return grid[static_cast<std::size_t>(column * rows + row)];
    };
    for (int k = 0; k < rows; ++k) {
        const double w = weights[static_cast<std::size_t>(k)];
        Qx4DPoint original;
        curve.getControlPoint(original, static_cast<unsigned>(k));
        // Column 0 copies the curve's own control points, and the later passes leave it alone, so
        // the surface starts on the curve without rounding.
        at(quadratic, 0, k) = original;
        const Qx3DPoint q = transformPoint(u, positions[static_cast<std::size_t>(k)]);
        const Qx3DPoint foot(q.x, 0, 0);
        const double radius = std::sqrt(q.y * q.y + q.z * q.z);
        // e1 points from the axis to the control point and e2 along its travel. Below the radius
        // limit e1 is not normalised, which avoids dividing by zero; a point on the axis then
        // stays at its foot.
        Qx3DPoint e1(0, q.y, q.z);
        if (radius >= 1e-12)
            e1 = e1 * (1.0 / radius);
        const Qx3DPoint e2 = Qx3DPoint::cross(Qx3DPoint(1, 0, 0), e1);
        Qx3DPoint p0 = q;
        Qx3DPoint t0 = e2;
        for (int a = 1; a <= arcs; ++a) {
            const double phi = a * step;
            const Qx3DPoint p2 =
                foot + e1 * (radius * std::cos(phi)) + e2 * (radius * std::sin(phi));
            const Qx3DPoint t2 = e1 * -std::sin(phi) + e2 * std::cos(phi);
            at(quadratic, 2 * a, k) = revolveWeighted(transformPoint(v, p2), w);
            at(quadratic, 2 * a - 1, k) =
                revolveWeighted(transformPoint(v, revolveArcMiddle(p0, t0, p2, t2)), w * middleWeight);
            // The end of this arc and its tangent become the start of the next.
            p0 = p2;
            t0 = t2;
        }
    }
    // Moves, scale and twist about each column's own centre.
    for (int b = 1; b < quadraticColumns; ++b) {
        // Column b has made b half steps: with 4 arcs of 90 degrees, column 3 lies at t = 3/8 and
        // has turned 135 degrees.
        const double t = static_cast<double>(b) / (2 * arcs);
        const double half = b * step / 2.0;
        Qx3DPoint columnCentre(0, 0, 0);
        for (int k = 0; k < rows; ++k)
            columnCentre += at(quadratic, b, k).to3DPoint();
        if (rows > 0)
            columnCentre *= 1.0 / rows;
        // Read from the right, the column is centred on the origin, brought into the frame and
        // turned back to the start position. There the section change applies along the frame's
        // axes, and the rest undoes those steps. The local centre is zero because the column is
        // already centred.
        const Qx3DTMatrix change = translationMatrix(columnCentre) * r * revolveTurnX(half) *
                                   revolveSectionChange(sweep, t, Qx3DPoint(0, 0, 0)) *
                                   revolveTurnX(-half) * rInverse *
                                   translationMatrix(columnCentre * -1.0);
        for (int k = 0; k < rows; ++k) {
            Qx4DPoint& h = at(quadratic, b, k);
            // The matrix works on plain points, so the weight is divided out first and multiplied
            // back unchanged.
            h = revolveWeighted(transformPoint(change, h.to3DPoint()), h.w);
        }
    }
    // Each arc raised to cubic in homogeneous coordinates.
    std::vector<Qx4DPoint> grid;
    grid.reserve(static_cast<std::size_t>((3 * arcs + 1) * rows));
    const auto appendColumn = [&](const auto& point) {
        for (int k = 0; k < rows; ++k)
            grid.push_back(point(k));
    };
    // Each arc adds its start and two inner columns; its end is the next arc's start, and the last
    // end follows after the loop. The thirds must be taken on weighted coordinates, weight
    // included: weights 1 and 0.7071 give about 0.805.
    for (int a = 0; a < arcs; ++a) {
        appendColumn([&](int k) { return at(quadratic, 2 * a, k); });
        appendColumn([&](int k) {
            const Qx4DPoint& p0 = at(quadratic, 2 * a, k);
            const Qx4DPoint& p1 = at(quadratic, 2 * a + 1, k);
            return Qx4DPoint((p0.x + 2 * p1.x) / 3, (p0.y + 2 * p1.y) / 3, (p0.z + 2 * p1.z) / 3,
                             (p0.w + 2 * p1.w) / 3);
        });
        appendColumn([&](int k) {
            const Qx4DPoint& p1 = at(quadratic, 2 * a + 1, k);
            const Qx4DPoint& p2 = at(quadratic, 2 * a + 2, k);
            return Qx4DPoint((2 * p1.x + p2.x) / 3, (2 * p1.y + p2.y) / 3, (2 * p1.z + p2.z) / 3,
                             (2 * p1.w + p2.w) / 3);
        });
    }
    appendColumn([&](int k) { return at(quadratic, 2 * arcs, k); });

    // Unlike the end-face test, this one counts the twist, since a twisted end column does not
    // meet the first.
    const bool closed = std::abs(angle - 360.0) < revolveTolerance &&
                        std::abs(sweep.scale - 1.0) < revolveTolerance &&
                        std::abs(sweep.radialMove) < revolveTolerance &&
                        std::abs(sweep.axialMove) < revolveTolerance &&
                        std::abs(sweep.twistDegrees) < revolveTolerance;
    std::vector<double> knotsV;
    int columns = 3 * arcs + 1;
    if (closed) {
        // The last column repeats the first and is dropped for a closed surface: 4 arcs leave 12
        // columns. The knots run on past the seam, here 19 of them, 7 more than the columns.
        grid.resize(grid.size() - static_cast<std::size_t>(rows));
        columns = 3 * arcs;
        knotsV = {0.0, 0.25, 0.25, 0.25};
        for (int j = 0; j <= arcs; ++j)
            knotsV.insert(knotsV.end(), 3, j * 0.25 + 0.5);
    } else {
        // The open surface has four equal knots at both ends, so it starts and ends on its outer
        // columns. Triple inner knots separate the arcs: 4 arcs give 0.25, 0.5 and 0.75, and 17
        // knots for 13 columns.
        knotsV = {0.0, 0.0, 0.0, 0.0};
        for (int j = 1; j < arcs; ++j)
            knotsV.insert(knotsV.end(), 3, static_cast<double>(j) / arcs);
        knotsV.insert(knotsV.end(), 4, 1.0);
    }
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->setShape(new QxNurbsSurface(curve.getKnotVector(), std::move(knotsV), rows, columns,
                                        std::move(grid), curve.getDegree(), 3, curve.isClosed(),
                                        closed, true, revolveKnotSpan));
    figure->setMaterial(material);
    // The group is given a plain pointer, while the returned unique_ptr leaves ownership with the
    // caller.
    if (group != nullptr)
        group->addMember(figure.get(), false);
    return figure;
}

std::unique_ptr<QxModelFigure> revolveFigure(const QxModelFigure& source,
                                             const QxRevolveSweep& sweep,
                                             QxMaterial* surfaceMaterial) {
    // The lambdas hold the sweep by reference, so the builders must not outlive this call. Only
    // the curve builder uses the surface material and the group.
    QxSweepBuilders builders;
    builders.point = [&sweep](const QxPointFigure& f) { return revolvePoint(f, sweep); };
    builders.segment = [&sweep](const QxLineSegmentFigure& f) { return revolveSegment(f, sweep); };
    builders.polyline = [&sweep](const QxPolylineFigure& f) { return revolvePolyline(f, sweep); };
    builders.curve = [&sweep, surfaceMaterial](const QxNurbsCurve& curve, QxGroupNode* group) {
        return revolveCurveToSurface(curve, sweep, surfaceMaterial, group);
    };
    return sweepFigure(source, builders);
}

int revolveFigures(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                   const QxRevolveSweep& sweep) {
    return addSweptFigures(document, figureIndices, revolveUndoName,
                           [&sweep](const QxModelFigure& source, QxMaterial* surfaceMaterial) {
                               return revolveFigure(source, sweep, surfaceMaterial);
                           });
}
