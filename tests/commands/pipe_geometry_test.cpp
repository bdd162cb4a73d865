// The pipe generator on both roads, its one check and its count mend.

#include "commands/solids/QxPipeGeometry.h"
#include "solid_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace solid_test;

// Sets only the three counts and the cap flags. The radii and height stay at the defaults of
// QxPipeValues, so the expected numbers below rest on outer radius 10, inner radius 5 and height
// 10.
QxPipeValues pipeValues(std::uint32_t n, std::uint32_t v, std::uint32_t c, bool top = true, bool bottom = true)
{
    QxPipeValues p;
    p.aroundCount = n;
    p.verticalCount = v;
    p.radialCount = c;
    p.top = top;
    p.bottom = bottom;
    return p;
}

TEST(PipeGeometryTest, DefaultsGiveTheVerticesAndFacesInOrder)
{
    const QxPipeValues v;
    const QxIndexedFaces sdiv = mergeFaces(makePipeFaces(v, identity()));
    EXPECT_EQ(sdiv.vertices.size(), 48u);
    EXPECT_EQ(countFaces(sdiv, 4), 48);
    // The first sector spans 30 degrees, as the default goes round in 12 steps: 8.660254 is 10 cos
    // 30 and 4.330127 is 5 cos 30. Vertices are numbered by first use, so this sector brings 8,
    // each of the next ten brings 4 and the last one closes the ring with none: 8 + 10 * 4 = 48.
    const Qx3DPoint first[] = {{10, 0, -5}, {8.660254, 5, -5}, {8.660254, 5, 5}, {10, 0, 5},
                               {5, 0, -5},  {5, 0, 5},         {4.330127, 2.5, 5}, {4.330127, 2.5, -5}};
    for (int k = 0; k < 8; ++k) {
        expectNear(sdiv.vertices[k], first[k]);
    }
    // Each sector gives its faces in the order outer wall, inner wall, top, bottom. The second
    // sector reuses 1, 2, 6 and 7 from the first and adds 8 to 11.
    const std::vector<std::vector<int>> faces = {{0, 1, 2, 3}, {4, 5, 6, 7},   {3, 2, 6, 5},  {0, 4, 7, 1},
                                                 {1, 8, 9, 2}, {7, 6, 10, 11}, {2, 9, 10, 6}, {1, 7, 11, 8}};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faceAt(sdiv, i), faces[i]) << "face " << i;
    }
    expectClosedOutwards(sdiv);

    const QxTriangleCorners t = makePipeTriangles(v, identity());
    // A quad a b c d is cut along b-d. The outer wall 0 1 2 3 becomes 0 1 3 and 1 2 3, and the
    // inner wall 4 5 6 7 becomes 4 5 7 and 7 5 6.
    const Qx3DPoint triangles[] = {{10, 0, -5}, {8.660254, 5, -5},   {10, 0, 5},        {8.660254, 5, -5},
                                   {8.660254, 5, 5}, {10, 0, 5},     {5, 0, -5},        {5, 0, 5},
                                   {4.330127, 2.5, -5}, {4.330127, 2.5, -5}, {5, 0, 5}, {4.330127, 2.5, 5}};
    for (int k = 0; k < 12; ++k) {
        expectNear(t[k], triangles[k]);
    }
    const MeshCounts mesh = realMeshCounts(t);
    EXPECT_EQ(mesh.vertices, 48);
    EXPECT_EQ(mesh.faces, 96);
    expectClosedOutwards(mergeTriangles(t));
}

