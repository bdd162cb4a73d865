/*
 * Runs triangulateDelaunay on degenerate, random, lattice and clustered inputs and judges the
 * index triples it returns with geometry worked out here. Where triangles are compared as sets,
 * canonical first fixes the starting corner, so list order and rotation do not matter.
 * expectDelaunay scales the points to a unit box, then checks orientation, edge use, hull area and
 * empty circumcircles within tolerances; the cluster test applies exact predicates to the raw
 * coordinates instead. Random cases draw from a fixed-seed generator shared within the test, so
 * adding or moving a case changes the points of those after it.
 */
#include "geometry/QxDelaunayTriangulation.h"
#include "geometry/QxRobustPredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace {

using Triangle = std::array<std::int32_t, 3>;
using Triangles = std::vector<Triangle>;
using DelaunayPoints = std::vector<Qx2DVector>;

// A fresh context per call keeps one run from influencing the next. The status check is EXPECT,
// not ASSERT, because ASSERT needs a function that returns void.
Triangles triangulate(const DelaunayPoints& points, bool expectOk = true) {
    QxDelaunayContext context;
    Triangles triangles;
    EXPECT_EQ(triangulateDelaunay(context, triangles, points), expectOk);
    return triangles;
}

// Rotated so that the smallest index comes first; orientation is kept.
Triangle canonical(Triangle t) {
    // {3, 0, 1} becomes {0, 1, 3}. Sorting instead would also turn {0, 3, 1} into that triple and
    // hide a reversed orientation.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::set<Triangle> canonicalSet(const Triangles& ts) {
    std::set<Triangle> s;
    for (const Triangle& t : ts) {
        s.insert(canonical(t));
    }
    return s;
}

// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1. Callers halve it for an area.
long double cross(const Qx2DVector& o, const Qx2DVector& a, const Qx2DVector& b) {
    return static_cast<long double>(a.x - o.x) * (b.y - o.y) -
           static_cast<long double>(a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise, first corner repeated at the end
// (monotone chain).
DelaunayPoints convexHull(DelaunayPoints p) {
    // Ordering by x and then y puts equal points side by side, which std::unique needs, and makes
    // the first and last points the two ends shared by the lower and upper chains.
    std::sort(p.begin(), p.end(), [](const Qx2DVector& a, const Qx2DVector& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    p.erase(std::unique(
                p.begin(), p.end(),
                [](const Qx2DVector& a, const Qx2DVector& b) { return a.x == b.x && a.y == b.y; }),
            p.end());
    std::vector<Qx2DVector> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops points in the middle of a straight side: for (0,0), (1,0),
        // (2,0) the cross product is 0 and (1,0) goes.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) {
            --k;
        }
        h[k++] = p[i];
    }
    // The first i used is p.size() - 2, since the last point already ends the lower chain; t = k +
    // 1 keeps that point from being popped. The pass ends by pushing p[0] again, which closes the
    // loop. p must not be empty, or p.size() - 1 wraps.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) {
            --k;
        }
        h[k++] = p[i];
    }
    h.resize(k);
    return h;
}

// Shoelace sum over neighbouring entries with no wrap-around, so it relies on the repeated first
// corner that convexHull leaves. The unit square gives 0 + 1 + 1 + 0 = 2, halved to 1.
long double polygonArea(const DelaunayPoints& closed) {
    long double area = 0;
    for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
        area += static_cast<long double>(closed[i].x) * closed[i + 1].y -
                static_cast<long double>(closed[i + 1].x) * closed[i].y;
    }
    return area / 2;
}

