// The main window: menus and bars from the command registry, command routing
// (selection wait, render block, history bar), the shortcut gate of the
// numeric input edit, the status bar and the auto-save timer.

#include "tests/app/main_frame_fixture.h"
#include "tests/support/gui_focus.h"

#include "app/QxAboutDlg.h"
#include "app/QxApplicationState.h"
#include "app/QxFrameAccelerators.h"
#include "app/QxMainMenu.h"
#include "app/QxToolBarIcons.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "geometry/QxException.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DView.h"

#include <QAction>
#include <QDockWidget>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using CMainFrameAnswer = QxDocumentPrompts::Answer;

// ---- swapMouseButtonWords -----------------------------------------------------------

TEST(SwapMouseButtonWords, ReplacesTheFirstRightClickAndRightDragOnlyWhileExchanged) {
    // This test runs without a fixture, so it copies the shared options here and writes them back
    // on its last line. The checks in between are EXPECT, which never leave the function early, so
    // the restore is reached even after a mismatch.
    const QxApplicationOptions saved = getApplicationOptions();
    // The first row fixes the counting rule: the first 右クリック and the first 右ドラッグ each turn into
    // the 中 form, while the second 右クリック at the end of the same text stays. The two words are
    // handled independently, as the second row has a drag and no click.
    const struct {
        bool exchange;
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {true, u"右クリック：選択、右ドラッグ：回転、右クリック",
         u"中クリック：選択、中ドラッグ：回転、右クリック"},
        {true, u"右ドラッグで移動", u"中ドラッグで移動"},
        {true, u"左クリックで選択", u"左クリックで選択"},
        {true, u"", u""},
        {false, u"右クリック：選択、右ドラッグ：回転", u"右クリック：選択、右ドラッグ：回転"},
    };
    for (const auto& c : cases) {
        // The function takes only the text and reads the option itself, so each row has to set the
        // shared option before the call.
        getApplicationOptions().exchangeRightAndMiddleButton = c.exchange;
        EXPECT_EQ(swapMouseButtonWords(c.text), c.expected)
            << QString::fromStdU16String(c.text).toStdString();
    }
    getApplicationOptions() = saved;
}

// ---- Command texts --------------------------------------------------------------------

TEST(MainMenuTexts, StatusPromptAndShortNameComeFromTheResourceText) {
    // A prompt is a status sentence, a line break and a short name. Row one splits there into
    // 編集画面の各種設定を行います。 and 環境設定. Without a break the whole prompt is the status text and the tool
    // tip supplies the short name; with no tool tip either, the prompt serves as both. Empty input
    // gives empty texts.
    const struct {
        std::u16string prompt;
        std::u16string toolTip;
        std::u16string status;
        std::u16string shortName;
    } cases[] = {
        {u"編集画面の各種設定を行います。\n環境設定", u"", u"編集画面の各種設定を行います。",
         u"環境設定"},
        {u"図形を選択します。", u"図形の選択", u"図形を選択します。", u"図形の選択"},
        {u"説明だけ", u"", u"説明だけ", u"説明だけ"},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandStatusPrompt(c.prompt, c.toolTip), c.status);
        EXPECT_EQ(commandShortName(c.prompt, c.toolTip), c.shortName);
    }
}

TEST(MainMenuTexts, HistoryExclusions) {
    // 57616, 57623 and 57631 probe both ends and the inside of one excluded range. The list below
    // holds the neighbours 57615 and 57632, which must still be recorded, so moving either bound
    // by one fails here.
    for (int id : {57665, 33208, 33587, 32832, 32833, 57670, 57616, 57623, 57631, 65516})
        EXPECT_TRUE(isExcludedFromHistory(id)) << id;
    for (int id : {57600, 57615, 57632, 33737, 57664})
        EXPECT_FALSE(isExcludedFromHistory(id)) << id;
}

TEST(MainMenuTexts, HelpAddressesAreHttpOrHttpsOnly) {
    const struct {
        const char* configured;
        std::string opened;
    } cases[] = {
        {"", ""},
        {"https://example.org/help/2.8/", "https://example.org/help/2.8/"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https://", ""},
        {"https:///path", ""},
        {"https://example.org/a b", ""},
        {"/usr/share/doc/index.html", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpPageAddress(c.configured), c.opened) << c.configured;
}

TEST(AboutDialog, ShowsProgramNameAndVersion) {
    QxAboutDlg dialog;
    QStringList texts;
    // The labels are searched through all levels of the dialog, so the test does not depend on its
    // layout or object names. The program name must be the whole text of one label, while the
    // version may stand anywhere in the joined texts.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("KalvenModeller")));
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("2.8")));
}

// ---- Frame ------------------------------------------------------------------------------

class MainFrameTest : public MainFrameFixture {
protected:
    // Pushes a command on the history through the routing.
    void run(int id) { EXPECT_TRUE(frame->OnCommand(id)) << id; }
};

