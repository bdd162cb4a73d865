// Command extensions in the started program: the extensions of the per-user
// folder are registered when the main window is made and listed under
// "拡張(&X)" (sub-menus from their names, the image, the prompt), get
// kmc_init once the interface's context exists, run on their command
// calling back into the program, get kmc_exit in the close, and are added
// through command 33673's dialog.

#include "api/QxApiContext.h"
#include "api/QxExtensionList.h"
#include "api/public/km_api.h"
#include "app/QxApplicationState.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxEditPluginsDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxExtraDataStore.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds the path of a test extension inside KM_TEST_EXTENSION_DIR, a macro set outside this code:
// "plain" gives that folder followed by "/plain.so".
std::string extensionStartupFile(const std::string& name) {
    return std::string(KM_TEST_EXTENSION_DIR) + "/" + name + ".so";
}

// Gives each test its own data folder and its own extension log under the base fixture's folder_.
// A test installs extensions first and calls start() after that, then compares what the program
// shows with what the extensions wrote to the log.
class ExtensionMenuStartupTest : public ExchangeStartupFixture {
protected:
    // folder_ belongs to the base class, so it is already built when these initialisers ask it for
    // paths. Both variables are passed here so that they are in place before a test body reaches
    // start().
    ExtensionMenuStartupTest()
        : data_("XDG_DATA_HOME", folder_.file("data")),
          log_("KM_TEST_EXTENSION_LOG", folder_.file("extension-log.txt")) {}

    // Has to stay below the folder given for XDG_DATA_HOME in the constructor. The closing slash
    // lets callers append a file name directly.
    std::string userFolder() const { return folder_.file("data") + "/KalvenModeller/Plugins/"; }
    // Call it before start(), because the folder is read while the main window is made. The second
    // name is the file name in the user folder. copy_file throws when the target exists, so a test
    // can use each target name once.
    void install(const std::string& name, const std::string& as) {
        std::filesystem::create_directories(userFolder());
        std::filesystem::copy_file(extensionStartupFile(name), userFolder() + as);
    }
    // Reads the log afresh on each call, so lines written since the last call are included. A log
    // that does not exist yet gives an empty list. Lines with countWhileNamed are dropped, so
    // logCount() cannot be used to look for them.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::ifstream in(folder_.file("extension-log.txt"));
        for (std::string line; std::getline(in, line);)
            if (line.find("countWhileNamed") == std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // Counts whole-line matches, result number included: "plain init 0" is not matched by "plain
    // init 1". A count of 1 therefore proves both that the call was logged and that it was logged
    // once.
    int logCount(const std::string& line) const {
        const std::vector<std::string> lines = logLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Looks at the last entry of the menu bar only, so it also checks that the extension menu
    // stands at the end. Returns null when that entry has another title. Ask again after the
    // extensions change instead of keeping the old pointer.
    QMenu* extensionTopMenu() {
        const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
        if (tops.isEmpty() || tops.back()->text() != QStringLiteral("拡張(&X)"))
            return nullptr;
        return tops.back()->menu();
    }

    endToEnd::ScopedEnvironment data_;
    endToEnd::ScopedEnvironment log_;
};

TEST_F(ExtensionMenuStartupTest, WithoutExtensionsThereIsNoExtensionMenu) {
    start();
    EXPECT_EQ(extensionTopMenu(), nullptr);
    EXPECT_EQ(app.mainFrame->extensions().size(), 0u);
    ASSERT_NE(QxApiContext::instance(), nullptr) << "the context exists after start-up";
    QAction* edit = menuWalk::itemAlong(*app.mainFrame, {QStringLiteral("設定(&S)")}, 33673);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("拡張機能の追加/削除(&A)..."));

    // The main-window services behind the exports.
    EXPECT_EQ(km_system_getMainHWND(), static_cast<void*>(static_cast<QWidget*>(app.mainFrame)));
    EXPECT_TRUE(km_system_isAcceleratorEnabled());
    // The switch is made through the export and read from the application state, which shows that
    // both work on the same flag. It is turned on again afterwards.
    km_system_enableAccelerator(0);
    EXPECT_FALSE(applicationState().acceleratorEnabled);
    km_system_enableAccelerator(1);
    EXPECT_TRUE(km_system_isAcceleratorEnabled());
    // After this call the test uses nothing of the main frame; the remaining checks go through the
    // export and the static instance().
    app.ExitInstance();
    EXPECT_EQ(km_system_getMainHWND(), nullptr) << "no context after exit";
    EXPECT_EQ(QxApiContext::instance(), nullptr) << "deleted at exit";
}

TEST_F(ExtensionMenuStartupTest, ExtensionsAreListedInitialisedRunAndToldOfTheClose) {
    // The prefixes a, b and c give the files a known name order, which the checks on menu position
    // and command number below rely on.
    install("plain", "a-plain.so");
    install("icon", "b-icon.so");
    install("version11", "c-old.so");
    start();
    ASSERT_EQ(app.mainFrame->extensions().size(), 2u) << "the 1.1 extension is refused";
    EXPECT_EQ(logCount("plain init 0"), 1);
    EXPECT_EQ(logCount("icon init 0"), 1);

    QMenu* menu = extensionTopMenu();
    ASSERT_NE(menu, nullptr);
    // Two extensions but one entry: both commands are expected in the same sub-menu, so the shared
    // name must not produce a second one.
    ASSERT_EQ(menu->actions().size(), 1);
    QMenu* sub = menu->actions().front()->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("テスト"));
    ASSERT_EQ(sub->actions().size(), 2);
    QAction* plain = sub->actions()[0];
    QAction* icon = sub->actions()[1];
    EXPECT_EQ(plain->text(), QStringLiteral("点の追加"));
    // Command numbers run on from 20000 in menu order, so the first extension has 20000 and the
    // second 20001. The other tests find their single extension by 20000.
    EXPECT_EQ(plain->data().toInt(), 20000);
    EXPECT_EQ(icon->data().toInt(), 20001);
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_FALSE(icon->icon().isNull());

