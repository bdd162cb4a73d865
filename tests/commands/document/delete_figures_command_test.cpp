// Deleting the selection: whole figures, figures whose parts are all
// selected, and the selected parts of the others, in one history entry.

#include "commands/document/QxDeleteFiguresCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests mark whole figures with select, or single triangles and segments through the mesh and
// polyline, then run onDeleteSelectedFigures and usually undo it. They check which figures
// disappear, which are only reduced, and that one history entry covers both.
class DeleteFiguresCommandTest : public CommandFixture {
protected:
    // The index is valid only until the list changes: deleting an earlier figure moves the later
    // ones down.
    int append(QxModelFigure* figure) {
        document->addFigure(figure);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // Looks the figure up afresh on each call, so after a deletion or an undo it gives whatever
    // stands at that place now. The index is not checked.
    QxModelFigure* figure(int index) {
        return document->getFigureList()[static_cast<std::size_t>(index)];
    }
    // A strip of three triangles.
    QxTriangleMeshFigure* addStrip() {
        auto* shape = new QxTriangleMeshShape();
        std::vector<bool> accepted;
        // The index lists are columns, not triangles. Read downwards they give 0-1-2, 1-3-2 and
        // 1-4-3, so neighbours in the strip share an edge.
        shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}},
                     {0, 1, 1}, {1, 3, 4}, {2, 2, 3});
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(shape);
        mesh->setMaterial(document->getMaterialList().front());
        append(mesh);
        return mesh;
    }
    // An open polyline of three segments.
    QxPolylineFigure* addPolyline() {
        QxPointList list;
        // Four points joined in sequence without a closing side give three segments.
        list.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        auto* polyline = new QxPolylineFigure(list, document->getMaterialList().front());
        append(polyline);
        return polyline;
    }
    QxMetaBallFigure* addBall(double x) {
        auto* ball = new QxMetaBallFigure();
        ball->setShape(new QxMetaBallElement({Qx3DPoint(x, 0, 0), 2.0}, {255, 255, 255}, nullptr));
        ball->setMaterial(document->getMaterialList().front());
        append(ball);
        // The ball is registered twice, as a figure in the document's list and as an element of
        // its metaball field. Deletion and undo have to keep the two in step.
        ball->addToMetaSurface(document.get());
        return ball;
    }
    std::size_t historySize() const {
        return static_cast<std::size_t>(document->undoHistory().count());
    }
};

TEST_F(DeleteFiguresCommandTest, AMeshGoesWholeOnlyWhenEveryTriangleIsSelected) {
    struct Case {
        std::vector<int> selected;
        bool figureRemoved;
        int trianglesLeft;
    };
    // Selecting all three triangles removes the figure although the figure itself was never
    // selected. Selecting 0 and 2 leaves only the middle one, in the same mesh object.
    for (const Case& c : {Case{{0, 1, 2}, true, 0}, Case{{0, 2}, false, 1}}) {
        SCOPED_TRACE(c.selected.size());
        QxTriangleMeshFigure* mesh = addStrip();
        ASSERT_EQ(mesh->getTriangleCount(), 3);
        for (const int t : c.selected)
            ASSERT_TRUE(mesh->selectTriangle(t, true));
        const std::size_t before = historySize();
        onDeleteSelectedFigures(*document);
        EXPECT_EQ(historySize(), before + 1);
        if (c.figureRemoved) {
            EXPECT_TRUE(document->getFigureList().empty());
        } else {
            ASSERT_EQ(document->getFigureList().size(), 1u);
            EXPECT_EQ(mesh->getTriangleCount(), c.trianglesLeft);
            // Triangle 1 takes a new place once 0 is gone and must not inherit the selection that
            // belonged to that place.
            EXPECT_FALSE(mesh->arePartsSelected());
        }
        ASSERT_TRUE(document->undoLastEdit());
        ASSERT_EQ(document->getFigureList().size(), 1u);
        EXPECT_EQ(static_cast<QxTriangleMeshFigure*>(figure(0))->getTriangleCount(), 3);
        document->undoHistory().clearUndoRecords();
        document->clearDocument();
        // The next pass calls front() on the material list in addStrip, which is only defined when
        // the list has an entry.
        document->resetMaterials();
    }
}

TEST_F(DeleteFiguresCommandTest, APolylineWithEverySegmentSelectedGoesWhole) {
    QxPolylineFigure* all = addPolyline();
    QxPolylineFigure* some = addPolyline();
    for (int s = 0; s < 3; ++s)
        ASSERT_TRUE(all->setSegmentSelected(s, true));
    ASSERT_TRUE(some->setSegmentSelected(1, true));
    onDeleteSelectedFigures(*document);
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(figure(0), some);
    // The partly selected polyline is reduced in place: it loses its middle segment, stays the
    // same object and moves from index 1 to 0.
    EXPECT_EQ(some->getSegmentCount(), 2);
    EXPECT_EQ(historyEntry(0), u"1 図形の削除");

    // One undo brings back both the figure and the segment.
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(static_cast<QxPolylineFigure*>(figure(0))->getSegmentCount(), 3);
    EXPECT_EQ(static_cast<QxPolylineFigure*>(figure(1))->getSegmentCount(), 3);
}

