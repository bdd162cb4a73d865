// Triangulations of inputs full of collinear or nearly collinear points
// (lattice rows, densely sampled sides, flat arcs): the integer grid of the
// Delaunay step rounds such corners, yet every triangle must come out
// counter-clockwise with non-zero area by an exact test on the input
// coordinates, and the triangles must cover the hull or polygon once.

#include "geometry/QxDelaunayTriangulation.h"
#include "geometry/QxExactOrientation.h"
#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxPolygonTriangulation.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace planar_mesh;

using Points = std::vector<Qx2DVector>;

Points lattice(int side, double angle) {
    Points p;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            p.push_back({i * c - j * s, i * s + j * c});
        }
    }
    return p;
}

// A closed loop through the corners with `perSide` points on each side.
Points denseLoop(const Points& corners, int perSide) {
    Points p;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Qx2DVector& a = corners[k];
        const Qx2DVector& b = corners[(k + 1) % corners.size()];
        for (int i = 0; i < perSide; ++i) {
            const double t = static_cast<double>(i) / perSide;
            p.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return p;
}

// n points `spacing` apart on a circle of the given radius that bulges up
// through (0.5, 0.5), left to right: so flat that the grid rounds the bend
// between neighbours away.
Points flatArc(int n, double radius, double spacing) {
    Points p;
    for (int i = 0; i < n; ++i) {
        const double a = (i - n / 2) * spacing / radius;
        p.push_back({0.5 + radius * std::sin(a), 0.5 - radius + radius * std::cos(a)});
    }
    return p;
}

Points withCorners(Points p) {
    p.insert(p.begin(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    return p;
}

// Area of the convex hull (monotone chain, exact turns).
double hullArea(Points p) {
    std::sort(p.begin(), p.end(), [](const Qx2DVector& a, const Qx2DVector& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    Points h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && orientation2DExact(h[k - 2], h[k - 1], p[i]) <= 0) {
            --k;
        }
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && orientation2DExact(h[k - 2], h[k - 1], p[i - 1]) <= 0) {
            --k;
        }
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return polygonArea(h);
}

::testing::AssertionResult allCounterClockwise(const QxMeshTopology2D& t) {
    for (const QxMeshFace* f : faces(t)) {
        if (!isTriangleFace(f)) {
            return ::testing::AssertionFailure() << "a face is no triangle";
        }
        const QxMeshEdge* h = f->edge;
        const int o = orientation2DExact(from(h), from(h->next), from(h->next->next));
        if (o <= 0) {
            return ::testing::AssertionFailure()
                   << (o == 0 ? "zero-area" : "clockwise") << " triangle at (" << from(h).x
                   << ", " << from(h).y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* name;
    Points points;
};

// Inputs whose raw Delaunay triangles once came out flat or clockwise.
std::vector<Case> collinearCases() {
    return {
        {"RotatedLattice", lattice(100, 0.3)},
        {"FlatArcR10", withCorners(flatArc(500, 10.0, 1e-5))},
        {"FlatArcR30", withCorners(flatArc(500, 30.0, 3e-5))},
        {"FlatArcR3", withCorners(flatArc(500, 3.0, 1e-5))},
    };
}

TEST(CollinearTriangulation, DelaunayTrianglesAreCounterClockwiseAndTileTheHull) {
    for (const Case& c : collinearCases()) {
        SCOPED_TRACE(c.name);
        QxDelaunayContext context;
        std::vector<std::array<std::int32_t, 3>> triangles;
        ASSERT_TRUE(triangulateDelaunay(context, triangles, c.points));
        std::set<std::pair<std::int32_t, std::int32_t>> directed;
        double area = 0.0;
        int faults = 0;
        for (const auto& t : triangles) {
            const Qx2DVector& a = c.points[t[0]];
            const Qx2DVector& b = c.points[t[1]];
            const Qx2DVector& d = c.points[t[2]];
            faults += orientation2DExact(a, b, d) > 0 ? 0 : 1;
            area += 0.5 * ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(directed.insert({t[k], t[(k + 1) % 3]}).second)
                    << "edge " << t[k] << " -> " << t[(k + 1) % 3] << " twice";
            }
        }
        EXPECT_EQ(faults, 0) << "zero-area or clockwise of " << triangles.size();
        const double hull = hullArea(c.points);
        EXPECT_NEAR(area, hull, 1e-12 * hull);
    }
}

TEST(CollinearTriangulation, PointSetTrianglesAreCounterClockwiseAndTileTheHull) {
    std::vector<Case> cases = collinearCases();
    cases.front() = {"RotatedLattice", lattice(40, 0.3)};
    cases.push_back({"AxisLattice", lattice(30, 0.0)});
    cases.push_back({"DenseSquareLoop", denseLoop({{0, 0}, {64, 0}, {64, 64}, {0, 64}}, 200)});
    for (const Case& c : cases) {
        const double hull = hullArea(c.points);
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            seedTriangulationRandom(seed);
            QxMeshTopology2D t;
            ASSERT_TRUE(triangulatePointSet(t, c.points));
            ASSERT_TRUE(isConsistent(t));
            EXPECT_TRUE(allCounterClockwise(t));
            EXPECT_NEAR(totalArea(t), hull, 1e-12 * hull);
        }
    }
}

// A polygon under a flat arc: a densely sampled base and two sides up to the
// arc's ends, then the arc from right to left. Slanted sides run from the
// unit square's bottom corners; upright ones stand under the arc's ends.
Points underFlatArc(int perSide, double radius, double spacing, bool slanted) {
    Points arc = flatArc(500, radius, spacing);
    std::reverse(arc.begin(), arc.end());
    const Qx2DVector right = arc.front();
    const Qx2DVector left = arc.back();
    const Qx2DVector baseLeft = slanted ? Qx2DVector(0, 0) : Qx2DVector(left.x, 0);
    const Qx2DVector baseRight = slanted ? Qx2DVector(1, 0) : Qx2DVector(right.x, 0);
    // denseLoop over corners {baseLeft, baseRight, right} gives the base and
    // the right side before it closes back along the diagonal.
    Points loop = denseLoop({baseLeft, baseRight, right}, perSide);
    loop.resize(2 * static_cast<std::size_t>(perSide));
    loop.insert(loop.end(), arc.begin(), arc.end() - 1);
    const Points down = denseLoop({left, baseLeft}, perSide);
    loop.insert(loop.end(), down.begin(), down.begin() + perSide);
    return loop;
}

TEST(CollinearTriangulation, PolygonTrianglesAreCounterClockwiseTileThePolygonAndKeepEverySegment) {
    // Densely sampled straight sides, on the hull or inside a frame; and
    // polygons under flat arcs, which once lost points beside slivers, came
    // out with clockwise triangles, or (without a frame) lost a hull segment
    // and with it the whole polygon to the parity rule.
    struct PolygonCase {
        const char* name;
        Points loop;
        bool frame;
    };
    const Points ell = denseLoop({{0, 0}, {64, 0}, {64, 16}, {16, 16}, {16, 64}, {0, 64}}, 100);
    const PolygonCase cases[] = {
        {"Ell", ell, false},
        {"EllFramed", ell, true},
        {"SlantedR100", underFlatArc(200, 100.0, 6e-5, true), false},
        {"SlantedR30", underFlatArc(200, 30.0, 6e-5, true), false},
        {"UprightR100Framed", underFlatArc(200, 100.0, 6e-5, false), true},
        {"UprightR1000Framed", underFlatArc(200, 1000.0, 1e-4, false), true},
        {"UprightR3000Framed", underFlatArc(400, 3000.0, 1e-4, false), true},
    };
    for (const PolygonCase& c : cases) {
        const double area = polygonArea(c.loop);
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            seedTriangulationRandom(seed);
            PolygonInput in;
            in.addLoop(c.loop);
            QxMeshTopology2D t;
            ASSERT_TRUE(in.run(t, true, c.frame));
            EXPECT_TRUE(isConsistent(t));
            EXPECT_TRUE(allCounterClockwise(t));
            EXPECT_NEAR(totalArea(t), area, 1e-12 * area);
            std::vector<char> marked(in.ids.size(), 0);
            for (const QxMeshEdge* e : edges(t)) {
                if (e->mark >= 0) {
                    marked[static_cast<std::size_t>(e->mark)] = 1;
                }
            }
            EXPECT_EQ(std::count(marked.begin(), marked.end(), 0), 0) << "segments missing";
        }
    }
}

} // namespace