TEST_F(MainFrameTest, MenuBarHoldsTheCommandsUnderTheirPaths) {
    createFrame();
    // Titles are compared as one ordered list with their & mnemonics, so a moved menu or a changed
    // access key fails as well as a missing one.
    QStringList titles;
    for (QAction* item : frame->menuBar()->actions())
        titles << item->text();
    EXPECT_EQ(titles,
              (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "追加(&A)", "図形編集(&Z)", "曲線/曲面(&C)",
                           "細分割曲面(&D)", "メタボール(&M)", "アニメーション(&N)",
                           "操作(&O)", "設定(&S)", "ヘルプ(&H)"}));

    // Each row gives the menu titles to walk down from the menu bar, the command id expected there
    // and the item's text. A command that exists but sits under another submenu therefore fails.
    const struct {
        std::vector<QString> path;
        int id;
        QString text;
    } items[] = {
        {{"ファイル(&F)"}, 57600, "新規(&N)..."},
        {{"ファイル(&F)"}, 33624, "保存の設定(&P)..."},
        {{"ファイル(&F)"}, 57665, "本ソフトウェア終了(&X)"},
        {{"編集(&E)"}, 32832, "元に戻す(&U)"},
        {{"編集(&E)"}, 32833, "やり直す(&R)"},
        {{"編集(&E)"}, 57634, "図形をクリップボードにコピー(&C)"},
        {{"編集(&E)"}, 57637, "三次元カーソルの位置に貼り付け(&P)"},
        {{"編集(&E)", "図形の選択(&S)"}, 32794, "すべて選択(&A)"},
        {{"編集(&E)", "図形の選択(&S)"}, 33737, "選択解除、すべて選択"},
        {{"表示(&V)", "編集画面(&E)"}, 33240, "ー面図/四面図の切り替え"},
        {{"設定(&S)"}, 33150, "編集画面の環境設定(&O)..."},
        {{"設定(&S)", "すべての設定"}, 33061, "初期化(&I)..."},
        {{"設定(&S)", "すべての設定"}, 33722, "読み込み...(&R)"},
        {{"設定(&S)", "すべての設定"}, 33720, "書き出し...(&W)"},
        {{"ヘルプ(&H)"}, 33136, "ヘルプの表示(&F)..."},
        {{"ヘルプ(&H)"}, 33647, "初めてお使いになる方へ..."},
        {{"ヘルプ(&H)"}, 57664, "本ソフトウェアの情報(&I)..."},
    };
    for (const auto& item : items) {
        QAction* found = menuItem(item.path, item.id);
        // This has to be an ASSERT, because the next line reads the text through the pointer.
        ASSERT_NE(found, nullptr) << item.id;
        EXPECT_EQ(found->text(), item.text) << item.id;
    }

    // Key and first line of the prompt.
    EXPECT_EQ(frame->action(32794)->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(frame->action(33150)->statusTip(), QStringLiteral("編集画面の各種設定を行います。"));
    // The environment sheet is on; the help pages (no address built in) open
    // the help shipped with the program.
    frame->updateCommandStates();
    EXPECT_TRUE(frame->action(33150)->isEnabled());
    EXPECT_TRUE(frame->action(33136)->isEnabled());
    EXPECT_TRUE(frame->action(33647)->isEnabled());
    EXPECT_TRUE(frame->action(57664)->isEnabled());
    // An id that no menu holds yields null, so callers have to test the result before using it.
    EXPECT_EQ(frame->action(12345), nullptr);
}

TEST_F(MainFrameTest, SixToolBarsWithTitlesNamesAndPlaces) {
    createFrame();
    const struct {
        QString title;
        Qt::ToolBarArea area;
    } bars[] = {
        {"メイン", Qt::TopToolBarArea},
        {"ユーティリティ", Qt::RightToolBarArea},
        {"図形の追加", Qt::LeftToolBarArea},
        {"三次元カーソル", Qt::LeftToolBarArea},
        {"マウスでの操作", Qt::BottomToolBarArea},
        {"履歴バー", Qt::TopToolBarArea},
    };
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        QToolBar* bar = frame->toolBar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle(), bars[i].title);
        EXPECT_EQ(frame->toolBarArea(bar), bars[i].area) << i;
        // QMainWindow saves and restores its bars by object name. An empty name, or one shared by
        // two bars, would keep a saved layout from finding the right bar, hence the uniqueness
        // check after the loop.
        EXPECT_FALSE(bar->objectName().isEmpty());
        names << bar->objectName();
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 6);
    // Valid indexes are 0 to 5; the first one past them gives null.
    EXPECT_EQ(frame->toolBar(6), nullptr);
    // Main left of history in one row; add-figure before the 3D cursor.
    EXPECT_LT(frame->toolBar(0)->x(), frame->toolBar(5)->x());
    // Equal y with a smaller x means the two bars share one row. The left-hand pair below is
    // tested the other way round, with equal x and a smaller y for one column.
    EXPECT_EQ(frame->toolBar(0)->y(), frame->toolBar(5)->y());
    EXPECT_EQ(frame->toolBar(2)->x(), frame->toolBar(3)->x());
    EXPECT_LT(frame->toolBar(2)->y(), frame->toolBar(3)->y());
    // The history starts empty; the mouse bar holds the mouse operations.
    EXPECT_TRUE(frame->toolBar(5)->actions().isEmpty());
    bool zoom = false;
    // Each button carries its command id in the action's data, which is how the tests tell buttons
    // apart without relying on their texts.
    for (QAction* button : frame->toolBar(4)->actions())
        zoom = zoom || button->data().toInt() == 32784;
    EXPECT_TRUE(zoom);
}

