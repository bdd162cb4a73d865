/*
 * Subdivides small meshes with subdivideMeshTriangles and compares the result with the triangles
 * read beforehand. A test takes a snapshot of the mesh first, because the call rewrites the mesh
 * in place, then checks the piece counts and usually passes snapshot, mesh and result to
 * expectWeightsReproduceCorners. That check rebuilds each corner from the returned weights, so it
 * ties together the three outputs: weights, counts and new faces. The cases cover an empty
 * selection, neighbours cut along, plain mode, obtuse triangles, a tie between diagonals, a
 * selection of the wrong size and curved midpoints.
 */
#include "mesh/QxMeshTriangleSubdivision.h"

#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Copies the corners out in face order. The copy does not follow later changes to the mesh, so it
// must be taken before subdividing if the old triangles are needed.
std::vector<Qx3DTriangle> triangleSubdivisionTrianglesOf(const QxTriangleMesh& mesh) {
    std::vector<Qx3DTriangle> out(static_cast<std::size_t>(mesh.getFaceCount()));
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        mesh.getTriangle(i, out[static_cast<std::size_t>(i)]);
    }
    return out;
}

// The default tolerance suits coordinates that differ only by double rounding; halves and small
// integers, as used here, stay well within it.
bool near(const Qx3DPoint& a, const Qx3DPoint& b, double t = 1e-12) {
    return a.equals(b, t);
}

// Triangle 0 = (0, 1, 2) with a neighbour across each of its edges.
std::unique_ptr<QxTriangleMesh> makeSubdivisionCentreWithNeighbours() {
    // Each neighbour runs through the shared edge in the opposite direction, for example (1, 0, 3)
    // against edge 0-1 of the centre, so all four faces have the same orientation, towards +z. The
    // outer edges have no neighbour.
    return std::unique_ptr<QxTriangleMesh>(
        makeMesh({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, -2, 0}, {3, 2, 0}, {-1, 2, 0}},
                 {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}, {0, 2, 5}}));
}

// The weights a and b hold three entries per piece, one per corner, and belong to source corners 0
// and 1; corner 2 gets 1 - a - b. The counts hold one entry per source triangle, and the pieces
// follow one another in source order.
struct SubdivisionResult {
    std::vector<float> a;
    std::vector<float> b;
    std::vector<std::int32_t> counts;
};

// The two flags come in the opposite order to subdivideMeshTriangles: here neighbours precedes
// approximate, so that most tests can leave out the curved mode and its angle. The success check
// is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
SubdivisionResult subdivide(QxTriangleMesh& mesh, const std::vector<bool>& selection,
                            bool neighbours, bool approximate = false, double angle = 60.0) {
    SubdivisionResult r;
    EXPECT_TRUE(subdivideMeshTriangles(mesh, r.a, r.b, r.counts, selection, approximate, neighbours,
                                       angle));
    return r;
}

// Every corner of every piece is the barycentric combination of its source
// triangle's corners that the weights give.
void expectWeightsReproduceCorners(const std::vector<Qx3DTriangle>& sources,
                                   const QxTriangleMesh& mesh, const SubdivisionResult& r) {
    // These sizes must hold before the loops start, since counts is indexed by source and the
    // weights by 3 * piece + corner. ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(r.counts.size(), sources.size());
    ASSERT_EQ(r.a.size(), static_cast<std::size_t>(3 * mesh.getFaceCount()));
    // Runs on across all sources and is not reset for each one. With counts 4, 2, 2, 2 the pieces
    // of source 1 are faces 4 and 5, whose weights start at indices 12 and 15.
    int piece = 0;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const Qx3DTriangle& src = sources[s];
        for (int n = 0; n < r.counts[s]; ++n, ++piece) {
            Qx3DTriangle t;
            mesh.getTriangle(piece, t);
            for (int c = 0; c < 3; ++c) {
                const double a = r.a[static_cast<std::size_t>(3 * piece + c)];
                const double b = r.b[static_cast<std::size_t>(3 * piece + c)];
                // Weights (0.5, 0.5) give the midpoint of edge 0, (0, 0.5) that of edge 1 and
                // (0.5, 0) that of edge 2; (0, 0) is corner 2 itself.
                const Qx3DPoint expected =
                    a * src.getVertex0() + b * src.getVertex1() + (1 - a - b) * src.getVertex2();
                Qx3DPoint corner;
                t.getVertex(corner, c);
                EXPECT_TRUE(near(corner, expected)) << "source " << s << " piece " << n;
            }
        }
    }
}

// Half the length of the cross product, so the value is positive whichever way the triangle is
// oriented.
double area(const Qx3DTriangle& t) {
    return 0.5 * Qx3DPoint::cross(t.getVertex1() - t.getVertex0(), t.getVertex2() - t.getVertex0())
                     .length();
}

} // namespace

