/*
 * These GoogleTest cases build small triangle meshes from literal points and index triples, run
 * the mesh services on them and compare the results with geometry worked out independently or with
 * recorded digests. The first group checks corner normals: smoothing by crease angle, the angle
 * table and equality to the bit. The second checks queries on corners, volume, borders, edge
 * splits and selections. The third drives removal and addition of faces through an undo record
 * owned by the test, set valid first, then applied, undone and redone against a snapshot taken
 * beforehand. The anonymous-namespace helpers make the meshes and check the links between edges,
 * faces and corners.
 */
#include "figures/trimesh/QxMeshNormals.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxPointList.h"
#include "tests/figures/mesh_snapshot.h"
#include "tests/support/test_digest.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using MeshServicesTri = std::array<int, 3>;

// Splits the index triples into the three parallel arrays that build takes. The accepted list is
// not looked at here, so a test that depends on the number of triangles has to ask the mesh
// itself.
std::unique_ptr<QxTriangleMeshShape> makeMesh(const std::vector<Qx3DPoint>& points,
                                              const std::vector<MeshServicesTri>& tris) {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    std::vector<std::int32_t> c0, c1, c2;
    for (const MeshServicesTri& t : tris) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    mesh->build(accepted, points, c0, c1, c2);
    return mesh;
}

// The index of a point is x + 2y + 4z, so point 6 is (0, 1, 1). The triangles below and the
// expected values in the cube tests rely on this order.
const std::vector<Qx3DPoint> meshServicesCubePoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
// Outward unit cube, two triangles per side.
const std::vector<MeshServicesTri> cubeTris = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                   {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                   {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

// An n x n grid of squares in z = 0, each split into two triangles.
std::unique_ptr<QxTriangleMeshShape> meshServicesMakeGrid(int n) {
    // Points go row by row, n + 1 to a row. All coordinates are small whole numbers, so the grid
    // itself brings in no rounding.
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i, j, 0);
    std::vector<MeshServicesTri> tris;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // With n = 3, square (1, 1) has a = 5, b = 6, c = 9, d = 10 and yields triangles 8 and
            // 9. In general square (i, j) owns triangles 2(jn + i) and the next one; later tests
            // pick triangles by these numbers. Both run counterclockwise seen from above, which
            // gives the normal (0, 0, 1).
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            tris.push_back({a, b, d});
            tris.push_back({a, d, c});
        }
    }
    return makeMesh(points, tris);
}

// The buffer holds nine floats per triangle, three for each corner: corner 1 of triangle 2 starts
// at float 9 * 2 + 3 * 1 = 21.
Qx3DPoint cornerNormal(const float* normals, int t, int k) {
    const float* p = normals + 9 * t + 3 * k;
    return Qx3DPoint(p[0], p[1], p[2]);
}

// The reference value for an unsmoothed corner, taken from the triangle's own geometry and not
// from the normals buffer under test.
Qx3DPoint faceNormal(const QxTriangleMesh& mesh, int t) {
    Qx3DTriangle tri;
    mesh.getTriangle(t, tri);
    return tri.getNormal().normalized();
}

// The tolerance is absolute and applies to each component, not to the distance between the points.
void meshServicesExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Every edge's faces hold it, and corner k of each face is the start of edge k.
void expectConsistent(const QxTriangleMesh& mesh) {
    // A fatal assertion in a void helper returns from the helper alone, so a missing faceA ends
    // this check before the pointer is used, while the calling test runs on.
    for (const auto& e : mesh.getEdges()) {
        ASSERT_NE(e->faceA, nullptr);
        EXPECT_TRUE(std::find(e->faceA->edges.begin(), e->faceA->edges.end(), e.get()) !=
                    e->faceA->edges.end());
        if (e->faceB) {
            EXPECT_TRUE(std::find(e->faceB->edges.begin(), e->faceB->edges.end(), e.get()) !=
                        e->faceB->edges.end());
        }
    }
    // faceA walks its edge from vertexA to vertexB and faceB walks it the other way. The end of
    // edge k, which is corner k + 1, is therefore vertexB for faceA and vertexA for faceB.
    for (const auto& f : mesh.getFaces())
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(QxTriangleMesh::getFaceCorner(f.get(), (k + 1) % 3),
                      f->edges[k]->faceA == f.get() ? f->edges[k]->vertexB : f->edges[k]->vertexA);
}

} // namespace

// ---- normals ----------------------------------------------------------------

TEST(MeshNormals, FlatGridHasThePlaneNormalEverywhere) {
    // 6 x 6 squares make 72 triangles, hence the 9 * 72 = 648 floats expected below.
    auto mesh = meshServicesMakeGrid(6);
    std::unique_ptr<float[]> normals;
    std::uint32_t count = 0;
    computeMeshNormals(*mesh, normals, count, 60.0);
    ASSERT_EQ(count, 9u * 72u);
    for (std::uint32_t i = 0; i < count; i += 3)
        meshServicesExpectNear(Qx3DPoint(normals[i], normals[i + 1], normals[i + 2]), Qx3DPoint(0, 0, 1), 1e-6);
    // Face tags must read 0 once the normals are done, so a computation that marks faces has to
    // clear its marks again.
    for (const auto& f : mesh->getFaces())
        EXPECT_EQ(f->tag, 0);
}

