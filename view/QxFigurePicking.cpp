// Exact picking: tolerance probes, the common tests, the dispatch by type code
// and the rules of the basic figures, meshes, polylines, camera paths and arcs.

#include "view/QxFigurePicking.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "render/primitives/QxTextRayPrimitive.h"
#include "figures/core/QxModelFigure.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxTriangleFigure.h"
#include "view/QxFigurePickingDetail.h"
#include "view/QxMeshPickHierarchy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

using namespace qx_picking;

// ---- tolerance probes ------------------------------------------------------

double QxPickToleranceProbe::toleranceAt(const Qx3DPoint& p) const {
    // Without a camera there is no pixel size, and a tolerance of zero accepts only exact hits.
    if (camera_ == nullptr) {
        return 0.0;
    }
    // Finds the world length of three pixels at p. A step of one pixel is measured where
    // screenToWorld places the screen point, then carried to p and projected again, because in a
    // perspective view the same length covers fewer pixels further away. If the step covers 0.5
    // pixels at p, one pixel there is two steps long and the result is six step lengths.
    double sx = 0.0;
    double sy = 0.0;
    camera_->worldToScreen(p, sx, sy);
    const Qx3DPoint a = camera_->screenToWorld(sx, sy);
    const Qx3DPoint b = camera_->screenToWorld(sx + 1.0, sy);
    const Qx3DPoint step = b - a;
    double sx2 = 0.0;
    double sy2 = 0.0;
    camera_->worldToScreen(p + step, sx2, sy2);
    const double pixels = std::sqrt((sx2 - sx) * (sx2 - sx) + (sy2 - sy) * (sy2 - sy));
    // A point at the eye has no screen scale; nothing can be near it.
    if (!(pixels > 1e-12) || !std::isfinite(pixels)) {
        // The negated comparison also brings NaN here.
        return 0.0;
    }
    return 3.0 * step.length() / pixels;
}

// p arrives in the part's own coordinates, and the outer probe measures at the place where the
// placement puts it.
double QxPartPickToleranceProbe::toleranceAt(const Qx3DPoint& p) const {
    return view_.toleranceAt(p.transformed(placement_));
}

// ---- common tests ----------------------------------------------------------

namespace qx_picking {

// Accepts the edge when its closest approach to the ray lies on the edge, not behind the ray's
// start, and within the probe's tolerance at that point. dist, P and s are written only on
// success, so a caller comparing several edges keeps its earlier values after a miss.
bool edgeTest(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DSegment& ray,
              const QxPickToleranceProbe& probe, double& dist, Qx3DPoint& P, double& s) {
    double segmentParameter = 0.0;
    double rayParameter = 0.0;
    Qx3DPoint unused;
    const double lineDistance =
        segmentDistance(Qx3DSegment(a, b), ray, segmentParameter, rayParameter, unused);
    // Without a finite distance the two parameters are not used at all.
    if (!std::isfinite(lineDistance)) {
        return false;
    }
    // The distance is taken between the unbounded lines, so the parameters can leave the segment.
    // 0 stands for a and 1 for b; the small slack keeps hits right at the ends from being lost to
    // rounding. The ray has no upper limit, so its end point does not stop it.
    if (segmentParameter < -pickTolerance || segmentParameter > segmentEndSlack ||
        rayParameter < -pickTolerance) {
        return false;
    }
    const Qx3DPoint onSegment = a + (b - a) * segmentParameter;
    const Qx3DPoint onRay = ray.getStart() + ray.getDirection() * rayParameter;
    const double d = (onRay - onSegment).length();
    if (d > probe.toleranceAt(onSegment)) {
        return false;
    }
    dist = d;
    P = onSegment;
    s = segmentParameter;
    return true;
}

bool faceTest(const Qx3DTriangle& triangle, const Qx3DSegment& ray, Qx3DPoint& P) {
    Qx3DPoint hit;
    if (!lineTrianglePlaneIntersection(ray, hit, triangle) || !isPointInTriangle(hit, triangle)) {
        return false;
    }
    // The plane intersection may lie behind the ray's start; a negative dot product tells that
    // case. P is still untouched then.
    if (Qx3DPoint::dot(hit - ray.getStart(), ray.getDirection()) < 0.0) {
        return false;
    }
    P = hit;
    return true;
}

// Coordinates within pickTolerance of zero become exactly 0.0, which clears rounding noise and
// negative zeros from points handed to the user.
void snapSmallCoordinates(Qx3DPoint& p) {
    for (double* c : {&p.x, &p.y, &p.z}) {
        if (std::fabs(*c) < pickTolerance) {
            *c = 0.0;
        }
    }
}

// The point of the list nearest to p (strict, from +infinity); false for an
// empty list. p is a copy: callers pass the point they replace.
bool nearestOf(const std::vector<Qx3DPoint>& points, const Qx3DPoint p, Qx3DPoint& out) {
    double best = farAway;
    bool found = false;
    for (const Qx3DPoint& q : points) {
        const double d = (q - p).squaredLength();
        // Squared lengths order the points just as lengths do, without a root. The first of
        // several equally near points wins.
        if (d < best) {
            best = d;
            out = q;
            found = true;
        }
    }
    return found;
}

} // namespace qx_picking

