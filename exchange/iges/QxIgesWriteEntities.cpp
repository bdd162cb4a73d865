// The IGES entity writers.

#include "exchange/iges/QxIgesWriteEntities.h"

#include "geometry/Qx4DPoint.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// Turns geometry into IGES entities: a writer opens a record, feeds it parameters in the order the
// standard fixes, and gets back the pointer by which later entities refer to it. A record takes
// its pointer on construction but writes its directory lines in `finish`, so one record must be
// finished before the next is begun on the same writers. Referenced entities therefore come first,
// such as the matrix before its arc and the boundary curves before the trimmed surface. Writers of
// whole figures append the top entity's pointer to `entities`, while the rest return theirs.
constexpr double kIgesOutEndPointTolerance = 5e-05;
constexpr double kIgesOutCurveWeightTolerance = 1e-6;

// Compares the stored homogeneous values, weight included, without dividing. (2, 0, 0, 2) and (1,
// 0, 0, 1) are the same place in space but do not agree here.
bool igesOutHomogeneousPointsAgree(const Qx4DPoint& a, const Qx4DPoint& b) {
    return std::fabs(a.x - b.x) < kIgesOutEndPointTolerance && std::fabs(a.y - b.y) < kIgesOutEndPointTolerance &&
           std::fabs(a.z - b.z) < kIgesOutEndPointTolerance && std::fabs(a.w - b.w) < kIgesOutEndPointTolerance;
}

// Control points are stored multiplied by their weight, while IGES wants plain coordinates beside
// a separate list of weights: (2, 4, 6, 2) goes out as 1, 2, 3. A zero weight is replaced by 1 to
// avoid the division by zero.
void igesOutAppendCartesian(QxIgesEntityRecord& e, const Qx4DPoint& p) {
    const double w = p.w != 0.0 ? p.w : 1.0;
    e.real(p.x / w);
    e.real(p.y / w);
    e.real(p.z / w);
}

// The circle's frame: x along the start direction, z along the normal.
struct QxIgesOutArcFrame {
    Qx3DPoint x, y, z;
};

// Takes out of `start` its part along the normal, so the start direction need not be exactly
// perpendicular. Normal (0, 0, 2) and start (3, 0, 4) give z = (0, 0, 1), along = 4 and x = (1, 0,
// 0), then y = z cross x = (0, 1, 0), a right-handed frame. The length of `start` has no effect on
// the radius.
std::optional<QxIgesOutArcFrame> igesOutArcFrame(const Qx3DPoint& normal, const Qx3DPoint& start) {
    const double nl = normal.length();
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(nl > 0.0) || !std::isfinite(nl))
        return std::nullopt;
    const Qx3DPoint z(normal.x / nl, normal.y / nl, normal.z / nl);
    const double along = Qx3DPoint::dot(start, z);
    Qx3DPoint x(start.x - along * z.x, start.y - along * z.y, start.z - along * z.z);
    const double xl = x.length();
    if (!(xl > 0.0) || !std::isfinite(xl))
        return std::nullopt;
    x = Qx3DPoint(x.x / xl, x.y / xl, x.z / xl);
    return QxIgesOutArcFrame{x, Qx3DPoint::cross(z, x), z};
}

void igesOutWriteArcOnFrame(QxIgesWriters& w, const Qx3DPoint& centre, const QxIgesOutArcFrame& f,
                         bool independent, std::vector<int>& entities, double radius, double endX,
                         double endY) {
    // The frame's axes are the columns of the matrix and the centre is its fourth column, so the
    // arc itself can be given in local coordinates about the origin, starting at (radius, 0).
    const double rows[12] = {f.x.x, f.y.x, f.z.x, centre.x, f.x.y, f.y.y, f.z.y, centre.y,
                             f.x.z, f.y.z, f.z.z, centre.z};
    const int matrix = writeIgesTransformation(w, rows);
    entities.push_back(writeIgesCircularArc(w, independent, matrix, 0.0, 0.0, 0.0, radius, 0.0, endX, endY));
}

} // namespace