    // The prompt while highlighted, with the buttons' words exchanged.
    getApplicationOptions().exchangeRightAndMiddleButton = true;
    // hover() emits the action's hovered signal without a mouse, which is enough to bring up the
    // prompt. The check after it is an EXPECT, so a mismatch does not return early and the option
    // is still set back.
    plain->hover();
    EXPECT_EQ(app.mainFrame->statusMessage(), QStringLiteral("中クリックで点を追加します。"));
    getApplicationOptions().exchangeRightAndMiddleButton = false;

    // The command calls back into the program.
    ASSERT_TRUE(plain->isEnabled());
    plain->trigger();
    EXPECT_EQ(app.document->getFigureList().size(), 1u);
    EXPECT_EQ(logCount("plain added 1"), 1);
    EXPECT_EQ(logCount("plain window 1"), 1) << "the main window is handed out";
    EXPECT_EQ(logCount("plain otherThreadPoint 0"), 1);
    EXPECT_FALSE(app.mainFrame->isExtensionRunning());

    // Its file gone: the command says so.
    std::filesystem::remove(userFolder() + "a-plain.so");
    QString shown;
    // Has to be in place before trigger(), since a modal box holds the call until it is closed. If
    // the window is not a message box, shown stays empty and the text comparison fails.
    ExchangeModalAnswer answer([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->text();
        modal->close();
    });
    plain->trigger();
    EXPECT_EQ(shown, QStringLiteral("拡張機能ファイルが見つかりませんでした。"));
    // Still the one figure of the first run: the failed command must not have added another.
    EXPECT_EQ(app.document->getFigureList().size(), 1u);

    // The close (nothing to save) tells every extension.
    app.document->setModified(false);
    app.mainFrame->close();
    // The icon extension is the one checked, as its file is still in the folder while that of the
    // plain one was removed above.
    EXPECT_EQ(logCount("icon exit 0"), 1);
}

