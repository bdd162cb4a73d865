// The copy to vertex positions: the placement's base and direction, the
// copies per destination vertex with their joints, the operation's picking
// and its window's rules on a real document through the scripted view.

#include "operations/QxCopyToVertices.h"
#include "operations/QxCopyToVerticesHandler.h"
#include "geometry/QxOperationMatrices.h"

#include "document/QxUndoHistory.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxControlPointBone.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks copying figures onto the vertices of other figures, first as bare placement matrices and
// then through the operation on a document. The figures selected when the operation starts are the
// sources; they are deselected, and picks from then on select destinations. OK makes one set of
// copies per destination vertex and appends them after the existing figures, so the tests find
// them by index from the old count. The fixture resets the form's kept values and the joint figure
// hook around each test, because both are shared by all of them.
void vertexCopyExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// Passed for both matrix arguments of copyToVertexPlacement, so that base, direction and vertex
// alone decide the result.
Qx3DTMatrix vertexCopyIdentity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

struct VertexBaseCase {
    const char* name;
    QxVertexCopyBase base;
    // The height at which the source's bottom, z = 0, ends up. For a box 2 high on a vertex at z =
    // 10: bottom 10, centre 10 - 1 = 9, top 10 - 2 = 8.
    double bottomZ;
};

class VertexCopyBaseTest : public ::testing::TestWithParam<VertexBaseCase> {};

// Sources boxed x 0 … 2, y 0 … 2, z 0 … 2, a vertex at (10, 10, 10).
TEST_P(VertexCopyBaseTest, TheChosenFaceRestsOnTheVertex) {
    // The maxima come first, then the minima: x, y, z up to 2, then x, y, z from 0. Swapped halves
    // would exchange bottom and top.
    const std::array<double, 6> box{2, 2, 2, 0, 0, 0};
    const Qx3DTMatrix m = copyToVertexPlacement(box, {0, 0, 1}, GetParam().base, {10, 10, 10},
                                                vertexCopyIdentity(), vertexCopyIdentity());
    // Whatever the base, the box is centred on the vertex in x and y: its middle (1, 1) goes to
    // (10, 10).
    vertexCopyExpectNear(transformPoint(m, {1, 1, 0}), {10, 10, GetParam().bottomZ});
    vertexCopyExpectNear(transformPoint(m, {2, 1, 0}), {11, 10, GetParam().bottomZ},
                         "orientation kept");
}

INSTANTIATE_TEST_SUITE_P(
    Bases, VertexCopyBaseTest,
    ::testing::Values(VertexBaseCase{"Bottom", QxVertexCopyBase::bottom, 10.0},
                      VertexBaseCase{"Centre", QxVertexCopyBase::centre, 9.0},
                      VertexBaseCase{"Top", QxVertexCopyBase::top, 8.0}),
    [](const ::testing::TestParamInfo<VertexBaseCase>& info) { return info.param.name; });

// The box is centred on the z axis with its bottom at 0, and the vertex is the origin, so no shift
// is mixed in and the images show the turn alone.
TEST(VertexCopyPlacementTest, DirectionXTurnsTheZAxisOntoX) {
    const std::array<double, 6> box{1, 1, 2, -1, -1, 0};
    const Qx3DTMatrix m = copyToVertexPlacement(box, {1, 0, 0}, QxVertexCopyBase::bottom,
                                                {0, 0, 0}, vertexCopyIdentity(),
                                                vertexCopyIdentity());
    vertexCopyExpectNear(transformPoint(m, {0, 0, 2}), {2, 0, 0});
    // The first point only shows where the z axis goes. This one fixes the turn around the new
    // axis as well: X has to end on -Z.
    vertexCopyExpectNear(transformPoint(m, {1, 0, 0}), {0, 0, -1}, "Ry(90°)");
    // Straight down turns over.
    const Qx3DTMatrix down = copyToVertexPlacement(box, {0, 0, -1}, QxVertexCopyBase::bottom,
                                                   {0, 0, 0}, vertexCopyIdentity(),
                                                   vertexCopyIdentity());
    // The bottom stays on the vertex while the body now hangs below it: the top at z = 2 goes to
    // -2.
    vertexCopyExpectNear(transformPoint(down, {0, 0, 2}), {0, 0, -2});
}

class CopyToVerticesTest : public PickOperationFixture {
protected:
    CopyToVerticesTest() {
        QxCopyToVerticesForm::kept() = {};
        installJointFigureHook();
    }
    // Leaving the operation stores the form's values as the kept ones, so the interaction is ended
    // first and the reset comes last. In the other order a test's direction and base would pass on
    // to the next.
    ~CopyToVerticesTest() override {
        views.installDefaultInteraction();
        setJointFigureHook(nullptr);
        QxCopyToVerticesForm::kept() = {};
    }