// Both sequence numbers are read before anything is written: `pointer_` must be known early
// because each parameter call passes it on, and `parameterStart_` is the base for the line count
// in `finish`.
QxIgesEntityRecord::QxIgesEntityRecord(QxIgesWriters& writers, int entityType)
    : w_(writers), type_(entityType), pointer_(writers.directory.nextSequence()),
      parameterStart_(writers.parameters.nextSequence()) {
    integer(entityType);
}

int QxIgesEntityRecord::finish(int matrixPointer, bool visible, bool independent, bool parametric) {
    // The parameter data has to be ended before the lines are counted, since the count is the next
    // sequence number less the starting one: a start of 7 and a next of 9 give 2 lines.
    endParameterData(w_.parameters, pointer_);
    writeDirectoryEntry(w_.directory, type_, parameterStart_, matrixPointer, visible, independent,
                        parametric, w_.parameters.nextSequence() - parameterStart_);
    return pointer_;
}

int writeIgesLine(QxIgesWriters& w, bool visible, bool independent, bool parametric,
                  const Qx3DPoint& start, const Qx3DPoint& end) {
    QxIgesEntityRecord e(w, 110);
    e.real(start.x);
    e.real(start.y);
    e.real(start.z);
    e.real(end.x);
    e.real(end.y);
    e.real(end.z);
    return e.finish(0, visible, independent, parametric);
}

int writeIgesTransformation(QxIgesWriters& w, const double rows[12]) {
    QxIgesEntityRecord e(w, 124);
    for (int i = 0; i < 12; ++i)
        e.real(rows[i]);
    return e.finish(0, false, false, false);
}

int writeIgesCircularArc(QxIgesWriters& w, bool independent, int matrixPointer, double zt,
                         double centreX, double centreY, double startX, double startY, double endX,
                         double endY) {
    QxIgesEntityRecord e(w, 100);
    for (const double v : {zt, centreX, centreY, startX, startY, endX, endY})
        e.real(v);
    return e.finish(matrixPointer, true, independent, true);
}

void writeIgesCircle(QxIgesWriters& w, const Qx3DPoint& centre, const Qx3DPoint& normal,
                     const Qx3DPoint& startDirection, bool independent, std::vector<int>& entities,
                     double radius) {
    // The end point equals the start point (radius, 0), which IGES reads as a full circle. If no
    // frame can be built, nothing is written and `entities` is unchanged.
    if (const std::optional<QxIgesOutArcFrame> f = igesOutArcFrame(normal, startDirection))
        igesOutWriteArcOnFrame(w, centre, *f, independent, entities, radius, radius, 0.0);
}

void writeIgesArc(QxIgesWriters& w, const Qx3DPoint& centre, const Qx3DPoint& normal,
                  const Qx3DPoint& startDirection, bool independent, std::vector<int>& entities,
                  double radius, double sweep) {
    // A Circular Arc runs counter-clockwise about its z axis: a clockwise
    // sweep is the same arc about the reversed normal.
    const Qx3DPoint axis = sweep < 0.0 ? Qx3DPoint(-normal.x, -normal.y, -normal.z) : normal;
    // With normal (0, 0, 1), start (1, 0, 0), radius 2 and a sweep of -pi/2, the reversed axis
    // makes the frame's y (0, -1, 0). The local end (0, 2) then lands at (0, -2, 0) from the
    // centre, a clockwise quarter turn.
    const double angle = std::fabs(sweep);
    if (const std::optional<QxIgesOutArcFrame> f = igesOutArcFrame(axis, startDirection))
        igesOutWriteArcOnFrame(w, centre, *f, independent, entities, radius, radius * std::cos(angle),
                            radius * std::sin(angle));
}

int writeIgesCompositeCurve(QxIgesWriters& w, std::span<const int> members, bool parametric) {
    QxIgesEntityRecord e(w, 102);
    // The count precedes the pointers, which must be in the order the curve is traversed: members
    // 5, 7, 9 are written as 3, 5, 7, 9.
    e.integer(static_cast<int>(members.size()));
    for (const int member : members)
        e.integer(member);
    return e.finish(0, false, false, parametric);
}

