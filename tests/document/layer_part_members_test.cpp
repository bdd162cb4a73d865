// A layer group that holds a part's figure besides scene figures (how an
// imported drawing files block figures on their layers): the native file
// keeps the membership of the figure inside the part, and deleting the part
// takes its figures out of their groups with the undo step.

#include "document/QxDocumentLoader.h"
#include "document/QxPartTableSteps.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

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
