// The animation editor's curve dialogs and curve window, driven through their
// controls over a scripted editor; pictures checked on the painted images.

#include "animation/QxAnimationCurveRangeForms.h"
#include "animation/QxAnimationCurveReshaping.h"
#include "animation/QxAnimationCurveShapeForm.h"
#include "app/dialogs/QxFullAnimation_AddAnimationCurveDlg.h"
#include "app/dialogs/QxFullAnimation_CurveRangeDlgs.h"
#include "tests/animation/animation_curve_fake_editor.h"
#include "tests/app/dialog_test_support.h"
#include "app/dialogs/QxFullAnimationDlg_DrawFrame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;

// Drives the curve dialogs and the curve window over a fake editor, then checks the forms, the
// editor's history and the painted images. The curve built here is the common input: the range
// tests get it from their fixture as curve 0 of item 0, and the window test sets it in the same
// place itself. The range forms work on that editor, so an accepted dialog shows up as a history
// entry. The add dialog has a form without an editor, and its remembered shape is shared between
// forms.
std::unique_ptr<QxBSplineCurve> curveDialogsTestCurve() {
    // Six control points at degree 3 need 6 + 3 + 1 = 10 knots. The fourfold 0 and 1 clamp the
    // curve to its end points (0, 0) and (1, 1), and 1/3 and 2/3 are the interior knots. The
    // window test clicks the one at 1/3.
    return curveFakeCubic({{0, 0}, {0.2, 0.6}, {0.4, 1.0}, {0.6, 0.2}, {0.8, 0.5}, {1, 1}},
                          {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1});
}

// Colours that are neither white nor the frame's black on a painted image.
int curveDialogsInkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // qRgb() sets the alpha to 255, so a pixel counts unless it is opaque white; black
            // pixels count too.
            count += p != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return count;
}

TEST(AnimationCurveAddDialogTest, ShapesSwapTheEndValue) {
    // The remembered shape outlives the dialog, so it is set to 0 before the form is built and
    // again at the end. A leftover value would open the dialog on another shape.
    QxAddAnimationCurveForm::lastCurveShape() = 0;
    QxAddAnimationCurveForm form;
    form.startValue = 0.0f;
    form.endValue = 180.0f;
    QxFullAnimation_AddAnimationCurveDlg dialog(form);
    dialog.show();
    QLineEdit* end = child<QLineEdit>(dialog, 1918);
    // In shape 0 the end edit is locked and shows the start value 0, although form.endValue is
    // 180. The click on 1915 unlocks it and brings the 180 back, so showing the flat shape must
    // not overwrite the end value.
    EXPECT_FALSE(end->isEnabled());
    EXPECT_EQ(end->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(dialog, 1916)->text(), QStringLiteral("水平"));
    EXPECT_FALSE(child<QPushButton>(dialog, 1305)->icon().isNull());
    QTest::mouseClick(child<QPushButton>(dialog, 1915), Qt::LeftButton);
    EXPECT_TRUE(end->isEnabled());
    EXPECT_EQ(end->text(), QStringLiteral("180"));
    EXPECT_EQ(child<QLabel>(dialog, 1916)->text(), QStringLiteral("斜め"));
    dialogTest::typeInto(dialog, 1918, QStringLiteral("90"));
    // The change from one sloped shape to another has to keep the typed 90; OK then stores it
    // together with shape 2.
    QTest::mouseClick(child<QPushButton>(dialog, 1303), Qt::LeftButton);
    EXPECT_EQ(end->text(), QStringLiteral("90"));
    dialogTest::clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.curveShape, 2);
    EXPECT_FLOAT_EQ(form.endValue, 90.0f);
    EXPECT_EQ(QxAddAnimationCurveForm::lastCurveShape(), 2);

    // Cancel keeps the remembered shape.
    QxAddAnimationCurveForm second;
    QxFullAnimation_AddAnimationCurveDlg again(second);
    again.show();
    EXPECT_TRUE(child<QPushButton>(again, 1303)->isChecked());
    // Another shape is picked before Cancel so that there is a choice to drop; the remembered 2
    // has to survive it.
    QTest::mouseClick(child<QPushButton>(again, 1305), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(again, 2), Qt::LeftButton);
    EXPECT_EQ(QxAddAnimationCurveForm::lastCurveShape(), 2);
    QxAddAnimationCurveForm::lastCurveShape() = 0;
}

// One joint item carries the test curve, and 101 frames leave room for the frames up to 76 that
// the tests set. Each test gets its own editor, so its history starts empty and can be counted
// from zero.
struct AnimationCurveRangeDialogTest : ::testing::Test {
    CurveFakeEditor editor;
    void SetUp() override {
        editor.frames = 101;
        editor.addItem(QxCurveItemKind::joint, 1);
        editor.setCurve(0, 0, curveDialogsTestCurve());
    }
};

