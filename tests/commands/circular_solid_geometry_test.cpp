// The truncated cone, cylinder and disc generators: face and vertex orders of
// both roads, counts, orientation and the counts raised to their minimums.

#include "commands/QxCylinderGeometry.h"
#include "commands/QxDiscGeometry.h"
#include "commands/QxTruncatedConeGeometry.h"
#include "round_solid_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Faces = std::vector<std::vector<int>>;

// Builds one cone into a new sink. The output type decides which store is filled, faces for the
// subdivision surface or triangles for the mesh; the other stays empty.
QxSolidFaceSink circularTruncatedCone(const QxTruncatedConeShape& shape, QxAddOutputType type,
                                      const Qx3DTMatrix& placement = roundSolidPlacement())
{
    QxSolidFaceSink sink(type);
    buildTruncatedCone(shape, placement, sink);
    return sink;
}

QxSolidFaceSink circularCylinder(const QxCylinderShape& shape, QxAddOutputType type)
{
    QxSolidFaceSink sink(type);
    buildCylinder(shape, roundSolidPlacement(), sink);
    return sink;
}

// Each of the 12 sectors gives a side quad, a top triangle and a bottom triangle, 36 faces in all.
// Two rims of 12 and the two cap centres make 26 vertices.
TEST(TruncatedConeGeometryTest, DefaultsAsSubdivisionSurfaceKeepTheSectorOrder)
{
    const auto sink = circularTruncatedCone({}, QxAddOutputType::subdivisionSurface);
    EXPECT_TRUE(sink.triangles.empty());
    const auto solid = roundSolidIndex(sink.faces);
    ASSERT_EQ(solid.faces.size(), 36u);
    EXPECT_EQ(solid.vertices.size(), 26u);
    // Vertices are numbered by first use: 0 and 1 on the bottom rim, 2 and 3 on the top rim, 4 the
    // top centre, 5 the bottom centre. The second sector reuses 1, 2, 4 and 5 and brings only 6
    // and 7.
    const Faces firstTwoSectors = {{0, 1, 2, 3}, {3, 2, 4}, {1, 0, 5}, {1, 6, 7, 2}, {2, 7, 4}, {6, 1, 5}};
    EXPECT_EQ(Faces(solid.faces.begin(), solid.faces.begin() + 6), firstTwoSectors);
    // Face 33 = 11 * 3 is the side quad of the last sector. It ends on vertices 0 and 3 again, so
    // the seam closes without doubled points.
    EXPECT_EQ(solid.faces[33], (std::vector<int>{24, 0, 3, 25}));
    roundSolidExpectNear(solid.vertices[0], {10, 0, -5});
    roundSolidExpectNear(solid.vertices[3], {5, 0, 5});
    roundSolidExpectNear(solid.vertices[4], {0, 0, 5});
    EXPECT_TRUE(roundSolidIsClosedAndConsistent(solid.faces));
    EXPECT_GT(roundSolidSignedVolume(solid.vertices, solid.faces), 0.0);
}

// Here each cap sector arrives as two triangles, one of them collapsed at the centre: 12 * (2 + 2
// + 2) = 72 are offered. Building the mesh drops the 24 collapsed ones and leaves 48.
TEST(TruncatedConeGeometryTest, DefaultsAsTriangleMeshDropTheCentreTriangles)
{
    const auto sink = circularTruncatedCone({}, QxAddOutputType::triangleMesh);
    EXPECT_TRUE(sink.faces.counts.empty());
    EXPECT_EQ(sink.triangles.size(), 72u * 3);
    const auto mesh = roundSolidMesh(sink.triangles);
    EXPECT_EQ(mesh->getFaceCount(), 48);  // 24 side, 12 per cap
    EXPECT_EQ(mesh->getVertexCount(), 26);
    EXPECT_TRUE(roundSolidMeshIsClosed(*mesh));
    EXPECT_GT(roundSolidTriangleVolume(sink.triangles), 0.0);
}

