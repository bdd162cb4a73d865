/*
 * Builds planar maps from small hand-made segment sets and checks the faces, edges and vertices
 * that come out. The maps hold half-edges: a kept segment gives two edges that are each other's
 * twin, and following next from an edge walks round one face. Most tests first ask isConsistent
 * whether lists, counts and links agree, and only then compare counts, areas or the order of
 * edges. Bounded faces run counter-clockwise and have positive area, while the cycle around the
 * outside has negative area. The shuffled tests use fixed seeds, so that a failing trial can be
 * repeated.
 */
#include "geometry/QxPlanarMap.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace planar_mesh;

// Entry k of both arrays is one segment. Adding through add keeps the arrays equally long, which
// buildPlanarMap demands: it returns false for unequal lengths.
struct Segments {
    std::vector<Qx2DVector> starts;
    std::vector<Qx2DVector> ends;
    void add(const Qx2DVector& s, const Qx2DVector& e) {
        starts.push_back(s);
        ends.push_back(e);
    }
};

// Sorted because the order of the face list may depend on the order of the segments. The outside
// cycle, being negative, comes first.
std::vector<double> sortedFaceAreas(const QxMeshTopology2D& t) {
    std::vector<double> out;
    for (const QxMeshFace* f : faces(t)) {
        out.push_back(faceArea(f));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BuildPlanarMap, OneSegmentIsOneFaceOfTwoEdges) {
    QxMeshTopology2D map;
    ASSERT_TRUE(buildPlanarMap(map, {{0, 0}}, {{2, 1}}));
    EXPECT_TRUE(isConsistent(map));
    EXPECT_EQ(map.vertexCount, 2);
    EXPECT_EQ(map.edgeCount, 2);
    // An ASSERT, since the next check dereferences firstFace.
    ASSERT_EQ(map.faceCount, 1);
    // A lone segment encloses nothing: its single face goes along one side and back along the
    // other.
    EXPECT_EQ(faceCycle(map.firstFace).size(), 2u);
    EXPECT_EQ(map.firstEdge->twin, map.lastEdge);

    std::vector<Qx2DVector> points;
    collectPlanarMapPoints(map, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 0.0);
    EXPECT_EQ(points[1].x, 2.0);
    EXPECT_EQ(points[1].y, 1.0);
}

// Covers 6 orders times 8 direction masks, 48 inputs for the same triangle.
TEST(BuildPlanarMap, TriangleInAnyOrderAndDirectionGivesInsideAndOutsideFaces) {
    const std::array<Qx2DVector, 3> corner = {Qx2DVector(0, 0), Qx2DVector(3, 0), Qx2DVector(0, 1)};
    std::array<int, 3> order = {0, 1, 2};
    do {
        for (int flips = 0; flips < 8; ++flips) {
            SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) +
                         std::to_string(order[2]) + " flips " + std::to_string(flips));
            Segments s;
            for (int k = 0; k < 3; ++k) {
                // Side order[k] runs from that corner to the next one, so the order {2, 0, 1} adds
                // the sides 2-0, 0-1 and 1-2.
                const Qx2DVector& a = corner[order[k]];
                const Qx2DVector& b = corner[(order[k] + 1) % 3];
                // Bit k of flips reverses the k-th side added: flips 5, binary 101, turns round
                // the first and the third.
                if ((flips >> k) & 1) {
                    s.add(b, a);
                } else {
                    s.add(a, b);
                }
            }
            QxMeshTopology2D map;
            ASSERT_TRUE(buildPlanarMap(map, s.starts, s.ends));
            EXPECT_TRUE(isConsistent(map));
            EXPECT_EQ(map.vertexCount, 3);
            EXPECT_EQ(map.edgeCount, 6);
            EXPECT_EQ(map.faceCount, 2);
            // The area is 3 * 1 / 2 = 1.5, seen once from inside and once from outside. The exact
            // comparison works because these coordinates and products have no rounding.
            EXPECT_EQ(sortedFaceAreas(map), (std::vector<double>{-1.5, 1.5}));

            std::vector<std::vector<std::int32_t>> lists;
            collectPlanarMapFaces(map, lists);
            ASSERT_EQ(lists.size(), 2u);
            // Each list is copied, as it is sorted here: a face may start at any corner, and the
            // two faces run in opposite directions.
            for (auto list : lists) {
                std::sort(list.begin(), list.end());
                EXPECT_EQ(list, (std::vector<std::int32_t>{0, 1, 2}));
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(BuildPlanarMap, DropsSegmentsThatAddNothing) {
    struct Case {
        std::string name;
        Qx2DVector start;
        Qx2DVector end;
    };
    const std::vector<Case> cases = {
        {"repeated in the opposite direction", {3, 0}, {0, 0}},
        {"repeated in the same direction", {0, 0}, {3, 0}},
        {"repeated within the merge tolerance", {3.00002, -0.00002}, {0.00001, 0.00004}},
        {"degenerate", {1, 0.5}, {1.00004, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segments s;
        s.add({0, 0}, {3, 0});
        s.add({3, 0}, {0, 1});
        s.add({0, 1}, {0, 0});
        s.add(c.start, c.end);
        QxMeshTopology2D map;
        ASSERT_TRUE(buildPlanarMap(map, s.starts, s.ends));
        EXPECT_TRUE(isConsistent(map));
        EXPECT_EQ(map.edgeCount, 6);
        EXPECT_EQ(map.faceCount, 2);
        // The degenerate segment lies inside the triangle, away from the corners, so a count of 3
        // also shows that a dropped segment leaves no lone vertex behind.
        EXPECT_EQ(map.vertexCount, 3);
    }
}

TEST(BuildPlanarMap, EndsCloserThanTheToleranceAreOneVertex) {
    struct Case {
        double gap;
        int vertices;
    };
    // The gap applies to x and y, so the ends are |gap| * sqrt(2) apart: about 0.000042 and
    // 0.000057 for the merged cases, 0.00014 for the one that stays separate.
    for (const Case& c : {Case{0.00003, 3}, Case{0.0001, 4}, Case{-0.00004, 3}}) {
        SCOPED_TRACE(c.gap);
        QxMeshTopology2D map;
        ASSERT_TRUE(buildPlanarMap(map, {{0, 0}, {1 + c.gap, c.gap}}, {{1, 0}, {1, 1}}));
        EXPECT_TRUE(isConsistent(map));
        EXPECT_EQ(map.vertexCount, c.vertices);
        EXPECT_EQ(map.edgeCount, 4);
        // Merged, the two segments form one path with a single cycle round it. Apart, they are two
        // pieces, each with its own cycle.
        EXPECT_EQ(map.faceCount, c.vertices == 3 ? 1 : 2);
    }
}

TEST(BuildPlanarMap, RefusesEmptyAndUnequalArrays) {
    QxMeshTopology2D map;
    EXPECT_FALSE(buildPlanarMap(map, {}, {}));
    EXPECT_FALSE(buildPlanarMap(map, {{0, 0}, {1, 1}}, {{1, 0}}));
    // A refused call must leave the empty map empty.
    EXPECT_EQ(map.vertexCount, 0);
    EXPECT_EQ(map.edgeCount, 0);
    EXPECT_EQ(map.faceCount, 0);
}

// A square with its centre joined to the corners and to the side midpoints
// (directions +x, +y, -x, -y among them), built from the segments in many
// orders and directions: the faces must always be the same eight triangles
// and the outer cycle.
TEST(BuildPlanarMap, WheelGivesTheSameFacesForEverySegmentOrder) {
    const Qx2DVector centre(0, 0);
    const std::vector<Qx2DVector> rim = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                         {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    std::vector<std::array<Qx2DVector, 2>> all;
    // Each rim point gives a spoke and a side, 16 segments in all. That makes 32 edges, and with 9
    // vertices Euler's formula gives 2 - 9 + 16 = 9 faces.
    for (std::size_t k = 0; k < rim.size(); ++k) {
        all.push_back({centre, rim[k]});
        all.push_back({rim[k], rim[(k + 1) % rim.size()]});
    }
    std::mt19937 gen(2024);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        std::shuffle(all.begin(), all.end(), gen);
        Segments s;
        for (const auto& seg : all) {
            if (gen() % 2 == 0) {
                s.add(seg[0], seg[1]);
            } else {
                s.add(seg[1], seg[0]);
            }
        }
        QxMeshTopology2D map;
        ASSERT_TRUE(buildPlanarMap(map, s.starts, s.ends));
        EXPECT_TRUE(isConsistent(map));
        EXPECT_EQ(map.vertexCount, 9);
        EXPECT_EQ(map.edgeCount, 32);
        ASSERT_EQ(map.faceCount, 9);
        const std::vector<double> areas = sortedFaceAreas(map);
        // The outside of the 2 by 2 square is -4 and sorts first; each triangle has base 1 and
        // height 1, hence 0.5.
        EXPECT_EQ(areas.front(), -4.0);
        for (std::size_t k = 1; k < areas.size(); ++k) {
            EXPECT_EQ(areas[k], 0.5);
        }
    }
}

// Spikes from one point, added in shuffled order: one face, and the edges
// around the centre (e -> e.twin.next) turn clockwise.
TEST(BuildPlanarMap, SpikesAreOrderedClockwiseAroundTheirCommonEnd) {
    std::vector<double> angles;
    for (int k = 0; k < 12; ++k) {
        angles.push_back(k * 3.14159265358979 / 6.0);
    }
    std::mt19937 gen(17);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        std::shuffle(angles.begin(), angles.end(), gen);
        Segments s;
        for (double a : angles) {
            const Qx2DVector tip(2.0 * std::cos(a), 2.0 * std::sin(a));
            if (gen() % 2 == 0) {
                s.add({0, 0}, tip);
            } else {
                s.add(tip, {0, 0});
            }
        }
        QxMeshTopology2D map;
        ASSERT_TRUE(buildPlanarMap(map, s.starts, s.ends));
        EXPECT_TRUE(isConsistent(map));
        // Spikes without a closed loop form a tree, so one cycle passes along both sides of all of
        // them.
        EXPECT_EQ(map.faceCount, 1);
        EXPECT_EQ(map.vertexCount, 13);
        QxMeshVertex* centre = nullptr;
        for (QxMeshVertex* v : vertices(map)) {
            if (pos(v).x == 0.0 && pos(v).y == 0.0) {
                centre = v;
            }
        }
        ASSERT_NE(centre, nullptr);
        // Which spike this edge belongs to is not fixed, so the walk below measures only the turns
        // between neighbours.
        QxMeshEdge* e = centre->edge;
        double previous = std::atan2(to(e).y, to(e).x);
        double turned = 0.0;
        for (int k = 0; k < 12; ++k) {
            // The twin comes back from the tip to the centre, and its next edge leaves the centre
            // along the neighbouring spike.
            e = e->twin->next;
            const double a = std::atan2(to(e).y, to(e).x);
            double step = previous - a;
            // Going clockwise the angle falls, except where atan2 jumps from -pi to pi: from -150
            // to 180 degrees the difference is -330, and adding 360 gives 30. A counter-clockwise
            // step would come out as 330 and fail.
            if (step < 0) {
                step += 2.0 * 3.14159265358979;
            }
            EXPECT_NEAR(step, 3.14159265358979 / 6.0, 1e-9);
            turned += step;
            previous = a;
        }
        // Back at the first edge after twelve steps and exactly one full turn, so no spike was
        // skipped or visited twice.
        EXPECT_EQ(e, centre->edge);
        EXPECT_NEAR(turned, 2.0 * 3.14159265358979, 1e-9);
    }
}

} // namespace
