/*
 * Turns a cross-section and a path of segments into the positions each section point takes along
 * the path. A section builder supplies points, centroid and normal; sweepStations then picks the
 * walking order, prepares one twist-and-scale matrix per joint, and carries each point from plane
 * to plane. The matrices are applied to finished positions only, so twist and scale never feed
 * into the next carry. Vectors too short to have a direction become zero, and the later steps test
 * for that instead of dividing by a tiny length.
 */
#include "geometry/QxSweepPlacement.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double sweepSameCoordinate = 1e-7;
constexpr double sweepShortestVector = 1e-12;
constexpr double sweepShortestPath = 5e-5;
constexpr double sweepShortestAxis = 5e-5;

// The result is either a unit vector or exactly zero. A unit vector has some coordinate of at
// least 0.57, so sweepIsZero tells the two apart without doubt.
Qx3DPoint sweepNorm(const Qx3DPoint& v) {
    const double length = v.length();
    return length < sweepShortestVector ? Qx3DPoint(0, 0, 0) : v * (1.0 / length);
}

double sweepLength(const Qx3DSegment& s) { return (s.getEnd() - s.getStart()).length(); }

Qx3DPoint sweepDirection(const Qx3DSegment& s) { return sweepNorm(s.getEnd() - s.getStart()); }

bool sweepSame(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) < sweepSameCoordinate && std::fabs(a.y - b.y) < sweepSameCoordinate &&
           std::fabs(a.z - b.z) < sweepSameCoordinate;
}

bool sweepIsZero(const Qx3DPoint& v) { return sweepSame(v, {0, 0, 0}); }

Qx3DPoint sweepApply(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double out[4];
    transformPointArray(m, in, out);
    return {out[0], out[1], out[2]};
}

// The rotation turning +X into w; the identity when w has no direction.
Qx3DTMatrix sweepTurnFromX(const Qx3DPoint& w, bool inverse) {
    Qx3DTMatrix m;
    double ay = 0.0;
    double az = 0.0;
    if (!directionToRotationAngles(w, ay, az)) {
        setIdentityMatrix(m);
        return m;
    }
    if (inverse)
        makeInverseRotationMatrix(m, 0.0, ay, az);
    else
        makeRotationMatrix(m, 0.0, ay, az);
    return m;
}

// Twist about the axis through the joint and uniform scale about it; a
// joint without an axis (opposite segments) is only scaled.
Qx3DTMatrix sweepJointMatrix(const Qx3DPoint& joint, const Qx3DPoint& axis, double fraction,
                             const QxSweepOptions& options) {
    // Linear from 1 at the start of the path: a final scale of 3 gives 2 at fraction 0.5.
    const double s = (options.scale - 1.0) * fraction + 1.0;
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, s, s, s);
    Qx3DTMatrix turn;
    if (axis.length() < sweepShortestAxis ||
        !makeAxisRotationMatrix(turn, fraction * options.twist, axis))
        setIdentityMatrix(turn);
    // Read from the right: the joint goes to the origin, the turn and the scale act there, and the
    // joint goes back. The joint itself therefore stays fixed.
    return translationMatrix(joint) * scale * turn * translationMatrix(joint * -1.0);
}

// Where the line through p along d meets the plane; p when it does not.
Qx3DPoint sweepOntoPlane(const Qx3DPoint& p, const Qx3DPoint& d, const Qx3DPoint& planePoint,
                         const Qx3DPoint& normal) {
    Qx3DPoint met;
    if (intersectSegmentWithPlane(Qx3DSegment(p, p + d), met, planePoint, normal))
        return met;
    return p;
}

Qx3DPoint sweepMeanOf(const std::vector<Qx3DPoint>& points) {
    Qx3DPoint sum(0, 0, 0);
    for (const Qx3DPoint& p : points)
        sum += p;
    return points.empty() ? sum : sum * (1.0 / static_cast<double>(points.size()));
}

} // namespace

