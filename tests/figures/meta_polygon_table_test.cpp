// The generated marching-cubes table of the metaball polygonizer, checked
// against its construction rules on all 256 cases and on telling rows.

#include "figures/metafield/QxMetaPolygonTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

namespace {

using Edge = std::pair<int, int>;

const QxMetaPolygonTable& table() {
    return QxMetaPolygonTable::get();
}

// A case number holds one sign bit per cube corner: case 6 is binary 110, so corners 1 and 2 are
// negative.
bool isNegative(int u, int c) {
    return ((u >> c) & 1) != 0;
}

// The corner number packs its coordinates, x in bit 0, y in bit 1 and z in bit 2, so corner 5 lies
// at (1, 0, 1). Valid for 0 to 7 only, as the z part is not masked.
std::array<double, 3> corner(int c) {
    return {double(c & 1), double((c >> 1) & 1), double(c >> 2)};
}

// Stands in for the point where the surface crosses the edge. Edge (1,3) gives (1, 0.5, 0).
std::array<double, 3> midpoint(const Edge& e) {
    const auto a = corner(e.first);
    const auto b = corner(e.second);
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

std::array<double, 3> sub(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// An edge lies on a face when both of its ends are among the face's four corners.
bool onFace(const Edge& e, int face) {
    const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(face)];
    const auto has = [&](int c) { return std::find(fc.begin(), fc.end(), c) != fc.end(); };
    return has(e.first) && has(e.second);
}

std::vector<Edge> allCubeEdges() {
    std::vector<Edge> edges;
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Starting only from the end whose bit is clear yields each of the 12 edges once,
            // smaller corner first. The table's edges are compared in that same order.
            if ((a & bit) == 0) {
                edges.emplace_back(a, a | bit);
            }
        }
    }
    return edges;
}

// The polygons of a case as lists of corner-pair edges.
std::vector<std::vector<Edge>> polygonsOf(int u) {
    const QxMetaPolygonCase& entry = table().entry(u);
    std::vector<std::vector<Edge>> out;
    // The vertices of all polygons lie one after another in polygonVertices, so first is the
    // running start of the current polygon. Each entry there is an index into entry.edges, not a
    // corner.
    std::size_t first = 0;
    for (int p = 0; p < entry.polygonCount; ++p) {
        std::vector<Edge> poly;
        for (int m = 0; m < entry.polygonSizes[static_cast<std::size_t>(p)]; ++m) {
            const auto& e = entry.edges[entry.polygonVertices[first + static_cast<std::size_t>(m)]];
            poly.emplace_back(e[0], e[1]);
        }
        first += poly.size();
        out.push_back(poly);
    }
    return out;
}

// Directed polygon sides lying on one face: the face segments of the case.
std::vector<std::pair<Edge, Edge>> faceSegments(int u, int face) {
    std::vector<std::pair<Edge, Edge>> out;
    for (const auto& poly : polygonsOf(u)) {
        for (std::size_t m = 0; m < poly.size(); ++m) {
            const Edge& a = poly[m];
            // The modulo closes the loop, so the side from the last vertex back to the first is
            // included.
            const Edge& b = poly[(m + 1) % poly.size()];
            if (onFace(a, face) && onFace(b, face)) {
                out.emplace_back(a, b);
            }
        }
    }
    return out;
}

// The corner shared by two edges of a face, or -1 for opposite edges.
int sharedCorner(const Edge& a, const Edge& b) {
    if (a.first == b.first || a.first == b.second) {
        return a.first;
    }
    if (a.second == b.first || a.second == b.second) {
        return a.second;
    }
    return -1;
}

// Rotates a loop so that it starts at its smallest edge (start vertices are free).
std::vector<Edge> canonical(std::vector<Edge> loop) {
    // Only the start moves. The direction is kept, so a loop and its reverse still compare as
    // different.
    std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
    return loop;
}

bool isTube(int u) {
    // Case 36 has just the opposite corners 2 and 5 negative, and 219 = 255 - 36 is its
    // complement. Their surface is a tube of six triangles between the two corners instead of
    // separate loops.
    return u == 36 || u == 219;
}

} // namespace

