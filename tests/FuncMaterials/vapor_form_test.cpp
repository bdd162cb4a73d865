// The vapor dialog's working copy: conversions, bars, spin and checks.

#include "FuncMaterials/nebulo/core/QxVaporForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace vapor {

// Exercises the form's conversions and editing rules directly, with no dialog or widgets. Tests
// mostly start from block parameters through fromParams, then change fields by hand or through
// scroll, spin and editLeft. Results are read from the fields, from the scroll result, or from
// toParams, previewBlock and confirmationError. A scroll receives the bar position from its
// caller, while the value it changes stays in the form, so successive calls in a test build on
// each other.
TEST(VaporFormTest, ConversionsBetweenBlockAndControls) {
    QxVaporParams p;
    p.color[0] = 1.0f;
    p.color[1] = 0.5f;
    p.color[2] = 0.0f;
    p.castsShadow = 2;
    p.bottom = -0.5f;
    p.frequency = 0.25f;
    QxVaporForm f = QxVaporForm::fromParams(p);
    // Red sits in the lowest byte and green in the next. 0.5 is cut down to 127, not rounded to
    // 128.
    EXPECT_EQ(f.color, 255u | 127u << 8);
    EXPECT_FALSE(f.castsShadow); // only exactly 1 is checked
    EXPECT_FLOAT_EQ(f.bottomShown, 0.25f);
    EXPECT_FLOAT_EQ(f.turbulenceSize, 4.0f);
    const QxVaporParams back = f.toParams(false);
    EXPECT_FLOAT_EQ(back.color[0], 255.0f / 255.9f);
    EXPECT_EQ(back.castsShadow, 0);
    // The shown 0.25 maps back as 0.25 * 2 - 1.
    EXPECT_FLOAT_EQ(back.bottom, -0.5f);
    EXPECT_FLOAT_EQ(back.frequency, 0.25f);
    // A stored frequency of 0 opens as size 1/0.0001.
    p.frequency = 0.0f;
    EXPECT_FLOAT_EQ(QxVaporForm::fromParams(p).turbulenceSize, 10000.0f);
}

TEST(VaporFormTest, PreviewOfSizeZeroStaysFinite) {
    QxVaporForm f = QxVaporForm::fromParams(QxVaporParams{});
    f.turbulenceSize = 0.0f;
    const auto block = f.previewBlock();
    float frequency;
    std::memcpy(&frequency, block.data() + 24, sizeof frequency);
    // A plain 1/0 would be infinite, so the size is raised to 0.0001 before it is inverted.
    EXPECT_TRUE(std::isfinite(frequency));
    EXPECT_FLOAT_EQ(frequency, 10000.0f);
    EXPECT_EQ(block.size(), 57u);
}

TEST(VaporFormTest, BarsStepWithoutLimit) {
    QxVaporForm f = QxVaporForm::fromParams(QxVaporParams{});
    f.opacityChange = 1.0f;
    EXPECT_EQ(f.barPosition(vaporIdOpacityBar), 100);
    // Line and page steps start from the first number, the current position. The second is used
    // only by track requests.
    auto r = f.scroll(vaporIdOpacityBar, QxScrollRequest::lineRight, 100, 0);
    EXPECT_EQ(r.position, 101);
    EXPECT_FLOAT_EQ(f.opacityChange, 1.01f);
    f.scroll(vaporIdOpacityBar, QxScrollRequest::pageRight, 100, 0);
    // Computed from the passed position, (100 + 10) / 100, not from the 1.01 left by the line
    // step.
    EXPECT_FLOAT_EQ(f.opacityChange, 1.1f);
    f.scroll(vaporIdSizeBar, QxScrollRequest::lineRight, 100, 0);
    EXPECT_FLOAT_EQ(f.turbulenceSize, 10.1f);
    f.scroll(vaporIdSizeBar, QxScrollRequest::pageRight, 100, 0);
    EXPECT_FLOAT_EQ(f.turbulenceSize, 11.0f);
    // Lower ends: opacity, light and size at least 0.0001, strength at least 0.
    f.scroll(vaporIdOpacityBar, QxScrollRequest::lineLeft, 0, 0);
    EXPECT_FLOAT_EQ(f.opacityChange, 0.0001f);
    // A track request takes the second number, 0, and ignores the current position 50.
    f.scroll(vaporIdLightBar, QxScrollRequest::track, 50, 0);
    EXPECT_FLOAT_EQ(f.lightInfluence, 0.0001f);
    f.scroll(vaporIdSizeBar, QxScrollRequest::track, 50, 0);
    EXPECT_FLOAT_EQ(f.turbulenceSize, 0.0001f);
    f.scroll(vaporIdStrengthBar, QxScrollRequest::pageLeft, 5, 0);
    EXPECT_FLOAT_EQ(f.strength, 0.0f);
    // Positions from values truncate and stay within 0..100.
    f.turbulenceSize = 2.59f;
    // The size bar has ten positions per unit: 2.59 gives 25.9, cut to 25.
    EXPECT_EQ(f.barPosition(vaporIdSizeBar), 25);
    // A value this large does not fit an int, so it must be limited before the conversion.
    f.strength = 1e30f;
    EXPECT_EQ(f.barPosition(vaporIdStrengthBar), 100);
}

