// Native files describing NURBS surface figures no view could draw: a figure
// without a surface, and one whose control-point counts do not match its
// knots. The read drops them (leaving their group) and says how many.

#include "document/QxReadBatch.h"
#include "document/QxUndrawableFigures.h"
#include "document/QxWqzFileIO.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

namespace {

// A flat bilinear patch of 2 x 2 points, or, with `countU` other than 2, the
// same points with counts its knots do not match.
QxNurbsSurface* undrawableTestPatch(int countU) {
    const std::vector<Qx4DPoint> grid = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    return new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, countU, 2, grid, 1, 1, false, false);
}

} // namespace

class UndrawableFiguresTest : public DocumentFixture {};

TEST_F(UndrawableFiguresTest, SurfacesWithoutASurfaceOrWithCountsNotMatchingTheirKnotsAreDroppedAndNamed) {
    struct Case {
        const char* name;
        int countU; // 0: no surface at all
    };
    for (const Case& c : {Case{"no surface", 0}, Case{"counts not matching the knots", 3}}) {
        SCOPED_TRACE(c.name);
        QxNurbsSurfaceFigure good, broken;
        good.setShape(undrawableTestPatch(2));
        if (c.countU != 0)
            broken.setShape(undrawableTestPatch(c.countU));
        QxGroupNode group(u"patches", 0);
        group.addMember(&good, false);
        group.addMember(&broken, false);
        std::vector<QxModelFigure*> figures = {&good, &broken};
        std::vector<QxGroupNode*> groups = {&group};
        const std::string path = root.file("surfaces.kme");
        QxWqzFileIO(true).write(path, figures, groups, document->getMaterialList(), {}, {});
        group.removeAllMembers();

        QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
        QxWqzFileIO(true).read(path, batch);
        ASSERT_EQ(batch.figures.size(), 1u);
        const auto* kept = dynamic_cast<const QxNurbsSurfaceFigure*>(batch.figures[0].get());
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(kept->getSurface(), nullptr);
        EXPECT_EQ(kept->getSurface()->getDegree(1), 1);
        // The group keeps the figure that stays, and only that one.
        ASSERT_EQ(batch.groups.size(), 1u);
        EXPECT_EQ(batch.groups[0]->getMemberCount(), 1);
        EXPECT_TRUE(batch.groups[0]->isMember(batch.figures[0].get()));
        ASSERT_EQ(batch.messages.size(), 1u);
        EXPECT_EQ(batch.messages[0].text, undrawableFiguresMessage(1));
    }
    EXPECT_EQ(undrawableFiguresMessage(3), u"壊れた NURBS 曲面の図形 3 個を読み込みませんでした。");
}
