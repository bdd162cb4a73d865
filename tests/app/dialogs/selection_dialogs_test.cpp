// The selection operations' dialogs over their forms: ids, the area-mode
// radios and check boxes written into the forms, OK, Escape and the close
// box, and the two dialogs of the selection before a command, which the
// operation shows, captions and enables through their forms.

#include "app/dialogs/QxSelectionDialogs.h"
#include "interaction/QxOptionWindow.h"
#include "tests/app/dialog_test_support.h"
#include "view/QxSelectionForms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dialogTest::child;

// Reaches the QDialog behind an option window through a dynamic cast to QxOptionDialogHandle,
// because the tests need the widget itself to find controls and send keys. A window that is not
// such a handle gives null, so callers assert on the result before they look for a child.
QDialog* selectionDialogOf(QxOptionWindow& window) {
    auto* handle = dynamic_cast<QxOptionDialogHandle*>(&window);
    return handle ? handle->window() : nullptr;
}

// The remembered options live outside the fixture, so a check left set by one test would be the
// starting state of the next. Both SetUp and TearDown therefore put them back to a
// default-constructed value. The dialogs are installed with a null parent before each test and
// removed afterwards, which keeps the registration from reaching other tests.
struct SelectionDialogsTest : ::testing::Test {
    void SetUp() override {
        rememberedSelectionOptions() = QxRememberedSelectionOptions{};
        installSelectionDialogs(nullptr);
    }
    void TearDown() override {
        removeSelectionDialogs();
        rememberedSelectionOptions() = QxRememberedSelectionOptions{};
    }
};

