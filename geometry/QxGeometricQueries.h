#pragma once
// Intersection, distance, projection and containment queries on points,
// segments, lines, planes and triangles.
//
// A "line" is the infinite line through a segment's two end points; parameter t
// places start + t * (end - start). A vector is "zero" when it equals (0, 0, 0)
// by the point equality (every coordinate within 1e-7, strict). Each function
// states its own tolerances. Failures are false results (+infinity for
// segmentDistance) with the outputs untouched unless stated otherwise; nothing
// throws.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <vector>

// ---- Segments, lines and points -------------------------------------------

// Unsigned angle in [0, pi] between a and b; false when either is zero.
bool angleBetween(const Qx3DPoint& a, const Qx3DPoint& b, double& angle);

// Distance from p to the segment's line; false when the end points are equal.
bool pointToLineDistance(const Qx3DSegment& segment, double& distance, const Qx3DPoint& p);

// Foot of the perpendicular from p on the segment's line (not clamped to the
// segment); false when the end points are equal.
bool projectPointOntoSegment(const Qx3DPoint& p, Qx3DPoint& result, const Qx3DSegment& segment);

// result = p - n * (n . (p - q)) with n the unit direction: p projected onto the
// plane through q normal to direction. False when direction normalises to zero.
bool closestPointOnLine(const Qx3DPoint& p, const Qx3DPoint& direction, Qx3DPoint& result,
                        const Qx3DPoint& q);

// True when p lies on the segment, end points included: within the segment's
// box widened by geometricTolerance and with 0.5 * |d x (p - start)| below
// |d| * geometricTolerance. False for a degenerate segment.
bool isPointOnSegmentInclusive(const Qx3DSegment& segment, const Qx3DPoint& p);
// As isPointOnSegmentInclusive, but false for points equal to an end point.
bool isPointOnSegment(const Qx3DSegment& segment, const Qx3DPoint& p);

// Parameters of the mutually closest points of the two lines (not clamped): tA
// on a's line, tB on b's line. False when a segment is degenerate or the lines
// are parallel (determinant of the normal equations below 1e-14).
bool closestParametersOfLines(const Qx3DSegment& a, const Qx3DSegment& b, double& tA, double& tB);

// Distance between the lines of a and b. Not parallel: writes tA (on a's line),
// tB (on b's line) and the closest point on b's line. Parallel (|dA x dB|^2
// below 1e-14): writes tA = tB = 0.5, leaves point untouched and returns the
// separation (0 below geometricTolerance), or +infinity when b's end is within
// geometricTolerance of a's end, a is shorter than geometricTolerance, or b's
// end lies on a's line ahead of a's end. +infinity with nothing written when a
// segment is degenerate.
double segmentDistance(const Qx3DSegment& a, const Qx3DSegment& b, double& tA, double& tB,
                       Qx3DPoint& point);

// False when a segment is degenerate; true when both share their end points
// (either order) or |dA x dB|^2 is below 1e-14.
bool areSegmentsParallel(const Qx3DSegment& a, const Qx3DSegment& b);

// Line intersection: true when the lines are not parallel and pass within
// geometricTolerance of each other; out = the closest point on b's line. The
// segments' ranges are not tested.
bool intersectSegments(const Qx3DSegment& a, const Qx3DSegment& b, Qx3DPoint& out);

// True when the segments themselves meet within geometricTolerance: lines not
// parallel (|cos| of the unit directions at most 0.999999999), line distance at
// most geometricTolerance and both parameters within [-0.00005, 1.00005];
// out = the point of a's line closest to b's line. Lines too short for
// segmentDistance's absolute parallel test are solved directly.
bool segmentsTouch(const Qx3DSegment& a, const Qx3DSegment& b, Qx3DPoint& out);

// Proper interior crossing of two segments, meant for segments in one plane.
// A degenerate segment answers whether its point lies inside the other
// (isPointOnSegment), two degenerate ones whether they are equal; out is then
// that point. Otherwise the lines are solved (false when the determinant is
// below 1e-14), out is set to the point on a's line, and the result is true only
// when both parameters lie within [geometricTolerance, 1 - geometricTolerance].
bool getSegmentIntersectionPoint(const Qx3DSegment& a, const Qx3DSegment& b, Qx3DPoint& out);

// Indices of points ordered along direction: each point in list order is
// inserted before the first placed point that coincides with it (1e-7) or lies
// ahead of it by more than geometricTolerance, else at the end. So a later
// equal point lands in front of an earlier one, and points level within the
// tolerance keep their input order. False for an empty list.
bool sortPointsAlongDirection(const std::vector<Qx3DPoint>& points, std::vector<int>& result,
                              const Qx3DPoint& direction);

// Inserts segment into the list, splitting the listed segments at its end
// points and dropping the parts it overlaps (pieces not longer than
// geometricTolerance are dropped). True when the segment is in the list
// afterwards (already present in either direction, or appended); false for a
// single point, which still splits the segments it lies inside.
bool insertSegmentSplitting(std::vector<Qx3DSegment>& list, const Qx3DSegment& segment);

