// A figure taken out of a part definition: kept by the record, put back at
// its position on undo, taken out again on redo, and deleted with the record
// while it is out.

#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartRemoveFigureUndoRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A part holding `count` point figures at x = 0, 1, 2, ...
std::unique_ptr<QxPart> partRemoveTestPart(int count) {
    auto part = std::make_unique<QxPart>();
    std::vector<QxModelFigure*> figures;
    for (int i = 0; i < count; ++i)
        figures.push_back(new QxPointFigure(Qx3DPoint(i, 0, 0)));
    part->setFigures(figures, false);
    return part;
}

TEST(PartRemoveFigureUndoRecordTest, TheFigureReturnsToItsPositionAndLeavesAgain) {
    for (int removed : {0, 1, 2}) {
        auto part = partRemoveTestPart(3);
        const std::vector<QxModelFigure*> before = part->figures;
        QxPartRemoveFigureUndoRecord record(part.get(), removed);
        EXPECT_EQ(record.getHeldFigure(), before[static_cast<std::size_t>(removed)]);
        ASSERT_EQ(part->figures.size(), 2u);
        EXPECT_NEAR(part->box[0], removed == 2 ? 1.0 : 2.0, 1e-3) << "the box follows";
        ASSERT_TRUE(record.undo());
        EXPECT_EQ(part->figures, before) << "removed " << removed;
        EXPECT_EQ(record.getHeldFigure(), nullptr);
        ASSERT_TRUE(record.redo());
        EXPECT_EQ(part->figures.size(), 2u);
        EXPECT_EQ(record.getHeldFigure(), before[static_cast<std::size_t>(removed)]);
    }
}

TEST(PartRemoveFigureUndoRecordTest, StepsWithNothingToMoveFail) {
    auto part = partRemoveTestPart(2);
    QxPartRemoveFigureUndoRecord outOfRange(part.get(), 2);
    EXPECT_EQ(outOfRange.getHeldFigure(), nullptr);
    EXPECT_EQ(part->figures.size(), 2u) << "nothing taken";
    EXPECT_FALSE(outOfRange.undo()) << "nothing held";

    // The list shrank below the position: undo keeps the figure (the
    // record deletes it with itself).
    auto last = std::make_unique<QxPartRemoveFigureUndoRecord>(part.get(), 1);
    part->setFigures({}, true);
    EXPECT_FALSE(last->undo());
    EXPECT_NE(last->getHeldFigure(), nullptr);
    last.reset();

    // The position emptied meanwhile: redo takes nothing.
    auto again = partRemoveTestPart(2);
    QxPartRemoveFigureUndoRecord second(again.get(), 1);
    ASSERT_TRUE(second.undo());
    delete again->figures.back();
    again->figures.pop_back();
    EXPECT_FALSE(second.redo());
    EXPECT_EQ(again->figures.size(), 1u);
}

} // namespace