// Share of the icon's pixels that are drawn (not transparent) at 24 pixels.
double drawnShare(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(24, 24)).toImage();
    // A share of 0 fails the callers' lower bound of 0.05, so an icon that renders to nothing is
    // reported as a failed check and not as a division by zero below.
    if (image.isNull())
        return 0.0;
    int drawn = 0;
    // A pixel counts once its alpha exceeds 64 of 255, about a quarter, which leaves out faint
    // smoothed edges. The loops and the divisor use the image's own size, since on a scaled
    // display the pixmap can hold more than 24 by 24 pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    return double(drawn) / (image.width() * image.height());
}

TEST_F(MainFrameTest, EveryToolBarCommandShowsAnIconOfItsOwnWithItsTextAsToolTip) {
    createFrame();
    // Run a few commands so that the history bar has buttons too.
    frame->OnCommand(32794);
    frame->OnCommand(32790);
    // Counts the buttons really examined. Without the minimum of more than 80 at the end, bars
    // that came up empty would let the loop pass without checking anything.
    int checked = 0;
    for (int bar = 0; bar < 6; ++bar) {
        EXPECT_EQ(frame->toolBar(bar)->toolButtonStyle(), Qt::ToolButtonIconOnly) << bar;
        for (QAction* button : frame->toolBar(bar)->actions()) {
            // The history combo is a list, not a button (its own tests).
            if (button->isSeparator() || button->data().toInt() == 33587)
                continue;
            ++checked;
            const int id = button->data().toInt();
            // A path must be registered for the id and the icon must also load. The first check
            // names a command that was never given an icon, the second one whose icon object is
            // empty.
            EXPECT_FALSE(toolBarIconPath(id).isEmpty()) << "no icon of its own: " << id;
            EXPECT_FALSE(button->icon().isNull()) << id;
            // The SVG is rendered: a line icon covers some, not all, pixels.
            const double share = drawnShare(button->icon());
            // The lower bound catches a blank picture, the upper bound a filled square. At 24 by
            // 24 pixels, 576 in all, this asks for at least 29 and at most 460 drawn pixels.
            EXPECT_GT(share, 0.05) << id;
            EXPECT_LT(share, 0.8) << id;
            EXPECT_FALSE(button->toolTip().isEmpty()) << id;
            // Command texts join the status sentence and the short name with a line break, so a
            // break in the tool tip would mean the raw text was passed through unsplit.
            EXPECT_FALSE(button->toolTip().contains(u'\n')) << id;
        }
    }
    EXPECT_GT(checked, 80);
}

TEST_F(MainFrameTest, MenuCommandsThatReachTheHistoryBarShowIconsOfTheirOwn) {
    createFrame();
    // Delete, help, the tool windows, the exports, the animation's movie, the
    // subdivision surface from a mesh and its step, the boolean and the
    // environment settings: no tool bar shows them, but the history bar does
    // once they have run.
    const int ids[] = {32814, 33136, 33676, 32868, 33664, 33132, 32816, 32817, 32818,
                       32863, 33133, 33057, 33688, 33749, 33215, 32975, 33745, 33223,
                       33168, 33176, 33125, 33150};
    // The paths go into a set, where a repeated one adds nothing. Its size equals the number of
    // ids only if each command has a path different from all the others.
    QSet<QString> paths;
    for (int id : ids) {
        // The command must be in the registry and also have an action, because a registered
        // command can lack a menu entry.
        EXPECT_NE(frame->commands().find(id), nullptr) << id;
        EXPECT_NE(frame->action(id), nullptr) << "not in the menus: " << id;
        const QString path = toolBarIconPath(id);
        EXPECT_FALSE(path.isEmpty()) << "no icon of its own: " << id;
        paths.insert(path);
        const double share = drawnShare(toolBarIcon(id, false));
        EXPECT_GT(share, 0.05) << id;
        EXPECT_LT(share, 0.8) << id;
    }
    EXPECT_EQ(paths.size(), static_cast<qsizetype>(std::size(ids))) << "two share one icon";
}

