/*
 * Exercises the polygon mesh and the point index used when meshes are built. The mesh tests share
 * one small sample of two faces and follow its positions and its stored bounding box, which
 * changes only when updateBoundingBox is called, not when the vertices move. The builder tests
 * insert numbered points, then look them up or remove them within a cube around a place. Search
 * results come in no promised order, so they are sorted before a comparison with several expected
 * numbers.
 */
#include "geometry/QxMeshBuilder.h"
#include "geometry/QxPolygonMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using PolygonMeshBox = std::array<double, 6>;

// A quad (0, 1, 2, 3) and a triangle (1, 4, 2) built through the mesh's own
// vertex factory.
void buildSample(QxPolygonMesh& mesh, const std::vector<Qx3DPoint>& positions) {
    // The face lists refer to positions in this vector, so vertices must be added in the order of
    // the points. The quad runs along the shared side from 1 to 2 and the triangle from 2 back to
    // 1, which gives both faces the same orientation.
    std::vector<QxMeshVertex*> vertices;
    for (const Qx3DPoint& p : positions) {
        QxMeshVertex* v = mesh.newVertex();
        QxPolygonMesh::positionOf(v) = p;
        vertices.push_back(v);
    }
    std::vector<QxMeshFace*> faces{mesh.newFace(), mesh.newFace()};
    ASSERT_TRUE(buildMeshTopology(mesh, vertices, {{0, 1, 2, 3}, {1, 4, 2}}, {4, 3}, faces));
}

const std::vector<Qx3DPoint> samplePositions{
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 1}};

PolygonMeshBox storedBox(const QxPolygonMesh& mesh) {
    // The order is maximum x, y, z, then minimum x, y, z; the expected boxes below are written the
    // same way.
    PolygonMeshBox b{};
    mesh.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

TEST(QxPolygonMesh, EmptyMeshHasTheEmptyBox) {
    QxPolygonMesh mesh;
    // The maximum lies below the minimum, which marks a box without points. The transform must
    // pass it through unchanged rather than scale and shift these limits.
    const PolygonMeshBox empty{-9999999999.0, -9999999999.0, -9999999999.0,
                    9999999999.0,  9999999999.0,  9999999999.0};
    EXPECT_EQ(storedBox(mesh), empty);
    double t[16] = {2, 0, 0, 5, 0, 2, 0, 5, 0, 0, 2, 5, 0, 0, 0, 1};
    PolygonMeshBox b{};
    mesh.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], Qx3DTMatrix(t));
    EXPECT_EQ(b, empty);
    mesh.updateBoundingBox();
    EXPECT_EQ(storedBox(mesh), empty);
}

TEST(QxPolygonMesh, PositionsBoxesAndTransform) {
    QxPolygonMesh mesh;
    buildSample(mesh, samplePositions);
    std::vector<Qx3DPoint> got;
    mesh.getVertexPositions(got);
    ASSERT_EQ(got.size(), samplePositions.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], samplePositions[i]);
    }
    mesh.updateBoundingBox();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(storedBox(mesh), (PolygonMeshBox{2, 1, 1, 0, 0, 0}));

    // Scale by 2 and move by (5, -1, 3).
    const double t[16] = {2, 0, 0, 5, 0, 2, 0, -1, 0, 0, 2, 3, 0, 0, 0, 1};
    const Qx3DTMatrix m(t);
    PolygonMeshBox b{};
    mesh.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    // Maximum x is 2 * 2 + 5 = 9 and minimum y is 2 * 0 - 1 = -1. The mesh itself has not moved
    // yet.
    EXPECT_EQ(b, (PolygonMeshBox{9, 1, 5, 5, -1, 3}));
    EXPECT_TRUE(mesh.transform(m));
    EXPECT_EQ(storedBox(mesh), (PolygonMeshBox{2, 1, 1, 0, 0, 0})); // stale until updated
    got.clear();
    mesh.getVertexPositions(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], samplePositions[i].transformed(m));
    }
    mesh.updateBoundingBox();
    EXPECT_EQ(storedBox(mesh), (PolygonMeshBox{9, 1, 5, 5, -1, 3}));
}

TEST(QxPolygonMesh, SetVertexPositionsNeedsOnePerVertex) {
    QxPolygonMesh mesh;
    buildSample(mesh, samplePositions);
    // Four positions for five vertices: the call must refuse before writing anything, so the old
    // positions are compared afterwards.
    std::vector<Qx3DPoint> moved(samplePositions.size() - 1, Qx3DPoint(7, 7, 7));
    EXPECT_FALSE(mesh.setVertexPositions(moved));
    std::vector<Qx3DPoint> got;
    mesh.getVertexPositions(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], samplePositions[i]);
    }
    moved.emplace_back(1, 2, 3);
    EXPECT_TRUE(mesh.setVertexPositions(moved));
    got.clear();
    mesh.getVertexPositions(got);
    EXPECT_EQ(got.back(), Qx3DPoint(1, 2, 3));
    EXPECT_EQ(got.front(), Qx3DPoint(7, 7, 7));
}

