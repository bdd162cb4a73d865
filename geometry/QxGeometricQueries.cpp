/*
 * Answers geometric questions with dot and cross products on the arguments alone; the one shared
 * object is a constant zero point. The unnamed namespace holds the common maths: points at a
 * parameter, the closest-point solver for two lines, partial triangle areas and the ranged plane
 * crossing. Larger queries chain smaller ones: intersectTriangles cuts each triangle with the
 * other's plane and then overlaps the two chords. Tolerances apply variously to distances, line
 * parameters, doubled areas or squared cross products, so two similar queries can disagree near a
 * limit. Callers should read an output only after a success result, unless the header promises
 * more.
 */
#include "geometry/QxGeometricQueries.h"

#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <numbers>

namespace {

const Qx3DPoint origin;

// Uses the tolerant point equality, so a tiny vector such as (5e-8, 0, 0) counts as zero too.
// Callers rely on this to refuse a direction before dividing by its length.
bool isZeroVector(const Qx3DPoint& v) {
    return v == origin;
}

bool isDegenerate(const Qx3DSegment& s) {
    return s.getStart() == s.getEnd();
}

// t is not clamped: 0 gives the start, 1 the end, and values outside that range run on along the
// line.
Qx3DPoint pointAt(const Qx3DSegment& s, double t) {
    return s.getStart() + t * (s.getEnd() - s.getStart());
}

// Clamped arc cosine: above 1 gives 0, below -1 gives pi.
double clampedAcos(double c) {
    // Rounding can push the cosine of two aligned vectors just past 1, where std::acos would
    // return NaN. A NaN input fails both comparisons and comes out as NaN.
    if (c > 1.0) {
        return 0.0;
    }
    if (c < -1.0) {
        return std::numbers::pi;
    }
    return std::acos(c);
}

// Doubled partial areas of p against the edges AB, BC, CA and the doubled total.
struct AreaSum {
    double ab;
    double bc;
    double ca;
    double total;

    double sum() const { return ab + bc + ca; }
    // A doubled partial area is edge length times the distance from p to that edge's line, so a
    // small one puts p near that line and two small ones put it near the shared vertex. The limit
    // is an area: for an edge of length 10 it allows a tenth of its value as distance.
    int countBelow(double limit) const {
        return (ab < limit ? 1 : 0) + (bc < limit ? 1 : 0) + (ca < limit ? 1 : 0);
    }
};

// The areas are unsigned, so their sum matches the total only for p inside or on the border and
// exceeds it elsewhere, off the plane included. With A (0,0), B (4,0), C (0,4) the total is 16: p
// (1,1) gives 4 + 8 + 4 = 16, while p (4,4) gives 16 + 16 + 16 = 48.
AreaSum areaSum(const Qx3DPoint& p, const Qx3DTriangle& triangle) {
    const Qx3DPoint& vA = triangle.getVertex0();
    const Qx3DPoint& vB = triangle.getVertex1();
    const Qx3DPoint& vC = triangle.getVertex2();
    const Qx3DPoint a = vA - p;
    const Qx3DPoint b = vB - p;
    const Qx3DPoint c = vC - p;
    return {Qx3DPoint::cross(a, b).length(), Qx3DPoint::cross(b, c).length(),
            Qx3DPoint::cross(c, a).length(), Qx3DPoint::cross(vB - vA, vC - vA).length()};
}

bool inRange(double t, double low, double high) {
    return t >= low && t <= high;
}

// Parameters of the mutually closest points of the lines of a and b from the
// normal equations; returns their determinant, which equals |dA x dB|^2.
double solveClosestParameters(const Qx3DSegment& a, const Qx3DSegment& b, double& tA, double& tB) {
    const Qx3DPoint dA = a.getDirection();
    const Qx3DPoint dB = b.getDirection();
    const double aa = Qx3DPoint::dot(dA, dA);
    const double ab = Qx3DPoint::dot(dA, dB);
    const double bb = Qx3DPoint::dot(dB, dB);
    const Qx3DPoint w = a.getStart() - b.getStart();
    const double aw = Qx3DPoint::dot(dA, w);
    const double bw = Qx3DPoint::dot(dB, w);
    const double det = aa * bb - ab * ab;
    // Only an exact zero is refused, leaving tA and tB untouched; nearly parallel lines give huge
    // parameters, so callers apply their own parallel test. Example: a from (0,0,0) to (2,0,0) and
    // b from (1,-1,1) to (1,1,1) give aa = bb = 4, ab = 0, aw = -2, bw = 2, det = 16 and tA = tB =
    // 0.5.
    if (det != 0.0) {
        tA = (ab * bw - bb * aw) / det;
        tB = (aa * bw - ab * aw) / det;
    }
    return det;
}

// The plane crossing of the segment's line with the triangle's plane within
// [low, high]; see getSegmentTrianglePlaneParameter.
bool planeCrossingWithin(const Qx3DSegment& segment, Qx3DPoint& out, const Qx3DTriangle& triangle,
                         double low, double high) {
    // The parameter stays local and out is written after the range test, so a refused crossing
    // leaves out as it was.
    double t = 0.0;
    if (!getSegmentTrianglePlaneParameter(triangle, segment, t) || !inRange(t, low, high)) {
        return false;
    }
    out = pointAt(segment, t);
    return true;
}

// A piece of a split segment is kept only when longer than geometricTolerance.
void appendPiece(std::vector<Qx3DSegment>& list, const Qx3DPoint& from, const Qx3DPoint& to) {
    if ((to - from).length() > geometricTolerance) {
        list.emplace_back(from, to);
    }
}

} // namespace