TEST_F(MainFrameTest, RightToolBarStaysNarrow) {
    createFrame();
    QToolBar* utility = frame->toolBar(1);
    ASSERT_EQ(frame->toolBarArea(utility), Qt::RightToolBarArea);
    // Pending layout events have to run first, otherwise the width read below could still be the
    // one from before the bar was laid out.
    QApplication::processEvents();
    // Four icon buttons side by side or stacked: far narrower than the text
    // labels' 240 pixels.
    EXPECT_LE(utility->width(), 48);
    // The size hint is checked along with the real width, so a bar that wants more room but was
    // squeezed by the window does not pass.
    EXPECT_LE(utility->sizeHint().width(), 48);
}

// The sequence is: 40000 enters a nested loop, the timer sends 40001 from inside it, the routing
// ends the wait and puts 40001 off, 40000 returns, and 40001 runs once control is back in the
// event loop.
TEST_F(MainFrameTest, CommandDuringSelectionWaitEndsTheWaitThenRunsOnce) {
    createFrame();
    addCountingCommand(40001, u"後のコマンド\n後");
    Qx3DViewManager& manager = frame->viewManager();
    // Starts at -1 so that the 1 checked later can only come from the manager's result, copied
    // after the loop has ended.
    int waitResult = -1;
    std::vector<int> runsWhenWaitEnded;
    // A command that waits for a selection in a nested loop, as the
    // selection before a command does.
    frame->commands().add({40000, u"待つ", u"待つコマンド\n待つ", u"", "",
                           [&] {
                               manager.waitingForSelection = true;
                               QEventLoop loop;
                               // The manager gets a pointer to a loop on this stack frame, through
                               // which the routing can end the wait. It must be cleared before the
                               // handler returns, since the loop object is gone after that.
                               manager.selectionWaitLoop = &loop;
                               // A zero timer fires only once events are processed, that is inside
                               // exec(). A direct call here would send the command before the loop
                               // was running.
                               QTimer::singleShot(0, frame.get(), [&] { frame->OnCommand(40001); });
                               loop.exec();
                               manager.selectionWaitLoop = nullptr;
                               waitResult = manager.selectionWaitResult;
                               // Copies the list at the moment the wait ends. It must be empty
                               // then: 40001 may not run on top of the command that is still on
                               // the stack.
                               runsWhenWaitEnded = runs;
                           },
                           nullptr});
    EXPECT_TRUE(frame->OnCommand(40000));
    EXPECT_EQ(waitResult, 1);
    EXPECT_FALSE(manager.waitingForSelection);
    EXPECT_TRUE(runsWhenWaitEnded.empty());
    settle();
    // 40000 does not enter itself in this list, so a single 40001 means that the postponed command
    // ran exactly once.
    EXPECT_EQ(runs, std::vector<int>{40001});
    // Newest first: 40000 was recorded ahead of the command that interrupted it, although its
    // handler was still running when 40001 arrived.
    EXPECT_EQ(frame->historyCommands(), (std::vector<int>{40001, 40000}));
}

TEST_F(MainFrameTest, CommandsAreDroppedWhileDisabled) {
    createFrame();
    addCountingCommand(40000, u"a\nA");
    addCountingCommand(40001, u"b\nB");
    run(40000);
    frame->commandsEnabled = false;
    // OnCommand answers true for a dropped command too. The return value tells that the id was
    // dealt with, not that its handler ran, so the tests look at the list of runs instead.
    EXPECT_TRUE(frame->OnCommand(40001));
    frame->commandsEnabled = true;
    // The second way to block a command: the frame-wide flag is on again and only this id is
    // switched off.
    frame->enableCommand(40001, false);
    EXPECT_TRUE(frame->OnCommand(40001));
    EXPECT_EQ(runs, std::vector<int>{40000});
    EXPECT_EQ(frame->historyCommands(), std::vector<int>{40000});
    frame->enableCommand(40001, true);
    // Dropped commands are not kept for later. After two refused calls this one run adds a single
    // 40001.
    run(40001);
    EXPECT_EQ(runs, (std::vector<int>{40000, 40001}));
}