// Checks that the triangles form a Delaunay triangulation of the points:
// counter-clockwise, edge-manifold, covering the convex hull, and no point
// inside a circumcircle beyond what the integer grid's rounding allows.
// Where the hull's sides are only nearly straight the grid may give flat
// triangles along them (the point-set triangulation trims those); they are
// accepted when `flatOnHull` is set.
void expectDelaunay(const DelaunayPoints& points, const Triangles& triangles, bool flatOnHull = false) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next case.
    ASSERT_FALSE(triangles.empty());
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Qx2DVector& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Both axes share one divisor, because scaling them separately would turn circles into
    // ellipses and change which triangles are Delaunay. The longer side becomes 1; the points must
    // not all coincide, or the divisor is 0.
    const double extent = std::max(maxX - minX, maxY - minY);
    std::vector<Qx2DVector> u(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        u[i] = {(points[i].x - minX) / extent, (points[i].y - minY) / extent};
    }

    // Orientation, manifold edges, area.
    std::map<std::pair<int, int>, int> directed;
    long double area = 0;
    for (const Triangle& t : triangles) {
        for (int i : t) {
            ASSERT_GE(i, 0);
            ASSERT_LT(i, static_cast<int>(points.size()));
        }
        const long double a = cross(u[t[0]], u[t[1]], u[t[2]]);
        // The limit applies to twice the area in unit-box coordinates, so it means the same for a
        // box 1e-3 wide and one 1e9 wide.
        if (flatOnHull) {
            ASSERT_GT(a, -1e-12L) << "clockwise";
        } else {
            ASSERT_GT(a, 0) << "not counter-clockwise";
        }
        area += a / 2;
        for (int k = 0; k < 3; ++k) {
            const std::pair<int, int> edge(t[k], t[(k + 1) % 3]);
            // Two counter-clockwise triangles that share a side run along it in opposite
            // directions. The same direction twice therefore means an overlap or a repeated
            // triangle.
            ASSERT_EQ(++directed[edge], 1) << "edge used twice one way";
        }
    }
    const DelaunayPoints hull = convexHull(u);
    EXPECT_NEAR(static_cast<double>(area), static_cast<double>(polygonArea(hull)), 1e-9)
        << "the triangles do not cover the hull exactly once";
    // Boundary edges (no reverse) have every hull corner, and so every point,
    // on their left.
    for (const auto& [edge, count] : directed) {
        // An edge whose reverse is also present lies between two triangles; only the others bound
        // the triangulation.
        if (directed.count({edge.second, edge.first})) {
            continue;
        }
        for (const Qx2DVector& corner : hull) {
            ASSERT_GE(cross(u[edge.first], u[edge.second], corner), -1e-12L)
                << "boundary edge inside the hull";
        }
    }

    // Empty circumcircles, with the points bucketed on a grid.
    const int cells = std::max(1, static_cast<int>(std::sqrt(points.size() / 2.0)));
    // About two points fall in a cell: 3000 points give 38 cells a side, so 1444 buckets. This
    // spares comparing every triangle with every point.
    std::vector<std::vector<int>> bucket(static_cast<std::size_t>(cells) * cells);
    // A coordinate of exactly 1 would index one past the last cell (1.0 * 38 = 38), so it is
    // clamped to 37.
    const auto cellOf = [&](double c) {
        return std::clamp(static_cast<int>(c * cells), 0, cells - 1);
    };
    for (std::size_t i = 0; i < u.size(); ++i) {
        bucket[cellOf(u[i].y) * cells + cellOf(u[i].x)].push_back(static_cast<int>(i));
    }
    for (const Triangle& t : triangles) {
        // Past this point d below is positive, so the divisions for the centre are defined.
        if (cross(u[t[0]], u[t[1]], u[t[2]]) <= 1e-12L) {
            continue; // a flat hull triangle has no circle to test
        }
        const Qx2DVector& a = u[t[0]];
        const Qx2DVector& b = u[t[1]];
        const Qx2DVector& c = u[t[2]];
        // The circumcentre comes from the corners' squared lengths. For (0,0), (1,0), (0,1), d is
        // 2 and the centre (0.5, 0.5).
        const long double d = 2 * cross(a, b, c);
        const long double a2 =
            static_cast<long double>(a.x) * a.x + static_cast<long double>(a.y) * a.y;
        const long double b2 =
            static_cast<long double>(b.x) * b.x + static_cast<long double>(b.y) * b.y;
        const long double c2 =
            static_cast<long double>(c.x) * c.x + static_cast<long double>(c.y) * c.y;
        const long double cx = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
        const long double cy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
        const long double r = std::hypot(cx - a.x, cy - a.y);
        // The centre and radius only choose which buckets to visit, namely those touching the
        // circle's bounding box. Whether a point counts as inside is decided by the determinant
        // further down.
        const int x0 = cellOf(static_cast<double>(cx - r)),
                  x1 = cellOf(static_cast<double>(cx + r));
        const int y0 = cellOf(static_cast<double>(cy - r)),
                  y1 = cellOf(static_cast<double>(cy + r));
        for (int gy = y0; gy <= y1; ++gy) {
            for (int gx = x0; gx <= x1; ++gx) {
                for (int q : bucket[gy * cells + gx]) {
                    // Only the corners' own indices are skipped. A duplicate of a corner under
                    // another index gets through, but its row of differences is all zero, so the
                    // determinant is 0 and stays within the bound.
                    if (q == t[0] || q == t[1] || q == t[2]) {
                        continue;
                    }
                    // In-circle determinant. The grid moves every lifted point
                    // by up to half a unit (2.3e-10 of the unit box) on each
                    // axis, and w = 0.1 (u^2 + v^2) scales the third column's
                    // error by 10; the bound is twice the resulting change.
                    long double rows[3][3];
                    for (int k = 0; k < 3; ++k) {
                        // Taking differences from q reduces the test to a 3 by 3 determinant that
                        // is positive when q is inside a counter-clockwise triangle's circle. For
                        // (0,0), (1,0), (0,1) it is 0.5 with q = (0.5, 0.5) and 0 with q = (1, 1),
                        // which lies on the circle.
                        const long double dx = static_cast<long double>(u[t[k]].x) - u[q].x;
                        const long double dy = static_cast<long double>(u[t[k]].y) - u[q].y;
                        rows[k][0] = dx;
                        rows[k][1] = dy;
                        rows[k][2] = dx * dx + dy * dy;
                    }
                    // Determinant of what remains without row r and column c, the kept indices in
                    // ascending order (r = 1 keeps 0 and 2). It carries no alternating sign: the
                    // expansion below adds it, and the bound takes absolute values.
                    const auto minor = [&rows](int r, int c) {
                        const int r0 = r == 0 ? 1 : 0, r1 = r == 2 ? 1 : 2;
                        const int c0 = c == 0 ? 1 : 0, c1 = c == 2 ? 1 : 2;
                        return rows[r0][c0] * rows[r1][c1] - rows[r0][c1] * rows[r1][c0];
                    };
                    const long double det = rows[0][0] * minor(0, 0) - rows[0][1] * minor(0, 1) +
                                            rows[0][2] * minor(0, 2);
                    // To first order, a change in one entry moves the determinant by that change
                    // times the entry's minor, so the bound sums these products over all nine
                    // entries.
                    long double bound = 0;
                    for (int r = 0; r < 3; ++r) {
                        bound += 2e-8L * std::fabs(minor(r, 2)) +
                                 2e-9L * (std::fabs(minor(r, 0)) + std::fabs(minor(r, 1)));
                    }
                    ASSERT_LE(det, bound) << "point " << q << " inside the circle of " << t[0]
                                          << " " << t[1] << " " << t[2];
                }
            }
        }
    }
}

