// The main window's history combo follows the document's undo history and
// moves through it on the user's choice; the undo and redo items and tips
// name their step; the repeat-last command runs the history bar's first
// command again and names it in its items.

#include "tests/app/main_frame_fixture.h"
#include "tests/support/gui_focus.h"

#include "figures/core/QxUndoRecord.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>

#include <memory>
#include <string>
#include <vector>

namespace {

// A named record that logs its undo and redo.
struct LoggedRecord : QxUndoRecord {
    // In log(log) the inner name is the parameter, so the member refers to the caller's vector.
    // That vector must live as long as the record can be undone or redone.
    LoggedRecord(std::u16string n, std::vector<std::u16string>& log) : name(std::move(n)), log(log) {}
    void getName(std::u16string& out) const override { out = name; }
    bool doUndo() override {
        log.push_back(u"undo " + name);
        return true;
    }
    bool doRedo() override {
        log.push_back(u"redo " + name);
        return true;
    }
    std::u16string name;
    std::vector<std::u16string>& log;
};

// Tests add named records and then read three things that must agree: the combo's entries and
// selection, the texts of undo and redo, and the log of what the records were told to do. The
// combo is looked up anew at each call because createHistoryCombo replaces it.
class MainFrameHistoryTest : public MainFrameFixture {
protected:
    void record(const char16_t* name) { document->addUndoRecord(new LoggedRecord(name, log)); }

