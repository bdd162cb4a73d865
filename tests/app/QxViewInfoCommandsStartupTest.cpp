// The program's own start-up registers the view picture, information,
// measurement, show/hide and display commands, puts them in their menus with
// their enable rules and installs their dialogs (taken out again at exit); a
// document with a cube and a polyline hides the selected cube from the View
// menu in one history entry that Undo takes back.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/QxMainMenuViewInfo.h"
#include "app/dialogs/QxViewInfoDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxPointList.h"
#include "interfaces/QxInteractionHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class ViewInfoStartupTest : public ::testing::Test {
protected:
    ViewInfoStartupTest()
        : userFolders(folder, endToEnd::madeFolder(folder.file("home"))),
          savedOptions(getApplicationOptions()) {}
    // The factory goes first because it is registered for the whole class and may hold references
    // to locals of a finished test. The options are put back after ExitInstance, so that changes
    // made up to the program's end are undone too.
    ~ViewInfoStartupTest() override {
        Qx3DViewManager::registerSelectionOperationFactory(nullptr);
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }

    // Enabled states are not live: the figure statistics must be recounted first and the command
    // states updated from them. A missing item also gives false, so a false result alone does not
    // prove that the item exists.
    bool menuItemEnabled(int id) {
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        QAction* item = menuWalk::placedItem(*app.mainFrame, id);
        return item != nullptr && item->isEnabled();
    }

    // The order of these members matters. The home folder is set up inside folder and the options
    // are copied before the application is constructed; destruction runs the other way, so the
    // application goes before the folders it uses.
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
};

TEST_F(ViewInfoStartupTest, CommandsAreInTheirMenusWithTheirRulesAndDialogs) {
    EXPECT_FALSE(areViewInfoDialogsInstalled());
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    EXPECT_TRUE(areViewInfoDialogsInstalled());
    for (const int id : viewInfoCommandIds()) {
        EXPECT_TRUE(app.mainFrame->commands().contains(id)) << id;
        EXPECT_NE(menuWalk::placedItem(*app.mainFrame, id), nullptr) << id;
    }
    EXPECT_EQ(findMenuPlacement(32852)->path,
              (std::vector<std::u16string>{u"表示(&V)", u"図形(&O)"}));
    EXPECT_EQ(findMenuPlacement(33103)->path,
              (std::vector<std::u16string>{u"操作(&O)", u"測定(&M)"}));
    EXPECT_EQ(findMenuPlacement(33003)->path, std::vector<std::u16string>{u"編集(&E)"});

    // An empty document: what needs figures, images or threads is disabled.
    const std::vector<int> disabled{32781, 32852, 32854, 32853, 32777, 32855, 33065, 33066,
                                    32848, 32849, 32850, 33103, 32801};
    for (const int id : viewInfoCommandIds()) {
        // Command 32889 depends on a setting and not on the document: it is disabled only while
        // drawAllAtOnce is set.
        const bool expectDisabled =
            std::find(disabled.begin(), disabled.end(), id) != disabled.end() ||
            (id == 32889 && app.viewManager->drawAllAtOnce);
        EXPECT_EQ(menuItemEnabled(id), !expectDisabled) << id;
    }

    // A point: its commands come alive and run from their menu items.
    auto* point = new QxPointFigure({1, 1, 1});
    app.viewManager->lockDrawing();
    app.document->addFigure(point);
    app.viewManager->unlockDrawing();
    EXPECT_TRUE(menuItemEnabled(32852));
    EXPECT_TRUE(menuItemEnabled(33103));
    // Hides the only figure, which turns the states round: 32781 and 32850 now have a hidden
    // figure to work on, while 32852 finds no visible one left.
    menuWalk::placedItem(*app.mainFrame, 32852)->trigger();
    EXPECT_FALSE(point->isVisible());
    EXPECT_TRUE(menuItemEnabled(32781));
    EXPECT_TRUE(menuItemEnabled(32850));
    EXPECT_FALSE(menuItemEnabled(32852));

    // The information window (dialog 143) shows the text read-only.
    QString shownText;
    QString caption;
    bool readOnly = false;
    // Queued before the command is triggered, because trigger() does not return while the modal
    // dialog is open. The timer fires inside the dialog's own event loop, and the values are
    // copied to locals for checking after it has closed.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("143"));
        caption = dialog->windowTitle();
        if (auto* edit = dialog->findChild<QPlainTextEdit*>(QStringLiteral("1003"))) {
            shownText = edit->toPlainText();
            readOnly = edit->isReadOnly();
        }
        // Closing the dialog is what lets trigger() return; without the click the test would hang.
        if (auto* close = dialog->findChild<QPushButton*>(QStringLiteral("1")))
            close->click();
    });
    menuWalk::placedItem(*app.mainFrame, 32799)->trigger();
    EXPECT_EQ(caption, QStringLiteral("各種情報"));
    EXPECT_TRUE(readOnly);
    // The hidden point still counts as a figure.
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("図形の数：1\n 選択されている図形の数：0\n")))
        << shownText.toStdString();

    app.ExitInstance();
    // Keeps the destructor from calling ExitInstance a second time.
    started = false;
    EXPECT_FALSE(areViewInfoDialogsInstalled());
}