TEST(MetaPolygonTable, EveryCaseObeysTheConstructionRules) {
    const std::vector<Edge> cube = allCubeEdges();
    // The joined diagonal of every face, by face.
    const std::array<std::array<int, 2>, 6> diagonal{
        {{2, 4}, {3, 5}, {0, 5}, {2, 7}, {1, 2}, {5, 6}}};
    for (int u = 0; u < 256; ++u) {
        SCOPED_TRACE(u);
        const QxMetaPolygonCase& entry = table().entry(u);

        // Rule 1: the vertex list is exactly the crossed edges, each once.
        std::set<Edge> crossed;
        for (const Edge& e : cube) {
            // The surface crosses an edge exactly when the signs at its two ends differ.
            if (isNegative(u, e.first) != isNegative(u, e.second)) {
                crossed.insert(e);
            }
        }
        std::set<Edge> listed;
        for (int n = 0; n < entry.vertexCount; ++n) {
            const auto& e = entry.edges[static_cast<std::size_t>(n)];
            EXPECT_LT(e[0], e[1]);
            // The insertion reports false for an edge already listed, which catches duplicates
            // that the set comparison below would hide.
            EXPECT_TRUE(listed.insert({e[0], e[1]}).second);
        }
        EXPECT_EQ(listed, crossed);

        for (int f = 0; f < 6; ++f) {
            const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(f)];
            int negatives = 0;
            for (int c : fc) {
                negatives += isNegative(u, c) ? 1 : 0;
            }
            EXPECT_EQ(entry.faceCrossed[static_cast<std::size_t>(f)],
                      negatives != 0 && negatives != 4);

            // Rule 2: one segment per crossed face; two on a face with four
            // crossed edges, each cutting off a corner off the joined diagonal.
            int crossedSides = 0;
            // Signs change an even number of times around a face, so the count is 0, 2 or 4. It is
            // 4 only when the corners alternate, and then the signs alone do not settle how to
            // connect the crossings.
            for (const Edge& e : crossed) {
                crossedSides += onFace(e, f) ? 1 : 0;
            }
            const auto segments = faceSegments(u, f);
            ASSERT_EQ(segments.size(), std::size_t(crossedSides / 2));
            if (crossedSides == 4) {
                for (const auto& [a, b] : segments) {
                    // In case 6, face 4 has corners 1 and 2 negative and joined, so its segments
                    // cut off corners 0 and 3. The same diagonal stays joined when the signs are
                    // swapped, as in case 9.
                    const int c = sharedCorner(a, b);
                    ASSERT_GE(c, 0);
                    EXPECT_NE(c, diagonal[static_cast<std::size_t>(f)][0]);
                    EXPECT_NE(c, diagonal[static_cast<std::size_t>(f)][1]);
                }
            }
        }

        // Rule 3: every polygon is a loop of face segments using each vertex
        // once, turning towards the negative corners at every vertex.
        const auto polygons = polygonsOf(u);
        std::multiset<Edge> uses;
        for (const auto& poly : polygons) {
            ASSERT_GE(poly.size(), 3u);
            // A loop that uses each crossed edge once cannot be longer than the cube's 12 edges.
            ASSERT_LE(poly.size(), 12u);
            for (std::size_t m = 0; m < poly.size(); ++m) {
                // The size is added before subtracting 1 because the index is unsigned and would
                // wrap at m = 0.
                const Edge& prev = poly[(m + poly.size() - 1) % poly.size()];
                const Edge& cur = poly[m];
                const Edge& next = poly[(m + 1) % poly.size()];
                uses.insert(cur);
                const auto p = midpoint(cur);
                // The cross product of the incoming and outgoing sides gives the side the loop
                // turns to. In case 1, at edge (0,2) coming from (0,4) and going to (0,1), it is
                // (-0.25, -0.25, -0.25). The direction to negative corner 0 is (0, -0.5, 0), so
                // the dot product is 0.125, above 0.
                const auto turn = cross(sub(p, midpoint(prev)), sub(midpoint(next), p));
                const int negCorner = isNegative(u, cur.first) ? cur.first : cur.second;
                EXPECT_GT(dot(turn, sub(corner(negCorner), p)), 0.0)
                    << "vertex (" << cur.first << "," << cur.second << ")";
                // Tubes are exempt because some of their triangle sides run through the inside of
                // the cube, such as the one from (1,5) to (0,2).
                if (!isTube(u)) {
                    bool shareFace = false;
                    for (int f = 0; f < 6; ++f) {
                        shareFace = shareFace || (onFace(cur, f) && onFace(next, f));
                    }
                    EXPECT_TRUE(shareFace);
                }
            }
        }
        for (const Edge& e : crossed) {
            // The six triangles of a tube have 18 corners spread over 6 vertices, so each vertex
            // is used three times.
            EXPECT_EQ(uses.count(e), isTube(u) ? 3u : 1u);
        }
        EXPECT_EQ(entry.polygonCount, isTube(u) ? 6 : polygons.size());
    }
}

