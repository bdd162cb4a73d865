// A layer below a joint holding a scene figure and a figure inside a part
// (how an imported drawing files block figures on their layers): loading and
// resetting poses with their undo and redo, inverse kinematics and a move
// path joint's new path move the scene figure and leave the part's own
// figure in the part's coordinates (the part figures placing it move it).

#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/groups/QxPart.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxInverseKinematicsHandler.h"
#include "operations/QxPoseCommands.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

namespace {

using motion_test::expectNear;

class PosePartResidentsTest : public GroupListFixture {
protected:
    // Layer "L" below the joint: a scene point and the point of part "B",
    // both at `at`.
    void layerWithPartFigureBelow(QxGroupNode* joint, const Qx3DPoint& at) {
        QxGroupNode* layer = addNode(u"L", 0, joint);
        scenePoint = addMemberPoint(layer, at);
        auto* part = new QxPart();
        part->name = u"B";
        resident = new QxPointFigure(at);
        part->setFigures({resident}, true);
        document->getPartList().push_back(part);
        layer->addMember(resident, false);
        residentStart = at;
    }
    // Exactly where it was put: nothing may have touched it.
    void expectResidentUntouched(const char* when) const {
        SCOPED_TRACE(when);
        std::vector<Qx3DPoint> points;
        resident->getVertices(points);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0], residentStart);
    }
    bool undo() { return document->undoHistory().undoLastEdit(); }
    bool redo() { return document->undoHistory().redoNextEdit(); }

    int scenePoint = -1;
    QxModelFigure* resident = nullptr;
    Qx3DPoint residentStart;
};

// A rotate joint at the origin turning (0, 1, 0) a quarter turn.
class PoseCommandsPartResidentsTest : public PosePartResidentsTest {
protected:
    void SetUp() override {
        joint = addNode(u"J", 2);
        joint->updateTransforms();
        layerWithPartFigureBelow(joint, {0, 1, 0});
        document->setCurrentGroupNode(joint);
    }
    void turn(double angle) { joint->applyPose(&angle, document.get()); }

    QxGroupNode* joint = nullptr;
    const double quarter = QxGroupNode::pi / 2;
};

TEST_F(PoseCommandsPartResidentsTest, LoadingAPoseAndItsUndoAndRedoLeaveTheFigureInsideThePart) {
    turn(quarter);
    const Qx3DPoint turned = vertex(scenePoint);
    EXPECT_NEAR(turned.y, 0.0, 1e-9);
    EXPECT_NEAR(turned.length(), 1.0, 1e-9);
    expectResidentUntouched("posed");
    const std::string file = root.file("turned.kps");
    prompts.savePaths.push_back(file);
    onSavePose(*document);
    turn(0.0);
    expectNear(vertex(scenePoint), {0, 1, 0}, 1e-9);

    prompts.openPath.push_back(file);
    onLoadPose(*document);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"姿勢の読み込み");
    expectNear(vertex(scenePoint), turned, 1e-6);
    expectResidentUntouched("loaded");
    ASSERT_TRUE(undo());
    expectNear(vertex(scenePoint), {0, 1, 0}, 1e-6);
    expectResidentUntouched("undone");
    ASSERT_TRUE(redo());
    expectNear(vertex(scenePoint), turned, 1e-6);
    expectResidentUntouched("redone");
}

TEST_F(PoseCommandsPartResidentsTest, ResettingAPoseAndItsUndoAndRedoLeaveTheFigureInsideThePart) {
    turn(quarter);
    const Qx3DPoint turned = vertex(scenePoint);
    onResetPose(*document);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"姿勢の初期化");
    EXPECT_EQ(joint->values.at(0), 0.0);
    expectNear(vertex(scenePoint), {0, 1, 0}, 1e-9);
    expectResidentUntouched("reset");
    ASSERT_TRUE(undo());
    expectNear(vertex(scenePoint), turned, 1e-9);
    expectResidentUntouched("undone");
    ASSERT_TRUE(redo());
    expectNear(vertex(scenePoint), {0, 1, 0}, 1e-9);
    expectResidentUntouched("redone");
}

