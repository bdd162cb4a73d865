// The keyboard of "図形の複製" (338): Enter in a field runs "複製実行" with
// the typed values and Escape "ｷｬﾝｾﾙ". Keys are sent to the control that has
// them.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxFigureReproduceDlg.h"
#include "operations/QxFigureReproduceForm.h"
#include "tests/app/dialogs/message_log.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sends real key and mouse events to the figure reproduction window and watches what comes back
// through the form. The constructor clears the remembered values, sets the two callbacks and then
// opens the window; run stores its values in runs and endOperation counts in ends. The tests read
// those two to tell an executed copy from a cancelled one.
class FigureReproduceDialogKeysTest : public ::testing::Test {
protected:
    FigureReproduceDialogKeysTest() : form(Qx3DPoint(1, 2, 3)) {
        QxFigureReproduceForm::remembered() = {};
        form.run = [this](const QxFigureReproduceValues& values) { runs.push_back(values); };
        form.endOperation = [this] { ++ends; };
        window = openFigureReproduceDlg(form, &parent);
        // Not owned, and null when no such dialog was made; both tests assert it before control()
        // dereferences it.
        dialog = parent.findChild<QDialog*>(QStringLiteral("338"));
    }
    ~FigureReproduceDialogKeysTest() override {
        // The window goes first, so that deletions it may queue are delivered while form and
        // parent are still alive.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QxFigureReproduceForm::remembered() = {};
    }
    template <class Widget>
    Widget* control(int id) {
        auto* found = dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    void type(Qx3DViewInputEdit* field, const QString& text) {
        // Selecting the old text makes the typed keys replace it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QWidget parent;
    QxFigureReproduceForm form;
    MessageLog messages;
    std::vector<QxFigureReproduceValues> runs;
    int ends = 0;
    std::unique_ptr<QxOptionWindow> window;
    QDialog* dialog = nullptr;
};

TEST_F(FigureReproduceDialogKeysTest, EnterInAFieldRunsWithTheTypedValues) {
    ASSERT_NE(dialog, nullptr);
    auto* count = control<Qx3DViewInputEdit>(QxFigureReproduceForm::countId);
    ASSERT_NE(count, nullptr);
    type(count, QStringLiteral("3"));
    // The expanded move page, X typed and Enter pressed in that field.
    QTest::mouseClick(control<QWidget>(QxFigureReproduceForm::expandId), Qt::LeftButton);
    auto* sheet = control<QTabWidget>(QxFigureReproduceForm::sheetFrameId);
    ASSERT_NE(sheet, nullptr);
    // isVisible() needs the ancestors shown as well, so this also proves that the window is on
    // screen.
    ASSERT_TRUE(sheet->isVisible());
    auto* moveX = control<Qx3DViewInputEdit>(QxFigureReproduceForm::moveIds[0]);
    ASSERT_NE(moveX, nullptr);
    type(moveX, QStringLiteral("10"));
    QTest::keyClick(moveX, Qt::Key_Return);
    ASSERT_EQ(runs.size(), 1u);
    // Enter was pressed in the X field, yet the count typed earlier on the main part arrives too.
    EXPECT_EQ(runs[0].count, 3u);
    EXPECT_EQ(runs[0].move[0], 10.0f);
    // A run ends the operation as well, once.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(FigureReproduceDialogKeysTest, EscapeCancelsWithoutARun) {
    ASSERT_NE(dialog, nullptr);
    auto* count = control<Qx3DViewInputEdit>(QxFigureReproduceForm::countId);
    ASSERT_NE(count, nullptr);
    type(count, QStringLiteral("5"));
    QTest::keyClick(count, Qt::Key_Escape);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(ends, 1);
    // Escape on the window itself does the same.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(runs.empty());
    // The second Escape is counted again: the first one neither destroyed the dialog nor cut its
    // callback.
    EXPECT_EQ(ends, 2);
}

} // namespace
