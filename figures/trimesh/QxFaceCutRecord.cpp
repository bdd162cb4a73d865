/*
 * Keeps a triangle's outline as loose 3D segments, refines it by chords and turns the result into
 * triangles. A new chord first splits or shortens the pieces its ends touch and is then stored as
 * a cut. Triangulation maps pieces and cuts into the triangle's plane, merges nearby ends into
 * shared point numbers, passes the segments on with their tags and maps the resulting points back.
 * It reads the outline without changing it, so chords have to be inserted beforehand.
 */
#include "figures/trimesh/QxFaceCutRecord.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cstdint>
#include <utility>

namespace {

constexpr double pieceTolerance = 5e-5;
constexpr std::uint32_t faceCutSeed = 20240601u;

double distance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).length();
}

// Appends (from, to) unless it is not longer than the piece tolerance.
void keepPiece(std::vector<Qx3DSegment>& out, const Qx3DPoint& from, const Qx3DPoint& to) {
    if (distance(from, to) > pieceTolerance) {
        out.emplace_back(from, to);
    }
}

// Splitting at an end of the piece changes nothing: 0 -> 10 split at 0 drops the empty part 0 -> 0
// and keeps 0 -> 10. A chord ending in a corner can therefore split both pieces that meet there.
void splitAt(std::vector<Qx3DSegment>& out, const Qx3DSegment& b, const Qx3DPoint& p) {
    keepPiece(out, b.getStart(), p);
    keepPiece(out, p, b.getEnd());
}

// A point lies on a piece when the piece has length and the point is one of its
// ends or lies on it within the geometric tolerance.
bool liesOn(const Qx3DSegment& b, const Qx3DPoint& p) {
    if (b.getStart() == b.getEnd()) {
        return false;
    }
    return p == b.getStart() || p == b.getEnd() || isPointOnSegmentInclusive(b, p);
}

} // namespace

QxFaceCutOutline::QxFaceCutOutline(const Qx3DPoint& c0, const Qx3DPoint& c1, const Qx3DPoint& c2)
    : boundary{Qx3DSegment(c0, c1), Qx3DSegment(c1, c2), Qx3DSegment(c2, c0)},
      normal(Qx3DPoint::cross(c1 - c0, c2 - c0)), origin(c0) {}

// The size test catches single points, which add no cut: a point in the middle of a side leaves
// four pieces, and the triangle counts as cut although cuts is empty.
bool QxFaceCutOutline::isCut() const {
    return !cuts.empty() || boundary.size() != 3;
}

bool QxFaceCutOutline::insertChord(const Qx3DSegment& chord, std::int32_t& cutIndex,
                                   bool& appended) {
    appended = false;
    const Qx3DPoint& s = chord.getStart();
    const Qx3DPoint& e = chord.getEnd();
    // Repeats are found before the outline is touched, so inserting a chord again, in either
    // direction, changes nothing and returns the index of the first one.
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Qx3DSegment& c = cuts[i];
        if ((s == c.getStart() && e == c.getEnd()) || (s == c.getEnd() && e == c.getStart())) {
            cutIndex = static_cast<std::int32_t>(i);
            return true;
        }
    }
    const bool degenerate = e == s;

    // A piece can turn into none, one or two, so the new outline is built aside while the loop
    // still reads the old one.
    std::vector<Qx3DSegment> refined;
    refined.reserve(boundary.size() + 2);
    for (const Qx3DSegment& b : boundary) {
        if (degenerate) {
            if (isPointOnSegment(b, s)) {
                splitAt(refined, b, s);
            } else {
                refined.push_back(b);
            }
            continue;
        }
        const bool onS = liesOn(b, s);
        const bool onE = liesOn(b, e);
        const Qx3DPoint& bs = b.getStart();
        const Qx3DPoint& be = b.getEnd();
        // Comparing distances from the piece's start puts the chord's ends in the piece's
        // direction. For the piece 0 -> 10 and the chord 7 -> 3, e is nearer, so 0 -> 3 and 7 ->
        // 10 remain; the stretch between them is represented by the cut itself.
        if (onS && onE) {
            // The chord runs along the piece: it covers the part between its ends.
            if (distance(bs, s) < distance(bs, e)) {
                keepPiece(refined, bs, s);
                keepPiece(refined, e, be);
            } else {
                keepPiece(refined, bs, e);
                keepPiece(refined, s, be);
            }
        } else if (onS) {
            splitAt(refined, b, s);
        } else if (onE) {
            splitAt(refined, b, e);
        } else {
            refined.push_back(b);
        }
    }
    // Stored before the return for single points, since their split has to last too. In that case
    // cutIndex is left as it was.
    boundary = std::move(refined);
    if (degenerate) {
        return false;
    }
    cuts.push_back(chord);
    // Keeps partnerCuts as long as cuts; partnerRecords is extended by addCutChord when it sees
    // appended set.
    partnerCuts.push_back(-1);
    cutIndex = static_cast<std::int32_t>(cuts.size() - 1);
    appended = true;
    return true;
}

