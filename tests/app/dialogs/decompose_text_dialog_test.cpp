// Dialog 686 ("分解の設定") on its form: the radio pair and the check box
// start from the remembered values, OK stores the controls, Cancel keeps
// what was remembered, and the dialog is a modal child of its parent.

#include "app/dialogs/QxDecomposeTextFigureDlg.h"

#include "tests/app/dialog_test_support.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs the decompose dialog several times in a row and checks that each opening shows what the
// previous one left behind. Every run uses a new form, so a value can only get from one to the
// next through the remembered settings. These are shared between forms and are therefore reset
// around each test. A second test looks at the buttons without running the dialog.
class DecomposeTextDialog : public testing::Test {
protected:
    void SetUp() override { QxDecomposeTextFigureForm::resetRemembered(); }
    void TearDown() override { QxDecomposeTextFigureForm::resetRemembered(); }
};

TEST_F(DecomposeTextDialog, ControlsStartFromTheRememberedValuesAndOnlyOkChangesThem) {
    struct Step {
        bool pickPolylines;
        bool expand;
        const char* button;
        // What the next dialog shows.
        bool polylinesAfter;
        bool expandAfter;
    };
    // The order matters, as each step starts from the state the one before it left. The second and
    // third steps make the same choices and differ only in the button, so the changed result of
    // the third comes from OK alone.
    const Step steps[] = {
        {true, false, "1", true, false},  // OK stores both controls
        {false, true, "2", true, false},  // Cancel keeps them
        {false, true, "1", false, true},
    };
    QWidget parent;
    // The state expected at the first opening, straight after the reset: curves selected and the
    // check box ticked. The end of the loop moves both on to the next expectation.
    bool shownPolylines = false;
    bool shownExpand = true;
    for (const Step& s : steps) {
        QxDecomposeTextFigureForm form;
        QxDecomposeTextFigureDialogRunner runner(&parent);
        dialogTest::whenShown([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("686"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("分解の設定"));
            EXPECT_EQ(d->parentWidget(), &parent);
            EXPECT_TRUE(d->isModal());
            auto* curves = dialogTest::child<QRadioButton>(d, "1767");
            auto* polylines = dialogTest::child<QRadioButton>(d, "1816");
            auto* expand = dialogTest::child<QCheckBox>(d, "2340");
            EXPECT_EQ(curves->text(), QStringLiteral("曲線に分解"));
            EXPECT_EQ(polylines->text(), QStringLiteral("ポリラインに分解"));
            EXPECT_EQ(expand->text(), QStringLiteral("パーツ図形がなくなるまで分解"));
            EXPECT_EQ(polylines->isChecked(), shownPolylines);
            EXPECT_EQ(curves->isChecked(), !shownPolylines);
            EXPECT_EQ(expand->isChecked(), shownExpand);
            (s.pickPolylines ? polylines : curves)->click();
            // Exactly one of the two is checked whichever was clicked, so the click also cleared
            // the other one.
            EXPECT_NE(curves->isChecked(), polylines->isChecked()); // one of the pair
            expand->setChecked(s.expand);
            dialogTest::child<QPushButton>(d, s.button)->click();
        });
        const bool ok = runner.run(form);
        EXPECT_EQ(ok, std::string(s.button) == "1");
        // The form's own values are compared only after OK; after Cancel just the remembered
        // values are looked at.
        if (ok) {
            EXPECT_EQ(form.textDecomposeMode, s.pickPolylines ? 1 : 0);
            EXPECT_EQ(form.decomposeNestedParts, s.expand);
        }
        // Built without a dialog, so it shows what has been remembered and not what some control
        // displays.
        const QxDecomposeTextFigureForm next;
        EXPECT_EQ(next.textDecomposeMode, s.polylinesAfter ? 1 : 0);
        EXPECT_EQ(next.decomposeNestedParts, s.expandAfter);
        shownPolylines = s.polylinesAfter;
        shownExpand = s.expandAfter;
    }
}

TEST_F(DecomposeTextDialog, CancelButtonIsNamedAndOkIsTheDefault) {
    QxDecomposeTextFigureForm form;
    QxDecomposeTextFigureDlg dialog(form);
    EXPECT_EQ(dialogTest::child<QPushButton>(&dialog, "2")->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(dialogTest::child<QPushButton>(&dialog, "1")->isDefault());
}

} // namespace