QxSweepSection sweepPointSection(const std::vector<Qx3DPoint>& points) {
    QxSweepSection section;
    section.points = points;
    section.centroid = sweepMeanOf(points);
    const std::size_t k = points.size();
    Qx3DPoint sum(0, 0, 0);
    // The modulus closes the outline from the last point to the first. The sum is twice the
    // enclosed area along the normal, (0, 0, 2) for a counter-clockwise unit square in XY;
    // reversing the point order flips it.
    for (std::size_t i = 0; i < k; ++i)
        sum += Qx3DPoint::cross(points[i] - section.centroid,
                                points[(i + 1) % k] - section.centroid);
    Qx3DPoint m = sweepNorm(sum);
    if (sweepIsZero(m)) {
        m = {0, 0, 0};
        // Two points lie opposite each other about their mean, so their sum above is zero and they
        // come here. The double product keeps the part of Z square to e: e = (1, 0, 1) gives (-1,
        // 0, 1) before normalising.
        if (k == 2 && !sweepIsZero(points[1] - points[0])) {
            const Qx3DPoint e = points[1] - points[0];
            m = sweepNorm(Qx3DPoint::cross(e, Qx3DPoint::cross({0, 0, 1}, e)));
        }
        // Two points along Z leave no direction either.
        if (sweepIsZero(m))
            m = {0, 0, 1};
    }
    section.normal = m;
    return section;
}

QxSweepSection sweepSegmentSection(const std::vector<Qx3DSegment>& segments) {
    std::vector<Qx3DPoint> ends;
    ends.reserve(segments.size() * 2);
    for (const Qx3DSegment& s : segments) {
        ends.push_back(s.getStart());
        ends.push_back(s.getEnd());
    }
    const std::size_t k = segments.size();
    Qx3DPoint sum(0, 0, 0);
    for (std::size_t i = 0; i < k; ++i) {
        const Qx3DSegment& a = segments[i];
        const Qx3DSegment& b = segments[(i + 1) % k];
        sum += Qx3DPoint::cross(a.getEnd() - a.getStart(), b.getEnd() - b.getStart());
    }
    const Qx3DPoint m = sweepNorm(sum);
    // One segment crossed with itself gives zero, and with two segments a x b and b x a cancel, so
    // sections of fewer than three segments end up here too.
    if (sweepIsZero(m))
        return sweepPointSection(ends);
    QxSweepSection section;
    section.points = std::move(ends);
    // The mean runs over segment ends, so a corner shared by two segments counts twice.
    section.centroid = sweepMeanOf(section.points);
    section.normal = m;
    return section;
}