// The indices that occur in some triangle; a point left out of the triangulation is missing here.
std::set<int> vertexSet(const Triangles& ts) {
    std::set<int> s;
    for (const Triangle& t : ts) {
        s.insert(t.begin(), t.end());
    }
    return s;
}

TEST(DelaunayTriangulation, DegenerateInputFails) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        DelaunayPoints points;
    };
    // ThreePoints is a proper triangle and still has to be refused. In Overflowing each coordinate
    // is finite, but the width, 3.4e308, exceeds the largest double.
    const Case cases[] = {
        {"ThreePoints", {{0, 0}, {1, 0}, {0, 1}}},
        {"LineParallelToX", {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"LineParallelToY", {{3, 0}, {3, 1}, {3, 5}, {3, 2}, {3, 4}}},
        {"DiagonalLine", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"AllEqual", {{1.5, -2}, {1.5, -2}, {1.5, -2}, {1.5, -2}, {1.5, -2}}},
        {"NaN", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {nan, 0.5}}},
        {"Infinite", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, inf}}},
        {"NegativeInfinite", {{0, 0}, {-inf, 0}, {0, 1}, {1, 1}, {0.5, 0.5}}},
        {"Overflowing", {{-1.7e308, 0}, {1.7e308, 0}, {0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxDelaunayContext context;
        Triangles triangles;
        EXPECT_FALSE(triangulateDelaunay(context, triangles, c.points));
        // Failure must also leave the list as it was, here empty.
        EXPECT_TRUE(triangles.empty());
    }
}

// The four corners lie on one circle, so both diagonals are Delaunay; the
// choice depends on the coordinates only, not on the input order.
TEST(DelaunayTriangulation, UnitSquareTakesOneDiagonal) {
    const DelaunayPoints square{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::set<Triangle> result = canonicalSet(triangulate(square));
    // The first set splits the square along 0-3, the second along 1-2.
    EXPECT_TRUE(result == (std::set<Triangle>{{0, 1, 3}, {0, 3, 2}}) ||
                result == (std::set<Triangle>{{0, 1, 2}, {1, 3, 2}}));
    const DelaunayPoints reversed{{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    std::set<Triangle> back;
    for (const Triangle& t : triangulate(reversed)) {
        // Point i of the reversed list is point 3 - i of the square, so this translates the
        // indices back. Only the labels change, not the positions, so orientation is kept.
        back.insert(canonical({3 - t[0], 3 - t[1], 3 - t[2]}));
    }
    EXPECT_EQ(back, result);
}

TEST(DelaunayTriangulation, SquareWithCentreGivesFourFanTriangles) {
    // The centre lies strictly inside the circle through the corners, which rules out triangles
    // made of corners alone and leaves a single answer.
    const DelaunayPoints points{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}};
    EXPECT_EQ(canonicalSet(triangulate(points)),
              (std::set<Triangle>{{0, 1, 4}, {1, 3, 4}, {2, 4, 3}, {0, 4, 2}}));
}

TEST(DelaunayTriangulation, LaterDuplicateIsNoVertex) {
    struct Case {
        const char* name;
        DelaunayPoints points;
        // Index of the later of the two equal points, the one that must not appear in a triangle.
        int duplicate;
    };
    const Case cases[] = {
        {"Centre", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}, {0.5, 0.5}}, 5},
        {"Corner", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}, {1, 0}}, 5},
        {"FirstPoint", {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.4}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangles ts = triangulate(c.points);
        EXPECT_EQ(vertexSet(ts).count(c.duplicate), 0u);
        DelaunayPoints without = c.points;
        without.erase(without.begin() + c.duplicate);
        // Removing a point shifts the indices after it, so the counts are compared rather than the
        // triples.
        EXPECT_EQ(ts.size(), triangulate(without).size());
        expectDelaunay(c.points, ts);
    }
}

