// The selection operations' option windows built from their option rows:
// the controls in their tab order, and the options reaching a form only
// while the window holds it.

#include "app/dialogs/QxSelectionDialogs.h"
#include "tests/app/dialogs/option_window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using option_window_test::control;
using option_window_test::tabOrder;

// Builds each window by its constructor, so no installed dialogs are needed. The whole id list is
// compared, which makes an added, a missing or a moved control fail alike; the window id is
// streamed to tell which case it was. In all four windows the buttons 1 and 2 come last.
TEST(SelectionOptionWindowTest, WindowsKeepTheirTabOrder) {
    QxFigureSelectionForm figure;
    QxPartSelectionForm part;
    QxSelectionWaitFigureForm waitFigure;
    QxSelectionWaitPartForm waitPart;
    // Windows 653 and 654 take their prompt id from the common form base, and the prompt comes
    // first in both orders.
    const int prompt = QxSelectionWaitFormBase::promptEditId;
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> open;
        std::vector<int> ids;
    };
    // The factories capture the forms by reference and run only in the loop below, while the forms
    // are alive. Each unique_ptr to a concrete dialog converts to one of QWidget on return, and
    // the dialog is destroyed at the end of its pass.
    const Case cases[] = {
        {"245", [&] { return std::make_unique<QxFigureSelectionDlg>(figure, nullptr); },
         {1304, 1306, 1666, 1, 2}},
        {"388", [&] { return std::make_unique<QxPartSelectionDlg>(part, nullptr); },
         {1667, 1708, 1, 2}},
        {"653",
         [&] { return std::make_unique<QxSelectionBeforeCommand_SelectionDlg>(waitFigure, nullptr); },
         {prompt, 1304, 1306, 1666, QxSelectionWaitFigureForm::switchButtonId,
          QxSelectionWaitFigureForm::selectAllButtonId, 1, 2}},
        {"654",
         [&] { return std::make_unique<QxSelectionBeforeCommand_PartSelectionDlg>(waitPart, nullptr); },
         {prompt, 1667, 1708, QxSelectionWaitPartForm::switchButtonId, 1, 2}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> dialog = c.open();
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(c.window));
        EXPECT_EQ(tabOrder(dialog.get()), c.ids) << c.window;
    }
}

TEST(SelectionOptionWindowTest, OptionsReachTheFormOnlyWhileHeld) {
    QxSelectionWaitFigureForm figure;
    // The values have to be in place before the constructor runs, because the controls take their
    // first state from the form: areaMode 0 checks 1304, and sameGroup false leaves 1666
    // unchecked.
    figure.areaMode = 0;
    figure.sameGroup = false;
    QxSelectionBeforeCommand_SelectionDlg figureDialog(figure, nullptr);
    EXPECT_TRUE(control<QRadioButton>(&figureDialog, 1304)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(&figureDialog, 1666)->isChecked());
    control<QRadioButton>(&figureDialog, 1306)->click();
    control<QCheckBox>(&figureDialog, 1666)->click();
    EXPECT_EQ(figure.areaMode, 1);
    EXPECT_TRUE(figure.sameGroup);
    // After detach the controls can still be clicked, but the form is out of reach. The two clicks
    // below would turn areaMode back to 0 and sameGroup to false if the link still held, so the
    // unchanged 1 and true show that it is cut.
    figureDialog.detach();
    control<QRadioButton>(&figureDialog, 1304)->click();
    control<QCheckBox>(&figureDialog, 1666)->click();
    EXPECT_EQ(figure.areaMode, 1);
    EXPECT_TRUE(figure.sameGroup);

    QxPartSelectionForm part;
    // The two flags start with opposite values, so boxes wired to each other's field would already
    // show the wrong state on opening. One click on each then swaps both.
    part.onlySelected = false;
    part.frontOnly = true;
    QxPartSelectionDlg partDialog(part, nullptr);
    EXPECT_FALSE(control<QCheckBox>(&partDialog, 1667)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(&partDialog, 1708)->isChecked());
    control<QCheckBox>(&partDialog, 1667)->click();
    control<QCheckBox>(&partDialog, 1708)->click();
    EXPECT_TRUE(part.onlySelected);
    EXPECT_FALSE(part.frontOnly);
    partDialog.detach();
    // This click unchecks the box, while onlySelected keeps the true it had when the dialog let go
    // of the form.
    control<QCheckBox>(&partDialog, 1667)->click();
    EXPECT_TRUE(part.onlySelected);
}

} // namespace