TEST(VaporFormTest, TopAndBottomDragEachOther) {
    QxVaporForm f = QxVaporForm::fromParams(QxVaporParams{}); // top 0.8, shown bottom 0.2
    auto r = f.scroll(vaporIdTopBar, QxScrollRequest::track, 80, 10);
    EXPECT_FLOAT_EQ(f.top, 0.1f);
    EXPECT_FLOAT_EQ(f.bottomShown, 0.1f);
    // The partner id tells the caller which other bar has to be moved as well; 0 means none.
    EXPECT_EQ(r.draggedPartner, vaporIdBottomBar);
    r = f.scroll(vaporIdBottomBar, QxScrollRequest::track, 10, 60);
    EXPECT_FLOAT_EQ(f.top, 0.6f);
    EXPECT_EQ(r.draggedPartner, vaporIdTopBar);
    // One line left puts the bottom at 0.59, still under the top's 0.6, so nothing is dragged.
    r = f.scroll(vaporIdBottomBar, QxScrollRequest::lineLeft, 60, 0);
    EXPECT_EQ(r.draggedPartner, 0);
    EXPECT_FLOAT_EQ(f.top, 0.6f);
    // Edits: the top typed below the bottom moves the bottom, and the reverse.
    f.top = 0.3f;
    f.bottomShown = 0.5f;
    EXPECT_TRUE(f.editLeft(vaporIdTop));
    EXPECT_FLOAT_EQ(f.bottomShown, 0.3f);
    f.bottomShown = 0.7f;
    EXPECT_TRUE(f.editLeft(vaporIdBottom));
    EXPECT_FLOAT_EQ(f.top, 0.7f);
    // Both are 0.7 now. Equal values do not count as crossed, so the edit reports no change to the
    // partner.
    EXPECT_FALSE(f.editLeft(vaporIdTop));
}

TEST(VaporFormTest, SpinNeverGoesBelowOne) {
    QxVaporForm f;
    f.layers = 1;
    // A positive argument steps the count down and a negative one steps it up.
    f.spin(1);
    EXPECT_EQ(f.layers, 1u);
    f.spin(-1);
    EXPECT_EQ(f.layers, 2u);
    f.layers = 0;
    f.spin(1); // down from a typed 0: 1, not a wrapped count
    EXPECT_EQ(f.layers, 1u);
}

TEST(VaporFormTest, ConfirmationChecksInOrder) {
    // The lambdas capture nothing, so they convert to the plain function pointer held here.
    struct Case {
        void (*spoil)(QxVaporForm&);
        const char16_t* message;
    };
    const Case cases[] = {
        {[](QxVaporForm& f) { f.opacityChange = 0.0f; },
         u"不透明度の変化は、0より大きな値を指定して下さい。"},
        {[](QxVaporForm& f) { f.lightInfluence = 0.0f; },
         u"光源の影響は、0より大きな値を指定して下さい。"},
        {[](QxVaporForm& f) { f.precision = 0.0f; },
         u"計算精度は、0より大きな値を指定して下さい。"},
        {[](QxVaporForm& f) { f.turbulenceSize = 0.0f; },
         u"乱れの大きさは、0より大きな値を指定して下さい。"},
        {[](QxVaporForm& f) { f.strength = -0.1f; }, u"乱れの強さは、0以上の値を指定して下さい。"},
        {[](QxVaporForm& f) { f.layers = 0; }, u"層の数は、0より大きな値を指定して下さい。"},
    };
    for (const Case& c : cases) {
        QxVaporForm f = QxVaporForm::fromParams(QxVaporParams{});
        // An untouched form must pass first; otherwise the message could not be put down to the
        // one spoiled field.
        EXPECT_TRUE(f.confirmationError().empty());
        c.spoil(f);
        EXPECT_EQ(f.confirmationError(), std::u16string(c.message));
    }
    // Layers 0 and size 0 together: the size is reported first.
    QxVaporForm both = QxVaporForm::fromParams(QxVaporParams{});
    both.layers = 0;
    both.turbulenceSize = 0.0f;
    EXPECT_EQ(both.confirmationError(),
              std::u16string(u"乱れの大きさは、0より大きな値を指定して下さい。"));
}

} // namespace vapor