namespace {

// C lies within the tolerance of the ray's line, in front of its start.
bool pointTest(const Qx3DPoint& C, const Qx3DSegment& ray, double tolerance) {
    Qx3DPoint foot;
    if (!projectPointOntoSegment(C, foot, ray)) {
        return false;
    }
    return (foot - C).length() <= tolerance &&
           Qx3DPoint::dot(foot - ray.getStart(), ray.getDirection()) >= 0.0;
}

// s runs from 0 at a to 1 at b; exactly 0.5 gives b.
Qx3DPoint nearerEnd(const Qx3DPoint& a, const Qx3DPoint& b, double s) {
    return s < 0.5 ? a : b;
}

bool meanOf(const std::vector<Qx3DPoint>& points, Qx3DPoint& out) {
    // Refusing the empty list also keeps the division below away from zero.
    if (points.empty()) {
        return false;
    }
    Qx3DPoint sum(0, 0, 0);
    for (const Qx3DPoint& p : points) {
        sum += p;
    }
    out = sum * (1.0 / static_cast<double>(points.size()));
    return true;
}

// The getter writes the maximum corner first. The result is always true so that the call can stand
// as the outcome of a pick.
bool boxCentre(const QxModelFigure& figure, Qx3DPoint& out) {
    double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
    figure.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    out = Qx3DPoint((maxX + minX) * 0.5, (maxY + minY) * 0.5, (maxZ + minZ) * 0.5);
    return true;
}

// ---- point, segment, triangle ------------------------------------------------

bool pickPoint(Qx3DPoint& point, QxPointFigure& figure, const Qx3DSegment& ray,
               const QxPickToleranceProbe& probe, int snapKind) {
    if (figure.getShape() == nullptr) {
        return false;
    }
    const Qx3DPoint c = figure.getPoint();
    // The basic picks share one meaning of snapKind: 2 asks for the figure's centre and skips the
    // ray test, 1 moves a hit to a characteristic point such as the nearest vertex, and other
    // values keep the hit itself. For a single point all three give the same place, so only the
    // test differs.
    if (snapKind != 2 && !pointTest(c, ray, probe.toleranceAt(c))) {
        return false;
    }
    point = c;
    return true;
}

bool pickSegment(Qx3DPoint& point, Qx3DPoint& normal, QxLineSegmentFigure& figure,
                 const Qx3DSegment& ray, const QxPickToleranceProbe& probe, int snapKind) {
    if (figure.getShape() == nullptr) {
        return false;
    }
    const Qx3DPoint a = figure.getSegment().getStart();
    const Qx3DPoint b = figure.getSegment().getEnd();
    // The centre is given without a look at the ray, and normal keeps what the caller put in.
    if (snapKind == 2) {
        point = (a + b) * 0.5;
        return true;
    }
    double dist = 0.0;
    double s = 0.0;
    Qx3DPoint P;
    if (!edgeTest(a, b, ray, probe, dist, P, s)) {
        return false;
    }
    point = snapKind == 1 ? nearerEnd(a, b, s) : P;
    // For a line the normal output carries its direction at full length, from start to end.
    normal = b - a;
    return true;
}

bool pickTriangle(Qx3DPoint& point, Qx3DPoint& normal, QxTriangleFigure& figure,
                  const Qx3DSegment& ray, const QxPickToleranceProbe& probe, bool wireFrame,
                  int snapKind) {
    if (figure.getShape() == nullptr) {
        return false;
    }
    const Qx3DTriangle& t = figure.getTriangle();
    const Qx3DPoint corners[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
    if (snapKind == 2) {
        point = (corners[0] + corners[1] + corners[2]) * (1.0 / 3.0);
        return true;
    }
    // In a wire frame only the edges can be hit, so a ray through the middle of a large triangle
    // misses. The edge passing closest to the ray wins, not the one nearest to its start.
    if (wireFrame) {
        double best = farAway;
        bool found = false;
        for (int k = 0; k < 3; ++k) {
            const Qx3DPoint& a = corners[k];
            // The remainder closes the loop: edges 0-1, 1-2 and 2-0.
            const Qx3DPoint& b = corners[(k + 1) % 3];
            double dist = 0.0;
            double s = 0.0;
            Qx3DPoint P;
            if (edgeTest(a, b, ray, probe, dist, P, s) && dist < best) {
                best = dist;
                point = snapKind == 1 ? nearerEnd(a, b, s) : P;
                found = true;
            }
        }
        if (found) {
            normal = t.getNormal();
        }
        return found;
    }
    Qx3DPoint P;
    if (!faceTest(t, ray, P)) {
        return false;
    }
    // Only a snapped point is cleared of rounding noise here; a plain hit is passed on as
    // computed.
    if (snapKind == 1) {
        nearestOf({corners[0], corners[1], corners[2]}, P, P);
        snapSmallCoordinates(P);
    }
    point = P;
    normal = t.getNormal();
    return true;
}

// ---- triangle mesh -----------------------------------------------------------

Qx3DPoint faceNormal(const QxTriangleMesh::Face* face) {
    // The cross product is not normalised: its length is twice the face's area and its side
    // follows the corner order. Corners (0,0,0), (1,0,0) and (0,1,0) give (0,0,1).
    const Qx3DPoint& a = *QxTriangleMesh::getFaceCorner(face, 0);
    const Qx3DPoint& b = *QxTriangleMesh::getFaceCorner(face, 1);
    const Qx3DPoint& c = *QxTriangleMesh::getFaceCorner(face, 2);
    return Qx3DPoint::cross(b - a, c - a);
}

bool pickTriangleMesh(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex,
                      QxTriangleMeshFigure& figure, const Qx3DSegment& ray,
                      const QxPickToleranceProbe& probe, bool wireFrame, int snapKind) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return false;
    }
    // This averages the vertices, not the area, so a finely divided region draws the centre
    // towards itself.
    if (snapKind == 2) {
        std::vector<Qx3DPoint> vertices;
        vertices.reserve(mesh->getVertices().size());
        for (const auto& v : mesh->getVertices()) {
            vertices.emplace_back(v->x, v->y, v->z);
        }
        return meanOf(vertices, point);
    }
    // A mesh drawn as a frame is picked on its edges like a wire frame: the
    // caller then gets a point on the mesh, never its own initial values.
    const QxMeshPickHierarchy* const hierarchy = QxMeshPickHierarchy::heldBy(figure, *mesh);
    if (wireFrame || figure.drawType == 1 || figure.drawType == 2) {
        int edgeIndex = -1;
        Qx3DPoint P;
        double s = 0.0;
        // edgeIndex starts at -1 and may be used as an index only after a true return.
        if (!hierarchy->nearestEdge(ray, probe, edgeIndex, P, s)) {
            return false;
        }
        const QxTriangleMesh::Edge* edge =
            mesh->getEdges()[static_cast<std::size_t>(edgeIndex)].get();
        point = snapKind == 1 ? nearerEnd(*edge->vertexA, *edge->vertexB, s) : P;
        // A border edge has one face, which may be in either slot. With neither, normal keeps the
        // caller's value. The edge branch leaves partIndex alone, so it stays at the 1 set by the
        // dispatch.
        const QxTriangleMesh::Face* face = edge->faceA ? edge->faceA : edge->faceB;
        if (face != nullptr) {
            normal = faceNormal(face);
        }
        return true;
    }
    int bestFace = -1;
    Qx3DPoint bestPoint;
    if (!hierarchy->nearestFace(ray, bestFace, bestPoint)) {
        return false;
    }
    // The face's corners as the hierarchy holds them, equal to the mesh's.
    const double* c = hierarchy->faceCorners(bestFace);
    // c holds nine values, x, y and z of each corner in turn, so the second corner starts at c[3].
    if (snapKind == 1) {
        nearestOf({Qx3DPoint(c[0], c[1], c[2]), Qx3DPoint(c[3], c[4], c[5]),
                   Qx3DPoint(c[6], c[7], c[8])},
                  bestPoint, bestPoint);
        snapSmallCoordinates(bestPoint);
    }
    point = bestPoint;
    // faceNormal's cross product, on the copied corners.
    const double u[3] = {c[3] - c[0], c[4] - c[1], c[5] - c[2]};
    const double v[3] = {c[6] - c[0], c[7] - c[1], c[8] - c[2]};
    normal.set(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
    // Here the part is the index of the face that was hit, counted from 0.
    partIndex = bestFace;
    return true;
}

// ---- polyline ------------------------------------------------------------------

bool pickPolyline(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex, QxPolylineFigure& figure,
                  const Qx3DSegment& ray, const QxPickToleranceProbe& probe, int snapKind) {
    const QxPointList* list = figure.getPointList();
    if (list == nullptr) {
        return false;
    }
    std::vector<Qx3DPoint> vertices;
    vertices.reserve(list->getVertexRecords().size());
    for (const auto& v : list->getVertexRecords()) {
        vertices.emplace_back(v->x, v->y, v->z);
    }
    // The mean of the vertices needs no segment, so a polyline with a single vertex still has a
    // centre.
    if (snapKind == 2) {
        return meanOf(vertices, point);
    }
    double best = farAway;
    int bestSegment = -1;
    Qx3DPoint bestPoint;
    Qx3DPoint bestDirection;
    const int count = list->getSegmentCount();
    for (int i = 0; i < count; ++i) {
        Qx3DSegment segment;
        // A segment without geometry is skipped, while the others keep their own index, which is
        // what partIndex reports.
        if (!list->getSegmentGeometry(segment, i)) {
            continue;
        }
        double s = 0.0;
        double t = 0.0;
        Qx3DPoint unused;
        const double D = segmentDistance(segment, ray, s, t, unused);
        // Tests the same range along the segment as edgeTest, but leaves the tolerance for later,
        // when the nearest segment is known.
        if (!std::isfinite(D) || t < 0.0 || s < -pickTolerance || s > segmentEndSlack) {
            continue;
        }
        if (D < best) {
            best = D;
            bestSegment = i;
            bestDirection = segment.getDirection();
            bestPoint = segment.getStart() + bestDirection * s;
        }
    }
    // The tolerance is worked out once, for the nearest segment and at its own depth, instead of
    // once per segment. An index still at -1 means that no segment qualified, and bestPoint must
    // not be used then.
    if (bestSegment < 0 || best > probe.toleranceAt(bestPoint)) {
        return false;
    }
    if (snapKind == 1) {
        nearestOf(vertices, bestPoint, bestPoint);
    }
    point = bestPoint;
    // As with a single line segment, normal carries the direction of the segment that was hit.
    normal = bestDirection;
    partIndex = bestSegment;
    return true;
}

// ---- camera path ------------------------------------------------------------------

bool pickCameraPath(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex, QxCameraPathFigure& figure,
                    const Qx3DSegment& ray, const QxPickToleranceProbe& probe, int snapKind) {
    const QxCameraPath* path = figure.getPath();
    if (path == nullptr) {
        return false;
    }
    const std::vector<Qx3DPoint>& vertices = path->getVertices();
    const std::vector<Qx3DPoint>& directions = path->getDirectionPoints();
    const std::vector<Qx3DPoint>& uppers = path->getUpperPoints();
    const int n = static_cast<int>(vertices.size());
    if (snapKind == 2) {
        return meanOf(vertices, point);
    }
    // The three lists are read with one index below, so they must have equal lengths, and fewer
    // than two vertices leave no segment to test. The centre above needs the vertices alone and is
    // given before this check.
    if (n < 2 || static_cast<int>(directions.size()) != n || static_cast<int>(uppers.size()) != n) {
        return false;
    }
    double best = farAway;
    int bestPart = -1;
    Qx3DPoint bestPoint;
    Qx3DPoint bestDirection;
    // Compared by line distance only: a handle's or segment's extension counts.
    auto consider = [&](const Qx3DPoint& a, const Qx3DPoint& b, int part) {
        double s = 0.0;
        double t = 0.0;
        Qx3DPoint unused;
        const double D = segmentDistance(Qx3DSegment(a, b), ray, s, t, unused);
        // The comparison is strict, so at equal distances the earlier candidate stays: path
        // segments come before direction handles, and these before upper handles.
        if (std::isfinite(D) && D < best) {
            best = D;
            bestPart = part;
            bestDirection = b - a;
            bestPoint = a + bestDirection * s;
        }
    };
    // The part numbers run on through the three groups, each with n - 1 entries. With n = 4, the
    // segments are 0 to 2, the direction handles 3 to 5 and the upper handles 6 to 8. Changing one
    // loop's range shifts the numbers of the groups after it.
    for (int i = 0; i + 1 < n; ++i) {
        consider(vertices[i], vertices[i + 1], i);
    }
    for (int i = 0; i + 1 < n; ++i) {
        consider(vertices[i], directions[i], i + n - 1);
    }
    for (int i = 0; i + 1 < n; ++i) {
        consider(vertices[i], uppers[i], i + 2 * n - 2);
    }
    if (bestPart < 0 || best > probe.toleranceAt(bestPoint)) {
        return false;
    }
    if (snapKind == 1) {
        std::vector<Qx3DPoint> controls;
        controls.reserve(static_cast<std::size_t>(3 * n));
        // Snapping chooses among the vertices and both handle points of each, the last vertex
        // included.
        for (int i = 0; i < n; ++i) {
            controls.push_back(vertices[i]);
            controls.push_back(directions[i]);
            controls.push_back(uppers[i]);
        }
        nearestOf(controls, bestPoint, bestPoint);
    }
    point = bestPoint;
    normal = bestDirection;
    partIndex = bestPart;
    return true;
}

// ---- arc ----------------------------------------------------------------------------

double tripleProduct(const Qx3DPoint& n, const Qx3DPoint& a, const Qx3DPoint& b) {
    // Positive when the turn from a to b, taken the short way, is counter-clockwise as seen from
    // the tip of n. With n = (0,0,1), a = (1,0,0) and b = (0,1,0) it is 1; swapping a and b gives
    // -1.
    return Qx3DPoint::dot(n, Qx3DPoint::cross(a, b));
}

bool pickArc(Qx3DPoint& point, Qx3DPoint& normal, QxArcFigure& figure, const Qx3DSegment& ray,
             const QxPickToleranceProbe& probe, int snapKind) {
    const auto* arc = static_cast<const QxArc*>(figure.getShape());
    if (arc == nullptr) {
        return false;
    }
    const Qx3DPoint c = arc->getCentre();
    const Qx3DPoint n = arc->getNormal();
    const Qx3DPoint s = arc->getStartVector();
    const double alpha = arc->getAngle();
    // The centre of an arc is the centre of its circle, not the middle of the drawn curve.
    if (snapKind == 2) {
        point = c;
        return true;
    }
    Qx3DPoint P;
    if (!intersectSegmentWithPlane(ray, P, c, n)) {
        return false;
    }
    // v points from the centre to where the ray meets the arc's plane. Stretched to the radius it
    // gives C, the point of the full circle nearest to that hit: with radius 2, an offset of (3,
    // 4, 0) becomes (1.2, 1.6, 0). A hit on the centre itself has no direction to stretch.
    Qx3DPoint v = P - c;
    if (!v.setLength(s.length())) {
        return false;
    }
    const Qx3DPoint C = c + v;
    const double tolerance = probe.toleranceAt(C);
    // First the ray must pass close to the full circle; whether the place lies on the drawn part
    // is settled afterwards. The tolerance is kept for the test at the ends.
    if (!pointTest(C, ray, tolerance)) {
        return false;
    }
    if (arc->isFullCircle()) {
        // A full circle has no end to snap to, so the centre takes that role.
        point = snapKind == 1 ? c : C;
        normal = n;
        return true;
    }
    // A reversed arc sweeps clockwise about its normal: test it as the same
    // arc swept counter-clockwise about the opposite normal.
    const Qx3DPoint axis = alpha < 0.0 ? -n : n;
    const double sweep = std::fabs(alpha);
    Qx3DTMatrix rotation;
    if (!makeAxisRotationMatrix(rotation, sweep, axis)) {
        return false;
    }
    // e is the vector to the arc's end, the start vector turned through the whole sweep.
    const Qx3DPoint e = s.transformed(rotation);
    bool inside = false;
    if (sweep <= std::numbers::pi) {
        // Up to half a turn, v lies on the arc when it comes after s and before e. For a radius of
        // 1 and a sweep of 90 degrees, v at 45 degrees gives about 0.71 in both products, while v
        // at 225 degrees makes the first one negative.
        inside = tripleProduct(axis, s, v) >= 0.0 && tripleProduct(axis, v, e) >= 0.0;
    } else {
        // Past half a turn the signs no longer tell the two sides apart, so the arc is split at
        // its middle vector m and v may lie in either half. With a sweep of 270 degrees, m is at
        // 135: v at 200 fails the first half but lies after m and before e, so it is inside; v at
        // 300 lies after e and fails both.
        Qx3DTMatrix half;
        makeAxisRotationMatrix(half, sweep * 0.5, axis);
        const Qx3DPoint m = s.transformed(half);
        inside = (tripleProduct(axis, s, v) >= 0.0 && tripleProduct(axis, v, m) >= 0.0) ||
                 (tripleProduct(axis, v, m) < 0.0 && tripleProduct(axis, v, e) >= 0.0);
    }
    // The end nearer to v, used both for snapping and for the test below; a tie gives e.
    const Qx3DPoint end = (v - e).squaredLength() > (v - s).squaredLength() ? s : e;
    if (inside) {
        point = snapKind == 1 ? c + end : C;
        normal = n;
        return true;
    }
    // A place just beyond the sweep still counts when it is within the tolerance of the nearer
    // end. The result is then that end itself, whatever snapKind says, so the point never leaves
    // the arc.
    if ((v - end).length() > tolerance) {
        return false;
    }
    point = c + end;
    normal = n;
    return true;
}

bool pickText(Qx3DPoint& point, QxTextFigure& figure, const Qx3DSegment& ray, int snapKind) {
    const QxTextShape* text = figure.getTextShape();
    if (text == nullptr) {
        return false;
    }
    // The mean of the four corners is the middle of the text's rectangle, whether or not a letter
    // lies there.
    if (snapKind == 2) {
        double x[4];
        double y[4];
        double z[4];
        text->getCorners(x, y, z);
        point = Qx3DPoint((x[0] + x[1] + x[2] + x[3]) * 0.25, (y[0] + y[1] + y[2] + y[3]) * 0.25,
                          (z[0] + z[1] + z[2] + z[3]) * 0.25);
        return true;
    }
    // The renderer's rectangle and glyph-mask tests: only the lettering is hit.
    const QxTextRayPrimitive primitive(figure);
    double t = 0.0;
    double u = 0.0;
    double v = 0.0;
    // u and v run from 0 to 1 across the rectangle. The range test stands before hitBox, so the
    // glyph mask is only asked about places inside the rectangle. No pixel tolerance is added: a
    // ray passing between two letters misses.
    if (!primitive.intersectPlane(ray.getStart(), ray.getDirection(), t, u, v) ||
        !(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0) || !primitive.hitBox(u, v)) {
        return false;
    }
    // Snapping gives the text's origin wherever the lettering was hit; otherwise the point is
    // rebuilt from the corner and both edges.
    point = snapKind == 1 ? text->origin
                          : primitive.getCorner() + primitive.getEdgeU() * u +
                                primitive.getEdgeV() * v;
    return true;
}

} // namespace