    // The selection is set explicitly, since it decides whether the figure is a source or has
    // still to be picked. The returned index is the name used in picks.
    int add(QxModelFigure* figure, bool selected) {
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    int addPoint(const Qx3DPoint& p, bool selected) { return add(new QxPointFigure(p), selected); }
    // The tests count on shared corners being one vertex: two triangles with a common edge are a
    // destination of 4 vertices, not 6. The topology is built before the figure receives the mesh.
    int addMesh(const std::vector<Qx3DTriangle>& triangles, bool selected) {
        auto* mesh = new QxTriangleMesh;
        for (const Qx3DTriangle& t : triangles)
            mesh->addTriangle(t, 1e-7);
        mesh->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(mesh);
        return add(figure, selected);
    }
    QxModelFigure* at(int i) const { return document->getFigureList()[static_cast<std::size_t>(i)]; }
    Qx3DPoint pointAt(int i) const { return static_cast<QxPointFigure*>(at(i))->getPoint(); }
    int count() const { return static_cast<int>(document->getFigureList().size()); }
    // The sources have to be selected before this call.
    QxCopyToVerticesHandler& startCopy() {
        startCopyToVertices(views);
        auto* handler = dynamic_cast<QxCopyToVerticesHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(views.currentInteractionMode(), 31);
        return *handler;
    }
    // Presses at `from` and releases at `to` without a move between them, so the handler has to
    // tell click from rectangle by these two points. `picked` is the view's scripted answer,
    // nearest figure first.
    void release(QxCopyToVerticesHandler& handler, std::vector<std::int32_t> picked,
                 QxMousePoint from, QxMousePoint to, bool right = false) {
        view.pickAnswer = std::move(picked);
        if (right) {
            handler.onRButtonDown(from, view);
            handler.onRButtonUp(to, view);
        } else {
            handler.onLButtonDown(from, view);
            handler.onLButtonUp(to, view);
        }
    }
    void clickOn(QxCopyToVerticesHandler& handler, int figure) {
        release(handler, {figure}, {100, 100}, {100, 100});
    }
};

TEST_F(CopyToVerticesTest, ATriangleDestinationGetsThreeCopiesAsOneStep) {
    const int source = addPoint({0, 0, 0}, true);
    const int triangle = addMesh({Qx3DTriangle({10, 0, 0}, {11, 0, 0}, {10, 1, 0})}, false);
    QxCopyToVerticesHandler& handler = startCopy();
    EXPECT_FALSE(at(source)->isSelected()) << "the sources are deselected";
    EXPECT_FALSE(handler.form().okEnabled);
    EXPECT_EQ(handler.getCursor(), 149);
    clickOn(handler, triangle);
    EXPECT_TRUE(handler.form().okEnabled);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    // The source, the triangle and three copies, which begin at index 2.
    ASSERT_EQ(count(), 5);
    // A set leaves the order of the vertices open. Two copies on one vertex would fall together
    // and make it too small.
    std::set<std::pair<double, double>> placed;
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(at(i)->isSelected()) << "the copies stay selected";
        placed.insert({pointAt(i).x, pointAt(i).y});
    }
    EXPECT_EQ(placed, (std::set<std::pair<double, double>>{{10, 0}, {11, 0}, {10, 1}}));
    EXPECT_TRUE(at(source)->isSelected()) << "the selection from the start is back";
    EXPECT_FALSE(at(triangle)->isSelected());
    ASSERT_EQ(document->undoHistory().count(), 1);
    std::u16string name;
    // The record at the history's current position is the step just made.
    document->undoHistory().record(document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"頂点の位置に複製");
}

TEST_F(CopyToVerticesTest, CopiesComeByDestinationVertexThenBySource) {
    // The sources differ in height alone, 0, 1 and 2, which makes them recognisable among the
    // copies.
    for (int s = 0; s < 3; ++s)
        addPoint({0, 0, static_cast<double>(s)}, true);
    const int four = addMesh({Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                              Qx3DTriangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0})},
                             false);
    std::vector<Qx3DTriangle> cube;
    // Corners 0 to 3 are the bottom and 4 to 7 the top, with corner i + 4 above corner i. The
    // twelve triangles use just these eight points, so the cube is a destination of 8 vertices.
    const Qx3DPoint c[8] = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0},
                            {5, 0, 1}, {6, 0, 1}, {6, 1, 1}, {5, 1, 1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces)
        cube.emplace_back(c[f[0]], c[f[1]], c[f[2]]);
    const int eight = addMesh(cube, false);
    QxCopyToVerticesHandler& handler = startCopy();
    // One figure is named twice and must count once: (4 + 8) vertices · 3 sources = 36 copies,
    // where counting it twice would give 48.
    release(handler, {eight, four, four}, {10, 10}, {60, 50});
    EXPECT_TRUE(at(four)->isSelected());
    EXPECT_TRUE(at(eight)->isSelected());
    ASSERT_GE(view.figurePicks.size(), 1u);
    // The pick is as wide as the drag, 60 - 10 = 50, and not limited to the figures in front.
    EXPECT_EQ(view.figurePicks.back().width, 50);
    EXPECT_FALSE(view.figurePicks.back().byDepth);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    ASSERT_EQ(count(), 5 + 36);
    // The first vertex of the first destination carries the three sources.
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(pointAt(5 + s).z - pointAt(5).z, s, 1e-9);
}

