// A block's figures join their layers' groups although they live in a part:
// the native file keeps those memberships through a save and a reopen.

#include "document/QxWqzFileIO.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

namespace {

// Imports a drawing whose block holds a point on layer Inner and is inserted on layer Outer, saves
// it, reopens it into the same document object and checks the memberships again. After reopening,
// each membership is checked from both sides: from the figure through getGroup and from the group
// through isMember.
class DxfPartLayerMembersTest : public DxfImportTest {};

TEST_F(DxfPartLayerMembersTest, PartFiguresInLayerGroupsSurviveSaveAndReopen) {
    DxfText file;
    file.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "Post").point(10, 0, 0, 0);
    file.pair(0, "POINT").pair(8, "Inner").point(10, 1, 2, 3);
    file.pair(0, "ENDBLK").endSection();
    file.beginSection("ENTITIES");
    // The insertion point (5, 0, 0) must not reach the point inside the part: its figure keeps
    // block coordinates, so (1, 2, 3) is expected again after reopening.
    file.pair(0, "INSERT").pair(8, "Outer").pair(2, "Post").point(10, 5, 0, 0);
    file.endSection().eof();
    ASSERT_TRUE(import(file.text()));
    ASSERT_EQ(document->getPartList().size(), 1u);
    ASSERT_EQ(document->getPartList()[0]->figures.size(), 1u);
    QxGroupNode* inner = groupNamed(u"Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isMember(document->getPartList()[0]->figures[0]));

    const std::string path = root.file("saved.kme");
    QxWqzFileIO(true).writeDocument(path, nullptr, *document);
    document->setModified(false);
    ASSERT_TRUE(document->openDocument(path));

    ASSERT_EQ(document->getPartList().size(), 1u);
    ASSERT_EQ(document->getPartList()[0]->figures.size(), 1u);
    auto* point = dynamic_cast<QxPointFigure*>(document->getPartList()[0]->figures[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getPoint(), Qx3DPoint(1, 2, 3));
    // Groups and figures are looked up afresh after openDocument; `inner` dates from before it and
    // is not used again.
    QxGroupNode* reopenedInner = groupNamed(u"Inner");
    QxGroupNode* reopenedOuter = groupNamed(u"Outer");
    ASSERT_NE(reopenedInner, nullptr);
    ASSERT_NE(reopenedOuter, nullptr);
    EXPECT_EQ(point->getGroup(), reopenedInner);
    EXPECT_TRUE(reopenedInner->isMember(point));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList()[0]->getGroup(), reopenedOuter);
    EXPECT_TRUE(reopenedOuter->isMember(document->getFigureList()[0]));
}

} // namespace
