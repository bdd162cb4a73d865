// The window of the slit over its form: the gap field, "切れ目を入れる"
// following the form and reading the gap first, "終了" and Esc ending.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxSlitDlg.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SlitDialogTest, CutReadsTheGapAndTheOtherButtonsEnd) {
    QWidget parent;
    std::vector<std::string> pressed;
    QxSlitForm form;
    form.gap = 0.25f;
    // Starts at -1, a value the non-negative field cannot supply, so 0.5 later can only come from
    // the cut callback.
    float gapAtCut = -1.0f;
    // Copies the gap while the callback runs, which proves that the field was read before cut and
    // not after it.
    form.cut = [&] {
        pressed.push_back("cut");
        gapAtCut = form.gap;
    };
    form.end = [&pressed] { pressed.push_back("end"); };
    {
        // The inner scope ends the window while the form and the list still exist.
        std::unique_ptr<QxOptionWindow> window = openSlitDlg(form, &parent);
        auto* dialog = parent.findChild<QDialog*>(QStringLiteral("735"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("切れ目"));
        auto* gap = dialog->findChild<Qx3DViewInputEdit*>(QStringLiteral("2285"));
        ASSERT_NE(gap, nullptr);
        EXPECT_EQ(gap->valueKind, QxInputEdit::NonNegativeReal);
        EXPECT_EQ(gap->text(), QStringLiteral("0.25"));
        auto* cut = dialog->findChild<QPushButton*>(QStringLiteral("2284"));
        ASSERT_NE(cut, nullptr);
        EXPECT_FALSE(cut->isEnabled());
        // The button follows the form only when showFormValues is called; until then the changed
        // flag has no effect on it.
        form.cutEnabled = true;
        window->showFormValues();
        ASSERT_TRUE(cut->isEnabled());
        gap->selectAll();
        QTest::keyClicks(gap, QStringLiteral("0.5"));
        cut->click();
        EXPECT_FLOAT_EQ(gapAtCut, 0.5f);
        // The end button and reject, which Escape also runs, report "end" once each.
        dialog->findChild<QPushButton*>(QStringLiteral("2283"))->click();
        dialog->reject();
    }
    // No event loop runs here, so deferred deletes are delivered by hand. Comparing the list only
    // afterwards also shows that tearing the window down adds no further "end".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pressed, (std::vector<std::string>{"cut", "end", "end"}));
}

} // namespace