void QxFaceCutOutline::triangulate(QxFaceCutTriangles& out, double mergeTolerance) const {
    out.points.clear();

    // Into the face's plane: origin to 0, normal onto +z.
    double ax = 0.0;
    double ay = 0.0;
    directionToRotationAnglesXY(normal.normalized(), ax, ay);
    Qx3DTMatrix toPlaneRotation;
    makeInverseRotationMatrix(toPlaneRotation, ax, ay, 0.0);
    Qx3DTMatrix toOrigin;
    makeTranslationMatrix(toOrigin, -origin.x, -origin.y, -origin.z);
    // The right-hand factor applies first: move the origin to 0, then rotate. fromPlane uses the
    // same angles with the steps in opposite order and so undoes this map.
    const Qx3DTMatrix toPlane = toPlaneRotation * toOrigin;
    Qx3DTMatrix fromPlaneRotation;
    makeRotationMatrix(fromPlaneRotation, ax, ay, 0.0);
    Qx3DTMatrix fromOrigin;
    makeTranslationMatrix(fromOrigin, origin.x, origin.y, origin.z);
    const Qx3DTMatrix fromPlane = fromOrigin * fromPlaneRotation;

    auto mapToPlane = [&](const Qx3DPoint& p) {
        const double h[4] = {p.x, p.y, p.z, 1.0};
        const std::array<double, 4> q = transformHomogeneousPoint(toPlane, h);
        // The height is dropped, being about 0 for points in the plane. The way back puts 0 in its
        // place, so a chord end slightly off the plane returns projected onto it.
        return Qx2DVector(q[0], q[1]);
    };

    // Boundary pieces first (tag -1), then the cuts (tag = cut index).
    const std::size_t n = boundary.size() + cuts.size();
    std::vector<Qx2DVector> starts;
    std::vector<Qx2DVector> ends;
    std::vector<std::int32_t> tags;
    starts.reserve(n);
    ends.reserve(n);
    tags.reserve(n);
    for (const Qx3DSegment& b : boundary) {
        starts.push_back(mapToPlane(b.getStart()));
        ends.push_back(mapToPlane(b.getEnd()));
        tags.push_back(-1);
    }
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        starts.push_back(mapToPlane(cuts[k].getStart()));
        ends.push_back(mapToPlane(cuts[k].getEnd()));
        tags.push_back(static_cast<std::int32_t>(k));
    }

    // Merge points closer than the tolerance. Payload: index in starts, or
    // n + index in ends.
    QxPointIndex2D<std::int64_t> set;
    for (std::size_t j = 0; j < n; ++j) {
        set.insert(starts[j].x, starts[j].y, static_cast<std::int64_t>(j));
    }
    for (std::size_t j = 0; j < n; ++j) {
        set.insert(ends[j].x, ends[j].y, static_cast<std::int64_t>(n + j));
    }
    std::vector<std::int32_t> number(2 * n, -1);
    std::vector<Qx2DVector> unique;
    std::vector<std::int64_t> found;
    // The first point of a group lends it its coordinates; nothing is averaged. With a tolerance
    // of 0.01, (1.005, 1) takes the number of an earlier (1, 1), and unique holds just (1, 1).
    for (std::size_t k = 0; k < 2 * n; ++k) {
        if (number[k] != -1) {
            continue;
        }
        const Qx2DVector& p = k < n ? starts[k] : ends[k - n];
        found.clear();
        set.collectInBox(found, p.x + mergeTolerance, p.y + mergeTolerance, p.x - mergeTolerance,
                         p.y - mergeTolerance);
        const auto id = static_cast<std::int32_t>(unique.size());
        // Set directly, so that the point has its number whatever the box query returns.
        number[k] = id;
        for (std::int64_t f : found) {
            number[static_cast<std::size_t>(f)] = id;
        }
        unique.push_back(p);
    }

    std::vector<std::int32_t> segmentStarts;
    std::vector<std::int32_t> segmentEnds;
    std::vector<std::int32_t> segmentIds;
    // Segment j finds its start at number[j] and its end at number[n + j]: with n = 5, segment 2
    // reads entries 2 and 7.
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t a = number[j];
        const std::int32_t b = number[n + j];
        // Merging can give both ends of a short segment the same number. It then no longer joins
        // two points and is left out along with its tag.
        if (a != b) {
            segmentStarts.push_back(a);
            segmentEnds.push_back(b);
            segmentIds.push_back(tags[j]);
        }
    }

    // The triangulation draws from the thread's generator: a fixed seed makes
    // the result independent of which thread handles the record.
    seedTriangulationRandom(faceCutSeed);
    QxMeshTopology2D topology;
    std::vector<Qx2DVector> planar;
    // If this fails, planar stays empty: out.points ends up empty and the index lists stay as they
    // were passed in.
    if (triangulatePolygons(unique, topology, segmentStarts, segmentEnds, segmentIds, false,
                            true)) {
        collectMarkedTriangles(planar, topology, out.cornerA, out.cornerB, out.cornerC, out.tagA,
                               out.tagB, out.tagC);
    }
    out.points.reserve(planar.size());
    // The corner lists index into planar, so the points must be mapped back in the same order,
    // without skipping one.
    for (const Qx2DVector& p : planar) {
        const double h[4] = {p.x, p.y, 0.0, 1.0};
        const std::array<double, 4> q = transformHomogeneousPoint(fromPlane, h);
        out.points.emplace_back(q[0], q[1], q[2]);
    }
    topology.clear();
}
