// Segment recovery and outside removal on inputs that once went wrong, and a
// randomized comparison of polygons with holes against what any constrained
// triangulation of them must give: n + 2h - 2 triangles covering exactly the
// polygon's area.

#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxRobustPredicates.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace planar_mesh;

constexpr double polygonTriangulationRecoveryPi = 3.14159265358979323846;

using Input = PolygonInput;

bool everySegmentIsAnEdge(const QxMeshTopology2D& t, const Input& in) {
    for (std::size_t i = 0; i < in.starts.size(); ++i) {
        const Qx2DVector& s = in.points[in.starts[i]];
        const Qx2DVector& e = in.points[in.ends[i]];
        if (findEdge(t, s, e) == nullptr && findEdge(t, e, s) == nullptr) {
            return false;
        }
    }
    return true;
}

bool allTrianglesPositive(const QxMeshTopology2D& t) {
    const std::vector<QxMeshFace*> all = faces(t);
    return std::all_of(all.begin(), all.end(), [](const QxMeshFace* f) {
        return isTriangleFace(f) && faceArea(f) > 0.0;
    });
}

// A segment that crosses a triangle fan must not lose the fan's vertex on the
// far side: every point stays a vertex of the triangulation.
TEST(PolygonTriangulationRecovery, KeepsEveryVertexWhenMergingCrossedFaces) {
    Input in;
    in.points = {{-1.3, 2.7}, {5.2, -16.8}, {6.1, -19.2}, {-7.3, 21.0}, {4.1, -3.1}, {10.3, 5.9}};
    in.starts = {2};
    in.ends = {3};
    in.ids = {7};
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, false, false));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.vertexCount, 6);
        EXPECT_EQ(t.faceCount, 5);
        EXPECT_TRUE(allTrianglesPositive(t));
        EXPECT_TRUE(everySegmentIsAnEdge(t, in));
        // The convex hull of the six points: no triangle may cover another.
        const double hull =
            polygonArea({{6.1, -19.2}, {10.3, 5.9}, {-7.3, 21.0}, {-1.3, 2.7}, {5.2, -16.8}});
        EXPECT_NEAR(totalArea(t), hull, 1e-9);
    }
}

// A long side whose far end lies within a corner of the next, short side, and
// loose points below the corner: every face must be judged by the loops it
// lies in, not by where a ray happens to pass a corner.
TEST(PolygonTriangulationRecovery, OutsideRemovalFollowsTheLoopsNotRays) {
    Input in;
    const std::vector<Qx2DVector> loop = {{0, -100}, {30, -100}, {30, 50}, {20, 50}, {20, -90},
                                          {10, -90}, {10, 0},    {10.5, 1}, {10.5, 50}, {0, 50}};
    in.addLoop(loop);
    in.points.insert(in.points.end(), {{5, -0.001}, {5.01, -0.001}, {5.005, -0.0056}});
    const double area = polygonArea(loop);
    ASSERT_NEAR(area, 3124.75, 1e-9);
    for (bool frame : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::string(frame ? "frame, " : "") + "seed " + std::to_string(seed));
            seedTriangulationRandom(seed);
            QxMeshTopology2D t;
            ASSERT_TRUE(in.run(t, true, frame));
            EXPECT_TRUE(isConsistent(t));
            EXPECT_EQ(t.faceCount, 14); // 10 corners, 3 points inside
            EXPECT_TRUE(allTrianglesPositive(t));
            EXPECT_TRUE(everySegmentIsAnEdge(t, in));
            EXPECT_NEAR(totalArea(t), area, 1e-9);
        }
    }
}

// A trim loop crossed by an open chain of segments from corner to corner of
// the domain, on grid-like points whose Delaunay diagonals the random
// rotation chooses. The chain closes no loop, so it removes nothing and adds
// nothing: the square loop is kept whole (5 points on the chain inside it,
// 4 corners: 2 * 5 + 4 - 2 triangles), whichever diagonals were chosen and
// whatever the identifiers (negative ones included).
TEST(PolygonTriangulationRecovery, AnOpenChainAcrossALoopRemovesNothing) {
    Input in;
    in.addLoop({{25, 25}, {75, 25}, {75, 75}, {25, 75}});
    const auto loopCorner = [](int k) { return static_cast<std::int32_t>(k); };
    // The chain (0, 0), (10, 10) ... (100, 100), through the loop corners 0
    // and 2 on its way.
    std::vector<std::int32_t> chain;
    for (int k = 0; k <= 10; ++k) {
        const double c = 10.0 * k;
        in.points.push_back({c, c});
        chain.push_back(static_cast<std::int32_t>(in.points.size() - 1));
        if (k == 2) {
            chain.push_back(loopCorner(0));
        } else if (k == 7) {
            chain.push_back(loopCorner(2));
        }
    }
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        in.starts.push_back(chain[k]);
        in.ends.push_back(chain[k + 1]);
        in.ids.push_back(k % 3 == 0 ? -2 : static_cast<std::int32_t>(10 + k));
    }
    in.points.insert(in.points.end(), {{100, 0}, {0, 100}});
    for (bool frame : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(frame ? "frame, " : "") + "seed " + std::to_string(seed));
            seedTriangulationRandom(seed);
            QxMeshTopology2D t;
            ASSERT_TRUE(in.run(t, true, frame));
            EXPECT_TRUE(isConsistent(t));
            EXPECT_TRUE(allTrianglesPositive(t));
            EXPECT_EQ(t.faceCount, 12);
            EXPECT_NEAR(totalArea(t), 2500.0, 1e-9);
        }
    }
}