TEST(TruncatedConeGeometryTest, DivisionsAndCapsGiveTheirFaces)
{
    struct Case {
        std::uint32_t along, rings;
        bool top, bottom;
        std::size_t quads, triangles;
        bool closed;
    };
    // A cap with r rings has r - 1 quads and one triangle per sector, so the first row has 12 * (3
    // + 1 + 1) quads. For the cone a zero is a real choice: no steps along means no side, and no
    // rings means no caps even with both flags on.
    const Case cases[] = {
        {3, 2, true, true, 12 * (3 + 2), 12 * 2, true},
        {0, 1, true, true, 0, 24, false},   // no side
        {1, 0, true, true, 12, 0, false},   // no caps
        {2, 3, false, false, 24, 0, false}, // open tube
        {1, 1, true, false, 12, 12, false},
    };
    for (const Case& c : cases) {
        QxTruncatedConeShape shape;
        shape.along = c.along;
        shape.rings = c.rings;
        shape.topCap = c.top;
        shape.bottomCap = c.bottom;
        const auto sink = circularTruncatedCone(shape, QxAddOutputType::subdivisionSurface);
        const auto solid = roundSolidIndex(sink.faces);
        const auto counts = roundSolidCountFaces(solid.faces);
        EXPECT_EQ(static_cast<std::size_t>(counts.quads), c.quads) << c.along << " " << c.rings;
        EXPECT_EQ(static_cast<std::size_t>(counts.triangles), c.triangles) << c.along << " " << c.rings;
        EXPECT_EQ(roundSolidIsClosedAndConsistent(solid.faces), c.closed) << c.along << " " << c.rings;
        // The count worked out ahead of building has to agree with what is built, also for the
        // open shapes.
        EXPECT_EQ(truncatedConeFaceCount(shape, QxAddOutputType::subdivisionSurface), c.quads + c.triangles);
    }
}

// The solid is turned first and moved afterwards. Moving first would take the point to (15, 0, −5)
// and then turn it to (0, 15, −5).
TEST(TruncatedConeGeometryTest, PlacementTurnsAndMovesTheSolid)
{
    // Angle 90° about z and centre (5, 0, 0): the bottom rim point at θ = 0
    // moves from (10, 0, −5) to (5, 10, −5).
    const auto sink = circularTruncatedCone({}, QxAddOutputType::subdivisionSurface,
                                            roundSolidPlacement(5, 0, 0, 0, 0, 90));
    roundSolidExpectNear(sink.faces.corners[0], {5, 10, -5});
    // Angle 90° about x: the top centre (0, 0, 5) goes to (0, −5, 0).
    const auto turned = circularTruncatedCone({}, QxAddOutputType::subdivisionSurface,
                                              roundSolidPlacement(0, 0, 0, 90, 0, 0));
    roundSolidExpectNear(roundSolidIndex(turned.faces).vertices[4], {0, -5, 0});
}

// The cap triangles run in the same direction as the cone's, {4, 3, 2} against {3, 2, 4}, and
// differ only in the corner they start from. Code that relies on corner order has to keep the two
// apart.
TEST(CylinderGeometryTest, DefaultsListTheCapCentreFirst)
{
    const auto sink = circularCylinder({}, QxAddOutputType::subdivisionSurface);
    const auto solid = roundSolidIndex(sink.faces);
    ASSERT_EQ(solid.faces.size(), 36u);
    EXPECT_EQ(solid.vertices.size(), 26u);
    EXPECT_EQ(Faces(solid.faces.begin(), solid.faces.begin() + 3), (Faces{{0, 1, 2, 3}, {4, 3, 2}, {5, 1, 0}}));
    EXPECT_TRUE(roundSolidIsClosedAndConsistent(solid.faces));
    EXPECT_GT(roundSolidSignedVolume(solid.vertices, solid.faces), 0.0);

    const auto meshSink = circularCylinder({}, QxAddOutputType::triangleMesh);
    EXPECT_EQ(meshSink.triangles.size(), 48u * 3);  // no degenerate triangle offered
    const auto mesh = roundSolidMesh(meshSink.triangles);
    EXPECT_EQ(mesh->getFaceCount(), 48);
    EXPECT_EQ(mesh->getVertexCount(), 26);
    EXPECT_TRUE(roundSolidMeshIsClosed(*mesh));
    EXPECT_GT(roundSolidTriangleVolume(meshSink.triangles), 0.0);
}

TEST(CylinderGeometryTest, TwoRingsGiveACentreTriangleAndAQuadPerCapSector)
{
    QxCylinderShape shape;
    shape.rings = 2;
    shape.along = 3;
    const auto solid = roundSolidIndex(circularCylinder(shape, QxAddOutputType::subdivisionSurface).faces);
    // Per sector: three side quads, then per cap a centre triangle and a quad.
    const auto counts = roundSolidCountFaces(solid.faces);
    EXPECT_EQ(counts.quads, 12 * 5);
    EXPECT_EQ(counts.triangles, 12 * 2);
    // Faces 0 to 2 are the sector's side quads, so face 3 is the top cap's centre triangle, with
    // the centre as its first corner, and face 4 the quad outside it.
    EXPECT_EQ(solid.faces[3].size(), 3u);
    roundSolidExpectNear(solid.vertices[static_cast<std::size_t>(solid.faces[3][0])], {0, 0, 5});
    EXPECT_EQ(solid.faces[4].size(), 4u);
    EXPECT_TRUE(roundSolidIsClosedAndConsistent(solid.faces));
    EXPECT_GT(roundSolidSignedVolume(solid.vertices, solid.faces), 0.0);

    const auto meshSink = circularCylinder(shape, QxAddOutputType::triangleMesh);
    // Per sector the three side quads give 6 triangles and each cap 1 + 2 = 3, so 12 * 12 = 144
    // are offered. None is collapsed, and the mesh below keeps them all.
    EXPECT_EQ(meshSink.triangles.size(), 12u * (6 + 3 + 3) * 3);
    const auto mesh = roundSolidMesh(meshSink.triangles);
    EXPECT_EQ(mesh->getFaceCount(), 12 * 12);
    EXPECT_TRUE(roundSolidMeshIsClosed(*mesh));
    EXPECT_GT(roundSolidTriangleVolume(meshSink.triangles), 0.0);
}

