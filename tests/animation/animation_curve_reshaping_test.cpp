/*
 * Checks the functions that cut, repeat, mirror, shrink and expand animation curves, and the
 * dialogs that offer them. The function tests compare samples of the result with the source curve
 * at the time each sample should have come from. The form tests drive sliders, typed values and OK
 * against the scripted editor, then look at its curves, ranges and history. Frames count from 1,
 * so frame f of 101 stands for time (f - 1) / 100. Results must again span time 0 to 1, apart from
 * curves that are returned as plain copies.
 */
#include "animation/QxAnimationCurveRangeForms.h"
#include "animation/QxAnimationCurveReshaping.h"
#include "animation/QxAnimationCurveShapeForm.h"

#include "animation_curve_fake_editor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The values rise, fall and rise again, and the ends differ (0 and 1). A shifted or reversed piece
// thus gives other values, and a repetition needs a jump. The inner knots are at 1/3 and 2/3.
std::unique_ptr<QxBSplineCurve> reshapeTestCurve() {
    return curveFakeCubic({{0, 0}, {0.2, 0.6}, {0.4, 1.0}, {0.6, 0.2}, {0.8, 0.5}, {1, 1}},
                          {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1});
}

double reshapeValueAt(const QxBSplineCurve& curve, double time) {
    // The time is clamped for the search before the lookup, so 0 and 1 can be passed. A failed
    // search is reported but does not stop the test.
    Qx2DVector p;
    EXPECT_TRUE(getValueAtTime(curve, clampAnimationTime(static_cast<float>(time)), p)) << time;
    return p.y;
}

void reshapeExpectEndsAt0And1(const QxBSplineCurve& curve) {
    Qx2DVector first;
    Qx2DVector last;
    curve.getControlPoint2D(0, first);
    curve.getControlPoint2D(static_cast<unsigned>(curve.getControlPointCount() - 1), last);
    // A piece cut at time 0 or 1 ends where the time search stops (1e-7 inside).
    EXPECT_NEAR(first.x, 0.0, 2e-7);
    EXPECT_NEAR(last.x, 1.0, 2e-7);
    const std::vector<double>& k = curve.getKnotVector();
    EXPECT_DOUBLE_EQ(k.front(), 0.0);
    EXPECT_DOUBLE_EQ(k.back(), 1.0);
}

TEST(AnimationCurveReshaping, SettingsThatChangeNothing) {
    struct Row {
        int s, e, before, after;
        bool nothing;
    };
    // A side matters only if it has frames outside the range and its treatment is not to keep
    // them. With the range 1 to 51 nothing lies before, so repeating there is harmless, but
    // repeating after it changes frames 52 to 101.
    const Row rows[] = {
        {1, 101, extendRepeat, extendRepeat, true},  {1, 51, extendRepeat, extendKeep, true},
        {51, 101, extendKeep, extendRepeat, true},   {26, 51, extendKeep, extendKeep, true},
        {1, 51, extendKeep, extendRepeat, false},    {26, 51, extendConstant, extendKeep, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cutRepeatChangesNothing(row.s, row.e, 101, row.before, row.after), row.nothing);
    }
}

TEST(AnimationCurveReshaping, RepeatAfterFromTheStart) {
    const auto source = reshapeTestCurve();
    // Frames 1 … 26 of 101: time 0 … 0.25, repeated up to 1.
    const QxBSplineCurve result =
        cutRepeatAnimationCurve(*source, 1, 26, 101, extendKeep, extendRepeat);
    reshapeExpectEndsAt0And1(result);
    // The range is a quarter of the whole, so four copies fill the curve; the offsets 0.25 and
    // 0.75 look into the second and the last one.
    for (double t : {0.05, 0.12, 0.2}) {
        const double v = reshapeValueAt(*source, t);
        EXPECT_NEAR(reshapeValueAt(result, t), v, 1e-4) << t;
        EXPECT_NEAR(reshapeValueAt(result, t + 0.25), v, 1e-4) << t;
        EXPECT_NEAR(reshapeValueAt(result, t + 0.75), v, 1e-4) << t;
    }
    // The end values differ: each repetition starts with a jump back to the
    // start value 1e-5 wide.
    Qx2DVector jumpEnd;
    // The cut at 0.25 lies before the first inner knot, so the first piece is one cubic with
    // points 0 to 3. The jump shares point 3 and adds three more, which makes point 6 its end.
    result.getControlPoint2D(6, jumpEnd);
    EXPECT_NEAR(jumpEnd.x, 0.25 + 1e-5, 1e-9);
    EXPECT_EQ(jumpEnd.y, 0.0);
    // Just before the jump the curve must still follow the source, so the steep part may not begin
    // early.
    EXPECT_NEAR(reshapeValueAt(result, 0.25 - 2e-4), reshapeValueAt(*source, 0.25 - 2e-4), 1e-3);
}