// Segments count whatever their identifiers: a hole whose sides carry
// negative identifiers is still a hole.
TEST(PolygonTriangulationRecovery, SegmentsWithNegativeIdentifiersBoundRegions) {
    Input in;
    in.addLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    in.addLoop({{3, 3}, {3, 7}, {7, 7}, {7, 3}});
    for (std::size_t k = 4; k < in.ids.size(); ++k) {
        in.ids[k] = -5;
    }
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "no frame");
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, true, frame));
        EXPECT_EQ(t.faceCount, 8); // 8 corners, 1 hole: 8 + 2 - 2
        EXPECT_NEAR(totalArea(t), 100.0 - 16.0, 1e-9);
    }
}

// A star-shaped loop with random radii (spikes), around the origin.
std::vector<Qx2DVector> starLoop(std::mt19937& gen, Qx2DVector centre, double radius, int n,
                                 bool clockwise) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Qx2DVector> loop;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * polygonTriangulationRecoveryPi * (k + 0.8 * unit(gen)) / n;
        const double r = radius * (0.35 + 0.65 * unit(gen));
        loop.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    if (clockwise) {
        std::reverse(loop.begin(), loop.end());
    }
    return loop;
}

// An outer star holding a grid of small star holes, some with a slit (two
// sides meeting at a sharp tip), in either direction.
Input polygonWithHoles(std::mt19937& gen, int& cornerCount, int& holeCount, double& area) {
    std::uniform_int_distribution<int> holeSide(1, 4);
    std::uniform_int_distribution<int> corners(3, 12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Input in;
    // The outer loop: a rectangle with a notch (a slit into the interior),
    // corners along its sides at random.
    const int side = holeSide(gen);
    const double size = 4.0 * side;
    std::vector<Qx2DVector> outer;
    const int perSide = corners(gen);
    for (int k = 0; k < perSide; ++k) {
        outer.emplace_back(size * k / perSide, -0.3 * unit(gen));
    }
    for (int k = 0; k < perSide; ++k) {
        outer.emplace_back(size + 0.3 * unit(gen), size * k / perSide);
    }
    outer.emplace_back(size, size);
    // The slit: a narrow spike from the top side down between the holes.
    outer.emplace_back(0.5 * size + 0.2, size);
    outer.emplace_back(0.5 * size + 0.0005, 2.0 + 0.5 * unit(gen));
    outer.emplace_back(0.5 * size - 0.0005, 2.0 + 0.5 * unit(gen));
    outer.emplace_back(0.5 * size - 0.2, size);
    outer.emplace_back(0.0, size);
    in.addLoop(outer);
    cornerCount = static_cast<int>(outer.size());
    area = polygonArea(outer);
    holeCount = 0;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const Qx2DVector centre(4.0 * i + 1.0 + 0.2 * unit(gen), 4.0 * j + 1.0);
            if (std::fabs(centre.x - 0.5 * size) < 1.5 && centre.y > 1.0) {
                continue; // the slit runs here
            }
            const std::vector<Qx2DVector> hole =
                starLoop(gen, centre, 0.9, corners(gen), unit(gen) < 0.5);
            in.addLoop(hole);
            cornerCount += static_cast<int>(hole.size());
            area -= std::fabs(polygonArea(hole));
            ++holeCount;
        }
    }
    return in;
}

double distanceToSegment(const Qx2DVector& p, const Qx2DVector& a, const Qx2DVector& b) {
    const Qx2DVector d = b - a;
    const double t =
        std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y);
}

