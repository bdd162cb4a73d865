// The parameter dialogs of the editing commands: their checks on OK, the
// values kept for the next run, their enabling and layout, and the bend
// window.

#include "app/dialogs/QxBendDlg.h"
#include "app/dialogs/QxCurveInterpolationDlg.h"
#include "app/dialogs/QxEqualizeSpacingDlg.h"
#include "app/dialogs/QxMeshBooleanDlg.h"
#include "app/dialogs/QxOffsetDistanceDlg.h"
#include "app/dialogs/QxRoundCornersDlg.h"
#include "app/dialogs/QxRoundCurveSurfaceDlg.h"
#include "app/dialogs/QxRoundTriangleMeshDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxBendAmountsTarget.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/message_log.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// Drives the editing commands' parameter dialogs by clicks and typed text, then reads the results
// from their forms. For a runner's dialog the steps go to whenShown first, because run returns
// just after one of those steps has ended the dialog. Inside, a refused OK adds its text to the
// MessageLog and leaves the dialog up, so the steps must go on to an accepted OK or a Cancel.
// Accepted values outlive their form in static state, and a newly built form starts from them. The
// mesh boolean and bend dialogs are shown directly, without a runner, and the bend dialog reports
// to a recording target.
class ParameterDialogs : public testing::Test {
protected:
    // Clearing before as well as after each test keeps the results independent of test order and
    // of other suites in the same process.
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    // A form that remembers values and is used here needs its own line, or one test's accepted
    // values become the starting values of the next.
    static void resetAll() {
        QxOffsetDistanceForm::resetRemembered();
        QxRoundCornersForm::resetRemembered();
        QxRoundCurveSurfaceForm::resetRemembered();
        QxRoundTriangleMeshForm::resetRemembered();
        QxCurveInterpolationForm::resetRemembered();
        QxMeshBooleanForm::resetRemembered();
    }
};

// Round one types -1.5 and presses OK ("1"), round two types 8 and presses Cancel ("2"). The third
// form must then open with -1.5, which shows both that a negative distance is accepted and that
// Cancel stores nothing.
TEST_F(ParameterDialogs, CancelledOffsetKeepsThePreviousDistance) {
    const struct {
        const char* typed;
        const char* button;
    } runs[] = {{"-1.5", "1"}, {"8", "2"}};
    // Form and runner are new in each round, so the remembered distance is all that can pass from
    // one round to the next.
    for (const auto& run : runs) {
        QxOffsetDistanceForm form(u"曲線の制御点オフセット");
        QxOffsetDistanceDialogRunner runner;
        // Capturing run by reference holds because the callback is used up inside runner.run of
        // the same round.
        whenShown([&run](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("曲線の制御点オフセット"));
            child<Qx3DViewInputEdit>(d, "1334")->setText(QString::fromLatin1(run.typed));
            child<QPushButton>(d, run.button)->click();
        });
        runner.run(form);
    }
    QxOffsetDistanceForm next;
    // The dialog is never shown: its field is already filled from the form on construction.
    QxOffsetDistanceDlg dialog(next);
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1334"))->text(),
              QStringLiteral("-1.5"));
}

// Two fields hold 0 when OK is pressed, yet exactly one message may appear, the one about the
// divisions.
TEST_F(ParameterDialogs, RoundCornersShowsOnlyTheDivisionsMessage) {
    MessageLog messages;
    QxRoundCornersForm form;
    QxRoundCornersDialogRunner runner;
    whenShown([&messages](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("丸み付け"));
        child<Qx3DViewInputEdit>(d, "1111")->setText(QStringLiteral("0"));
        child<Qx3DViewInputEdit>(d, "1143")->setText(QStringLiteral("0"));
        child<QPushButton>(d, "1")->click();
        // Guards the index in the next check; a fatal assertion inside a lambda leaves the lambda,
        // not the whole test.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  QStringLiteral("コーナーの分割数は、0より大きな値を指定してください。"));
        // The refused OK has left the dialog open, so this Cancel is what lets run return, with
        // false.
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
    // A newly built form still has 10 divisions, so the refused 0 was not remembered.
    EXPECT_EQ(QxRoundCornersForm().divisions, 10u);
}

TEST_F(ParameterDialogs, RoundCurveSurfaceRefusesZeroDistance) {
    MessageLog messages;
    QxRoundCurveSurfaceForm form;
    QxRoundCurveSurfaceDialogRunner runner;
    whenShown([&messages](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("曲線/曲面の丸み付け"));
        auto* distance = child<Qx3DViewInputEdit>(d, "1143");
        distance->setText(QStringLiteral("0"));
        child<QPushButton>(d, "1")->click();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], QStringLiteral("半径には、0より大きな値を指定して下さい。"));
        // The same dialog takes the correction: 0 was refused, 2 passes on the second OK, and that
        // value reaches the form.
        distance->setText(QStringLiteral("2"));
        child<QPushButton>(d, "1")->click();
    });
    EXPECT_TRUE(runner.run(form));
    EXPECT_FLOAT_EQ(form.distance, 2.0f);
}