TEST_F(ExtensionMenuStartupTest, TheEditDialogAddsAnExtensionInitialisedAfterIt) {
    start();
    ASSERT_EQ(extensionTopMenu(), nullptr);
    const std::string chosen = folder_.file("resident.so");
    std::filesystem::copy_file(extensionStartupFile("resident"), chosen);
    int warned = 0;
    // Stands in for the question asked before the dialog. Returning true lets the command go on,
    // and the counter shows that it was asked exactly once.
    app.mainFrame->confirmEditExtensions = [&warned] {
        ++warned;
        return true;
    };
    // Starts at -1 so that a runner that was never called cannot pass for the expected 0.
    int initsDuring = -1;
    // Replaces the running of the dialog: the lambda receives the dialog object and works it
    // directly, so no modal loop waits for a user. The log is read at its end, while the command
    // is still inside the dialog step.
    app.mainFrame->editExtensionsRunner = [&](QxEditPluginsDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("拡張機能の追加/削除"));
        EXPECT_EQ(dialog.list()->count(), 0);
        // OnAdd() takes its path from this function, so no file chooser opens.
        dialog.chooseFile = [&chosen] { return chosen; };
        dialog.OnAdd();
        EXPECT_EQ(dialog.list()->count(), 1);
        initsDuring = logCount("resident init 0");
    };
    QAction* edit = menuWalk::itemAlong(*app.mainFrame, {QStringLiteral("設定(&S)")}, 33673);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *edit));
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(initsDuring, 0) << "initialised only after the dialog";
    EXPECT_EQ(logCount("resident init 0"), 1);
    // The file chosen lay outside the user folder; adding it must have put a copy there under the
    // same name.
    EXPECT_TRUE(std::filesystem::exists(userFolder() + "resident.so"));
    // There was no extension menu at the start of this test, so finding one now shows that the
    // menu bar was brought up to date without a restart.
    QMenu* menu = extensionTopMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menuWalk::itemWithIdBelow(menu->actions(), 20000), nullptr);
}

} // namespace

