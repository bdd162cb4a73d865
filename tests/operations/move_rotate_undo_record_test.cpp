// The move/rotate record: steps undone last to first with the inverse
// operations and redone first to last, the metaball field brought up to
// date once at the end, and an empty record that touches nothing.

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "operations/QxMoveRotateUndoRecord.h"
#include "tests/operations/motion_test_support.h"

#include <numbers>

namespace {

// A document that counts the catch-up polygonizations of its metaball field.
class RecordCountingDocument : public CMy3DViewDoc {
public:
    using CMy3DViewDoc::CMy3DViewDoc;
    // Counts each call, and counts a polygonization only when the base class reports that the
    // field really changed. A call on a current field therefore raises updates alone.
    bool updateMetaSurface() override {
        ++updates;
        const bool changed = CMy3DViewDoc::updateMetaSurface();
        polygonized += changed ? 1 : 0;
        return changed;
    }
    void polygonizeMetaSurface() override {
        ++polygonized;
        CMy3DViewDoc::polygonizeMetaSurface();
    }
    int updates = 0;
    int polygonized = 0;
};

using MoveRotateRecordTest = MotionFixture;

TEST_F(MoveRotateRecordTest, MoveThenRotationIsUndoneRotationFirstAndRedoneInOrder) {
    const int point = addPoint({1, 0, 0});
    QxModelFigure* figure = document->getFigureList()[0];
    const Qx3DPoint angles{0, 0, std::numbers::pi / 2};
    // The figure is moved and turned by hand, (1, 0, 0) to (2, 0, 0) to (0, 2, 0). The record is
    // told of these steps afterwards, and adding a step does not itself move the figure.
    figure->move({1, 0, 0});
    figure->rotate(angles.x, angles.y, angles.z, {0, 0, 0});
    motion_test::expectNear(vertex(point), {0, 2, 0});

    QxMoveRotateUndoRecord record(*document);
    record.addMove(point, {1, 0, 0});
    record.addRotation(point, angles, {0, 0, 0});
    ASSERT_EQ(record.steps().size(), 2u);
    EXPECT_EQ(record.steps()[0].kind, QxMoveRotateUndoRecord::Move);
    motion_test::expectNear(record.steps()[0].pivot, {0, 0, 0});
    EXPECT_EQ(record.steps()[1].kind, QxMoveRotateUndoRecord::Rotation);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"図形の移動／回転");

    // The other order would end at (2, 1, 0).
    ASSERT_TRUE(record.undo());
    motion_test::expectNear(vertex(point), {1, 0, 0});
    // Undo and redo have to alternate. A repeated call returns false and leaves the figure where
    // it is, so no step is applied twice.
    EXPECT_FALSE(record.undo());
    ASSERT_TRUE(record.redo());
    motion_test::expectNear(vertex(point), {0, 2, 0});
    EXPECT_FALSE(record.redo());
}

TEST_F(MoveRotateRecordTest, PivotAwayFromTheOriginIsKept) {
    const int point = addPoint({3, 2, 0});
    QxModelFigure* figure = document->getFigureList()[0];
    // A half turn is the same in both directions, so only a wrong pivot can spoil the result: (3,
    // 2) goes to (1, 2) about (2, 2), but would go to (-3, -2) about the origin.
    figure->rotate(0, 0, std::numbers::pi, {2, 2, 0});
    QxMoveRotateUndoRecord record(*document);
    record.addRotation(point, {0, 0, std::numbers::pi}, {2, 2, 0});
    motion_test::expectNear(vertex(point), {1, 2, 0});
    record.undo();
    motion_test::expectNear(vertex(point), {3, 2, 0});
    record.redo();
    motion_test::expectNear(vertex(point), {1, 2, 0});
}

TEST_F(MoveRotateRecordTest, EmptyRecordTouchesNoFigureButBringsTheFieldUpToDate) {
    const int point = addPoint({4, 5, 6});
    QxMoveRotateUndoRecord record(*document);
    // The field is made stale first, so that it can be current afterwards only if the undo brought
    // it up to date without having any step to run.
    document->invalidateMetaballField();
    EXPECT_TRUE(record.undo());
    EXPECT_TRUE(document->metaballs().isFieldCurrent());
    EXPECT_TRUE(record.redo());
    motion_test::expectNear(vertex(point), {4, 5, 6}, 0.0);
}

TEST(MoveRotateRecordMetaballTest, MovedMetaballIsPolygonizedOnceAfterAllSteps) {
    // The folder and the view manager are declared before the document and so outlive it, since
    // the document is given a path in the one and a pointer to the other.
    WqzTestFolder root;
    FakeViewManager views;
    RecordCountingDocument doc(root.file("autosave"));
    doc.setViewManager(&views);
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({{0, 0, 0}, 1.0}, {255, 255, 255}, nullptr));
    doc.addFigure(ball);
    ball->addToMetaSurface(&doc);
    doc.updateMetaSurface();

    ball->move({2, 0, 0});
    ball->rotate(0, 0, 0.5, {0, 0, 0});
    ball->move({0, 1, 0});
    QxMoveRotateUndoRecord record(doc);
    record.addMove(0, {2, 0, 0});
    record.addRotation(0, {0, 0, 0.5}, {0, 0, 0});
    record.addMove(0, {0, 1, 0});

    // The setup has already updated the field once, so the counters are cleared to count the undo
    // alone.
    doc.updates = 0;
    doc.polygonized = 0;
    ASSERT_TRUE(record.undo());
    // Three steps are undone but one update is allowed. Updating after each step would give 3 and
    // build the surface for positions that are passed through at once.
    EXPECT_EQ(doc.updates, 1);
    EXPECT_LE(doc.polygonized, 1);
    EXPECT_TRUE(doc.metaballs().isFieldCurrent());
    motion_test::expectNear(ball->getCentre(), {0, 0, 0});
}

} // namespace
