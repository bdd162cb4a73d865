// The part figure dialog's form: expansion factors from the sizes, the size
// check, the remembered part and check box, and the commit without selection.

#include "commands/QxAddBlockRefForm.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

namespace {

// Checks the part figure form against a document holding three parts. What the form remembers
// outlives the form itself, so the constructor and the destructor both clear it; otherwise one
// test's part or check box would show up in the next. Each test fills a form through setValue,
// lets it react through fieldChanged, closes it with accept or cancel, and reads the outcome from
// the last figure or from a newly opened form.
struct AddBlockRefFormTest : commands_test::AddFormFixture {
    AddBlockRefFormTest() {
        QxAddBlockRefForm::forgetRemembered();
        // Three parts; the first spans (0, 0, 0) to (2, 4, 0).
        const double boxes[3][6] = {{2, 4, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {3, 3, 3, 0, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            auto* part = new QxPart;
            part->name = u"P" + std::u16string(1, static_cast<char16_t>(u'1' + i));
            // The six values are the maxima followed by the minima, so the first part has the
            // extents 2, 4 and 0.
            std::copy(boxes[i], boxes[i] + 6, part->box);
            document.getPartList().push_back(part);
        }
    }
    ~AddBlockRefFormTest() override { QxAddBlockRefForm::forgetRemembered(); }
};

TEST_F(AddBlockRefFormTest, SizesBecomeFactorsOfThePartsExtents) {
    struct Case {
        bool originalSize;
        double expected[3];
        bool sizesEnabled;
    };
    // Sizes 1, 1 and 5 over the extents 2, 4 and 0 give 1/2, 1/4 and, for the flat z extent, 1
    // whatever the size.
    const Case cases[] = {{false, {0.5, 0.25, 1}, true}, {true, {1, 1, 1}, false}};
    for (const Case& c : cases) {
        QxAddBlockRefForm form(document, views);
        form.setValue(QxAddBlockRefForm::originalSize, c.originalSize ? 1 : 0);
        form.fieldChanged(QxAddBlockRefForm::originalSize);
        EXPECT_EQ(form.isEnabled(QxAddBlockRefForm::sizeX), c.sizesEnabled);
        if (c.sizesEnabled) {
            form.setValue(QxAddBlockRefForm::sizeX, 1);
            form.setValue(QxAddBlockRefForm::sizeY, 1);
            form.setValue(QxAddBlockRefForm::sizeZ, 5);
        } else {
            EXPECT_EQ(form.value(QxAddBlockRefForm::sizeY), 4); // the part's extent
        }
        ASSERT_EQ(form.accept(), u"");
        ASSERT_TRUE(form.isAccepted());
        auto* figure = dynamic_cast<QxPartFigure*>(lastFigure());
        ASSERT_NE(figure, nullptr);
        // The new part figure stays unselected, unlike the boxes that the box form adds.
        EXPECT_FALSE(figure->isSelected());
        EXPECT_EQ(figure->getPart(), document.getPartList()[0]);
        const Qx3DPoint& factors = figure->getReference()->getExpansion();
        EXPECT_TRUE(factors.equals({c.expected[0], c.expected[1], c.expected[2]}, 1e-12));
    }
    EXPECT_EQ(historyEntry(0), u"1 パーツ図形の追加");
}

TEST_F(AddBlockRefFormTest, ATinySizeAlongAnExtentIsRefused) {
    QxAddBlockRefForm form(document, views);
    form.setValue(QxAddBlockRefForm::originalSize, 0);
    form.fieldChanged(QxAddBlockRefForm::originalSize);
    // The refusal leaves the form open: the same object takes a corrected size below and is
    // accepted.
    form.setValue(QxAddBlockRefForm::sizeX, 1e-06);
    EXPECT_EQ(form.accept(), u"大きさは、0より大きな値を指定して下さい。");
    // Along the flat z extent any size goes.
    form.setValue(QxAddBlockRefForm::sizeX, 1);
    form.setValue(QxAddBlockRefForm::sizeZ, 0);
    EXPECT_EQ(form.accept(), u"");
}

TEST_F(AddBlockRefFormTest, ThePartAndCheckBoxAreRememberedAtEveryClose) {
    {
        QxAddBlockRefForm form(document, views);
        form.setValue(QxAddBlockRefForm::partIndex, 2);
        form.fieldChanged(QxAddBlockRefForm::partIndex);
        EXPECT_EQ(form.value(QxAddBlockRefForm::sizeX), 3);
        // No fieldChanged follows: the value alone is remembered, and cancel remembers it just as
        // OK would.
        form.setValue(QxAddBlockRefForm::originalSize, 0);
        form.cancel();
    }
    QxAddBlockRefForm reopened(document, views);
    EXPECT_EQ(reopened.intValue(QxAddBlockRefForm::partIndex), 2);
    EXPECT_FALSE(reopened.checked(QxAddBlockRefForm::originalSize));
    // A remembered index past the list falls back to the first part.
    QxPart* third = document.getPartList().back();
    // Two parts are left while index 2 is still remembered. The popped part is no longer in the
    // list, so the test deletes it itself.
    document.getPartList().pop_back();
    QxAddBlockRefForm shorter(document, views);
    EXPECT_EQ(shorter.intValue(QxAddBlockRefForm::partIndex), 0);
    delete third;
}

} // namespace