TEST(AnimationCurveReshaping, ConstantBeforeToTheEnd) {
    const auto source = reshapeTestCurve();
    const QxBSplineCurve result =
        cutRepeatAnimationCurve(*source, 51, 101, 101, extendConstant, extendKeep);
    reshapeExpectEndsAt0And1(result);
    // Frame 51 is time 0.5, and its value fills everything before it. The range reaches the last
    // frame, so the treatment after it has nothing to act on.
    const double held = reshapeValueAt(*source, 0.5);
    for (double t : {0.01, 0.2, 0.45}) {
        EXPECT_NEAR(reshapeValueAt(result, t), held, 1e-6) << t;
    }
    for (double t : {0.55, 0.7, 0.95}) {
        EXPECT_NEAR(reshapeValueAt(result, t), reshapeValueAt(*source, t), 1e-4) << t;
    }
}

TEST(AnimationCurveReshaping, KeepBeforeMirrorAfter) {
    const auto source = reshapeTestCurve();
    // Range 0.25 … 0.5; unchanged up to 0.5, then reversed, straight, reversed.
    const QxBSplineCurve result =
        cutRepeatAnimationCurve(*source, 26, 51, 101, extendKeep, extendMirrorRepeat);
    reshapeExpectEndsAt0And1(result);
    for (double t : {0.1, 0.3, 0.45}) {
        EXPECT_NEAR(reshapeValueAt(result, t), reshapeValueAt(*source, t), 1e-4) << t;
    }
    // For x = 0.1, time 0.6 shows the source at 0.4, running backwards from the range's end, and
    // time 0.85 shows it at 0.35, running forwards again.
    for (double x : {0.05, 0.1, 0.2}) {
        EXPECT_NEAR(reshapeValueAt(result, 0.5 + x), reshapeValueAt(*source, 0.5 - x), 1e-4);
        EXPECT_NEAR(reshapeValueAt(result, 0.75 + x), reshapeValueAt(*source, 0.25 + x), 1e-4);
    }
}

TEST(AnimationCurveReshaping, RepeatBeforeTrimmedAtZero) {
    const auto source = reshapeTestCurve();
    // Range 0.3 … 0.7 repeated before: a copy cut at time 0.
    const QxBSplineCurve result =
        cutRepeatAnimationCurve(*source, 31, 71, 101, extendRepeat, extendConstant);
    reshapeExpectEndsAt0And1(result);
    // The range is 0.4 wide, so the copy before it would begin at -0.1 and loses that part.
    // Samples start at 0.45 because their partner 0.4 earlier must not fall below 0.
    for (double t : {0.45, 0.5, 0.65}) {
        const double v = reshapeValueAt(*source, t);
        EXPECT_NEAR(reshapeValueAt(result, t), v, 1e-4) << t;
        EXPECT_NEAR(reshapeValueAt(result, t - 0.4), v, 1e-4) << t;
    }
    // After the range the value at its end, time 0.7, is held.
    EXPECT_NEAR(reshapeValueAt(result, 0.9), reshapeValueAt(*source, 0.7), 1e-6);
}

