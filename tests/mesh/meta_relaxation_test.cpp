/*
 * Checks the relaxation of a triangle mesh taken from the iso-surface of a ball field, and the
 * offset, projection and gradient functions behind it. The fixture registers a ball with a
 * surface, sets the voxel size and polygonizes; the tests then turn the polygons into a mesh,
 * relax it and compare vertex positions, edge lengths and field values. Further tests feed small
 * hand-made meshes to the single steps, where the right answer can be worked out. The zero level
 * of the field is the surface, and 5e-5 is the distance from zero that the tests accept as lying
 * on it.
 */
#include "mesh/QxMetaSurfaceRelaxation.h"

#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxParallelTeam.h"
#include "mesh/QxFieldGradient.h"
#include "mesh/QxMeshElementQueries.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Registers the ball by address under its bounding box, so it has to stay alive while the surface
// is evaluated. A failed insertion ends this helper but not the calling test, since ASSERT_TRUE
// returns just from the function it stands in.
void addBall(QxMetaSurface& surface, const MetaTestBall& ball) {
    double b[6];
    ball.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    ASSERT_TRUE(surface.getElementIndex().insert(
        QxFloatBox{float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]), float(b[5])},
        &ball));
}

// The polygonizer's surface as a mesh, each polygon as a fan; with
// `belowZ`, only the polygons whose first corner lies below it.
std::unique_ptr<QxTriangleMeshShape> meshFromPolygons(const QxMetaSurface& surface,
                                                      double belowZ = HUGE_VAL) {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    for (const QxMetaPolygon* polygon : surface.collectPolygons()) {
        // With the default HUGE_VAL each polygon with a finite first corner passes. A limit such
        // as 0.5 cuts the top off the ball and leaves a mesh with a border.
        if (!(polygon->getVertex(0)->z < belowZ))
            continue;
        auto corner = [&](int k) {
            const QxMetaVertex* v = polygon->getVertex(k);
            return Qx3DPoint(v->x, v->y, v->z);
        };
        // A polygon of five corners gives three triangles, all starting at corner 0; fewer than
        // three corners give none. Corners within 1e-5 are to be merged, which joins neighbouring
        // polygons.
        for (int k = 2; k < polygon->getCount(); ++k)
            mesh->addTriangle(Qx3DTriangle(corner(0), corner(k - 1), corner(k)), 1e-5);
    }
    mesh->buildTopology();
    return mesh;
}

double fieldAt(const QxMetaSurface& field, const Qx3DPoint& p) {
    return field.valueAt(float(p.x), float(p.y), float(p.z));
}

// Standard deviation over mean of the edge lengths.
double edgeLengthSpread(const QxTriangleMesh& mesh) {
    double sum = 0.0;
    double squares = 0.0;
    for (const auto& e : mesh.getEdges()) {
        const double l = (Qx3DPoint(*e->vertexA) - Qx3DPoint(*e->vertexB)).length();
        sum += l;
        squares += l * l;
    }
    const double n = mesh.getEdgeCount();
    const double mean = sum / n;
    // The variance is the mean square less the squared mean. For nearly equal lengths rounding can
    // make that slightly negative, hence the max before the root. Dividing by the mean makes the
    // result independent of scale; the mesh needs at least one edge of non-zero length.
    return std::sqrt(std::max(0.0, squares / n - mean * mean)) / mean;
}

// Copies the positions by vertex number, so that lists taken before and after a step, or from two
// equally built meshes, can be compared entry by entry.
std::vector<Qx3DPoint> positions(const QxTriangleMesh& mesh) {
    std::vector<Qx3DPoint> out(static_cast<std::size_t>(mesh.getVertexCount()));
    for (int v = 0; v < mesh.getVertexCount(); ++v)
        mesh.getVertex(out[static_cast<std::size_t>(v)], v);
    return out;
}

class MetaRelaxation : public ::testing::Test {
protected:
    MetaRelaxation() : surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0), ball(0.3, -0.2, 0.1, 2.0) {}
    // The ball and the voxel size must be in place before polygonize(), which works from both.
    void SetUp() override {
        addBall(surface, ball);
        ASSERT_TRUE(surface.setVoxelSize(0.15, 0.15, 0.15));
        surface.polygonize();
    }
    QxMetaSurface surface;
    MetaTestBall ball;
};

