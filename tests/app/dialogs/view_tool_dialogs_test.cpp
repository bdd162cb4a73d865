// The dialogs of the view tools: "パースの設定", "注視点の設定", "視点位置を指定",
// "回転軸を指定" and "回転角度の刻み幅" show their form's values under the
// control ids, and OK, Cancel and "適用" do what the form says (a refusal is
// shown and the dialog stays).

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxEyeDirectionDlg.h"
#include "app/dialogs/QxGazePointDlg.h"
#include "app/dialogs/QxViewAngleDlg.h"
#include "app/dialogs/QxRotationAxisDlg.h"
#include "app/dialogs/QxRotationStepDlg.h"
#include "tests/app/dialogs/message_log.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each test fills a form, hands it to its dialog and then acts as a user would, through child
// widgets whose object name is the decimal control id. The dialogs write back into the caller's
// form, so the tests read results from it after a press. Callbacks that count calls tell applying
// apart from ending the operation, and a MessageLog created before the dialog collects the
// refusals. In these dialogs id 1 is OK, 2 is Cancel and 1078 applies without closing.
Qx3DViewInputEdit* viewToolEdit(QWidget& dialog, int id) {
    auto* found = dialog.findChild<Qx3DViewInputEdit*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// click() runs the connected slots before it returns, so callers can check the form on the next
// line. A failed ASSERT leaves only this helper, not the calling test.
void viewToolPress(QWidget& dialog, int id) {
    auto* button = dialog.findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void viewToolType(QWidget& dialog, int id, const QString& text) {
    Qx3DViewInputEdit* edit = viewToolEdit(dialog, id);
    edit->setText(text);
}

TEST(ViewToolDialogsTest, PerspectiveRefusesAnAngleAbove90AndAppliesTypedValues) {
    MessageLog log;
    QxViewAngleForm form;
    form.angle = 20.0f;
    form.distance = 2.5f;
    int applied = 0;
    int ended = 0;
    form.apply = [&] { ++applied; };
    form.endOperation = [&] { ++ended; };
    QxViewAngleDlg dialog(form);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("パースの設定"));
    EXPECT_EQ(viewToolEdit(dialog, 1010)->text(), QStringLiteral("20"));
    EXPECT_EQ(viewToolEdit(dialog, 1168)->text(), QStringLiteral("2.5"));
    EXPECT_EQ(viewToolEdit(dialog, 1010)->valueKind, QxInputEdit::NonNegativeReal);

    // Applying stores the typed value in the form and calls apply once; the operation goes on, as
    // the count of ended shows further down.
    viewToolType(dialog, 1010, QStringLiteral("35"));
    viewToolPress(dialog, 1078);
    EXPECT_EQ(applied, 1);
    EXPECT_FLOAT_EQ(form.angle, 35.0f);

    // 95 is above the limit of 90, so OK logs one message and never reaches endOperation. Only the
    // Cancel that follows moves ended from 0 to 1.
    viewToolType(dialog, 1010, QStringLiteral("95"));
    viewToolPress(dialog, 1);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], QStringLiteral("パース角度は、0度から90度の間の角度を指定してください。"));
    EXPECT_EQ(ended, 0);
    viewToolPress(dialog, 2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.applyOnClose);
}

TEST(ViewToolDialogsTest, GazePointAppliesAndOkKeeps) {
    QxGazePointForm form(nullptr);
    form.point = {1, 2, 3};
    std::vector<Qx3DPoint> applied;
    int ended = 0;
    form.apply = [&](const Qx3DPoint& p) { applied.push_back(p); };
    form.endOperation = [&] { ++ended; };
    QxGazePointDlg dialog(form);
    dialog.show();
    EXPECT_EQ(viewToolEdit(dialog, 1022)->text(), QStringLiteral("2"));
    // 1022 showed the y of (1, 2, 3); 1024 is the z field, so the applied point ends in 7 instead
    // of 3.
    viewToolType(dialog, 1024, QStringLiteral("7"));
    viewToolPress(dialog, 1078);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_DOUBLE_EQ(applied[0].z, 7.0);
    // OK applies once more before ending, which is why the list grows from one point to two.
    viewToolPress(dialog, 1);
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(form.keep);
}

TEST(ViewToolDialogsTest, EyeDirectionRefusesAZeroDirection) {
    MessageLog log;
    QxEyeDirectionForm form(nullptr);
    int ended = 0;
    form.endOperation = [&] { ++ended; };
    QxEyeDirectionDlg dialog(form);
    dialog.show();
    for (int id : {1326, 1327, 1328, 1329, 1330, 1331})
        EXPECT_EQ(viewToolEdit(dialog, id)->text(), QStringLiteral("0"));
    // The two typed lengths bracket the tolerance: 0.00001 counts as zero and is refused, while
    // 0.0001 is accepted. ended being exactly 1 afterwards also shows that the refused press ended
    // nothing.
    viewToolType(dialog, 1329, QStringLiteral("0.00001"));
    viewToolPress(dialog, 1);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0],
              QStringLiteral("眺める方向には、長さが0より大きいベクトルを指定してください。"));
    viewToolType(dialog, 1329, QStringLiteral("0.0001"));
    viewToolPress(dialog, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(form.direction[0], 0.0001f);
}

TEST(ViewToolDialogsTest, RotationAxisTakesTheCursorAxisUnderItsOwnCaption) {
    QxRotationAxisForm form(nullptr);
    form.cursorZAxis = [] { return Qx3DPoint(0, 0, 1); };
    int ended = 0;
    form.endOperation = [&] { ++ended; };
    QxRotationAxisDlg dialog(form);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("回転軸を指定"));
    // The button asks cursorZAxis for (0, 0, 1) and copies it into the fields, so the z field
    // reads 1.
    viewToolPress(dialog, 1380);
    EXPECT_EQ(viewToolEdit(dialog, 1024)->text(), QStringLiteral("1"));
    // Cancel ends the operation but leaves accepted false, although the fields were already
    // filled.
    viewToolPress(dialog, 2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.accepted);
}

TEST(ViewToolDialogsTest, RotationStepRefusesZeroAndTakes30) {
    MessageLog log;
    QxRotationStepForm form;
    form.angle = 15.0f;
    QxRotationStepDlg dialog(form);
    dialog.show();
    EXPECT_EQ(viewToolEdit(dialog, 1010)->text(), QStringLiteral("15"));
    // Zero itself is refused, since the step must be greater than 0; the dialog stays visible, so
    // the same instance can take 30 next.
    viewToolType(dialog, 1010, QStringLiteral("0"));
    viewToolPress(dialog, 1);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], QStringLiteral("角度には、0より大きな値を指定して下さい。"));
    EXPECT_TRUE(dialog.isVisible());
    viewToolType(dialog, 1010, QStringLiteral("30"));
    dialog.findChild<QCheckBox*>(QStringLiteral("2222"))->setChecked(true);
    viewToolPress(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(form.angle, 30.0f);
    EXPECT_TRUE(form.alwaysRestrict);
}

} // namespace
