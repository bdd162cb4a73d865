// The rounded cylinder and rounded cone generators (the profile sweep): vertex
// and face orders, counts of both roads, orientation and the radius limits.

#include "commands/QxRoundedConeGeometry.h"
#include "commands/QxRoundedCylinderGeometry.h"
#include "round_solid_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using RoundedFaces = std::vector<std::vector<int>>;

// Runs one generator into a new sink and returns it. The output type chosen here decides which
// part the caller reads: faces for the subdivision road, triangles for the mesh road. The
// placement defaults to no move and no turn.
template <typename Shape, typename Build>
QxSolidFaceSink roundedBuild(const Shape& shape, QxAddOutputType type, Build build,
                             const Qx3DTMatrix& placement = roundSolidPlacement())
{
    QxSolidFaceSink sink(type);
    build(shape, placement, sink);
    return sink;
}

// One row of a count table: the shape's inputs first, then the expected results. The vertex count
// serves both roads, and meshTriangles equals 2 × quads + triangles, for example 2 × 108 + 24 =
// 240.
struct RoundedCountCase {
    const char* name;
    float rounding;
    std::int32_t around, roundingCount;
    std::uint32_t along, rings;
    std::size_t vertices;
    int quads, triangles, meshTriangles;
};

// Checks both roads of one shape against its counts, closed and outwards.
template <typename Shape, typename Build>
void roundedExpectCounts(const Shape& shape, const RoundedCountCase& c, Build build)
{
    // Names the case in a failure message, since the checks below are shared by several shapes.
    SCOPED_TRACE(c.name);
    const auto solid = roundSolidIndex(roundedBuild(shape, QxAddOutputType::subdivisionSurface, build).faces);
    // Cells with repeated corners must be reduced before the edge check. An edge from a vertex to
    // itself could be used by several faces and would make a closed surface look open.
    const auto closed = roundSolidClosedFaces(solid);
    const auto counts = roundSolidCountFaces(closed);
    EXPECT_EQ(solid.vertices.size(), c.vertices);
    EXPECT_EQ(counts.quads, c.quads);
    EXPECT_EQ(counts.triangles, c.triangles);
    EXPECT_TRUE(roundSolidIsClosedAndConsistent(closed));
    EXPECT_GT(roundSolidSignedVolume(solid.vertices, closed), 0.0);

    const auto corners = roundedBuild(shape, QxAddOutputType::triangleMesh, build).triangles;
    const auto mesh = roundSolidMesh(corners);
    EXPECT_EQ(mesh->getFaceCount(), c.meshTriangles);
    // Joining corners while building the mesh must end with the same number of vertices as
    // numbering the subdivision corners by position, so the two roads describe the same points.
    EXPECT_EQ(static_cast<std::size_t>(mesh->getVertexCount()), c.vertices);
    EXPECT_TRUE(roundSolidMeshIsClosed(*mesh));
    // The raw corners are used here, not the mesh: triangles with coinciding corners have no
    // volume and do not disturb the sign.
    EXPECT_GT(roundSolidTriangleVolume(corners), 0.0);
}