TEST_F(MainFrameTest, HistoryKeepsTwentyDistinctCommandsNewestFirst) {
    createFrame();
    // One command more than the history holds. Their short names end in A to U, so 41000 + i shows
    // the letter at position i.
    for (int i = 0; i < 21; ++i)
        addCountingCommand(41000 + i, u"説明\n短い名前" + std::u16string(1, char16_t(u'A' + i)));
    addCountingCommand(41100, u"何度も\n繰り返し");

    // A repeated command keeps one entry, so three runs leave a list of length one.
    for (int i = 0; i < 3; ++i)
        run(41100);
    EXPECT_EQ(frame->historyCommands(), std::vector<int>{41100});

    // After 41018 the list is full with 20 entries, 41100 being the oldest. 41019 pushes out 41100
    // and 41020 pushes out 41000, which leaves 41020 down to 41001.
    for (int i = 0; i < 21; ++i)
        run(41000 + i);
    std::vector<int> expected;
    for (int i = 20; i >= 1; --i)
        expected.push_back(41000 + i);
    EXPECT_EQ(frame->historyCommands(), expected);

    // Running an older one moves its button to the front.
    run(41005);
    ASSERT_EQ(frame->historyCommands().size(), 20u);
    EXPECT_EQ(frame->historyCommands().front(), 41005);
    const QList<QAction*> buttons = frame->toolBar(5)->actions();
    ASSERT_EQ(buttons.size(), 20);
    EXPECT_EQ(buttons.front()->text(), QStringLiteral("短い名前F"));
    EXPECT_EQ(buttons.front()->data().toInt(), 41005);
    // A history button runs its command.
    runs.clear();
    // Index 1 is 41020, which was at the front until 41005 moved ahead of it.
    buttons[1]->trigger();
    EXPECT_EQ(runs, std::vector<int>{41020});
}

TEST_F(MainFrameTest, ExcludedCommandsAndCommandsWithoutShortNameAreNotRecorded) {
    createFrame();
    for (int id : {32832, 32833, 57616, 57631})
        addCountingCommand(id, u"除外\n除外");
    addCountingCommand(40002, u"");
    addCountingCommand(40003, u"改行なしの説明");
    // All five still have to run; being left out of the history must not keep a command from its
    // handler. 40002 is left out for its empty text, the others for their ids.
    for (int id : {32832, 32833, 57616, 57631, 40002})
        run(id);
    EXPECT_EQ(runs, (std::vector<int>{32832, 32833, 57616, 57631, 40002}));
    EXPECT_TRUE(frame->historyCommands().empty());
    EXPECT_TRUE(frame->toolBar(5)->actions().isEmpty());
    // Without a line break the text is a status-bar sentence: the menu text
    // names the button.
    run(40003);
    ASSERT_EQ(frame->toolBar(5)->actions().size(), 1);
    EXPECT_EQ(frame->toolBar(5)->actions().front()->text(), QStringLiteral("テスト"));
}

TEST_F(MainFrameTest, MenuActionsRouteThroughTheDispatch) {
    createFrame();
    // 57600 New on an unmodified document: runs, recorded in the history.
    frame->action(57600)->trigger();
    EXPECT_EQ(frame->historyCommands(), std::vector<int>{57600});
    frame->commandsEnabled = false;
    frame->action(57634)->trigger();
    EXPECT_EQ(frame->historyCommands(), std::vector<int>{57600});
}

TEST_F(MainFrameTest, CommandsRegisteredLaterJoinOnTheNextUpdate) {
    createFrame();
    addCountingCommand(40010, u"後から来たコマンド\n後から");
    frame->commands().add({40011, u"キー付き(&K)", u"キー付き\nキー", u"", "Ctrl+Shift+L",
                           [this] { runs.push_back(40011); }, nullptr});
    // Adding to the registry creates no action by itself; that happens in updateCommandStates.
    // Code that registers a command late has to wait for an update before it asks for the action.
    EXPECT_EQ(frame->action(40010), nullptr);
    frame->updateCommandStates();
    ASSERT_NE(frame->action(40010), nullptr);
    ASSERT_NE(frame->action(40011), nullptr);
    EXPECT_EQ(frame->action(40011)->statusTip(), QStringLiteral("キー付き"));
    // The key text given at registration must also reach the accelerator table, which is separate
    // from the action's own shortcut. Both roads have to lead to the same id.
    const std::optional<int> command = frameAcceleratorTable().find(
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L));
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, 40011);
    frame->action(40011)->trigger();
    EXPECT_EQ(runs, std::vector<int>{40011});
}

// ---- Shortcuts ---------------------------------------------------------------------------

class MainFrameShortcutExclusiveDisplayTest : public MainFrameTest {
protected:
    void SetUp() override {
        createFrame();
        // Registers 33737 with the counting handler. The menus hold this command already and its
        // key is a plain A, a letter that can also be typed into an edit field.
        addCountingCommand(33737, u"選択解除、すべて選択\n選択解除");
        dock = new QDockWidget(QStringLiteral("テスト"), frame.get());
        // One holder carries both focus targets, the numeric edit and an ordinary button, so
        // moving the focus between them never leaves the frame's window.
        auto* holder = new QWidget(dock);
        edit = new Qx3DViewInputEdit(holder);
        button = new QPushButton(QStringLiteral("ボタン"), holder);
        edit->move(0, 0);
        button->move(0, 40);
        dock->setWidget(holder);
        frame->addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->show();
        connectControlsHooks();
        // The shortcuts follow the keyboard focus: the frame must be the active window.
        EXPECT_TRUE(activateWindowForTest(frame.get()));
        settle();
    }
    // The flag lives in the application state, which outlasts the frame. A test that ends with it
    // off would silence the shortcuts in the tests after it.
    void TearDown() override { applicationState().acceleratorEnabled = true; }

