// The wood dialog's form: opening values, bar scales, offset labels, the
// preview's limits and the checks of OK.

#include "FuncMaterials/wood/core/QxWoodForm.h"

#include <gtest/gtest.h>

#include <string>

using wood::QxWoodBar;
using wood::QxWoodForm;
using wood::QxWoodParams;
using wood::readWoodBlock;

TEST(WoodFormTest, EmptyBlockOpensWithTheDefaults) {
    // A null block of zero bytes is read as the default parameters, so these numbers pin both the
    // defaults and the bar scales: a mix at position 100 is 1.0, a depth at position 50 is 1.0.
    const QxWoodForm form = QxWoodForm::fromParams(readWoodBlock(nullptr, 0));
    EXPECT_EQ(form.fields.direction, 2);
    EXPECT_EQ(form.fields.profile, 2u);
    EXPECT_EQ(form.fields.reliefOn, 0);
    EXPECT_EQ(form.fields.reliefKind, 0);
    EXPECT_EQ(form.barPosition(QxWoodBar::Mix), 100);
    EXPECT_EQ(form.barPosition(QxWoodBar::Depth), 50);
    EXPECT_EQ(form.barPosition(QxWoodBar::Size), 10);
    EXPECT_EQ(form.barPosition(QxWoodBar::Turbulence), 0);
    EXPECT_EQ(form.barPosition(QxWoodBar::TurbulenceSize), 50);
    // The labels name the two axes that follow the direction's own axis in the cycle X, Y, Z:
    // direction 2 is followed by X and Y, direction 0 by Y and Z.
    EXPECT_EQ(QxWoodForm::offsetLabels(2),
              std::make_pair(std::u16string(u"X："), std::u16string(u"Y：")));
    EXPECT_EQ(QxWoodForm::offsetLabels(0),
              std::make_pair(std::u16string(u"Y："), std::u16string(u"Z：")));
    EXPECT_EQ(QxWoodForm::offsetLabels(1),
              std::make_pair(std::u16string(u"Z："), std::u16string(u"X：")));
    EXPECT_FALSE(form.confirmationMessage().has_value());
}

TEST(WoodFormTest, BarsFollowValuesAndValuesFollowBars) {
    QxWoodForm form;
    form.fields.mix = 0.5f;
    EXPECT_EQ(form.barPosition(QxWoodBar::Mix), 50);
    form.fields.depth = -1.0f;
    EXPECT_EQ(form.barPosition(QxWoodBar::Depth), 0);
    form.fields.depth = 0.7f;
    EXPECT_EQ(form.barPosition(QxWoodBar::Depth), 35);
    // Size has 10 positions per unit, so 25.0 would be position 250; the bar stops at its end,
    // 100, while the field keeps its value.
    form.fields.size = 25.0f;
    EXPECT_EQ(form.barPosition(QxWoodBar::Size), 100);

    struct Step {
        QxWoodBar bar;
        int position;
        float expected;
    };
    // The way back from bar to value is not limited at the ends: position 101 gives a mix of 1.01
    // and -1 a turbulence of -0.01. The two sizes must stay above zero, so their position 0 gives
    // 0.001.
    for (const Step& s :
         {Step{QxWoodBar::Depth, 100, 2.0f}, Step{QxWoodBar::Mix, 101, 1.01f},
          Step{QxWoodBar::Size, 0, 0.001f}, Step{QxWoodBar::Size, 35, 3.5f},
          Step{QxWoodBar::TurbulenceSize, 0, 0.001f}, Step{QxWoodBar::TurbulenceSize, 100, 2.0f},
          Step{QxWoodBar::Turbulence, -1, -0.01f}}) {
        form.setFromBarPosition(s.bar, s.position);
        EXPECT_FLOAT_EQ(form.barField(s.bar), s.expected) << s.position;
    }
}

TEST(WoodFormTest, PreviewLimitsWhatOkRefuses) {
    QxWoodForm form;
    form.fields.mix = 1.01f;
    form.fields.size = 0.0f;
    form.fields.turbulence = -2.0f;
    form.fields.turbulenceSize = 1e-7f;
    form.fields.depth = -3.0f;
    form.fields.reliefOn = 7;
    // The preview works on a limited copy. Depth has no limit and passes through as -3, and a
    // nonzero relief switch becomes 1.
    const QxWoodParams preview = form.previewParams();
    EXPECT_EQ(preview.mix, 1.0f);
    EXPECT_EQ(preview.size, 1e-6f);
    EXPECT_EQ(preview.turbulence, 0.0f);
    EXPECT_EQ(preview.turbulenceSize, 1e-6f);
    EXPECT_EQ(preview.depth, -3.0f);
    EXPECT_EQ(preview.reliefOn, 1);
    EXPECT_EQ(form.confirmedParams().mix, 1.01f);

    // The checks in their order, each message until its value is mended.
    EXPECT_EQ(form.confirmationMessage(), u"混合は、0以上1以下の値を指定して下さい。");
    form.fields.mix = 1.0f;
    EXPECT_EQ(form.confirmationMessage(), u"大きさは、0より大きい値を指定して下さい。");
    // The bound is strict: 1e-6, the smallest size the preview uses, is still refused by OK.
    form.fields.size = 1e-6f;
    EXPECT_EQ(form.confirmationMessage(), u"大きさは、0より大きい値を指定して下さい。");
    form.fields.size = 2.0f;
    EXPECT_EQ(form.confirmationMessage(), u"乱れは、0以上の値を指定して下さい。");
    form.fields.turbulence = 0.0f;
    EXPECT_EQ(form.confirmationMessage(), u"乱れの大きさは、0より大きい値を指定して下さい。");
    form.fields.turbulenceSize = 0.5f;
    EXPECT_FALSE(form.confirmationMessage().has_value());
}
