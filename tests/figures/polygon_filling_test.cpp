/*
 * Checks how fillPolygonsWithTriangles turns closed outlines in space into triangles. A test puts
 * outlines into a QxPointList, with loop() for a single ring or addLoop() for several, runs
 * fill(), and judges the three corner lists by index range, triangle count and area. The corners
 * are indices into the list's vertex records, so positions() must read the records in their own
 * order. Two contracts run through the cases: new triangles go after entries already in the lists,
 * and a failed filling leaves those entries as they were. The last test also holds the point list
 * itself unchanged.
 */
#include "figures/trimesh/QxPolygonFilling.h"

#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Three parallel lists: triangle i has the corners c0[i], c1[i] and c2[i].
struct PolygonFillingTriangles {
    std::vector<std::int32_t> c0, c1, c2;
    // Reads c0 alone, so a test that cares about equal lengths has to compare c1 and c2 itself, as
    // indexesValid() does.
    std::size_t size() const { return c0.size(); }
};

bool fill(const QxPointList& list, PolygonFillingTriangles& t) {
    return fillPolygonsWithTriangles(list, t.c0, t.c1, t.c2);
}

// A closed loop through the points (the first point is not repeated).
std::vector<Qx3DPoint> loop(std::vector<Qx3DPoint> points) {
    // Needs at least one point. Four corners become five points, the last equal to the first,
    // which is what closes the ring in setPoints().
    points.push_back(points.front());
    return points;
}

void addLoop(QxPointList& list, const std::vector<Qx3DPoint>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo leads the last point back to the first, so n points give n segments.
        // Consecutive segments meet through equal coordinates, and the triangle counts expected
        // below rely on such a corner being one vertex.
        list.addSegment(Qx3DSegment(points[i], points[(i + 1) % points.size()]), nullptr);
    }
}

// Keeps the order of the records, so that a triangle corner can be used directly as an index into
// the result.
std::vector<Qx3DPoint> positions(const QxPointList& list) {
    std::vector<Qx3DPoint> out;
    for (const auto& v : list.getVertexRecords()) {
        out.emplace_back(v->x, v->y, v->z);
    }
    return out;
}

// Unsigned area of the triangles, measured in space on the list's vertices.
double coveredArea(const QxPointList& list, const PolygonFillingTriangles& t) {
    const std::vector<Qx3DPoint> p = positions(list);
    double area = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The length of the cross product of two edges is twice the triangle's area, whichever way
        // the triangle turns. Overlapping, flipped or stray triangles therefore add to the sum
        // instead of cancelling, and a match with the region's area rules them out.
        const Qx3DPoint c = Qx3DPoint::cross(p[t.c1[i]] - p[t.c0[i]], p[t.c2[i]] - p[t.c0[i]]);
        area += 0.5 * c.length();
    }
    return area;
}

