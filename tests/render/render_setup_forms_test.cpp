// The render setup pages' forms: slider and spin arithmetic, the enabling
// rules of each page (including the shadow page's partial handlers and the
// anti-aliasing rule under depth of field), the depth-of-field precision
// check, and the image size dialog's derived height.

#include "render/window/QxRenderImageSizeForm.h"
#include "render/window/QxRenderSetupForms.h"

#include <gtest/gtest.h>

namespace {

// The last three arguments of moveRenderSetupSlider are the line step, the page step and the upper
// end of the range, whose lower end is 0. The thumb value counts only for ThumbTrack: the Other
// row passes a thumb of 30 and still expects 50. PageLeft from 3 would give 3 − 5 = −2 and is held
// at 0, and a tracked thumb of 300 is held at 100.
TEST(RenderSetupSlider, CodesMoveAndClamp) {
    struct Case {
        int current;
        QxSliderCode code;
        int thumb;
        int expected;
    } const cases[] = {
        {100, QxSliderCode::LineLeft, 0, 99},   {100, QxSliderCode::LineRight, 0, 100},
        {3, QxSliderCode::PageLeft, 0, 0},      {50, QxSliderCode::PageRight, 0, 55},
        {50, QxSliderCode::ThumbTrack, 30, 30}, {50, QxSliderCode::ThumbTrack, 300, 100},
        {50, QxSliderCode::Other, 30, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveRenderSetupSlider(c.current, c.code, c.thumb, 1, 5, 100), c.expected)
            << c.current << " " << static_cast<int>(c.code);
}

// The sign is inverted: the value moves by −delta, so (3, −1) gives 4. A step past either limit
// leaves the value on that limit, as with 6 in 1 to 6 or 0 in 0 to 5.
TEST(RenderSetupSpin, UpperArrowRaisesAndLimitsHold) {
    // (current, delta, low, high) → value: delta −1 is the upper arrow.
    struct Case {
        int current, delta, low, high, expected;
    } const cases[] = {
        {6, -1, 1, 6, 6}, {1, 1, 1, 6, 1}, {3, -1, 1, 6, 4}, {0, 1, 0, 5, 0}, {5, -1, 0, 5, 5},
        {3, -1, 0, 3, 3}, {1, 1, 1, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spinRenderSetupValue(c.current, c.delta, c.low, c.high), c.expected);
}

// The initial precision is enabled only while the edit light is on and the softness is above 0;
// the last part shows that a softness of 1 is not enough once the light is off.
TEST(RenderSetupLightForm, SlidersAndSoftness) {
    QxRenderSetupLightForm form;
    form.editLightOn = 1;
    // The strength slider has 50 positions per unit, so 2.5 would be position 125 and is shown at
    // the end, 100.
    form.editLightStrength = 2.5f;
    form.softness = 0.0f;
    form.applyEnabling();
    EXPECT_EQ(form.strengthSliderPosition(), 100);
    EXPECT_FALSE(form.initialPrecisionEnabled);
    EXPECT_TRUE(form.editLightControlsEnabled);
    // One line step left goes from the clamped position 100 to 99, and 99 / 50 = 1.98 replaces the
    // 2.5. Moving the slider therefore drops a strength that lay beyond its range.
    form.onStrengthSlider(moveRenderSetupSlider(form.strengthSliderPosition(),
                                                QxSliderCode::LineLeft, 0, 1, 5, 100));
    EXPECT_FLOAT_EQ(form.editLightStrength, 1.98f);
    // Softness uses ten positions per unit, so position 30 stores 3.0, and the handler refreshes
    // the precision's enabling itself.
    form.onSoftnessSlider(30);
    EXPECT_FLOAT_EQ(form.softness, 3.0f);
    EXPECT_TRUE(form.initialPrecisionEnabled);
    // Writing the field alone does not touch the enabling flag; onSoftnessEdited has to run
    // afterwards to recompute it.
    form.softness = 0.0f;
    form.onSoftnessEdited();
    EXPECT_FALSE(form.initialPrecisionEnabled);
    form.editLightOn = 0;
    form.softness = 1.0f;
    form.applyEnabling();
    EXPECT_FALSE(form.editLightControlsEnabled);
    EXPECT_FALSE(form.initialPrecisionEnabled);
    form.areaPrecision = 6;
    form.onAreaPrecisionSpin(-1);
    EXPECT_EQ(form.areaPrecision, 6);
}

// applyEnabling looks at the whole chain, so the change box stays disabled while translucentShadow
// is 0. onShadowClicked follows shadowOn without looking at translucentShadow, which is why the
// same field values give changeEnabled true after the second click. Making the two share one rule
// would break these expectations.
TEST(RenderSetupShadowForm, HandlersApplyTheirOwnPartOnly) {
    QxRenderSetupShadowForm form;
    form.shadowOn = 1;
    form.translucentShadow = 0;
    form.changeTransmission = 1;
    form.applyEnabling();
    EXPECT_TRUE(form.translucentEnabled);
    EXPECT_FALSE(form.changeEnabled);
    EXPECT_FALSE(form.degreeEnabled);
    form.shadowOn = 0;
    form.onShadowClicked();
    EXPECT_FALSE(form.translucentEnabled);
    EXPECT_FALSE(form.changeEnabled);
    form.shadowOn = 1;
    form.onShadowClicked();
    EXPECT_TRUE(form.changeEnabled);
    EXPECT_TRUE(form.degreeEnabled);
    // The degree slider works in hundredths: 0.5 is position 50, and position 37 stores 0.37.
    form.changeDegree = 0.5f;
    EXPECT_EQ(form.degreeSliderPosition(), 50);
    form.onDegreeSlider(37);
    EXPECT_FLOAT_EQ(form.changeDegree, 0.37f);
}

// Each precision is enabled by its own blur box alone. Both spins stop at the ends: the lower
// arrow leaves 0 and the upper arrow leaves 5.
TEST(RenderSetupReflectionForm, PrecisionsFollowTheirBoxesAndStayIn0To5) {
    QxRenderSetupReflectionForm form;
    form.reflectionBlur = 1;
    form.transparencyBlur = 0;
    form.applyEnabling();
    EXPECT_TRUE(form.reflectionPrecisionEnabled);
    EXPECT_FALSE(form.transparencyPrecisionEnabled);
    form.reflectionPrecision = 0;
    form.onReflectionPrecisionSpin(1);
    EXPECT_EQ(form.reflectionPrecision, 0);
    form.transparencyPrecision = 5;
    form.onTransparencyPrecisionSpin(-1);
    EXPECT_EQ(form.transparencyPrecision, 5);
}

// The rows agree with these rules, all of which need giOn: the photon group needs caustics or more
// than a single bounce, the bundle needs more than a single bounce, and the caustics precision
// needs caustics. Row {1, 1, 1} separates the photon group from its bundle, since caustics open
// the former but not the latter.
TEST(RenderSetupGIllumForm, EnablingTable) {
    struct Case {
        int gi, single, caustics;
        bool dependents, photons, bundle, causticsPrecision;
    } const cases[] = {
        {0, 0, 0, false, false, false, false}, {1, 1, 0, true, false, false, false},
        {1, 1, 1, true, true, false, true},    {1, 0, 0, true, true, true, false},
    };
    for (const Case& c : cases) {
        QxRenderSetupGIllumForm form;
        form.giOn = c.gi;
        form.singleBounce = c.single;
        form.causticsOn = c.caustics;
        form.applyEnabling();
        EXPECT_EQ(form.giDependentsEnabled, c.dependents);
        EXPECT_EQ(form.photonGroupEnabled, c.photons);
        EXPECT_EQ(form.bundleEnabled, c.bundle);
        EXPECT_EQ(form.causticsPrecisionEnabled, c.causticsPrecision);
    }
}

TEST(RenderSetupGIllumForm, SlidersStayInTheirRange) {
    QxRenderSetupGIllumForm form;
    form.influence = 1.0f;
    EXPECT_EQ(form.influenceSliderPosition(), 10);
    form.onInfluenceSlider(moveRenderSetupSlider(10, QxSliderCode::LineRight, 0, 1, 1, 10));
    EXPECT_FLOAT_EQ(form.influence, 1.0f);
    // Asking for a slider position only clamps what is shown. A precision of 25 puts the thumb at
    // 10 and the field keeps 25, so opening the page does not alter a larger setting.
    form.indirectPrecision = 25;
    EXPECT_EQ(form.indirectSliderPosition(), 10);
    EXPECT_EQ(form.indirectPrecision, 25);
    // A negative precision is shown at the upper end, 10, and not at 0 as a plain clamp would
    // give.
    form.causticsPrecision = -1;
    EXPECT_EQ(form.causticsSliderPosition(), 10);
}

// A line group needs the toon box, its own effect box and its own-line box together. Depth has its
// own-line box set but its effect off, so its line controls stay disabled, while normal has all
// three. Turning toon off then disables the normal controls although normalOn is still 1.
TEST(RenderSetupToonForm, EnablingTable) {
    QxRenderSetupToonForm form;
    form.toonOn = 1;
    form.depthOn = 0;
    form.depthOwnLine = 1;
    form.normalOn = 1;
    form.normalOwnLine = 1;
    form.applyEnabling();
    EXPECT_TRUE(form.toonControlsEnabled);
    EXPECT_FALSE(form.depthControlsEnabled);
    EXPECT_FALSE(form.depthLineControlsEnabled);
    EXPECT_TRUE(form.normalLineControlsEnabled);
    form.toonOn = 0;
    form.applyEnabling();
    EXPECT_FALSE(form.normalControlsEnabled);
    EXPECT_FALSE(form.toonControlsEnabled);
}

TEST(RenderSetupOtherForm, AntialiasingOffUnderDepthOfFieldKeepsItsControls) {
    QxRenderSetupOtherForm form;
    form.aaOn = 1;
    form.dofOn = 1;
    form.applyEnabling();
    // With depth of field on, clicking anti-aliasing off leaves its controls enabled, whereas a
    // full applyEnabling with the same fields disables them. The result depends on which of the
    // two ran last.
    form.aaOn = 0;
    form.onAntialiasingClicked();
    EXPECT_TRUE(form.aaControlsEnabled);
    form.applyEnabling();
    EXPECT_FALSE(form.aaControlsEnabled);
    form.dofOn = 0;
    // The box is clicked on first because applyEnabling left the controls disabled; the final
    // check then concerns the click that turns it off without depth of field.
    form.aaOn = 1;
    form.onAntialiasingClicked();
    form.aaOn = 0;
    form.onAntialiasingClicked();
    EXPECT_FALSE(form.aaControlsEnabled);
}

// The upper arrow stops aaPrecision at 3 and the lower arrow stops dofPrecision at 1. The validity
// check accepts 5 and refuses 0 and 6, values that can be set without going through the spin.
TEST(RenderSetupOtherForm, PrecisionsAndTheirCheck) {
    QxRenderSetupOtherForm form;
    form.aaPrecision = 3;
    form.onAaPrecisionSpin(-1);
    EXPECT_EQ(form.aaPrecision, 3);
    form.dofPrecision = 1;
    form.onDofPrecisionSpin(1);
    EXPECT_EQ(form.dofPrecision, 1);
    for (const int value : {0, 6})
        EXPECT_FALSE((QxRenderSetupOtherForm{.dofPrecision = value}).isDofPrecisionValid());
    EXPECT_TRUE((QxRenderSetupOtherForm{.dofPrecision = 5}).isDofPrecisionValid());
    form.dofBlur = 0.2f;
    EXPECT_EQ(form.dofBlurSliderPosition(), 20);
}

TEST(RenderImageSizeForm, KeepAspectDerivesTheHeight) {
    QxRenderImageSizeForm form;
    // The height typed is ignored while the aspect is kept: 800 × 500 / 1000 = 400 replaces 123.
    form.keepAspect = 1;
    form.width = 800;
    form.height = 123;
    EXPECT_TRUE(form.accept(1000, 500));
    EXPECT_EQ(form.height, 400);
    EXPECT_FALSE(form.heightEditEnabled());

    // A reference width of 0 gives no ratio, so the call fails before changing the height, and
    // accept reports the same failure.
    form.height = 7;
    EXPECT_FALSE(form.applyKeepAspect(0, 500));
    EXPECT_EQ(form.height, 7);
    EXPECT_FALSE(form.accept(0, 500));

    // The width is raised to 1 first; the derived height, 1 × 1 / 1000, is below one pixel and is
    // raised to 1 as well.
    form.width = 0;
    EXPECT_TRUE(form.applyKeepAspect(1000, 1));
    EXPECT_EQ(form.width, 1);
    EXPECT_EQ(form.height, 1);

    // Without keepAspect no ratio is applied, but accept still raises each side of 0 to 1.
    QxRenderImageSizeForm free;
    free.width = 0;
    free.height = 0;
    EXPECT_TRUE(free.accept(10, 10));
    EXPECT_EQ(free.width, 1);
    EXPECT_EQ(free.height, 1);
    EXPECT_TRUE(free.heightEditEnabled());
}

// Both ends of the range are included, so 1 and 8000 pass while their outer neighbours 0 and 8001
// fail.
TEST(RenderImageSizeForm, SidesOutsideOneTo8000AreRefused) {
    for (const long long side : {0LL, 8001LL, -1LL})
        EXPECT_FALSE(QxRenderImageSizeForm::isSideInRange(side)) << side;
    for (const long long side : {1LL, 8000LL})
        EXPECT_TRUE(QxRenderImageSizeForm::isSideInRange(side)) << side;
}

} // namespace