// Neighbouring sides of a cube meet at 90 degrees. A limit of 60 keeps those edges sharp, a limit
// of 95 smooths over them.
TEST(MeshNormals, CubeCreasesKeepFaceNormalsUnlessTheAngleIsWide) {
    auto mesh = makeMesh(meshServicesCubePoints, cubeTris);
    std::unique_ptr<float[]> normals;
    std::uint32_t count = 0;
    computeMeshNormals(*mesh, normals, count, 60.0);
    for (int t = 0; t < 12; ++t)
        for (int k = 0; k < 3; ++k)
            meshServicesExpectNear(cornerNormal(normals.get(), t, k), faceNormal(*mesh, t), 1e-6);

    // 95 degrees: one normal per vertex, the angle-weighted mean of its three
    // sides, which is the diagonal direction at every cube corner.
    computeMeshNormals(*mesh, normals, count, 95.0);
    // Where a side's diagonal ends in a corner, its two triangles bring 45 degrees each, which
    // together weigh as much as one triangle's 90. The three sides thus count equally however they
    // are split, and the mean is the diagonal.
    for (int t = 0; t < 12; ++t) {
        for (int k = 0; k < 3; ++k) {
            QxTriangleMeshVertex* c[3];
            getMeshTriangleCorners(*mesh, t, c[0], c[1], c[2]);
            // The direction from the cube's centre: corner (1, 1, 1) gives (0.5, 0.5, 0.5), about
            // 0.577 in each component once normalized.
            const Qx3DPoint diagonal =
                Qx3DPoint(c[k]->x - 0.5, c[k]->y - 0.5, c[k]->z - 0.5).normalized();
            meshServicesExpectNear(cornerNormal(normals.get(), t, k), diagonal, 2e-3);
        }
    }
}

TEST(MeshNormals, DegenerateTriangleAndEmptyMesh) {
    // A collinear triangle joined to a proper one: its corners get zero, no NaN.
    auto mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{0, 1, 3}, {1, 2, 3}});
    std::unique_ptr<float[]> normals;
    std::uint32_t count = 0;
    computeMeshNormals(*mesh, normals, count, 60.0);
    ASSERT_EQ(count, 18u);
    for (std::uint32_t i = 0; i < count; ++i)
        EXPECT_FALSE(std::isnan(normals[i]));

    QxTriangleMeshShape empty;
    // The count still holds 18 from the first mesh, so an empty mesh has to set it to 0 and not
    // just return.
    computeMeshNormals(empty, normals, count, 60.0);
    EXPECT_EQ(count, 0u);
}

TEST(MeshNormals, GentleFanSmoothsAcrossBorders) {
    // A fan of four triangles around the origin, bent 20 degrees each step,
    // open at both ends: every centre corner shares one normal.
    std::vector<Qx3DPoint> points = {{0, 0, 0}};
    // Five rim points at -40, -20, 0, 20 and 40 degrees. Triangles list the origin first, so
    // corner 0 is the centre corner in each of them.
    for (int i = 0; i <= 4; ++i) {
        const double a = (i - 2) * 20.0 * M_PI / 180.0;
        points.emplace_back(std::cos(a), 0.3 * i, std::sin(a));
    }
    auto mesh = makeMesh(points, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}});
    std::unique_ptr<float[]> normals;
    std::uint32_t count = 0;
    computeMeshNormals(*mesh, normals, count, 60.0);
    // The centre corner of the first triangle serves as reference; if the group broke at some
    // spoke, the triangles beyond it would differ from it.
    const Qx3DPoint first = cornerNormal(normals.get(), 0, 0);
    for (int t = 1; t < 4; ++t)
        meshServicesExpectNear(cornerNormal(normals.get(), t, 0), first, 1e-6);
    // At zero degrees nothing merges: each corner has its face normal.
    computeMeshNormals(*mesh, normals, count, 0.0);
    for (int t = 0; t < 4; ++t)
        meshServicesExpectNear(cornerNormal(normals.get(), t, 0), faceNormal(*mesh, t), 1e-6);
}