TEST(DelaunayTriangulation, AppendsToTheCallersList) {
    QxDelaunayContext context;
    // The entry already present must survive in front: one old triple plus the four fan triangles
    // makes five.
    Triangles triangles{{7, 7, 7}};
    ASSERT_TRUE(
        triangulateDelaunay(context, triangles, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}}));
    EXPECT_EQ(triangles.size(), 5u);
    EXPECT_EQ(triangles[0], (Triangle{7, 7, 7}));
}

DelaunayPoints randomPoints(std::mt19937& rng, int n, double scale, double offset) {
    std::uniform_real_distribution<double> d(0, scale);
    DelaunayPoints p;
    for (int i = 0; i < n; ++i) {
        // Braced initialisers are evaluated left to right, so x is always drawn before y and the
        // sequence is repeatable.
        p.push_back({offset + d(rng), offset + d(rng)});
    }
    return p;
}

TEST(DelaunayTriangulation, RandomSetsSatisfyTheInvariants) {
    // The standard fixes this engine's output but not how the distributions use it, so another
    // standard library may produce different points from the same seed.
    std::mt19937 rng(12345);
    struct Case {
        const char* name;
        DelaunayPoints points;
    };
    std::vector<Case> cases;
    cases.push_back({"UnitSquare", randomPoints(rng, 3000, 1, 0)});
    // Doubles near 1e6 are about 1.2e-10 apart, so the 1e-3 box still has millions of distinct
    // positions per axis.
    cases.push_back({"FarFromOrigin", randomPoints(rng, 1000, 1e-3, 1e6)});
    cases.push_back({"Huge", randomPoints(rng, 1000, 1e9, -5e8)});
    {
        // Wide and flat: the sort axis is x.
        DelaunayPoints p = randomPoints(rng, 1000, 1, 0);
        for (auto& q : p) {
            q.x *= 100;
        }
        cases.push_back({"Flat", p});
    }
    {
        // Small integer coordinates: many collinear and co-circular points
        // and duplicates.
        std::uniform_int_distribution<int> d(0, 20);
        DelaunayPoints p;
        // The range 0 to 20 offers 21 * 21 = 441 positions, so at least 159 of the 600 points are
        // duplicates.
        for (int i = 0; i < 600; ++i) {
            p.push_back({static_cast<double>(d(rng)), static_cast<double>(d(rng))});
        }
        cases.push_back({"SmallIntegers", p});
    }
    {
        // Co-circular points and the centre.
        DelaunayPoints p{{0, 0}};
        // 64 steps of this angle make one full turn, so the points are evenly spaced and none
        // repeats the first.
        for (int i = 0; i < 64; ++i) {
            p.push_back({std::cos(i * 0.0981747704246810), std::sin(i * 0.0981747704246810)});
        }
        cases.push_back({"Circle", p});
    }
    {
        std::normal_distribution<double> g(0, 1);
        DelaunayPoints p;
        for (int i = 0; i < 2000; ++i) {
            p.push_back({g(rng), g(rng) * 0.01});
        }
        cases.push_back({"Gaussian", p});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangles ts = triangulate(c.points);
        // flatOnHull stays false, so a zero-area triangle fails in these cases.
        expectDelaunay(c.points, ts);
    }
}