    void focusOn(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        settle();
    }

    // Plain references, not owners: the frame is the dock's parent, and the dock's content widget
    // is the parent of the edit and the button, so they go with the frame.
    QDockWidget* dock = nullptr;
    Qx3DViewInputEdit* edit = nullptr;
    QPushButton* button = nullptr;
};

// Sees the key presses that reach a widget.
class KeyRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets the event travel on to the widget. The recorder only watches, so
        // the key is handled as it would be without it.
        return false;
    }
    std::vector<int> keys;
};

TEST_F(MainFrameShortcutExclusiveDisplayTest, KeyInNumericEditReachesTheEditNotTheCommand) {
    KeyRecorder recorder;
    edit->installEventFilter(&recorder);
    focusOn(edit);
    ASSERT_TRUE(edit->hasFocus());
    // Moving the focus into the edit is what turns the flag off; the test never sets it. Further
    // down the button's focus has to turn it on again.
    EXPECT_FALSE(applicationState().acceleratorEnabled);
    // The key goes to whichever widget has the focus, as a real key press would, and not straight
    // to the edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    settle();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(recorder.keys, std::vector<int>{Qt::Key_A});

    // Elsewhere in the window the key runs the command.
    focusOn(button);
    EXPECT_TRUE(applicationState().acceleratorEnabled);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    settle();
    EXPECT_EQ(runs, std::vector<int>{33737});
}

TEST_F(MainFrameShortcutExclusiveDisplayTest, ShortcutsAreIgnoredWhileTheAcceleratorFlagIsOff) {
    focusOn(button);
    // Switched off by hand while the button keeps the focus, to show that the flag alone decides,
    // whatever widget is focused.
    applicationState().acceleratorEnabled = false;
    QTest::keyClick(button, Qt::Key_A);
    settle();
    EXPECT_TRUE(runs.empty());
    applicationState().acceleratorEnabled = true;
    // The same key on the same widget now runs the command once, so the press made while the flag
    // was off was dropped and not stored.
    QTest::keyClick(button, Qt::Key_A);
    settle();
    EXPECT_EQ(runs, std::vector<int>{33737});
}

// The modeless dialogs' table, which needs no keyboard focus.
class MainFrameAcceleratorTableTest : public MainFrameTest {
protected:
    void SetUp() override {
        createFrame();
        addCountingCommand(33737, u"選択解除、すべて選択\n選択解除");
    }
};

TEST_F(MainFrameAcceleratorTableTest, ModelessDialogTableIsFilledFromTheRegistry) {
    const std::optional<int> command =
        frameAcceleratorTable().find(QKeyCombination(Qt::ControlModifier, Qt::Key_A));
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, 32794);
    // The table calls the frame through this member, which can be unset, so it is tested before
    // the call below.
    ASSERT_TRUE(frameAcceleratorTable().runCommand);
    frameAcceleratorTable().runCommand(33737);
    EXPECT_EQ(runs, std::vector<int>{33737});
    // A command started through the table is recorded like one from a menu, which shows that it
    // takes the same routing.
    EXPECT_EQ(frame->historyCommands(), std::vector<int>{33737});
}

// ---- Status bar ----------------------------------------------------------------------------

TEST_F(MainFrameTest, IdleMessageIsTheCurrentOperationsHelpText) {
    createFrame();
    std::u16string help;
    frame->viewManager().currentInteractionHandler()->getHelpText(help);
    frame->showIdleMessage();
    // The expected text is built from the operation's own help and then sent through the word
    // exchange, because the frame applies the exchange to whatever it shows.
    EXPECT_EQ(frame->statusMessage(), QString::fromStdU16String(swapMouseButtonWords(help)));

    // The frame exists already when the option changes, so the next message must follow the new
    // value: the option is read for each message and not remembered from creation.
    getApplicationOptions().exchangeRightAndMiddleButton = true;
    frame->setStatusMessage(u"右クリックで終了");
    EXPECT_EQ(frame->statusMessage(), QStringLiteral("中クリックで終了"));
    // The view manager's help texts take the same road.
    frame->viewManager().setInteractionHandler(0);
    // The help is read again after the handler was set. The status bar must show it without any
    // call to showIdleMessage.
    frame->viewManager().currentInteractionHandler()->getHelpText(help);
    EXPECT_EQ(frame->statusMessage(), QString::fromStdU16String(swapMouseButtonWords(help)));
}

