// "光源の属性" and the scene image dialogs on screen: the kind's controls,
// the line light's second end, the softness bar and edit, OK's result; the
// preview frame's picture place, "削除" and Cancel.

#include "app/dialogs/QxLightPropertyDlg.h"
#include "app/dialogs/QxSceneImagePreviewFrame.h"
#include "app/dialogs/QxSetupSceneImageDlgs.h"
#include "tests/app/dialog_test_support.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the light property dialog and the scene image dialog, works their controls by numeric id
// and compares the widgets and the results with expected values. The light tests start from
// lineLight(), act as a user would and end with accept(), which either stores the values or leaves
// the dialog open with a message. The fixture's message log lets a test tell a refusal from a
// silent success. Signals that Qt sends for user input alone are emitted by hand after the
// matching setter.
struct LightPropertyDialogTest : ::testing::Test {
    template <class T> static T* at(QWidget& dialog, int id) { return dialogTest::child<T>(dialog, id); }
    // Position x 1 and direction x 4 make the two readings of field 1275 differ: 5 as a line's
    // second end (1 + 4), 4 as a plain vector.
    static QxLightPropertyValues lineLight() {
        QxLightPropertyValues v;
        v.kindName = u"線光源";
        v.position[0] = 1.0f;
        v.position[1] = 2.0f;
        v.position[2] = 3.0f;
        v.direction[0] = 4.0f;
        v.shadowing = 1;
        return v;
    }
    dialogTest::MessageLog messages;
};

TEST_F(LightPropertyDialogTest, KindChangesTheControlsAndTheSecondEnd) {
    QxLightPropertyDlg dialog(lineLight());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("光源の属性"));
    EXPECT_EQ(at<QGroupBox>(dialog, 1278)->title(), QStringLiteral("位置2"));
    EXPECT_EQ(at<QLineEdit>(dialog, 1275)->text(), QStringLiteral("5"));
    EXPECT_FALSE(at<QWidget>(dialog, 2262)->isEnabled()) << "no softness for a line light";

    auto* kind = at<QComboBox>(dialog, 1273);
    const int area = kind->findText(QStringLiteral("面光源"));
    kind->setCurrentIndex(area);
    // QComboBox sends activated for a user's choice, not for setCurrentIndex, so a handler on that
    // signal needs this emit. The index is set first so that the handler finds the new kind.
    emit kind->activated(area);
    EXPECT_EQ(at<QGroupBox>(dialog, 1278)->title(), QStringLiteral("方向（ベクトル）"));
    EXPECT_EQ(at<QLineEdit>(dialog, 1275)->text(), QStringLiteral("4"));

    const int point = kind->findText(QStringLiteral("点光源"));
    kind->setCurrentIndex(point);
    emit kind->activated(point);
    EXPECT_FALSE(at<QGroupBox>(dialog, 1278)->isEnabled());
    EXPECT_FALSE(at<QWidget>(dialog, 1808)->isEnabled());
    EXPECT_TRUE(at<QWidget>(dialog, 2262)->isEnabled());
    EXPECT_FALSE(at<QWidget>(dialog, 2269)->isEnabled()) << "softness 0";

    // The bar: three pages and seven lines make 3.7 and enable the precision.
    auto* bar = at<QScrollBar>(dialog, 2265);
    // triggerAction moves the bar the way a click on it does, signals included. With a page worth
    // 1 and a line worth 0.1 the sum is 3 + 0.7.
    for (int i = 0; i < 3; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    for (int i = 0; i < 7; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(at<QLineEdit>(dialog, 2262)->text(), QStringLiteral("3.7"));
    EXPECT_TRUE(at<QWidget>(dialog, 2269)->isEnabled());
    // 12 typed: the bar clamps at its end.
    at<QLineEdit>(dialog, 2262)->setText(QStringLiteral("12"));
    // setText does not send editingFinished; without this emit the dialog would not learn that
    // typing has ended.
    emit at<QLineEdit>(dialog, 2262)->editingFinished();
    EXPECT_EQ(bar->value(), 100);

    // Back to a line light and OK: the vector is stored.
    const int line = kind->findText(QStringLiteral("線光源"));
    kind->setCurrentIndex(line);
    emit kind->activated(line);
    EXPECT_EQ(at<QLineEdit>(dialog, 1275)->text(), QStringLiteral("5"));
    dialog.accept();
    // The field shows the end point 5, yet the result holds the vector: 5 - 1 = 4.
    EXPECT_FLOAT_EQ(dialog.result().direction[0], 4.0f);
    // The clamp touches the bar alone. The typed 12 stays the softness, also after the change to a
    // kind whose softness edit is disabled.
    EXPECT_FLOAT_EQ(dialog.result().softness, 12.0f);
    EXPECT_EQ(dialog.result().kindName, u"線光源");
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(LightPropertyDialogTest, NotANumberKeepsTheDialogOpen) {
    QxLightPropertyDlg dialog(lineLight());
    // A dialog that was never shown is not visible either, so it must be on screen for the
    // isVisible() check after accept() to mean anything.
    dialog.show();
    at<QLineEdit>(dialog, 1214)->setText(QStringLiteral("abc"));
    ASSERT_EQ(at<QLineEdit>(dialog, 1214)->text(), QStringLiteral("abc"));
    dialog.accept();
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

TEST_F(LightPropertyDialogTest, ScenePreviewPlacesThePictureAndDeleteDropsIt) {
    QxBackgroundImageForm form;
    form.image = std::make_unique<QxImageBuffer>(400, 100);
    QxSetupBkImageDlg dialog(form, {});
    QxSceneImagePreviewFrame* preview = dialog.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->objectName(), QStringLiteral("1611"));
    preview->setFixedSize(122, 122);
    const QRect area = preview->contentsRect();
    ASSERT_EQ(area.size(), QSize(120, 120));
    // The 400 x 100 picture keeps its 4:1 shape: 120 wide gives 30 high, and (120 - 30) / 2 = 45
    // centres it vertically.
    EXPECT_EQ(preview->pictureRect(), QRect(area.x(), area.y() + 45, 120, 30));

    auto* remove = at<QPushButton>(dialog, 1221);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(dialog.image(), nullptr);
    EXPECT_TRUE(preview->pictureRect().isEmpty());
    // Cancel: the form does not take the dialog's (empty) picture back.
    dialog.reject();
    EXPECT_FALSE(form.fitToScreenRatio);
}

} // namespace
