// Dialog 401 ("曲線/曲面の面取り") keeps the distance it closes with, by OK or
// Cancel, and refuses distances not above 0; dialog 269 ("面取り") opens with
// 5, accepts any length and keeps the last accepted one; dialog 400 carries
// its id.

#include "app/dialogs/QxChamferCurveDlg.h"
#include "app/dialogs/QxChamferDlg.h"
#include "app/dialogs/QxRoundCurveSurfaceDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/message_log.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Runs the two chamfer dialogs through their runners and then builds new forms to see which
// distance was remembered. The remembered values outlive the single form, so they are reset before
// and after each test to keep the tests independent of their order. The two dialogs differ on
// Cancel: the curve chamfer remembers the typed distance, the polyline chamfer drops it. The
// rounding dialog is only built, not run.
class CurveChamferDialogs : public testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        QxChamferCurveForm::resetRemembered();
        QxChamferForm::resetRemembered();
    }
};

TEST_F(CurveChamferDialogs, ZeroIsRefusedAndADistanceTypedBeforeCancelIsOfferedNextTime) {
    MessageLog messages;
    QxChamferCurveForm form;
    EXPECT_EQ(form.distance, 1.0f);
    QxChamferCurveDialogRunner runner;
    bool stayedOpen = false;
    dialogTest::whenShown([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("401"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("曲線/曲面の面取り"));
        auto* distance = dialogTest::child<Qx3DViewInputEdit>(d, "1168");
        EXPECT_EQ(distance->text(), QStringLiteral("1"));
        distance->setText(QStringLiteral("0"));
        dialogTest::child<QPushButton>(d, "1")->click();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], QStringLiteral("距離は、0より大きな値を指定して下さい。"));
        // Recorded between the two clicks, while the refusal of 0 is the latest event. It starts
        // as false, so the check after run() also shows that the callback got this far.
        stayedOpen = d->isVisible();
        distance->setText(QStringLiteral("2"));
        dialogTest::child<QPushButton>(d, "2")->click();
    });
    // Cancel makes run() return false, yet the 2 typed before it is what the next form starts
    // with.
    EXPECT_FALSE(runner.run(form));
    EXPECT_TRUE(stayedOpen);

    QxChamferCurveForm next;
    EXPECT_EQ(next.distance, 2.0f);
    QxChamferCurveDlg dialog(next);
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1168"))->text(),
              QStringLiteral("2"));
}

TEST_F(CurveChamferDialogs, OkKeepsAPositiveDistance) {
    QxChamferCurveForm form;
    QxChamferCurveDialogRunner runner;
    dialogTest::whenShown([](QWidget* d) {
        dialogTest::child<Qx3DViewInputEdit>(d, "1168")->setText(QStringLiteral("0.5"));
        dialogTest::child<QPushButton>(d, "1")->click();
    });
    EXPECT_TRUE(runner.run(form));
    EXPECT_EQ(form.distance, 0.5f);
    // A fresh form shows the remembered value, where the line above reads only the form that was
    // run.
    EXPECT_EQ(QxChamferCurveForm().distance, 0.5f);
}

TEST_F(CurveChamferDialogs, ThePolylineChamferStartsAtFiveAndAcceptsAnyLength) {
    EXPECT_EQ(QxChamferForm().length, 5.0f);
    const struct {
        const char* typed;
        const char* button;
        bool accepted;
        // What a new form holds after the run. The runs build on each other: 0 is accepted and
        // remembered, the cancelled 3 leaves that 0 in place, and 7 then replaces it.
        float remembered;
    } runs[] = {{"0", "1", true, 0.0f}, {"3", "2", false, 0.0f}, {"7", "1", true, 7.0f}};
    for (const auto& run : runs) {
        QxChamferForm form;
        QxChamferDialogRunner runner;
        dialogTest::whenShown([&run](QWidget* d) {
            dialogTest::child<Qx3DViewInputEdit>(d, "1168")->setText(QString::fromLatin1(run.typed));
            dialogTest::child<QPushButton>(d, run.button)->click();
        });
        EXPECT_EQ(runner.run(form), run.accepted) << run.typed;
        EXPECT_EQ(QxChamferForm().length, run.remembered) << run.typed;
    }
}

TEST_F(CurveChamferDialogs, TheRoundingDialogCarriesItsId) {
    QxRoundCurveSurfaceForm form;
    QxRoundCurveSurfaceDlg dialog(form);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("400"));
    ASSERT_NE(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1143")), nullptr);
}

} // namespace
