// Placing triangles and triangle meshes: the corner sequence and focus, the
// fan and strip orders, taking points back, and the mesh commit.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxAddTriangleHandler.h"
#include "interaction/QxAddTriangleMeshHandler.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/interaction/placing_test_support.h"

#include <array>
#include <vector>

namespace {

// Drives two operations: single triangles, added on each third corner, and triangle meshes, whose
// points are gathered and added as one figure when the operation ends. The mesh form turns its
// point list into triangles by the chosen mode, and the tests read that result before the commit
// as well as the mesh after it. The triangle form counts corners in nextCorner, which clicks,
// right clicks and focus changes all move. Mesh results are compared by point number, so a wrong
// corner order shows as well as a wrong corner.
class PlacingTriangles : public PlacingFixture {};

// Even numbers lie on y = 0 and odd ones on y = 1, so none of the expected triangles is flat. All
// six differ, so a corner matches at most one number.
const std::array<Qx3DPoint, 6> kPoints = {
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}};

// The triangle as point numbers of kPoints.
std::array<int, 3> numbered(const Qx3DTriangle& t) {
    // A corner that matches no point keeps -1, which appears in no expected triangle and so shows
    // up as a mismatch.
    std::array<int, 3> out{-1, -1, -1};
    const Qx3DPoint corners[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 6; ++i)
            if (corners[c] == kPoints[std::size_t(i)])
                out[std::size_t(c)] = i;
    return out;
}

TEST_F(PlacingTriangles, MeshModesConnectThePointsInTheirOrders) {
    // Six points give four triangles in each mode. The strip swaps the first two corners of every
    // second triangle, (2, 1, 3) instead of (1, 2, 3), so neighbours keep the same facing. Both
    // fans share point 0, and turnRight is turnLeft with its first two corners exchanged.
    const struct {
        int mode;
        std::vector<std::array<int, 3>> triangles;
    } cases[] = {
        {QxAddTriangleMeshForm::alternate, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}}},
        {QxAddTriangleMeshForm::turnRight, {{1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 5}}},
        {QxAddTriangleMeshForm::turnLeft, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}},
    };
    for (const auto& c : cases) {
        QxAddTriangleMeshHandler* handler = start<QxAddTriangleMeshHandler>(addTriangleMeshMode);
        handler->form().fanMode = c.mode;
        for (const Qx3DPoint& p : kPoints)
            leftClick(*handler, p);
        std::vector<std::array<int, 3>> got;
        for (const Qx3DTriangle& t : handler->form().buildTriangles())
            got.push_back(numbered(t));
        EXPECT_EQ(got, c.triangles) << "mode " << c.mode;
        // cancel() and end() together must commit once: three cases leave three meshes, as nothing
        // is removed between them.
        handler->form().cancel();
        end();
    }
    ASSERT_EQ(figures().size(), 3u) << "Cancel still adds the mesh";
    auto* mesh = dynamic_cast<QxTriangleMeshFigure&>(*figures()[0]).getMesh();
    EXPECT_EQ(mesh->getFaceCount(), 4);
    // Four triangles bring 12 corners, which merge into the six clicked points.
    EXPECT_EQ(mesh->getVertexCount(), 6) << "shared corners merged";
    EXPECT_EQ(lastStepName(), u"三角形メッシュの追加");
}

TEST_F(PlacingTriangles, RightClickAfterTheThirdPointTakesItsTriangleBack) {
    QxAddTriangleMeshHandler* handler = start<QxAddTriangleMeshHandler>(addTriangleMeshMode);
    QxAddTriangleMeshForm& form = handler->form();
    form.fanMode = QxAddTriangleMeshForm::alternate;
    for (int i = 0; i < 3; ++i)
        leftClick(*handler, kPoints[std::size_t(i)]);
    EXPECT_EQ(views.count("addTemporaryTriangle"), 1);
    rightClick(*handler);
    EXPECT_EQ(views.count("removeLastTemporaryFigure"), 1);
    EXPECT_EQ(form.meshPoints.size(), 2u);
    EXPECT_TRUE(form.buildTriangles().empty());
    // Takes the place of the removed third point, so the strip runs 0, 1, 3 and point 2 leaves no
    // trace.
    leftClick(*handler, kPoints[3]);
    ASSERT_EQ(form.buildTriangles().size(), 1u);
    const Qx3DTriangle t = form.buildTriangles()[0];
    EXPECT_EQ(numbered(t), (std::array<int, 3>{0, 1, 3}));
}