TEST(TriangleSubdivision, NothingSelectedCopiesEveryTriangle) {
    auto mesh = makeSubdivisionCentreWithNeighbours();
    const auto before = triangleSubdivisionTrianglesOf(*mesh);
    // Neighbour mode is on, yet without a selected triangle there is no edge to cut, so each
    // source yields exactly one piece.
    const SubdivisionResult r = subdivide(*mesh, std::vector<bool>(4, false), true);
    EXPECT_EQ(r.counts, (std::vector<std::int32_t>{1, 1, 1, 1}));
    const auto after = triangleSubdivisionTrianglesOf(*mesh);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            Qx3DPoint p, q;
            before[i].getVertex(p, c);
            after[i].getVertex(q, c);
            // Compared exactly, not with near(): an uncut triangle must keep its coordinates
            // unchanged and its corners in the same order.
            EXPECT_TRUE(p == q);
        }
    }
    expectWeightsReproduceCorners(before, *mesh, r);
}

TEST(TriangleSubdivision, SelectedTriangleWithNeighboursGivesFourAndTwo) {
    auto mesh = makeSubdivisionCentreWithNeighbours();
    const auto before = triangleSubdivisionTrianglesOf(*mesh);
    const SubdivisionResult r = subdivide(*mesh, {true, false, false, false}, true);
    // Cutting the centre's three edges puts one midpoint on the inner edge of each neighbour. A
    // neighbour with one cut edge falls into two pieces, which gives 4 + 2 + 2 + 2 = 10 faces.
    EXPECT_EQ(r.counts, (std::vector<std::int32_t>{4, 2, 2, 2}));
    EXPECT_EQ(mesh->getFaceCount(), 10);
    // The three midpoints are shared: 6 corners + 3 midpoints, no hanging vertex.
    EXPECT_EQ(mesh->getVertexCount(), 9);
    expectWeightsReproduceCorners(before, *mesh, r);
    // Area is kept and the pieces keep the source orientation (+z).
    for (const Qx3DTriangle& t : triangleSubdivisionTrianglesOf(*mesh)) {
        // A z above zero means the piece is counterclockwise seen from +z. Zero would also fail,
        // so a piece collapsed to a line is caught too.
        EXPECT_GT(
            Qx3DPoint::cross(t.getVertex1() - t.getVertex0(), t.getVertex2() - t.getVertex0()).z,
            0.0);
    }
}

TEST(TriangleSubdivision, PlainModeCutsOnlyEdgesBetweenSelectedTriangles) {
    auto mesh = makeSubdivisionCentreWithNeighbours();
    const auto before = triangleSubdivisionTrianglesOf(*mesh);
    // All four are selected, but the centre alone has three inner edges. The counts therefore
    // match those of neighbour mode with only the centre selected.
    const SubdivisionResult r = subdivide(*mesh, std::vector<bool>(4, true), false);
    // Border edges stay whole: the neighbours are cut only on their inner edge.
    EXPECT_EQ(r.counts, (std::vector<std::int32_t>{4, 2, 2, 2}));
    expectWeightsReproduceCorners(before, *mesh, r);
    EXPECT_TRUE(mesh->isLocked());

    // A lone triangle has only border edges.
    std::unique_ptr<QxTriangleMesh> lone(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    const SubdivisionResult single = subdivide(*lone, {true}, false);
    EXPECT_EQ(single.counts, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(lone->getFaceCount(), 1);
}

TEST(TriangleSubdivision, ObtuseTriangleIsSplitFromItsLongestEdgesMidpoint) {
    // The obtuse corner in each of the three positions.
    const std::vector<std::vector<Qx3DPoint>> cases = {
        {{0, 0, 0}, {4, 0, 0}, {2, 0.5, 0}}, // corner 2 obtuse, longest edge 0
        {{2, 0.5, 0}, {0, 0, 0}, {4, 0, 0}}, // corner 0 obtuse, longest edge 1
        {{4, 0, 0}, {2, 0.5, 0}, {0, 0, 0}}, // corner 1 obtuse, longest edge 2
    };
    // The area is 0.5 * 4 * 0.5 = 1 in all three cases, and edge i runs from corner i to the next
    // one. Only the numbering turns, so a split that treats one corner position differently shows
    // up here.
    for (const auto& corners : cases) {
        std::unique_ptr<QxTriangleMesh> mesh(makeMesh(corners, {{0, 1, 2}}));
        const auto before = triangleSubdivisionTrianglesOf(*mesh);
        // Neighbour mode also cuts border edges: this lone triangle gives four pieces, while plain
        // mode leaves a lone triangle whole.
        const SubdivisionResult r = subdivide(*mesh, {true}, true);
        ASSERT_EQ(r.counts, (std::vector<std::int32_t>{4}));
        expectWeightsReproduceCorners(before, *mesh, r);
        const Qx3DPoint longestMidpoint(2, 0, 0);
        double total = 0;
        for (const Qx3DTriangle& t : triangleSubdivisionTrianglesOf(*mesh)) {
            const bool hasIt = near(t.getVertex0(), longestMidpoint) ||
                               near(t.getVertex1(), longestMidpoint) ||
                               near(t.getVertex2(), longestMidpoint);
            // In the usual split into four, the piece at the corner opposite an edge does not
            // touch that edge's midpoint. Requiring the point in every piece therefore tells the
            // fan from the usual split.
            EXPECT_TRUE(hasIt);
            total += area(t);
        }
        EXPECT_NEAR(total, area(before[0]), 1e-12);
    }
}

TEST(TriangleSubdivision, EqualDiagonalsTakeTheSecondDiagonal) {
    // Triangle 0: c0 = (-1, 0), c1 = (0, 1), c2 = (1, 0): the quadrilateral left
    // by cutting edges 0 and 1 has two diagonals of equal length.
    std::unique_ptr<QxTriangleMesh> mesh(
        makeMesh({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 1, 0}, {1, 1, 0}},
                 {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}}));
    // Plain mode with all three selected cuts edges 0 and 1, which have neighbours, and leaves
    // border edge 2 whole. The midpoints are M0 = (-0.5, 0.5) and M1 = (0.5, 0.5), so c0-M1 and
    // c2-M0 both have squared length 2.5. The expected pieces use c0-M1.
    const SubdivisionResult r = subdivide(*mesh, {true, true, true}, false);
    ASSERT_EQ(r.counts[0], 3);
    // (c1, M1, M0), then (M0, M1, c0), (c2, c0, M1).
    const std::vector<float> a = {0, 0, 0.5f, 0.5f, 0, 1, 0, 1, 0};
    const std::vector<float> b = {1, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0.5f};
    // Three pieces of three corners make nine entries; the later ones belong to triangles 1 and 2.
    // Exact comparison works because 0, 0.5 and 1 are exact in float.
    EXPECT_EQ(std::vector<float>(r.a.begin(), r.a.begin() + 9), a);
    EXPECT_EQ(std::vector<float>(r.b.begin(), r.b.begin() + 9), b);
}