// Fixes the order within segment 0: bottom disc, top disc, side, then the rim rows. Vertices are
// numbered by first use, so a change in the sweep's order changes the indices even when the solid
// stays the same.
TEST(RoundedCylinderGeometryTest, DefaultsKeepTheSweepOrder)
{
    const auto sink = roundedBuild(QxRoundedCylinderShape{}, QxAddOutputType::subdivisionSurface, buildRoundedCylinder);
    const auto solid = roundSolidIndex(sink.faces);
    const Qx3DPoint firstVertices[] = {{7.5, 0, -10},     {0, 0, -10},       {6.495191, 3.75, -10},
                                       {7.5, 0, 10},      {6.495191, 3.75, 10}, {0, 0, 10},
                                       {10, 0, -7.5},     {8.660254, 5, -7.5}, {8.660254, 5, 7.5},
                                       {10, 0, 7.5},      {7.323724, 4.228354, -9.809699},
                                       {8.456709, 0, -9.809699}};
    // Must stop the test when there are too few vertices, because the loop below indexes the list
    // without a check.
    ASSERT_GE(solid.vertices.size(), std::size(firstVertices));
    for (std::size_t i = 0; i < std::size(firstVertices); ++i)
        roundSolidExpectNear(solid.vertices[i], firstVertices[i]);
    EXPECT_EQ(RoundedFaces(solid.faces.begin(), solid.faces.begin() + 4),
              (RoundedFaces{{0, 1, 2}, {3, 4, 5}, {6, 7, 8, 9}, {0, 2, 10, 11}}));

    // The triangle mesh is offered the bottom disc's kept triangle, then its
    // triangle with two corners at the centre, and likewise the top disc.
    const auto mesh = roundedBuild(QxRoundedCylinderShape{}, QxAddOutputType::triangleMesh, buildRoundedCylinder);
    // The 240 triangles of the finished mesh and one collapsed triangle for each of the 24 disc
    // cells make 264, three corners apiece.
    EXPECT_EQ(mesh.triangles.size(), 264u * 3);
    roundSolidExpectNear(mesh.triangles[0], {7.5, 0, -10});
    roundSolidExpectNear(mesh.triangles[1], {0, 0, -10});
    roundSolidExpectNear(mesh.triangles[2], {6.495191, 3.75, -10});
    // Corner 9 starts the fourth triangle. The bottom disc's two triangles take corners 0 to 5 and
    // the top's collapsed one 6 to 8, so at the top the kept triangle comes second.
    roundSolidExpectNear(mesh.triangles[9], {7.5, 0, 10});
    roundSolidExpectNear(mesh.triangles[10], {6.495191, 3.75, 10});
    roundSolidExpectNear(mesh.triangles[11], {0, 0, 10});
}

TEST(RoundedCylinderGeometryTest, BottomRimRowsFollowTheQuarterCircle)
{
    const auto solid =
        roundSolidIndex(roundedBuild(QxRoundedCylinderShape{}, QxAddOutputType::subdivisionSurface, buildRoundedCylinder).faces);
    // The rows lie on a circle of radius 2.5 about (7.5, -7.5). A quarter turn in 4 steps is 22.5°
    // a step: 7.5 + 2.5 × sin 22.5° = 8.456709 and -7.5 - 2.5 × cos 22.5° = -9.809699.
    const double rows[][2] = {{7.5, -10}, {8.456709, -9.809699}, {9.267767, -9.267767}, {9.809699, -8.456709}, {10, -7.5}};
    // The bottom rim cells of segment 0 are faces 3, 5, 7 and 9; their first
    // and last corners are the rows at θ = 0.
    for (int k = 0; k < 4; ++k) {
        // The step of two skips the top rim's cells, which alternate with the bottom's.
        const auto& face = solid.faces[static_cast<std::size_t>(3 + 2 * k)];
        roundSolidExpectNear(solid.vertices[static_cast<std::size_t>(face[0])], {rows[k][0], 0, rows[k][1]});
        // The last corner of a cell is the first corner of the next row's cell, so the rows join
        // without a gap.
        roundSolidExpectNear(solid.vertices[static_cast<std::size_t>(face[3])], {rows[k + 1][0], 0, rows[k + 1][1]});
    }
}

// In the third case a cap has one inner circle, the disc edge and two arc rows, and the side has
// one circle halfway. That is 2 × 4 + 1 = 9 circles of 6 and two centres, 56 vertices.
TEST(RoundedCylinderGeometryTest, CountsOfBothRoads)
{
    const RoundedCountCase cases[] = {
        {"defaults", 2.5f, 12, 4, 1, 1, 122, 108, 24, 240},
        {"no rounding", 0.0f, 12, 4, 1, 1, 26, 12, 24, 48},
        {"n 6, Nk 2, Nv 2, Nr 2", 2.5f, 6, 2, 2, 2, 56, 48, 12, 108},
    };
    for (const auto& c : cases) {
        QxRoundedCylinderShape shape;
        shape.rounding = c.rounding;
        shape.around = c.around;
        shape.roundingCount = c.roundingCount;
        shape.along = c.along;
        shape.rings = c.rings;
        roundedExpectCounts(shape, c, buildRoundedCylinder);
        // OK's limit counts every cell the sweep could make, pieces too small
        // to be made included.
        EXPECT_GE(roundedCylinderFaceCount(shape, QxAddOutputType::subdivisionSurface),
                  static_cast<std::uint64_t>(c.quads + c.triangles));
    }
}