// ---- Segments, lines and points -------------------------------------------

bool angleBetween(const Qx3DPoint& a, const Qx3DPoint& b, double& angle) {
    if (isZeroVector(a) || isZeroVector(b)) {
        return false;
    }
    angle = clampedAcos(Qx3DPoint::dot(a, b) / (a.length() * b.length()));
    return true;
}

bool pointToLineDistance(const Qx3DSegment& segment, double& distance, const Qx3DPoint& p) {
    if (isDegenerate(segment)) {
        return false;
    }
    const Qx3DPoint d = segment.getDirection();
    // The cross product's length is the area of the parallelogram on d and p - start; dividing by
    // the base leaves its height. For d = (4,0,0) and p - start = (1,3,0) that is 12 / 4 = 3.
    distance = Qx3DPoint::cross(d, p - segment.getStart()).length() / d.length();
    return true;
}

bool projectPointOntoSegment(const Qx3DPoint& p, Qx3DPoint& result, const Qx3DSegment& segment) {
    if (isDegenerate(segment)) {
        return false;
    }
    const Qx3DPoint d = segment.getDirection();
    const double dd = d.squaredLength();
    // Expanding the squares reduces this to (p - start) . d / dd. With start (0,0,0), end (4,0,0)
    // and p (1,3,0) it is (10 - 18 + 16) / 32 = 0.25, so the foot is (1,0,0).
    const double t =
        ((segment.getStart() - p).squaredLength() - (segment.getEnd() - p).squaredLength() + dd) /
        (2.0 * dd);
    result.assign(segment.getStart() + t * d);
    return true;
}

bool closestPointOnLine(const Qx3DPoint& p, const Qx3DPoint& direction, Qx3DPoint& result,
                        const Qx3DPoint& q) {
    // The zero test below looks at the normalised vector, since the length of direction has no
    // influence on the result. For p = (1,2,5), q at the origin and direction (0,0,3), n is
    // (0,0,1) and the result is (1,2,0).
    const Qx3DPoint n = direction.normalized();
    if (isZeroVector(n)) {
        return false;
    }
    result = p - n * Qx3DPoint::dot(n, p - q);
    return true;
}

bool isPointOnSegmentInclusive(const Qx3DSegment& segment, const Qx3DPoint& p) {
    if (isDegenerate(segment)) {
        return false;
    }
    const Qx3DPoint& s = segment.getStart();
    const Qx3DPoint& e = segment.getEnd();
    if (p == s || p == e) {
        return true;
    }
    double maxX, maxY, maxZ, minX, minY, minZ;
    segment.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    const double tol = geometricTolerance;
    // The cross product test below accepts points anywhere along the infinite line; this box test
    // is what limits p to the segment's extent.
    if (p.x > maxX + tol || p.x < minX - tol || p.y > maxY + tol || p.y < minY - tol ||
        p.z > maxZ + tol || p.z < minZ - tol) {
        return false;
    }
    const Qx3DPoint d = e - s;
    // |d x (p - s)| is |d| times the distance from the line, so this accepts points closer to the
    // line than twice tol. Comparing products avoids a division.
    return 0.5 * Qx3DPoint::cross(d, p - s).length() < d.length() * tol;
}

