// A layer group that holds a part's figure besides scene figures (how an
// imported drawing files block figures on their layers): the native file
// keeps the membership of the figure inside the part.

#include "document/QxDocumentLoader.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

namespace {

using LayerPartMembersTest = DocumentFixture;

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