TEST_F(MetaRelaxation, PolygonizedBallEndsOnTheIsoSurfaceWithEvenerEdges) {
    auto mesh = meshFromPolygons(surface);
    ASSERT_TRUE(mesh->isClosed());
    const int vertices = mesh->getVertexCount();
    const int faces = mesh->getFaceCount();
    // Makes sure that some vertices start off the surface; otherwise the check after the
    // relaxation could pass without anything having been done.
    int offSurface = 0;
    for (const Qx3DPoint& p : positions(*mesh))
        offSurface += std::fabs(fieldAt(surface, p)) >= 5e-5 ? 1 : 0;
    ASSERT_GT(offSurface, 0) << "the polygonizer's vertices are interpolated";
    const double spreadBefore = edgeLengthSpread(*mesh);

    relaxMetaSurfaceMesh(*mesh, surface);

    EXPECT_EQ(mesh->getVertexCount(), vertices);
    EXPECT_EQ(mesh->getFaceCount(), faces);
    EXPECT_TRUE(mesh->isClosed());
    for (const Qx3DPoint& p : positions(*mesh))
        EXPECT_LT(std::fabs(fieldAt(surface, p)), 5e-5);
    // The relative spread has to fall by more than a fifth, not merely by some rounding noise.
    EXPECT_LT(edgeLengthSpread(*mesh), 0.8 * spreadBefore);
}

TEST_F(MetaRelaxation, ResultDoesNotDependOnTheThreadCount) {
    auto single = meshFromPolygons(surface);
    auto several = meshFromPolygons(surface);
    {
        const QxParallelTeam::ScopedLimit limit(1);
        relaxMetaSurfaceMesh(*single, surface);
    }
    {
        // Asks for at least four threads even where the team is smaller; the limit holds until the
        // end of the block.
        const QxParallelTeam::ScopedLimit limit(std::max(4, QxParallelTeam::size()));
        relaxMetaSurfaceMesh(*several, surface);
    }
    const std::vector<Qx3DPoint> a = positions(*single);
    const std::vector<Qx3DPoint> b = positions(*several);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t v = 0; v < a.size(); ++v)
        EXPECT_TRUE(a[v].equals(b[v], 0.0)) << v;
}

// The relaxation gives, to the bit, what its steps give run one after the
// other, on a closed mesh and on one with a border.
TEST_F(MetaRelaxation, IsItsStepsRunFiveTimes) {
    for (const double belowZ : {HUGE_VAL, 0.5}) {
        SCOPED_TRACE(belowZ);
        auto relaxed = meshFromPolygons(surface, belowZ);
        auto stepped = meshFromPolygons(surface, belowZ);
        const std::vector<Qx3DPoint> before = positions(*relaxed);
        ASSERT_EQ(relaxed->isClosed(), belowZ == HUGE_VAL);
        relaxMetaSurfaceMesh(*relaxed, surface);
        // A tenth of the voxel edge, here 0.015, has to match the limit used inside the relaxation
        // for the results to agree to the bit.
        const double tol = 0.1 * surface.getVoxelSize()[0];
        std::vector<Qx3DPoint> offsets;
        for (int iteration = 0; iteration < relaxIterations; ++iteration) {
            // All offsets are computed from the current positions before any vertex moves, and
            // anew in each round. Moving vertices while computing would make the result depend on
            // their order.
            computeRelaxOffsets(*stepped, offsets);
            projectRelaxedVertices(*stepped, surface, offsets, tol);
        }
        const std::vector<Qx3DPoint> a = positions(*relaxed);
        const std::vector<Qx3DPoint> b = positions(*stepped);
        ASSERT_EQ(a.size(), b.size());
        // Counts changed vertices, because two meshes left untouched would also be equal.
        int moved = 0;
        for (std::size_t v = 0; v < a.size(); ++v) {
            EXPECT_TRUE(a[v].x == b[v].x && a[v].y == b[v].y && a[v].z == b[v].z) << v;
            moved += a[v].equals(before[v], 0.0) ? 0 : 1;
        }
        EXPECT_GT(moved, 0);
    }
}

