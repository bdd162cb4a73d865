/*
 * Checks that deleting parts, selecting their placements and renaming a part can each be undone as
 * one step of the document. The fixture puts parts and placing figures straight into the document,
 * which leaves the history empty, so a count of 1 afterwards is the step under test. The tests
 * then read the step's name or its inner records, undo it and compare the document with its
 * earlier state.
 */
#include "document/QxPartTableSteps.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PartTableStepsTest : public DocumentFixture {
protected:
    // A part holding one point, added to the document's part list.
    QxPart* addPart(const std::u16string& name) {
        auto* part = new QxPart;
        part->name = name;
        part->setFigures({new QxPointFigure(Qx3DPoint(1, 2, 3))}, false);
        document->getPartList().push_back(part);
        return part;
    }
    QxPartFigure* addPlacement(QxPart* part) {
        auto* figure = new QxPartFigure(new QxPartReference(part));
        document->addFigure(figure);
        return figure;
    }
    // Counts top-level figures only; a placement inside another part is not seen. The type test
    // comes first because the cast is valid for part figures alone. The part's address is
    // compared, not its contents, so a part already taken out of the list can still be asked
    // about.
    std::size_t placements(const QxPart* part) const {
        const auto& figures = document->getFigureList();
        return static_cast<std::size_t>(std::count_if(figures.begin(), figures.end(), [&](auto* f) {
            return f->getType() == kFigurePart && static_cast<QxPartFigure*>(f)->getPart() == part;
        }));
    }
    int historyCount() const { return document->undoHistory().count(); }
    // Needs a recorded step, since the index is count - 1. Gives null when the newest record is
    // not a compound one.
    QxCompoundUndoRecord* lastStep() const {
        return dynamic_cast<QxCompoundUndoRecord*>(
            document->undoHistory().record(document->undoHistory().count() - 1));
    }
    std::u16string lastStepName() const {
        std::u16string name;
        lastStep()->getName(name);
        return name;
    }
};

TEST_F(PartTableStepsTest, DeletingAPartTakesItsPlacementsAndUndoBringsAllBack) {
    QxPart* wheel = addPart(u"wheel");
    QxPart* car = addPart(u"car");
    for (int i = 0; i < 3; ++i)
        addPlacement(wheel);
    // The wheel is now placed four times: three times in the scene and once inside the car, whose
    // figures go from one to two. Deleting the wheel has to reach both places.
    car->figures.push_back(new QxPartFigure(new QxPartReference(wheel)));
    document->addFigure(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    const std::size_t figureCount = document->getFigureList().size();

    ASSERT_TRUE(deletePartsWithUndo(*document, {wheel}));

    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"パーツの削除");
    EXPECT_EQ(document->getPartList(), std::vector<QxPart*>{car});
    EXPECT_EQ(placements(wheel), 0u);
    EXPECT_EQ(document->getFigureList().size(), figureCount - 3);
    EXPECT_EQ(car->figures.size(), 1u);
    EXPECT_TRUE(document->isModified());

    ASSERT_TRUE(document->undoLastEdit());
    // The order counts too: the wheel returns to its old slot before the car, not to the end of
    // the list.
    EXPECT_EQ(document->getPartList(), (std::vector<QxPart*>{wheel, car}));
    EXPECT_EQ(placements(wheel), 3u);
    EXPECT_EQ(document->getFigureList().size(), figureCount);
    EXPECT_EQ(car->figures.size(), 2u);
}

TEST_F(PartTableStepsTest, DeletingTwoPartsGivesTwoPairsOfRecordsInOneStep) {
    QxPart* a = addPart(u"a");
    QxPart* b = addPart(u"b");
    addPlacement(a);
    addPlacement(b);
    addPlacement(b);

    ASSERT_TRUE(deletePartsWithUndo(*document, {a, b}));

    EXPECT_EQ(historyCount(), 1);
    // Two records for each part, its placements first and then the part itself, in the order the
    // parts were passed.
    ASSERT_EQ(lastStep()->getRecordCount(), 4u);
    std::u16string names[4];
    for (std::size_t i = 0; i < 4; ++i)
        lastStep()->getRecord(i)->getName(names[i]);
    EXPECT_EQ(names[0], u"図形の削除");
    EXPECT_EQ(names[1], u"パーツ削除");
    EXPECT_EQ(names[2], u"図形の削除");
    EXPECT_EQ(names[3], u"パーツ削除");
    EXPECT_TRUE(document->getPartList().empty());
    EXPECT_TRUE(document->getFigureList().empty());

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getPartList(), (std::vector<QxPart*>{a, b}));
    EXPECT_EQ(placements(a), 1u);
    EXPECT_EQ(placements(b), 2u);
}

TEST_F(PartTableStepsTest, SelectingRecordsOnlyFiguresThatChange) {
    QxPart* a = addPart(u"a");
    QxPartFigure* first = addPlacement(a);
    QxPartFigure* second = addPlacement(a);
    second->select(true);

    // Deselecting figures that are all unselected records nothing.
    first->select(false);
    second->select(false);
    EXPECT_FALSE(selectPartFiguresWithUndo(*document, {a}, false));
    EXPECT_EQ(historyCount(), 0);

    // Starts from a mixed state, so undo has to clear the first figure and leave the second
    // selected. An undo that simply deselected both would fail below.
    second->select(true);
    ASSERT_TRUE(selectPartFiguresWithUndo(*document, {a}, true));
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"パーツ図形の選択");
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
}

TEST_F(PartTableStepsTest, RenamingAcceptsAnEmptyNameAndUndoes) {
    QxPart* a = addPart(u"wheel");
    renamePartWithUndo(*document, *a, u"");
    EXPECT_EQ(a->name, u"");
    EXPECT_EQ(lastStepName(), u"パーツ名の変更");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(a->name, u"wheel");
}

} // namespace