TEST_F(CopyToVerticesTest, ADestinationThatIsASourceGetsCopiesAtItsOwnVertices) {
    const int segment = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {4, 0, 0})), true);
    QxCopyToVerticesHandler& handler = startCopy();
    // Possible because the start deselected the segment, so a pick can select it again, now as a
    // destination.
    clickOn(handler, segment);
    handler.form().base = static_cast<int>(QxVertexCopyBase::centre);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    ASSERT_EQ(count(), 3);
    const Qx3DSegment& first = static_cast<QxLineSegmentFigure*>(at(1))->getSegment();
    // The segment's middle (2, 0, 0) goes onto its first vertex (0, 0, 0), a shift of -2 that
    // gives -2 … 2. The copy for the other end is the third figure.
    vertexCopyExpectNear(first.getStart(), {-2, 0, 0});
    vertexCopyExpectNear(first.getEnd(), {2, 0, 0});
}

TEST_F(CopyToVerticesTest, OkWithoutADestinationIsRefusedAndAZeroDirectionIsUp) {
    addPoint({0, 0, 0}, true);
    QxCopyToVerticesHandler& handler = startCopy();
    handler.form().direction = {0, 0, 0};
    std::u16string message;
    EXPECT_FALSE(handler.form().pressOk(message));
    EXPECT_EQ(message, u"複製先の図形を選択して下さい。");
    EXPECT_EQ(views.currentInteractionHandler(), &handler) << "the operation goes on";
    // The zero direction is replaced even though OK was refused, so the form already shows the
    // value that will be used.
    EXPECT_EQ(handler.form().direction, (QxFloat3{0, 0, 1}));
    handler.form().direction = {1, 0, 0};
    handler.form().base = 2;
    // Leaves the operation without OK; direction and base are kept all the same.
    views.resetToDefaultInteraction();
    EXPECT_EQ(QxCopyToVerticesForm::kept().direction, (QxFloat3{1, 0, 0}));
    EXPECT_EQ(QxCopyToVerticesForm::kept().base, 2);
}

TEST_F(CopyToVerticesTest, ASmallMoveIsAClickAndCtrlOrTheRightButtonDeselect) {
    addPoint({0, 0, 0}, true);
    const int a = addPoint({5, 0, 0}, false);
    const int b = addPoint({6, 0, 0}, false);
    QxCopyToVerticesHandler& handler = startCopy();
    // 290 pixels across but only 1 down. A rectangle needs both sides, so this counts as a click
    // although the mouse went far.
    release(handler, {a, b}, {10, 10}, {300, 11});
    ASSERT_FALSE(view.figurePicks.empty());
    EXPECT_TRUE(view.figurePicks.back().byDepth) << "under 2 px one way: a point pick";
    EXPECT_EQ(view.figurePicks.back().width, 5);
    EXPECT_TRUE(at(a)->isSelected());
    EXPECT_FALSE(at(b)->isSelected()) << "the nearest alone";
    // Shift adds to the destinations. The flag is cleared after the click because the view reports
    // it until then.
    view.shiftDown = true;
    clickOn(handler, b);
    view.shiftDown = false;
    EXPECT_TRUE(at(a)->isSelected());
    EXPECT_TRUE(at(b)->isSelected());
    view.ctrlDown = true;
    clickOn(handler, a);
    view.ctrlDown = false;
    EXPECT_FALSE(at(a)->isSelected());
    // Needs no key: the right button deselects by itself. It removes the last destination, so OK
    // is disabled again.
    release(handler, {b}, {100, 100}, {100, 100}, true);
    EXPECT_FALSE(at(b)->isSelected());
    EXPECT_FALSE(handler.form().okEnabled);
}