// The limit is the smaller of the radius and half the height: min(10, 8 / 2) = 4 lowers 5 to 4. A
// rounding equal to the limit or below it must stay exactly as typed.
TEST(RoundedCylinderGeometryTest, RoundingAboveTheLimitIsLoweredAndBuildsASphere)
{
    const struct {
        float radius, height, rounding, limited;
    } limits[] = {{10, 20, 100, 10}, {10, 8, 5, 4}, {10, 20, 10, 10}, {10, 20, 2.5f, 2.5f}};
    for (const auto& l : limits) {
        QxRoundedCylinderShape shape;
        shape.radius = l.radius;
        shape.height = l.height;
        shape.rounding = l.rounding;
        limitRoundedCylinderRounding(shape);
        EXPECT_EQ(shape.rounding, l.limited);
    }
    QxRoundedCylinderShape sphere;
    sphere.rounding = 100;
    limitRoundedCylinderRounding(sphere);
    // The shape is built from sphere itself. From the row, the helper takes just the name and the
    // expected counts, so the inputs written in it do not steer the build.
    roundedExpectCounts(sphere, {"sphere", 10, 12, 4, 1, 1, 86, 72, 24, 168}, buildRoundedCylinder);
}

// The cone stands on z = 0. Its flat base ends where the rim arc touches it: the base angle is
// atan(20 / 10) = 63.43°, and 10 - 2.5 / tan(63.43° / 2) = 5.954915.
TEST(RoundedConeGeometryTest, DefaultsKeepTheSweepOrder)
{
    const auto solid =
        roundSolidIndex(roundedBuild(QxRoundedConeShape{}, QxAddOutputType::subdivisionSurface, buildRoundedCone).faces);
    const Qx3DPoint firstVertices[] = {{5.954915, 0, 0},
                                       {0, 0, 0},
                                       {5.157108, 2.977458, 0},
                                       {6.211417, 3.586163, 0.316446},
                                       {7.172326, 0, 0.316446}};
    for (std::size_t i = 0; i < std::size(firstVertices); ++i)
        roundSolidExpectNear(solid.vertices[i], firstVertices[i]);
    EXPECT_EQ(RoundedFaces(solid.faces.begin(), solid.faces.begin() + 3),
              (RoundedFaces{{0, 1, 2}, {0, 2, 3, 4}, {4, 3, 5, 6}}));

    // The profile at θ = 0, from the base centre to the tip: the corners at
    // θ0 of segment 0's faces in order.
    const double profile[][2] = {{5.954915, 0},        {7.172326, 0.316446},  {8.081542, 1.185672},
                                 {8.452388, 2.387629}, {8.190983, 3.618034},  {2.236068, 15.527864},
                                 {1.845438, 16.096352}, {1.314328, 16.536457}, {0.683166, 16.814676},
                                 {0, 16.90983}};
    // Faces 1 to 4 are the rim arc rows, 5 the side, 6 to 9 the tip cap.
    for (int f = 1; f <= 9; ++f) {
        const auto& face = solid.faces[static_cast<std::size_t>(f)];
        // Corner 0 lies at θ = 0, so its x is the profile radius and its y is 0.
        roundSolidExpectNear(solid.vertices[static_cast<std::size_t>(face[0])], {profile[f - 1][0], 0, profile[f - 1][1]});
        // Face 9 closes on the tip and is a triangle, so its step along the profile ends at corner
        // 2. The quads before it end at corner 3.
        const auto last = face.size() == 4 ? face[3] : face[2];
        const Qx3DPoint& end = solid.vertices[static_cast<std::size_t>(last)];
        // The distance from the axis is compared, not x, so the check holds at whatever angle the
        // end corner lies. At the tip it is 0.
        EXPECT_NEAR(std::hypot(end.x, end.y), profile[f][0], 1e-5);
        EXPECT_NEAR(end.z, profile[f][1], 1e-5);
    }
}

// Without rounding the side runs straight to the tip: 12 rim vertices, the base centre and the tip
// make 14, and there are no quads, just 12 base and 12 side triangles.
TEST(RoundedConeGeometryTest, CountsOfBothRoads)
{
    const RoundedCountCase cases[] = {
        {"defaults", 2.5f, 12, 4, 1, 1, 110, 96, 24, 216},
        {"no rounding", 0.0f, 12, 4, 1, 1, 14, 0, 24, 24},
        {"n 6, Nk 2, Nv 2, Nr 2", 2.5f, 6, 2, 2, 2, 44, 36, 12, 84},
    };
    for (const auto& c : cases) {
        QxRoundedConeShape shape;
        shape.rounding = c.rounding;
        shape.around = c.around;
        shape.roundingCount = c.roundingCount;
        shape.along = c.along;
        shape.rings = c.rings;
        roundedExpectCounts(shape, c, buildRoundedCone);
    }
}