bool isPointOnSegment(const Qx3DSegment& segment, const Qx3DPoint& p) {
    // Only points equal to an end are excluded. A point slightly farther from the end, yet within
    // the widened box, can still count as on the segment.
    if (p == segment.getStart() || p == segment.getEnd()) {
        return false;
    }
    return isPointOnSegmentInclusive(segment, p);
}

bool closestParametersOfLines(const Qx3DSegment& a, const Qx3DSegment& b, double& tA, double& tB) {
    if (isZeroVector(a.getDirection()) || isZeroVector(b.getDirection())) {
        return false;
    }
    double sA = 0.0;
    double sB = 0.0;
    // The determinant grows with the squared lengths, so the limit is not purely about angle: two
    // perpendicular segments of length 1e-4 give 1e-16 and are refused. Solving into locals keeps
    // tA and tB untouched in that case.
    if (std::fabs(solveClosestParameters(a, b, sA, sB)) < 1e-14) {
        return false;
    }
    tA = sA;
    tB = sB;
    return true;
}

double segmentDistance(const Qx3DSegment& a, const Qx3DSegment& b, double& tA, double& tB,
                       Qx3DPoint& point) {
    const Qx3DPoint dA = a.getDirection();
    const Qx3DPoint dB = b.getDirection();
    if (isZeroVector(dA) || isZeroVector(dB)) {
        return HUGE_VAL;
    }
    // n is perpendicular to both lines, so the part of any vector joining them that runs along n
    // is their distance. For dA = (2,0,0), dB = (0,2,0) and starts differing by (1,-1,1), n is
    // (0,0,4) and the distance 4 / 4 = 1.
    const Qx3DPoint n = Qx3DPoint::cross(dA, dB);
    const double nn = n.squaredLength();
    if (nn >= 1e-14) {
        solveClosestParameters(a, b, tA, tB);
        point = pointAt(b, tB);
        return std::fabs(Qx3DPoint::dot(n, b.getStart() - a.getStart())) / std::sqrt(nn);
    }
    // Parallel lines.
    tA = 0.5;
    tB = 0.5;
    const Qx3DPoint r = b.getEnd() - a.getEnd();
    const double rLength = r.length();
    const double dALength = dA.length();
    // Both lengths are divisors below, so they are checked before the cosine is formed.
    if (rLength < geometricTolerance || dALength < geometricTolerance) {
        return HUGE_VAL;
    }
    const double x = Qx3DPoint::dot(r, dA) / (dALength * rLength);
    if (std::fabs(x - 1.0) < geometricTolerance) {
        return HUGE_VAL;
    }
    // r joins the two ends, and its part across dA is the separation. For dA = (4,0,0) and r =
    // (3,4,0), x = 0.6, the sine is 0.8 and the distance 0.8 * 5 = 4.
    const double distance = std::fabs(std::sin(clampedAcos(x)) * rLength);
    return distance < geometricTolerance ? 0.0 : distance;
}

bool areSegmentsParallel(const Qx3DSegment& a, const Qx3DSegment& b) {
    if (isDegenerate(a) || isDegenerate(b)) {
        return false;
    }
    // Needed for long segments whose ends match only within the point tolerance: directions
    // (100,0,0) and (100,5e-8,0) have a squared cross product of 2.5e-11, which the absolute limit
    // below would not call parallel.
    if ((a.getStart() == b.getStart() && a.getEnd() == b.getEnd()) ||
        (a.getStart() == b.getEnd() && a.getEnd() == b.getStart())) {
        return true;
    }
    return Qx3DPoint::cross(a.getDirection(), b.getDirection()).squaredLength() < 1e-14;
}

