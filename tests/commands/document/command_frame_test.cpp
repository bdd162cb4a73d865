// The frame every document command runs in: the edit's history entry and
// its abandonment, the bone filter, the progress percentage.

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST(CommandFrameProgress, PercentIsTruncatedAndOutOfRangeShowsFull) {
    struct Case {
        double fraction;
        int percent;
    };
    const Case cases[] = {{0.0, 0},     {0.999, 99}, {1.0, 100}, {1.5, 100},
                          {-0.2, 100},  {0.5, 50},   {std::numeric_limits<double>::quiet_NaN(), 100},
                          {1e300, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(progressPercent(c.fraction), c.percent) << c.fraction;
}

class CommandFrameTest : public CommandFixture {};

namespace {

QxPointFigure* commandFramePoint(double x) {
    return new QxPointFigure(Qx3DPoint{x, 0, 0});
}

} // namespace

TEST_F(CommandFrameTest, CommitMakesOneEntryAndUndoRestoresTheSources) {
    document->addFigure(commandFramePoint(0));
    document->addFigure(commandFramePoint(1));
    document->getFigureList()[1]->select(true);

    std::vector<int> targets;
    QxCommandSelectionRequest request;
    ASSERT_TRUE(takeCommandTargets(*document, request, 1, targets));
    ASSERT_EQ(targets, std::vector<int>{1});
    {
        QxCommandEdit edit(*document);
        EXPECT_EQ(views.lockDepth, 1);
        edit.addDerivedFigure(commandFramePoint(5), document->getFigureList()[1]);
        edit.removeSources(targets);
        edit.commit(u"テスト");
    }
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_TRUE(document->getFigureList()[1]->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 テスト");
    document->undoLastEdit();
    ASSERT_EQ(document->getFigureList().size(), 2u);
    std::vector<Qx3DPoint> vertices;
    document->getFigureList()[1]->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_DOUBLE_EQ(vertices[0].x, 1.0);
}

TEST_F(CommandFrameTest, AbandonLeavesTheDocumentAndHistoryAsBefore) {
    document->addFigure(commandFramePoint(0));
    document->addFigure(commandFramePoint(1));
    const std::size_t entries = document->undoHistory().historyBox().entries().size();
    QxModelFigure* first = document->getFigureList()[0];
    QxModelFigure* second = document->getFigureList()[1];
    {
        QxCommandEdit edit(*document);
        edit.addDerivedFigure(commandFramePoint(5), second);
        edit.removeSources({0});
        // Destroyed without commit: abandoned.
    }
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{first, second}));
    EXPECT_EQ(document->undoHistory().historyBox().entries().size(), entries);
}