TEST_F(CopyToVerticesTest, ASourceJointGivesEveryVertexItsOwnTopLevelJoint) {
    auto* node = new QxGroupNode(u"腕", 2);
    document->getGroupList().push_back(node);
    auto* joint = new QxJointFigure(*node);
    node->jointFigure = joint;
    add(joint, true);
    const int member = addPoint({1, 0, 0}, true);
    node->addMember(at(member), false);
    // A segment has two vertices, its ends, so the joint and its member are copied twice.
    const int destination = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 10}, {0, 0, 20})), false);
    QxCopyToVerticesHandler& handler = startCopy();
    clickOn(handler, destination);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    ASSERT_EQ(document->getGroupList().size(), 3u);
    std::set<std::u16string> names;
    for (QxGroupNode* n : document->getGroupList()) {
        names.insert(n->name);
        EXPECT_EQ(n->getParent(), nullptr) << "a top-level joint's copy stays top-level";
    }
    // Besides being top-level, the copies need names that differ from the source's and from each
    // other's.
    EXPECT_EQ(names.size(), 3u);
    // Two joint figures, then the two member copies, each on its vertex's joint.
    ASSERT_EQ(count(), 7);
    for (int k = 0; k < 2; ++k) {
        // Groups and members come in the same vertex order; group 0 is the source joint, hence k +
        // 1.
        QxGroupNode* copy = document->getGroupList()[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(at(5 + k)->getGroup(), copy);
        EXPECT_TRUE(copy->isMember(at(5 + k)));
    }
}

TEST_F(CopyToVerticesTest, AMeshBoundToASourceJointIsWeightedToItsCopysJoint) {
    auto* node = new QxGroupNode(u"骨", 2);
    node->isBone = true;
    document->getGroupList().push_back(node);
    auto* joint = new QxJointFigure(*node);
    node->jointFigure = joint;
    add(joint, true);
    const int mesh = addMesh({Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})}, true);
    auto bones = std::make_unique<QxBoneData>();
    // One entry per vertex of the triangle, each with a single bone, so the weight 1.0 ties the
    // whole mesh to this joint.
    for (int k = 0; k < 3; ++k) {
        auto bone = std::make_unique<QxControlPointBone>();
        bone->resize(1);
        bone->setBone(0, node, 1.0);
        bones->push_back(std::move(bone));
    }
    QxJointMatrixMap matrices;
    // No turn and no shift: ones on the diagonal, zeros elsewhere.
    matrices[node] = QxJointMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Takes over the bone data and the matrices; both are moved from and not used again here.
    ASSERT_TRUE(node->addMemberWithBoneData(at(mesh), std::move(bones), std::move(matrices)));
    const int destination = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 10}, {0, 0, 20})), false);
    QxCopyToVerticesHandler& handler = startCopy();
    clickOn(handler, destination);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    ASSERT_EQ(document->getGroupList().size(), 3u);
    ASSERT_EQ(count(), 7);
    for (int k = 0; k < 2; ++k) {
        QxGroupNode* copy = document->getGroupList()[static_cast<std::size_t>(k + 1)];
        QxModelFigure* meshCopy = at(5 + k);
        ASSERT_EQ(meshCopy->getGroup(), copy);
        QxMemberEntry* entry = nullptr;
        // Being a member is not enough: the weights are held in the member's entry and name their
        // joint themselves. If they still named the source joint, the copy would be bound to that
        // one while belonging to another.
        ASSERT_TRUE(copy->findMemberEntry(entry, meshCopy));
        ASSERT_TRUE(entry->boneData);
        ASSERT_EQ(entry->boneData->size(), 3u);
        QxGroupNode* weighted = nullptr;
        double weight = 0.0;
        ASSERT_TRUE((*entry->boneData)[0]->getBone(0, weighted, weight));
        EXPECT_EQ(weighted, copy) << "the copy's own joint";
        EXPECT_EQ(weight, 1.0);
    }
}

TEST_F(CopyToVerticesTest, AMemberWithoutItsJointJoinsThatJoint) {
    auto* node = new QxGroupNode(u"腕", 2);
    document->getGroupList().push_back(node);
    const int member = addPoint({1, 0, 0}, true);
    // The joint is not among the sources, so there is nothing to copy it from: both copies become
    // members of the existing joint, and the group list keeps its one entry.
    node->addMember(at(member), false);
    const int destination = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 10}, {0, 0, 20})), false);
    QxCopyToVerticesHandler& handler = startCopy();
    clickOn(handler, destination);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    // The member, the destination and one copy for each end of the segment.
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(document->getGroupList().size(), 1u);
    EXPECT_EQ(at(2)->getGroup(), node);
    EXPECT_EQ(at(3)->getGroup(), node);
}

} // namespace
