// The checker's and lattice's settings forms: fields, bars, enabling,
// previews and the checks on OK.

#include "FuncMaterials/pattern/core/QxPatternForm.h"

#include <gtest/gtest.h>

using pattern::PatternBar;
using pattern::QxPatternForm;

// The third argument of readPatternBlock is the direction taken when there is no block: 2 gives
// the checker Z, 0 gives the lattice X.
TEST(PatternFormTest, EmptyBlocksOpenWithTheDefaults) {
    const QxPatternForm checker =
        QxPatternForm::fromParams(pattern::readPatternBlock(nullptr, 0, 2));
    EXPECT_EQ(pattern::checkerDialogKind().directions.at(checker.direction), u"Z");
    EXPECT_EQ(checker.holeRadio, 0);
    EXPECT_EQ(checker.colour, 0u);
    EXPECT_EQ(checker.mix, 1.0f);
    EXPECT_EQ(checker.size, 1.0f);
    EXPECT_EQ(checker.turbulence, 0.0f);
    EXPECT_EQ(checker.turbulenceSize, 1.0f);
    // Each bar has its own scale: the value 1 stands at position 10 on the size bar and at 50 on
    // the turbulence size bar.
    EXPECT_EQ(checker.barPosition(PatternBar::size), 10);
    EXPECT_EQ(checker.barPosition(PatternBar::turbulenceSize), 50);
    const auto& kind = pattern::checkerDialogKind();
    EXPECT_TRUE(kind.offsetEnabled(2, 0));
    EXPECT_TRUE(kind.offsetEnabled(2, 1));
    EXPECT_FALSE(kind.offsetEnabled(2, 2));
    const QxPatternForm lattice =
        QxPatternForm::fromParams(pattern::readPatternBlock(nullptr, 0, 0));
    EXPECT_EQ(pattern::latticeDialogKind().directions.at(lattice.direction), u"X");
}

TEST(PatternFormTest, OffsetsFollowTheDirection) {
    const auto& checker = pattern::checkerDialogKind();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(checker.offsetEnabled(3, axis)); // 3D
        // The checker works the other way round from the lattice: a direction disables the offset
        // of its own axis, so Z leaves X and Y enabled, whereas the lattice's Z enables Z alone.
        EXPECT_EQ(checker.offsetEnabled(static_cast<std::uint8_t>(axis), axis), false);
    }
    const auto& lattice = pattern::latticeDialogKind();
    // X, Y, Z, XY, YZ, ZX, XYZ.
    const bool expected[7][3] = {{true, false, false}, {false, true, false}, {false, false, true},
                                 {true, true, false},  {false, true, true},  {true, false, true},
                                 {true, true, true}};
    for (std::uint8_t d = 0; d < 7; ++d) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(lattice.offsetEnabled(d, axis), expected[d][axis]) << int(d) << axis;
        }
    }
}

TEST(PatternFormTest, BarsStepWithoutLimitAndPreviewsLimit) {
    QxPatternForm form;
    // Position 101 is one step past the end and gives 1.01. The field keeps that value; limiting
    // it to 1 is left to the preview.
    form.applyBarPosition(PatternBar::mix, 101);
    EXPECT_FLOAT_EQ(form.mix, 1.01f);
    EXPECT_EQ(form.previewParams().mix, 1.0f);
    form.applyBarPosition(PatternBar::size, 0);
    // Position 0 gives 0.001 and not 0, so a bar cannot produce a size that OK would refuse.
    EXPECT_EQ(form.size, 0.001f);
    form.applyBarPosition(PatternBar::turbulenceSize, 0);
    EXPECT_EQ(form.turbulenceSize, 0.001f);
    form.applyBarPosition(PatternBar::turbulence, 30);
    EXPECT_FLOAT_EQ(form.turbulence, 0.3f);
    form.mix = 1.5f;
    form.size = 0.0f;
    form.turbulence = -1.0f;
    form.turbulenceSize = 0.0f;
    const auto preview = form.previewParams();
    EXPECT_EQ(preview.mix, 1.0f);
    // Previews raise a size of 0 to 1e-6 and a negative turbulence to 0.
    EXPECT_EQ(preview.size, 1e-6f);
    EXPECT_EQ(preview.turbulence, 0.0f);
    EXPECT_EQ(preview.turbulenceSize, 1e-6f);
    EXPECT_EQ(form.toParams().mix, 1.5f); // OK writes the fields unchanged
}

TEST(PatternFormTest, ConfirmationChecksInOrder) {
    const auto& checker = pattern::checkerDialogKind();
    const auto& lattice = pattern::latticeDialogKind();
    QxPatternForm form;
    EXPECT_FALSE(form.confirmationError(checker).has_value());
    // Fields are spoiled from the last one checked to the first, and none is repaired. Each new
    // message therefore proves that its field is checked before the earlier ones: mix, size,
    // turbulence, turbulence size.
    form.turbulenceSize = 0.0f;
    EXPECT_EQ(form.confirmationError(checker), u"乱れの大きさは、0より大きい値を指定下さい。");
    EXPECT_EQ(form.confirmationError(lattice), u"乱れの大きさは、0より大きい値を指定して下さい。");
    form.turbulence = -0.1f;
    EXPECT_EQ(form.confirmationError(checker), u"乱れは、0以上の値を指定して下さい。");
    // Above 0 but still refused: the size has to be greater than 1e-6, the very value a preview is
    // limited to.
    form.size = 1e-6f;
    EXPECT_EQ(form.confirmationError(checker), u"大きさは、0より大きい値を指定して下さい。");
    form.mix = 1.5f;
    EXPECT_EQ(form.confirmationError(lattice), u"混合は、0以上1以下の値を指定して下さい。");
}

// A hole has no colour to blend, so the mix field is disabled once the hole radio is 1, and the
// same 1 goes into the block as holeMode.
TEST(PatternFormTest, HoleModeDisablesTheMix) {
    QxPatternForm form;
    EXPECT_TRUE(form.mixEnabled());
    form.holeRadio = 1;
    EXPECT_FALSE(form.mixEnabled());
    EXPECT_EQ(form.toParams().holeMode, 1);
}