// ---- dispatch ---------------------------------------------------------------------------

namespace qx_picking {

bool intersectRayWithFigureOnPath(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex,
                                  QxModelFigure& figure, const Qx3DSegment& ray,
                                  const QxPickToleranceProbe& probe, bool wireFrame, int snapKind,
                                  PartPath& path) {
    // Set before the dispatch, so kinds without numbered parts report 1, while meshes hit on a
    // face, polylines and camera paths replace it. The type code chosen below is the only ground
    // for the casts.
    partIndex = 1;
    switch (figure.getType()) {
    case kFigurePoint:
        return pickPoint(point, static_cast<QxPointFigure&>(figure), ray, probe, snapKind);
    case kFigureLineSegment:
        return pickSegment(point, normal, static_cast<QxLineSegmentFigure&>(figure), ray, probe,
                           snapKind);
    case kFigureTriangle:
        return pickTriangle(point, normal, static_cast<QxTriangleFigure&>(figure), ray, probe,
                            wireFrame, snapKind);
    case kFigureTriangleMesh:
        return pickTriangleMesh(point, normal, partIndex,
                                static_cast<QxTriangleMeshFigure&>(figure), ray, probe, wireFrame,
                                snapKind);
    case kFigurePolyline:
        return pickPolyline(point, normal, partIndex, static_cast<QxPolylineFigure&>(figure), ray,
                            probe, snapKind);
    case kFigureCameraPath:
        return pickCameraPath(point, normal, partIndex, static_cast<QxCameraPathFigure&>(figure),
                              ray, probe, snapKind);
    case kFigureNurbsCurve:
        return pickNurbsCurve(point, figure, ray, snapKind);
    case kFigureNurbsSurface:
        return pickNurbsSurface(point, normal, figure, ray, snapKind);
    case kFigureSDivSurface:
        return pickSubdivisionSurface(point, normal, figure, ray, probe, wireFrame, snapKind);
    case kFigureHeightField:
        return pickHeightField(point, normal, partIndex, figure, ray, probe, wireFrame, snapKind);
    // The path is only passed through to part figures; the other kinds do not receive it.
    case kFigurePart:
        return pickPartFigure(point, normal, figure, ray, probe, wireFrame, snapKind, path);
    case kFigureArc:
        return pickArc(point, normal, static_cast<QxArcFigure&>(figure), ray, probe, snapKind);
    case kFigureText:
        return pickText(point, static_cast<QxTextFigure&>(figure), ray, snapKind);
    default:
        // Lights, joints and metaballs: their centre, never an exact hit (the
        // metaball surface is picked as the document's metaball field).
        return snapKind == 2 && boxCentre(figure, point);
    }
}

} // namespace qx_picking