TEST(AnimationCurveReshaping, ShrinkIntoAPart) {
    const auto source = reshapeTestCurve();
    const QxBSplineCurve result = shrinkAnimationCurve(*source, 26, 76, 101);
    reshapeExpectEndsAt0And1(result);
    // Outside the range 0.25 to 0.75 the shrunk curve is held at the source's first value, 0, and
    // its last value, 1.
    EXPECT_NEAR(reshapeValueAt(result, 0.1), 0.0, 1e-9);
    EXPECT_NEAR(reshapeValueAt(result, 0.9), 1.0, 1e-9);
    for (double t : {0.1, 0.5, 0.8}) {
        // The whole source is squeezed to half its length and starts at 0.25, so source time 0.5
        // lands at 0.5 and 0.8 at 0.65.
        EXPECT_NEAR(reshapeValueAt(result, 0.25 + 0.5 * t), reshapeValueAt(*source, t), 1e-4);
    }
    // From the start: nothing added in front.
    const QxBSplineCurve front = shrinkAnimationCurve(*source, 1, 51, 101);
    // Just the constant piece behind is added. It is a cubic that shares its first point with the
    // curve's end, so the count grows by three and not four.
    EXPECT_EQ(front.getControlPointCount(), source->getControlPointCount() + 3);
    EXPECT_NEAR(reshapeValueAt(front, 0.2), reshapeValueAt(*source, 0.4), 1e-4);
}

TEST(AnimationCurveReshaping, ExpandAPart) {
    const auto source = reshapeTestCurve();
    const QxBSplineCurve result = expandAnimationCurve(*source, 21, 61, 101);
    reshapeExpectEndsAt0And1(result);
    // The range 0.2 to 0.6 is stretched over the whole time: its ends land on 0 and 1, and its
    // middle, 0.4, on 0.5.
    EXPECT_NEAR(reshapeValueAt(result, 0.0), reshapeValueAt(*source, 0.2), 1e-4);
    EXPECT_NEAR(reshapeValueAt(result, 1.0), reshapeValueAt(*source, 0.6), 1e-4);
    EXPECT_NEAR(reshapeValueAt(result, 0.5), reshapeValueAt(*source, 0.4), 1e-4);
}

TEST(AnimationCurveReshaping, CurvesThatCannotBeReshapedAreCopied) {
    // A quadratic cannot be shrunk; a curve that never reaches the range is kept.
    QxBSplineCurve quadratic;
    quadratic.init(2, {{0, 0, 1}, {0.5, 1, 1}, {1, 0, 1}}, {0, 0, 0, 1, 1, 1}, false);
    const QxBSplineCurve shrunk = shrinkAnimationCurve(quadratic, 26, 76, 101);
    EXPECT_EQ(shrunk.getKnotVector(), quadratic.getKnotVector());
    // This curve stops at time 0.3, before the range 0.5 to 0.75 begins, so there is no piece to
    // expand.
    const auto shortCurve = curveFakeCubic({{0, 0}, {0.1, 1}, {0.2, 1}, {0.3, 0}},
                                           {0, 0, 0, 0, 1, 1, 1, 1});
    const QxBSplineCurve expanded = expandAnimationCurve(*shortCurve, 51, 76, 101);
    EXPECT_EQ(expanded.getControlPointCount(), 4u);
    EXPECT_EQ(expanded.getKnotVector(), shortCurve->getKnotVector());
}

// The items cover a joint with one curve, a colour with three curves and a joint without curves.
// The colour's values stay within 0.2 to 0.5, well inside 0 to 1, so that its range after OK can
// be told apart from its values' span.
struct CurveRangeFormFixture : ::testing::Test {
    CurveFakeEditor editor;
    void SetUp() override {
        editor.frames = 101;
        editor.addItem(QxCurveItemKind::joint, 1);
        editor.setCurve(0, 0, reshapeTestCurve());
        editor.addItem(QxCurveItemKind::colourParameter, 3);
        for (int c = 0; c < 3; ++c) {
            editor.setCurve(1, c, curveFakeCubic({{0, 0.2}, {0.3, 0.3}, {0.6, 0.4}, {1, 0.5}},
                                                 {0, 0, 0, 0, 1, 1, 1, 1}));
        }
        editor.addItem(QxCurveItemKind::joint, 1);  // not animated: contributes nothing
    }
};