// ---- Planes and triangles --------------------------------------------------
// The triangle normal n = (B - A) x (C - A) is not normalised.

// t = n . (A - start) / n . (end - start); false when |n . (end - start)| < 1e-9.
bool getSegmentTrianglePlaneParameter(const Qx3DTriangle& triangle, const Qx3DSegment& segment,
                                      double& t);
// Where the segment's line meets the triangle's plane, at any parameter.
bool lineTrianglePlaneIntersection(const Qx3DSegment& segment, Qx3DPoint& out,
                                   const Qx3DTriangle& triangle);
// The same, only for -geometricTolerance <= t <= 1.00005.
bool segmentTrianglePlaneIntersection(const Qx3DSegment& segment, Qx3DPoint& out,
                                      const Qx3DTriangle& triangle);
// The same, only for geometricTolerance <= t <= 0.99995 (end points excluded).
bool segmentTrianglePlaneIntersectionStrict(const Qx3DSegment& segment, Qx3DPoint& out,
                                            const Qx3DTriangle& triangle);

// Where the segment's line meets the plane through planePoint with normal
// planeNormal; false for a degenerate segment or |normal . d| < geometricTolerance.
bool intersectSegmentWithPlane(const Qx3DSegment& segment, Qx3DPoint& out,
                               const Qx3DPoint& planePoint, const Qx3DPoint& planeNormal);

// The line common to two planes, as (P, P + unit direction of n1 x n2) with P on
// both planes. False when a normal is zero or the unit normals' |cos| exceeds
// 0.99995.
bool intersectPlanes(const Qx3DPoint& point1, const Qx3DPoint& normal1, const Qx3DPoint& point2,
                     const Qx3DPoint& normal2, Qx3DSegment& out);

// Signed distance (p - A) . n / |n|; 0 when |n| < 1e-14.
double pointToTrianglePlaneDistance(const Qx3DTriangle& triangle, const Qx3DPoint& p);

// Area-sum test for points in the triangle's plane: the three partial doubled
// areas sum to the triangle's within a relative 1e-9.
bool isPointInTriangle(const Qx3DPoint& p, const Qx3DTriangle& triangle);

// Area-sum test with the absolute tolerance geometricTolerance. code: 2 at a
// vertex (two partial areas below geometricTolerance), 1 on an edge (one), 0
// inside.
bool locatePointInTriangle(const Qx3DPoint& p, const Qx3DTriangle& triangle, int& code);

// The segment crosses the triangle at start + t * d with geometricTolerance <= t
// <= 0.99995 and the crossing passes isPointInTriangle. Once the plane is
// crossed in range, out is written and edgeFlag is set to 1 when a partial area
// is below geometricTolerance (it is never reset to 0), whatever the area test
// gives.
bool intersectSegmentWithTriangle(const Qx3DSegment& segment, const Qx3DTriangle& triangle,
                                  Qx3DPoint& out, int& edgeFlag);

// The line's crossing with the triangle's plane (any t), located with
// locatePointInTriangle. False when |n . d| < geometricTolerance; otherwise out
// is written and the result and code are those of locatePointInTriangle.
bool intersectLineWithTriangle(const Qx3DSegment& segment, const Qx3DTriangle& triangle,
                               Qx3DPoint& out, int& code);

// The segment along which t crosses u's plane (edges of t tested with
// segmentTrianglePlaneIntersection). With three crossings (a vertex on the
// plane) the farthest pair is taken, the earlier on a tie.
bool intersectTriangleWithTrianglePlane(const Qx3DTriangle& t, Qx3DSegment& out,
                                        const Qx3DTriangle& u);

// The common part of two collinear segments, oriented like the shorter one.
// False when both are longer than geometricTolerance and not parallel, or when
// they do not overlap; two single points give s1 when their starts are equal.
bool overlapCollinearSegments(const Qx3DSegment& s1, const Qx3DSegment& s2, Qx3DSegment& out);

// The segment common to two triangles: the overlap of the chord of t in u's
// plane and the chord of u in t's plane.
bool intersectTriangles(const Qx3DTriangle& t, const Qx3DTriangle& u, Qx3DSegment& out);

// ---- Plane (2D) queries ----------------------------------------------------

// Crossing of P0-P1 and Q0-Q1: P0 + tP (P1 - P0) = Q0 + tQ (Q1 - Q0). False
// with the outputs untouched when |det| < 1e-9; otherwise both are written and
// the result is true when each lies within [-1e-9, 1.000000001].
bool intersect2DSegments(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y,
                         double q1x, double q1y, double& tP, double& tQ);

// True when p is within tolerance of the line P0-P1 (|cross| <= |P1 - P0| *
// tolerance); t along P0 -> P1 from the direction's larger component. False for
// P0 = P1.
bool isPointOnLine2D(double p0x, double p0y, double p1x, double p1y, double px, double py,
                     double tolerance, double& t);
// As isPointOnLine2D, and then true only for
// -|P1 - P0| * tolerance < t < 1 + |P1 - P0| * tolerance.
bool isPointOnSegment2D(double p0x, double p0y, double p1x, double p1y, double px, double py,
                        double tolerance, double& t);