TEST(MetaRelaxOffsets, HalfWayToTheAngleWeightedMidpointsAndZeroOnBorders) {
    // An octahedron with its top pulled up to 1.5: the top moves half way down
    // to the middle of its four neighbours.
    std::unique_ptr<QxTriangleMeshShape> closed(makeMesh(
        {{0, 0, 1.5}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 1, 4}}));
    closed->buildTopology();
    ASSERT_TRUE(closed->isClosed());
    std::vector<Qx3DPoint> offsets;
    computeRelaxOffsets(*closed, offsets);
    ASSERT_EQ(offsets.size(), 6u);
    Qx3DPoint top;
    closed->getVertex(top, 0);
    ASSERT_TRUE(top == Qx3DPoint(0, 0, 1.5));
    // The neighbours' middle is the origin, so the offset is half of (0, 0, 0) - (0, 0, 1.5),
    // which is -0.75 in z; x and y cancel by symmetry.
    EXPECT_TRUE(offsets[0].equals(Qx3DPoint(0, 0, -0.75), 1e-12));

    // A bent strip: vertices whose ring starts with a border edge keep still.
    std::unique_ptr<QxTriangleMeshShape> strip(makeStrip(6));
    for (const auto& v : strip->getVertices())
        v->z = 0.3 * v->x * v->x;
    strip->buildTopology();
    computeRelaxOffsets(*strip, offsets);
    ASSERT_EQ(offsets.size(), static_cast<std::size_t>(strip->getVertexCount()));
    int still = 0;
    for (int v = 0; v < strip->getVertexCount(); ++v) {
        std::vector<QxMeshEdgeRef> ring;
        collectVertexEdgeRing(QxMeshVertexRef(strip->getVertices()[v].get(), strip.get()), ring);
        ASSERT_FALSE(ring.empty());
        // An edge without a second face is a border edge. Rings that start with an inner edge are
        // skipped, and the count makes sure that the check has run at all.
        if (ring.front().element->faceB == nullptr) {
            ++still;
            EXPECT_TRUE(offsets[static_cast<std::size_t>(v)].equals(Qx3DPoint(), 0.0)) << v;
        }
    }
    EXPECT_GT(still, 0);
}

TEST_F(MetaRelaxation, LongOffsetsMoveExactlyTolBeforeProjection) {
    // A vertex on the iso-surface pushed along the surface: the projection
    // follows the radial gradient back, so the end point shows how far P was.
    const double tol = 0.015;
    // By the formula in the gradient test the ball gives (1 - 0.81 / 4)^3, about 0.507, at this
    // distance, just above the threshold of 0.5.
    const double radius = 0.9;
    Qx3DPoint start(ball.x + radius, ball.y, ball.z);
    // The other two corners lie outside the ball and serve just to complete a triangle around the
    // vertex under test.
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh({start, {5, 5, 5}, {5, 6, 5}}, {{0, 1, 2}}));
    auto projected = [&](const Qx3DPoint& offset) {
        // Puts the vertex back first, so that the pushes do not add up from call to call.
        mesh->getVertices()[0]->set(start.x, start.y, start.z);
        projectRelaxedVertices(*mesh, surface, {offset, {}, {}}, tol);
        Qx3DPoint p;
        mesh->getVertex(p, 0);
        return p;
    };
    // An offset of 0.15 must be shortened to 0.015 and so end where the second push ends; the push
    // of 0.0075 shows that the length matters below the limit.
    const Qx3DPoint longPush = projected(Qx3DPoint(0, 10 * tol, 0));
    const Qx3DPoint tolPush = projected(Qx3DPoint(0, tol, 0));
    const Qx3DPoint halfPush = projected(Qx3DPoint(0, 0.5 * tol, 0));
    EXPECT_LT(std::fabs(fieldAt(surface, longPush)), 5e-5);
    EXPECT_TRUE(longPush.equals(tolPush, 1e-9));
    EXPECT_FALSE(longPush.equals(halfPush, 1e-4));
    // The end lies on the ray from the centre through P = start + (0, tol, 0).
    const Qx3DPoint centre(ball.x, ball.y, ball.z);
    // Directions from the centre are compared, not points, because the projection changes the
    // distance from the centre but hardly the direction.
    const Qx3DPoint ray = (start + Qx3DPoint(0, tol, 0) - centre).normalized();
    const Qx3DPoint end = (longPush - centre).normalized();
    EXPECT_TRUE(ray.equals(end, 1e-4));

    // Far from every element the field is flat: nothing moves at all.
    const Qx3DPoint far(8.0, 8.0, 8.0);
    mesh->getVertices()[0]->set(far.x, far.y, far.z);
    // The offset of 0.01 is below tol, so it is the flat field and not the length limit that keeps
    // the vertex in place.
    projectRelaxedVertices(*mesh, surface, {Qx3DPoint(0.01, 0, 0), {}, {}}, tol);
    Qx3DPoint p;
    mesh->getVertex(p, 0);
    EXPECT_TRUE(p.equals(far, 0.0));
}