int writeIgesNurbsCurve(QxIgesWriters& w, const QxNurbsCurve& source, bool planar,
                        const Qx3DPoint& normal, bool visible, bool independent, bool parametric) {
    std::optional<QxNurbsCurve> clamped;
    // Clamping works on a copy because the source is const and belongs to the caller. An open
    // curve is used in place, without copying.
    if (source.isClosed()) {
        clamped.emplace(source);
        clampCurve(*clamped);
    }
    const QxNurbsCurve& curve = clamped ? *clamped : source;
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    const std::vector<double>& knots = curve.getKnotVector();
    const int degree = curve.getDegree();
    const std::size_t n = points.size();
    // An entity whose counts disagree would make the whole file unreadable.
    if (curve.isEmpty() || knots.size() != n + static_cast<std::size_t>(degree) + 1)
        return 0;
    // One weight off 1 by more than the tolerance makes the curve rational, so a curve whose
    // weights are all 2 is marked rational too.
    bool rational = false;
    for (const Qx4DPoint& p : points)
        rational = rational || std::fabs(p.w - 1.0) > kIgesOutCurveWeightTolerance;

    QxIgesEntityRecord e(w, 126);
    // IGES takes the upper index of the control points, not their count: 4 points of degree 3 give
    // 3 and 3, and the reader derives the 8 knots from these.
    e.integer(static_cast<int>(n) - 1);
    e.integer(degree);
    e.integer(planar ? 1 : 0);
    e.integer(curve.isClosed() || igesOutHomogeneousPointsAgree(points.front(), points.back()) ? 1 : 0);
    e.integer(rational ? 0 : 1);
    e.integer(curve.isClosed() ? 1 : 0);
    for (const double k : knots)
        e.real(k);
    for (const Qx4DPoint& p : points)
        e.real(p.w);
    for (const Qx4DPoint& p : points)
        igesOutAppendCartesian(e, p);
    // The parameter range runs between the knots at `degree` from either end. For degree 3 and 8
    // knots these are knots 3 and 4, so 0, 0, 0, 0, 1, 1, 1, 1 gives 0 to 1.
    e.real(knots[static_cast<std::size_t>(degree)]);
    e.real(knots[knots.size() - static_cast<std::size_t>(degree) - 1]);
    if (planar) {
        e.real(normal.x);
        e.real(normal.y);
        e.real(normal.z);
    }
    return e.finish(0, visible, independent, parametric);
}

int writeIgesNurbsSurface(QxIgesWriters& w, const QxNurbsSurface& surface, bool visible,
                          bool independent) {
    const int nu = surface.getControlPointCount(1);
    const int nv = surface.getControlPointCount(2);
    const int du = surface.getDegree(1);
    const int dv = surface.getDegree(2);
    const std::vector<double>& ku = surface.getKnotVector(1);
    const std::vector<double>& kv = surface.getKnotVector(2);
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    // The counts are checked before the record is begun, so a refused surface leaves both sections
    // untouched and returns 0.
    if (surface.isEmpty() || ku.size() != static_cast<std::size_t>(nu + du + 1) ||
        kv.size() != static_cast<std::size_t>(nv + dv + 1) ||
        grid.size() != static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv))
        return 0;
    bool rational = false;
    for (const Qx4DPoint& p : grid)
        rational = rational || p.w != 1.0;

    QxIgesEntityRecord e(w, 128);
    // A 4 by 3 net of degrees 3 and 2 with unit weights gives 3, 2, 3, 2, 0, 0, 1, 0, 0; the
    // seventh value turns 0 when a weight differs from 1.
    for (const int v : {nu - 1, nv - 1, du, dv, 0, 0, rational ? 0 : 1, 0, 0})
        e.integer(v);
    for (const double k : ku)
        e.real(k);
    for (const double k : kv)
        e.real(k);
    // Weights and points go out in storage order, which has to run fastest along the first
    // direction, as IGES expects.
    for (const Qx4DPoint& p : grid)
        e.real(p.w);
    for (const Qx4DPoint& p : grid)
        igesOutAppendCartesian(e, p);
    e.real(ku[static_cast<std::size_t>(du)]);
    e.real(ku[ku.size() - static_cast<std::size_t>(du) - 1]);
    e.real(kv[static_cast<std::size_t>(dv)]);
    e.real(kv[kv.size() - static_cast<std::size_t>(dv) - 1]);
    return e.finish(0, visible, independent, false);
}

