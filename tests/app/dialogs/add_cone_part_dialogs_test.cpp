// The cone, circle and part figure dialogs on the add-dialog frame: their
// own controls, the cone's count check by Enter, the part list and the
// original-size check box.

#include "app/dialogs/QxAddBlockRefDlg.h"
#include "app/dialogs/QxAddCircleDlg.h"
#include "app/dialogs/QxAddConeDlg.h"
#include "commands/QxAddBlockRefForm.h"
#include "commands/QxAddCircleForm.h"
#include "commands/QxAddConeForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxPart.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;

// Each test gets its own document and view manager, while the forms' remembered settings are
// static and would carry over. They are therefore forgotten both before and after a test, or a
// default such as the cone's 12 could show what an earlier test accepted. The views are declared
// before the document that is given their address, so they are destroyed after it.
struct AddConePartDialogsTest : ::testing::Test {
    AddConePartDialogsTest() {
        QxAddFigureForm::forgetRememberedSettings();
        QxAddBlockRefForm::forgetRemembered();
        document.setViewManager(&views);
        views.cursorVisible = false;
    }
    ~AddConePartDialogsTest() override {
        QxAddFigureForm::forgetRememberedSettings();
        QxAddBlockRefForm::forgetRemembered();
    }

    template <class Form, class Dialog>
    bool run(const std::function<void(QDialog&)>& script) {
        Form form(document, views);
        Dialog dialog(form, nullptr);
        // The zero timer fires once exec() runs its event loop, so the script works on the open
        // dialog. A script that leaves it open, or stops early at a failed ASSERT, ends in
        // reject(), without which exec() would not return.
        QTimer::singleShot(0, &dialog, [&] {
            script(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec() == QDialog::Accepted;
    }

    FakeViewManager views;
    CMy3DViewDoc document;
    dialogTest::MessageLog messages;
};

// Enter goes to the count field itself, not to a button. The refused 2 stays in the field and the
// dialog stays open, so it is run() that rejects it and gives false.
TEST_F(AddConePartDialogsTest, TheConeRefusesFewerThanThreeSectorsTypedWithEnter) {
    const bool ok = run<QxAddConeForm, QxAddConeDlg>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円錐の追加"));
        EXPECT_EQ(child<QLabel>(dialog, 1673)->text(), QStringLiteral("Ｘ軸："));
        EXPECT_TRUE(child<QCheckBox>(dialog, 1167)->isChecked());
        EXPECT_EQ(child<QCheckBox>(dialog, 1167)->text(), QStringLiteral("下面"));
        EXPECT_EQ(child<QLineEdit>(dialog, 1111)->text(), QStringLiteral("12"));
        auto* count = child<QLineEdit>(dialog, 1111);
        dialogTest::typeInto(dialog, 1111, QStringLiteral("2"));
        QTest::keyClick(count, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(count->text(), QStringLiteral("2"));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0], QStringLiteral("分割数は、3以上の値を指定して下さい。"));
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(document.getFigureList().empty());
}

TEST_F(AddConePartDialogsTest, TheCircleHasNoOutputType) {
    const bool ok = run<QxAddCircleForm, QxAddCircleDlg>([&](QDialog& dialog) {
        // Uses findChild directly because a null result is what is expected here.
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("2173")), nullptr);
        EXPECT_EQ(child<QLineEdit>(dialog, 1111)->text(), QStringLiteral("20"));
        dialogTest::clickOk(dialog);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

// The first two numbers of a box are the sizes checked here in part: Y is 4 for the first part and
// 5 for the second. The parts must be in the document before run() builds the form and dialog.
TEST_F(AddConePartDialogsTest, ThePartDialogListsThePartsAndFollowsTheCheckBox) {
    const double boxes[2][6] = {{2, 4, 0, 0, 0, 0}, {3, 5, 7, 0, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        auto* part = new QxPart;
        part->name = i == 0 ? u"一" : u"二";
        std::copy(boxes[i], boxes[i] + 6, part->box);
        document.getPartList().push_back(part);
    }
    const bool ok = run<QxAddBlockRefForm, QxAddBlockRefDlg>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("1031")), nullptr);
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("1209")), nullptr);
        auto* list = child<QListWidget>(dialog, 1926);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("二"));
        EXPECT_EQ(list->currentRow(), 0);
        auto* sizeY = child<QLineEdit>(dialog, 1160);
        EXPECT_EQ(sizeY->text(), QStringLiteral("4"));
        EXPECT_FALSE(sizeY->isEnabled());
        // The check box only unlocks the size field; the number in it follows the selected row,
        // locked or not.
        child<QCheckBox>(dialog, 1927)->click();
        EXPECT_TRUE(sizeY->isEnabled());
        list->setCurrentRow(1);
        EXPECT_EQ(sizeY->text(), QStringLiteral("5"));
        dialogTest::clickOk(dialog);
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    EXPECT_FALSE(document.getFigureList()[0]->isSelected());
    // A new form without a dialog starts at row 1, the accepted choice, because the part index is
    // remembered outside the form.
    QxAddBlockRefForm reopened(document, views);
    EXPECT_EQ(reopened.intValue(QxAddBlockRefForm::partIndex), 1);
}

} // namespace
