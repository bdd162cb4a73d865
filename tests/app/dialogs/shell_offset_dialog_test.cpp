// The windows of the thickness (490) and the partial push (491) over their
// form: control ids and kinds, the axis-coloured labels, the normal mode's
// single distance field, the wall rows clamped to 10000, and which buttons
// read the fields before they act.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxShellOffsetDlg.h"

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

// Owns what the tests share: a parent widget, the list of pressed buttons and the saved colour
// hook. The destructor puts the global hook back, since a test replaces it with a lambda over its
// own locals. It then delivers pending deferred deletes, as no event loop runs here to do so; the
// members, parent included, are still alive at that point.
class ShellOffsetDialogTest : public ::testing::Test {
protected:
    ~ShellOffsetDialogTest() override {
        controlsHooks().axisColor = savedAxisColour;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Finds a control by its object name, which is the id in decimal. A miss is reported together
    // with the id and comes back as null.
    template <class Widget>
    static Widget* control(QWidget* dialog, int id) {
        auto* found = dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // Expects exactly one dialog under the parent, so a window opened twice or under another
    // parent shows up here. With none found it returns null for the caller to assert on.
    QWidget* onlyDialog() {
        const auto dialogs = parent.findChildren<QDialog*>();
        EXPECT_EQ(dialogs.size(), 1);
        return dialogs.empty() ? nullptr : dialogs.front();
    }
    // Every button of the form notes its name.
    void record(QxShellOffsetForm& form) {
        // All callbacks write to one list, so a single comparison later checks which buttons
        // acted, how often and in what order.
        form.ok = [this] { pressed.push_back("ok"); };
        form.cancel = [this] { pressed.push_back("cancel"); };
        form.apply = [this] { pressed.push_back("apply"); };
        form.zero = [this] { pressed.push_back("zero"); };
        form.normalModeChanged = [this] { pressed.push_back("mode"); };
    }

    QWidget parent;
    std::vector<std::string> pressed;
    // Initialized while the fixture is constructed, before a test body can replace the hook, so it
    // holds the value to restore.
    std::function<QColor(int)> savedAxisColour = controlsHooks().axisColor;
};

TEST_F(ShellOffsetDialogTest, ThicknessWindowReadsItsFieldsForOkApplyAndTheMode) {
    const QColor axisColours[3] = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    // Set before the window is opened, so that the labels can pick up the three colours as they
    // are made.
    controlsHooks().axisColor = [&](int axis) { return axisColours[axis]; };
    QxGiveThicknessForm form;
    record(form);
    std::unique_ptr<QxOptionWindow> window = openGiveThicknessDlg(form, &parent);
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("490"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("厚み付け"));
    // Label 1670 + i and the i-th offset field belong to the same axis; i = 2, for example, pairs
    // label 1672 with the field 1024.
    for (int i = 0; i < 3; ++i) {
        auto* label = control<QLabel>(dialog, 1670 + i);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), axisColours[i]);
        auto* edit = control<Qx3DViewInputEdit>(dialog, QxShellOffsetForm::offsetIds[i]);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, QxInputEdit::Real);
        EXPECT_EQ(edit->text(), QStringLiteral("0"));
    }
    auto* divisions = control<Qx3DViewInputEdit>(dialog, 1146);
    ASSERT_NE(divisions, nullptr);
    EXPECT_EQ(divisions->valueKind, QxInputEdit::NonNegativeInteger);
    EXPECT_EQ(divisions->intMinimum, 1);
    EXPECT_EQ(divisions->text(), QStringLiteral("1"));

    // Typed values reach the form when "適用" reads them; the rows clamp.
    auto* z = control<Qx3DViewInputEdit>(dialog, 1024);
    // Selecting everything first makes the typed keys replace the old text, where they would
    // otherwise be added to the 0.
    z->selectAll();
    QTest::keyClicks(z, QStringLiteral("2.5"));
    divisions->selectAll();
    QTest::keyClicks(divisions, QStringLiteral("100000000"));
    // Typing alone does not reach the form: the offset is still 0 until the click below reads the
    // fields. The same read brings the typed 100000000 down to maximumDivisions.
    EXPECT_FLOAT_EQ(form.offset[2], 0.0f);
    control<QPushButton>(dialog, 1078)->click();
    EXPECT_FLOAT_EQ(form.offset[2], 2.5f);
    EXPECT_EQ(form.divisionsInput, QxShellOffsetForm::maximumDivisions);
    control<QPushButton>(dialog, 1621)->click();

    // Normal mode: "距離：" over the single field 1020.
    auto* normal = control<QCheckBox>(dialog, 1640);
    // isVisibleTo asks whether the control would show if the dialog did, so the answer does not
    // depend on the dialog being on screen.
    EXPECT_FALSE(control<QLabel>(dialog, 1694)->isVisibleTo(dialog));
    // The click both writes normalMode and rearranges the window. Field 1020 stays and serves as
    // the distance, with label 1694 in place of the axis labels; the fields 1022 and 1024 are
    // hidden.
    normal->click();
    EXPECT_TRUE(form.normalMode);
    EXPECT_TRUE(control<QLabel>(dialog, 1694)->isVisibleTo(dialog));
    EXPECT_TRUE(control<Qx3DViewInputEdit>(dialog, 1020)->isVisibleTo(dialog));
    for (const int id : {1022, 1024})
        EXPECT_FALSE(control<Qx3DViewInputEdit>(dialog, id)->isVisibleTo(dialog));
    for (const int id : {1670, 1671, 1672})
        EXPECT_FALSE(control<QLabel>(dialog, id)->isVisibleTo(dialog));

    control<QPushButton>(dialog, 1)->click();
    control<QPushButton>(dialog, 2)->click();
    // One entry for each click, in click order. The check box reports through normalModeChanged,
    // which puts "mode" between "zero" and "ok".
    EXPECT_EQ(pressed, (std::vector<std::string>{"apply", "zero", "mode", "ok", "cancel"}));
    // The mode is kept for the next window of the run.
    form.windowClosed();
    EXPECT_TRUE(QxGiveThicknessForm::keptNormalMode());
    EXPECT_FALSE(QxPushPartForm::keptNormalMode());
    QxGiveThicknessForm::keptNormalMode() = false;
}

TEST_F(ShellOffsetDialogTest, PushWindowIsItsOwnAndEscCancels) {
    QxPushPartForm form;
    record(form);
    std::unique_ptr<QxOptionWindow> window = openPushPartDlg(form, &parent);
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("491"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("部分押し出し"));
    // The cast holds because onlyDialog searched for QDialog children. reject is the slot QDialog
    // runs for Escape, and it must lead to cancel exactly once.
    static_cast<QDialog*>(dialog)->reject();
    EXPECT_EQ(pressed, (std::vector<std::string>{"cancel"}));
}

} // namespace