// Two cells that share a face see the same corner signs there; their face
// segments must coincide, run in opposite directions, so that the surface is
// closed across the face. Checked for every pair of cases that can meet.
TEST(MetaPolygonTable, NeighbouringCellsAgreeOnEverySharedFace) {
    int pairs = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Faces are numbered in pairs by axis, the low side even and the high side odd. Cell u
        // touches w with its high face, which is the low face of w.
        const int high = 2 * axis + 1;
        const int low = 2 * axis;
        const int bit = 1 << axis;
        for (int u = 0; u < 256; ++u) {
            for (int w = 0; w < 256; ++w) {
                bool compatible = true;
                for (int c : QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(high)]) {
                    // Clearing the axis bit turns a corner of u's high face into the corner of w
                    // at the same place. Along axis 0, corner 3 of u is corner 2 of w.
                    compatible = compatible && isNegative(u, c) == isNegative(w, c & ~bit);
                }
                if (!compatible) {
                    continue;
                }
                ++pairs;
                // Both ends lose the same bit, so the smaller corner stays first and the edges can
                // be compared directly with those of w.
                const auto toLowCell = [bit](const Edge& e) {
                    return Edge{e.first & ~bit, e.second & ~bit};
                };
                // Sets are compared because the order in which a case lists its polygons does not
                // matter here.
                std::set<std::pair<Edge, Edge>> fromA;
                for (const auto& [a, b] : faceSegments(u, high)) {
                    fromA.insert({toLowCell(b), toLowCell(a)}); // reversed
                }
                const auto segB = faceSegments(w, low);
                const std::set<std::pair<Edge, Edge>> fromB(segB.begin(), segB.end());
                ASSERT_EQ(fromA, fromB) << "axis " << axis << " cases " << u << " / " << w;
            }
        }
    }
    // The shared face fixes four of w's corners and leaves four free, so each u meets 16 cases on
    // each axis. The count shows that no pair was skipped.
    EXPECT_EQ(pairs, 3 * 256 * 16);
}

TEST(MetaPolygonTable, TellingRowsAreAsGiven) {
    using Loop = std::vector<Edge>;
    // Compares loops with their direction but regardless of start vertex and polygon order,
    // whereas edgeSets below ignores the direction as well.
    const auto loopsOf = [](int u) {
        std::set<Loop> loops;
        for (const auto& poly : polygonsOf(u)) {
            loops.insert(canonical(poly));
        }
        return loops;
    };
    const auto edgeSets = [](int u) {
        std::set<std::set<Edge>> sets;
        for (const auto& poly : polygonsOf(u)) {
            sets.insert(std::set<Edge>(poly.begin(), poly.end()));
        }
        return sets;
    };

    EXPECT_EQ(loopsOf(1), (std::set<Loop>{canonical({{0, 4}, {0, 2}, {0, 1}})}));

    // Corners 1 and 2 joined across face 4: one hexagon.
    EXPECT_EQ(edgeSets(6),
              (std::set<std::set<Edge>>{{{0, 1}, {1, 3}, {1, 5}, {0, 2}, {2, 3}, {2, 6}}}));
    // Corners 3 and 4 are opposite like those of case 36, yet they are cut off by two separate
    // triangles.
    EXPECT_EQ(edgeSets(24),
              (std::set<std::set<Edge>>{{{0, 4}, {4, 5}, {4, 6}}, {{1, 3}, {2, 3}, {3, 7}}}));
    EXPECT_EQ(edgeSets(60), (std::set<std::set<Edge>>{{{0, 2}, {0, 4}, {1, 3}, {1, 5}},
                                                      {{2, 6}, {4, 6}, {3, 7}, {5, 7}}}));
    // Corners 0, 3, 5 and 6 are negative, so every edge is crossed and a single loop runs through
    // all 12.
    ASSERT_EQ(polygonsOf(105).size(), 1u);
    EXPECT_EQ(polygonsOf(105)[0].size(), 12u);

    // Both tube cases cross the same six edges and must list them in this order. Swapping the
    // signs reverses each triangle, which is why the two lists below differ only in direction.
    const std::vector<Edge> tubeVertices{{1, 5}, {4, 5}, {5, 7}, {0, 2}, {2, 6}, {2, 3}};
    const std::vector<Loop> tube36{{{4, 5}, {1, 5}, {0, 2}}, {{0, 2}, {1, 5}, {2, 3}},
                                   {{2, 6}, {4, 5}, {0, 2}}, {{5, 7}, {4, 5}, {2, 6}},
                                   {{2, 3}, {5, 7}, {2, 6}}, {{1, 5}, {5, 7}, {2, 3}}};
    const std::vector<Loop> tube219{{{1, 5}, {4, 5}, {0, 2}}, {{1, 5}, {0, 2}, {2, 3}},
                                    {{4, 5}, {2, 6}, {0, 2}}, {{4, 5}, {5, 7}, {2, 6}},
                                    {{5, 7}, {2, 3}, {2, 6}}, {{5, 7}, {1, 5}, {2, 3}}};
    for (const auto& [u, expected] : {std::pair{36, tube36}, std::pair{219, tube219}}) {
        const QxMetaPolygonCase& entry = table().entry(u);
        std::vector<Edge> vertices;
        for (int n = 0; n < entry.vertexCount; ++n) {
            vertices.emplace_back(entry.edges[static_cast<std::size_t>(n)][0],
                                  entry.edges[static_cast<std::size_t>(n)][1]);
        }
        EXPECT_EQ(vertices, tubeVertices);
        // Compared without canonical, so the start vertices and the triangle order must match too.
        EXPECT_EQ(polygonsOf(u), expected);
    }

    // With all corners of one sign no edge is crossed, so there is neither a vertex nor a polygon.
    EXPECT_EQ(table().entry(0).vertexCount, 0);
    EXPECT_EQ(table().entry(255).polygonCount, 0);
}