TEST(MeshNormals, ClosedFanWithOneCreaseSharesOneNormal) {
    // Six triangles around the origin on a rim whose height rises and falls
    // once around (a parabola in the angle): gentle bends everywhere except
    // at the spoke to rim point 0, where the two ends of the parabola meet.
    std::vector<Qx3DPoint> points = {{0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3.0;
        // The height is 0 at rim point 0, about 0.278 at point 1, 0.444 at point 2 and 0.5 at
        // point 3, then falls the same way. The slope jumps from falling to rising at point 0, and
        // this makes the crease.
        points.emplace_back(std::cos(a), std::sin(a), 0.5 * a * (2.0 * M_PI - a) / (M_PI * M_PI));
    }
    std::vector<MeshServicesTri> tris;
    // The modulo closes the fan: the last triangle is {0, 6, 1} and shares the spoke to rim point
    // 0 with the first.
    for (int i = 0; i < 6; ++i)
        tris.push_back({0, 1 + i, 1 + (i + 1) % 6});
    auto mesh = makeMesh(points, tris);
    // The dot product of two unit vectors can pass 1 by a rounding step, and acos would then
    // return NaN, hence the clamp.
    auto angle = [&](int a, int b) {
        return std::acos(std::clamp(Qx3DPoint::dot(faceNormal(*mesh, a), faceNormal(*mesh, b)),
                                    -1.0, 1.0)) *
               180.0 / M_PI;
    };
    // Despite its name this collects the largest of the five ordinary bends, the one that the
    // crease has to exceed.
    double gentlest = 0.0;
    for (int i = 0; i < 5; ++i)
        gentlest = std::max(gentlest, angle(i, i + 1));
    const double crease = angle(5, 0);
    // The gap of more than one degree keeps the limit chosen below at least half a degree away
    // from both the bends and the crease.
    ASSERT_GT(crease, gentlest + 1.0);
    std::unique_ptr<float[]> normals;
    std::uint32_t count = 0;
    // With the limit midway, only the spoke between triangles 5 and 0 counts as a crease. Those
    // two are still joined the long way round through 1, 2, 3 and 4, so one crease in a closed fan
    // does not divide it.
    computeMeshNormals(*mesh, normals, count, (crease + gentlest) / 2.0);
    for (int start = 0; start < 6; ++start) {
        // Whichever corner a worker starts from, the group is the whole fan.
        const Qx3DPoint n0 = cornerNormal(normals.get(), 0, 0);
        meshServicesExpectNear(cornerNormal(normals.get(), start, 0), n0, 1e-6);
    }
    // The angle-weighted mean of all six face normals (the table's angles are
    // good to about 1e-3).
    Qx3DPoint sum(0, 0, 0);
    // Each face normal is weighted by the triangle's angle at the origin, measured between its two
    // sides that leave vertex 0. Here acos is exact, whereas the code under test uses a table, so
    // the comparison below allows 2e-3.
    for (int t = 0; t < 6; ++t) {
        Qx3DTriangle tri;
        mesh->getTriangle(t, tri);
        const Qx3DPoint u = (tri.getVertex1() - tri.getVertex0()).normalized();
        const Qx3DPoint v = (tri.getVertex2() - tri.getVertex0()).normalized();
        const double w = std::acos(Qx3DPoint::dot(u, v));
        const Qx3DPoint n = faceNormal(*mesh, t);
        sum += Qx3DPoint(n.x * w, n.y * w, n.z * w);
    }
    meshServicesExpectNear(cornerNormal(normals.get(), 3, 0), sum.normalized(), 2e-3);
}

// The corner-angle table: six-digit acos values at the 256 grid cosines,
// linear between them, clamped outside [-1, 1].
TEST(MeshNormals, CornerAnglesComeFromTheTable) {
    struct Row {
        double cosine;
        float angle;
    };
    // 256 entries have 255 gaps between them, so the cosines are 2 / 255, about 0.00784, apart.
    const double step = 2.0 / 255.0;
    const Row rows[] = {
        {-1.0, 3.14159f},
        {-1.0 + step, 3.01627f},
        {1.0 - step, 0.125327f},
        {1.0, 0.0f},
        // Halfway between entries 0 and 1, and between entries 254 and 255.
        {-1.0 + step / 2, static_cast<float>((3.14159 + 3.01627) / 2)},
        {1.0 - step / 2, static_cast<float>(0.125327 / 2)},
        // Cosines a rounding step outside the range are clamped.
        {-1.0000001, 3.14159f},
        {1.0000001, 0.0f},
    };
    // The halfway rows tell interpolation from a true acos: between entries 0 and 1 the table must
    // give about 3.0789, while acos of that cosine is about 3.0530.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cosine);
        EXPECT_NEAR(lookupCornerAngle(r.cosine), r.angle, 2e-6);
    }
    // Between the grid points the table stays within its interpolation error
    // of acos (it grows towards the ends of the range).
    for (int i = 0; i <= 1000; ++i) {
        // The test keeps to -0.9 to 0.9 because acos bends ever more sharply towards the ends. At
        // 0.9 linear interpolation is off by roughly 8e-5, within the bound of 2e-4; close to 1 it
        // would be off by hundredths.
        const double c = -0.9 + 1.8 * i / 1000.0;
        EXPECT_NEAR(lookupCornerAngle(c), std::acos(c), 2e-4) << c;
    }
}

// A wavy closed surface of about 20 k triangles with creases of every angle:
// each worker count gives the same normals, to the bit.
TEST(MeshNormals, OneAndManyThreadsGiveBitIdenticalNormals) {
    std::vector<Qx3DPoint> points;
    std::vector<MeshServicesTri> tris;
    const int rings = 70, slices = 140;
    for (int i = 0; i <= rings; ++i) {
        const double theta = 3.14159265358979 * i / rings;
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * 3.14159265358979 * j / slices;
            // Soft waves from the sines, plus a bump of 0.8 on scattered grid points whose pattern
            // number divides by 11. The bumps give steep creases next to gentle ones.
            const double r = 10.0 + 0.6 * std::sin(7.0 * phi) * std::sin(5.0 * theta) +
                             ((i * 31 + j * 17) % 11 == 0 ? 0.8 : 0.0);
            points.emplace_back(r * std::sin(theta) * std::cos(phi),
                                r * std::sin(theta) * std::sin(phi), r * std::cos(theta));
        }
    }
    // The modulo joins the last slice to the first, so there is no seam with doubled points.
    auto at = [&](int i, int j) { return i * slices + (j % slices); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < slices; ++j) {
            tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    const auto mesh = makeMesh(points, tris);
    // The list has 70 * 140 * 2 = 19600 triangles, 280 of which have two corners at a pole. The
    // bound holds with or without those narrow ones and makes sure there is enough work to share
    // out.
    ASSERT_GT(mesh->getFaceCount(), 19000);

    // From 0, where bent edges stay sharp, to 180, where no crease is wide enough to stop the
    // smoothing.
    for (double angle : {0.0, 20.0, 60.0, 180.0}) {
        SCOPED_TRACE(angle);
        std::unique_ptr<float[]> one, many;
        std::uint32_t oneCount = 0, manyCount = 0;
        {
            // The braces end this limit before the next one begins, so the two runs do not
            // overlap.
            const QxParallelTeam::ScopedLimit limit(1);
            computeMeshNormals(*mesh, one, oneCount, angle);
        }
        {
            const QxParallelTeam::ScopedLimit limit(7);
            computeMeshNormals(*mesh, many, manyCount, angle);
        }
        ASSERT_EQ(oneCount, manyCount);
        // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here. The equal
        // counts asserted above keep the comparison inside both buffers.
        EXPECT_EQ(std::memcmp(one.get(), many.get(), oneCount * sizeof(float)), 0);
    }
}

