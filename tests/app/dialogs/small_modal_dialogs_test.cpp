// The small modal dialogs: new texture, drawing count, operation axis, eye
// position registration and name input.

#include "app/dialogs/QxDeformDirectionDlg.h"
#include "app/dialogs/QxDrawingNumberDlg.h"
#include "app/dialogs/QxNameInputDlg.h"
#include "app/dialogs/QxNewTextureDlg.h"
#include "app/dialogs/QxRegisterCurrentEyePositionDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/message_log.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// The dialog keeps its last confirmed size beyond its own lifetime. It is reset before each test
// for a known start of 256, and after it so that nothing carries over.
class NewTextureDialog : public testing::Test {
protected:
    void SetUp() override { QxNewTextureDlg::resetRemembered(); }
    void TearDown() override { QxNewTextureDlg::resetRemembered(); }
};

TEST_F(NewTextureDialog, SpinsDoubleAndHalveWithinTheLimits) {
    struct Case {
        const char* start;
        const char* button;
        const char* shown;
    };
    // The limits hold their value: 4096 cannot double and 1 cannot halve. Halving is integer
    // division, so 3 becomes 1, and 256 doubles to 512 as the plain case.
    const Case cases[] = {
        {"4096", "1387.up", "4096"},
        {"1", "1387.down", "1"},
        {"3", "1387.down", "1"},
        {"256", "1387.up", "512"},
    };
    QxNewTextureDlg dialog;
    dialog.name = QStringLiteral("テクスチャ1");
    // exec blocks until the dialog ends, so the steps are handed over beforehand and run once it
    // is shown. They have to finish with a button that closes it, or exec would not return.
    whenShown([&cases](QWidget* d) {
        auto* width = child<Qx3DViewInputEdit>(d, "1389");
        for (const Case& c : cases) {
            width->setText(QString::fromLatin1(c.start));
            child<QToolButton>(d, c.button)->click();
            EXPECT_EQ(width->text(), QString::fromLatin1(c.shown)) << c.start << ' ' << c.button;
        }
        // All the clicks on the width buttons have left the height at 256; its own button halves
        // it to 128.
        auto* height = child<Qx3DViewInputEdit>(d, "1390");
        EXPECT_EQ(height->text(), QStringLiteral("256"));
        child<QToolButton>(d, "1388.down")->click();
        EXPECT_EQ(height->text(), QStringLiteral("128"));
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST_F(NewTextureDialog, TypedSizeIsClampedAndEmptyNameRefused) {
    MessageLog messages;
    {
        QxNewTextureDlg dialog;
        EXPECT_EQ(dialog.width, 256);
        EXPECT_EQ(dialog.color, QColor(255, 255, 255));
        whenShown([&messages](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("新しいテクスチャ"));
            // Too large on purpose. The first OK is refused for the empty name, with one message
            // and the dialog still open; after a name is given the second OK succeeds, and the
            // width comes out as 4096. A wrong size is thus corrected silently, while a missing
            // name is not.
            child<Qx3DViewInputEdit>(d, "1389")->setText(QStringLiteral("100000"));
            child<QPushButton>(d, "1")->click();
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], QStringLiteral("テクスチャの名前を指定して下さい。"));
            EXPECT_TRUE(d->isVisible());
            child<Qx3DViewInputEdit>(d, "1098")->setText(QStringLiteral("木目"));
            child<QPushButton>(d, "1")->click();
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.name, QStringLiteral("木目"));
        EXPECT_EQ(dialog.width, 4096);
        EXPECT_EQ(dialog.height, 256);
    }
    // The confirmed size starts the next dialog.
    EXPECT_EQ(QxNewTextureDlg().width, 4096);
}

// A count of 0 is refused with a message and not raised to 1, so the dialog stays open for another
// try. The second OK with 200 passes, and count takes that value only from the accepted input.
TEST(DrawingNumberDialog, RefusesCountsBelowOne) {
    MessageLog messages;
    QxDrawingNumberDlg dialog;
    dialog.count = 5000;
    whenShown([&messages](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("マルチスレッド描画"));
        auto* count = child<Qx3DViewInputEdit>(d, "1195");
        EXPECT_EQ(count->text(), QStringLiteral("5000"));
        count->setText(QStringLiteral("0"));
        child<QPushButton>(d, "1")->click();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], QStringLiteral("1以上の値を指定して下さい。"));
        count->setText(QStringLiteral("200"));
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.count, 200);
}