TEST_F(DeleteFiguresCommandTest, WholeAndPartialDeletionsAreOneEntryAfterWaitingForTheViews) {
    const int point = append(new QxPointFigure(Qx3DPoint{5, 0, 0}));
    const int kept = append(new QxPointFigure(Qx3DPoint{6, 0, 0}));
    QxTriangleMeshFigure* mesh = addStrip();
    // One figure is selected as a whole and another only through a triangle, so the command has to
    // do both kinds of deletion in one run.
    figure(point)->select(true);
    ASSERT_TRUE(mesh->selectTriangle(1, true));
    onDeleteSelectedFigures(*document);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(figure(0)->getType(), kFigurePoint);
    EXPECT_EQ(mesh->getTriangleCount(), 2);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 図形の削除");
    EXPECT_EQ(views.lastSelectionCommand, 32814);
    EXPECT_TRUE(views.lastSelectionRequest.anyType);
    EXPECT_TRUE(views.lastSelectionRequest.figures);
    EXPECT_TRUE(views.lastSelectionRequest.parts);
    // This has to be checked first, because a negative index for a call that never came would pass
    // the comparison on the next line.
    ASSERT_GE(views.indexOf("waitForDrawingThreads"), 0);
    // The order matters: the command waits for the drawing threads before it takes the lock and
    // changes the figures.
    EXPECT_LT(views.indexOf("waitForDrawingThreads"), views.indexOf("lockDrawing"));
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(document->isModified());
    (void)kept;
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getFigureList().size(), 3u);
    EXPECT_EQ(mesh->getTriangleCount(), 3);
}

TEST_F(DeleteFiguresCommandTest, APersistentMouseOperationKeepsRunning) {
    struct Case {
        int mode;
        bool reset;
    };
    for (const Case& c : {Case{40, false}, Case{61, true}}) {
        SCOPED_TRACE(c.mode);
        append(new QxPointFigure(Qx3DPoint{0, 0, 0}));
        figure(0)->select(true);
        views.interactionMode = c.mode;
        // Forgets the calls logged during the set-up and the previous pass, so that only a reset
        // caused by this deletion is counted.
        views.clearCalls();
        onDeleteSelectedFigures(*document);
        EXPECT_EQ(views.called("resetToDefaultInteraction"), c.reset);
        EXPECT_TRUE(document->getFigureList().empty());
        document->undoHistory().clearUndoRecords();
    }
}

TEST_F(DeleteFiguresCommandTest, DeletingAJointFigureRemovesTheJointButKeepsItsMembers) {
    auto* node = new QxGroupNode(u"関節", 1);
    document->getGroupList().push_back(node);
    const int member = append(new QxPointFigure(Qx3DPoint{1, 0, 0}));
    // The member is not selected, only the joint figure is. Deleting the joint therefore has to
    // release this point without removing it.
    node->addMember(figure(member), true);
    auto* joint = new QxJointFigure(*node);
    const int jointIndex = append(joint);
    joint->select(true);

    onDeleteSelectedFigures(*document);
    EXPECT_TRUE(document->getGroupList().empty());
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(figure(0)->getGroup(), nullptr);
    EXPECT_EQ(historyEntry(0), u"1 図形の削除");

    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getGroupList().size(), 1u);
    // Undo brings back the very same node, so the pointer held by the test is valid again for the
    // checks below.
    EXPECT_EQ(document->getGroupList()[0], node);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(figure(jointIndex), joint);
    EXPECT_EQ(figure(member)->getGroup(), node);
    // Membership is held on both sides, by the figure and by the node, and undo has to restore
    // both.
    EXPECT_TRUE(node->isMember(figure(member)));
}

TEST_F(DeleteFiguresCommandTest, DeletingMetaballsPolygonizesTheFieldAgain) {
    addBall(0)->select(true);
    addBall(3)->select(true);
    ASSERT_TRUE(document->hasMetaElements());
    // Marks the field as out of date beforehand, so the later check can succeed only if the
    // command has evaluated it again, even though no elements remain.
    document->metaballs().setFieldCurrent(false);
    onDeleteSelectedFigures(*document);
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_FALSE(document->hasMetaElements());
    EXPECT_TRUE(document->metaballs().isFieldCurrent());
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 図形の削除");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_TRUE(document->hasMetaElements());
}

TEST_F(DeleteFiguresCommandTest, FullCoverageCountsOnlyFiguresWithParts) {
    QxTriangleMeshFigure* mesh = addStrip();
    QxPolylineFigure* polyline = addPolyline();
    auto* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
    append(point);
    EXPECT_FALSE(arePartsAllSelected(*mesh));
    EXPECT_FALSE(arePartsAllSelected(*polyline));
    // A figure without parts gives false. Counting 0 of 0 as complete would treat an unselected
    // point as fully selected.
    EXPECT_FALSE(arePartsAllSelected(*point));
    for (int t = 0; t < 3; ++t)
        mesh->selectTriangle(t, true);
    EXPECT_TRUE(arePartsAllSelected(*mesh));
    // The two outer segments alone are not enough; the gap at segment 1 keeps the answer false
    // until it is filled.
    polyline->setSegmentSelected(0, true);
    polyline->setSegmentSelected(2, true);
    EXPECT_FALSE(arePartsAllSelected(*polyline));
    polyline->setSegmentSelected(1, true);
    EXPECT_TRUE(arePartsAllSelected(*polyline));
}

} // namespace