bool intersectSegments(const Qx3DSegment& a, const Qx3DSegment& b, Qx3DPoint& out) {
    if (areSegmentsParallel(a, b)) {
        return false;
    }
    double tA = 0.0;
    double tB = 0.0;
    Qx3DPoint closest;
    // Degenerate segments get past the parallel test, which answers false for them, and are
    // refused here through the infinite distance. For any other input that gets here the lines are
    // not parallel, so closest has been written.
    if (segmentDistance(a, b, tA, tB, closest) > geometricTolerance) {
        return false;
    }
    out = closest;
    return true;
}

bool segmentsTouch(const Qx3DSegment& a, const Qx3DSegment& b, Qx3DPoint& out) {
    // Starting values far outside the accepted range keep the parameters from passing the range
    // test if segmentDistance writes nothing.
    double tB = 99999.0;
    double tA = 99999.0;
    Qx3DPoint closest;
    // The arguments are swapped on purpose: segmentDistance reports the point on its second line,
    // and out must lie on a. The parameters are swapped to match.
    double distance = segmentDistance(b, a, tB, tA, closest);
    const Qx3DPoint dA = a.getDirection();
    const Qx3DPoint dB = b.getDirection();
    // Works on unit directions, so unlike the squared cross product it does not depend on the
    // segments' lengths.
    const bool parallel = std::fabs(Qx3DPoint::dot(dA.normalized(), dB.normalized())) > 0.999999999;
    if (!parallel && !isZeroVector(dA) && !isZeroVector(dB) &&
        Qx3DPoint::cross(dB, dA).squaredLength() < 1e-14) {
        // Lines short enough for segmentDistance's absolute threshold to take
        // them for parallel: it gives neither their closest points nor their
        // distance, so solve them here.
        solveClosestParameters(b, a, tB, tA);
        closest = pointAt(a, tA);
        // The gap between the two closest points replaces the value from the parallel branch. Two
        // perpendicular segments of length 1e-4 reach this, as their squared cross product is only
        // 1e-16.
        distance = (pointAt(b, tB) - closest).length();
    }
    if (distance > geometricTolerance || parallel) {
        return false;
    }
    // The margin is in parameter units, so the overshoot it allows grows with length: 0.005 on a
    // segment of length 100.
    const double low = -0.00005;
    const double high = 1.00005;
    if (!inRange(tA, low, high) || !inRange(tB, low, high)) {
        return false;
    }
    out = closest;
    return true;
}

bool getSegmentIntersectionPoint(const Qx3DSegment& a, const Qx3DSegment& b, Qx3DPoint& out) {
    const bool aIsPoint = isZeroVector(a.getDirection());
    const bool bIsPoint = isZeroVector(b.getDirection());
    if (aIsPoint || bIsPoint) {
        bool meets = false;
        if (aIsPoint && bIsPoint) {
            meets = a.getStart() == b.getStart();
        } else if (aIsPoint) {
            // This test excludes end points, so a point segment sitting on an end of the other
            // does not meet it.
            meets = isPointOnSegment(b, a.getStart());
        } else {
            meets = isPointOnSegment(a, b.getStart());
        }
        if (meets) {
            out = aIsPoint ? a.getStart() : b.getStart();
        }
        return meets;
    }
    double tA = 0.0;
    double tB = 0.0;
    if (!closestParametersOfLines(a, b, tA, tB)) {
        return false;
    }
    // out is written before the range test and may change on a false result. The gap between the
    // lines is not measured, so for skew segments true means only that both closest points are
    // interior.
    out = pointAt(a, tA);
    const double low = geometricTolerance;
    const double high = 1.0 - geometricTolerance;
    return inRange(tA, low, high) && inRange(tB, low, high);
}

bool sortPointsAlongDirection(const std::vector<Qx3DPoint>& points, std::vector<int>& result,
                              const Qx3DPoint& direction) {
    if (points.empty()) {
        return false;
    }
    result.clear();
    result.reserve(points.size());
    // An insertion sort, quadratic in the number of points. With direction (1,0,0) and x values 3,
    // 1, 2 the index list grows as [0], [1, 0], [1, 2, 0].
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const Qx3DPoint& p = points[i];
        auto position = result.begin();
        for (; position != result.end(); ++position) {
            const Qx3DPoint& placed = points[*position];
            // direction is not normalised, so the length of direction scales the dot product and
            // with it the effective tolerance.
            if (placed == p || Qx3DPoint::dot(placed - p, direction) > geometricTolerance) {
                break;
            }
        }
        result.insert(position, i);
    }
    return true;
}