// Adds loose points, half of them just beside a side (where a misjudged face
// would show), none closer than 1e-6 to a side; returns how many lie inside.
int addLoosePoints(std::mt19937& gen, Input& in, int count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double maxX = -1e300, maxY = -1e300, minX = 1e300, minY = 1e300;
    for (const Qx2DVector& p : in.points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    const std::size_t sides = in.starts.size();
    int inside = 0;
    for (int k = 0; k < count; ++k) {
        Qx2DVector p;
        if (k % 2 == 0) {
            p = Qx2DVector(minX + (maxX - minX) * unit(gen), minY + (maxY - minY) * unit(gen));
        } else {
            const std::size_t i = static_cast<std::size_t>(unit(gen) * sides) % sides;
            const Qx2DVector& a = in.points[in.starts[i]];
            const Qx2DVector& b = in.points[in.ends[i]];
            const Qx2DVector d = b - a;
            const double len = std::hypot(d.x, d.y);
            const double offset = (unit(gen) < 0.5 ? -1.0 : 1.0) * std::pow(10.0, -4.0 + 2.0 * unit(gen));
            const double t = 0.05 + 0.9 * unit(gen);
            p = Qx2DVector(a.x + t * d.x - offset * d.y / len, a.y + t * d.y + offset * d.x / len);
        }
        bool clear = true;
        bool in_ = false;
        for (std::size_t i = 0; i < sides && clear; ++i) {
            const Qx2DVector& a = in.points[in.starts[i]];
            const Qx2DVector& b = in.points[in.ends[i]];
            clear = distanceToSegment(p, a, b) > 1e-6;
            if ((a.y > p.y) != (b.y > p.y) &&
                p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                in_ = !in_;
            }
        }
        if (clear) {
            in.points.push_back(p);
            inside += in_ ? 1 : 0;
        }
    }
    return inside;
}

// Any triangulation of a polygon with n corners, h holes and k points inside
// has n + 2h - 2 + 2k triangles; together they cover the polygon exactly.
TEST(PolygonTriangulationRecovery, RandomPolygonsWithHolesGiveTheExpectedTriangles) {
    int failures = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 gen(seed);
        int n = 0;
        int h = 0;
        double area = 0.0;
        Input in = polygonWithHoles(gen, n, h, area);
        n += 2 * addLoosePoints(gen, in, 30);
        const bool frame = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + (frame ? " with frame" : ""));
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, true, frame));
        const bool good = isConsistent(t) && t.faceCount == n + 2 * h - 2 &&
                          allTrianglesPositive(t) && everySegmentIsAnEdge(t, in) &&
                          std::fabs(totalArea(t) - area) < 1e-9 * (1.0 + area);
        if (!good) {
            ++failures;
            ADD_FAILURE() << t.faceCount << " triangles, expected " << n + 2 * h - 2
                          << "; area " << totalArea(t) << ", expected " << area;
        }
        if (failures > 5) {
            break;
        }
    }
}

// The same polygons (spikes, a slit, holes in either direction, loose points
// beside the sides) come out constrained Delaunay: no edge that is not a
// segment has a corner strictly inside the circle of the triangle across it,
// by the exact in-circle test; and the count and area stay those of any
// triangulation of the polygon.
TEST(PolygonTriangulationRecovery, RandomPolygonsWithHolesAreConstrainedDelaunay) {
    int failures = 0;
    for (std::uint32_t seed = 1; seed <= 200 && failures <= 5; ++seed) {
        std::mt19937 gen(seed * 7919u);
        int n = 0;
        int h = 0;
        double area = 0.0;
        Input in = polygonWithHoles(gen, n, h, area);
        n += 2 * addLoosePoints(gen, in, 60);
        const bool frame = seed % 2 == 1;
        SCOPED_TRACE("seed " + std::to_string(seed) + (frame ? " with frame" : ""));
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, true, frame));
        std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> segments;
        for (std::size_t i = 0; i < in.starts.size(); ++i) {
            const Qx2DVector& a = in.points[in.starts[i]];
            const Qx2DVector& b = in.points[in.ends[i]];
            segments.insert({{a.x, a.y}, {b.x, b.y}});
            segments.insert({{b.x, b.y}, {a.x, a.y}});
        }
        int violations = 0;
        for (const QxMeshEdge* e : edges(t)) {
            const QxMeshEdge* tw = e->twin;
            if (tw == nullptr || !isTriangleFace(e->face) || !isTriangleFace(tw->face)) {
                continue;
            }
            const Qx2DVector& a = from(e);
            const Qx2DVector& b = to(e);
            if (segments.count({{a.x, a.y}, {b.x, b.y}}) != 0) {
                continue;
            }
            if (inCircleSign(a, b, from(e->prev), from(tw->prev)) > 0) {
                ++violations;
            }
        }
        const bool good = isConsistent(t) && violations == 0 && t.faceCount == n + 2 * h - 2 &&
                          allTrianglesPositive(t) && everySegmentIsAnEdge(t, in) &&
                          std::fabs(totalArea(t) - area) < 1e-9 * (1.0 + area);
        if (!good) {
            ++failures;
            ADD_FAILURE() << violations << " edges not Delaunay; " << t.faceCount
                          << " triangles, expected " << n + 2 * h - 2 << "; area "
                          << totalArea(t) << ", expected " << area;
        }
    }
}

} // namespace