TEST_F(SelectionDialogsTest, FigureSelectionDialogWritesItsControlsIntoTheForm) {
    // The form and the counters are declared before the window, so they are destroyed after it and
    // stay valid for as long as the window can call back.
    QxFigureSelectionForm form;
    form.windowPlace = {30, 40};
    int modeChanges = 0;
    int ends = 0;
    form.areaModeChanged = [&] { ++modeChanges; };
    form.endOperation = [&] { ++ends; };
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    ASSERT_NE(window, nullptr);
    QDialog* dialog = selectionDialogOf(*window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("245"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("図形の選択"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(child<QRadioButton>(*dialog, 1304)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*dialog, 1666)->isChecked());

    // The click moves the check from 1304 to 1306 and stores index 1. Two radios change state, yet
    // areaModeChanged runs once, so the button going off is not reported.
    child<QRadioButton>(*dialog, 1306)->click();
    EXPECT_EQ(form.areaMode, 1);
    EXPECT_EQ(modeChanges, 1);
    child<QCheckBox>(*dialog, 1666)->click();
    EXPECT_FALSE(form.sameGroup);

    // Escape, the close box and OK each run endOperation on the same dialog object, so the count
    // climbs 1, 2, 3. The dialog only reports the wish to end; releasing the window is left to its
    // owner.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(ends, 1);
    dialog->close();
    EXPECT_EQ(ends, 2);
    child<QPushButton>(*dialog, 1)->click();
    EXPECT_EQ(ends, 3);
}

TEST_F(SelectionDialogsTest, PartSelectionDialogStartsFromTheRememberedChecks) {
    // Must be set before the form is made and opened, since the remembered values are only a
    // starting state. With partFrontOnly alone set, 1708 opens checked and 1667 does not.
    rememberedSelectionOptions().partFrontOnly = true;
    QxPartSelectionForm form;
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    QDialog* dialog = selectionDialogOf(*window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("388"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("図形の部分選択"));
    EXPECT_FALSE(child<QCheckBox>(*dialog, 1667)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*dialog, 1708)->isChecked());
    // The box writes to the form on the click itself, with no OK needed.
    child<QCheckBox>(*dialog, 1667)->click();
    EXPECT_TRUE(form.onlySelected);
}

// Both wait dialogs: hidden until the form says shown, captioned by the
// command, OK disabled until the selection suits it, Enter as OK, Escape
// and the close box as Cancel, the switch button as the form enables it.
TEST_F(SelectionDialogsTest, WaitDialogsFollowTheirForms) {
    // Both forms outlive the vector of cases, whose windows refer to them.
    QxSelectionWaitFigureForm figureForm;
    QxSelectionWaitPartForm partForm;
    // The unique_ptr makes a case movable but not copyable, so the vector is filled by push_back
    // of temporaries; an initializer list would have to copy. The base-class pointer lets one loop
    // drive both forms.
    struct Case {
        QxSelectionWaitFormBase* form;
        const char* id;
        int switchId;
        std::unique_ptr<QxOptionWindow> window;
    };
    std::vector<Case> cases;
    cases.push_back({&figureForm, "653", 2097, openOptionWindow(figureForm)});
    cases.push_back({&partForm, "654", 2100, openOptionWindow(partForm)});
    for (Case& c : cases) {
        std::vector<int> answers;
        int switches = 0;
        // The callbacks are set after the windows were opened, so this works only because the
        // dialog looks them up in the form when a button is pressed.
        c.form->answer = [&](int result) { answers.push_back(result); };
        c.form->switchMode = [&] { ++switches; };
        ASSERT_NE(c.window, nullptr);
        QDialog* dialog = selectionDialogOf(*c.window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QLatin1String(c.id));
        EXPECT_FALSE(dialog->isVisible());

        // Writing these fields changes nothing on screen by itself; the one showFormValues call
        // below carries them all to the dialog.
        c.form->caption = u"選択した図形を隠す";
        c.form->prompt = u"次の図形を選択して下さい。\r\n点";
        c.form->shown = true;
        c.form->switchEnabled = false;
        c.window->showFormValues();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("選択した図形を隠す"));
        // The form's prompt breaks its lines with CR LF, while the edit gives its text back with a
        // single line feed, hence the different expected string.
        EXPECT_EQ(child<QPlainTextEdit>(*dialog, 1003)->toPlainText(),
                  QStringLiteral("次の図形を選択して下さい。\n点"));
        EXPECT_TRUE(child<QPlainTextEdit>(*dialog, 1003)->isReadOnly());
        EXPECT_FALSE(child<QPushButton>(*dialog, c.switchId)->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*dialog, 1)->isEnabled());
        // Enter acts through the OK button, so while okEnabled is false the key leaves no answer
        // at all, not even a cancel.
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_TRUE(answers.empty());

        c.form->okEnabled = true;
        c.form->switchEnabled = true;
        c.window->showFormValues();
        // Enter answers 0, Escape and the close box answer 1 each, which gives {0, 1, 1}. The
        // dialog keeps answering after the first result because hiding it is the form's decision.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        EXPECT_EQ(answers, (std::vector<int>{0, 1, 1}));
        child<QPushButton>(*dialog, c.switchId)->click();
        EXPECT_EQ(switches, 1);

        // Hiding takes the same path as showing: the flag is cleared and showFormValues applies
        // it, while the window object stays alive.
        c.form->shown = false;
        c.window->showFormValues();
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(SelectionDialogsTest, WaitFigureDialogRadiosAndSelectAll) {
    QxSelectionWaitFigureForm form;
    int selectAlls = 0;
    int modeChanges = 0;
    form.selectAll = [&] { ++selectAlls; };
    form.areaModeChanged = [&] { ++modeChanges; };
    // Set before opening, but the test still calls showFormValues, the step that brings the dialog
    // in line with the form.
    form.shown = true;
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    window->showFormValues();
    QDialog* dialog = selectionDialogOf(*window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(child<QCheckBox>(*dialog, 1666)->text(), QStringLiteral("同じグループを選択"));
    child<QRadioButton>(*dialog, 1306)->click();
    EXPECT_EQ(form.areaMode, 1);
    EXPECT_EQ(modeChanges, 1);
    child<QPushButton>(*dialog, 2273)->click();
    EXPECT_EQ(selectAlls, 1);
}

} // namespace