// The normals' bits, pinned by digests recorded with the scalar arithmetic and
// the fan walk at every corner: meshes of odd and even triangle counts,
// degenerate triangles (a repeated position, collinear corners, sides at the
// 1e-12 length guard), tiny and huge coordinates, closed smooth fans, a hole,
// and two closed fans that meet at one vertex. Set KM_PRINT_MESH_DIGESTS=1 to
// print them for recording.
TEST(MeshNormals, NormalsKeepTheirBits) {
    // One mesh with its crease limit and the digest expected for it; the name labels failures and
    // printed digests.
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        std::vector<MeshServicesTri> tris;
        double angle;
        std::uint64_t digest;
    };
    // A wavy strip of `quads` quads (two triangles each), with one extra
    // triangle when `odd`.
    auto strip = [](int quads, bool odd, double scale) {
        // Each step along the strip adds two points, so quad i uses points 2i to 2i + 3. A strip
        // has 2 * quads triangles, plus one if odd: 41 quads give 83.
        std::vector<Qx3DPoint> points;
        for (int i = 0; i <= quads; ++i)
            for (int j = 0; j < 2; ++j)
                points.emplace_back(scale * i, scale * (j + 0.3 * std::sin(1.7 * i)),
                                    scale * 0.4 * std::sin(0.9 * i + 2.1 * j));
        std::vector<MeshServicesTri> tris;
        for (int i = 0; i < quads; ++i) {
            const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            tris.push_back({a, c, d});
            tris.push_back({a, d, b});
        }
        if (odd) {
            points.emplace_back(scale * (quads + 0.5), scale * 2.5, scale * 0.25);
            const int last = 2 * quads;
            // The extra triangle runs along the strip's last edge from last + 1 back to last,
            // opposite to the quad before it, so the two share that edge with matching
            // orientation.
            tris.push_back({last, static_cast<int>(points.size()) - 1, last + 1});
        }
        return std::make_pair(points, tris);
    };
    auto [evenPoints, evenTris] = strip(40, false, 1.0);
    auto [oddPoints, oddTris] = strip(41, true, 1.0);
    // Points 1e-9 apart are tiny but still well above the 1e-12 length guard, so these triangles
    // are not degenerate.
    auto [tinyPoints, tinyTris] = strip(9, true, 1e-9);
    auto [hugePoints, hugeTris] = strip(10, false, 1e12);
    // A bumpy closed surface with creases of every angle.
    std::vector<Qx3DPoint> bumpyPoints;
    std::vector<MeshServicesTri> bumpyTris;
    // The same formula as in the thread test on a coarser grid: 30 * 60 * 2 = 3600 triangles.
    const int rings = 30, slices = 60;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j < slices; ++j) {
            const double theta = 3.14159265358979 * i / rings;
            const double phi = 2.0 * 3.14159265358979 * j / slices;
            const double r = 10.0 + 0.6 * std::sin(7.0 * phi) * std::sin(5.0 * theta) +
                             ((i * 31 + j * 17) % 11 == 0 ? 0.8 : 0.0);
            bumpyPoints.emplace_back(r * std::sin(theta) * std::cos(phi),
                                     r * std::sin(theta) * std::sin(phi), r * std::cos(theta));
        }
    auto at = [&](int i, int j) { return i * slices + (j % slices); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < slices; ++j) {
            bumpyTris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            bumpyTris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    // A smooth closed torus, and the same with a hole of four triangles.
    std::vector<Qx3DPoint> torusPoints;
    std::vector<MeshServicesTri> torusTris;
    // 24 * 12 * 2 = 576 triangles. Going round the tube, neighbouring quads bend by about 30
    // degrees, so a limit of 60 smooths across them and a limit of 10 does not.
    const int around = 24, tube = 12;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            const double a = 2.0 * 3.14159265358979 * i / around;
            const double b = 2.0 * 3.14159265358979 * j / tube;
            const double r = 3.0 + std::cos(b);
            torusPoints.emplace_back(r * std::cos(a), r * std::sin(a), std::sin(b));
        }
    // Both indices wrap, which closes the torus in both directions and leaves no border.
    auto ring = [&](int i, int j) { return (i % around) * tube + j % tube; };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            torusTris.push_back({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1)});
            torusTris.push_back({ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)});
        }
    std::vector<MeshServicesTri> holedTris(torusTris.begin(), torusTris.end());
    // Entries 40 to 43 are the triangles of two neighbouring quads, (1, 8) and (1, 9), so they
    // leave a single hole.
    holedTris.erase(holedTris.begin() + 40, holedTris.begin() + 44);
    // Two octahedra that share one vertex: two closed fans meet there.
    std::vector<Qx3DPoint> pinchedPoints = {{0, 0, 0},   {1, 0, 1},   {0, 1, 1},    {-1, 0, 1},
                                            {0, -1, 1},  {0, 0, 2},   {1, 0.2, -1}, {0, 1, -1},
                                            {-1, 0, -1}, {0, -1, -1}, {0, 0, -2}};
    std::vector<MeshServicesTri> pinchedTris;
    // Each pass adds two triangles to the upper octahedron and two to the lower, 16 in all. The
    // corner order is swapped below because that half is mirrored in z. Point 0 ends up with four
    // triangles from each half, and the two groups have no edge in common.
    for (int k = 0; k < 4; ++k) {
        const int a = 1 + k, b = 1 + (k + 1) % 4;
        pinchedTris.push_back({0, b, a});
        pinchedTris.push_back({5, a, b});
        pinchedTris.push_back({0, 5 + a, 5 + b});
        pinchedTris.push_back({10, 5 + b, 5 + a});
    }
    const std::vector<Case> cases = {
        {"torus at 60 degrees", torusPoints, torusTris, 60.0, 0x5933d7a9da5d0a59ull},
        {"torus at 10 degrees", torusPoints, torusTris, 10.0, 0x5c5f0902949d5a25ull},
        {"holed torus at 60 degrees", torusPoints, holedTris, 60.0, 0x4fa617b95621e64full},
        {"pinched octahedra at 180 degrees", pinchedPoints, pinchedTris, 180.0,
         0xc40145431da997fdull},
        {"bumpy at 180 degrees", bumpyPoints, bumpyTris, 180.0, 0x245fa85eb5c230c2ull},
        {"even", evenPoints, evenTris, 60.0, 0x742d777157f591b9ull},
        {"odd", oddPoints, oddTris, 60.0, 0x073b698d73ed5e0dull},
        {"odd at 0 degrees", oddPoints, oddTris, 0.0, 0x684330d764990680ull},
        {"odd at 20 degrees", oddPoints, oddTris, 20.0, 0x9bee388e53b06728ull},
        {"tiny", tinyPoints, tinyTris, 60.0, 0xda504f624c6bd49bull},
        {"huge", hugePoints, hugeTris, 60.0, 0xab6076abf7aad429ull},
        {"bumpy at 30 degrees", bumpyPoints, bumpyTris, 30.0, 0x239694b056dcea85ull},
        // Loose triangles: a repeated position, collinear corners, a side
        // just above and one just below the length guard, a proper one.
        {"degenerate",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0},
          {0, 2, 0}, {1, 2, 0}, {3, 2, 0},
          {0, 4, 0}, {2e-12, 4, 0}, {0, 5, 1},
          {0, 6, 0}, {5e-13, 6, 0}, {0, 7, 1},
          {0, 8, 0}, {1, 8, 0.25}, {0.5, 9, -0.5}},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}},
         60.0,
         0xc79a1209107e4b84ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = makeMesh(c.points, c.tris);
        std::unique_ptr<float[]> normals;
        std::uint32_t count = 0;
        computeMeshNormals(*mesh, normals, count, c.angle);
        ASSERT_EQ(count, 9u * static_cast<std::uint32_t>(mesh->getFaceCount()));
        // The digest starts afresh for each case, so reordering or adding cases leaves the other
        // digests valid. The floats enter in buffer order by their bits, with no tolerance.
        std::uint64_t digest = 14695981039346656037ull;
        for (std::uint32_t i = 0; i < count; ++i)
            test_digest::mix(digest, test_digest::bitsOf(normals[i]));
        // Printing does not replace the check below. That check is not fatal, so one run prints
        // the digests of all cases even when some differ.
        if (std::getenv("KM_PRINT_MESH_DIGESTS") != nullptr)
            std::printf("%s (%d faces): 0x%016llxull\n", c.name, mesh->getFaceCount(),
                        static_cast<unsigned long long>(digest));
        EXPECT_EQ(digest, c.digest);
    }
}