// The count is held to at most 10 in two ways: by the spin buttons while editing, and on OK for a
// typed number. The form must store the limited number, not the typed one.
TEST_F(ParameterDialogs, MeshRoundingStoresTenForTwelveAndSpinWraps) {
    QxRoundTriangleMeshForm form;
    QxRoundTriangleMeshDialogRunner runner;
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("三角形メッシュを丸める"));
        auto* count = child<Qx3DViewInputEdit>(d, "1177");
        EXPECT_EQ(count->text(), QStringLiteral("2"));
        count->setText(QStringLiteral("0"));
        // Down from 0 goes round to 10, while Up from 10 leaves 10 in place.
        child<QToolButton>(d, "1578.down")->click();
        EXPECT_EQ(count->text(), QStringLiteral("10"));
        child<QToolButton>(d, "1578.up")->click();
        EXPECT_EQ(count->text(), QStringLiteral("10"));
        // Pairing and its angle follow the kind and the box.
        auto* pairing = child<QCheckBox>(d, "1577");
        auto* angle = child<Qx3DViewInputEdit>(d, "1581");
        // The angle starts enabled because the kind allows pairing and the pairing box is checked;
        // it needs both.
        EXPECT_TRUE(angle->isEnabled());
        // This kind has no pairing, so the box and the angle are both disabled.
        child<QRadioButton>(d, "1633")->click();
        EXPECT_FALSE(pairing->isEnabled());
        EXPECT_FALSE(angle->isEnabled());
        child<QRadioButton>(d, "1626")->click();
        // The box was checked, so this click clears it. The box itself stays usable under this
        // kind, but the angle and its label are disabled.
        pairing->click();
        EXPECT_TRUE(pairing->isEnabled());
        EXPECT_FALSE(angle->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "1580")->isEnabled());
        // 12 is over the limit, but OK accepts it and stores 10 instead of refusing.
        count->setText(QStringLiteral("12"));
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(runner.run(form));
    EXPECT_EQ(form.roundings, 10u);
    EXPECT_FALSE(form.pairing);
    // The remembered value is the limited 10 too, so the next run opens with neither 12 nor the
    // initial 2.
    EXPECT_EQ(QxRoundTriangleMeshForm().roundings, 10u);
}