// Every triangle as its corner triple rotated to start at the smallest index
// (orientation kept), sorted.
std::vector<std::array<std::int32_t, 3>> normalised(const PolygonFillingTriangles& t) {
    std::vector<std::array<std::int32_t, 3>> out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::array<std::int32_t, 3> c{t.c0[i], t.c1[i], t.c2[i]};
        // Rotation keeps the cyclic order: (5, 2, 3) becomes (2, 3, 5), while the opposite turn
        // (5, 3, 2) becomes (2, 5, 3). Two fillings then compare equal if they differ just in
        // triangle order or starting corner, but not if a triangle is flipped.
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool indexesValid(const QxPointList& list, const PolygonFillingTriangles& t) {
    const int n = list.getVertexCount();
    for (const auto* c : {&t.c0, &t.c1, &t.c2}) {
        for (const std::int32_t i : *c) {
            if (i < 0 || i >= n) {
                return false;
            }
        }
    }
    // Equal lengths matter as much as the range, because size() would hide a c1 or c2 that is too
    // short or too long.
    return t.c1.size() == t.size() && t.c2.size() == t.size();
}

// An irregular hexagon (no four corners on one circle) with a notch.
std::vector<Qx3DPoint> hexagon() {
    // The notch is the corner (3, 1.2), where the outline turns clockwise while it runs
    // counter-clockwise as a whole. A fan from an arbitrary corner could leave the region, so the
    // filling has to choose its diagonals.
    return {Qx3DPoint(0, 0, 0),   Qx3DPoint(4, -0.5, 0),  Qx3DPoint(5.5, 1.5, 0),
            Qx3DPoint(3, 1.2, 0), Qx3DPoint(2.5, 3.5, 0), Qx3DPoint(-0.8, 2.2, 0)};
}

TEST(PolygonFilling, OpenListGivesFalseAndAppendsNothing) {
    QxPointList list;
    // Passed without loop(), so the fourth point has no segment back to the first.
    list.setPoints(
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)});
    PolygonFillingTriangles t;
    // A different value in each list, so that swapped, overwritten or cleared entries show up, not
    // just a changed length.
    t.c0 = {7};
    t.c1 = {8};
    t.c2 = {9};
    EXPECT_FALSE(fill(list, t));
    EXPECT_EQ(t.c0, std::vector<std::int32_t>{7});
    EXPECT_EQ(t.c1, std::vector<std::int32_t>{8});
    EXPECT_EQ(t.c2, std::vector<std::int32_t>{9});
    QxPointList empty;
    // A list without any points must be refused in the same way as an open one.
    EXPECT_FALSE(fill(empty, t));
    EXPECT_EQ(t.size(), 1u);
}

TEST(PolygonFilling, ConvexQuadGivesTwoTrianglesAppendedAfterExistingEntries) {
    QxPointList list;
    list.setPoints(
        loop({Qx3DPoint(0, 0, 1), Qx3DPoint(3, 0, 1), Qx3DPoint(3, 2, 1), Qx3DPoint(0, 2, 1)}));
    PolygonFillingTriangles t;
    // No vertex has the index -1, so this entry cannot be mistaken for a new triangle.
    t.c0 = {-1};
    t.c1 = {-1};
    t.c2 = {-1};
    ASSERT_TRUE(fill(list, t));
    // One entry from before plus the 4 - 2 = 2 triangles of the quadrilateral.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t.c0[0], -1);
    PolygonFillingTriangles added;
    // Cuts off the old entry first, since indexesValid() rejects -1 and coveredArea() would use it
    // as an index.
    added.c0.assign(t.c0.begin() + 1, t.c0.end());
    added.c1.assign(t.c1.begin() + 1, t.c1.end());
    added.c2.assign(t.c2.begin() + 1, t.c2.end());
    EXPECT_TRUE(indexesValid(list, added));
    EXPECT_NEAR(coveredArea(list, added), 6.0, 1e-9);
    // Counter-clockwise seen from the side the loop runs counter-clockwise.
    const std::vector<Qx3DPoint> p = positions(list);
    for (std::size_t i = 0; i < added.size(); ++i) {
        const Qx3DPoint n =
            Qx3DPoint::cross(p[added.c1[i]] - p[added.c0[i]], p[added.c2[i]] - p[added.c0[i]]);
        EXPECT_GT(n.z, 0.0);
    }
}

