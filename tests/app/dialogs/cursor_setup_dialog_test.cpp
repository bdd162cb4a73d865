// The 3D cursor settings window over its form: ids, Apply twice, collapsing,
// the cube box and Cancel from the close box.

#include "app/dialogs/Qx3DCursorSetupDlg.h"
#include "interaction/Qx3DCursorSetupForm.h"
#include "interaction/QxOptionWindow.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;
using dialogTest::typeInto;

struct CursorSetupDialogTest : ::testing::Test {
    FakeViewManager manager;
    void SetUp() override { Qx3DCursorSetupForm::resetRemembered(); }
    void TearDown() override { Qx3DCursorSetupForm::resetRemembered(); }
    double centreX() const {
        double c[3], a[3], s[3];
        manager.get3DCursor(c, a, s);
        return c[0];
    }
};

TEST_F(CursorSetupDialogTest, ApplyTwiceRepeatsTheTypedMove) {
    manager.windowOrigin[0] = 40;
    manager.windowOrigin[1] = 50;
    Qx3DCursorSetupForm form(manager, nullptr);
    Qx3DCursorSetupDlg dialog(form, nullptr);
    // The operation's handle: form changes are shown in the dialog.
    struct Shown : QxOptionWindow {
        Qx3DCursorSetupDlg& d;
        explicit Shown(Qx3DCursorSetupDlg& dialog) : d(dialog) {}
        void pressOk() override { d.pressOk(); }
        void showFormValues() override { d.showFormValues(); }
    } shown(dialog);
    form.window = &shown;
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(40, 50));
    for (int id : {1547, 1499, 1548}) {
        child<QRadioButton>(dialog, id);
    }
    EXPECT_TRUE(child<QRadioButton>(dialog, 1547)->isChecked());
    // Collapsed at first: the fields are hidden until ">>".
    EXPECT_FALSE(child<QLineEdit>(dialog, 1234)->isVisible());
    QTest::mouseClick(child<QPushButton>(dialog, 1061), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(dialog, 1234)->isVisible());
    EXPECT_FALSE(form.collapsed);

    typeInto(dialog, 1234, QStringLiteral("10"));
    QTest::mouseClick(child<QPushButton>(dialog, 1078), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(centreX(), 10.0);
    QTest::mouseClick(child<QPushButton>(dialog, 1078), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(centreX(), 20.0);
    EXPECT_EQ(child<QLineEdit>(dialog, 1234)->text(), QStringLiteral("20"));

    // Cube: Y and Z show X and are disabled; turning it off enables them.
    child<QCheckBox>(dialog, 1790)->click();
    EXPECT_EQ(child<QLineEdit>(dialog, 1239)->text(), child<QLineEdit>(dialog, 1237)->text());
    EXPECT_FALSE(child<QLineEdit>(dialog, 1239)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, 1241)->isEnabled());
    child<QCheckBox>(dialog, 1790)->click();
    EXPECT_TRUE(child<QLineEdit>(dialog, 1241)->isEnabled());

    // The close box is Cancel.
    static_cast<QDialog&>(dialog).reject();
    EXPECT_FALSE(form.keepChanges);
    EXPECT_EQ(manager.count("resetToDefaultInteraction"), 1);
}

} // namespace