// The direction form also remembers values between dialogs, so each test starts from and leaves
// behind the reset state.
class DeformDirectionDialog : public testing::Test {
protected:
    void SetUp() override { QxDeformDirectionForm::resetRemembered(); }
    void TearDown() override { QxDeformDirectionForm::resetRemembered(); }
};

TEST_F(DeformDirectionDialog, SpecifiedVectorMustHaveLength) {
    MessageLog messages;
    QxDeformDirectionForm form(u"ねじる");
    QxDeformDirectionDlg dialog(form);
    whenShown([&messages](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ねじる"));
        auto* z = child<Qx3DViewInputEdit>(d, "1024");
        // The component fields are locked until the radio 1471 chooses a typed vector, which is
        // stored as mode 3.
        EXPECT_FALSE(z->isEnabled());
        child<QRadioButton>(d, "1471")->click();
        EXPECT_TRUE(z->isEnabled());
        // With x and y at 0 the length equals z alone. A z of 0.00001 is refused and 0.0001
        // accepted, so the limit is a small tolerance between the two and not exact zero.
        child<Qx3DViewInputEdit>(d, "1020")->setText(QStringLiteral("0"));
        child<Qx3DViewInputEdit>(d, "1022")->setText(QStringLiteral("0"));
        z->setText(QStringLiteral("0.00001"));
        child<QPushButton>(d, "1")->click();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  QStringLiteral("中心軸の方向は、長さが0より大きいベクトルで指定して下さい。"));
        z->setText(QStringLiteral("0.0001"));
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    // Still the one message from the refused try, so the accepted OK raised none.
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(form.mode, 3);
    EXPECT_FLOAT_EQ(form.z, 0.0001f);
}

TEST_F(DeformDirectionDialog, AutomaticAxisOfOnePointIsUpAndShown) {
    // Declared before the form, which is given a pointer to it.
    QxPointFigure point(Qx3DPoint(1, 2, 3));
    QxDeformDirectionForm form(u"縮める/伸ばす", {&point});
    // Presets a direction along x, so the expected (0, 0, 1) cannot be a leftover. A single point
    // has no extent to derive an axis from, and the automatic mode then falls back to up.
    form.x = 1.0f;
    form.z = 0.0f;
    QxDeformDirectionDlg dialog(form);
    whenShown([](QWidget* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "1467")->isChecked());
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(form.x, 0.0f);
    EXPECT_FLOAT_EQ(form.y, 0.0f);
    EXPECT_FLOAT_EQ(form.z, 1.0f);
    // Looks into the closed but still existing dialog: the computed axis was written to the field
    // as well as to the form.
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1024"))->text(),
              QStringLiteral("1"));
}

TEST(RegisterEyePositionDialog, ReturnsNameAndOpeningFlag) {
    QxRegisterCurrentEyePositionDlg dialog;
    // Has to be set before exec, as the name field is filled from it. On OK the edited text and
    // the check box are copied back to the members read below.
    dialog.name = QStringLiteral("視点3");
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("現在の視点位置の登録"));
        auto* name = child<Qx3DViewInputEdit>(d, "1098");
        EXPECT_EQ(name->text(), QStringLiteral("視点3"));
        name->setText(QStringLiteral("正面"));
        child<QCheckBox>(d, "1805")->click();
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.name, QStringLiteral("正面"));
    EXPECT_TRUE(dialog.openingPosition);
}

// Unlike the new texture dialog, this one takes an empty name as a valid answer: OK closes it and
// name comes back empty, so a caller that needs a name must test for that itself.
TEST(NameInputDialog, ShowsPromptAndAcceptsAnEmptyName) {
    QxNameInputDlg dialog(QStringLiteral("新しいグループ名の入力"),
                          QStringLiteral("グループ名を入力して下さい。"));
    dialog.name = QStringLiteral("グループ3");
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("新しいグループ名の入力"));
        // The prompt is a read-only line edit and not a label, so it is looked up as QLineEdit and
        // compared by its text.
        auto* prompt = child<QLineEdit>(d, "1003");
        EXPECT_EQ(prompt->text(), QStringLiteral("グループ名を入力して下さい。"));
        EXPECT_TRUE(prompt->isReadOnly());
        auto* name = child<Qx3DViewInputEdit>(d, "1294");
        EXPECT_EQ(name->valueKind, QxInputEdit::Text);
        EXPECT_EQ(name->text(), QStringLiteral("グループ3"));
        name->clear();
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(dialog.name.isEmpty());
}

} // namespace