// In general position the Delaunay triangulation is unique, whatever the
// input order.
TEST(DelaunayTriangulation, InputOrderDoesNotChangeTheTriangles) {
    std::mt19937 rng(99);
    const DelaunayPoints points = randomPoints(rng, 1500, 10, -5);
    const std::set<Triangle> reference = canonicalSet(triangulate(points));
    std::vector<int> order(points.size());
    for (int trial = 0; trial < 3; ++trial) {
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        DelaunayPoints shuffled;
        for (int i : order) {
            shuffled.push_back(points[i]);
        }
        std::set<Triangle> back;
        for (const Triangle& t : triangulate(shuffled)) {
            // order[i] is the original index of shuffled point i. Relabelling can move the
            // smallest index to another corner, hence canonical after the lookup and not before.
            back.insert(canonical({order[t[0]], order[t[1]], order[t[2]]}));
        }
        EXPECT_EQ(back, reference);
    }
}

TEST(DelaunayTriangulation, LatticeWithCoCircularQuadruples) {
    struct Case {
        const char* name;
        int side;
        double angle; // radians
    };
    // The reversed lattice is turned by a rounded half turn, whose sine is not exactly 0, so its
    // sides are only nearly straight and it is treated like the rotated one.
    const Case cases[] = {
        {"Lattice200", 200, 0.0},
        {"RotatedLattice", 60, 0.3},
        {"LatticeReversed", 50, 3.14159265358979},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelaunayPoints points;
        for (int i = 0; i < c.side; ++i) {
            for (int j = 0; j < c.side; ++j) {
                const double x = i, y = j;
                points.push_back({x * std::cos(c.angle) - y * std::sin(c.angle),
                                  x * std::sin(c.angle) + y * std::cos(c.angle)});
            }
        }
        const Triangles ts = triangulate(points);
        // Every lattice point is a vertex; an axis-parallel lattice has
        // straight sides, so no flat triangles either.
        EXPECT_EQ(vertexSet(ts).size(), points.size());
        // Comparing with 0.0 is exact here: the angle is a literal, and cosine 1 and sine 0 leave
        // the coordinates whole numbers.
        const bool axisParallel = c.angle == 0.0;
        if (axisParallel) {
            // Each unit cell splits into two triangles: side 200 gives 2 * 199 * 199 = 79202.
            EXPECT_EQ(ts.size(), 2u * (c.side - 1) * (c.side - 1));
        }
        expectDelaunay(points, ts, !axisParallel);
    }
}

