// Dialog 363 over its form, run through its installed runner.

#include "app/dialogs/QxHiddenLineDlg.h"

#include "tests/app/dialog_test_support.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Runs the dialog through QxHiddenLineDialogRunner once for each row of a table. A row gives the
// form's starting destination, the radio and the button to click, and the result and destination
// expected afterwards. Destination 0 is the clipboard radio 1592 and 1 is the file radio 1593.
TEST(HiddenLineDialog, StartsFromTheFormAndOkWritesTheChoice) {
    struct Case {
        int start;
        const char* clicked;
        const char* button;
        bool accepted;
        int destination;
    };
    // The rows cover a change in each direction, a click on the radio already chosen, and a change
    // that is then cancelled.
    const Case cases[] = {
        {0, "1593", "1", true, 1},
        {1, "1592", "1", true, 0},
        {1, "1593", "1", true, 1},
        // Cancel leaves the form as it was.
        {0, "1593", "2", false, 0},
    };
    QxHiddenLineDialogRunner runner;
    for (const Case& c : cases) {
        QxHiddenLineForm form;
        form.destination = c.start;
        // The script is handed over before run, which blocks until the script's last click closes
        // the dialog.
        dialogTest::whenShown([c](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("363"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("陰線処理"));
            auto* clipboard = dialogTest::child<QRadioButton>(d, "1592");
            auto* file = dialogTest::child<QRadioButton>(d, "1593");
            EXPECT_EQ(clipboard->text(), QStringLiteral("クリップボードにコピー"));
            EXPECT_EQ(file->text(), QStringLiteral("ファイルに保存"));
            EXPECT_EQ(clipboard->isChecked(), c.start == 0);
            EXPECT_EQ(file->isChecked(), c.start == 1);
            EXPECT_EQ(dialogTest::child<QPushButton>(d, "2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
            dialogTest::child<QRadioButton>(d, c.clicked)->click();
            dialogTest::child<QPushButton>(d, c.button)->click();
        });
        EXPECT_EQ(runner.run(form), c.accepted) << c.clicked << c.button;
        EXPECT_EQ(form.destination, c.destination) << c.clicked << c.button;
    }
}

} // namespace