// What an operation asks of the frame through the view manager: its help
// text when it starts (mouse-button words exchanged with the option on) and
// commands switched off while it runs.
TEST_F(MainFrameTest, OperationsReachTheStatusBarAndTheCommandsThroughTheViewManager) {
    createFrame();
    addCountingCommand(40000, u"a\nA");
    struct HelpOperation : QxInteractionHandler {
        void getHelpText(std::u16string& text) override { text = u"右クリック：終了します。"; }
    };
    getApplicationOptions().exchangeRightAndMiddleButton = true;
    // Works through the services interface that operations are given, so the calls below cover
    // that road and not the frame's own methods.
    QxViewManagerServices& services = frame->viewManager();
    // The operation is handed over as a factory and built by the manager. Starting it is enough to
    // show its help; the test sends no message itself.
    ASSERT_TRUE(services.startInteraction(17, [] { return std::make_unique<HelpOperation>(); }));
    EXPECT_EQ(frame->statusMessage(), QStringLiteral("中クリック：終了します。"));

    services.enableCommand(40000, false);
    EXPECT_TRUE(frame->OnCommand(40000));
    EXPECT_TRUE(runs.empty());
    services.enableCommand(40000, true);
    run(40000);
    EXPECT_EQ(runs, std::vector<int>{40000});
}

TEST_F(MainFrameTest, CoordinatePanesShowThePointUnderTheMouse) {
    createFrame();
    EXPECT_TRUE(frame->coordinateText(0).isEmpty());
    Qx3DView* view = frame->viewManager().getMainView();
    ASSERT_NE(view, nullptr);
    view->showStatusCoordinates(view->width() / 2, view->height() / 3);
    // The anchored patterns ask for exactly four decimals and allow a minus sign: X:-12.5000
    // matches, X:12.5 and X: 12.5000 do not.
    const QRegularExpression pattern[3] = {QRegularExpression("^X:-?\\d+\\.\\d{4}$"),
                                           QRegularExpression("^Y:-?\\d+\\.\\d{4}$"),
                                           QRegularExpression("^Z:-?\\d+\\.\\d{4}$")};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pattern[i].match(frame->coordinateText(i)).hasMatch())
            << frame->coordinateText(i).toStdString();
    EXPECT_TRUE(frame->coordinateText(3).isEmpty());
    // Each pane is at least as wide as 17 blanks.
    const int width = frame->fontMetrics().horizontalAdvance(QString(17, QLatin1Char(' ')));
    for (QLabel* pane :
         frame->statusBar()->findChildren<QLabel*>(QRegularExpression("^CoordinatePane10[1-3]$")))
        EXPECT_GE(pane->minimumWidth(), width);
}

// ---- Auto-save --------------------------------------------------------------------------------

// An operation that forbids the automatic save.
class NoAutoSaveOperation : public QxInteractionHandler {
public:
    bool isAutoSaveAllowed() override { return false; }
    void getHelpText(std::u16string& text) override { text = u"保存しない操作"; }
};

class MainFrameAutoSaveTest : public MainFrameTest {
protected:
    void SetUp() override {
        createFrame();
        QxApplicationOptions& options = getApplicationOptions();
        options.autoSaveEnabled = true;
        options.autoSaveInterval = 15;
        options.autoSaveFileNumber = 3;
        // The minute counter belongs to the application object and not to the frame, so it is set
        // to zero for the tick counts below to start from a known value.
        app->autoSaveMinuteCount = 0;
        document->setDocumentWriter([this](const std::string& path) {
            // The message is recorded before a failure is thrown, so the length of this list
            // counts every attempt to write, the failed ones included.
            statusWhileWriting.push_back(frame->statusMessage());
            // The two kinds of failure end differently in the status bar: the program's own
            // exception shows its message, while any other one is replaced by a general text and
            // its "disk full" is not shown.
            if (failure == Failure::program)
                throw QxException<int>(u"ディスクがいっぱいです。", 1);
            if (failure == Failure::other)
                throw std::runtime_error("disk full");
            std::ofstream(path) << "kme";
        });
    }

    // Ticks `n` times.
    void tick(int n) {
        // Calls the tick handler directly, so fifteen counted minutes pass at once and without the
        // real timer.
        for (int i = 0; i < n; ++i)
            frame->onAutoSaveTick();
    }

    QString idleText() {
        std::u16string help;
        frame->viewManager().currentInteractionHandler()->getHelpText(help);
        return QString::fromStdU16String(swapMouseButtonWords(help));
    }

    enum class Failure { none, program, other };
    std::vector<QString> statusWhileWriting;
    Failure failure = Failure::none;
};