bool insertSegmentSplitting(std::vector<Qx3DSegment>& list, const Qx3DSegment& segment) {
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    // A segment already present, in either direction, ends the call before anything is split, so
    // inserting it twice changes nothing.
    for (const Qx3DSegment& p : list) {
        if ((p.getStart() == a && p.getEnd() == b) || (p.getEnd() == a && p.getStart() == b)) {
            return true;
        }
    }
    const bool singlePoint = a == b;
    // One listed segment may turn into two, so the result is built aside instead of changing the
    // list while walking it. The reserved size is only a hint; the vector grows when more segments
    // split.
    std::vector<Qx3DSegment> rebuilt;
    rebuilt.reserve(list.size() + 2);
    for (const Qx3DSegment& p : list) {
        const Qx3DPoint& ps = p.getStart();
        const Qx3DPoint& pe = p.getEnd();
        if (singlePoint) {
            // Strict test: a point on an end of p leaves p whole.
            if (isPointOnSegment(p, a)) {
                appendPiece(rebuilt, ps, a);
                appendPiece(rebuilt, a, pe);
            } else {
                rebuilt.push_back(p);
            }
            continue;
        }
        const bool onA = isPointOnSegmentInclusive(p, a);
        const bool onB = isPointOnSegmentInclusive(p, b);
        if (onA && onB) {
            // Keep the parts of p outside the overlap, nearest end first.
            if ((ps - a).length() < (pe - a).length()) {
                appendPiece(rebuilt, ps, a);
                appendPiece(rebuilt, b, pe);
            } else {
                appendPiece(rebuilt, ps, b);
                appendPiece(rebuilt, a, pe);
            }
        } else if (onA || onB) {
            const Qx3DPoint& at = onA ? a : b;
            // When the shared point is an end of p, one piece has almost no length and appendPiece
            // drops it, so p survives as a single piece.
            appendPiece(rebuilt, ps, at);
            appendPiece(rebuilt, at, pe);
        } else {
            // Neither end of the new segment is on p, so p stays whole even if the two cross; no
            // crossing point is computed here.
            rebuilt.push_back(p);
        }
    }
    // The split segments keep their relative order and the new segment goes last. For a single
    // point the list is replaced as well, although the result is false.
    list = std::move(rebuilt);
    if (singlePoint) {
        return false;
    }
    list.push_back(segment);
    return true;
}

// ---- Planes and triangles --------------------------------------------------

bool getSegmentTrianglePlaneParameter(const Qx3DTriangle& triangle, const Qx3DSegment& segment,
                                      double& t) {
    const Qx3DPoint n = triangle.getNormal();
    const double l = Qx3DPoint::dot(n, segment.getDirection());
    if (std::fabs(l) < 1e-9) {
        return false;
    }
    // The length of n cancels in this ratio but not in the limit above, which therefore depends on
    // the triangle's size. For n = (0,0,16), A at the origin and a segment from z = -1 to z = 3, t
    // = 16 / 64 = 0.25.
    t = Qx3DPoint::dot(n, triangle.getVertex0() - segment.getStart()) / l;
    return true;
}

bool lineTrianglePlaneIntersection(const Qx3DSegment& segment, Qx3DPoint& out,
                                   const Qx3DTriangle& triangle) {
    // Infinite bounds let every finite parameter through, leaving only the parallel test to refuse
    // a line.
    return planeCrossingWithin(segment, out, triangle, -HUGE_VAL, HUGE_VAL);
}

bool segmentTrianglePlaneIntersection(const Qx3DSegment& segment, Qx3DPoint& out,
                                      const Qx3DTriangle& triangle) {
    return planeCrossingWithin(segment, out, triangle, -geometricTolerance, 1.00005);
}

bool segmentTrianglePlaneIntersectionStrict(const Qx3DSegment& segment, Qx3DPoint& out,
                                            const Qx3DTriangle& triangle) {
    return planeCrossingWithin(segment, out, triangle, geometricTolerance, 0.99995);
}