namespace {

TEST_F(ExtensionMenuStartupTest, TheSampleCommandIsOneUndoStepThenItsInteractionAddsPoints) {
    install("sample", "sample.so");
    start();
    QMenu* menu = extensionTopMenu();
    ASSERT_NE(menu, nullptr);
    QAction* sample = menuWalk::itemWithIdBelow(menu->actions(), 20000);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->text(), QStringLiteral("サンプル"));
    CMy3DViewDoc& document = *app.document;
    // The counts are taken before the command and compared as differences, so the materials and
    // groups a new document already holds do not matter.
    const int stepsBefore = document.undoHistory().count();
    const std::size_t materialsBefore = document.getMaterialList().size();
    const std::size_t groupsBefore = document.getGroupList().size();
    sample->trigger();
    // These lines end in 1 where the init and exit lines end in 0: the number is the value the
    // extension logged. Naming the line in the message shows which step of the command failed.
    for (const char* line : {"sample begin 1", "sample addMaterial 1", "sample setMaterial 1",
                             "sample addJoint 1", "sample group 1", "sample extraData 1",
                             "sample end 1", "sample view 1", "sample beginInteraction 1"})
        EXPECT_EQ(logCount(line), 1) << line;
    EXPECT_EQ(app.viewManager->drawingLockCount(), 1) << "the level left over, kept while its "
                                                         "interaction runs";
    ASSERT_EQ(document.getFigureList().size(), 3u) << "point, segment and the joint's figure";
    EXPECT_EQ(document.getMaterialList().size(), materialsBefore + 1);
    EXPECT_EQ(document.getGroupList().size(), groupsBefore + 2) << "the joint and the group";
    EXPECT_EQ(document.undoHistory().count(), stepsBefore + 1);
    QxModelFigure* point = document.getFigureList()[0];
    std::vector<Qx3DPoint> vertices;
    point->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_TRUE(vertices[0] == Qx3DPoint(2, 0, 0)) << "moved by the transform";
    ASSERT_NE(point->getGroup(), nullptr);
    EXPECT_EQ(point->getGroup()->name, u"サンプルの組");
    EXPECT_EQ(point->getMaterial(), document.getMaterialList().back());
    EXPECT_EQ(point->getExtraDataSize(u"印"), 4);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 86) << "its interaction runs";

    // Undo and redo take and bring the whole command as one step.
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32832)));
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_EQ(document.getMaterialList().size(), materialsBefore);
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32833)));
    ASSERT_EQ(document.getFigureList().size(), 3u);
    // Emptied so that the size checked next can come only from the segment. The figure is also
    // fetched from the list again, since undo and redo have passed since point was taken.
    vertices.clear();
    document.getFigureList()[1]->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_TRUE(vertices[1] == Qx3DPoint(0, 0, 7)) << "the control point's move";

    // A click in the view adds a point in a step of its own.
    const std::vector<QxInteractionView*> views = app.viewManager->getInteractionViews();
    ASSERT_FALSE(views.empty());
    // The view interface is not itself a QWidget type, so the widget behind it is reached with a
    // dynamic_cast, which gives null if the view is something else.
    auto* widget = dynamic_cast<QWidget*>(views.front());
    ASSERT_NE(widget, nullptr);
    // A fresh starting count, taken after the undo and redo, so that the click alone accounts for
    // the one further step.
    const int steps = document.undoHistory().count();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    EXPECT_EQ(document.getFigureList().size(), 4u);
    EXPECT_EQ(document.undoHistory().count(), steps + 1);

    // Another operation ends the interaction, the end callback once.
    app.viewManager->resetToDefaultInteraction();
    EXPECT_EQ(logCount("sample cbEnd 0"), 1);
    EXPECT_NE(app.viewManager->currentInteractionMode(), 86);
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0) << "released when the interaction ended";

    // Saved and reopened: figures, group, material and both extra data.
    const std::string saved = folder_.file("sample.kme");
    document.writeWholeDocument(saved);
    document.setModified(false);
    // Opening the file may change which document the program holds, so app.document is read again
    // below and the earlier reference is no longer used.
    app.openCommandLineFiles({saved});
    CMy3DViewDoc& reopened = *app.document;
    ASSERT_EQ(reopened.getFigureList().size(), 4u);
    int marked = 0;
    // Each comparison adds 0 or 1. Of the four figures only the point was marked, so the sum must
    // be 1; a total of 4 would mean the data had spread to all of them.
    for (QxModelFigure* figure : reopened.getFigureList())
        marked += figure->getExtraDataSize(u"印") == 4;
    EXPECT_EQ(marked, 1) << "the point's extra data";
    // This data hangs on the document itself and not on a figure, so it is checked apart from the
    // loop above.
    ASSERT_NE(reopened.modelExtraData, nullptr);
    EXPECT_EQ(reopened.modelExtraData->getSize(u"サンプル"), 4);
    EXPECT_EQ(reopened.getGroupList().size(), groupsBefore + 2);
    reopened.setModified(false);
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0);
}

} // namespace

namespace {

TEST_F(ExtensionMenuStartupTest, AHostileExtensionGetsFailuresAndTheProgramStaysWhole) {
    install("hostile", "hostile.so");
    start();
    QMenu* menu = extensionTopMenu();
    ASSERT_NE(menu, nullptr);
    QAction* hostile = menuWalk::itemWithIdBelow(menu->actions(), 20000);
    ASSERT_NE(hostile, nullptr);
    CMy3DViewDoc& document = *app.document;
    const int stepsBefore = document.undoHistory().count();
    hostile->trigger();
    // The extension logs how many of its bad calls succeeded, so one line with 0 covers them all.
    EXPECT_EQ(logCount("hostile hostileSuccesses 0"), 1);
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0) << "its two lock levels were released";
    EXPECT_EQ(document.undoHistory().count(), stepsBefore + 1) << "its open command became a step";
    ASSERT_EQ(document.getFigureList().size(), 1u);
    // The step made from the open command has to be a working one: undo must take the figure away
    // and redo must bring it back.
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32832)));
    EXPECT_TRUE(document.getFigureList().empty());
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32833)));
    EXPECT_EQ(document.getFigureList().size(), 1u);
    // The views draw again.
    app.viewManager->redraw(true);
    // Lets the pending paint events run now, so that the last check on the lock count comes after
    // the views have had their chance to draw.
    QApplication::processEvents();
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0);
}

} // namespace

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