TEST_F(CurveRangeFormFixture, SlidersPushEachOther) {
    QxCutRepeatCurveForm form(editor);
    form.open();
    EXPECT_EQ(form.startFrame, 1);
    EXPECT_EQ(form.endFrame, 101);
    // The opening range covers all frames and leaves nothing to change, so OK is closed.
    EXPECT_FALSE(form.okEnabled());
    // One result for each animated component: one from the joint and three from the colour.
    EXPECT_EQ(form.getResultCurves().size(), 4u);
    form.endSliderMoved(40);
    // The end stays at least one frame after the start. Moving the start onto the end at 40 pushes
    // the end to 41, and moving the end down to 12 pushes the start to 11.
    form.startSliderMoved(40);
    EXPECT_EQ(form.startFrame, 40);
    EXPECT_EQ(form.endFrame, 41);
    form.endSliderMoved(12);
    EXPECT_EQ(form.startFrame, 11);
    form.startEditLeft(60);
    EXPECT_EQ(form.endFrame, 61);
    // A typed start pushes the end in the same way, and the end's slider must follow its frame
    // number.
    EXPECT_EQ(form.endSliderPosition, 61);
}

TEST_F(CurveRangeFormFixture, TypedRangeIsWhatOkApplies) {
    QxExpandShrinkCurveForm form(editor);
    form.open();
    EXPECT_FALSE(form.okEnabled());
    form.setScaleMode(1);
    EXPECT_TRUE(form.okEnabled());
    form.startEditLeft(21);
    form.endEditLeft(61);
    // Computed directly from a new copy of the source with the typed frames, so the comparison
    // shows that the form used these frames and the expanding mode.
    const QxBSplineCurve expected = expandAnimationCurve(*reshapeTestCurve(), 21, 61, 101);
    form.accept();
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"アニメーション曲線を縮小/部分拡大");
    EXPECT_EQ(editor.curve(0, 0)->getKnotVector(), expected.getKnotVector());
    // A joint's range is exactly its control values' span; a colour's holds 0 … 1.
    double high = -1;
    double low = 2;
    for (unsigned i = 0; i < expected.getControlPointCount(); ++i) {
        Qx2DVector p;
        expected.getControlPoint2D(i, p);
        high = std::max(high, p.y);
        low = std::min(low, p.y);
    }
    EXPECT_FLOAT_EQ(editor.items[0].maxima[0], static_cast<float>(high));
    EXPECT_FLOAT_EQ(editor.items[0].minima[0], static_cast<float>(low));
    EXPECT_FLOAT_EQ(editor.items[1].maxima[2], 1.0f);
    EXPECT_FLOAT_EQ(editor.items[1].minima[2], 0.0f);
    EXPECT_EQ(editor.items[0].applied, 1);
    // An item without animation is neither applied nor given curves, though it belongs to the
    // selection.
    EXPECT_EQ(editor.items[2].applied, 0);
    EXPECT_TRUE(editor.items[2].curves.empty());
    EXPECT_EQ(editor.refreshes, 1);
    // One undo restores every item.
    editor.history[0]->undo();
    // The two animated items were changed under a single history entry, so there is no separate
    // undo for each.
    EXPECT_EQ(editor.curve(0, 0)->getKnotVector(), reshapeTestCurve()->getKnotVector());
}

TEST_F(CurveRangeFormFixture, OkWithoutAnimatedItemsAddsAnEmptyEntry) {
    // Removes both animated items, so the one without curves moves to position 0.
    editor.items.erase(editor.items.begin(), editor.items.begin() + 2);
    QxCutRepeatCurveForm form(editor);
    form.open();
    form.startSliderMoved(20);
    form.setTreatments(extendConstant, extendConstant);
    // Whether OK is open depends on the range and the treatments, not on there being a curve to
    // change. Accepting therefore adds a history entry even though no curve is altered.
    EXPECT_TRUE(form.okEnabled());
    EXPECT_TRUE(form.getResultCurves().empty());
    form.accept();
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"アニメーション曲線部分の切り取り/繰り返し");
    EXPECT_TRUE(editor.items[0].curves.empty());
}