std::vector<Qx3DPoint> sweepStations(const QxSweepSection& section,
                                     const std::vector<Qx3DSegment>& path, bool closed,
                                     const QxSweepOptions& options) {
    std::vector<Qx3DPoint> stations;
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return stations;
    // Wraps indices in both directions; for n = 4, -1 becomes 3 and 4 becomes 0. The added n is
    // needed because % keeps the sign of a negative operand.
    const auto at = [n](int i) { return ((i % n) + n) % n; };
    const auto seg = [&path, &at](int i) -> const Qx3DSegment& {
        return path[static_cast<std::size_t>(at(i))];
    };

    // When the second segment ends where the first begins, the list runs against the travel
    // direction and is walked backwards: four such segments are visited as 3, 2, 1, 0. Only the
    // first two segments are examined.
    const int u = n >= 2 && sweepSame(path[1].getEnd(), path[0].getStart()) ? -1 : 1;
    int v = u > 0 ? 0 : n - 1;
    if (closed && !options.startAtFirst) {
        double nearest = 9999999999.0;
        for (int i = 0; i < n; ++i) {
            const double distance =
                (path[static_cast<std::size_t>(i)].getStart() - section.centroid).length();
            // Strictly less, so the lowest index wins a tie. Only the starting segment changes
            // here; the walking direction u stays as found above.
            if (distance < nearest) {
                nearest = distance;
                v = i;
            }
        }
    }

    double total = 0.0;
    for (const Qx3DSegment& s : path)
        total += sweepLength(s);
    if (total < sweepShortestPath)
        total = sweepShortestPath;

    // The joints' twist-and-scale matrices W_0 … W_(n-1).
    std::vector<Qx3DTMatrix> joints;
    joints.reserve(static_cast<std::size_t>(n));
    double walked = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        const int m = at(v + k * u);
        const int next = at(m + u);
        // The segment leading to the joint is counted before the fraction is taken. Lengths 1, 1
        // and 2 give 0.25 and 0.5 here; the last joint gets exactly 1.0 after the loop, whatever
        // rounding did to the sum.
        walked += sweepLength(seg(m));
        const Qx3DPoint axis = sweepNorm(sweepDirection(seg(m)) + sweepDirection(seg(next)));
        joints.push_back(sweepJointMatrix(seg(m).getEnd(), axis, walked / total, options));
    }
    const int last = at(v + (n - 1) * u);
    const Qx3DPoint lastAxis =
        closed ? sweepNorm(sweepDirection(seg(last)) + sweepDirection(seg(v)))
               : sweepDirection(seg(last));
    joints.push_back(sweepJointMatrix(seg(last).getEnd(), lastAxis, 1.0, options));

    Qx3DTMatrix centring;
    setIdentityMatrix(centring);
    const Qx3DPoint p0 = seg(v).getStart();
    // Applied from the right: centroid to the origin, section normal onto +X, +X onto the first
    // segment's direction, origin to the path's start. Going through +X avoids working out a
    // direct rotation between two arbitrary directions.
    if (options.centre)
        centring = translationMatrix(p0) * sweepTurnFromX(sweepDirection(seg(v)), false) *
                   sweepTurnFromX(section.normal, true) * translationMatrix(section.centroid * -1.0);

    // On a closed path, v - u wraps to the last segment walked, so the start and end planes both
    // halve the angle at the closing joint.
    const Qx3DPoint startNormal =
        closed ? sweepNorm(sweepDirection(seg(v - u)) + sweepDirection(seg(v)))
               : sweepDirection(seg(v));
    const Qx3DPoint endNormal = closed ? sweepDirection(seg(last)) + sweepDirection(seg(v))
                                       : sweepDirection(seg(last));
    const Qx3DPoint firstStep = seg(v).getEnd() - seg(v).getStart();

    // Each section point adds n + 1 stations in a row, so those of point i begin at i * (n + 1).
    // Four points on three segments give 16.
    stations.reserve(section.points.size() * static_cast<std::size_t>(n + 1));
    std::vector<Qx3DPoint> row(static_cast<std::size_t>(n + 1));
    for (Qx3DPoint p : section.points) {
        if (options.centre)
            p = sweepApply(centring, p);
        row[0] = sweepOntoPlane(p, firstStep, p0, startNormal);
        for (int k = 0; k + 1 < n; ++k) {
            const int m = at(v + k * u);
            const int next = at(m + u);
            const Qx3DPoint d = sweepDirection(seg(m));
            // Each carry starts from the previous untwisted position. At a joint (5, 0, 0) turning
            // from +X to +Y the normal is (1, 1, 0), so a point at (0, 1, 0) stops at (4, 1, 0),
            // short of the joint on the inner side of the bend.
            row[static_cast<std::size_t>(k + 1)] = sweepOntoPlane(
                row[static_cast<std::size_t>(k)], d, seg(m).getEnd(), d + sweepDirection(seg(next)));
        }
        row[static_cast<std::size_t>(n)] =
            sweepOntoPlane(row[static_cast<std::size_t>(n - 1)], sweepDirection(seg(last)),
                           seg(last).getEnd(), endNormal);
        // All stations are carried first and twisted afterwards.
        stations.push_back(row[0]);
        // Station j takes matrix j - 1, as the matrices belong to segment ends. Station 0 has none
        // and keeps the section's original size and angle.
        for (int j = 1; j <= n; ++j)
            stations.push_back(sweepApply(joints[static_cast<std::size_t>(j - 1)],
                                          row[static_cast<std::size_t>(j)]));
    }
    return stations;
}

void sweepPointsAlongPath(const std::vector<Qx3DPoint>& sectionPoints,
                          std::vector<Qx3DPoint>& out, const std::vector<Qx3DSegment>& path,
                          bool centre, bool closed, bool startAtFirst, const double& scale,
                          const double& twist) {
    QxSweepOptions options;
    options.centre = centre;
    options.startAtFirst = startAtFirst;
    options.scale = scale;
    options.twist = twist;
    const std::vector<Qx3DPoint> stations =
        sweepStations(sweepPointSection(sectionPoints), path, closed, options);
    // The stations are complete before out is touched, so earlier contents stay in front and out
    // may even be the vector passed as sectionPoints.
    out.insert(out.end(), stations.begin(), stations.end());
}