TEST(PipeGeometryTest, CountsForTheCapFlags)
{
    // With n around, v rows, c radial cells and k caps there are n * (2v + c * k) quads and n *
    // (2(v + 1) + (c - 1) * k) vertices, since a cap adds only the rings between the two edges.
    // For 4, 3, 2 with both caps that is 4 * (6 + 4) = 40 quads and 4 * (8 + 2) = 40 vertices.
    const struct {
        QxPipeValues v;
        std::size_t vertices;
        int quads;
    } cases[] = {
        {pipeValues(4, 3, 2), 40, 40},
        {pipeValues(6, 2, 3, true, false), 6 * (4 + 3 + 1), 6 * (4 + 3)},
        {pipeValues(6, 2, 3, false, true), 6 * (4 + 3 + 1), 6 * (4 + 3)},
        {pipeValues(5, 2, 3, false, false), 5 * (4 + 2), 2 * 5 * 2},
    };
    for (const auto& c : cases) {
        const QxIndexedFaces sdiv = mergeFaces(makePipeFaces(c.v, identity()));
        EXPECT_EQ(sdiv.vertices.size(), c.vertices);
        EXPECT_EQ(countFaces(sdiv, 4), c.quads);
        EXPECT_EQ(realMeshCounts(makePipeTriangles(c.v, identity())).faces, 2 * c.quads);
        // The predicted count must agree with what the generator really builds, so a change to the
        // cells has to be made in both.
        EXPECT_EQ(pipeFaceCount(c.v, QxAddOutputType::subdivisionSurface), static_cast<std::uint64_t>(c.quads));
    }
    // The cap rings pass halfway between the edges.
    const QxIndexedFaces halfway = mergeFaces(makePipeFaces(pipeValues(4, 3, 2), identity()));
    bool found = false;
    for (const Qx3DPoint& p : halfway.vertices) {
        // Two radial cells put one ring at (10 + 5) / 2 = 7.5, here on the top cap at z = 5.
        found = found || p.equals({7.5, 0, 5}, 1e-9);
    }
    EXPECT_TRUE(found);
}

// The faces of the inner wall point towards the axis, so a test for faces turned away from one
// inside point, as used for the pyramid, would not suit a pipe.
TEST(PipeGeometryTest, ClosedAndOutwardsWherePlaced)
{
    const Qx3DTMatrix m = placement({-3, 2, 1}, 40, 10, -70);
    for (const QxPipeValues& v : {pipeValues(12, 1, 1), pipeValues(5, 3, 4), pipeValues(3, 2, 1)}) {
        expectClosedOutwards(mergeFaces(makePipeFaces(v, m)));
        expectClosedOutwards(mergeTriangles(makePipeTriangles(v, m)));
    }
}

TEST(PipeGeometryTest, OuterNotAboveInnerIsRefused)
{
    // Equal radii are refused too, as the wall would have no thickness. A difference of 0.0001 is
    // already enough to pass.
    const struct {
        float outer, inner;
        bool refused;
    } cases[] = {{5, 5, true}, {4, 5, true}, {5.0001f, 5, false}, {10, 5, false}};
    for (const auto& c : cases) {
        QxPipeValues v;
        v.outerRadius = c.outer;
        v.innerRadius = c.inner;
        const char16_t* text = checkPipeRadii(v);
        EXPECT_EQ(text != nullptr, c.refused) << c.outer << " " << c.inner;
        // Null means the radii are accepted, and a std::u16string must not be built from null.
        if (text) {
            EXPECT_EQ(std::u16string(text), u"外径は内径よりも大きな値を入力して下さい。");
        }
    }
}

TEST(PipeGeometryTest, VerticalCountZeroIsRaisedToOne)
{
    QxPipeValues v = pipeValues(12, 0, 1);
    raisePipeCounts(v);
    EXPECT_EQ(v.verticalCount, 1u);
    // Even unraised, the generator builds as with one row: every point finite.
    const QxPlacedFaces faces = makePipeFaces(pipeValues(12, 0, 1), identity());
    // 12 * (2 * 1 + 1 * 2) = 48, the same as with one row. The finite check that follows would
    // catch a height divided by a row count of zero.
    EXPECT_EQ(faces.faceCount(), 48u);
    for (const Qx3DPoint& p : faces.corners) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    // Radial count 0 gives no cap cells; around count 0 an empty figure.
    EXPECT_EQ(makePipeFaces(pipeValues(12, 1, 0), identity()).faceCount(), 24u);
    EXPECT_EQ(makePipeTriangles(pipeValues(0, 1, 1), identity()).size(), 0u);
}

}  // namespace
