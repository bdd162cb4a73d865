// The program's own start-up installs the animation editor's curve dialogs
// behind the core's hooks: the add-curve shape dialog (496) answers OK with
// its shape, the reshaping dialogs (716, 715) run on the editor's selection;
// exit takes them out again.

#include "animation/QxAnimationCurveDialogs.h"
#include "animation/QxAnimationCurveShapeForm.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/animation/animation_curve_fake_editor.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Starts the whole program once and reads the shared runner table before start-up, while running
// and after exit. In between, each of the three dialogs is opened through its runner. The buttons
// are pressed by a callback handed to whenShown, which has to be set before the call that opens
// the dialog, because that call returns only with the dialog's answer. The helper here is true
// only when all three runners are set.
bool animationCurveDialogsStartupInstalled() {
    const QxAnimationCurveDialogRunners& runners = animationCurveDialogs();
    return runners.addCurve && runners.cutRepeat && runners.expandShrink;
}

class AnimationCurveDialogsStartupTest : public ProgramStartupTest {};

TEST_F(AnimationCurveDialogsStartupTest, StartUpInstallsTheDialogsAndExitRemovesThem) {
    EXPECT_FALSE(animationCurveDialogsStartupInstalled());
    ASSERT_TRUE(app.InitInstance({}));
    // Set only once InitInstance has succeeded, since a failed ASSERT_TRUE leaves the test body;
    // it goes back to false after ExitInstance below.
    started = true;
    ASSERT_TRUE(animationCurveDialogsStartupInstalled());

    // The remembered shape is reached by reference and outlives a form, so it is zeroed first: the
    // 1 expected in form.curveShape must then come from the click on 1915. It is zeroed again
    // afterwards for later tests.
    QxAddAnimationCurveForm::lastCurveShape() = 0;
    QxAddAnimationCurveForm form;
    form.startValue = 0.0f;
    form.endValue = 3.0f;
    dialogTest::whenShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("アニメーション曲線の追加"));
        dialogTest::child<QPushButton>(dialog, "1915")->click();
        dialogTest::child<QPushButton>(dialog, "1")->click();
    });
    EXPECT_TRUE(runAddAnimationCurveDialog(form));
    EXPECT_EQ(form.curveShape, 1);
    EXPECT_FLOAT_EQ(form.endValue, 3.0f);
    QxAddAnimationCurveForm::lastCurveShape() = 0;

    CurveFakeEditor editor;
    editor.frames = 101;
    editor.addItem(QxCurveItemKind::joint, 1);
    // One clamped cubic span: four control points need 4 + 3 + 1 = 8 knots, here four at 0 and
    // four at 1.
    editor.setCurve(0, 0,
                    curveFakeCubic({{0, 0}, {0.3, 1}, {0.7, 0}, {1, 1}}, {0, 0, 0, 0, 1, 1, 1, 1}));
    dialogTest::whenShown([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(),
                  QStringLiteral("アニメーション曲線の一部を切り出し/繰り返し"));
        EXPECT_EQ(dialog->parentWidget(), app.mainFrame);
        dialogTest::child<QPushButton>(dialog, "2")->click();
    });
    EXPECT_FALSE(runCutRepeatAnimationCurveDialog(editor));
    dialogTest::whenShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(),
                  QStringLiteral("アニメーション曲線全体を一部に縮小/一部を全体に拡大"));
        dialogTest::child<QPushButton>(dialog, "2")->click();
    });
    EXPECT_FALSE(runExpandShrinkAnimationCurveDialog(editor));
    EXPECT_TRUE(editor.history.empty());

    app.ExitInstance();
    started = false;
    EXPECT_FALSE(animationCurveDialogsStartupInstalled());
}

}  // namespace
