// A cutting stroke over a NURBS surface inserts knots: wherever a stroke
// segment crosses a knot line on the screen, the crossing nearest its start
// becomes a new knot line.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The best crossing found for one stroke segment. direction 0: on a knot line
// of constant v (parameter is a u value); 1: constant u (a v value).
struct StrokeHit {
    double distance = emptyBoxValue;
    double parameter = 0.0;
    int direction = -1;
};

struct StrokeSegment {
    Qx3DPoint a;
    Qx3DPoint b;
    // The segment's integer pixel rectangle.
    double minX, maxX, minY, maxY;
};

// One line of control points as a curve along `direction` (1: row j along u,
// 2: column i along v), or an empty curve when it cannot be built.
QxNurbsCurve controlLine(const QxNurbsSurface& s, int direction, int line) {
    const int nu = s.getControlPointCount(1);
    const int count = s.getControlPointCount(direction);
    const std::vector<Qx4DPoint>& grid = s.getControlPoints();
    std::vector<Qx4DPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        points.push_back(
            grid[static_cast<std::size_t>(direction == 1 ? k + nu * line : line + nu * k)]);
    QxNurbsCurve curve;
    curve.init(s.getDegree(direction), s.getKnotVector(direction), std::move(points),
               s.isClosed(direction), false);
    return curve;
}

// Searches the knot lines at every knot value of `across` (the lines run
// along the other direction) for crossings with the stroke segments; only a
// strictly nearer crossing replaces a segment's result.
void searchKnotLines(const QxNurbsSurface& s, int across, const QxCamera& camera,
                     const std::vector<StrokeSegment>& stroke, std::vector<StrokeHit>& hits) {
    const int along = across == 1 ? 2 : 1;
    const int lineCount = s.getControlPointCount(along);
    std::vector<QxNurbsCurve> lines;
    lines.reserve(static_cast<std::size_t>(lineCount));
    for (int l = 0; l < lineCount; ++l)
        lines.push_back(controlLine(s, across, l));

    const std::vector<double>& acrossKnots = s.getKnotVector(across);
    const int pa = s.getDegree(across);
    const int ka = static_cast<int>(acrossKnots.size());
    const std::vector<double>& knots = s.getKnotVector(along);
    const int p = s.getDegree(along);
    const int kCount = static_cast<int>(knots.size());
    if (p < 1 || kCount - p - 1 < p)
        return;
    const double t0 = knots[static_cast<std::size_t>(p)];
    const double t1 = knots[static_cast<std::size_t>(kCount - p - 1)];
    const int direction = across == 2 ? 0 : 1;

    std::vector<Qx4DPoint> screenPoints(static_cast<std::size_t>(lineCount));
    for (int i = pa; i <= ka - pa - 1; ++i) {
        const double value = acrossKnots[static_cast<std::size_t>(i)];
        double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
        double minX = emptyBoxValue, minY = emptyBoxValue;
        bool evaluated = true;
        for (int l = 0; l < lineCount && evaluated; ++l) {
            Qx4DPoint h;
            evaluated = lines[static_cast<std::size_t>(l)].getPosition(value, h);
            const double w = h.w;
            const Qx3DPoint c = std::fabs(w) < geometricTolerance
                                    ? Qx3DPoint(0.0, 0.0, 0.0)
                                    : Qx3DPoint(h.x / w, h.y / w, h.z / w);
            double x = 0.0;
            double y = 0.0;
            camera.worldToScreen(c, x, y);
            screenPoints[static_cast<std::size_t>(l)] = Qx4DPoint(x * w, y * w, 0.0, w);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
        }
        QxNurbsCurve screen;
        if (!evaluated || !screen.init(p, knots, screenPoints, s.isClosed(along), false) ||
            screen.isEmpty())
            continue;
        // The control points' box encloses the screen curve.
        for (std::size_t k = 0; k < stroke.size(); ++k) {
            const StrokeSegment& seg = stroke[k];
            if (seg.maxX < minX || seg.minX > maxX || seg.maxY < minY || seg.minY > maxY)
                continue;
            const Qx3DSegment line(seg.a, seg.b);
            for (int start = 0; start <= lineCount; ++start) {
                double t = t0 + start * (t1 - t0) / lineCount;
                if (!refineCurveLineIntersection(line, screen, t))
                    continue;
                Qx3DPoint q;
                if (!screen.getPosition3D(t, q))
                    continue;
                q.z = 0.0;
                if (!isPointOnSegment(line, q))
                    continue;
                const double d = (q - seg.a).length();
                StrokeHit& hit = hits[k];
                if (d < hit.distance) {
                    hit.distance = d;
                    hit.parameter = t;
                    hit.direction = direction;
                }
            }
        }
    }
}

} // namespace

QxCompoundUndoRecord* QxNurbsSurfaceFigure::cutByLine(std::vector<int>&, int,
                                                      const std::vector<Qx3DPoint>& cuttingSegments,
                                                      bool, QxFigureViewServices*,
                                                      QxDocumentServices*) {
    QxNurbsSurface* surface = getSurface();
    const QxCamera* camera = getActiveViewCamera();
    const std::size_t lineCount = cuttingSegments.size() / 2;
    if (isTrimmed() || surface == nullptr || surface->isEmpty() || camera == nullptr ||
        lineCount < 2)
        return nullptr;

    // Stroke segment k runs from the near point of view line k to that of k + 1.
    std::vector<StrokeSegment> stroke;
    stroke.reserve(lineCount - 1);
    for (std::size_t k = 0; k + 1 < lineCount; ++k) {
        StrokeSegment seg;
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        camera->worldToScreen(cuttingSegments[2 * k], ax, ay);
        camera->worldToScreen(cuttingSegments[2 * k + 2], bx, by);
        seg.a = Qx3DPoint(ax, ay, 0.0);
        seg.b = Qx3DPoint(bx, by, 0.0);
        seg.minX = std::min(std::trunc(ax), std::trunc(bx));
        seg.maxX = std::max(std::trunc(ax), std::trunc(bx));
        seg.minY = std::min(std::trunc(ay), std::trunc(by));
        seg.maxY = std::max(std::trunc(ay), std::trunc(by));
        stroke.push_back(seg);
    }

    std::vector<StrokeHit> hits(stroke.size());
    searchKnotLines(*surface, 2, *camera, stroke, hits); // lines of constant v
    searchKnotLines(*surface, 1, *camera, stroke, hits); // lines of constant u
    if (std::none_of(hits.begin(), hits.end(), [](const StrokeHit& h) { return h.direction >= 0; }))
        return nullptr;

    auto* record = new QxCompoundUndoRecord();
    record->addRecord(new QxShapeBackupRecord(this));
    for (const StrokeHit& hit : hits) {
        if (hit.direction >= 0)
            insertSurfaceKnot(*surface, hit.parameter, 1, hit.direction == 0 ? 1 : 2);
    }
    partSelection.clear();
    updateCreaseParts();
    update();
    if (!inChange)
        surface->updateBoundingBox();
    if (group != nullptr)
        group->updateMemberEntry(this);
    return record;
}