TEST(PolygonFilling, TiltedHexagonGivesTheSameTrianglesWhenMovedAndRotated) {
    QxPointList base;
    base.setPoints(loop(hexagon()));
    PolygonFillingTriangles reference;
    ASSERT_TRUE(fill(base, reference));
    // A simple outline of n corners without holes needs n - 2 triangles, here 6 - 2 = 4.
    ASSERT_EQ(reference.size(), 4u);
    EXPECT_TRUE(indexesValid(base, reference));
    const double area = coveredArea(base, reference);
    // Indexing the plain hexagon with the corners of the filling works because the vertices are
    // expected in the order of the points given to setPoints().
    const std::vector<Qx3DPoint> p = hexagon();
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const Qx3DPoint n = Qx3DPoint::cross(p[reference.c1[i]] - p[reference.c0[i]],
                                             p[reference.c2[i]] - p[reference.c0[i]]);
        EXPECT_GT(n.z, 0.0); // turning like the outline
    }

    // Each row holds three rotation values followed by three shifts. The first row rotates about
    // one axis and does not shift; the shift of 1000 in the last makes the coordinates large
    // against the outline.
    const std::array<std::array<double, 6>, 4> motions{{
        {0.3, 0.0, 0.0, 0.0, 0.0, 0.0},
        {0.7, -1.1, 0.4, 10.0, -3.0, 2.5},
        {2.0, 0.9, -2.6, -50.0, 20.0, 7.0},
        {-1.2, 3.0, 1.0, 0.001, 1000.0, -4.0},
    }};
    for (const auto& motion : motions) {
        Qx3DTMatrix r;
        makeRotationMatrix(r, motion[0], motion[1], motion[2]);
        Qx3DTMatrix tr;
        makeTranslationMatrix(tr, motion[3], motion[4], motion[5]);
        QxPointList list;
        std::vector<Qx3DPoint> points = hexagon();
        for (Qx3DPoint& p : points) {
            p.transform(tr * r);
        }
        list.setPoints(loop(points));
        PolygonFillingTriangles t;
        ASSERT_TRUE(fill(list, t)) << motion[0];
        // Compares vertex indices, not positions, so the same diagonals must be chosen in each
        // pose. Normalising first leaves the order of the triangles free.
        EXPECT_EQ(normalised(t), normalised(reference)) << motion[0];
        // The tolerance scales with the area, because the moved coordinates carry rounding errors.
        EXPECT_NEAR(coveredArea(list, t), area, 1e-9 * area);
    }
}

TEST(PolygonFilling, NonPlanarOutlineIsFilledOverItsBestFitPlane) {
    // A saddle-like ring of eight points.
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4.0;
        // The height swings between +0.3 at 0 and 180 degrees and -0.3 at 90 and 270 degrees, so
        // no plane holds all eight points.
        points.emplace_back(3.0 * std::cos(a), 2.0 * std::sin(a), 0.3 * std::cos(2.0 * a));
    }
    QxPointList list;
    list.setPoints(loop(points));
    PolygonFillingTriangles t;
    ASSERT_TRUE(fill(list, t));
    // Eight corners give 8 - 2 = 6 triangles. The area is left out because off a plane it depends
    // on the diagonals chosen.
    EXPECT_EQ(t.size(), 6u);
    EXPECT_TRUE(indexesValid(list, t));
}

TEST(PolygonFilling, FigureEightIsFilledByEarClipping) {
    // Two lobes crossing at (2, 1) between vertices: 6 vertices, so only the
    // crossing test keeps the outline from the triangulation engine (which
    // would fill the convex hull, signed area 11.5). Clipping ears keeps the
    // signed area of the rest of the outline: the triangles add up to the
    // outline's own, the larger lobe (-5) against the smaller (+2.5).
    const std::vector<Qx3DPoint> lobes = {Qx3DPoint(0, 0, 0), Qx3DPoint(4, 2, 0),
                                          Qx3DPoint(7, 1, 0), Qx3DPoint(4, 0, 0),
                                          Qx3DPoint(0, 2, 0), Qx3DPoint(-0.5, 1, 0)};
    QxPointList list;
    list.setPoints(loop(lobes));
    PolygonFillingTriangles t;
    ASSERT_TRUE(fill(list, t));
    EXPECT_TRUE(indexesValid(list, t));
    EXPECT_EQ(t.size(), 4u);
    // Uses the signed z part instead of coveredArea(), as triangles of the two lobes turn opposite
    // ways and have to be subtracted from each other.
    double signedArea = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Qx3DPoint& a = lobes[t.c0[i]];
        const Qx3DPoint c = Qx3DPoint::cross(lobes[t.c1[i]] - a, lobes[t.c2[i]] - a);
        signedArea += 0.5 * c.z;
    }
    EXPECT_NEAR(signedArea, -2.5, 1e-9);
}