    QComboBox& combo() {
        QComboBox* found = frame->findHistoryComboButton();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    QStringList comboTexts() {
        QStringList texts;
        for (int i = 0; i < combo().count(); ++i)
            texts << combo().itemText(i);
        return texts;
    }
    // The main bar's button of a command (not its menu item).
    QAction* mainBarButton(int id) const {
        for (QAction* button : frame->toolBar(0)->actions())
            if (button->data().toInt() == id)
                return button;
        return nullptr;
    }
    // The edit menu's item as it reads when the menu opens.
    QString menuText(int id) {
        QAction* item = frame->action(id);
        for (QObject* holder : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        return item->text();
    }

    std::vector<std::u16string> log;
};


TEST_F(MainFrameHistoryTest, AFreshFrameShowsTheFinalEntryBetweenSaveAndUndo) {
    createFrame();
    QComboBox& box = combo();
    // The final entry stands for the state after the last record, so it is there even with no
    // records and is then the selected one.
    EXPECT_EQ(comboTexts(), QStringList{"-----"});
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.width(), 150);
    EXPECT_TRUE(box.isEnabled());

    const QList<QAction*> buttons = frame->toolBar(0)->actions();
    const qsizetype at = buttons.indexOf(mainBarButton(33587));
    // indexOf gives -1 for a missing button; at least 1 also leaves room for a button before the
    // combo.
    ASSERT_GE(at, 1);
    EXPECT_LT(buttons.indexOf(mainBarButton(33049)), at);
    EXPECT_EQ(buttons.value(at + 1), mainBarButton(32832));
    EXPECT_NE(qobject_cast<QWidgetAction*>(buttons[at]), nullptr);

    EXPECT_EQ(mainBarButton(32832)->toolTip(), QStringLiteral("元に戻す")) << "the standard tip";
    EXPECT_EQ(menuText(32832), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(menuText(32833), QStringLiteral("やり直す(&R)"));
}

TEST_F(MainFrameHistoryTest, ThreeRecordsAndOneUndoNameRecordTwoAndThree) {
    createFrame();
    record(u"a");
    record(u"b");
    record(u"c");
    EXPECT_EQ(comboTexts(), (QStringList{"1 a", "2 b", "3 c", "-----"}));
    // The selected entry is the next record to redo, and the entries before it are in effect. With
    // three records in effect that is index 3, the final entry. One undo moves it to index 2, "3
    // c", so undo names b and redo names c.
    EXPECT_EQ(combo().currentIndex(), 3);

    frame->OnCommand(32832);
    EXPECT_EQ(combo().currentIndex(), 2);
    EXPECT_EQ(combo().currentText(), QStringLiteral("3 c"));
    EXPECT_EQ(menuText(32832), QStringLiteral("元に戻す「b」"));
    EXPECT_EQ(menuText(32833), QStringLiteral("やり直す「c」"));
    EXPECT_EQ(mainBarButton(32832)->toolTip(), QStringLiteral("元に戻す「b」"));
    EXPECT_EQ(mainBarButton(32833)->toolTip(), QStringLiteral("やり直す「c」"));
}

TEST_F(MainFrameHistoryTest, ChoosingAnEntryJumpsAndANewRecordDropsTheUndoneEntries) {
    createFrame();
    record(u"a");
    record(u"b");
    record(u"c");
    // Setting the index from code does not emit activated, so the signal a user's choice would
    // send is emitted by hand.
    combo().setCurrentIndex(1);
    emit combo().activated(1);
    // Entry 1 is "2 b", the state before b. The jump therefore undoes the newest record first, c
    // and then b, and leaves a in effect.
    EXPECT_EQ(log, (std::vector<std::u16string>{u"undo c", u"undo b"}));
    EXPECT_EQ(combo().currentIndex(), 1);
    // The position is the index of the last record in effect, one less than the combo's index.
    EXPECT_EQ(document->undoHistory().position(), 0);

    // A new record after an undo replaces what could be redone: b and c disappear and d takes
    // number 2.
    record(u"d");
    EXPECT_EQ(comboTexts(), (QStringList{"1 a", "2 d", "-----"}));
    EXPECT_EQ(combo().currentIndex(), 2);
}

TEST_F(MainFrameHistoryTest, ARefusedChoiceLeavesTheSelectionWhereTheDocumentIs) {
    createFrame();
    record(u"a");
    record(u"b");
    // With the floor set at the present state, entry 0 would need both records undone, so the
    // choice is refused.
    document->undoHistory().setUndoFloor(); // no jump below record 2
    combo().setCurrentIndex(0);
    emit combo().activated(0);
    EXPECT_TRUE(log.empty());
    // The combo already stood on 0 after the choice, so the frame has to set it back to the
    // document's state.
    EXPECT_EQ(combo().currentIndex(), 2);
    EXPECT_FALSE(combo().isEnabled()) << "the floor disables the combo";
    document->undoHistory().clearUndoFloor();
    EXPECT_TRUE(combo().isEnabled());
}

TEST_F(MainFrameHistoryTest, RecreatingTheComboKeepsTextsSelectionAndEnabledState) {
    createFrame();
    record(u"a");
    record(u"b");
    frame->OnCommand(32832);
    // Together with the undo above this gives a state a new combo does not have by itself: index 1
    // and disabled. A match after the rebuild shows the state was carried over.
    document->undoHistory().enableUndoHistory(false);
    QComboBox* before = &combo();
    const QStringList texts = comboTexts();

    frame->createHistoryCombo();
    QComboBox* after = frame->findHistoryComboButton();
    ASSERT_NE(after, nullptr);
    // The old pointer is only compared, not followed, since the rebuild may have destroyed its
    // combo.
    EXPECT_NE(after, before) << "a new combo";
    EXPECT_EQ(comboTexts(), texts);
    EXPECT_EQ(after->currentIndex(), 1);
    EXPECT_FALSE(after->isEnabled());
    // Counts the bar's actions with the combo's id; a second one would mean the old action was
    // left behind.
    int combos = 0;
    for (QAction* button : frame->toolBar(0)->actions())
        combos += button->data().toInt() == 33587 ? 1 : 0;
    EXPECT_EQ(combos, 1);
    EXPECT_EQ(frame->toolBar(0)->actions().value(
                  frame->toolBar(0)->actions().indexOf(mainBarButton(33587)) + 1),
              mainBarButton(32832));
}

TEST_F(MainFrameHistoryTest, RepeatLastRunsTheHistoryBarsFirstCommandAndNamesIt) {
    createFrame();
    frame->updateCommandStates();
    EXPECT_FALSE(frame->action(33208)->isEnabled()) << "the history bar is empty";
    // With nothing in the history bar there is no command to repeat, and the call must run
    // nothing.
    frame->OnCommand(33208);
    EXPECT_TRUE(runs.empty());

    addCountingCommand(32877, u"直方体を追加します。\n直方体の追加");
    frame->OnCommand(32877);
    frame->updateCommandStates();
    EXPECT_TRUE(frame->action(33208)->isEnabled());
    ASSERT_TRUE(frame->OnCommand(33208));
    // The first run is the command itself, the second the repeat.
    EXPECT_EQ(runs, (std::vector<int>{32877, 32877}));
    // If the repeat were recorded, it would become the first command of the bar and the next
    // repeat would name itself. The command run twice is also listed once.
    EXPECT_EQ(frame->historyCommands(), std::vector<int>{32877}) << "33208 is not recorded";

    // Menu 173 and the tool-bar pop-up name the command.
    std::unique_ptr<QMenu> context = frame->viewManager().buildContextMenu(frame.get());
    QString contextText;
    for (QAction* item : context->actions())
        if (item->data().toInt() == 33208)
            contextText = item->text();
    // The name in brackets is the part of the command's text after the line break.
    EXPECT_EQ(contextText, QStringLiteral("直前の操作を実行(直方体の追加)"));
    std::unique_ptr<QMenu> popup(frame->createPopupMenu());
    QString popupText;
    for (QAction* item : popup->actions())
        if (item->data().toInt() == 33208)
            popupText = item->text();
    EXPECT_EQ(popupText, QStringLiteral("履歴バーの最後の操作を実行(直方体の追加)"));
    // Putting the command's name into the text must not cost the item its shortcut.
    EXPECT_EQ(frame->action(33208)->shortcut(), QKeySequence(QStringLiteral("P")));
}

TEST_F(MainFrameHistoryTest, RepeatLastNamesACommandWhoseTipIsASentenceByItsMenuName) {
    createFrame();
    frame->commands().add({33105, u"初期値に戻す(&D)",
                           u"三次元カーソルの位置/大きさを、初期値に戻します。",
                           u"三次元カーソルを初期値に戻す。", "",
                           [this] { runs.push_back(33105); },
                           [] { return QxCommandState{true, false}; }});
    frame->OnCommand(33105);
    ASSERT_EQ(frame->historyCommands(), std::vector<int>{33105});

    std::unique_ptr<QMenu> context = frame->viewManager().buildContextMenu(frame.get());
    QString contextText;
    for (QAction* item : context->actions())
        if (item->data().toInt() == 33208)
            contextText = item->text();
    EXPECT_EQ(contextText, QStringLiteral("直前の操作を実行(初期値に戻す)"));
    // The first button of tool bar 5 gets its name by the same rule.
    EXPECT_EQ(frame->toolBar(5)->actions().value(0)->text(), QStringLiteral("初期値に戻す"));
}

// A suite name of its own lets a test filter pick or leave out the test that needs the active
// window.
class MainFrameRepeatKeyExclusiveDisplayTest : public MainFrameHistoryTest {};

TEST_F(MainFrameRepeatKeyExclusiveDisplayTest, KeyPRunsNothingWhileTheHistoryBarIsEmpty) {
    createFrame();
    // Qt runs a window's shortcuts only while that window is active, so without this the first
    // check would pass for the wrong reason.
    ASSERT_TRUE(activateWindowForTest(frame.get()));
    addCountingCommand(32877, u"直方体を追加します。\n直方体の追加");
    // The command is registered but has not run yet, so the key has nothing to repeat.
    QTest::keyClick(frame.get(), Qt::Key_P);
    settle();
    EXPECT_TRUE(runs.empty());

    frame->OnCommand(32877);
    QTest::keyClick(frame.get(), Qt::Key_P);
    settle();
    // One run comes from OnCommand and one from the key, which shows that the key works once the
    // bar has an entry.
    EXPECT_EQ(runs, (std::vector<int>{32877, 32877}));
}

} // namespace