namespace {

TEST_F(ExtensionMenuStartupTest, AnInteractionAddsPointsWithUndoAndEndsWithAnotherOperation) {
    install("interactive", "interactive.so");
    start();
    QMenu* menu = extensionTopMenu();
    ASSERT_NE(menu, nullptr);
    QAction* item = menuWalk::itemWithIdBelow(menu->actions(), 20000);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(logCount("interactive beginInteraction 1"), 1);
    EXPECT_EQ(logCount("interactive cbBegin 0"), 1);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 86);
    EXPECT_EQ(app.mainFrame->statusMessage(), QStringLiteral("クリックで点を追加します。"));
    if (auto* widget = dynamic_cast<QWidget*>(app.viewManager->getInteractionViews().front())) {
        // Makes the view take up the cursor of the running interaction before the widget's cursor
        // shape is read.
        app.viewManager->getInteractionViews().front()->updateViewCursor();
        EXPECT_EQ(widget->cursor().shape(), Qt::CrossCursor) << "the extension's cursor";
    } else {
        ADD_FAILURE() << "the editing view is a widget";
    }

    const std::vector<QxInteractionView*> views = app.viewManager->getInteractionViews();
    ASSERT_FALSE(views.empty());
    QxInteractionHandler* handler = app.viewManager->currentInteractionHandler();
    ASSERT_NE(handler, nullptr);
    // The press is handed straight to the current handler, without a Qt mouse event. It lies in
    // the middle of the view: a client area 640 wide would give x = 320.
    QxMousePoint press;
    press.x = views.front()->clientWidth() / 2;
    press.y = views.front()->clientHeight() / 2;
    CMy3DViewDoc& document = *app.document;
    const int steps = document.undoHistory().count();
    handler->onLButtonDown(press, *views.front());
    EXPECT_EQ(logCount("interactive cbDown 0"), 1);
    // The extension tries to begin an interaction from inside its callback and logs 0, against the
    // 1 logged when the command began it above.
    EXPECT_EQ(logCount("interactive beginFromCallback 0"), 1);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    EXPECT_EQ(document.undoHistory().count(), steps + 1);
    // Undo works during the interaction (the extension enabled it) and tells it.
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32832)));
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_EQ(logCount("interactive cbBeforeUndo 0"), 1);

    // Another mouse operation ends the interaction: the end callback once.
    app.viewManager->resetToDefaultInteraction();
    EXPECT_EQ(logCount("interactive cbEnd 0"), 1);
    EXPECT_NE(app.viewManager->currentInteractionMode(), 86);
    // A second reset finds the interaction already ended, and the count must stay at 1: the end
    // callback may not run again.
    app.viewManager->resetToDefaultInteraction();
    EXPECT_EQ(logCount("interactive cbEnd 0"), 1);
}

} // namespace

namespace {

// Covers the exit path without a close of the main window. The log is a file in the fixture's
// folder, so it can still be read after the program has gone through ExitInstance().
TEST_F(ExtensionMenuStartupTest, AResidentExtensionsInteractionEndsBeforeTheProgramGoes) {
    install("residentinteractive", "residentinteractive.so");
    start();
    QMenu* menu = extensionTopMenu();
    ASSERT_NE(menu, nullptr);
    QAction* item = menuWalk::itemWithIdBelow(menu->actions(), 20000);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 86);
    // The fixture's exit runs without the close: the end callback still runs,
    // in a module that is still loaded.
    app.ExitInstance();
    EXPECT_EQ(logCount("residentinteractive cbEnd 0"), 1);
}

} // namespace