TEST_F(PlacingTriangles, ACoincidingClickLeavesOnlyItsTriangleOut) {
    QxAddTriangleMeshHandler* handler = start<QxAddTriangleMeshHandler>(addTriangleMeshMode);
    handler->form().fanMode = QxAddTriangleMeshForm::turnLeft;
    leftClick(*handler, kPoints[0]);
    leftClick(*handler, kPoints[1]);
    leftClick(*handler, kPoints[2]);
    leftClick(*handler, kPoints[2]); // (P0, P2, P2): two corners coincide
    leftClick(*handler, kPoints[3]);
    // The form still lists (0, 1, 2), (0, 2, 2) and (0, 2, 3); the flat one is dropped when the
    // mesh is made, which leaves two faces.
    EXPECT_EQ(handler->form().buildTriangles().size(), 3u);
    end();
    ASSERT_EQ(figures().size(), 1u);
    EXPECT_EQ(dynamic_cast<QxTriangleMeshFigure&>(*figures()[0]).getMesh()->getFaceCount(), 2);
}

TEST_F(PlacingTriangles, FewerThanThreeMeshPointsAddNothing) {
    QxAddTriangleMeshHandler* handler = start<QxAddTriangleMeshHandler>(addTriangleMeshMode);
    leftClick(*handler, kPoints[0]);
    leftClick(*handler, kPoints[1]);
    // Two points are one short of a triangle, so ending must not add an empty mesh.
    end();
    EXPECT_TRUE(figures().empty());
}

TEST_F(PlacingTriangles, ThreeClicksAddATriangleAndTheFourthStartsTheNext) {
    useShiftedSystem();
    QxAddTriangleHandler* handler = start<QxAddTriangleHandler>(addTriangleMode);
    QxAddTriangleForm& form = handler->form();
    leftClick(*handler, {1, 2, 3});
    mouseMove(*handler, 40, 40);
    EXPECT_TRUE(handler->band().isShown());
    leftClick(*handler, {4, 6, 8});
    EXPECT_TRUE(handler->band().isShown()) << "the closed strip of the next triangle";
    EXPECT_EQ(form.nextCorner, 2);
    leftClick(*handler, {0, 0, 0});
    EXPECT_FALSE(handler->band().isShown());
    ASSERT_EQ(figures().size(), 1u);
    EXPECT_EQ(lastStepName(), u"三角形の追加");
    const Qx3DTriangle& t = dynamic_cast<QxTriangleFigure&>(*figures()[0]).getTriangle();
    expectPointNear(t.getVertex0(), 1, 2, 3);
    expectPointNear(t.getVertex2(), 0, 0, 0);
    expectPointNear(form.corners[0], 2, 3, -9);
    // The world origin lies 10 behind the system's origin along world X, which is its third axis,
    // hence (0, 0, -10). The fields keep the finished triangle until the next click.
    expectPointNear(form.corners[2], 0, 0, -10);
    // Starts a new triangle by overwriting the first corner: (7, 7, 7) minus (10, 0, 0) is (-3, 7,
    // 7), read on the axes Y, Z, X as (7, 7, -3).
    leftClick(*handler, {7, 7, 7});
    EXPECT_EQ(form.nextCorner, 1);
    expectPointNear(form.corners[0], 7, 7, -3);
    rightClick(*handler);
    EXPECT_EQ(form.nextCorner, 0);
    // No corner is pending any more, so nextCorner must stay at 0 and not go below it.
    rightClick(*handler);
    EXPECT_EQ(form.nextCorner, 0);
}

TEST_F(PlacingTriangles, FocusOnTheThirdCornerThenAClickCommitsWithTheTypedCorners) {
    QxAddTriangleHandler* handler = start<QxAddTriangleHandler>(addTriangleMode);
    QxAddTriangleForm& form = handler->form();
    form.corners[0] = Qx3DPoint(0, 0, 0);
    form.corners[1] = Qx3DPoint(5, 0, 0);
    // Makes the next click the third corner. No user system is selected here, so the typed corners
    // equal their world points.
    form.focusCornerGroup(2);
    leftClick(*handler, {0, 5, 0});
    ASSERT_EQ(figures().size(), 1u);
    const Qx3DTriangle& t = dynamic_cast<QxTriangleFigure&>(*figures()[0]).getTriangle();
    expectPointNear(t.getVertex1(), 5, 0, 0);
    expectPointNear(t.getVertex2(), 0, 5, 0);
    // The commit starts the count again even though two corners were typed and not clicked.
    EXPECT_EQ(form.nextCorner, 0);
}

} // namespace