TEST(PolygonFilling, OutlineWithHolesCoversExactlyTheRegion) {
    struct Case {
        std::string name;
        int ring;  // corners of the outline
        int holes; // square holes along x
    };
    const std::vector<Case> cases = {{"square with hole", 4, 1},
                                     {"40-gon with three holes", 40, 3},
                                     {"seven corners, no hole", 7, 0}};
    for (const Case& c : cases) {
        QxPointList list;
        std::vector<Qx3DPoint> outer;
        for (int i = 0; i < c.ring; ++i) {
            // The half step turns the ring so that four corners lie at 45, 135, 225 and 315
            // degrees. They form an upright rectangle reaching to about 14.14 in x and 7.07 in y,
            // with area 400.
            const double a = 2.0 * 3.14159265358979 * (i + 0.5) / c.ring;
            outer.emplace_back(20.0 * std::cos(a), 10.0 * std::sin(a), 0.0);
        }
        addLoop(list, outer);
        double area = 0.0;
        for (std::size_t i = 0; i < outer.size(); ++i) {
            const Qx3DPoint& p = outer[i];
            const Qx3DPoint& q = outer[(i + 1) % outer.size()];
            // Shoelace formula, positive because the ring runs counter-clockwise. It gives the
            // expected area without using any triangles.
            area += 0.5 * (p.x * q.y - q.x * p.y);
        }
        for (int h = 0; h < c.holes; ++h) {
            // Holes start at x = -6, -1 and 4 and are 2 wide, so they stay apart and well inside
            // the outline.
            const double x = -6.0 + 5.0 * h;
            // Clockwise, against the outline.
            addLoop(list, {Qx3DPoint(x, -1, 0), Qx3DPoint(x, 1, 0), Qx3DPoint(x + 2, 1, 0),
                           Qx3DPoint(x + 2, -1, 0)});
            // Each hole is 2 by 2; the square with one hole is left with 400 - 4 = 396.
            area -= 4.0;
        }
        PolygonFillingTriangles t;
        ASSERT_TRUE(fill(list, t)) << c.name;
        EXPECT_TRUE(indexesValid(list, t)) << c.name;
        EXPECT_NEAR(coveredArea(list, t), area, 1e-6 * area) << c.name;
    }
}

// A long wavy outline around square holes: n corners in all and h holes give
// n + 2h - 2 triangles covering exactly the region. Such outlines once kept
// triangles outside the region (or failed with many holes).
TEST(PolygonFilling, LongWavyOutlineWithHolesGivesExactlyItsTriangles) {
    struct Case {
        int ring;
        int holes;
    };
    for (const Case c : {Case{4500, 1}, Case{7500, 1}, Case{3000, 30}}) {
        SCOPED_TRACE(std::to_string(c.ring) + " corners, " + std::to_string(c.holes) + " holes");
        QxPointList list;
        std::vector<Qx3DPoint> outer;
        for (int i = 0; i < c.ring; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / c.ring;
            // The radius stays between 90 and 110 with seven waves, which gives the outline many
            // reflex corners.
            const double r = 100.0 + 10.0 * std::sin(7.0 * a);
            outer.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
        }
        addLoop(list, outer);
        double area = 0.0;
        for (std::size_t i = 0; i < outer.size(); ++i) {
            const Qx3DPoint& p = outer[i];
            const Qx3DPoint& q = outer[(i + 1) % outer.size()];
            area += 0.5 * (p.x * q.y - q.x * p.y);
        }
        // All three cases get a side of 5, as 150 / 30 is 5 too. Thirty holes on the circle of
        // radius 50 start about 10.5 apart, more than a square's diagonal of 7.07, so they cannot
        // touch.
        const double side = std::min(5.0, 150.0 / c.holes);
        for (int h = 0; h < c.holes; ++h) {
            const double a = 2.0 * 3.14159265358979 * h / c.holes;
            const double x = 50.0 * std::cos(a);
            const double y = 50.0 * std::sin(a);
            addLoop(list, {Qx3DPoint(x, y, 0), Qx3DPoint(x, y + side, 0),
                           Qx3DPoint(x + side, y + side, 0), Qx3DPoint(x + side, y, 0)});
            area -= side * side;
        }
        PolygonFillingTriangles t;
        ASSERT_TRUE(fill(list, t));
        EXPECT_TRUE(indexesValid(list, t));
        // The vertex count already includes the hole corners. With 3000 corners and 30 holes it is
        // 3000 + 120 = 3120, which gives 3120 + 60 - 2 = 3178 triangles.
        EXPECT_EQ(t.size(), static_cast<std::size_t>(list.getVertexCount() + 2 * c.holes - 2));
        EXPECT_NEAR(coveredArea(list, t), area, 1e-9 * area);
    }
}

