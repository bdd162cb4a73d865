// The running program registers the commands that start mouse operations
// in their menus: chosen from the menus they start their operations under
// their modes (the second id of a row runs the same command), their items
// are checked in their mode, the same item again ends the operation, and
// rows whose operation the program does not have yet stay disabled.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

QxTriangleMeshFigure* operationStartupMesh() {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-7);
    mesh->addTriangle(Qx3DTriangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0}), 1e-7);
    mesh->buildTopology();
    figure->setShape(mesh);
    return figure.release();
}

TEST(OperationCommandsStartupTest, MenuItemsStartTheirOperationsUnderTheirModes) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder, endToEnd::madeFolder(folder.file("home")));
    const QxApplicationOptions savedOptions = getApplicationOptions();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        Qx3DViewManager& manager = *app.viewManager;

        // An empty scene: the mesh commands are greyed, the add commands not.
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        EXPECT_FALSE(frame.commands().state(33152).enabled);
        EXPECT_TRUE(frame.commands().state(32820).enabled);

        QxTriangleMeshFigure* mesh = operationStartupMesh();
        app.document->addFigure(mesh);
        mesh->select(true);
        app.document->updateFigureStatistics();
        frame.updateCommandStates();

        const struct {
            std::vector<QString> path;
            int id;
            int mode;
            int checkedId;
        } rows[] = {
            {{"図形編集(&Z)", "三角形メッシュ(&E)"}, 33152, 48, 33152},
            {{"細分割曲面(&D)"}, 33210, 46, 32949},
            {{"図形編集(&Z)", "三角形メッシュの部分(&S)"}, 32925, 45, 32925},
            {{"図形編集(&Z)"}, 33056, 61, 33056},
            {{"追加(&A)"}, 32820, 17, 32820},
        };
        for (const auto& row : rows) {
            QAction* item = menuWalk::itemAlong(frame, row.path, row.id);
            ASSERT_NE(item, nullptr) << row.id;
            EXPECT_TRUE(frame.commands().state(row.id).enabled) << row.id;
            item->trigger();
            QApplication::processEvents();
            EXPECT_EQ(manager.currentInteractionMode(), row.mode) << row.id;
            frame.updateCommandStates();
            EXPECT_TRUE(frame.commands().state(row.checkedId).checked) << row.id;
            EXPECT_TRUE(item->isChecked()) << row.id;
            // Thickening restarts; every other item ends its operation.
            item->trigger();
            QApplication::processEvents();
            EXPECT_EQ(manager.currentInteractionMode(), row.mode == 46 ? 46 : 0) << row.id;
            manager.resetToDefaultInteraction();
        }

        // 3D painting is in the menu, greyed while the document holds no
        // texture.
        QAction* painting = menuWalk::itemAlong(frame, {"図形編集(&Z)", "材質/テクスチャ"}, 33007);
        ASSERT_NE(painting, nullptr);
        EXPECT_FALSE(painting->isEnabled());
        EXPECT_FALSE(frame.commands().state(33007).enabled);

        app.ExitInstance();
    }
    getApplicationOptions() = savedOptions;
}

} // namespace
