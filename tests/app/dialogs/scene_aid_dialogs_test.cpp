// Dialog 712 (fit the 3D cursor) and dialog 649 (the drawing plane's grid)
// over their forms, run through their installed runners.

#include "app/dialogs/QxDrawingPlaneGridSetupDlg.h"
#include "app/dialogs/QxFit3DCursorToFiguresDlg.h"

#include "tests/app/dialog_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Runs two modal dialogs over forms whose starting values each case sets, and reads the results
// from the same form after run returns. The callback queued by whenShown first checks what the
// dialog shows, then changes it and clicks "1" for OK or "2" for Cancel. The two dialogs differ on
// Cancel: the cursor dialog has already written its choice into the form, while the grid dialog
// leaves the form as it was.
TEST(Fit3DCursorDialog, ShowsTheFormsModeAndWritesTheChoiceBackEvenOnCancel) {
    struct Case {
        int startMode;
        const char* clicked;
        const char* button;
        bool accepted;
        int mode;
    };
    // Each row clicks the radio button that is not checked at the start, so the mode has to
    // change. In the last row run returns false and the mode still goes from 0 to 1.
    const Case cases[] = {
        {0, "2219", "1", true, 1},
        {1, "2218", "1", true, 0},
        {0, "2219", "2", false, 1},
    };
    QxFit3DCursorDialogRunner runner;
    for (const Case& c : cases) {
        QxFit3DCursorForm form;
        form.mode = c.startMode;
        dialogTest::whenShown([c](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("712"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("三次元カーソルを図形にフィット"));
            auto* figures = dialogTest::child<QRadioButton>(d, "2218");
            auto* axes = dialogTest::child<QRadioButton>(d, "2219");
            EXPECT_EQ(figures->text(), QStringLiteral("図形の方向に合わせる"));
            EXPECT_EQ(axes->text(), QStringLiteral("座標の方向に合わせる"));
            EXPECT_EQ(figures->isChecked(), c.startMode == 0);
            EXPECT_EQ(axes->isChecked(), c.startMode == 1);
            EXPECT_EQ(dialogTest::child<QPushButton>(d, "2")->text(), QStringLiteral("キャンセル"));
            dialogTest::child<QRadioButton>(d, c.clicked)->click();
            dialogTest::child<QPushButton>(d, c.button)->click();
        });
        EXPECT_EQ(runner.run(form), c.accepted) << c.clicked << c.button;
        EXPECT_EQ(form.mode, c.mode) << c.clicked << c.button;
    }
}

TEST(DrawingPlaneGridDialog, ShowsTheValuesAndOkReadsThemWithinTheirBounds) {
    struct Case {
        const char* spacing;
        const char* count;
        float expectedSpacing;
        unsigned expectedCount;
    };
    // Values in range come back as typed; zeros are raised to the minimum spacing and to a count
    // of 1.
    const Case cases[] = {
        {"2.5", "40", 2.5f, 40},
        {"0", "0", QxDrawingPlaneGridForm::minimumSpacing, 1},
    };
    QxDrawingPlaneGridDialogRunner runner;
    for (const Case& c : cases) {
        QxDrawingPlaneGridForm form;
        // The starting values differ from the values expected after OK, so a dialog that wrote
        // nothing back would fail.
        form.spacing = 0.5f;
        form.count = 12;
        dialogTest::whenShown([c](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("649"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("描画平面のグリッドの設定"));
            EXPECT_EQ(dialogTest::child<QLineEdit>(d, "1244")->text(), QStringLiteral("0.5"));
            EXPECT_EQ(dialogTest::child<QLineEdit>(d, "1195")->text(), QStringLiteral("12"));
            dialogTest::child<QLineEdit>(d, "1244")->setText(QString::fromLatin1(c.spacing));
            dialogTest::child<QLineEdit>(d, "1195")->setText(QString::fromLatin1(c.count));
            dialogTest::child<QPushButton>(d, "1")->click();
        });
        EXPECT_TRUE(runner.run(form)) << c.spacing;
        EXPECT_FLOAT_EQ(form.spacing, c.expectedSpacing) << c.spacing;
        EXPECT_EQ(form.count, c.expectedCount) << c.count;
    }

    // A new form starts at 1.0 again whatever the runs above accepted, and the cancelled 7 does
    // not reach it.
    QxDrawingPlaneGridForm form;
    dialogTest::whenShown([](QWidget* d) {
        dialogTest::child<QLineEdit>(d, "1244")->setText(QStringLiteral("7"));
        dialogTest::child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
    EXPECT_FLOAT_EQ(form.spacing, 1.0f);
}

} // namespace
