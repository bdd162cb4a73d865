// The program's own start-up registers the scene-aid and camera-path
// commands, puts them in their menus with their enable rules, installs their
// dialogs (and takes the dialogs out again at exit); a camera-path command
// runs from its menu item.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/RegisterDocumentSceneCommands.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxDrawingPlaneGridForm.h"
#include "commands/document/QxFit3DCursorForm.h"
#include "commands/document/QxSceneImageForms.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxHistoryBoxModel.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxTransforms.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class DocumentSceneCommandsStartupTest : public ProgramStartupTest {
protected:
    // Every command's menu item enabled state after the frame's update.
    std::map<int, bool> sceneEnabledStates() {
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        std::map<int, bool> states;
        for (const int id : documentSceneCommandIds()) {
            QAction* item = menuWalk::placedItem(*app.mainFrame, id);
            states[id] = item != nullptr && item->isEnabled();
        }
        return states;
    }
};

bool sceneDialogsInstalled() {
    return isCommandFormInstalled<QxFit3DCursorForm>() &&
           isCommandFormInstalled<QxDrawingPlaneGridForm>() &&
           isCommandFormInstalled<QxCurveInterpolationForm>();
}

TEST_F(DocumentSceneCommandsStartupTest, CommandsAreInTheirMenusWithTheirRulesAndRunFromThere) {
    EXPECT_FALSE(isCommandFormInstalled<QxFit3DCursorForm>());
    EXPECT_FALSE(isCommandFormInstalled<QxDrawingPlaneGridForm>());
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    EXPECT_TRUE(sceneDialogsInstalled());
    for (const int id : documentSceneCommandIds()) {
        EXPECT_TRUE(app.mainFrame->commands().contains(id)) << id;
        EXPECT_NE(menuWalk::placedItem(*app.mainFrame, id), nullptr) << id;
    }
    EXPECT_EQ(findMenuPlacement(33053)->path,
              (std::vector<std::u16string>{u"編集(&E)", u"カメラ経路(&A)"}));
    EXPECT_EQ(findMenuPlacement(33170)->path, std::vector<std::u16string>{u"表示(&V)"});

    // An empty document in the world system: only the image dialogs (492,
    // 372, installed at start-up) are enabled.
    for (const auto& [id, enabled] : sceneEnabledStates())
        EXPECT_EQ(enabled, id == 33232 || id == 33231) << id;

    // A camera path and a user coordinate system.
    CMy3DViewDoc& document = *app.document;
    auto* figure = new QxCameraPathFigure(
        QxCameraPath({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}}));
    // Drawing threads read the figure list: change it under the lock.
    app.viewManager->lockDrawing();
    document.addFigure(figure);
    app.viewManager->unlockDrawing();
    Qx3DTMatrix shifted;
    setIdentityMatrix(shifted);
    shifted(0, 3) = 5;
    document.addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"系", shifted));
    ASSERT_TRUE(document.selectUserCoordinateSystem(1, false));
    const std::map<int, bool> states = sceneEnabledStates();
    for (const int id : {33170, 33560, 33060, 33053, 33058, 33059})
        EXPECT_TRUE(states.at(id)) << id;
    EXPECT_TRUE(states.at(33232));
    EXPECT_TRUE(states.at(33231));

    // With the path selected, the menu item turns its directions round.
    app.viewManager->lockDrawing();
    figure->select(true);
    app.viewManager->unlockDrawing();
    QAction* reverse = menuWalk::placedItem(*app.mainFrame, 33058);
    ASSERT_NE(reverse, nullptr);
    reverse->trigger();
    Qx3DPoint direction;
    figure->getPath()->getDirection(0, direction);
    EXPECT_DOUBLE_EQ(direction.y, -1.0);
    const QxHistoryBoxModel& history = document.undoHistory().historyBox();
    ASSERT_GT(history.recordEntryCount(), 0u);
    EXPECT_EQ(history.recordEntry(history.recordEntryCount() - 1), u"2 カメラ経路の方向反転");

    app.ExitInstance();
    started = false;
    EXPECT_FALSE(isCommandFormInstalled<QxFit3DCursorForm>());
    EXPECT_FALSE(isCommandFormInstalled<QxDrawingPlaneGridForm>());
}

} // namespace
