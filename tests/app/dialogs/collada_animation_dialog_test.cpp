// Dialog 723 "読み込むアニメーションの指定": the clip ids in order, the chosen
// index on OK, the first entry when the dialog is closed otherwise.

#include "app/dialogs/CReadColladaAnimationSetupDlg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

// Runs the dialog modally once for each scripted way of ending it and compares chosenIndex()
// afterwards with the expected clip index. Each case builds a fresh dialog on the same three
// clips, so a selection can't carry over to the next case. The script is queued before exec() and
// runs inside its event loop. Only the case that clicks button 1 keeps its selection; closing and
// Escape give 0 whatever the combo box showed.
TEST(ColladaAnimationDialogTest, ChoosesTheSelectedClipOrTheFirst) {
    const std::vector<std::u16string> clips{u"walk", u"run", u"jump"};
    struct Case {
        const char* what;
        std::function<void(CReadColladaAnimationSetupDlg&)> script;
        int index;
    };
    const Case cases[] = {
        {"third chosen",
         [](CReadColladaAnimationSetupDlg& d) {
             d.findChild<QComboBox*>(QStringLiteral("2250"))->setCurrentIndex(2);
             d.findChild<QPushButton*>(QStringLiteral("1"))->click();
         },
         2},
        {"closed after a change",
         [](CReadColladaAnimationSetupDlg& d) {
             d.findChild<QComboBox*>(QStringLiteral("2250"))->setCurrentIndex(2);
             d.close();
         },
         0},
        {"escape",
         [](CReadColladaAnimationSetupDlg& d) {
             // Index 1 is selected first, so the expected 0 can't come from a combo box that was
             // never touched.
             d.findChild<QComboBox*>(QStringLiteral("2250"))->setCurrentIndex(1);
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &escape);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReadColladaAnimationSetupDlg dialog(clips);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("723"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("読み込むアニメーションの指定"));
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("2250"));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("run"));
        EXPECT_EQ(combo->currentIndex(), 0);
        ASSERT_NE(dialog.findChild<QLabel*>(QStringLiteral("2249")), nullptr);
        // exec() blocks, so the script has to be queued beforehand. The fallback reject() ends a
        // dialog the script left open, which would otherwise block the test.
        QTimer::singleShot(0, &dialog, [&] {
            c.script(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.exec();
        EXPECT_EQ(dialog.chosenIndex(), c.index);
    }
}