// ---- queries ----------------------------------------------------------------

TEST(MeshQueries, CornersFollowTheEdgeOwnership) {
    auto mesh = makeMesh(meshServicesCubePoints, cubeTris);
    for (int t = 0; t < 12; ++t) {
        QxTriangleMeshVertex *a, *b, *c;
        getMeshTriangleCorners(*mesh, t, a, b, c);
        EXPECT_EQ(a, QxTriangleMesh::getFaceCorner(mesh->getFaces()[t].get(), 0));
        EXPECT_EQ(b, QxTriangleMesh::getFaceCorner(mesh->getFaces()[t].get(), 1));
        EXPECT_EQ(c, QxTriangleMesh::getFaceCorner(mesh->getFaces()[t].get(), 2));
        // faceB of edge 0: corner 0 is its vertexB.
        const auto* e0 = mesh->getFaces()[t]->edges[0];
        // Only triangles that are faceB of their edge 0 reach this check; it covers the case where
        // taking vertexA as the first corner would be wrong.
        if (e0->faceB == mesh->getFaces()[t].get()) {
            EXPECT_EQ(a, e0->vertexB);
        }
    }
    // The same reference goes through all three calls, so the later ones also show that an old
    // element is cleared.
    QxMeshVertexRef ref;
    const QxMeshFaceRef face(mesh->getFaces()[1].get(), mesh.get());
    fromFaceCorner(ref, 2, face);
    EXPECT_EQ(ref.element, QxTriangleMesh::getFaceCorner(face.element, 2));
    EXPECT_EQ(ref.mesh, mesh.get());
    EXPECT_EQ(ref.cachedIndex, -1);
    // Corner numbers run from 0 to 2. For 3 the reference must lose both the element and the mesh
    // it still holds from the call before.
    fromFaceCorner(ref, 3, face);
    EXPECT_EQ(ref.element, nullptr);
    EXPECT_EQ(ref.mesh, nullptr);
    // A face reference without a face must end in a null element as well, although corner 0 is in
    // range.
    fromFaceCorner(ref, 0, QxMeshFaceRef());
    EXPECT_EQ(ref.element, nullptr);
}

TEST(MeshQueries, VolumeAndCentre) {
    auto cube = makeMesh(meshServicesCubePoints, cubeTris);
    double volume = 0.0;
    Qx3DPoint centre;
    ASSERT_TRUE(computeVolume(*cube, volume, centre));
    EXPECT_NEAR(volume, 1.0, 1e-12);
    meshServicesExpectNear(centre, Qx3DPoint(0.5, 0.5, 0.5), 1e-12);

    auto open = meshServicesMakeGrid(2);
    // 7.0 is a marker: a mesh with a border returns false and must leave the volume as it was.
    volume = 7.0;
    EXPECT_FALSE(computeVolume(*open, volume, centre));
    EXPECT_EQ(volume, 7.0);

    // Two coincident layers of a square, folded flat: volume 0, the centroid.
    auto flat = makeMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                         {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}});
    volume = 0.0;
    // A centroid weighted by volume would divide by zero here. The call must still succeed and
    // give the middle of the 2 x 2 square, (1, 1, 0).
    ASSERT_TRUE(computeVolume(*flat, volume, centre));
    EXPECT_NEAR(volume, 0.0, 1e-12);
    meshServicesExpectNear(centre, Qx3DPoint(1, 1, 0), 1e-12);
}

