// The add commands in the real main window: every command sits in the
// "追加(&A)" menu with its text, runs its installed dialog, and the box
// dialog's OK adds one selected figure as one undoable step.

#include "app/RegisterAddCommands.h"
#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureForm.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/menu_walk_support.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Compares the add menu of a real main window with a table of paths, ids and texts, then takes the
// box command from its menu item through its dialog to an undo. The installed dialogs and the
// form's remembered settings outlive a single test, so the fixture forgets the settings before and
// after and removes the dialogs at the end. Within a test the order is createFrame(), then
// installing the dialogs, then updateCommandStates(), since the menu actions show a newly
// installed dialog only after that refresh.
class AddCommandsTest : public MainFrameFixture {
protected:
    AddCommandsTest() { QxAddFigureForm::forgetRememberedSettings(); }
    ~AddCommandsTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }
};

TEST_F(AddCommandsTest, EveryAddCommandSitsInTheAddMenuAndNeedsItsDialog) {
    createFrame();
    // Each row holds the menu path, the command id and the exact text, including the "&" of the
    // shortcut letter.
    const struct {
        std::vector<QString> path;
        int id;
        QString text;
    } items[] = {
        {{"追加(&A)", "二次元(&2)"}, 32898, "円(&C)..."},
        {{"追加(&A)", "二次元(&2)"}, 32967, "円盤(&D)..."},
        {{"追加(&A)", "二次元(&2)"}, 33004, "平面(&P)..."},
        {{"追加(&A)", "三次元(&3)"}, 32875, "球(&S)..."},
        {{"追加(&A)", "三次元(&3)"}, 32877, "直方体(&B)..."},
        {{"追加(&A)", "三次元(&3)"}, 32878, "円柱(&C)..."},
        {{"追加(&A)", "三次元(&3)"}, 33121, "角丸円柱..."},
        {{"追加(&A)", "三次元(&3)"}, 32879, "四角錐(&Y)..."},
        {{"追加(&A)", "三次元(&3)"}, 32880, "円錐(&O)..."},
        {{"追加(&A)", "三次元(&3)"}, 33122, "角丸円錐..."},
        {{"追加(&A)", "三次元(&3)"}, 32881, "トーラス(&T)..."},
        {{"追加(&A)", "三次元(&3)"}, 33204, "正多面体(E)..."},
        {{"追加(&A)", "三次元(&3)"}, 32951, "円錐台..."},
        {{"追加(&A)", "三次元(&3)"}, 32952, "パイプ(&P)..."},
        {{"追加(&A)", "三次元(&3)"}, 32972, "角丸直方体(&R)..."},
        {{"追加(&A)"}, 33245, "パーツ図形の追加(&Q)..."},
        {{"追加(&A)", "二次元(&2)"}, 33072, "長方形(&R)..."},
        {{"追加(&A)", "二次元(&2)"}, 33118, "星(&S)..."},
        {{"追加(&A)", "三次元(&3)"}, 32994, "螺旋..."},
        {{"追加(&A)", "三次元(&3)"}, 32989, "フラクタル山..."},
    };
    // A command added to the program without a row here fails on the count, even though the loop
    // below would not notice it.
    ASSERT_EQ(addCommandIds().size(), std::size(items));
    for (const auto& item : items) {
        QAction* found = menuItem(item.path, item.id);
        ASSERT_NE(found, nullptr) << item.id;
        EXPECT_EQ(found->text(), item.text) << item.id;
        EXPECT_TRUE(frame->commands().find(item.id)->handler) << item.id;
    }
    // The solids keep the table's order.
    const QList<QAction*> solids = menuWalk::itemsAlong(*frame, {"追加(&A)", "三次元(&3)"});
    // front() and back() need a list that is not empty. Only the two ends are compared, the sphere
    // first and the fractal mountain last.
    ASSERT_FALSE(solids.isEmpty());
    EXPECT_EQ(solids.front()->data().toInt(), 32875);
    EXPECT_EQ(solids.back()->data().toInt(), 32989);
    EXPECT_EQ(frame->action(32877)->statusTip(), QStringLiteral("直方体の追加"));

    // Without its dialog a command is off; the part figure also needs a part.
    frame->updateCommandStates();
    // The command already has its handler at this point, as the loop above has shown, so the
    // missing dialog is what keeps it off.
    EXPECT_FALSE(frame->action(32877)->isEnabled());
    installFrameAddDialogs();
    frame->updateCommandStates();
    EXPECT_TRUE(frame->action(32877)->isEnabled());
    EXPECT_FALSE(frame->action(33245)->isEnabled());
}

TEST_F(AddCommandsTest, TheBoxFromTheMenuIsOneSelectedFigureAndOneUndoStep) {
    createFrame();
    installFrameAddDialogs();
    frame->updateCommandStates();
    QAction* box = menuItem({"追加(&A)", "三次元(&3)"}, 32877);
    ASSERT_NE(box, nullptr);
    // The dialog is modal and has closed again when this returns, so the document can be checked
    // straight away.
    const QString caption = triggerPressingInDialog(frame.get(), box);
    EXPECT_EQ(caption, QStringLiteral("直方体の追加"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_TRUE(document->getFigureList()[0]->isSelected());
    // The history box puts a running number before the name of the step, so the first entry starts
    // with "1 ".
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 直方体の追加");
    // Undo runs as a frame command, the same dispatch that the program's commands use, and has to
    // take the figure out again.
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_TRUE(document->getFigureList().empty());
}

} // namespace