bool intersectSegmentWithPlane(const Qx3DSegment& segment, Qx3DPoint& out,
                               const Qx3DPoint& planePoint, const Qx3DPoint& planeNormal) {
    const Qx3DPoint d = segment.getDirection();
    if (isZeroVector(d)) {
        return false;
    }
    // planeNormal is used as given, so the length of planeNormal and that of the segment both
    // scale the value compared with the tolerance.
    const double md = Qx3DPoint::dot(planeNormal, d);
    if (std::fabs(md) < geometricTolerance) {
        return false;
    }
    const double t = Qx3DPoint::dot(planeNormal, planePoint - segment.getStart()) / md;
    out = segment.getStart() + t * d;
    return true;
}

bool intersectPlanes(const Qx3DPoint& point1, const Qx3DPoint& normal1, const Qx3DPoint& point2,
                     const Qx3DPoint& normal2, Qx3DSegment& out) {
    if (isZeroVector(normal1) || isZeroVector(normal2)) {
        return false;
    }
    const Qx3DPoint n1 = normal1.normalized();
    const Qx3DPoint n2 = normal2.normalized();
    // A cosine of 0.99995 is an angle of about 0.01 radian, or 0.57 degrees. The absolute value
    // also catches planes whose normals point opposite ways.
    if (std::fabs(Qx3DPoint::dot(n1, n2)) > 0.99995) {
        return false;
    }
    const Qx3DPoint d = Qx3DPoint::cross(normal1, normal2).normalized();
    // A line of the first plane across the common line, met with the second
    // plane (unit normal, so the crossing is never refused as parallel).
    const Qx3DSegment across(point1, point1 + Qx3DPoint::cross(n1, d));
    // Example: plane z = 0 through the origin and plane x = 2 through (2,5,7), with normals
    // (0,0,1) and (1,0,0). Then d = (0,1,0), across runs from the origin along (-1,0,0), t = -2
    // and p = (2,0,0), so out is (2,0,0) to (2,1,0).
    Qx3DPoint p;
    if (!intersectSegmentWithPlane(across, p, point2, n2)) {
        return false;
    }
    out.setStart(p);
    out.setEnd(p + d);
    return true;
}

double pointToTrianglePlaneDistance(const Qx3DTriangle& triangle, const Qx3DPoint& p) {
    const Qx3DPoint n = triangle.getNormal();
    const double length = n.length();
    // A triangle without area has no usable normal. Its 0 looks the same as that of a point on the
    // plane, so callers who care must check the triangle first.
    if (length < 1e-14) {
        return 0.0;
    }
    // Positive on the side n points to, so reversing the vertex order flips the sign.
    return Qx3DPoint::dot(p - triangle.getVertex0(), n) / length;
}

bool isPointInTriangle(const Qx3DPoint& p, const Qx3DTriangle& triangle) {
    const AreaSum areas = areaSum(p, triangle);
    // The limit scales with the triangle: a total of 16 allows a difference of 1.6e-8. A total of
    // exactly 0 passes only if all three partial areas are 0 too.
    return std::fabs(areas.sum() - areas.total) <= 1e-9 * areas.total;
}

bool locatePointInTriangle(const Qx3DPoint& p, const Qx3DTriangle& triangle, int& code) {
    const AreaSum areas = areaSum(p, triangle);
    if (std::fabs(areas.total - areas.sum()) > geometricTolerance) {
        return false;
    }
    const int small = areas.countBelow(geometricTolerance);
    // All three partial areas can be small in a tiny triangle; that also gives 2, so code stays
    // within 0 to 2.
    code = small >= 2 ? 2 : small;
    return true;
}