TEST(MeshQueries, BorderPolylines) {
    QxPointList out;
    auto cube = makeMesh(meshServicesCubePoints, cubeTris);
    EXPECT_FALSE(getBorderPolylines(*cube, out, nullptr));
    EXPECT_EQ(out.getSegmentCount(), 0);

    auto single = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // A null triangle list means no filter, so the whole border is returned.
    ASSERT_TRUE(getBorderPolylines(*single, out, nullptr));
    ASSERT_EQ(out.getSegmentCount(), 3);
    EXPECT_TRUE(out.isClosed());

    // A 5 x 5 grid without the squares (1, 1) and (3, 3): two holes apart
    // from each other and from the outer rim.
    auto grid = meshServicesMakeGrid(5);
    std::vector<Qx3DPoint> points;
    for (const auto& v : grid->getVertices())
        points.emplace_back(v->x, v->y, v->z);
    std::vector<std::int32_t> c0, c1, c2;
    grid->getFaceCorners(c0, c1, c2);
    // Turns a triangle number of the full grid into its (column, row): triangles 12 and 13 belong
    // to square 6, which is (1, 1).
    auto square = [](int t) { return std::make_pair(t / 2 % 5, t / 2 / 5); };
    std::vector<MeshServicesTri> kept;
    // Runs parallel to kept, so entry i names the square of triangle i in the new mesh, whose
    // numbers shift once a square is left out.
    std::vector<std::pair<int, int>> keptSquare;
    for (std::size_t t = 0; t < c0.size(); ++t) {
        const auto sq = square(static_cast<int>(t));
        if (sq == std::make_pair(1, 1) || sq == std::make_pair(3, 3))
            continue;
        kept.push_back({c0[t], c1[t], c2[t]});
        keptSquare.push_back(sq);
    }
    auto holed = makeMesh(points, kept);
    ASSERT_TRUE(getBorderPolylines(*holed, out, nullptr));
    EXPECT_EQ(out.getSegmentCount(), 20 + 4 + 4);

    auto trianglesOf = [&](std::pair<int, int> sq) {
        // Square (2, 1) had triangles 14 and 15 in the full grid and has 12 and 13 here, because
        // the two of square (1, 1) are gone.
        std::vector<int> list;
        for (std::size_t i = 0; i < keptSquare.size(); ++i)
            if (keptSquare[i] == sq)
                list.push_back(static_cast<int>(i));
        return list;
    };
    // Square (2, 1) shares an edge with the first hole only.
    const std::vector<int> besideA = trianglesOf({2, 1});
    ASSERT_TRUE(getBorderPolylines(*holed, out, &besideA));
    EXPECT_EQ(out.getSegmentCount(), 4);
    EXPECT_TRUE(out.isClosed());
    // The first hole spans x from 1 to 2 and the second from 3 to 4, so the x range shows that the
    // four segments belong to the right one.
    for (int seg = 0; seg < out.getSegmentCount(); ++seg) {
        EXPECT_EQ(out.getSegment(seg).attribute, 0);
        const Qx3DSegment g = out.getSegment(seg).segment;
        for (const Qx3DPoint& p : {g.getStart(), g.getEnd()}) {
            EXPECT_GE(p.x, 1.0);
            EXPECT_LE(p.x, 2.0);
        }
    }
    // Square (2, 2) meets the holes at corners only: true, nothing listed.
    const std::vector<int> inner = trianglesOf({2, 2});
    // The result tells whether the mesh has a border at all, not whether the filter kept some of
    // it. The closed cube above returns false, this one true.
    ASSERT_TRUE(getBorderPolylines(*holed, out, &inner));
    EXPECT_EQ(out.getSegmentCount(), 0);
}

TEST(MeshQueries, EdgeOppositesAndSplits) {
    auto mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
    int inner = -1, border = -1;
    // The two triangles share one edge, which becomes inner. Border ends as the last of the four
    // edges with a single face; any of them would do.
    for (int e = 0; e < mesh->getEdgeCount(); ++e)
        (mesh->getEdges()[e]->faceB ? inner : border) = e;
    Qx3DSegment segment;
    QxTriangleMeshVertex *a = nullptr, *b = nullptr;
    getEdgeWithOpposites(*mesh, inner, segment, a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE((*a == Qx3DPoint(0, 0, 0) && *b == Qx3DPoint(1, 1, 0)) ||
                (*b == Qx3DPoint(0, 0, 0) && *a == Qx3DPoint(1, 1, 0)));
    EXPECT_TRUE(segment.getStart() == *mesh->getEdges()[inner]->vertexA);
    // Both pointers still hold vertices from the inner edge, so the second one has to be reset to
    // null for an edge with one face.
    getEdgeWithOpposites(*mesh, border, segment, a, b);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);

    // The shared edge at 0.25 from vertexA: measured from corner k in each face.
    std::vector<int> tris, masks;
    std::vector<double> s0, s1, s2;
    collectEdgeSplits(*mesh, {inner}, {0.25}, tris, masks, s0, s1, s2);
    ASSERT_EQ(tris, (std::vector<int>{0, 1}));
    for (int i = 0; i < 2; ++i) {
        const auto* f = mesh->getFaces()[tris[i]].get();
        int k = 0;
        // The search needs no bound because both listed triangles, 0 and 1, hold the inner edge.
        while (f->edges[k] != mesh->getEdges()[inner].get())
            ++k;
        EXPECT_EQ(masks[i], 1 << k);
        // faceB walks the edge backwards, so the point 0.25 from vertexA lies at 1 - 0.25 = 0.75
        // from its corner k.
        const double expected = f->edges[k]->faceA == f ? 0.25 : 0.75;
        EXPECT_DOUBLE_EQ((k == 0 ? s0 : k == 1 ? s1 : s2)[i], expected);
    }
    // A fraction of exactly 0 is no cut, yet the triangle is listed with mask 0.
    tris.clear();
    masks.clear();
    s0.clear();
    s1.clear();
    s2.clear();
    collectEdgeSplits(*mesh, {border}, {0.0}, tris, masks, s0, s1, s2);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(masks[0], 0);
    // -1 stands for an edge without a cut; 0 could be mistaken for a fraction.
    EXPECT_EQ(s0[0], -1.0);
}