TEST(TriangleSubdivision, MismatchedSelectionIsRefused) {
    auto mesh = makeSubdivisionCentreWithNeighbours();
    std::vector<float> a{1.0f};
    std::vector<float> b;
    // A value no subdivision of this mesh would leave behind, so a refused call that had written
    // its counts would be noticed.
    std::vector<std::int32_t> counts{7};
    for (const std::vector<bool>& selection :
         {std::vector<bool>{}, std::vector<bool>(3, true), std::vector<bool>(5, true)}) {
        // The mesh has four faces, so the empty, shorter and longer selections all fail to match.
        // A refusal must leave both the mesh and the counts as they were.
        EXPECT_FALSE(subdivideMeshTriangles(*mesh, a, b, counts, selection, false, true, 60.0));
        EXPECT_EQ(mesh->getFaceCount(), 4);
        EXPECT_EQ(counts, (std::vector<std::int32_t>{7}));
    }
}

TEST(TriangleSubdivision, CurvedModeLiftsMidpointsTowardsTheSmoothSurface) {
    // A regular octahedron smoothed at 90 degrees (its faces bend by 70.5):
    // the corner normals point outwards from the centre, so the curved
    // midpoints lie farther out than the plain ones (sqrt(0.5) from the
    // centre), about 0.925, but inside the unit sphere.
    std::unique_ptr<QxTriangleMesh> mesh(makeMesh(
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
        {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}}));
    // The default 60 degrees is below the bend of 70.5, hence the explicit 90. The surface is
    // closed, so even in plain mode each edge lies between two selected triangles and every face
    // gives four pieces.
    const SubdivisionResult r = subdivide(*mesh, std::vector<bool>(8, true), false, true, 90.0);
    EXPECT_EQ(r.counts, std::vector<std::int32_t>(8, 4));
    // Eight faces share 8 * 3 / 2 = 12 edges, so 6 corners and 12 midpoints make 18 vertices when
    // no midpoint is duplicated.
    EXPECT_EQ(mesh->getVertexCount(), 18);
    EXPECT_TRUE(mesh->isClosed());
    for (const auto& v : mesh->getVertices()) {
        const double radius = v->length();
        ASSERT_TRUE(std::isfinite(radius));
        // The original corners lie at distance 1 and are passed over. The finiteness check has to
        // come first, because a NaN radius would fail this comparison and slip through.
        if (radius < 0.999) {
            EXPECT_NEAR(radius, 0.925, 0.01);
        }
    }
}