// Unlike the cone, the cylinder does not take zero as leaving a part out: both counts rise to 1.
TEST(CylinderGeometryTest, CountsBelowTheirMinimumsBuildAsTheMinimums)
{
    QxCylinderShape typed;
    typed.rings = 0;
    typed.along = 0;
    raiseCylinderCountsToMinimums(typed);
    EXPECT_EQ(typed.rings, 1u);
    EXPECT_EQ(typed.along, 1u);

    // Zero rings go to the generator without being raised first, and both roads must still give
    // exactly the default's output, so the generator keeps the minimum itself.
    QxCylinderShape ringsZero;
    ringsZero.rings = 0;
    for (const auto type : {QxAddOutputType::subdivisionSurface, QxAddOutputType::triangleMesh}) {
        const auto zero = circularCylinder(ringsZero, type);
        const auto one = circularCylinder({}, type);
        EXPECT_EQ(zero.faces.corners, one.faces.corners);
        EXPECT_EQ(zero.faces.counts, one.faces.counts);
        EXPECT_EQ(zero.triangles, one.triangles);
    }
}

// With a height of 8 in 4 steps, quad j runs from -4 + 2j to -2 + 2j; the last one, j = 3, goes
// from 2 to 4. The tight tolerance leaves no room for error that builds up from level to level.
TEST(CylinderGeometryTest, SideLevelsAreComputedDirectly)
{
    QxCylinderShape shape;
    shape.along = 4;
    shape.height = 8;
    const auto solid = roundSolidIndex(circularCylinder(shape, QxAddOutputType::subdivisionSurface).faces);
    // The first sector's side quads climb from z = −4 to 4 in steps of 2.
    for (int j = 0; j < 4; ++j) {
        const auto& quad = solid.faces[static_cast<std::size_t>(j)];
        EXPECT_NEAR(solid.vertices[static_cast<std::size_t>(quad[0])].z, -4.0 + 2.0 * j, 1e-12);
        EXPECT_NEAR(solid.vertices[static_cast<std::size_t>(quad[3])].z, -2.0 + 2.0 * j, 1e-12);
    }
    EXPECT_TRUE(roundSolidIsClosedAndConsistent(solid.faces));
}