namespace {

int igesOutWriteCurveOnSurface(QxIgesWriters& w, int surface, int parameterCurve, int modelCurve) {
    QxIgesEntityRecord e(w, 142);
    for (const int v : {1, surface, parameterCurve, modelCurve, 1})
        e.integer(v);
    return e.finish(0, false, false, true);
}

} // namespace

void writeIgesTrimmedSurface(QxIgesWriters& w, int surface, int outerParameterCurve,
                             int outerModelCurve, const std::vector<int>& innerParameterCurves,
                             const std::vector<int>& innerModelCurves, bool independent,
                             std::vector<int>& entities) {
    if (innerParameterCurves.size() != innerModelCurves.size())
        return;
    // Each boundary's 142 is finished before the 144 record opens below, because the 144 lists
    // their pointers.
    const int outer = igesOutWriteCurveOnSurface(w, surface, outerParameterCurve, outerModelCurve);
    std::vector<int> inner;
    inner.reserve(innerParameterCurves.size());
    for (std::size_t i = 0; i < innerParameterCurves.size(); ++i)
        inner.push_back(igesOutWriteCurveOnSurface(w, surface, innerParameterCurves[i], innerModelCurves[i]));
    QxIgesEntityRecord e(w, 144);
    e.integer(surface);
    // The 1 says that an outer boundary is given explicitly instead of being the surface's own
    // edge. With two holes the parameters are surface, 1, 2, outer, hole, hole.
    e.integer(1);
    e.integer(static_cast<int>(inner.size()));
    e.integer(outer);
    for (const int pointer : inner)
        e.integer(pointer);
    entities.push_back(e.finish(0, true, independent, false));
}

void writeIgesTriangle(QxIgesWriters& w, const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                       bool independent, std::vector<int>& entities) {
    // The fourth corner completes a parallelogram, which keeps the patch flat and its parameters
    // linear: a = (0, 0, 0), b = (2, 0, 0), c = (0, 3, 0) give d = (2, 3, 0).
    const Qx3DPoint d(b.x + c.x - a.x, b.y + c.y - a.y, b.z + c.z - a.z);
    int surface = 0;
    {
        QxIgesEntityRecord e(w, 128);
        for (const int v : {1, 1, 1, 1, 0, 0, 1, 0, 0})
            e.integer(v);
        for (int i = 0; i < 2; ++i)
            for (const double k : {0.0, 0.0, 1.0, 1.0})
                e.real(k);
        for (int i = 0; i < 4; ++i)
            e.real(1.0);
        // The first direction runs fastest, so a, b, c, d sit at parameters (0, 0), (1, 0), (0,
        // 1), (1, 1). The trimming lines below rely on this order.
        for (const Qx3DPoint* p : {&a, &b, &c, &d}) {
            e.real(p->x);
            e.real(p->y);
            e.real(p->z);
        }
        for (const double v : {0.0, 1.0, 0.0, 1.0})
            e.real(v);
        surface = e.finish(0, false, false, false);
    }
    const Qx3DPoint p00(0, 0, 0), p10(1, 0, 0), p01(0, 1, 0);
    std::array<int, 3> parameterLines{};
    std::array<int, 3> modelLines{};
    // Each parameter line must match its model line in position and direction: (0, 0) to (1, 0) is
    // a to b, (1, 0) to (0, 1) is b to c, and (0, 1) to (0, 0) is c to a. The loop keeps the half
    // of the patch with u + v up to 1, which is the triangle.
    parameterLines[0] = writeIgesLine(w, false, false, true, p00, p10);
    modelLines[0] = writeIgesLine(w, false, false, false, a, b);
    parameterLines[1] = writeIgesLine(w, false, false, true, p10, p01);
    modelLines[1] = writeIgesLine(w, false, false, false, b, c);
    parameterLines[2] = writeIgesLine(w, false, false, true, p01, p00);
    modelLines[2] = writeIgesLine(w, false, false, false, c, a);
    const int parameterLoop = writeIgesCompositeCurve(w, parameterLines, true);
    const int modelLoop = writeIgesCompositeCurve(w, modelLines, false);
    static const std::vector<int> noInnerBoundaries;
    writeIgesTrimmedSurface(w, surface, parameterLoop, modelLoop, noInnerBoundaries, noInnerBoundaries,
                            independent, entities);
}