bool intersectSegmentWithTriangle(const Qx3DSegment& segment, const Qx3DTriangle& triangle,
                                  Qx3DPoint& out, int& edgeFlag) {
    const Qx3DPoint n = triangle.getNormal();
    const Qx3DPoint d = segment.getDirection();
    const double nd = Qx3DPoint::dot(n, d);
    if (std::fabs(nd) < geometricTolerance) {
        return false;
    }
    const double t = Qx3DPoint::dot(n, triangle.getVertex0() - segment.getStart()) / nd;
    if (!inRange(t, geometricTolerance, 0.99995)) {
        return false;
    }
    out = segment.getStart() + t * d;
    const AreaSum areas = areaSum(out, triangle);
    // Runs before the area test, so the flag is also set for a crossing outside the triangle on an
    // edge's extension: with A (0,0), B (4,0), C (0,4), the point (6,0) has ab = 0 but a sum of 32
    // against 16. Clear edgeFlag before the call and read it together with the result.
    if (areas.countBelow(geometricTolerance) > 0) {
        edgeFlag = 1;
    }
    return std::fabs(areas.sum() - areas.total) <= 1e-9 * areas.total;
}

bool intersectLineWithTriangle(const Qx3DSegment& segment, const Qx3DTriangle& triangle,
                               Qx3DPoint& out, int& code) {
    const Qx3DPoint n = triangle.getNormal();
    const Qx3DPoint d = segment.getDirection();
    const double nd = Qx3DPoint::dot(n, d);
    if (std::fabs(nd) < geometricTolerance) {
        return false;
    }
    const double t = Qx3DPoint::dot(n, triangle.getVertex0() - segment.getStart()) / nd;
    // t has no range test, so the crossing may lie before the start or beyond the end of the
    // segment.
    out = segment.getStart() + t * d;
    return locatePointInTriangle(out, triangle, code);
}