bool intersectRayWithFigure(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex,
                            QxModelFigure& figure, const Qx3DSegment& ray,
                            const QxPickToleranceProbe& probe, bool wireFrame, int snapKind) {
    // Each call starts with a path of its own, so nothing carries over from one pick to the next.
    PartPath path;
    return intersectRayWithFigureOnPath(point, normal, partIndex, figure, ray, probe, wireFrame,
                                        snapKind, path);
}

// Intersects the ranges of the ray parameter in which the ray lies between the box's two planes on
// each axis. From (0,0,0) towards (1,0,0), a box from 2 to 3 in x and -1 to 1 in y and z gives the
// range 2 to 3, a hit. Parameter 1 is the ray's end point but no limit, so boxes beyond it count
// as well. The maximum corner comes before the minimum in the arguments.
bool rayHitsBox(const Qx3DSegment& ray, const double max[3], const double min[3]) {
    const Qx3DPoint& S = ray.getStart();
    const Qx3DPoint& E = ray.getEnd();
    const double start[3] = {S.x, S.y, S.z};
    const double end[3] = {E.x, E.y, E.z};
    double tmin = -farAway;
    double tmax = farAway;
    for (int axis = 0; axis < 3; ++axis) {
        // An empty box (minimum above maximum) holds nothing to meet.
        if (min[axis] > max[axis]) {
            return false;
        }
        const double d = end[axis] - start[axis];
        double entry = -farAway;
        double exit = farAway;
        // An axis along which the ray hardly moves is not divided by. The ray then stays between
        // the two planes for its whole length, leaving the range unlimited, or lies outside and
        // misses.
        if (std::fabs(d) > pickTolerance) {
            entry = (min[axis] - start[axis]) / d;
            exit = (max[axis] - start[axis]) / d;
            // A ray running towards smaller coordinates reaches the maximum plane first.
            if (entry > exit) {
                std::swap(entry, exit);
            }
        } else if (start[axis] < min[axis] || start[axis] > max[axis]) {
            return false;
        }
        // The range may shrink to a single value, as for a flat box; the slack in the final
        // comparison lets that pass.
        tmin = std::max(tmin, entry);
        tmax = std::min(tmax, exit);
    }
    // A ray that starts inside the box passes it; a box behind the start not.
    return std::max(tmin, 0.0) < tmax + pickTolerance;
}