// The rim takes vertices 0 to 19 and the centre comes last as 20. For i = 19 the face is {19, 0,
// 20}: the remainder leads back to vertex 0, so no second seam point is needed. Vertex 5 lies at 5
// * 18° = 90°.
TEST(DiscGeometryTest, DefaultsCloseTheSeamByIndex)
{
    const QxDiscShape shape;
    const auto solid = roundSolidIndex(buildDiscSubdivisionFaces(shape, roundSolidPlacement()));
    ASSERT_EQ(solid.vertices.size(), 21u);
    ASSERT_EQ(solid.faces.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(solid.faces[static_cast<std::size_t>(i)], (std::vector<int>{i, (i + 1) % 20, 20}));
    roundSolidExpectNear(solid.vertices[0], {10, 0, 0});
    roundSolidExpectNear(solid.vertices[5], {0, 10, 0});
    roundSolidExpectNear(solid.vertices[20], {0, 0, 0});

    const auto corners = buildDiscTriangles(shape, roundSolidPlacement());
    const auto mesh = roundSolidMesh(corners);
    EXPECT_EQ(mesh->getFaceCount(), 20);
    EXPECT_EQ(mesh->getVertexCount(), 21);
}

TEST(DiscGeometryTest, RingsRunColumnByColumnFromTheCentreOutwards)
{
    QxDiscShape shape;
    shape.rings = 3;
    shape.around = 8;
    const auto solid = roundSolidIndex(buildDiscSubdivisionFaces(shape, roundSolidPlacement()));
    ASSERT_EQ(solid.vertices.size(), 3u * 8 + 1);
    for (int a = 0; a < 8; ++a)
        for (int r = 1; r <= 3; ++r) {
            // Each column holds its three rings from the inside out, so ring r of column a is
            // vertex a * 3 + r - 1. Column 2, ring 3 is vertex 8, at 90° on the rim; the shared
            // centre follows all columns as 24.
            const Qx3DPoint& v = solid.vertices[static_cast<std::size_t>(a * 3 + r - 1)];
            const double theta = a * 6.28318530717959 / 8;
            EXPECT_NEAR(v.x, 10.0 * r / 3 * std::cos(theta), 1e-9);
            EXPECT_NEAR(v.y, 10.0 * r / 3 * std::sin(theta), 1e-9);
        }
    // Per sector two quads, then the centre triangle; every face towards +z,
    // every inner edge shared by two faces in opposite directions.
    EXPECT_EQ(solid.faces[0], (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(solid.faces[1], (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(solid.faces[2], (std::vector<int>{0, 3, 24}));
    for (const auto& face : solid.faces) {
        const Qx3DPoint& a = solid.vertices[static_cast<std::size_t>(face[0])];
        const Qx3DPoint& b = solid.vertices[static_cast<std::size_t>(face[1])];
        const Qx3DPoint& c = solid.vertices[static_cast<std::size_t>(face[2])];
        // The z part of the cross product of the first two edges, positive when the corners run
        // anticlockwise seen from +z. A single reversed face would fail here.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0);
    }

    const auto mesh = roundSolidMesh(buildDiscTriangles(shape, roundSolidPlacement()));
    // Two quads and one triangle per sector make 2 * 2 + 1 = 5 triangles.
    EXPECT_EQ(mesh->getFaceCount(), 8 * 5);
    EXPECT_EQ(mesh->getVertexCount(), 25);
}

TEST(DiscGeometryTest, PlacementTurnsAboutTheCentre)
{
    QxDiscShape shape;
    shape.centreX = 5;
    const auto solid =
        roundSolidIndex(buildDiscSubdivisionFaces(shape, roundSolidPlacement(5, 0, 0, 0, 0, 90)));
    // The rim point stays 10 from the centre and turns about it, from (15, 0, 0) to (5, 10, 0).
    // The centre itself stays at x = 5, so the shape's centre and the placement's are not added
    // together.
    roundSolidExpectNear(solid.vertices[0], {5, 10, 0});
    roundSolidExpectNear(solid.vertices[20], {5, 0, 0});
    const auto tilted = roundSolidIndex(buildDiscSubdivisionFaces({}, roundSolidPlacement(0, 0, 0, 90, 0, 0)));
    roundSolidExpectNear(tilted.vertices[5], {0, 0, 10});
}

// At least 3 sectors and 1 ring are needed for a disc with any area. Each count is raised on its
// own, as {2, 0} becoming {3, 1} shows, and counts at or above the minimum stay.
TEST(DiscGeometryTest, CountsBelowTheirMinimumsAreRaised)
{
    const struct {
        std::int32_t around, rings, aroundAfter, ringsAfter;
    } cases[] = {{0, 1, 3, 1}, {1, 1, 3, 1}, {2, 0, 3, 1}, {3, 2, 3, 2}, {24, 5, 24, 5}};
    for (const auto& c : cases) {
        QxDiscShape shape;
        shape.around = c.around;
        shape.rings = c.rings;
        raiseDiscCountsToMinimums(shape);
        EXPECT_EQ(shape.around, c.aroundAfter);
        EXPECT_EQ(shape.rings, c.ringsAfter);
    }
}

TEST(CircularGeometryTest, FaceCountsDoNotOverflow)
{
    QxTruncatedConeShape cone;
    cone.around = UINT32_MAX;
    cone.along = UINT32_MAX;
    cone.rings = UINT32_MAX;
    // The true count is beyond 64 bits, so it must stop at the largest value. A wrapped result
    // could come out small and slip under the face limit.
    EXPECT_EQ(truncatedConeFaceCount(cone, QxAddOutputType::triangleMesh), UINT64_MAX);
    QxCylinderShape cylinder;
    cylinder.along = 100000000;
    cylinder.around = 360;
    // 360 * 100000002 is 36000000720, about eight times what 32 bits hold, so the product has to
    // be formed in 64 bits.
    EXPECT_EQ(cylinderFaceCount(cylinder, QxAddOutputType::subdivisionSurface), 360ull * (100000000 + 2));
    EXPECT_GT(cylinderFaceCount(cylinder, QxAddOutputType::triangleMesh), maximumGeneratedFaces);
    QxDiscShape disc;
    EXPECT_EQ(discFaceCount(disc, QxAddOutputType::subdivisionSurface), 20u);
    EXPECT_EQ(discFaceCount(disc, QxAddOutputType::triangleMesh), 20u);
}

}  // namespace
