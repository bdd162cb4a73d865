// The parts replacement: the record that swaps a part's figures and the
// rules of its window (512).

#include "figures/groups/QxReplaceBlockDialogState.h"
#include "figures/groups/QxReplacePartUndoRecord.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A document with part P (one point at the origin) and a part figure
// showing P at (10, 0, 0).
class ReplacePartRecordTest : public testing::Test {
protected:
    ReplacePartRecordTest() {
        auto part = std::make_unique<QxPart>();
        part->name = u"P";
        part->setFigures({new QxPointFigure(Qx3DPoint(0, 0, 0))}, false);
        document.parts.push_back(part.release());
        placed = new QxPartFigure(new QxPartReference(document.parts[0]));
        placed->getReference()->setPlacement(10, 0, 0, 0, 0, 0, 1, 1, 1);
        document.figures.push_back(placed);
    }
    // The document's list holds raw pointers, so the fixture deletes the parts itself. This body
    // runs before the document member is destroyed, while the list still exists.
    ~ReplacePartRecordTest() override {
        for (QxPart* part : document.parts)
            delete part;
    }

    // The box lists the maxima first, so box[0] is the greatest x in the document's space, with
    // the placement applied: points at -1 and 1 shown at x = 10 give 11.
    double placedMaxX() const {
        double box[6];
        placed->getReference()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        return box[0];
    }

    CoreTestDocument document;
    QxPartFigure* placed = nullptr;
};


TEST_F(ReplacePartRecordTest, TheRecordGivesThePartTheNewFiguresAndSwapsOnUndoAndRedo) {
    // Kept as a bare address to recognise the same object after undo. The record has to keep this
    // figure alive while the part does not hold it.
    QxModelFigure* old = document.parts[0]->figures[0];
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    figures.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(-1, 0, 0)));
    figures.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(1, 0, 0)));
    QxModelFigure* first = figures[0].get();

    // Making the record already performs the replacement: the checks below see the new figures
    // without a redo call. The move hands over ownership only, so the address in first stays
    // valid.
    auto record = makeReplacePartRecord(document, 0, std::move(figures));
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"パーツの置き換え");
    QxPart& part = *document.parts[0];
    ASSERT_EQ(part.figures.size(), 2u);
    EXPECT_EQ(part.figures[0], first);
    // Point boxes are padded by a tiny margin.
    EXPECT_NEAR(part.box[0], 1.0, 1e-3);
    EXPECT_NEAR(part.box[3], -1.0, 1e-3);
    // The placed figure refers to the part and holds no figures of its own, so its box must follow
    // the swap: 10 + 1 = 11. A stale box would still give 10.
    EXPECT_NEAR(placedMaxX(), 11.0, 1e-3) << "the part figure shows the new figures";

    // Undo exchanges the two sets of figures, so the part gets the identical old object back, not
    // a copy, and redo returns the identical new one.
    ASSERT_TRUE(record->undo());
    ASSERT_EQ(part.figures.size(), 1u);
    EXPECT_EQ(part.figures[0], old);
    EXPECT_NEAR(placedMaxX(), 10.0, 1e-3);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(part.figures[0], first);
    EXPECT_NEAR(placedMaxX(), 11.0, 1e-3);
    // Deleting the record deletes the figures it holds (the old ones now).
    record.reset();
    // The part's current figures must survive the record. Which set the record owns depends on
    // whether the last step was undo or redo.
    EXPECT_EQ(part.figures.size(), 2u);
}

TEST(ReplaceBlockDialogStateTest, OkWaitsForAPartAndTheBasePointButtonsSetThePoint) {
    QxPart first;
    first.name = u"一";
    QxPart second;
    second.name = u"二";
    const float centre[3] = {5, 0, 2};
    QxReplaceBlockDialogState state({&first, &second}, {}, centre);
    EXPECT_EQ(state.partNames(), (std::vector<std::u16string>{u"一", u"二"}));
    // No part is chosen at the start, so OK is disabled and accept fails as well. The base point
    // starts at the origin until a button changes it.
    EXPECT_FALSE(state.okEnabled());
    std::u16string message;
    EXPECT_FALSE(state.accept(message));
    EXPECT_EQ(state.basePoint[0], 0.0f);
    state.useFiguresCentre();
    EXPECT_EQ(state.basePoint[0], 5.0f);
    EXPECT_EQ(state.basePoint[2], 2.0f);
    state.useOrigin();
    EXPECT_EQ(state.basePoint[0], 0.0f);
    // The index follows the order of the list given to the constructor, so 1 means the second
    // part.
    state.choosePart(1);
    EXPECT_TRUE(state.okEnabled());
    EXPECT_TRUE(state.accept(message));
    EXPECT_EQ(state.partIndex, 1);
    EXPECT_TRUE(message.empty());

    QxReplaceBlockDialogState empty({}, {}, centre);
    EXPECT_TRUE(empty.partNames().empty());
    // With no parts, index 0 is out of range and the choice must not enable OK.
    empty.choosePart(0);
    EXPECT_FALSE(empty.okEnabled());
}

TEST(ReplaceBlockDialogStateTest, APartShownBySelectedPartFiguresAtAnyDepthIsRefused) {
    // outer holds a part figure of inner; a selected figure shows outer.
    QxPart inner;
    QxPart outer;
    QxPart other;
    // This builds the chain showsOuter -> outer -> inner. Replacing either part with figures that
    // show it would make the part contain itself, so the check has to follow references below the
    // first level.
    outer.setFigures({new QxPartFigure(new QxPartReference(&inner))}, false);
    QxPartFigure showsOuter(new QxPartReference(&outer));
    const float centre[3] = {0, 0, 0};
    const char16_t* refusal =
        u"指定のパーツは、選択されたパーツ図形から参照されているため、置き換えることができません。";
    struct Case {
        const char* name;
        QxPart* chosen;
        bool refused;
    };
    const Case cases[] = {
        {"the part it shows", &outer, true},
        {"a part nested in it", &inner, true},
        {"an unrelated part", &other, false},
    };
    for (const Case& c : cases) {
        QxReplaceBlockDialogState state({&inner, &outer, &other}, {&showsOuter}, centre);
        // Turns the chosen part into its position in the list passed just above. The two orders
        // must stay in step.
        state.choosePart(c.chosen == &inner ? 0 : c.chosen == &outer ? 1 : 2);
        std::u16string message;
        EXPECT_EQ(state.accept(message), !c.refused) << c.name;
        // The message is filled only on refusal and stays empty when the choice is accepted.
        EXPECT_EQ(message, c.refused ? std::u16string(refusal) : std::u16string()) << c.name;
    }
    // The relation runs one way: outer shows inner, but inner does not show outer.
    EXPECT_TRUE(partShowsPart(&outer, &inner));
    EXPECT_FALSE(partShowsPart(&inner, &outer));
}

} // namespace