TEST(PolygonFilling, HolesTouchingTheOutlineAreBridgedByEarClipping) {
    // Each hole has a corner on the outline: the outline meets itself there,
    // so the loops are clipped as ears, joined to the holes by bridges.
    const std::vector<std::vector<std::vector<Qx3DPoint>>> cases = {
        {{Qx3DPoint(4, 5, 0), Qx3DPoint(10, 5, 0), Qx3DPoint(5, 3, 0)}},
        {{Qx3DPoint(2, 2, 0), Qx3DPoint(2, 4, 0), Qx3DPoint(4, 4, 0), Qx3DPoint(4, 2, 0)},
         {Qx3DPoint(5, 0, 0), Qx3DPoint(6, 3, 0), Qx3DPoint(7, 1, 0)}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QxPointList list;
        addLoop(list, {Qx3DPoint(0, 0, 0), Qx3DPoint(10, 0, 0), Qx3DPoint(10, 10, 0),
                       Qx3DPoint(0, 10, 0)});
        double area = 100.0;
        for (const auto& hole : cases[i]) {
            addLoop(list, hole);
            for (std::size_t k = 0; k < hole.size(); ++k) {
                const Qx3DPoint& p = hole[k];
                const Qx3DPoint& q = hole[(k + 1) % hole.size()];
                // The first hole contributes -6, leaving 94; the second case loses 4 and 2.5,
                // leaving 93.5.
                area += 0.5 * (p.x * q.y - q.x * p.y); // clockwise: negative
            }
        }
        PolygonFillingTriangles t;
        ASSERT_TRUE(fill(list, t)) << i;
        EXPECT_TRUE(indexesValid(list, t)) << i;
        EXPECT_NEAR(coveredArea(list, t), area, 1e-9) << i;
    }
}

TEST(PolygonFilling, CollinearOutlineGivesFalseAndAppendsNothing) {
    const std::vector<std::vector<Qx3DPoint>> outlines = {
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 1, 1), Qx3DPoint(3, 3, 3)},
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(2, 0, 0), Qx3DPoint(3, 0, 0),
         Qx3DPoint(4, 0, 0), Qx3DPoint(5, 0, 0), Qx3DPoint(6, 0, 0)},
        // Off the line by far less than the tolerance.
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 1e-6, 0), Qx3DPoint(2, 0, 0)},
    };
    for (const auto& points : outlines) {
        QxPointList list;
        list.setPoints(loop(points));
        // Makes sure that the refusal below comes from the missing area and not from an open
        // outline.
        ASSERT_TRUE(list.isClosed());
        PolygonFillingTriangles t;
        t.c0 = {1};
        t.c1 = {2};
        t.c2 = {3};
        EXPECT_FALSE(fill(list, t)) << points.size();
        EXPECT_EQ(t.size(), 1u);
        EXPECT_EQ(t.c1.size(), 1u);
        EXPECT_EQ(t.c2.size(), 1u);
    }
}

TEST(PolygonFilling, StalledClippingRestoresTheTriangleLists) {
    // A clockwise triangle crossing a counter-clockwise square: the crossing
    // sends both loops to ear clipping, which never finds a convex corner on
    // the clockwise loop.
    QxPointList list;
    addLoop(list,
            {Qx3DPoint(0, 0, 0), Qx3DPoint(10, 0, 0), Qx3DPoint(10, 10, 0), Qx3DPoint(0, 10, 0)});
    // The corner (12, 5) lies beyond the square's side at x = 10, so the two edges that end there
    // cross that side.
    addLoop(list, {Qx3DPoint(8, 4, 0), Qx3DPoint(9, 6, 0), Qx3DPoint(12, 5, 0)});
    PolygonFillingTriangles t;
    t.c0 = {5};
    t.c1 = {5};
    t.c2 = {5};
    EXPECT_FALSE(fill(list, t));
    // Size 1 in each list means that no triangle from the abandoned attempt stays behind, and that
    // the old entry was not removed with them.
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.c1.size(), 1u);
    EXPECT_EQ(t.c2.size(), 1u);
}