// Clusters of points 0.01 apart spread over a 200-unit box: every distinct
// point is a vertex, and every edge is locally Delaunay by the exact
// in-circle test (the triangle across an edge has its far corner outside or
// on the circle), which makes the whole triangulation Delaunay.
TEST(DelaunayTriangulation, ClusteredSetsAreExactlyDelaunay) {
    struct Case {
        const char* name;
        int clusters;
        int perCluster;
        double spacing;
    };
    const Case cases[] = {
        {"Spacing0.01", 200, 100, 0.01},
        {"Spacing1e-6", 100, 50, 1e-6},
        {"OneTightCluster", 1, 4000, 1e-9},
    };
    std::mt19937 rng(424242);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> centre(-100.0, 100.0);
        // A cluster has at most 41 * 41 = 1681 positions, so the single cluster of 4000 points
        // must contain duplicates.
        std::uniform_int_distribution<int> step(-20, 20);
        DelaunayPoints points;
        for (int k = 0; k < c.clusters; ++k) {
            const Qx2DVector middle{centre(rng), centre(rng)};
            for (int i = 0; i < c.perCluster; ++i) {
                points.push_back({middle.x + step(rng) * c.spacing, middle.y + step(rng) * c.spacing});
            }
        }
        const Triangles ts = triangulate(points);
        // Equal steps around one centre give identical doubles, so exact comparison recognises the
        // duplicates.
        std::set<std::pair<double, double>> distinct;
        for (const Qx2DVector& p : points) {
            distinct.insert({p.x, p.y});
        }
        EXPECT_EQ(vertexSet(ts).size(), distinct.size());
        std::map<std::pair<int, int>, int> across; // directed edge -> far corner
        for (const Triangle& t : ts) {
            // Stricter than expectDelaunay with flatOnHull: the raw coordinates must give a
            // positive turn, so flat triangles fail too.
            ASSERT_EQ(orientationSign(points[t[0]], points[t[1]], points[t[2]]), 1);
            for (int k = 0; k < 3; ++k) {
                // Triangle {4, 7, 9} stores 4->7 with 9, 7->9 with 4 and 9->4 with 7.
                across[{t[k], t[(k + 1) % 3]}] = t[(k + 2) % 3];
            }
        }
        int violations = 0;
        for (const auto& [edge, far] : across) {
            // The neighbour across an edge stored it in the opposite direction; a hull edge has no
            // neighbour and nothing to test.
            const auto other = across.find({edge.second, edge.first});
            if (other == across.end()) {
                continue;
            }
            // Start, end and far corner are a rotation of the counter-clockwise triangle, so a
            // positive sign means inside. Zero, four points on one circle, is accepted.
            if (inCircleSign(points[edge.first], points[edge.second], points[far],
                             points[other->second]) > 0) {
                ++violations;
            }
        }
        EXPECT_EQ(violations, 0);
        // Euler: a triangulation of v vertices with h on the hull has
        // 2v - h - 2 triangles.
        std::size_t hullEdges = 0;
        for (const auto& [edge, far] : across) {
            // Edges without a reverse are counted, so points lying along a straight hull side add
            // to h just as corners do.
            hullEdges += across.count({edge.second, edge.first}) == 0 ? 1 : 0;
        }
        // For the unit square with its centre, v = 5 and h = 4 give 10 - 4 - 2 = 4. Duplicates are
        // no vertices, so v is the distinct count.
        EXPECT_EQ(ts.size(), 2 * distinct.size() - hullEdges - 2);
    }
}

} // namespace