bool intersectTriangleWithTrianglePlane(const Qx3DTriangle& t, Qx3DSegment& out,
                                        const Qx3DTriangle& u) {
    const Qx3DPoint* vertices[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
    Qx3DPoint found[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const Qx3DSegment edge(*vertices[i], *vertices[(i + 1) % 3]);
        // A refused edge leaves found[count] unused, and the next edge takes the same slot. An
        // edge lying in u's plane is refused as parallel, but its two neighbours each hit the
        // plane at one of its ends, so the chord is still that edge.
        if (segmentTrianglePlaneIntersection(edge, found[count], u)) {
            ++count;
        }
    }
    // A vertex touching the plane is found by both edges that meet there, so a triangle touching
    // at one vertex gives two equal points and a chord of zero length, not a failure. Coplanar
    // triangles find no crossing and end here.
    if (count < 2) {
        return false;
    }
    int first = 0;
    int second = 1;
    // Three hits arise when a vertex lies on the plane and the opposite edge crosses it: two hits
    // coincide, and taking the farthest pair keeps the chord from collapsing to that vertex.
    if (count == 3) {
        double longest = (found[1] - found[0]).length();
        const int pairs[2][2] = {{1, 2}, {2, 0}};
        for (const auto& pair : pairs) {
            const double length = (found[pair[1]] - found[pair[0]]).length();
            if (length > longest) {
                longest = length;
                first = pair[0];
                second = pair[1];
            }
        }
    }
    out.setStart(found[first]);
    out.setEnd(found[second]);
    return true;
}

bool overlapCollinearSegments(const Qx3DSegment& s1, const Qx3DSegment& s2, Qx3DSegment& out) {
    const double length1 = s1.getDirection().length();
    const double length2 = s2.getDirection().length();
    const bool point1 = length1 <= geometricTolerance;
    const bool point2 = length2 <= geometricTolerance;
    // areSegmentsParallel answers false for degenerate input, so the test is skipped when either
    // segment counts as a point.
    if (!point1 && !point2 && !areSegmentsParallel(s1, s2)) {
        return false;
    }
    if (point1 && point2) {
        if (!(s1.getStart() == s2.getStart())) {
            return false;
        }
        out = s1;
        return true;
    }
    const Qx3DSegment& reference = length1 >= length2 ? s1 : s2;
    const Qx3DSegment& other = length1 >= length2 ? s2 : s1;
    // These tests also settle collinearity: a parallel segment lying off the reference has neither
    // end on it and is refused below.
    const bool startOn = isPointOnSegmentInclusive(reference, other.getStart());
    const bool endOn = isPointOnSegmentInclusive(reference, other.getEnd());
    if (startOn && endOn) {
        out = other;
        return true;
    }
    if (!startOn && !endOn) {
        // The reference is the longer one, so the other cannot cover it.
        return false;
    }
    // One end of the other lies on the reference: the overlap runs from it to
    // the reference's end on the side of the other's outer end.
    const Qx3DPoint& inner = startOn ? other.getStart() : other.getEnd();
    const Qx3DPoint& outer = startOn ? other.getEnd() : other.getStart();
    const bool towardsEnd = Qx3DPoint::dot(reference.getDirection(), outer - inner) > 0.0;
    const Qx3DPoint& limit = towardsEnd ? reference.getEnd() : reference.getStart();
    // Keeping inner in its original role preserves the other's direction. With a reference from 0
    // to 10, the other from 8 to 13 gives 8 to 10, and from 13 to 8 gives 10 to 8. Segments that
    // share just an end give a zero-length overlap and true.
    if (startOn) {
        out = Qx3DSegment(inner, limit);
    } else {
        out = Qx3DSegment(limit, inner);
    }
    return true;
}

bool intersectTriangles(const Qx3DTriangle& t, const Qx3DTriangle& u, Qx3DSegment& out) {
    Qx3DSegment chordOfT;
    Qx3DSegment chordOfU;
    // Both chords lie on the line common to the two planes, which is why a collinear overlap
    // finishes the job. Coplanar triangles have no chords, so they give false even when they
    // overlap.
    if (!intersectTriangleWithTrianglePlane(t, chordOfT, u) ||
        !intersectTriangleWithTrianglePlane(u, chordOfU, t)) {
        return false;
    }
    return overlapCollinearSegments(chordOfT, chordOfU, out);
}

// ---- Plane (2D) queries ----------------------------------------------------

bool intersect2DSegments(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y,
                         double q1x, double q1y, double& tP, double& tQ) {
    const double d1x = p1x - p0x;
    const double d1y = p1y - p0y;
    const double d2x = q1x - q0x;
    const double d2y = q1y - q0y;
    const double det = d1x * d2y - d1y * d2x;
    if (std::fabs(det) < 1e-9) {
        return false;
    }
    const double wx = q0x - p0x;
    const double wy = q0y - p0y;
    // Both parameters come from crossing the offset w with the other direction. For P (0,0)-(4,0)
    // and Q (1,-1)-(1,3), det = 16 and w = (1,-1), so tP = 4 / 16 = 0.25 and tQ = 4 / 16 = 0.25,
    // both at the point (1,0).
    tP = (wx * d2y - wy * d2x) / det;
    tQ = (wx * d1y - wy * d1x) / det;
    const double low = -1e-9;
    const double high = 1.000000001;
    return inRange(tP, low, high) && inRange(tQ, low, high);
}

bool isPointOnLine2D(double p0x, double p0y, double p1x, double p1y, double px, double py,
                     double tolerance, double& t) {
    const double dx = p1x - p0x;
    const double dy = p1y - p0y;
    if (dx == 0.0 && dy == 0.0) {
        // No line: every parameter would be a division by zero.
        return false;
    }
    const double wx = px - p0x;
    const double wy = py - p0y;
    const double cross = dx * wy - dy * wx;
    // cross is the length of P0-P1 times the distance of p from the line. Scaling the tolerance by
    // that length makes it a plain distance and avoids a division.
    if (std::fabs(cross) > std::sqrt(dx * dx + dy * dy) * tolerance) {
        return false;
    }
    // Dividing by the larger component keeps the divisor away from zero: for P0 (0,0), P1 (0,5)
    // and p (0,2), dx is 0 and t = 2 / 5 = 0.4.
    t = std::fabs(dx) >= std::fabs(dy) ? wx / dx : wy / dy;
    return true;
}

bool isPointOnSegment2D(double p0x, double p0y, double p1x, double p1y, double px, double py,
                        double tolerance, double& t) {
    if (!isPointOnLine2D(p0x, p0y, p1x, p1y, px, py, tolerance, t)) {
        return false;
    }
    const double margin =
        std::sqrt((p1x - p0x) * (p1x - p0x) + (p1y - p0y) * (p1y - p0y)) * tolerance;
    // t has already been written when this range test fails, so a false result does not mean that
    // t is unchanged.
    return t > -margin && t < 1.0 + margin;
}
