// Locating inserted points in meshes where a straight walk between faces is
// not enough: a mesh with a notch, and the long thin triangles of an outline.

#include "geometry/QxPointSetTriangulation.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace planar_mesh;

TEST(PointInsertionLocation, MeshWithANotchTakesEveryPointInsideAndNoneInTheNotch) {
    // A U of five unit squares on a 3 x 2 grid; the cell (1..2, 1..2) is the
    // notch. Walks between the two arms have to leave the mesh.
    std::vector<Qx2DVector> grid;
    for (int y = 0; y <= 2; ++y) {
        for (int x = 0; x <= 3; ++x) {
            grid.emplace_back(x, y);
        }
    }
    auto at = [](int x, int y) { return static_cast<std::int32_t>(y * 4 + x); };
    std::vector<std::vector<std::int32_t>> corners;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}) {
        corners.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
        corners.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    }
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        std::vector<QxMeshVertex*> vs;
        for (std::size_t i = 0; i < grid.size(); ++i) {
            auto* v = planarVertex(t.newVertex());
            v->position = grid[i];
            v->index = static_cast<std::int32_t>(i);
            vs.push_back(v);
        }
        std::vector<std::int32_t> counts(corners.size(), 3);
        std::vector<QxMeshFace*> fs;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            fs.push_back(t.newFace());
        }
        ASSERT_TRUE(buildMeshTopology(t, vs, corners, counts, fs));
        const int before = t.vertexCount;

        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> u(0.05, 0.95);
        std::vector<Qx2DVector> points;
        std::vector<std::int32_t> indices;
        int inside = 0;
        for (int i = 0; i < 300; ++i) {
            const int cell = i % 6; // 0 ... 4 the squares of the U, 5 the notch
            const int cx = cell == 5 ? 1 : (cell < 3 ? cell : (cell == 3 ? 0 : 2));
            const int cy = cell < 3 ? 0 : 1;
            points.emplace_back(cx + u(gen), cy + u(gen));
            indices.push_back(100 + i);
            inside += cell == 5 ? 0 : 1;
        }
        ASSERT_TRUE(insertPointsIntoTriangulation(t, points, indices));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.vertexCount, before + inside);
        EXPECT_NEAR(totalArea(t), 5.0, 1e-9);
        for (const QxMeshFace* f : faces(t)) {
            ASSERT_TRUE(isTriangleFace(f));
            EXPECT_GT(faceArea(f), 0.0);
        }
    }
}

TEST(PointInsertionLocation, OutlineWithPointsLeftOverIsFullyTriangulated) {
    // Points on a circle give a triangulation of long thin chords; points just
    // inside the midpoints of neighbouring circle points are left over by the
    // Delaunay step or sit in those chords, and must all end up as vertices.
    constexpr int n = 3000;
    constexpr double pi = 3.14159265358979;
    std::vector<Qx2DVector> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * pi * i / n;
        points.emplace_back(100.0 * std::cos(a), 100.0 * std::sin(a));
    }
    for (int i = 0; i < n; i += 7) {
        const double a = 2.0 * pi * (i + 0.5) / n;
        points.emplace_back(99.99 * std::cos(a), 99.99 * std::sin(a));
    }
    double polygonArea = 0.0;
    for (int i = 0; i < n; ++i) {
        const Qx2DVector& p = points[static_cast<std::size_t>(i)];
        const Qx2DVector& q = points[static_cast<std::size_t>((i + 1) % n)];
        polygonArea += 0.5 * (p.x * q.y - q.x * p.y);
    }
    for (std::uint32_t seed : {5u, 6u}) {
        SCOPED_TRACE(seed);
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(triangulatePointSet(t, points));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_EQ(t.vertexCount, static_cast<int>(points.size()));
        EXPECT_NEAR(totalArea(t), polygonArea, 1e-6 * polygonArea);
        for (const QxMeshFace* f : faces(t)) {
            ASSERT_TRUE(isTriangleFace(f));
            EXPECT_GT(faceArea(f), 0.0);
        }
    }
}

} // namespace
