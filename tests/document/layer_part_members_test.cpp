// A layer group that holds a part's figure besides scene figures (how an
// imported drawing files block figures on their layers): the native file
// keeps the membership of the figure inside the part, and deleting the part
// takes its figures out of their groups with the undo step.

#include "document/QxDocumentLoader.h"
#include "document/QxPartTableSteps.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LayerPartMembersTest : public DocumentFixture {
protected:
    // Layer "L" holding part "B"'s point and the scene's part figure placing B;
    // part "C" places B inside, that inner placing figure on "L" as well.
    void buildLayeredParts() {
        layer = new QxGroupNode(u"L", 0);
        document->getGroupList().push_back(layer);
        part = new QxPart();
        part->name = u"B";
        inside = new QxPointFigure(Qx3DPoint(1, 0, 0), document->getMaterialList().front());
        part->setFigures({inside}, true);
        document->getPartList().push_back(part);
        layer->addMember(inside, false);
        placed = layeredPartPlacing(part, 5);
        document->getFigureList().push_back(placed);
        layer->addMember(placed, false);
        outer = new QxPart();
        outer->name = u"C";
        nested = layeredPartPlacing(part, 1);
        outer->setFigures({nested}, true);
        document->getPartList().push_back(outer);
        layer->addMember(nested, false);
    }

    static QxModelFigure* layeredPartPlacing(QxPart* target, double dx) {
        auto* reference = new QxPartReference(target);
        reference->setPlacement(dx, 0, 0, 0, 0, 0, 1, 1, 1);
        return new QxPartFigure(reference);
    }

    QxGroupNode* layer = nullptr;
    QxPart* part = nullptr;
    QxPart* outer = nullptr;
    QxModelFigure* inside = nullptr;
    QxModelFigure* placed = nullptr;
    QxModelFigure* nested = nullptr;
};

// The deleted part's figures, and the figures placing it inside other parts,
// leave their groups: otherwise the group kept them after the history let the
// part go, and the next membership change compared a freed figure.
TEST_F(LayerPartMembersTest, DeletingAPartTakesItsFiguresOutOfTheirGroupsUntilUndo) {
    buildLayeredParts();
    ASSERT_EQ(layer->getMemberCount(), 3);

    ASSERT_TRUE(deletePartsWithUndo(*document, {part}));
    EXPECT_EQ(layer->getMemberCount(), 0);
    EXPECT_FALSE(layer->isMember(inside));
    EXPECT_EQ(inside->getGroup(), nullptr);
    EXPECT_EQ(nested->getGroup(), nullptr);
    EXPECT_TRUE(outer->figures.empty());

    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(outer->figures.size(), 1u);
    EXPECT_EQ(layer->getMemberCount(), 3);
    EXPECT_TRUE(layer->isMember(inside));
    EXPECT_TRUE(layer->isMember(placed));
    EXPECT_TRUE(layer->isMember(nested));
    EXPECT_EQ(inside->getGroup(), layer);
    EXPECT_EQ(nested->getGroup(), layer);

    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(layer->getMemberCount(), 0);

    // The history lets the part go; the layer goes on taking members.
    document->undoHistory().clearUndoRecords();
    auto* later = new QxPointFigure(Qx3DPoint(0, 2, 0), document->getMaterialList().front());
    document->getFigureList().push_back(later);
    layer->addMember(later, false);
    std::vector<QxModelFigure*> members;
    layer->getMembers(members);
    EXPECT_EQ(members, std::vector<QxModelFigure*>{later});
}

