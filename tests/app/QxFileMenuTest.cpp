// The File menu in the running program: its items, keys and enabling rules,
// the recent-file entries (their texts, order, profile and the open of an
// entry) and the new processes of Open and New window, started through a
// fake starter that sees the program, its arguments and what the settings
// folder held at that moment.

#include "tests/app/main_frame_fixture.h"
#include "tests/support/gui_focus.h"

#include "app/QxMainMenu.h"
#include "app/QxProfile.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/QxRecentFileMenu.h"
#include "view/QxDialogMessage.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/basic/QxPointFigure.h"
#include "view/Qx3DView.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace F = QxFileCommand;

// The document prompts report this text as a UTF-16 string, while the failed process start below
// arrives through the dialog message handler as a QString. That is why the two expected texts
// differ in type.
const std::u16string cannotOpenMessage = u"ファイルが開けません。";
const QString cannotStartMessage =
    QStringLiteral("このソフトウェアの新しいプロセスが開始できませんでした。");

// Points the XDG folders at folders of the test and puts the earlier ones
// back afterwards.
class ScopedXdgFolders {
public:
    // Each old value is copied into a std::string before setenv replaces it, because the pointer
    // from getenv need not survive the change. With root "/t/xdg", XDG_CONFIG_HOME becomes
    // "/t/xdg/config", and the folder exists before the variable names it.
    explicit ScopedXdgFolders(const std::string& root) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (const char* old = std::getenv(names[i]))
                saved[i] = old;
            const std::string folder = root + "/" + subfolders[i];
            std::filesystem::create_directories(folder);
            ::setenv(names[i], folder.c_str(), 1);
        }
    }
    // A variable that was unset before is unset again rather than set to an empty string, so code
    // that only asks whether it exists sees the earlier state.
    ~ScopedXdgFolders() {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (saved[i])
                ::setenv(names[i], saved[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
        }
    }
    // A copy would put the environment back a second time, possibly while the first object still
    // needs the test folders.
    ScopedXdgFolders(const ScopedXdgFolders&) = delete;
    ScopedXdgFolders& operator=(const ScopedXdgFolders&) = delete;

private:
    static constexpr std::array<const char*, 3> names{"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                      "XDG_STATE_HOME"};
    static constexpr std::array<const char*, 3> subfolders{"config", "data", "state"};
    // Runs parallel to names. An empty optional means that the variable was not set, which differs
    // from one set to an empty string.
    std::array<std::optional<std::string>, 3> saved;
};

QString fileMenuSettingsFilePath() {
    return settingsFolder() + QStringLiteral("/KalvenModeller.xml");
}

// The default of -1 marks a missing key, so a stored count of 0 still counts as a written layout.
bool paneLayoutStored() {
    return profileInt(*openProfile(), "FloatingPane", "Count", -1) != -1;
}

// Removes the settings file and the pane layout, so that a start shows
// whether they were written for it.
void forgetStoredSettings() {
    // The result is ignored on purpose: the file may not exist yet, and its absence is all the
    // callers need.
    QFile::remove(fileMenuSettingsFilePath());
    const std::unique_ptr<QSettings> profile = openProfile();
    // QSettings::remove with a group name drops all the keys below it, so "FloatingPane/Count"
    // goes too and paneLayoutStored() turns false.
    profile->remove(QStringLiteral("FloatingPane"));
    profile->remove(QStringLiteral("CameraPane"));
    // Writes the removal out before the command under test runs, so a layout found afterwards was
    // stored by that command.
    profile->sync();
}

// Stands in for the process start for its lifetime and reads the messages
// shown meanwhile.
class FakeStarter {
public:
    // One attempted start. The two flags are taken inside the starter call, so settings written
    // only after the launch would leave them false.
    struct Start {
        QString program;
        QStringList arguments;
        bool settingsFileWritten = false;
        bool paneLayoutWritten = false;
    };

    // Both hooks are process-wide, so the earlier ones are kept for the destructor. The lambdas
    // capture this: the object must stay at its address and outlive their use, which is also why
    // copying is deleted. The value of succeeds is returned to the caller as the outcome of every
    // start.
    explicit FakeStarter(bool succeeds = true) {
        previousStarter_ = setNewProcessStarterForTests(
            [this, succeeds](const QString& program, const QStringList& arguments) {
                starts.push_back(
                    {program, arguments, QFile::exists(fileMenuSettingsFilePath()), paneLayoutStored()});
                return succeeds;
            });
        previousMessages_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    // Puts the earlier hooks back before starts and messages are destroyed, since the installed
    // lambdas write into them. Fakes that overlap must end in reverse order, or an older hook
    // would be lost.
    ~FakeStarter() {
        setNewProcessStarterForTests(std::move(previousStarter_));
        setDialogMessageHandler(std::move(previousMessages_));
    }
    FakeStarter(const FakeStarter&) = delete;
    FakeStarter& operator=(const FakeStarter&) = delete;

    std::vector<Start> starts;
    std::vector<QString> messages;

private:
    QxNewProcessStarter previousStarter_;
    QxDialogMessageHandler previousMessages_;
};

// A native document holding `count` point figures.
void fileMenuWriteDocument(const std::string& path, const std::string& autosaveFolder, int count = 1) {
    // A separate document writes the file, so the one under test keeps its scene, path and changed
    // flag. The points differ only in x: a count of 2 gives (0,2,3) and (1,2,3). Their material
    // comes from the writer's own list.
    CMy3DViewDoc writer(autosaveFolder);
    for (int i = 0; i < count; ++i)
        writer.addFigure(new QxPointFigure(Qx3DPoint(i, 2, 3), writer.getMaterialList().front()));
    writer.writeWholeDocument(path);
}

// Loads a fresh list from a newly opened profile instead of asking the running app, so the result
// is what was stored and not merely what is in memory.
std::vector<std::string> storedRecentFiles() {
    QxRecentFileList list;
    list.load(*openProfile());
    return list.entries();
}

// The shown items of a menu: texts, "-" for separators, "submenu>item,item"
// for a submenu.
QStringList shownItems(const QMenu& menu) {
    // Hidden separators are skipped like other hidden items, so a group that is switched off
    // leaves no trace. Submenus are handled by recursion: a submenu "A" with the shown items x and
    // y becomes the single entry "A>x,y".
    QStringList items;
    for (QAction* item : menu.actions()) {
        if (!item->isVisible())
            continue;
        if (item->isSeparator()) {
            items << QStringLiteral("-");
        } else if (item->menu() != nullptr) {
            items << item->text() + QLatin1Char('>') + shownItems(*item->menu()).join(u',');
        } else {
            items << item->text();
        }
    }
    return items;
}

// Scripted prompts that also choose the files of the open dialog.
class FileMenuPrompts : public ScriptedFramePrompts {
public:
    // Each call uses up one scripted choice. When none is left it returns no paths, and the
    // exchange options stay as they were passed in.
    std::vector<std::string> chooseOpenPaths(const std::u16string&, QxExchangeOptions&) override {
        if (openPaths.empty())
            return {};
        // The list is copied out before pop_front destroys it.
        std::vector<std::string> paths = openPaths.front();
        openPaths.pop_front();
        return paths;
    }
    // The outer element stands for one showing of the dialog, the inner list for the files chosen
    // in it.
    std::deque<std::vector<std::string>> openPaths;
};

class FileMenuTest : public MainFrameFixture {
protected:
    // The app takes ownership of the prompts, and the two raw pointers reach the same object while
    // the app holds it: filePrompts for the open paths, prompts for what the base fixture's tests
    // use. The document keeps its own pointer and must be switched as well, or it would go on
    // using the earlier prompts.
    FileMenuTest() : xdg(root.file("xdg")) {
        auto scripted = std::make_unique<FileMenuPrompts>();
        filePrompts = scripted.get();
        prompts = scripted.get();
        app->prompts = std::move(scripted);
        document->setPrompts(filePrompts);
    }

    // Finds the menu by position, so the File menu has to stay first on the menu bar.
    QMenu& fileMenu() {
        QMenu* menu = frame->menuBar()->actions().front()->menu();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Refreshes the command states first, so the answer fits the document as it is now and not as
    // it was at the last update. An id without an action counts as disabled.
    bool enabled(int id) {
        frame->updateCommandStates();
        QAction* item = frame->action(id);
        return item != nullptr && item->isEnabled();
    }
    // Relies on the recent entries having consecutive ids from F::firstRecent on. Entries without
    // a file are hidden and left out, so the result is as long as the visible list.
    QStringList recentItems() {
        QStringList items;
        for (int i = 0; i < F::recentCount; ++i)
            if (QAction* item = frame->action(F::firstRecent + i); item && item->isVisible())
                items << item->text();
        return items;
    }
    void addPointFigure() {
        document->addFigure(
            new QxPointFigure(Qx3DPoint(1, 2, 3), document->getMaterialList().front()));
    }

    ScopedXdgFolders xdg;
    FileMenuPrompts* filePrompts = nullptr;
};

// ---- Items, texts, keys -------------------------------------------------------------

TEST(RecentFileMenuText, NumbersTheEntryAndKeepsAmpersandsOfThePath) {
    // The index counts from 0 and the label from 1. Index 9 gives "1&0", which makes 0 the access
    // key of the tenth entry, and "/R&D" turns into "/R&&D" because Qt would otherwise take the
    // ampersand as an access key marker.
    const struct {
        std::size_t index;
        std::string path;
        QString text;
    } cases[] = {
        {0, "/home/u/a.kme", QStringLiteral("&1 /home/u/a.kme")},
        {8, "/x.kme", QStringLiteral("&9 /x.kme")},
        {9, "/R&D/b.kme", QStringLiteral("1&0 /R&&D/b.kme")},
        {1, "/日本語/シーン.kme", QStringLiteral("&2 /日本語/シーン.kme")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QxRecentFileMenu::entryText(c.index, c.path), c.text) << c.path;
}

TEST_F(FileMenuTest, FileMenuHoldsTheCommandsInOrderWithTheExportSubmenuAndTheRecentFiles) {
    createFrame();
    // With no recent files their separator is hidden too, which leaves just one separator between
    // the save settings and the exit.
    const QStringList withoutRecent{
        QStringLiteral("新規(&N)..."),
        QStringLiteral("開く(&O)..."),
        QStringLiteral("新規画面(&W)..."),
        QStringLiteral("-"),
        QStringLiteral("読み込み(R)..."),
        QStringLiteral("-"),
        QStringLiteral("上書き保存(&S)..."),
        QStringLiteral("名前をつけて保存(&A)..."),
        QStringLiteral("書き出し(&U)>選択された図形の書き出し(&O)...,点の書き出し(&P)...,"
                       "線の書き出し(L)...,面の書き出し(&F)...,"
                       "選択された図形の頂点の書き出し(&E)...,3DS(&3)...,Collada(&C)...,"
                       "VRML(v1.0)(&V)...,VRML(v1.0)出力...,STL(&S)...,DXF(&D)...,IGES(&I)..."),
        QStringLiteral("-"),
        QStringLiteral("保存の設定(&P)..."),
        QStringLiteral("-"),
        QStringLiteral("本ソフトウェア終了(&X)"),
    };
    EXPECT_EQ(shownItems(fileMenu()), withoutRecent) << shownItems(fileMenu()).join(u'|').toStdString();

    // Two files: their block comes between the save settings and the exit.
    prompts->addRecentFile(root.file("a.kme"));
    // Added last and therefore expected first. The ampersand in its name also takes the escaping
    // through the real menu.
    prompts->addRecentFile(root.file("b&c.kme"));
    QStringList withRecent = withoutRecent;
    // (after the save settings: the list's last two entries are the
    // separator and the exit)
    const qsizetype recentAt = withoutRecent.size() - 2;
    // The list has 13 entries, so recentAt is 11. The new separator, b&c.kme and a.kme land at 11
    // to 13, and the old separator and the exit move on to 14 and 15.
    withRecent.insert(recentAt, QStringLiteral("-"));
    withRecent.insert(recentAt + 1, QxRecentFileMenu::entryText(0, root.file("b&c.kme")));
    withRecent.insert(recentAt + 2, QxRecentFileMenu::entryText(1, root.file("a.kme")));
    EXPECT_EQ(shownItems(fileMenu()), withRecent);
    // Opening the menu keeps it so.
    emit fileMenu().aboutToShow();
    // A refill on this signal that appended instead of replacing would show up here as doubled
    // entries.
    EXPECT_EQ(shownItems(fileMenu()), withRecent);

    // Keys, status prompts, and Save beside New on the main bar.
    EXPECT_EQ(frame->action(F::open)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(frame->action(F::save)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    for (int id : {F::open, F::newWindow, F::import, F::save, F::saveAs, F::exportSelection})
        EXPECT_FALSE(frame->action(id)->statusTip().isEmpty()) << id;
    const QList<QAction*> mainBar = frame->toolBar(0)->actions();
    // Stops the test here if the bar is too short, because the next lines index into the list.
    ASSERT_GE(mainBar.size(), 2);
    // The toolbar actions carry their command id as data, which identifies them without relying on
    // texts.
    EXPECT_EQ(mainBar[0]->data().toInt(), QxFrameCommand::newDocument);
    EXPECT_EQ(mainBar[1]->data().toInt(), F::save);
}

// ---- Enabling -------------------------------------------------------------------------

// Ctrl+S reaches the frame through the keyboard focus: the frame must be the
// active window.
class FileMenuExclusiveDisplayTest : public FileMenuTest {};

TEST_F(FileMenuExclusiveDisplayTest, SaveNeedsTheChangedFlagAndExportSelectionAVisibleFigure) {
    createFrame();
    ASSERT_TRUE(activateWindowForTest(frame.get()));
    settle();
    // Sends the key to the widget that has the focus, as real typing would, and to the frame
    // itself if none has it. settle() then lets the resulting events run before anything is
    // checked.
    auto pressCtrlS = [this] {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : frame.get(), Qt::Key_S, Qt::ControlModifier);
        settle();
    };

    // An unchanged, empty document.
    ASSERT_FALSE(document->isModified());
    EXPECT_FALSE(enabled(F::save));
    EXPECT_FALSE(enabled(F::exportSelection));
    for (int id : {F::open, F::newWindow, F::import, F::saveAs})
        EXPECT_TRUE(enabled(id)) << id;
    // Save is tried both by key and by a direct OnCommand, since the direct call does not pass
    // through the disabled action. An empty saveFilters shows that neither got as far as asking
    // for a path.
    pressCtrlS();
    frame->OnCommand(F::save);
    EXPECT_TRUE(prompts->saveFilters.empty());

    // Changed: Ctrl+S runs Save, which asks for a path (cancelled here).
    document->setModified(true);
    EXPECT_TRUE(enabled(F::save));
    pressCtrlS();
    // Exactly one request also shows that the two attempts on the unchanged document left nothing
    // pending. No save path is scripted, so the document stays changed.
    EXPECT_EQ(prompts->saveFilters.size(), 1u);

    // A visible figure enables the export; a hidden one does not.
    addPointFigure();
    EXPECT_TRUE(enabled(F::exportSelection));
    // Hides the only figure without removing it, so the command has to look at visibility and not
    // just at whether the list is empty.
    document->getFigureList().front()->setVisible(false);
    EXPECT_FALSE(enabled(F::exportSelection));
    for (int id : {F::open, F::newWindow, F::import, F::saveAs})
        EXPECT_TRUE(enabled(id)) << id;
    document->setModified(false);
}

TEST_F(FileMenuTest, PromptsNestTheWaitCursorAndTheTitleFollowsThePath) {
    createFrame();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Two begins need two ends: after the first end one begin is still open and the wait cursor
    // has to stay, and only the second end brings back the normal cursor.
    prompts->setWaitCursor(true);
    prompts->setWaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    prompts->setWaitCursor(false);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    prompts->setWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // An extra end does no harm.
    prompts->setWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    document->setPathName(root.file("named.kme"));
    // The title shows the file name without its folder, and an empty path gives the untitled text.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("named.kme - KalvenModeller"));
    document->setPathName(std::string());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("無題 - KalvenModeller"));
}

// ---- Recent files ---------------------------------------------------------------------

TEST_F(FileMenuTest, RecentFilesKeepTheTenNewestAndReopenInThisWindow) {
    createFrame();
    std::vector<std::string> files;
    // Eleven files, f0 to f10, are one more than the list holds, so the oldest has to drop out.
    for (int i = 0; i <= 10; ++i)
        files.push_back(root.file("f" + std::to_string(i) + ".kme"));

    // One file opened into the empty document, ten saved under new names.
    fileMenuWriteDocument(files[0], root.file("writer"), 2);
    filePrompts->openPaths.push_back({files[0]});
    frame->OnCommand(F::open);
    ASSERT_EQ(document->pathName(), files[0]);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    // Each Save as takes one scripted path and puts it at the front, so f0 leaves the list when
    // f10 is saved. Every file receives the same two-figure scene, which the reopening below
    // counts on.
    for (int i = 1; i <= 10; ++i) {
        prompts->savePaths.push_back(files[static_cast<std::size_t>(i)]);
        frame->OnCommand(F::saveAs);
    }
    settle();
    // Stopping one before rend() leaves out files[0]: the expected order is f10, f9 and so on down
    // to f1.
    const std::vector<std::string> newestFirst(files.rbegin(), files.rend() - 1);
    // The same order is checked in three places: the list in memory, the stored profile and the
    // visible menu entries.
    EXPECT_EQ(app->recentFiles.entries(), newestFirst);
    EXPECT_EQ(storedRecentFiles(), newestFirst);
    QStringList texts;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
        texts << QxRecentFileMenu::entryText(i, newestFirst[i]);
    EXPECT_EQ(recentItems(), texts);

    // Entry 2 opens in this window and moves to the front.
    ASSERT_FALSE(document->isModified());
    // The id offset counts from 0, so this is the second entry, f9. The document is unchanged, so
    // it can be replaced without a question.
    frame->OnCommand(F::firstRecent + 1);
    settle();
    EXPECT_EQ(document->pathName(), files[9]);
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("f9.kme - KalvenModeller"));
    std::vector<std::string> expected = newestFirst;
    // Only the first two entries change places, giving f9, f10, f8 and so on. A reopened file
    // moves up and is not listed twice.
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(app->recentFiles.entries(), expected);
    EXPECT_EQ(storedRecentFiles(), expected);
    EXPECT_EQ(recentItems().front(), QxRecentFileMenu::entryText(0, files[9]));

    // Changed with figures: the question, and No changes nothing.
    document->setModified(true);
    // Remembers the count so that the check covers this command alone, whatever was asked before.
    const std::size_t questionsBefore = prompts->questions.size();
    frame->OnCommand(F::firstRecent + 2);
    settle();
    ASSERT_EQ(prompts->questions.size(), questionsBefore + 1);
    EXPECT_EQ(prompts->questions.back(), u"すべての図形を削除します。よろしいですか？");
    EXPECT_EQ(document->pathName(), files[9]);
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_TRUE(document->isModified());
    // A declined entry must not move to the front either: f8 stays third.
    EXPECT_EQ(app->recentFiles.entries(), expected);

    // A restart reads the same list.
    EXPECT_EQ(storedRecentFiles(), app->recentFiles.entries());
}

TEST_F(FileMenuTest, AnEntryThatIsNoReadableFileLeavesTheListAndKeepsTheScene) {
    createFrame();
    // A named, changed scene with one figure gives the loop below three things to find untouched:
    // figures, path and changed flag.
    addPointFigure();
    document->setPathName(root.file("scene.kme"));
    document->setModified(true);

    const std::string deleted = root.file("deleted.kme");
    fileMenuWriteDocument(deleted, root.file("writer"));
    const std::string folder = root.file("folder.kme");
    std::filesystem::create_directory(folder);
    const std::string fifo = root.file("pipe.kme");
    // Opening a pipe for reading blocks while nobody writes to it, so the command has to check the
    // kind of file before it opens it, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string kept = root.file("kept.kme");
    fileMenuWriteDocument(kept, root.file("writer"));

    // Each round ends with only the kept file listed, which gives the next one a known start.
    // Adding folder.kme and then kept.kme again yields kept.kme, folder.kme, since a repeated path
    // moves to the front.
    for (const std::string& path : {deleted, folder, fifo}) {
        SCOPED_TRACE(path);
        // The entry second in the list, behind a good one.
        prompts->addRecentFile(path);
        prompts->addRecentFile(kept);
        // The file is removed only once it is listed, like a file that disappears after it was
        // last used.
        if (path == deleted)
            std::filesystem::remove(deleted);
        const std::size_t errorsBefore = prompts->errors.size();
        const std::size_t questionsBefore = prompts->questions.size();

        frame->OnCommand(F::firstRecent + 1);
        settle();

        ASSERT_EQ(prompts->errors.size(), errorsBefore + 1);
        EXPECT_EQ(prompts->errors.back(), cannotOpenMessage);
        // The file check comes before the question about the current scene: nobody is asked to
        // give up changes for a file that cannot be opened.
        EXPECT_EQ(prompts->questions.size(), questionsBefore);
        EXPECT_EQ(document->getFigureList().size(), 1u);
        EXPECT_EQ(document->pathName(), root.file("scene.kme"));
        EXPECT_TRUE(document->isModified());
        EXPECT_EQ(app->recentFiles.entries(), std::vector<std::string>{kept});
        EXPECT_EQ(storedRecentFiles(), std::vector<std::string>{kept});
        EXPECT_EQ(recentItems(), QStringList{QxRecentFileMenu::entryText(0, kept)});
    }
    document->setModified(false);
}

// Differs from the entries above in that the file exists and can be opened, and only its content
// is bad. Such an entry stays in the list but does not gain the front place.
TEST_F(FileMenuTest, AnEntryWhoseReadFailsDoesNotMoveToTheFront) {
    createFrame();
    const std::string damaged = root.file("damaged.kme");
    {
        // The inner block closes the stream, so the bytes are on disk before the command reads the
        // file.
        std::ofstream out(damaged, std::ios::binary);
        out << "kme\x01 not a document";
    }
    const std::string good = root.file("good.kme");
    fileMenuWriteDocument(good, root.file("writer"));
    prompts->addRecentFile(damaged);
    prompts->addRecentFile(good);

    frame->OnCommand(F::firstRecent + 1);
    settle();

    // The reader said why; the posted New left an empty untitled document.
    EXPECT_FALSE(prompts->errors.empty() && prompts->messages.empty());
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_TRUE(document->pathName().empty());
    EXPECT_EQ(app->recentFiles.entries(), (std::vector<std::string>{good, damaged}));
}

// ---- New processes, in the program as started --------------------------------------

// Prompts of the running program with the open dialog scripted.
class ProgramPrompts : public QxQtDocumentPrompts {
public:
    // Unlike the queue in FileMenuPrompts, the same paths come back at every call, so one
    // assignment serves several Open commands.
    std::vector<std::string> chooseOpenPaths(const std::u16string&, QxExchangeOptions&) override {
        return openPaths;
    }
    // Errors and messages are collected in one list instead of being shown.
    void showError(const std::u16string& text) override { errors.push_back(text); }
    void showMessage(const std::u16string& text) override { errors.push_back(text); }
    std::vector<std::string> openPaths;
    std::vector<std::u16string> errors;
};

// Runs the app object through its own start-up and exit instead of the frame fixture. The member
// order matters: xdg needs folder, and app comes last so that it is destroyed first, while the
// prompts and the XDG folders still exist.
class FileMenuProgramTest : public ::testing::Test {
protected:
    FileMenuProgramTest() : xdg(folder.file("xdg")), savedOptions(getApplicationOptions()) {}
    ~FileMenuProgramTest() override {
        // The document is missing if start-up never created it. Otherwise it is marked unchanged
        // and given back the app's own prompts before the exit. The global options are restored
        // last, so that nothing done during the exit can alter them again.
        if (app.document != nullptr) {
            app.document->setModified(false);
            app.document->setPrompts(app.prompts.get());
        }
        app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }

    // The program's start-up without files; the document then uses the
    // scripted prompts.
    void start() {
        // The document exists only after InitInstance, so the scripted prompts cannot be set any
        // earlier.
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.mainFrame, nullptr);
        app.document->setPrompts(&prompts);
    }

    WqzTestFolder folder;
    ScopedXdgFolders xdg;
    QxApplicationOptions savedOptions;
    ProgramPrompts prompts;
    CMy3DViewApp app;
};

TEST_F(FileMenuProgramTest, NewWindowStartsTheProgramWithoutArgumentsAfterWritingTheSettings) {
    start();
    // Start-up installs the hook and ExitInstance takes it away again, as the end of this test
    // checks.
    EXPECT_NE(newProcessPreLaunchHook(), nullptr);
    {
        // Start-up may already have stored settings. Removing them first means that the flags seen
        // by the starter can only come from this command.
        forgetStoredSettings();
        FakeStarter starter;
        app.mainFrame->OnCommand(F::newWindow);
        ASSERT_EQ(starter.starts.size(), 1u);
        EXPECT_EQ(starter.starts[0].program, QCoreApplication::applicationFilePath());
        EXPECT_TRUE(starter.starts[0].arguments.isEmpty());
        EXPECT_TRUE(starter.starts[0].settingsFileWritten);
        EXPECT_TRUE(starter.starts[0].paneLayoutWritten);
        EXPECT_TRUE(starter.messages.empty());
    }
    {
        // A failed start is tried once, not repeated, and leads to a single message.
        FakeStarter failing(false);
        app.mainFrame->OnCommand(F::newWindow);
        EXPECT_EQ(failing.starts.size(), 1u);
        EXPECT_EQ(failing.messages, std::vector<QString>{cannotStartMessage});
    }
    // The fixture's destructor calls ExitInstance once more, so a second call has to be harmless.
    app.ExitInstance();
    EXPECT_EQ(newProcessPreLaunchHook(), nullptr);
}

TEST_F(FileMenuProgramTest, OpenWithASceneInUseSendsTheAbsolutePathsToANewProcess) {
    start();
    CMy3DViewDoc& doc = *app.document;
    // The file need not exist, because the fake starter never opens it. In a working folder "/w"
    // the expected argument is "/w/relative/a.kme", while the path that is already absolute passes
    // unchanged.
    const std::string relative = "relative/a.kme";
    const std::string absolute = folder.file("b.kme");
    prompts.openPaths = {relative, absolute};
    const QStringList expectedArguments{
        QString::fromStdString(std::filesystem::absolute(relative).string()),
        QString::fromStdString(absolute)};

    // Either condition alone makes the scene count as in use: a figure with the changed flag
    // cleared, or the flag set on an empty document.
    enum class Scene { oneFigure, onlyChanged };
    for (Scene scene : {Scene::oneFigure, Scene::onlyChanged}) {
        SCOPED_TRACE(scene == Scene::oneFigure ? "one figure" : "only the changed flag");
        doc.setModified(false);
        ASSERT_TRUE(doc.newDocument());
        if (scene == Scene::oneFigure)
            doc.addFigure(new QxPointFigure(Qx3DPoint(1, 2, 3), doc.getMaterialList().front()));
        // Set after the figure is added, so that the round decides the flag even if adding a
        // figure changes it.
        doc.setModified(scene == Scene::onlyChanged);
        const std::size_t figures = doc.getFigureList().size();
        forgetStoredSettings();

        // Lives for one round only, so each round starts with empty records and expects exactly
        // one start.
        FakeStarter starter;
        app.mainFrame->OnCommand(F::open);
        ASSERT_EQ(starter.starts.size(), 1u);
        EXPECT_EQ(starter.starts[0].program, QCoreApplication::applicationFilePath());
        EXPECT_EQ(starter.starts[0].arguments, expectedArguments);
        EXPECT_TRUE(starter.starts[0].settingsFileWritten);
        EXPECT_TRUE(starter.starts[0].paneLayoutWritten);
        EXPECT_TRUE(starter.messages.empty());
        // The scene is untouched.
        EXPECT_EQ(doc.getFigureList().size(), figures);
        EXPECT_EQ(doc.isModified(), scene == Scene::onlyChanged);
        EXPECT_TRUE(doc.pathName().empty());
    }

    // A start that fails says so.
    FakeStarter failing(false);
    // The document is still in the state of the last round, empty but changed, so Open again goes
    // to a new process. The failure must leave the changed flag set.
    app.mainFrame->OnCommand(F::open);
    EXPECT_EQ(failing.starts.size(), 1u);
    EXPECT_EQ(failing.messages, std::vector<QString>{cannotStartMessage});
    EXPECT_TRUE(doc.isModified());
}

} // namespace