// Tries the listed candidates and keeps the hit nearest to the ray's start. A name below the size
// of figures is an index into that list, a larger one stands for the metaball surface if there is
// one, and negative names are skipped. result is written only when something was hit.
bool pickNearestFigure(QxFigurePick& result, const std::vector<std::int32_t>& names,
                       const std::vector<QxModelFigure*>& figures, const QxMetaSurface* metaSurface,
                       const Qx3DSegment& ray, const QxPickToleranceProbe& probe, bool wireFrame,
                       int snapKind) {
    const Qx3DPoint d = ray.getDirection();
    double best = std::numeric_limits<double>::infinity();
    QxFigurePick winner;
    for (const std::int32_t name : names) {
        if (name < 0) {
            continue;
        }
        if (static_cast<std::size_t>(name) < figures.size()) {
            QxModelFigure* figure = figures[static_cast<std::size_t>(name)];
            if (figure == nullptr) {
                continue;
            }
            // Fresh zeros for each candidate, because several picks leave the normal unset. A zero
            // normal then passes the facing test at the end unchanged.
            Qx3DPoint P(0, 0, 0);
            Qx3DPoint N(0, 0, 0);
            int part = 1;
            // With snapKind 2 many kinds accept without testing the ray, so the list of names
            // decides who takes part and the centre nearest to the ray's start wins.
            if (!intersectRayWithFigure(P, N, part, *figure, ray, probe, wireFrame, snapKind)) {
                continue;
            }
            const double q = (P - ray.getStart()).squaredLength();
            if (q < best) {
                best = q;
                winner = {P, N, name, part};
            }
        } else if (metaSurface != nullptr) {
            double t = 0.0;
            std::array<double, 3> n{};
            if (!metaSurface->intersectRay(t, n, ray.getStart(), d) || t < 0.0) {
                continue;
            }
            // d * t is the offset from the ray's start, so this is the same measure as for figures
            // and both can compete for best.
            const double q = (d * t).squaredLength();
            if (q < best) {
                best = q;
                // Name -1 and part 0 mark a hit on the common surface, which belongs to no single
                // figure.
                winner = {ray.getStart() + d * t, Qx3DPoint(n[0], n[1], n[2]), -1, 0};
            }
        }
    }
    if (!std::isfinite(best)) {
        return false;
    }
    // Applied to the winner only, after all comparisons, so rounding to zero cannot change which
    // hit is nearest.
    snapSmallCoordinates(winner.point);
    // Turns the normal against the ray, towards the viewer. The ray's direction is normalised
    // first, so its length does not affect the threshold, and a normal almost at right angles to
    // the ray keeps its sign.
    if (Qx3DPoint::dot(d.normalized(), winner.normal) > pickTolerance) {
        winner.normal = -winner.normal;
    }
    result = winner;
    return true;
}