// The count is checked first and in both modes, even when its field is disabled. With count 0 and
// parameter 0 the first OK complains about the count; with count 20 the second OK gets as far as
// the parameter.
TEST_F(ParameterDialogs, InterpolationChecksTheCountRangeBeforeTheParameter) {
    MessageLog messages;
    QxCurveInterpolationForm form;
    QxCurveInterpolationDialogRunner runner;
    whenShown([&messages](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("曲線で補間"));
        auto* count = child<Qx3DViewInputEdit>(d, "1177");
        auto* parameter = child<Qx3DViewInputEdit>(d, "1302");
        EXPECT_TRUE(count->isEnabled());
        EXPECT_FALSE(parameter->isEnabled());
        child<QRadioButton>(d, "1301")->click();
        EXPECT_FALSE(count->isEnabled());
        EXPECT_TRUE(parameter->isEnabled());
        parameter->setText(QStringLiteral("0"));
        // setText works on a disabled field, which is how an out-of-range count can be present in
        // the parameter mode.
        count->setText(QStringLiteral("0"));
        child<QPushButton>(d, "1")->click();
        count->setText(QStringLiteral("20"));
        child<QPushButton>(d, "1")->click();
        // Two refused OKs give two messages, so each OK stops at its first failed check.
        ASSERT_EQ(messages.texts.size(), 2u);
        EXPECT_EQ(messages.texts[0], QStringLiteral("1 から 10000 までの数値を入力してください。"));
        EXPECT_EQ(messages.texts[1],
                  QStringLiteral("分割パラメータは、0より大きな値を指定して下さい。"));
        EXPECT_TRUE(d->isVisible());
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
    // Choosing the parameter mode and then cancelling must leave the remembered mode at 0.
    EXPECT_EQ(QxCurveInterpolationForm().mode, 0);
}

// Both dialogs are open at once so that their heights can be compared: one unrestricted, one
// restricted by a message text.
TEST_F(ParameterDialogs, BooleanWithAnOpenMeshOffersOnlyIntersectionCurves) {
    const QString text =
        QStringLiteral("閉じていない三角形メッシュが選択されたため、交差計算のみが実行できます。");
    QxMeshBooleanForm closed;
    // Operation 1 is the choice shown by button 1574, checked further down.
    closed.operation = 1;
    QxMeshBooleanDlg shorter(closed);
    shorter.show();
    QxMeshBooleanForm open;
    // Restricting the form brings three effects in the dialog: the text is shown, 1410 is selected
    // and the other two choices are disabled.
    open.restrict(text.toStdU16String());
    QxMeshBooleanDlg restricted(open);
    // isVisible is true for a child only when its window is shown, so both dialogs must be shown
    // before the checks.
    restricted.show();

    auto* message = restricted.findChild<QTextEdit*>(QStringLiteral("1003"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->toPlainText(), text);
    EXPECT_TRUE(restricted.findChild<QRadioButton*>(QStringLiteral("1410"))->isChecked());
    for (const char* id : {"1574", "1573"})
        EXPECT_FALSE(restricted.findChild<QRadioButton*>(QString::fromLatin1(id))->isEnabled());

    // The message box exists in the unrestricted dialog as well, but hidden, and so it adds
    // nothing to the height.
    EXPECT_FALSE(shorter.findChild<QTextEdit*>(QStringLiteral("1003"))->isVisible());
    EXPECT_TRUE(shorter.findChild<QRadioButton*>(QStringLiteral("1574"))->isChecked());
    EXPECT_TRUE(shorter.findChild<QRadioButton*>(QStringLiteral("1573"))->isEnabled());
    EXPECT_LT(shorter.height(), restricted.height());
    // Wide enough for the whole title, not only for the three choices.
    EXPECT_GT(shorter.width(), shorter.fontMetrics().horizontalAdvance(shorter.windowTitle()) + 100);
}

TEST_F(ParameterDialogs, EqualSpacingReturnsTheDirections) {
    QxEqualizeSpacingForm form;
    QxEqualizeSpacingDialogRunner runner;
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("等間隔にする"));
        EXPECT_TRUE(child<QCheckBox>(d, "1618")->isChecked());
        // The click clears a box that started checked; the vertical box is left alone and must
        // come back as true.
        child<QCheckBox>(d, "1617")->click();
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(runner.run(form));
    EXPECT_FALSE(form.horizontal);
    EXPECT_TRUE(form.vertical);
}

// Stands in for the bend operation and keeps the angle and range of each setAmounts call in order.
// The third amount is not recorded.
struct RecordedBend : QxBendAmountsTarget {
    std::vector<float> angles;
    std::vector<float> ranges;
    void setAmounts(float angle, float range, float) override {
        angles.push_back(angle);
        ranges.push_back(range);
    }
};

// The angle field holds the total bend, and Apply adds the same step again on each press: 30, 60,
// 90. The target receives the total, not the step.
TEST(BendDialog, ApplyRepeatsTheStepUntilTheRangeChanges) {
    RecordedBend operation;
    QxBendForm form(operation);
    int ended = 0;
    // The callback just counts and closes nothing, so the dialog can be used further after the
    // operation has been told to end.
    form.endOperation = [&ended] { ++ended; };
    QxBendDlg dialog(form);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("曲げる"));
    auto* angle = dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1010"));
    auto* range = dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1407"));
    auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("1078"));
    ASSERT_TRUE(angle && range && apply);
    EXPECT_EQ(range->text(), QStringLiteral("1"));
    angle->setText(QStringLiteral("30"));
    for (const char* shown : {"30", "60", "90"}) {
        apply->click();
        EXPECT_EQ(angle->text(), QString::fromLatin1(shown));
    }
    // Exact comparison works here because these whole numbers have exact float values.
    EXPECT_EQ(operation.angles, (std::vector<float>{30.0f, 60.0f, 90.0f}));
    // A new range makes the shown angle the new step: 90 is applied first, then 90 + 90 = 180. Had
    // the step of 30 been kept, two presses would have ended at 150.
    range->setText(QStringLiteral("0.5"));
    apply->click();
    apply->click();
    EXPECT_FLOAT_EQ(operation.angles.back(), 180.0f);
    EXPECT_FLOAT_EQ(operation.ranges.back(), 0.5f);

    // This button puts the angle back to 0 and sends it to the target at once, without Apply.
    dialog.findChild<QPushButton*>(QStringLiteral("1621"))->click();
    EXPECT_EQ(angle->text(), QStringLiteral("0"));
    EXPECT_FLOAT_EQ(operation.angles.back(), 0.0f);

    // Values coming from outside go into the fields. The second one appears in field 1572, not in
    // 1407, where the range was typed.
    dialog.setBend(15.0f, 2.0f);
    EXPECT_EQ(angle->text(), QStringLiteral("15"));
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1572"))->text(),
              QStringLiteral("2"));

    // Enter in a field and "閉じる" both end the operation.
    QTest::keyClick(angle, Qt::Key_Return);
    // The count runs on through both endings, so the button below must raise it to 2.
    EXPECT_EQ(ended, 1);
    dialog.findChild<QPushButton*>(QStringLiteral("2"))->click();
    EXPECT_EQ(ended, 2);
}

} // namespace
