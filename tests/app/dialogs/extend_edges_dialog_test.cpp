// The two windows of the border extension over their forms: the selection
// window's OK following the form, the move window's ids, its distance mode
// with the single field, the row count clamped to 0 … 10000, and which
// button does what ("縁選択へ" on Enter, "終了", Esc).

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxExtendEdgesDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Opens the selection window (732) and the move window (731) over plain forms and drives their
// controls as a user would. The form callbacks append a word to the shared pressed list, and one
// comparison at the end of a test checks both which callback a button reaches and in what order.
// Dialogs are found under the common parent by object name, controls by their id written in
// decimal. Both tests declare the form before the window, so the window is destroyed while the
// form still exists.
class ExtendEdgesDialogTest : public ::testing::Test {
protected:
    // The kept mode outlives a single form. The move test expects one click on the box to switch
    // the mode on, so it has to start off.
    ExtendEdgesDialogTest() { QxExtendEdgesForm::keptDistanceMode() = false; }
    ~ExtendEdgesDialogTest() override {
        QxExtendEdgesForm::keptDistanceMode() = false;
        // deleteLater() waits for an event loop and none runs here, so queued deletions are
        // delivered by hand while parent still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class Widget>
    static Widget* control(QWidget* dialog, int id) {
        auto* found = dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    QDialog* dialogNamed(const QString& id) {
        for (QDialog* dialog : parent.findChildren<QDialog*>())
            if (dialog->objectName() == id)
                return dialog;
        return nullptr;
    }

    QWidget parent;
    std::vector<std::string> pressed;
};

TEST_F(ExtendEdgesDialogTest, SelectionWindowOkFollowsTheForm) {
    QxExtendEdgesSelectionForm form;
    form.ok = [this] { pressed.push_back("ok"); };
    form.cancel = [this] { pressed.push_back("cancel"); };
    std::unique_ptr<QxOptionWindow> window = openExtendEdgesSelectionDlg(form, &parent);
    QDialog* dialog = dialogNamed(QStringLiteral("732"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("縁の押し出し"));
    auto* ok = control<QPushButton>(dialog, 1);
    EXPECT_FALSE(ok->isEnabled());
    form.okEnabled = true;
    window->showFormValues();
    // click() does nothing on a disabled button, so the "ok" in the list below depends on this
    // enabling.
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    control<QPushButton>(dialog, 2)->click();
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(ExtendEdgesDialogTest, MoveWindowReadsItsFieldsAndRoutesItsButtons) {
    QxExtendEdgesForm form;
    form.apply = [this] { pressed.push_back("apply"); };
    form.zero = [this] { pressed.push_back("zero"); };
    form.backToSelection = [this] { pressed.push_back("back"); };
    form.end = [this] { pressed.push_back("end"); };
    form.close = [this] { pressed.push_back("close"); };
    form.distanceModeChanged = [this] { pressed.push_back("mode"); };
    std::unique_ptr<QxOptionWindow> window = openExtendEdgesDlg(form, &parent);
    QDialog* dialog = dialogNamed(QStringLiteral("731"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("縁の押し出し"));
    EXPECT_TRUE(control<QPushButton>(dialog, 2277)->isDefault());
    EXPECT_EQ(control<QPushButton>(dialog, 1)->text(), QStringLiteral("終了"));

    auto* divisions = control<Qx3DViewInputEdit>(dialog, 1146);
    EXPECT_EQ(divisions->valueKind, QxInputEdit::NonNegativeInteger);
    divisions->selectAll();
    // Far above the limit on purpose: the typed 100000000 has to arrive in the form as
    // maximumDivisions.
    QTest::keyClicks(divisions, QStringLiteral("100000000"));
    auto* x = control<Qx3DViewInputEdit>(dialog, 1020);
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("1.5"));
    control<QPushButton>(dialog, 1078)->click();
    EXPECT_FLOAT_EQ(form.typed[0], 1.5f);
    EXPECT_EQ(form.divisions, QxExtendEdgesForm::maximumDivisions);
    // Zero rows may be typed; the operation uses them as one.
    divisions->selectAll();
    QTest::keyClicks(divisions, QStringLiteral("0"));
    control<QPushButton>(dialog, 1621)->click();
    EXPECT_EQ(form.divisions, 0);

    control<QCheckBox>(dialog, 2276)->click();
    EXPECT_TRUE(form.distanceMode);
    // isVisibleTo() asks whether the control would show together with the dialog, so the answer
    // does not depend on the dialog being on screen.
    EXPECT_TRUE(control<QLabel>(dialog, 1694)->isVisibleTo(dialog));
    EXPECT_FALSE(control<Qx3DViewInputEdit>(dialog, 1022)->isVisibleTo(dialog));
    EXPECT_FALSE(control<QLabel>(dialog, 1670)->isVisibleTo(dialog));

    // Return in a field presses the default button 2277, which gives "back" and not "apply".
    QTest::keyClick(x, Qt::Key_Return);
    control<QPushButton>(dialog, 1)->click();
    // Esc ends in reject() too; it reports "close", while button 1 reports "end".
    dialog->reject();
    EXPECT_EQ(pressed,
              (std::vector<std::string>{"apply", "zero", "mode", "back", "end", "close"}));
}

} // namespace