TEST_F(LayerPartMembersTest, SaveAndReopenKeepsTheLayerMemberInsideThePart) {
    auto* layer = new QxGroupNode(u"L", 0);
    document->getGroupList().push_back(layer);
    auto* part = new QxPart();
    part->name = u"B";
    auto* inside = new QxPointFigure(Qx3DPoint(1, 0, 0), document->getMaterialList().front());
    part->setFigures({inside}, true);
    document->getPartList().push_back(part);
    layer->addMember(inside, false);
    auto* reference = new QxPartReference(part);
    reference->setPlacement(5, 0, 0, 0, 0, 0, 1, 1, 1);
    auto* placed = new QxPartFigure(reference);
    document->getFigureList().push_back(placed);
    layer->addMember(placed, false);

    const std::string path = root.file("layer-part.kme");
    QxWqzFileIO(true).writeDocument(path, &views, *document);
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));

    ASSERT_EQ(document->getGroupList().size(), 1u);
    QxGroupNode* reopened = document->getGroupList().front();
    ASSERT_EQ(document->getPartList().size(), 1u);
    ASSERT_EQ(document->getPartList().front()->figures.size(), 1u);
    QxModelFigure* reopenedInside = document->getPartList().front()->figures.front();
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(reopened->getMemberCount(), 2);
    EXPECT_TRUE(reopened->isMember(document->getFigureList().front()));
    EXPECT_TRUE(reopened->isMember(reopenedInside));
    EXPECT_EQ(reopenedInside->getGroup(), reopened);
}

} // namespace

namespace {

// A rotate joint at the origin, with layer "L" below it: the
// layer holds a scene figure and the figure of a part.
class LayerUnderJointTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        joint = new QxGroupNode(u"J", 2);
        joint->updateTransforms();
        layer = new QxGroupNode(u"L", 0);
        joint->addChild(layer);
        layer->setParent(joint);
        document->getGroupList().push_back(joint);
        document->getGroupList().push_back(layer);
        scene = new QxPointFigure(Qx3DPoint(0, 1, 0), document->getMaterialList().front());
        document->getFigureList().push_back(scene);
        layer->addMember(scene, false);
        auto* part = new QxPart();
        inside = new QxPointFigure(Qx3DPoint(0, 1, 0), document->getMaterialList().front());
        part->setFigures({inside}, true);
        document->getPartList().push_back(part);
        layer->addMember(inside, false);
    }

    static Qx3DPoint layerJointPointOf(const QxModelFigure* figure) {
        std::vector<Qx3DPoint> points;
        const_cast<QxModelFigure*>(figure)->getControlPointPositions(points);
        return points.empty() ? Qx3DPoint(0, 0, 0) : points.front();
    }

    QxGroupNode* joint = nullptr;
    QxGroupNode* layer = nullptr;
    QxModelFigure* scene = nullptr;
    QxModelFigure* inside = nullptr;
};

// Turning the joint turns the scene member; the part's figure, in the part's
// own coordinates, stays (it used to be turned as if it stood in the world, so
// every placement of the part showed it moved).
TEST_F(LayerUnderJointTest, PosingTurnsSceneMembersAndLeavesFiguresInsidePartsInPlace) {
    QxCompoundUndoRecord record;
    const double quarter = QxGroupNode::pi / 2;
    joint->poseJoint(record, &quarter, false, 0.0, document.get());
    const Qx3DPoint turned = layerJointPointOf(scene);
    EXPECT_NEAR(turned.y, 0.0, 1e-9);
    EXPECT_NEAR(turned.length(), 1.0, 1e-9);
    const Qx3DPoint kept = layerJointPointOf(inside);
    EXPECT_EQ(kept.y, 1.0);
    EXPECT_EQ(kept.z, 0.0);
}

// The animation position poses animated joints the same way.
TEST_F(LayerUnderJointTest, AnimationPositionLeavesFiguresInsidePartsInPlace) {
    const double quarter = QxGroupNode::pi / 2;
    joint->setJointParameters(&quarter);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(1);
    curves[0] = std::make_unique<QxBSplineCurve>();
    ASSERT_TRUE(joint->makeDefaultAnimationCurve(*curves[0], 0));
    joint->setAnimationCurves(std::move(curves), {}, {});
    const double zero = 0.0;
    joint->setJointParameters(&zero);
    joint->updateTransforms();

    document->setAnimationPosition(0.5f, false).reset();
    EXPECT_NEAR(joint->values[0], quarter, 1e-9);
    EXPECT_NEAR(layerJointPointOf(scene).y, 0.0, 1e-9);
    const Qx3DPoint kept = layerJointPointOf(inside);
    EXPECT_EQ(kept.y, 1.0);
    EXPECT_EQ(kept.z, 0.0);
}

} // namespace