// Dragging the end marker of a two-joint arm along x re-skins the members.
TEST_F(PosePartResidentsTest, InverseKinematicsDragAndItsUndoLeaveTheFigureInsideThePart) {
    auto armJoint = [this](const Qx3DPoint& at, QxGroupNode* parent) {
        QxGroupNode* node = addNode(u"j", 2, parent);
        node->position = at;
        node->setJointAxis({1, 0, 0});
        node->updateTransforms();
        return node;
    };
    QxGroupNode* upper = armJoint({0, 0, 0}, nullptr);
    QxGroupNode* lower = armJoint({1, 0, 0}, upper);
    layerWithPartFigureBelow(lower, {2, 0, 0});
    view.vectorFunction = [](int dx, int dy, const Qx3DPoint&) {
        return Qx3DPoint(dx / 100.0, -dy / 100.0, 0);
    };
    startInverseKinematics(views);
    auto* handler = dynamic_cast<QxInverseKinematicsHandler*>(views.currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    view.routeCaptureTo(*handler);
    view.controlPointPickAnswer = {3}; // the lower joint's end marker
    QxMousePoint press{500, 500};
    handler->onLButtonDown(press, view);
    ASSERT_EQ(handler->selectedMarker(), handler->markers()[3].get());
    QxMousePoint to{400, 400};
    handler->onMouseMove(to, view);
    handler->onMouseMove(to, view);
    expectNear(vertex(scenePoint), {1, 1, 0}, 1e-3);
    expectResidentUntouched("dragged");
    handler->onLButtonUp(to, view);
    ASSERT_EQ(historyCount(), 1);

    ASSERT_TRUE(document->undoLastEdit());
    expectNear(vertex(scenePoint), {2, 0, 0}, 1e-9);
    expectResidentUntouched("undone");
    ASSERT_TRUE(redo());
    expectNear(vertex(scenePoint), {1, 1, 0}, 1e-3);
    expectResidentUntouched("redone");
    startInverseKinematics(views);
}

// Stretching a posed move path joint's figure gives the joint a longer path
// and poses it again on that path: the scene figure goes along, the figure
// inside the part stays.
TEST_F(PosePartResidentsTest, StretchingAPosedPathJointsFigureLeavesTheFigureInsideThePart) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 4; ++i)
        points.emplace_back(4.0 * i / 3.0, 0.0, 0.0, 1.0);
    QxGroupNode* slider = addNode(u"P", 5);
    slider->setMovePathFromCurve(QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false));
    QxModelFigure* figure = addJointFigure(slider);
    layerWithPartFigureBelow(slider, {0, 0, 0});
    const double half = 0.5;
    slider->applyPose(&half, document.get());
    expectNear(vertex(scenePoint), {2, 0, 0}, 1e-9);
    expectResidentUntouched("posed");

    Qx3DTMatrix stretch = identityMatrix();
    stretch(0, 0) = 2;
    ASSERT_TRUE(figure->transform(stretch));
    EXPECT_DOUBLE_EQ(slider->values.at(0), 0.5);
    expectNear(vertex(scenePoint), {4, 0, 0}, 1e-9);
    expectResidentUntouched("new path");
}

} // namespace

namespace {

// Moving a bone joint's figure moves its bone members along, at once or at
// the end of a bracketed change; a part's figure among the members stays.
TEST_F(PosePartResidentsTest, MovingABoneJointsFigureLeavesItsMemberInsideThePart) {
    for (const bool bracketed : {false, true}) {
        SCOPED_TRACE(bracketed ? "bracketed" : "at once");
        QxGroupNode* bone = addNode(u"bone", 2, nullptr, true);
        bone->updateTransforms();
        scenePoint = addMemberPoint(bone, {0, 1, 0});
        auto* part = new QxPart();
        part->name = bracketed ? u"B2" : u"B1";
        residentStart = Qx3DPoint(0, 1, 0);
        resident = new QxPointFigure(residentStart);
        part->setFigures({resident}, true);
        document->getPartList().push_back(part);
        bone->addMember(resident, true);
        QxMemberEntry* entry = nullptr;
        ASSERT_TRUE(bone->findMemberEntry(entry, resident));
        ASSERT_TRUE(entry != nullptr && entry->boneData != nullptr);
        QxModelFigure* figure = addJointFigure(bone);

        const Qx3DTMatrix lift = translationMatrix({0, 0, 1});
        if (bracketed)
            figure->beginChange();
        ASSERT_TRUE(figure->transform(lift));
        if (bracketed)
            figure->endChange();
        expectNear(vertex(scenePoint), {0, 1, 1}, 1e-9);
        expectResidentUntouched("moved");
    }
}

} // namespace