// The selection operation of the wait stands in for the selection dialog:
// it selects the first figure and answers OK.
class ViewInfoStandInSelection : public QxInteractionHandler {
public:
    // An operation destroyed without an answer still ends the wait, with 2 where the OK answer is
    // 0, so the manager is not left waiting.
    ~ViewInfoStandInSelection() override {
        if (!answered && manager != nullptr)
            manager->OnSelectionWaitEnded(2);
    }
    // Null until the factory fills it in; the destructor reports nothing without it.
    Qx3DViewManager* manager = nullptr;
    bool answered = false;
};

// A document with a triangle-mesh cube of edge 10 at the origin and a
// polyline passing behind it.
void writeViewInfoCubeAndPolyline(const std::string& path, const std::string& autosave) {
    // A separate document that lives only in this function, with its own autosave path, so it is
    // gone before the program opens the file.
    CMy3DViewDoc writer(autosave);
    writer.addFigure(
        endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 5.0, writer.getMaterialList().front()));
    QxPointListShape list;
    // The cube spans -5 to 5 on each axis. At z = -10 the line passes clear of it, and it sticks
    // out 15 on either side.
    list.setPoints({{-20, 0, -10}, {20, 0, -10}});
    writer.addFigure(new QxPolylineFigure(list, writer.getMaterialList().front()));
    writer.writeWholeDocument(path);
}

TEST_F(ViewInfoStartupTest, HidingTheSelectedCubeIsOneEntryThatUndoTakesBack) {
    const std::string path = folder.file("scene.kme");
    writeViewInfoCubeAndPolyline(path, folder.file("writer-autosave"));
    ASSERT_TRUE(app.InitInstance({path}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    ASSERT_EQ(document.getFigureList().size(), 2u);
    // The figures come back in the order in which they were added; the type checks below confirm
    // it before the test relies on it.
    QxModelFigure* cube = document.getFigureList()[0];
    QxModelFigure* polyline = document.getFigureList()[1];
    ASSERT_EQ(cube->getType(), kFigureTriangleMesh);
    ASSERT_EQ(polyline->getType(), kFigurePolyline);

    std::vector<std::u16string> captions;
    Qx3DViewManager::registerSelectionOperationFactory(
        [&captions, cube](Qx3DViewManager& manager, const Qx3DViewManager::SelectionRequest& request) {
            captions.push_back(request.caption);
            auto operation = std::make_unique<ViewInfoStandInSelection>();
            // Ownership passes to the manager on return, so the timer below keeps a plain pointer.
            ViewInfoStandInSelection* raw = operation.get();
            raw->manager = &manager;
            // The answer is put off to the event loop, because the manager has to receive the
            // operation before its wait can be ended. With the manager as context, the timer is
            // dropped if the manager is destroyed first.
            QTimer::singleShot(0, &manager, [&manager, raw, cube] {
                cube->select(true);
                // Set before the wait is ended, as that call may destroy the operation, whose
                // destructor would otherwise report 2 as well.
                raw->answered = true;
                manager.OnSelectionWaitEnded(0);
            });
            return operation;
        });
    // Taken as a baseline instead of assuming an empty history. It is also the index of the entry
    // the command adds, which is read below.
    const int before = document.undoHistory().count();
    ASSERT_TRUE(menuItemEnabled(32848));
    menuWalk::placedItem(*app.mainFrame, 32848)->trigger();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], u"選択した図形を隠す");
    EXPECT_FALSE(cube->isVisible());
    // Hiding also clears the selection, and both changes must sit in the one entry.
    EXPECT_FALSE(cube->isSelected());
    EXPECT_TRUE(polyline->isVisible());
    ASSERT_EQ(document.undoHistory().count(), before + 1);
    std::u16string name;
    document.undoHistory().record(before)->getName(name);
    EXPECT_EQ(name, u"図形の表示/非表示");

    app.mainFrame->OnCommand(QxFrameCommand::undo);
    EXPECT_TRUE(cube->isVisible());
    // A single undo brings back the selection together with the visibility.
    EXPECT_TRUE(cube->isSelected());
    EXPECT_TRUE(polyline->isVisible());
}

} // namespace