TEST(RoundedConeGeometryTest, RoundingAtTheLimitMakesASphereOnTheBase)
{
    // The limit is the radius of the circle that fits inside the cone's profile: 10 × 20 / (10 +
    // √(10² + 20²)) = 200 / 32.36068 = 6.18034.
    EXPECT_NEAR(roundedConeRoundingLimit(10, 20), 6.180340, 1e-6);
    QxRoundedConeShape shape;
    shape.rounding = 100;
    limitRoundedConeRounding(shape);
    EXPECT_EQ(shape.rounding, roundedConeRoundingLimit(10, 20));
    // A default shape lies below its limit, so limiting must leave its 2.5 untouched.
    QxRoundedConeShape kept;
    limitRoundedConeRounding(kept);
    EXPECT_EQ(kept.rounding, 2.5f);

    const auto solid = roundSolidIndex(roundedBuild(shape, QxAddOutputType::subdivisionSurface, buildRoundedCone).faces);
    double top = 0.0;
    for (const auto& v : solid.vertices) {
        // Each vertex must lie at the same distance from a centre one radius above the base. The
        // sphere thus touches z = 0, and its top is at twice the radius, 12.36068.
        EXPECT_NEAR(std::hypot(v.x, v.y, v.z - 6.180340), 6.180340, 1e-5);
        top = std::max(top, v.z);
    }
    EXPECT_NEAR(top, 12.36068, 1e-5);
    const auto closed = roundSolidClosedFaces(solid);
    EXPECT_TRUE(roundSolidIsClosedAndConsistent(closed));
    EXPECT_GT(roundSolidSignedVolume(solid.vertices, closed), 0.0);
}

TEST(RoundedConeGeometryTest, ZeroSizesAreRaisedAndBuildFinitePoints)
{
    QxRoundedConeShape shape;
    shape.radius = 0;
    shape.height = 0;
    // Sizes are raised before the rounding is limited, so the limit is worked out from positive
    // sizes. The default rounding of 2.5 then has to shrink to no more than the tiny radius.
    raiseRoundedConeSizesToMinimums(shape);
    EXPECT_EQ(shape.radius, 1e-6f);
    EXPECT_EQ(shape.height, 1e-6f);
    limitRoundedConeRounding(shape);
    EXPECT_LE(shape.rounding, 1e-6f);
    for (const auto type : {QxAddOutputType::subdivisionSurface, QxAddOutputType::triangleMesh}) {
        const auto sink = roundedBuild(shape, type, buildRoundedCone);
        // Both lists are walked for either type, so the check does not depend on which one the
        // sink filled.
        for (const auto* points : {&sink.faces.corners, &sink.triangles})
            for (const Qx3DPoint& p : *points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    // A size above the minimum must pass through unchanged: raising is a lower bound, not a reset.
    QxRoundedConeShape typed;
    typed.radius = 3;
    raiseRoundedConeSizesToMinimums(typed);
    EXPECT_EQ(typed.radius, 3.0f);
}

// The turn comes before the move. (5.954915, 0, 0) turned 90° about z is (0, 5.954915, 0), and
// moving by 10 in x gives (10, 5.954915, 0). In the opposite order it would end at (0, 15.954915,
// 0).
TEST(RoundedConeGeometryTest, PlacementTurnsAndMovesTheSolid)
{
    const auto moved = roundSolidIndex(roundedBuild(QxRoundedConeShape{}, QxAddOutputType::subdivisionSurface,
                                                    buildRoundedCone, roundSolidPlacement(10, 0, 0, 0, 0, 90))
                                           .faces);
    roundSolidExpectNear(moved.vertices[0], {10, 5.954915, 0});
    roundSolidExpectNear(moved.vertices[1], {10, 0, 0});
    // The count matches the unplaced cone's, so placing must not pull shared corners apart or join
    // separate ones.
    EXPECT_EQ(moved.vertices.size(), 110u);
}

}  // namespace