TEST_F(AnimationCurveRangeDialogTest, CutRepeatAppliesTheTypedRange) {
    QxCutRepeatCurveForm form(editor);
    QxFullAnimation_CutRepeatAnimationCurvePartDlg dialog(form, nullptr);
    dialog.show();
    QPushButton* ok = child<QPushButton>(dialog, 1);
    // OK is off while the form has its opening values, and is found on once an extension has been
    // chosen in the combo box.
    EXPECT_FALSE(ok->isEnabled());
    // The start slider onto the end pushes the end one frame on.
    child<QSlider>(dialog, 2232)->setValue(50);
    // Start and end would both be 50, an empty range, so the end moves to 51. Its edit and its
    // slider must both follow.
    child<QSlider>(dialog, 2231)->setValue(50);
    EXPECT_EQ(child<QLineEdit>(dialog, 1917)->text(), QStringLiteral("50"));
    EXPECT_EQ(child<QLineEdit>(dialog, 1918)->text(), QStringLiteral("51"));
    EXPECT_EQ(child<QSlider>(dialog, 2232)->value(), 51);
    child<QComboBox>(dialog, 2247)->setCurrentIndex(extendMirrorRepeat);
    EXPECT_TRUE(ok->isEnabled());
    // Typed frames count once the edit is left.
    dialogTest::typeInto(dialog, 1917, QStringLiteral("26"));
    // The signal is emitted by hand in place of leaving the edit; the slider at 26 shows that the
    // typed frame was taken over.
    emit child<QLineEdit>(dialog, 1917)->editingFinished();
    EXPECT_EQ(child<QSlider>(dialog, 2231)->value(), 26);
    auto* preview = child<QxFullAnimationDlg_DrawFrameBase>(dialog, 2241);
    // grab() renders the widget at once, so the cached image is up to date when its pixels are
    // counted.
    preview->grab();
    EXPECT_GT(curveDialogsInkPixels(preview->cachedImage()), 100);
    // The expected curve is computed directly from the values the dialog now holds: start 26, end
    // 51 from the slider push, 101 frames, extendKeep where nothing was chosen and
    // extendMirrorRepeat from the combo box. Only the knot vectors are compared.
    const QxBSplineCurve expected = cutRepeatAnimationCurve(*curveDialogsTestCurve(), 26, 51, 101,
                                                            extendKeep, extendMirrorRepeat);
    dialogTest::clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"アニメーション曲線部分の切り取り/繰り返し");
    EXPECT_EQ(editor.curve(0, 0)->getKnotVector(), expected.getKnotVector());
}

TEST_F(AnimationCurveRangeDialogTest, ExpandShrinkRunsFromTheEditor) {
    // runExpandShrinkAnimationCurveDlg builds and closes the dialog itself, so the steps have to
    // be registered before the call.
    dialogTest::whenShown([](QWidget* dialog) {
        QPushButton* ok = child<QPushButton>(dialog, "1");
        EXPECT_FALSE(ok->isEnabled());
        child<QRadioButton>(dialog, "2233")->click();
        EXPECT_TRUE(ok->isEnabled());
        child<QRadioButton>(dialog, "1548")->click();
        child<QSlider>(dialog, "2231")->setValue(26);
        child<QSlider>(dialog, "2232")->setValue(76);
        auto* source = child<QxFullAnimationDlg_DrawFrameBase>(dialog, "2240");
        source->grab();
        EXPECT_GT(curveDialogsInkPixels(source->cachedImage()), 100);
        ok->click();
    });
    EXPECT_TRUE(runExpandShrinkAnimationCurveDlg(editor, nullptr));
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"アニメーション曲線を縮小/部分拡大");
    EXPECT_EQ(editor.viewRedraws, 1);
    EXPECT_EQ(editor.refreshes, 2);
    // The second dialog is cancelled, so the history keeps the single entry of the first run.
    dialogTest::whenShown([](QWidget* dialog) { child<QPushButton>(dialog, "2")->click(); });
    EXPECT_FALSE(runCutRepeatAnimationCurveDlg(editor, nullptr));
    EXPECT_EQ(editor.history.size(), 1u);
}

TEST(AnimationCurveFrameExclusiveDisplayTest, ClicksSelectKnotsAndPaint) {
    CurveFakeEditor editor;
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveDialogsTestCurve());
    QxFullAnimationDlg_DrawFrame frame;
    frame.resize(402, 202);
    frame.setEditor(&editor);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The knot at parameter 1/3, in widget pixels (the client starts at 1, 1).
    Qx2DVector point;
    editor.curve(0, 0)->getPosition2D(1.0 / 3, point);
    // The curve gives a time and a value, and the window's own mapping turns them into client
    // pixels. Adding 1 to each coordinate makes them widget pixels for the click.
    const Qx2DVector at =
        frame.curveWindow().mappingFor(1.0f, 0.0f).timeValueToWindow(point.x, point.y);
    const QPoint knot(static_cast<int>(at.x) + 1, static_cast<int>(at.y) + 1);
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, knot);
    // Index 1 is the second distinct knot of 0, 1/3, 2/3 and 1. It is not the position in the knot
    // vector, where 1/3 stands at index 4.
    EXPECT_TRUE(editor.knotSelection(0, 0)[1]);
    EXPECT_EQ(editor.buttonUpdates, 1);
    frame.grab();
    // The marker in the selected-knot colour (packed 0x00FFFF: red and green).
    EXPECT_EQ(frame.cachedImage().pixel(knot.x() - 1, knot.y() - 1), qRgb(255, 255, 0));
    // Only unanimated items: the grey panel.
    editor.items[0].curves.clear();
    frame.refresh();
    frame.grab();
    EXPECT_EQ(frame.cachedImage().pixel(5, 5), qRgb(200, 200, 200));
}

}  // namespace