TEST(MetaRelaxMarch, WeakElementBelowTheThresholdEndsAtTheSmoothedPoint) {
    // A weak ball peaks at 0.3 - 0.5 < 0: the march climbs towards its centre
    // and never finds the surface.
    QxMetaSurface surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    MetaTestBall weak(0.0, 0.0, 0.0, 2.0, 0.3);
    addBall(surface, weak);
    ASSERT_TRUE(surface.setVoxelSize(0.1, 0.1, 0.1));
    // Close to the centre but not on it, where the gradient would vanish and no march would start.
    const std::vector<Qx3DPoint> corners{{0.05, 0.0, 0.0}, {0.0, 0.04, 0.01}, {-0.03, -0.02, 0.0}};
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh(corners, {{0, 1, 2}}));
    mesh->buildTopology();
    std::array<double, 3> g{};
    getFieldValueAndGradient(surface, 0.05f, 0.0f, 0.0f, g);
    ASSERT_GT(std::hypot(g[0], g[1], g[2]), 5e-5) << "the march starts";

    relaxMetaSurfaceMesh(*mesh, surface);
    // Border vertices have no offset, so P is where they stood.
    const std::vector<Qx3DPoint> end = positions(*mesh);
    // Exact comparison also shows that the fallback position has not passed through float: 0.05 as
    // a float is a different number.
    for (std::size_t v = 0; v < corners.size(); ++v)
        EXPECT_TRUE(end[v].equals(corners[v], 0.0)) << v;
}

TEST(MetaFieldGradient, TenTimesTheCentralDifference) {
    QxMetaSurface surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    MetaTestBall ball(1.0, 0.0, 0.0, 2.0);
    addBall(surface, ball);
    const float x = 1.5f;
    const float y = 0.25f;
    const float z = -0.5f;
    double gx = 0.0;
    double gy = 0.0;
    double gz = 0.0;
    fieldGradient(surface, gx, gy, gz, x, y, z);
    // The samples lie 2h = 0.001 apart, so the central difference would multiply by 1000; the
    // factor 10000 below makes the result ten times that.
    const float h = 0.0005f;
    EXPECT_DOUBLE_EQ(gx, (surface.valueAt(x + h, y, z) - surface.valueAt(x - h, y, z)) * 10000.0);
    EXPECT_DOUBLE_EQ(gy, (surface.valueAt(x, y + h, z) - surface.valueAt(x, y - h, z)) * 10000.0);
    EXPECT_DOUBLE_EQ(gz, (surface.valueAt(x, y, z + h) - surface.valueAt(x, y, z - h)) * 10000.0);
    // Analytic: 10 * d/dx of (1 - d^2/4)^3 points back to the centre.
    const double dx = x - 1.0;
    // Here q = (0.25 + 0.0625 + 0.25) / 4 = 0.140625, which gives a gx of about -5.54, negative
    // because the centre lies at smaller x.
    const double q = (dx * dx + y * y + z * z) / 4.0;
    EXPECT_NEAR(gx, 10.0 * 3.0 * (1 - q) * (1 - q) * (-2.0 * dx / 4.0), 1e-3);

    std::array<double, 3> g{};
    const double mean = getFieldValueAndGradient(surface, x, y, z, g);
    // The returned value need only be close to the field at the point, whereas the gradient must
    // equal that of fieldGradient exactly.
    EXPECT_NEAR(mean, surface.valueAt(x, y, z), 1e-6);
    EXPECT_EQ(g[0], gx);
    EXPECT_EQ(g[1], gy);
    EXPECT_EQ(g[2], gz);

    // A constant field has no gradient.
    fieldGradient(surface, gx, gy, gz, 9.0f, 9.0f, 9.0f);
    EXPECT_EQ(gx, 0.0);
    EXPECT_EQ(gy, 0.0);
    EXPECT_EQ(gz, 0.0);
}

} // namespace