TEST_F(CurveRangeFormFixture, PreviewsShowTheRangeLines) {
    editor.position = 0.5f;
    QxCutRepeatCurveForm cut(editor);
    cut.open();
    cut.startSliderMoved(26);
    QxExpandShrinkCurveForm scale(editor);
    scale.open();
    // Counts the lines drawn by inversion, which mark the start and end of the range; two are
    // expected wherever a preview shows the range.
    auto countInverted = [](const QxCurveDrawList& list) {
        int count = 0;
        for (const QxCurveDrawItem& item : list.items) {
            count += item.kind == QxCurveDrawKind::invertLine ? 1 : 0;
        }
        return count;
    };
    const QxCurveDrawList source = cut.paintPreview(0, 200, 50, 202, 52);
    EXPECT_EQ(countInverted(source), 2);
    EXPECT_EQ(source.items[1].colour, curveRgb(200, 200, 200));
    // Time 0.5 falls halfway along a span of 194 pixels that begins at x = 2, which gives x = 99.
    EXPECT_EQ(source.items[1].points[0].x, static_cast<int>(2 + 0.5 * 194));
    EXPECT_EQ(countInverted(cut.paintPreview(1, 200, 50, 202, 52)), 2);
    EXPECT_EQ(countInverted(scale.paintPreview(0, 200, 50, 202, 52)), 2);
    EXPECT_EQ(countInverted(scale.paintPreview(1, 200, 50, 202, 52)), 0);
}

TEST(AnimationCurveShapeForm, ShapesAndRememberedValues) {
    // The remembered shape is shared by all forms in the process. It is set to 0 here and again at
    // the end, so the result does not depend on other tests and does not affect them.
    QxAddAnimationCurveForm::lastCurveShape() = 0;
    QxAddAnimationCurveForm form;
    form.startValue = 0.0f;
    form.endValue = 180.0f;
    form.open();
    // Opened horizontal: the end shows the start value and cannot be edited.
    EXPECT_EQ(form.shapeLabel, u"水平");
    EXPECT_FALSE(form.endEditable);
    EXPECT_EQ(form.endValue, 0.0f);
    // Typing a start value shows up in the end only at the next shape click.
    ASSERT_TRUE(form.clickShape(1, 5.0f, 0.0f));
    EXPECT_EQ(form.shapeLabel, u"斜め");
    EXPECT_TRUE(form.endEditable);
    EXPECT_EQ(form.endValue, 180.0f);  // the caller's preset end comes back
    ASSERT_TRUE(form.clickShape(2, 5.0f, 90.0f));
    EXPECT_EQ(form.shapeLabel, u"滑らか");
    // The previous shape had an editable end, so the 90 typed there is taken over and remembered.
    EXPECT_EQ(form.endValue, 90.0f);
    ASSERT_TRUE(form.clickShape(0, 5.0f, 90.0f));
    EXPECT_EQ(form.endValue, 5.0f);
    ASSERT_TRUE(form.clickShape(1, 5.0f, 5.0f));
    // Horizontal showed 5 as the end, but the remembered 90 returns; the 5 passed in is again
    // ignored.
    EXPECT_EQ(form.endValue, 90.0f);
    // Not a number: nothing changes; OK stays open.
    EXPECT_FALSE(form.clickShape(0, std::nullopt, 1.0f));
    EXPECT_EQ(form.curveShape, 1);
    // An unreadable end makes OK fail before anything is stored, so the remembered shape is still
    // 0 although the form's own shape is 1.
    EXPECT_FALSE(form.accept(1.0f, std::nullopt));
    EXPECT_EQ(QxAddAnimationCurveForm::lastCurveShape(), 0);
    // Cancel keeps the remembered shape; OK stores it for the next dialog.
    ASSERT_TRUE(form.accept(5.0f, 90.0f));
    EXPECT_EQ(QxAddAnimationCurveForm::lastCurveShape(), 1);
    // A newly made form starts from the remembered shape, before it is opened.
    EXPECT_EQ(QxAddAnimationCurveForm().curveShape, 1);
    QxAddAnimationCurveForm::lastCurveShape() = 0;
}

}  // namespace