// Positions, links and scratch words of every record.
struct PolygonFillingSnapshot {
    std::vector<std::array<double, 3>> positions;
    std::vector<std::array<std::uintptr_t, 4>> vertexWords;
    std::vector<std::array<std::uintptr_t, 4>> segmentWords;

    // Links are stored as plain addresses, so the comparison asks whether a record points to the
    // same object as before. Both snapshots must therefore come from the same list, not from a
    // copy.
    explicit PolygonFillingSnapshot(const QxPointList& list) {
        for (const auto& v : list.getVertexRecords()) {
            positions.push_back({v->x, v->y, v->z});
            vertexWords.push_back({v->scratch, reinterpret_cast<std::uintptr_t>(v->seg1),
                                   reinterpret_cast<std::uintptr_t>(v->seg2),
                                   static_cast<std::uintptr_t>(v->degree)});
        }
        for (const auto& s : list.getSegmentRecords()) {
            segmentWords.push_back({s->scratch, reinterpret_cast<std::uintptr_t>(s->startVertex),
                                    reinterpret_cast<std::uintptr_t>(s->endVertex), s->attribute});
        }
    }
    // Compares the three vectors element by element, so an added, lost or reordered record makes
    // the snapshots differ as well.
    bool operator==(const PolygonFillingSnapshot&) const = default;
};

TEST(PolygonFilling, PointListIsUnchangedAfterAnyFilling) {
    std::vector<QxPointList> lists(6);
    lists[0].setPoints({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0)}); // open
    lists[1].setPoints(
        loop({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)}));
    lists[2].setPoints(loop(hexagon()));
    // The two lobes have an area of 2.5 each and turn opposite ways, so the signed area of this
    // outline is zero.
    lists[3].setPoints(loop({Qx3DPoint(0, 0, 0), Qx3DPoint(4, 2, 0), Qx3DPoint(4.5, 1, 0),
                             Qx3DPoint(4, 0, 0), Qx3DPoint(0, 2, 0), Qx3DPoint(-0.5, 1, 0)}));
    addLoop(lists[4],
            {Qx3DPoint(0, 0, 0), Qx3DPoint(10, 0, 0), Qx3DPoint(10, 10, 0), Qx3DPoint(0, 10, 0)});
    addLoop(lists[4], {Qx3DPoint(4, 4, 0), Qx3DPoint(4, 6, 0), Qx3DPoint(6, 6, 0)});
    lists[5].setPoints(loop({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(2, 0, 0)}));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        QxPointList& list = lists[i];
        // Gives each record its own nonzero word, so that a cleared or swapped scratch value is
        // noticed. List 0 starts at 1001.
        std::uintptr_t word = 1000 * (i + 1);
        for (auto& v : list.getVertexRecords()) {
            v->scratch = ++word;
        }
        for (auto& s : list.getSegmentRecords()) {
            s->scratch = ++word;
            // Keeps the low byte, so the first segment of list 0, with word 1004, gets the
            // attribute 236.
            s->attribute = static_cast<std::uint8_t>(word);
        }
        const PolygonFillingSnapshot before(list);
        PolygonFillingTriangles t;
        // The result is ignored on purpose: the open and the collinear list are refused, and the
        // point list has to stay as it was in either case.
        fill(list, t);
        EXPECT_TRUE(PolygonFillingSnapshot(list) == before) << "list " << i;
        EXPECT_EQ(list.getVertexCount(), static_cast<int>(before.positions.size()));
        EXPECT_EQ(list.getSegmentCount(), static_cast<int>(before.segmentWords.size()));
    }
}

} // namespace
