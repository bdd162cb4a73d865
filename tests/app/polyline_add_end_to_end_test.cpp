// The polylines and the fractal mountain from the real main window's
// "追加(&A)" menu: the dialog opens from its submenu, OK adds one selected
// figure as one history step with the command's name, Undo takes it out and
// Redo puts it back.

#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureForm.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "tests/app/main_frame_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test builds the main window, installs the add-dialog runners and refreshes the command
// states before it adds figures through menu items, then compares the document's figure list with
// the history box. That order matters because polylineAddByMenu expects an enabled item whose
// dialog opens at once. The constructor and destructor both forget the add form's remembered
// settings, so values such as the star's 10 vertices do not depend on what an earlier test left
// behind.
class PolylineAddEndToEndTest : public MainFrameFixture {
protected:
    PolylineAddEndToEndTest() { QxAddFigureForm::forgetRememberedSettings(); }
    ~PolylineAddEndToEndTest() override {
        // The runners are installed in the test bodies but removed here, so the removal also
        // happens when an ASSERT ends a test early.
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }

    // Triggers the menu item and presses OK in the dialog it opens; the
    // dialog's caption.
    QString polylineAddByMenu(const QString& submenu, int id, const QString& text) {
        QAction* item = menuItem({QStringLiteral("追加(&A)"), submenu}, id);
        EXPECT_NE(item, nullptr) << id;
        // The expectation above only records a failure and lets the function go on; this return
        // keeps a null item from being dereferenced below.
        if (item == nullptr)
            return {};
        EXPECT_EQ(item->text(), text);
        EXPECT_TRUE(item->isEnabled()) << id;
        const QString caption = triggerPressingInDialog(frame.get(), item);
        return caption;
    }

    void expectPolylineUndoAndRedo() {
        // Needs a document whose only figure came from the newest step: undo must empty the list
        // and redo must bring the count back to one. The spiral and rectangle test adds two
        // figures, so it does its own undo.
        ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
        EXPECT_TRUE(document->getFigureList().empty());
        ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo));
        EXPECT_EQ(document->getFigureList().size(), 1u);
    }
};

TEST_F(PolylineAddEndToEndTest, StarFromTheMenuIsOneStepThatUndoAndRedoFollow) {
    createFrame();
    installPolylineAddDialogs();
    frame->updateCommandStates();
    EXPECT_EQ(polylineAddByMenu(QStringLiteral("二次元(&2)"), 33118, QStringLiteral("星(&S)...")),
              QStringLiteral("星の追加"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    const auto* star = dynamic_cast<const QxPolylineFigure*>(document->getFigureList()[0]);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isSelected());
    EXPECT_EQ(star->getVertexCount(), 10);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 星の追加");
    expectPolylineUndoAndRedo();
}

TEST_F(PolylineAddEndToEndTest, SpiralAndRectangleFromTheirSubmenus) {
    createFrame();
    installPolylineAddDialogs();
    frame->updateCommandStates();
    EXPECT_EQ(polylineAddByMenu(QStringLiteral("三次元(&3)"), 32994, QStringLiteral("螺旋...")),
              QStringLiteral("螺旋の追加"));
    EXPECT_EQ(polylineAddByMenu(QStringLiteral("二次元(&2)"), 33072, QStringLiteral("長方形(&R)...")),
              QStringLiteral("長方形の追加"));
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 螺旋の追加");
    // Each add is a step of its own. Entries are indexed from 0 while their text counts from 1, so
    // index 1 reads "2".
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(1), u"2 長方形の追加");
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_EQ(document->getFigureList().size(), 1u);
}

TEST_F(PolylineAddEndToEndTest, FractalMountainIsAHeightMapOf21By21Samples) {
    createFrame();
    installPolylineAddDialogs();
    frame->updateCommandStates();
    EXPECT_EQ(polylineAddByMenu(QStringLiteral("三次元(&3)"), 32989, QStringLiteral("フラクタル山...")),
              QStringLiteral("フラクタル山の追加"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    const auto* map = dynamic_cast<const QxHeightFieldFigure*>(document->getFigureList()[0]);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getHeightField(), nullptr);
    EXPECT_EQ(map->getHeightField()->columnCount, 21u);
    EXPECT_EQ(map->getHeightField()->rowCount, 21u);
    // Qt returns null here only when its stack of override cursors is empty, so a wait cursor set
    // without its restore would show up.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 フラクタル山の追加");
    expectPolylineUndoAndRedo();
}

} // namespace