TEST(MeshQueries, SelectionVerticesAndRim) {
    auto grid = meshServicesMakeGrid(3);
    // The 42 shows that an empty selection clears the list instead of leaving old entries in it.
    std::vector<int> out = {42};
    selectedTriangleVertexIndices(*grid, out, {});
    EXPECT_TRUE(out.empty());
    // The two triangles of the middle square (1, 1).
    std::vector<bool> selection(18, false);
    selection[8] = selection[9] = true;
    selectedTriangleVertexIndices(*grid, out, selection);
    // The two triangles have six corners but share a diagonal, so four indices remain once repeats
    // are dropped.
    EXPECT_EQ(out.size(), 4u);
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    Qx3DPoint centre;
    ASSERT_TRUE(selectionBorderCentre(*grid, centre, selection));
    meshServicesExpectNear(centre, Qx3DPoint(1.5, 1.5, 0), 1e-12);
    // With every triangle selected, no edge lies between a selected and an unselected one. The
    // grid's own outer rim does not count as a selection border.
    EXPECT_FALSE(selectionBorderCentre(*grid, centre, std::vector<bool>(18, true)));
}

// ---- removal and addition with their record ---------------------------------

TEST(MeshFacesRecord, RemovingEverythingAndRestoringGivesTheSameIndices) {
    QxTriangleMeshFigure figure;
    // The test gives up its ownership of the mesh here and from now on reaches it through the
    // figure.
    figure.setShape(makeMesh(meshServicesCubePoints, cubeTris).release());
    QxTriangleMesh& mesh = *figure.getMesh();
    const MeshSnapshot before = meshSnapshot(mesh);

    // The first argument is false for a record of removal and true for one of addition, as in the
    // last test.
    QxTriangleMeshFacesUndoRecord record(false, &figure);
    EXPECT_FALSE(record.apply(true)); // not valid yet
    record.valid = true;
    // The cube has 12 triangles, so 11 flags must be refused. The restoration further down would
    // also show if this call had changed the mesh.
    EXPECT_FALSE(removeSelectedTriangles(std::vector<bool>(11, true), record, false));
    ASSERT_TRUE(removeSelectedTriangles(std::vector<bool>(12, true), record, false));
    EXPECT_EQ(mesh.getFaceCount(), 0);
    EXPECT_EQ(mesh.getEdgeCount(), 0);
    EXPECT_EQ(mesh.getVertexCount(), 0);

    ASSERT_TRUE(record.undo());
    expectSameMesh(meshSnapshot(mesh), before);
    expectConsistent(mesh);
    // The second round checks that redo leaves the record complete enough for another undo, down
    // to the same indices.
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(mesh.getFaceCount(), 0);
    ASSERT_TRUE(record.undo());
    expectSameMesh(meshSnapshot(mesh), before);
}

TEST(MeshFacesRecord, PartialRemovalLeavesOrientedBordersAndUndoes) {
    QxTriangleMeshFigure figure;
    figure.setShape(meshServicesMakeGrid(3).release());
    QxTriangleMesh& mesh = *figure.getMesh();
    const MeshSnapshot before = meshSnapshot(mesh);
    std::vector<bool> flags(18, false);
    flags[8] = flags[9] = true; // the middle square
    QxTriangleMeshFacesUndoRecord record(false, &figure);
    record.valid = true;
    ASSERT_TRUE(removeSelectedTriangles(flags, record, false));
    EXPECT_EQ(mesh.getFaceCount(), 16);
    EXPECT_EQ(mesh.getVertexCount(), 16); // every vertex keeps a triangle
    expectConsistent(mesh);
    // A vertex may have pointed to one of the two removed triangles; it must then be given one
    // that is still there.
    for (const auto& v : mesh.getVertices())
        EXPECT_NE(v->face, nullptr);
    ASSERT_TRUE(record.undo());
    expectSameMesh(meshSnapshot(mesh), before);
    expectConsistent(mesh);
}

TEST(MeshFacesRecord, SplittingAVertexBetweenTwoFansAndJoiningItBack) {
    // Four triangles around the centre of a 2 x 2 square; removing two
    // opposite ones leaves two fans meeting only at the centre.
    QxTriangleMeshFigure figure;
    // Triangle t joins outer corners t and t + 1 to the centre, point 4. Removing 1 and 3 leaves 0
    // and 2, which share no edge.
    figure.setShape(makeMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
                             {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}})
                        .release());
    QxTriangleMesh& mesh = *figure.getMesh();
    const MeshSnapshot before = meshSnapshot(mesh);
    QxTriangleMeshFacesUndoRecord record(false, &figure);
    record.valid = true;
    // Set to the same value as the last argument of the removal call, here and in the registry
    // test.
    record.splitsVertices = true;
    ASSERT_TRUE(removeSelectedTriangles({false, true, false, true}, record, true));
    ASSERT_EQ(mesh.getFaceCount(), 2);
    ASSERT_EQ(mesh.getVertexCount(), 6); // every vertex kept, the centre got one copy
    // The five original vertices keep their indices, so the copy comes last, at index 5, and
    // keptVertexCount marks where copies begin.
    const auto* copy = mesh.getVertices()[5].get();
    EXPECT_TRUE(*copy == Qx3DPoint(1, 1, 0));
    EXPECT_EQ(record.keptVertexCount, 5u);
    ASSERT_EQ(record.splitCornerFaces.size(), 1u);
    // One of the remaining triangles moves to the copy and the other stays with the original
    // centre, so the copy is used exactly once.
    int using_copy = 0;
    for (const auto& f : mesh.getFaces())
        for (int k = 0; k < 3; ++k)
            using_copy += QxTriangleMesh::getFaceCorner(f.get(), k) == copy ? 1 : 0;
    EXPECT_EQ(using_copy, 1);
    expectConsistent(mesh);

    // Undo has to lead the moved corner back to the original centre and drop the copy, or the
    // snapshot would show six vertices.
    ASSERT_TRUE(record.undo());
    expectSameMesh(meshSnapshot(mesh), before);
    expectConsistent(mesh);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(mesh.getVertexCount(), 6);
}

