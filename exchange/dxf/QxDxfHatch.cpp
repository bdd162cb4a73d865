/*
 * Gathers the boundary edges of a hatch as flat segments and fills the loops they close with
 * triangles. Each pair is offered to the common entity state first and then to the boundary data,
 * which holds one open edge and turns it into segments when another edge starts or the paths end.
 * Arcs and splines become chords at that point. The fill works in the plane z = 0, and its corners
 * are taken to world coordinates before the mesh is built.
 */
#include "exchange/dxf/QxDxfHatch.h"

#include "document/QxNativeFileContext.h"
#include "exchange/dxf/QxDxfEntityState.h"
#include "figures/trimesh/QxPolygonFilling.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void hatchArcToSegments(std::vector<Qx3DSegment>& segments, bool counterClockwise, double cx,
                        double cy, double radius, double start, double end) {
    double sweep = end - start;
    // An arc from 350 to 10 has a sweep of −340 and is raised to 20.
    if (sweep < 0.0)
        sweep += 360.0;
    // Still negative means that the end lies more than a turn below the start: from 900 to 0 the
    // sweep is −900, then −540, and the remainder −180 becomes 180.
    if (sweep < 0.0)
        sweep = std::fmod(sweep, 360.0) + 360.0;
    // Written as a negated test so that NaN also becomes a full turn and never reaches the cast to
    // int below.
    if (!(sweep <= 360.0))
        sweep = 360.0;
    // One segment for each whole 15 degrees: 90 gives 6 and 29 gives 1. The small addition keeps
    // rounding from costing a segment, so 89.99999 still gives 6.
    const int n = std::max(1, static_cast<int>(std::floor((sweep + 5e-5) / 15.0)));
    constexpr double degree = 0.0174532925199433;
    const double step = sweep * degree / n;
    Qx3DPoint previous;
    for (int i = 0; i <= n; ++i) {
        double theta = start * degree + i * step;
        // Mirrors the angle instead of reversing the points: a clockwise arc from 0 to 90 runs
        // from (r, 0) to (0, −r) around its centre.
        if (!counterClockwise)
            theta = -theta;
        const Qx3DPoint p(cx + radius * std::cos(theta), cy + radius * std::sin(theta), 0.0);
        if (i > 0)
            segments.emplace_back(previous, p);
        previous = p;
    }
}

void hatchSplineToSegments(const std::vector<double>& xs, std::vector<Qx3DSegment>& segments,
                           int degree, bool periodic, const std::vector<double>& ys,
                           const std::vector<double>& weights, const std::vector<double>& knots) {
    if (xs.size() != ys.size() || xs.size() != weights.size())
        return;
    if (degree < 1 || degree > kDxfMaximumHatchSplineDegree)
        return;
    std::vector<Qx3DVector> points;
    points.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        points.emplace_back(xs[i], ys[i], weights[i]);
    QxBSplineCurve curve;
    if (!curve.init(degree, std::move(points), knots, periodic))
        return;
    const std::size_t p = static_cast<std::size_t>(degree);
    // Keeps the unsigned index of the closing sample, knots.size() − p − 1, from wrapping below
    // zero.
    if (knots.size() < p + 2)
        return;
    std::vector<Qx3DPoint> samples;
    const auto sampleAt = [&](double t) {
        Qx3DVector v;
        // A parameter that the curve refuses leaves no sample, and the samples on either side are
        // then joined directly.
        if (curve.getPosition(t, v))
            samples.emplace_back(v.x, v.y, 0.0);
    };
    // Runs over the spans from knot p to knot size − p − 1. With degree 3 and 8 knots that is the
    // single span from knot 3 to knot 4.
    for (std::size_t k = p; k + p + 2 <= knots.size(); ++k) {
        const double a = knots[k];
        const double b = knots[k + 1];
        // Skips the empty spans between repeated knots, and NaN as well because the test is
        // negated.
        if (!(b - a >= 1e-6))
            continue;
        // Takes p samples from the start of the span onwards. Its end is left to the next span or
        // to the closing sample, so that a joint is not sampled twice.
        for (std::size_t i = 0; i < p; ++i)
            sampleAt(a + (b - a) * static_cast<double>(i) / static_cast<double>(p));
    }
    sampleAt(knots[knots.size() - p - 1]);
    for (std::size_t i = 1; i < samples.size(); ++i)
        segments.emplace_back(samples[i - 1], samples[i]);
}

namespace {

enum QxDxfHatchEdge { hatchNoEdge = 0, hatchLineEdge = 1, hatchArcEdge = 2, hatchEllipseEdge = 3,
                      hatchSplineEdge = 4 };

// The boundary as read so far. The values of the current edge collect in the members until emit
// turns them into segments.
struct QxDxfHatchData {
    // −1 while no path is open: before the first code 92 and again after code 75.
    int pathType = -1;
    int edge = hatchNoEdge;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double radius = 0, start = 0, end = 0;
    bool counterClockwise = true;
    int splineDegree = 0;
    bool periodic = false;
    std::vector<double> knots, xs, ys, weights;
    std::vector<Qx3DSegment> segments;
    // Boundary parts this reader does not build: polyline paths and
    // elliptic edges.
    std::uint64_t polylinePaths = 0;
    std::uint64_t ellipseEdges = 0;

