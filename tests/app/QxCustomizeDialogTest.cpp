// The customisation dialog on the real main window: its pages, the bars it
// edits, the keyboard page with the shortcut file and the list of keys.

#include "app/QxFrameAccelerators.h"
#include "app/QxFrameCustomization.h"
#include "app/QxFrameShortcuts.h"
#include "app/QxMFCToolBarsKeyboardPropertyPage.h"
#include "app/QxProfile.h"
#include "app/QxToolBarsCustomizeDialog.h"
#include "tests/app/end_to_end_support.h"
#include "tests/support/file_size_cap.h"
#include "tests/app/main_frame_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

constexpr int newCommand = 57600;  // Ctrl+N
constexpr int undoCommand = 32832; // Ctrl+Z
constexpr int aboutCommand = 57664;

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, which also differs from the content a test expects to find.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CustomizeDialog : public MainFrameFixture {
protected:
    // Goes through the frame's command handler, as a menu choice would, and then looks the dialog
    // up among the frame's children. The pointer is stored as well, so that a test can see later
    // whether the dialog is gone.
    QxToolBarsCustomizeDialog& open() {
        frame->OnCommand(customizeCommandId);
        settle();
        dialog = frame->findChild<QxToolBarsCustomizeDialog*>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // The keyboard page with scripted prompts.
    QxMFCToolBarsKeyboardPropertyPage& keyboard() {
        QxMFCToolBarsKeyboardPropertyPage& page = *open().keyboardPage();
        // The prompts read the fixture's members when they are called, not now. A test can
        // therefore set chosenPath after getting the page, as long as it does so before saving or
        // loading.
        page.prompts.chooseFile = [this](bool forSave, const QString& folder) {
            chosenFolders.push_back(folder);
            savesAsked.push_back(forSave);
            return chosenPath;
        };
        // Every question is answered with yes and written down, so a test that expects a question
        // has to look at the list.
        page.prompts.askYesNo = [this](const QString& question) {
            questions.push_back(question);
            return true;
        };
        page.prompts.showMessage = [this](const QString& message) { messages.push_back(message); };
        return page;
    }

    // Assigns a key the way a user does: category, command, new key, assign. The last category is
    // the list of all commands, so any command can be found without knowing its own category. The
    // command is checked before the key is set, since otherwise the key could land on another one.
    void assign(QxMFCToolBarsKeyboardPropertyPage& page, int command, const char* key) {
        page.selectCategory(static_cast<int>(page.categories().size()) - 1);
        page.selectCommand(command);
        ASSERT_EQ(page.selectedCommand(), command);
        page.setNewKey(QKeySequence(QString::fromLatin1(key)));
        page.assignKey();
    }

    // A profile of the test's own.
    endToEnd::ScopedEnvironment config{"XDG_CONFIG_HOME", root.file("config")};
    // A QPointer turns null when the dialog is destroyed, which lets a test check the deletion
    // without touching freed memory.
    QPointer<QxToolBarsCustomizeDialog> dialog;
    QString chosenPath;
    std::vector<QString> chosenFolders;
    std::vector<bool> savesAsked;
    std::vector<QString> questions;
    std::vector<QString> messages;
};

TEST_F(CustomizeDialog, OpensModelessWithItsPagesAndIsDeletedOnClose) {
    createFrame();
    QxToolBarsCustomizeDialog& opened = open();
    EXPECT_FALSE(opened.isModal());
    EXPECT_TRUE(opened.isVisible());
    QStringList titles;
    for (int i = 0; i < opened.pages()->count(); ++i)
        titles << opened.pages()->tabText(i);
    EXPECT_EQ(titles, QStringList({QStringLiteral("ツール バー"), QStringLiteral("コマンド"),
                                   QStringLiteral("キーボード"), QStringLiteral("メニュー"),
                                   QStringLiteral("オプション")}));
    // A second 135 raises the same dialog.
    frame->OnCommand(customizeCommandId);
    // The count covers all dialogs below the frame, so a second one made by the repeated command
    // would show here even if it were hidden.
    EXPECT_EQ(frame->findChildren<QxToolBarsCustomizeDialog*>().size(), 1);
    opened.close();
    // Deferred deletion waits for an event that no running loop delivers here. Sending it by hand
    // makes the deletion happen before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(CustomizeDialog, KeyboardAndMenuPagesCarryTheirLabelsAgainOnEachOpening) {
    createFrame();
    // The second round works on a newly built dialog, because the first is closed and deleted at
    // the end of its round.
    for (int opening = 0; opening < 2; ++opening) {
        QxToolBarsCustomizeDialog& opened = open();
        const auto* label = opened.findChild<QLabel*>(QStringLiteral("currentKeysLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("現在のショートカット キー(&U):"));
        // Only the frame's table is edited: no table choice.
        EXPECT_EQ(opened.findChild<QWidget*>(QStringLiteral("16642")), nullptr);
        EXPECT_EQ(opened.findChild<QWidget*>(QStringLiteral("16526")), nullptr);
        EXPECT_EQ(opened.findChild<QLabel*>(QStringLiteral("showMenusLabel"))->text(),
                  QStringLiteral("メニューの表示"));
        EXPECT_EQ(opened.findChild<QGroupBox*>(QStringLiteral("frameMenus"))->title(),
                  QStringLiteral("既定のメニュー"));
        EXPECT_EQ(opened.findChild<QGroupBox*>(QStringLiteral("otherMenus"))->title(),
                  QStringLiteral("その他メニュー"));
        EXPECT_EQ(opened.findChild<QComboBox*>(QStringLiteral("contextMenu"))->itemText(0),
                  QStringLiteral("右クリックメニュー"));
        opened.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CustomizeDialog, TheMainBarHasTheCustomiseButton) {
    createFrame();
    const auto ids = QxFrameToolBars::of(*frame)->contents(frame->toolBar(0));
    EXPECT_NE(std::find(ids.begin(), ids.end(), customizeCommandId), ids.end());
}

TEST_F(CustomizeDialog, UserBarsUpToTenEachWithTheCustomiseButtonKeptInTheProfile) {
    createFrame();
    QxToolBarsCustomizeDialog& opened = open();
    int asked = 0;
    // The counter rises only when a name is asked for, giving バー1, バー2 and so on. Its final value
    // thus tells how many prompts there were, apart from how many bars exist.
    opened.askBarName = [&asked](const QString&) {
        return QStringLiteral("バー%1").arg(++asked);
    };
    for (int i = 0; i < maxUserToolBars + 1; ++i)
        opened.newToolBar();
    QxFrameToolBars& bars = *QxFrameToolBars::of(*frame);
    ASSERT_EQ(bars.userToolBars().size(), static_cast<std::size_t>(maxUserToolBars));
    EXPECT_EQ(asked, maxUserToolBars); // the eleventh is not even asked for
    for (QToolBar* bar : bars.userToolBars())
        EXPECT_EQ(bars.contents(bar), std::vector<int>{customizeCommandId});

    QToolBar* first = bars.userToolBars()[0];
    opened.selectToolBar(first);
    opened.askBarName = [](const QString&) { return QStringLiteral("私のバー"); };
    opened.renameToolBar();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("私のバー"));
    EXPECT_TRUE(bars.addCommand(first, aboutCommand));
    // The second bar is deleted and not the first, so the renamed bar keeps its place at index 0
    // and can be found there again after the restart.
    opened.selectToolBar(bars.userToolBars()[1]);
    opened.deleteToolBar();
    EXPECT_EQ(bars.userToolBars().size(), static_cast<std::size_t>(maxUserToolBars - 1));

    // A new frame restores the bars from the profile.
    frame.reset();
    createFrame();
    QxFrameToolBars& restored = *QxFrameToolBars::of(*frame);
    ASSERT_EQ(restored.userToolBars().size(), static_cast<std::size_t>(maxUserToolBars - 1));
    EXPECT_EQ(restored.userToolBars()[0]->windowTitle(), QStringLiteral("私のバー"));
    // The order counts: the customise button came with the new bar, and the added command follows
    // it.
    EXPECT_EQ(restored.contents(restored.userToolBars()[0]),
              (std::vector<int>{customizeCommandId, aboutCommand}));
}

TEST_F(CustomizeDialog, CommandsGoOnBarsAndOffAgainAndUnknownIdsAreSkippedOnLoad) {
    createFrame();
    QxFrameToolBars& bars = *QxFrameToolBars::of(*frame);
    QToolBar* utility = frame->toolBar(1);
    // Taken before any change, this list serves twice: as the base of the expected restored
    // contents and as the result expected from the reset.
    const std::vector<int> before = bars.contents(utility);
    ASSERT_TRUE(bars.addCommand(utility, aboutCommand));
    EXPECT_EQ(bars.contents(utility).back(), aboutCommand);
    EXPECT_FALSE(bars.addCommand(utility, 4242)); // no such command

    // An id that is no longer registered is skipped when the profile is read.
    {
        auto profile = openProfile();
        QStringList ids;
        for (int id : bars.contents(utility))
            ids << QString::number(id);
        // The unknown id goes last in the comma-separated list, behind 57664. Loading should drop
        // 4242 alone and keep everything in front of it, so the expected list is the first
        // contents plus 57664.
        ids << QStringLiteral("4242");
        profile->setValue(QStringLiteral("Customization/ToolBars/") + utility->objectName(),
                          ids.join(QLatin1Char(',')));
    }
    frame.reset();
    createFrame();
    QxFrameToolBars& restored = *QxFrameToolBars::of(*frame);
    std::vector<int> expected = before;
    expected.push_back(aboutCommand);
    EXPECT_EQ(restored.contents(frame->toolBar(1)), expected);

    // Reset brings back the first contents.
    restored.resetToolBar(frame->toolBar(1));
    EXPECT_EQ(restored.contents(frame->toolBar(1)), before);
}

TEST_F(CustomizeDialog, TheHistoryComboCannotBeMovedRemovedOrCopied) {
    createFrame();
    QToolBar* mainBar = frame->toolBar(0);
    auto* combo = new QWidgetAction(mainBar);
    combo->setDefaultWidget(new QComboBox);
    combo->setData(historyComboCommandId);
    // insertAction() puts the combo in front of the action now at index 1, so the combo takes
    // index 1 itself. The row chosen on the command page further down relies on that position.
    mainBar->insertAction(mainBar->actions().value(1), combo);
    QxFrameToolBars& bars = *QxFrameToolBars::of(*frame);

    EXPECT_FALSE(bars.removeButton(mainBar, combo));
    EXPECT_FALSE(bars.addCommand(frame->toolBar(1), historyComboCommandId));
    // A command may be listed in several categories, so each list is searched; one entry would be
    // enough to let the user copy the combo to a bar.
    for (const QxCustomizeCategory& category : customizeCategories(*frame))
        EXPECT_EQ(std::count(category.commands.begin(), category.commands.end(),
                             historyComboCommandId),
                  0)
            << category.name.toStdString();

    // Through the command page too.
    QxToolBarsCustomizeDialog& opened = open();
    opened.setTargetToolBar(mainBar);
    auto* list = opened.findChild<QListWidget*>(QStringLiteral("buttonList"));
    list->setCurrentRow(1);
    EXPECT_FALSE(opened.removeSelectedButton());
    EXPECT_TRUE(mainBar->actions().contains(combo));

    // Resetting the main bar keeps the combo (with its history) and asks its
    // owner to put a fresh one on the bar.
    int recreated = 0;
    historyComboRecreator() = [&recreated](CMainFrame&, QToolBar&) { ++recreated; };
    bars.resetToolBar(mainBar);
    // The hook is cleared straight after use because its lambda refers to a local counter that
    // ends with this test.
    historyComboRecreator() = nullptr;
    EXPECT_EQ(recreated, 1);
    EXPECT_TRUE(mainBar->actions().contains(combo));
}

TEST_F(CustomizeDialog, AssignedKeysReachTheActionsTheDialogTableAndTheProfile) {
    createFrame();
    QxMFCToolBarsKeyboardPropertyPage& page = keyboard();
    assign(page, aboutCommand, "Ctrl+Shift+F1");
    const QKeySequence key(QStringLiteral("Ctrl+Shift+F1"));
    EXPECT_TRUE(frame->action(aboutCommand)->shortcuts().contains(key));
    // The table is searched by a single key combination, so the first one of the sequence is
    // passed. Action and table are checked separately, since a key could reach one and not the
    // other.
    EXPECT_EQ(frameAcceleratorTable().find(key[0]), aboutCommand);

    // Taking a key from another command moves it.
    assign(page, aboutCommand, "Ctrl+N");
    // A key belongs to one command after an assignment on the page, so New is left without its
    // shortcut. Ctrl+Shift+F1 stays with the about command, as the check after the restart shows.
    EXPECT_TRUE(frame->action(newCommand)->shortcut().isEmpty());
    EXPECT_EQ(frameAcceleratorTable().find(QKeySequence(QStringLiteral("Ctrl+N"))[0]),
              aboutCommand);

    // Kept for the next frame.
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.reset();
    createFrame();
    EXPECT_TRUE(frame->action(aboutCommand)->shortcuts().contains(key));
    EXPECT_TRUE(frame->action(newCommand)->shortcut().isEmpty());

    // Reset all restores the registry's keys, after the question.
    QxMFCToolBarsKeyboardPropertyPage& again = keyboard();
    again.resetAll();
    // The list covers the whole test, so a count of one also shows that taking Ctrl+N from New
    // raised no question of its own.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], QString::fromUtf16(QxKeyboardPageTexts::resetAllQuestion));
    EXPECT_TRUE(frame->action(aboutCommand)->shortcuts().isEmpty());
    EXPECT_EQ(frame->action(newCommand)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    // After the reset no shortcut list is stored at all; the default keys are not written out as
    // if they were the user's.
    EXPECT_FALSE(openProfile()->contains(QStringLiteral("Customization/Shortcuts/size")));
}

TEST_F(CustomizeDialog, NewKeyShowsTheCommandItIsAssignedTo) {
    createFrame();
    QxMFCToolBarsKeyboardPropertyPage& page = keyboard();
    auto* assignedTo = page.findChild<QLabel*>(QStringLiteral("16527"));
    // Setting the new key is enough to update the label. Nothing is assigned in this test, so both
    // texts describe the table as it was.
    page.setNewKey(QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(assignedTo->text(), customizeCommandName(*frame, undoCommand));
    page.setNewKey(QKeySequence(QStringLiteral("Ctrl+Alt+F12")));
    EXPECT_EQ(assignedTo->text(), QString::fromUtf16(QxKeyboardPageTexts::notAssigned));
}

TEST_F(CustomizeDialog, SavedFileLoadsBackTheSameAssignmentsAndRemembersTheFolder) {
    createFrame();
    QxMFCToolBarsKeyboardPropertyPage& page = keyboard();
    // The plus sign is both a key and the separator in the text of a shortcut, which makes Ctrl++
    // a good trial for writing and reading back.
    assign(page, aboutCommand, "Ctrl++");
    assign(page, aboutCommand, "Alt+F1");
    const std::vector<QxShortcutAssignment> saved = page.accelerators();
    const QString cwd = QDir::currentPath();
    chosenPath = QString::fromStdString(root.file("keys.xml"));
    page.saveToFile();
    EXPECT_TRUE(messages.empty());

    // The elements follow the category lists (the all-commands list is last).
    const auto pairs = readShortcutFile(root.file("keys.xml"));
    ASSERT_TRUE(pairs);
    // The result holds indices into saved, in the order of the file. If it began with 5, the first
    // element of the file would have to describe saved[5].
    const auto order = shortcutSaveOrder(saved, page.categoryCommands(),
                                         [&page](int id) { return page.hasCommandName(id); });
    ASSERT_EQ(pairs->size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ((*pairs)[i].id, std::to_string(saved[order[i]].command));
        EXPECT_EQ((*pairs)[i].key, saved[order[i]].key);
    }

    // The table is put back to its defaults first, and the check below makes sure that this
    // changed it. Otherwise a load that did nothing would pass.
    page.resetAll();
    ASSERT_NE(page.accelerators(), saved);
    page.loadFromFile();
    std::vector<QxShortcutAssignment> loaded = page.accelerators();
    std::vector<QxShortcutAssignment> expected;
    // Loading keeps the order of the file, not the order from before saving, so the expected list
    // is rearranged the same way before comparing.
    for (std::size_t index : order)
        expected.push_back(saved[index]);
    EXPECT_EQ(loaded, expected);
    EXPECT_TRUE(frame->action(aboutCommand)->shortcuts().contains(
        QKeySequence(QStringLiteral("Ctrl++"))));

    // The working directory is left alone; the next dialog opens in the folder.
    EXPECT_EQ(QDir::currentPath(), cwd);
    // The last folder recorded is the one offered by the load prompt. It comes from the earlier
    // save, whose file lay directly in the root folder.
    EXPECT_EQ(chosenFolders.back(), QString::fromStdString(root.path()));
    EXPECT_EQ(QxMFCToolBarsKeyboardPropertyPage::lastFolder(), QString::fromStdString(root.path()));
}

TEST_F(CustomizeDialog, LoadedFilesEmptyKeepOrChangeNothing) {
    createFrame();
    QxMFCToolBarsKeyboardPropertyPage& page = keyboard();
    // The temporary stream is closed at the end of its statement, so the file is complete before a
    // load reads it.
    const auto write = [this](const std::string& text) {
        std::ofstream(root.file("in.xml"), std::ios::binary) << text;
        chosenPath = QString::fromStdString(root.file("in.xml"));
    };
    const std::vector<QxShortcutAssignment> before = page.accelerators();
    ASSERT_FALSE(before.empty());

    // Well-formed text under a different root element changes nothing, although the entry inside
    // looks valid. The text that is no XML at all must leave the table alone in the same way.
    write("<Other><Shortcuts><Shortcut id=\"57664\" key=\"F5\"/></Shortcuts></Other>");
    page.loadFromFile();
    EXPECT_EQ(page.accelerators(), before);
    write("no xml");
    page.loadFromFile();
    EXPECT_EQ(page.accelerators(), before);

    // Two commands on one key: both kept.
    write("<KalvenModeller><Shortcuts><Shortcut id=\"57664\" key=\"F5\"/>"
          "<Shortcut id=\"57600\" key=\"F5\"/><Shortcut id=\"57600\" key=\"CTRL+a\"/>"
          "</Shortcuts></KalvenModeller>");
    page.loadFromFile();
    // Loading does not move a shared key as assigning on the page does. It also replaces the whole
    // table, keeps the file's order and turns CTRL+a into the form Ctrl+A.
    EXPECT_EQ(page.accelerators(),
              (std::vector<QxShortcutAssignment>{
                  {aboutCommand, "F5"}, {newCommand, "F5"}, {newCommand, "Ctrl+A"}}));
    EXPECT_EQ(frame->action(newCommand)->shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("F5")),
                                   QKeySequence(QStringLiteral("Ctrl+A"))}));

    // A proper root with an empty shortcut list counts as a valid file with no keys, so unlike the
    // refused files it clears the table, and even undo loses Ctrl+Z.
    write("<KalvenModeller><Shortcuts version=\"1.0\"/></KalvenModeller>");
    page.loadFromFile();
    EXPECT_TRUE(page.accelerators().empty());
    EXPECT_TRUE(frame->action(undoCommand)->shortcuts().isEmpty());
    EXPECT_FALSE(frameAcceleratorTable().find(QKeySequence(QStringLiteral("Ctrl+Z"))[0]));
}

TEST_F(CustomizeDialog, AnUnwritableTargetShowsTheMessageAndKeepsTheOldFile) {
    createFrame();
    QxMFCToolBarsKeyboardPropertyPage& page = keyboard();
    const std::string path = root.file("keys.xml");
    std::ofstream(path, std::ios::binary) << "old";
    chosenPath = QString::fromStdString(path);
    {
        // The cap makes the write fail partway. It ends with this block, before the file is read
        // back and compared.
        const FileSizeCap cap(16);
        page.saveToFile();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf16(QxKeyboardPageTexts::writeFailed));
    // A failed save must not cut the old file short, so the new text may not be written over it
    // directly.
    EXPECT_EQ(readAll(path), "old");
}

TEST_F(CustomizeDialog, TheListShowsTheLastAssignmentFirstAndLeadsToItsEntry) {
    createFrame();
    QxMFCToolBarsKeyboardPropertyPage& page = keyboard();
    QxMFCToolBarsKeyboardPropertyPage_List list(page);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("ショートカット　キー一覧"));
    const auto order = shortcutSaveOrder(page.accelerators(), page.categoryCommands(),
                                         [&page](int id) { return page.hasCommandName(id); });
    // With fewer than two entries the first and last row would be the same, and the reversed order
    // could not be seen.
    ASSERT_GE(order.size(), 2u);
    QTreeWidget* rows = list.list();
    ASSERT_EQ(rows->topLevelItemCount(), static_cast<int>(order.size()));
    // Rows run backwards through the save order: for indices a, b, c they show c, b, a. Each row
    // carries its index into accelerators(), not its row number, so a choice stays valid whatever
    // the order on screen.
    EXPECT_EQ(rows->topLevelItem(0)->data(0, Qt::UserRole).toInt(),
              static_cast<int>(order.back()));
    EXPECT_EQ(rows->topLevelItem(rows->topLevelItemCount() - 1)->data(0, Qt::UserRole).toInt(),
              static_cast<int>(order.front()));
    EXPECT_EQ(rows->headerItem()->text(0), QStringLiteral("コマンド"));
    EXPECT_EQ(rows->header()->sectionSize(0), 120);

    // No row chosen: -1; a chosen row gives its entry.
    auto* select = list.findChild<QPushButton*>(QStringLiteral("1"));
    EXPECT_FALSE(select->isEnabled());
    EXPECT_EQ(list.chosenIndex(), -1);
    rows->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(select->isEnabled());
    EXPECT_EQ(list.chosenIndex(), static_cast<int>(order.back()));

    // The index leads to one key of one command, so the page has to choose both: the command in
    // its list and the matching entry among that command's keys.
    page.showEntry(list.chosenIndex());
    const int command = page.accelerators()[order.back()].command;
    EXPECT_EQ(page.selectedCommand(), command);
    auto* keys = page.findChild<QListWidget*>(QStringLiteral("16643"));
    ASSERT_NE(keys->currentItem(), nullptr);
    EXPECT_EQ(keys->currentItem()->data(Qt::UserRole).toInt(), static_cast<int>(order.back()));
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("16646"))->isEnabled());
}

} // namespace