TEST_F(MainFrameAutoSaveTest, FirstSaveComesOnTheFifteenthAllowedTick) {
    tick(14);
    EXPECT_TRUE(statusWhileWriting.empty());
    EXPECT_EQ(app->autoSaveMinuteCount, 14);
    // Ticks while the operation forbids saving are not counted.
    Qx3DViewManager& manager = frame->viewManager();
    // Replaces the running operation with one that refuses saving. The count must hold at 14
    // through these ticks, neither rising nor falling back to zero, so that one allowed tick is
    // enough afterwards.
    manager.currentOperation = std::make_unique<NoAutoSaveOperation>();
    tick(5);
    EXPECT_EQ(app->autoSaveMinuteCount, 14);
    EXPECT_TRUE(statusWhileWriting.empty());
    manager.installDefaultInteraction();

    tick(1);
    ASSERT_EQ(statusWhileWriting.size(), 1u);
    // Taken from inside the writer, so the notice was already up while the file was being written.
    // By the time tick returns, the operation's help text is back.
    EXPECT_EQ(statusWhileWriting.front(), QStringLiteral("自動保存中..."));
    EXPECT_EQ(app->autoSaveMinuteCount, 0);
    EXPECT_EQ(frame->statusMessage(), idleText());
    EXPECT_FALSE(document->isModified());
}

// The open's progress window lets the timer tick over a half-read document:
// those ticks neither count nor save.
TEST_F(MainFrameAutoSaveTest, TicksWhileALoadRunsAreSkipped) {
    getApplicationOptions().autoSaveInterval = 0; // every counted tick saves
    document->setLoadRunning(true);
    tick(3);
    EXPECT_EQ(app->autoSaveMinuteCount, 0);
    EXPECT_TRUE(statusWhileWriting.empty());
    document->setLoadRunning(false);
    // One tick gives one save: the three skipped during the load are not made up for.
    tick(1);
    EXPECT_EQ(statusWhileWriting.size(), 1u);
}

TEST_F(MainFrameAutoSaveTest, OffOrIntervalZeroOrNegative) {
    getApplicationOptions().autoSaveEnabled = false;
    // With the option off the counter stands still as well, so switching it on later starts a full
    // interval.
    tick(20);
    EXPECT_EQ(app->autoSaveMinuteCount, 0);
    EXPECT_TRUE(statusWhileWriting.empty());
    getApplicationOptions().autoSaveEnabled = true;
    // Unsigned comparison: 0 saves on every tick, a negative interval never.
    getApplicationOptions().autoSaveInterval = 0;
    tick(2);
    EXPECT_EQ(statusWhileWriting.size(), 2u);
    // Taken as unsigned, -1 becomes the largest value of its type, which a count of 20 does not
    // come near.
    getApplicationOptions().autoSaveInterval = -1;
    tick(20);
    EXPECT_EQ(statusWhileWriting.size(), 2u);
}

TEST_F(MainFrameAutoSaveTest, FailureStaysInTheStatusBarAndTheNextTryIsAFullIntervalLater) {
    const struct {
        Failure failure;
        QString message;
    } cases[] = {
        {Failure::program, QStringLiteral("ディスクがいっぱいです。")},
        {Failure::other, QStringLiteral("自動保存に失敗しました。")},
    };
    // Counts the boxes over both rounds. The increment inside the check asks for exactly one new
    // box per failure.
    std::size_t boxes = 0;
    for (const auto& c : cases) {
        statusWhileWriting.clear();
        failure = c.failure;
        tick(15);
        ASSERT_EQ(statusWhileWriting.size(), 1u);
        EXPECT_EQ(frame->statusMessage(), c.message);
        // The first failure after a working save is also told in a box.
        ASSERT_EQ(prompts->errors.size(), ++boxes);
        EXPECT_EQ(prompts->errors.back(),
                  u"自動保存が行えません。文書は自動保存されていません。\n" + c.message.toStdU16String());
        // The next write may succeed. It must not come early: the failed attempt set the counter
        // back too, so 14 ticks bring nothing and the fifteenth saves. That success also makes the
        // failure in the following round a first one again, which earns its own box.
        failure = Failure::none;
        tick(14);
        EXPECT_EQ(statusWhileWriting.size(), 1u);
        tick(1);
        EXPECT_EQ(statusWhileWriting.size(), 2u);
        EXPECT_EQ(frame->statusMessage(), idleText());
    }
}

TEST_F(MainFrameAutoSaveTest, TimerStartsAndStops) {
    // Auto-save is on by default: the new frame's timer runs.
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
    frame->killAutoSaveTimer();
    EXPECT_FALSE(frame->isAutoSaveTimerRunning());
    // Starting again after a stop has to work on the same frame.
    frame->startAutoSaveTimer();
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
}

TEST_F(MainFrameTest, NoTimerWhileAutoSaveIsOff) {
    // Set before the frame is created, because the frame decides at creation whether to start the
    // timer. The auto-save fixture would be too late for this, as its SetUp has already built the
    // frame.
    getApplicationOptions().autoSaveEnabled = false;
    createFrame();
    EXPECT_FALSE(frame->isAutoSaveTimerRunning());
}

} // namespace