    // Leaves edge as it is, so callers set a new one straight afterwards; a second call would
    // otherwise add the same edge again.
    void emit() {
        switch (edge) {
        case hatchLineEdge: segments.emplace_back(Qx3DPoint(x0, y0, 0), Qx3DPoint(x1, y1, 0)); break;
        case hatchArcEdge:
            hatchArcToSegments(segments, counterClockwise, x0, y0, radius, start, end);
            break;
        case hatchSplineEdge:
            hatchSplineToSegments(xs, segments, splineDegree, periodic, ys, weights, knots);
            break;
        case hatchEllipseEdge: ++ellipseEdges; break;
        default: break;
        }
    }

    void startEdge(int type) {
        // Has to come first: the old edge still needs its type and, for a spline, the lists that
        // are cleared below.
        emit();
        edge = type;
        if (type == hatchArcEdge)
            counterClockwise = true;
        if (type == hatchSplineEdge) {
            knots.clear();
            xs.clear();
            ys.clear();
            weights.clear();
            periodic = false;
        }
    }

    void read(const QxDxfPair& pair) {
        const double v = parseDxfDouble(pair.value);
        switch (pair.code) {
        case 92:
            pathType = parseDxfInt(pair.value);
            // The bit of value 2 decides: flags 3 and 7 mean a polyline path, 1 and 5 a path of
            // edges.
            if ((pathType & 2) != 0)
                ++polylinePaths;
            break;
        case 72:
            // In a polyline path 72 is the has-bulge flag.
            if (pathType < 0 || (pathType & 2) == 0)
                startEdge(parseDxfInt(pair.value));
            break;
        case 75:
            // No further code 72 follows the last edge, so it is emitted here. With the edge then
            // reset, later 10 and 20 pairs, such as seed points, change nothing.
            emit();
            pathType = -1;
            edge = hatchNoEdge;
            break;
        case 10:
        case 20: {
            const bool isX = pair.code == 10;
            // x0 and y0 are the start point of a line edge but the centre of an arc edge.
            if (edge == hatchLineEdge || edge == hatchArcEdge)
                (isX ? x0 : y0) = v;
            else if (edge == hatchSplineEdge)
                (isX ? xs : ys).push_back(v);
            break;
        }
        case 11:
            if (edge == hatchLineEdge)
                x1 = v;
            break;
        case 21:
            if (edge == hatchLineEdge)
                y1 = v;
            break;
        case 40:
            if (edge == hatchArcEdge)
                radius = v;
            else if (edge == hatchSplineEdge)
                knots.push_back(v);
            break;
        case 42:
            if (edge == hatchSplineEdge)
                weights.push_back(v);
            break;
        case 50: start = v; break;
        case 51: end = v; break;
        case 73:
            if (edge == hatchArcEdge)
                counterClockwise = parseDxfInt(pair.value) != 0;
            break;
        case 74:
            if (edge == hatchSplineEdge)
                periodic = parseDxfInt(pair.value) != 0;
            break;
        case 94:
            if (edge == hatchSplineEdge)
                splineDegree = parseDxfInt(pair.value);
            break;
        default: break;
        }
    }
};

} // namespace

bool readDxfHatch(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfHatchData d;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair))
            continue;
        // The flag is set by 210 here and by 230 below, so either one sends the corners through
        // the matrix, while 220 alone does not.
        if (e.readExtrusion(pair, 210)) {
            if (pair.code == 230)
                e.extruded = true;
            continue;
        }
        d.read(pair);
    }
    if (ended)
        return true;
    // Added once per entity after its last pair, with the number of paths met, so a hatch in which
    // the file ends counts nothing.
    if (d.polylinePaths > 0)
        state.batch.skipped.add("HATCH polyline boundary", d.polylinePaths);
    if (d.ellipseEdges > 0)
        state.batch.skipped.add("HATCH ellipse edge", d.ellipseEdges);
    QxPointList list;
    list.addSegments(d.segments, {});
    // The fill of a large boundary takes long: it is asked first whether
    // the user stopped, and polls the request itself.
    state.step();
    std::vector<std::int32_t> c0, c1, c2;
    // When the fill gives up, step is called once more so that a stop request can take effect.
    // Otherwise the hatch adds no figure and the read goes on.
    if (!fillPolygonsWithTriangles(list, c0, c1, c2, state.context.stopRequested)) {
        state.step();
        return false;
    }
    if (c0.empty())
        return false;
    // c0, c1 and c2 index the list's vertices, so the corners are copied in the same order, and
    // after the fill has run.
    std::vector<Qx3DPoint> corners(static_cast<std::size_t>(list.getVertexCount()));
    for (int i = 0; i < list.getVertexCount(); ++i) {
        list.getVertex(corners[static_cast<std::size_t>(i)], i);
        corners[static_cast<std::size_t>(i)] = e.toWorld(corners[static_cast<std::size_t>(i)]);
    }
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    // The accepted flags are not looked at; what counts is that the build succeeds and leaves at
    // least one face.
    if (!mesh->build(accepted, corners, c0, c1, c2) || mesh->getFaceCount() == 0)
        return false;
    mesh->updateBoundingBox();
    e.addMeshFigure(out, std::move(mesh));
    return false;
}