// While the mesh is open for additions its border-edge registry must hold
// exactly its open edges, each once, under the sum of its ends: removal,
// restoration and a second removal leave no entry for an edge that closed
// again or was deleted.
TEST(MeshFacesRecord, BorderRegistryHoldsExactlyTheOpenEdges) {
    auto registryMatches = [](const QxTriangleMesh& mesh) {
        // Entries are edge addresses stored as integers. A multiset keeps repeats, so an edge
        // registered twice makes the comparison fail where a plain set would hide it.
        std::multiset<std::intptr_t> entries;
        for (const QxPointIndexEntry& entry : mesh.getOpenEdgeIndex().getEntries()) {
            entries.insert(entry.value);
            const auto* e = reinterpret_cast<const QxTriangleMeshEdge*>(entry.value);
            // The key is the plain sum of the ends, not their midpoint: an edge from (1, 0, 0) to
            // (1, 1, 0) is filed under (2, 1, 0).
            if (!entry.point.equals(*e->vertexA + *e->vertexB, 1e-12))
                return false;
        }
        std::multiset<std::intptr_t> open;
        for (const auto& e : mesh.getEdges())
            if (e->faceB == nullptr)
                open.insert(reinterpret_cast<std::intptr_t>(e.get()));
        return entries == open;
    };
    struct Case {
        const char* name;
        bool cube; // else a 3 x 3 grid
        std::vector<int> removed;
        bool split;
    };
    // The cases differ in what becomes of the edges: opening one cube side leaves four open edges,
    // while removing the whole cube leaves none, so the registry must be empty. In gridBorder
    // vertex (0, 0, 0) loses both of its triangles.
    const Case cases[] = {
        {"cubeSide", true, {0, 1}, false},
        {"cubeAll", true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false},
        {"gridMiddle", false, {8, 9}, false},
        {"gridBorder", false, {0, 1, 2, 17}, false},
        {"gridSplit", false, {2, 3, 14, 15}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxTriangleMeshFigure figure;
        figure.setShape(c.cube ? makeMesh(meshServicesCubePoints, cubeTris).release() : meshServicesMakeGrid(3).release());
        QxTriangleMesh& mesh = *figure.getMesh();
        // Sized from the mesh because removal refuses a list whose length differs from the face
        // count.
        std::vector<bool> flags(static_cast<std::size_t>(mesh.getFaceCount()), false);
        for (int f : c.removed)
            flags[static_cast<std::size_t>(f)] = true;
        QxTriangleMeshFacesUndoRecord record(false, &figure);
        record.valid = true;
        record.splitsVertices = c.split;
        ASSERT_TRUE(removeSelectedTriangles(flags, record, c.split));
        EXPECT_TRUE(registryMatches(mesh)) << "after removal";
        ASSERT_TRUE(record.undo());
        EXPECT_TRUE(registryMatches(mesh)) << "after restoration";
        ASSERT_TRUE(record.redo());
        EXPECT_TRUE(registryMatches(mesh)) << "after the second removal";
        ASSERT_TRUE(record.undo());
        EXPECT_TRUE(registryMatches(mesh)) << "after the second restoration";
        expectConsistent(mesh);
    }
}

TEST(MeshFacesRecord, AdditionUndoRemovesExactlyTheAddedTriangles) {
    QxTriangleMeshFigure figure;
    figure.setShape(meshServicesMakeGrid(1).release());
    QxTriangleMesh& mesh = *figure.getMesh();
    const MeshSnapshot before = meshSnapshot(mesh);
    figure.partSelection = {true, false};
    QxTriangleMeshFacesUndoRecord record(true, &figure);
    record.valid = true;
    // (1, 0, 0) and (1, 1, 0) are already corners of the square, so only (2, 0, 0) is new and the
    // vertex count goes from 4 to 5.
    const Qx3DTriangle added(Qx3DPoint(1, 0, 0), Qx3DPoint(2, 0, 0), Qx3DPoint(1, 1, 0));
    ASSERT_TRUE(addTrianglesWithRecord(record, {added}));
    EXPECT_EQ(record.faces, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(mesh.getFaceCount(), 3);
    EXPECT_EQ(mesh.getVertexCount(), 5); // two corners merged
    // Undo must delete the new vertex but keep the two corners that the added triangle shared with
    // the square.
    ASSERT_TRUE(record.undo());
    expectSameMesh(meshSnapshot(mesh), before);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(mesh.getFaceCount(), 3);
    Qx3DTriangle t;
    // After redo the triangle must be back at index 2 with its corners in the given order, so its
    // second corner is the new point.
    mesh.getTriangle(2, t);
    EXPECT_TRUE(t.getVertex1() == Qx3DPoint(2, 0, 0));
}