TEST(QxPolygonMesh, CopyVertexAttributesCopiesThePositionOnly) {
    QxPolygonMesh mesh;
    buildSample(mesh, samplePositions);
    QxMeshVertex* first = mesh.firstVertex;
    QxMeshVertex* last = mesh.lastVertex;
    // Remembered before the copy: the edge link belongs to the vertex's place in the mesh, and
    // overwriting it would break the topology.
    QxMeshEdge* edge = last->edge;
    mesh.copyVertexAttributes(first, last);
    EXPECT_EQ(QxPolygonMesh::positionOf(last), samplePositions.front());
    EXPECT_EQ(last->edge, edge);
}

TEST(QxMeshBuilder, FindAndRemovePointsNear) {
    QxMeshBuilder builder;
    std::vector<int> out;
    EXPECT_FALSE(builder.findPointsNear(out, 1.0, Qx3DPoint(0, 0, 0))); // empty
    builder.insert(Qx3DPoint(1, 2, 3), 0);
    builder.insert(Qx3DPoint(1.00004, 2, 3), 1);
    builder.insert(Qx3DPoint(1, 2, 3), 2);
    builder.insert(Qx3DPoint(5, 2, 3.00006), 3);
    builder.insert(Qx3DPoint(1, 2.00006, 3), 4);

    // The generators' merge tolerance finds the existing vertex.
    EXPECT_TRUE(builder.findPointsNear(out, 5e-5, Qx3DPoint(1, 2, 3)));
    std::sort(out.begin(), out.end());
    // Number 1 is 0.00004 away in x and is found; number 4 is 0.00006 away in y and is not.
    // Numbers 0 and 2 share one place and both stay on record.
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
    out.assign({9});
    EXPECT_TRUE(builder.findPointsNear(out, 5e-5, Qx3DPoint(5, 2, 3.00002)));
    EXPECT_EQ(out, (std::vector<int>{9, 3})); // appended
    out.clear();
    EXPECT_FALSE(builder.findPointsNear(out, 5e-5, Qx3DPoint(3, 2, 3)));

    // Tolerance 0 removes exactly the records at that place.
    EXPECT_FALSE(builder.removePointsNear(Qx3DPoint(1, 2, 3.000001), 0.0));
    EXPECT_TRUE(builder.removePointsNear(Qx3DPoint(1, 2, 3), 0.0));
    // Numbers 0 and 2 are removed together, leaving three of five.
    EXPECT_EQ(builder.getCount(), 3);
    out.clear();
    builder.findPointsNear(out, 1e-4, Qx3DPoint(1, 2, 3));
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<int>{1, 4}));
    // The box and extents are not shrunk by removal.
    EXPECT_DOUBLE_EQ(builder.getExtent(0), 4.0);
}

TEST(QxMeshBuilder, CubeSearchMatchesABruteForceScanOnEveryScanAxis) {
    // The fixed seed makes each run draw the same sequence, so a failing query can be repeated.
    std::mt19937 rng(21);
    // Flattened clouds so that each axis in turn has the largest extent.
    for (int axis = 0; axis < 3; ++axis) {
        std::uniform_real_distribution<double> wide(0.0, 10.0);
        std::uniform_real_distribution<double> thin(0.0, 1.0);
        QxMeshBuilder builder;
        std::vector<Qx3DPoint> points;
        for (int i = 0; i < 2000; ++i) {
            double c[3] = {thin(rng), thin(rng), thin(rng)};
            c[axis] = wide(rng);
            // Some exact duplicates, as generators produce.
            if (i % 10 == 9) {
                // Half of i is always an earlier entry: i = 9 repeats point 4.
                points.push_back(points[static_cast<std::size_t>(i) / 2]);
            } else {
                points.emplace_back(c[0], c[1], c[2]);
            }
            builder.insert(points.back(), i);
        }
        for (int q = 0; q < 100; ++q) {
            // Odd queries sit exactly on a stored point, at most number 99 * 13 = 1287 of 2000, so
            // they must find something even with the small tolerance. Even ones fall anywhere in
            // the cloud and may find nothing.
            const Qx3DPoint at = q % 2 ? points[static_cast<std::size_t>(q) * 13]
                                       : Qx3DPoint(axis == 0 ? wide(rng) : thin(rng),
                                                   axis == 1 ? wide(rng) : thin(rng),
                                                   axis == 2 ? wide(rng) : thin(rng));
            const double t = q % 3 == 0 ? 5e-5 : 0.1;
            std::vector<int> expected;
            for (int i = 0; i < 2000; ++i) {
                // The reference answer is an inclusive cube test on each axis, collected in
                // ascending order, so only the builder's output needs sorting.
                if (std::fabs(points[i].x - at.x) <= t && std::fabs(points[i].y - at.y) <= t &&
                    std::fabs(points[i].z - at.z) <= t) {
                    expected.push_back(i);
                }
            }
            std::vector<int> out;
            EXPECT_EQ(builder.findPointsNear(out, t, at), !expected.empty());
            std::sort(out.begin(), out.end());
            EXPECT_EQ(out, expected) << "axis " << axis << " query " << q;
        }
    }
}

} // namespace
