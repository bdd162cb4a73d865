// The running program registers the height-map, mesh smoothing and clean-up
// and texture-edge commands in their menus with their enable rules and
// installs their dialogs at start-up; exit takes the dialogs out again.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/document/QxLoopSurfaceFitHook.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "interaction/QxMakeHeightMapForm.h"
#include "mesh/QxReduceMeshUnevennessForm.h"
#include "mesh/QxRoundTriangleMeshForm.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Starts the program in temporary user folders and follows nine height-map, mesh and texture
// commands through one growing document. A table gives each command's id, two menu levels and
// text; the menu loop and the state helper both walk it. The expected flags are in table order,
// and each step adds to or hides what the earlier steps put in. Dialogs and the fitting hook are
// looked up after start-up, and two of them again after exit.
struct HeightMapStartupItem {
    int id;
    const char* top;
    const char* submenu;
    const char* text;
};

// The position of a row is its position in the States vectors: 33205 is flag 0, 33751 is flag 6
// and 33646 is flag 8. Moving a row means moving its flag in each vector.
const HeightMapStartupItem heightMapStartupItems[] = {
    {33205, "図形編集(&Z)", "高さマップ", "画像から作成..."},
    {33207, "図形編集(&Z)", "高さマップ", "滑らかにする"},
    {33211, "図形編集(&Z)", "高さマップ", "三角形メッシュ作成"},
    {33127, "図形編集(&Z)", "三角形メッシュ(&E)", "丸める(&R)..."},
    {33568, "図形編集(&Z)", "三角形メッシュ(&E)", "辺上の余分な頂点削除(&S)"},
    {33128, "図形編集(&Z)", "三角形メッシュの部分(&S)", "凹凸を減らす(&F)..."},
    {33751, "図形編集(&Z)", "材質/テクスチャ", "辺をテクスチャに投影"},
    {33644, "編集(&E)", "仕事上の処理", "三角形メッシュの辺の最適化"},
    {33646, "編集(&E)", "仕事上の処理", "三角形メッシュにループ曲面をフィット"},
};

// The enabled state of each command after the counts were refilled.
std::vector<bool> heightMapStartupEnabled(CMy3DViewApp& app) {
    // Adding or hiding a figure is followed by this recount, so that the rules asked next see the
    // present document.
    app.document->updateFigureStatistics();
    app.mainFrame->updateCommandStates();
    std::vector<bool> enabled;
    for (const HeightMapStartupItem& item : heightMapStartupItems)
        enabled.push_back(app.mainFrame->action(item.id)->isEnabled());
    return enabled;
}

TEST(DocumentHeightMapStartupTest, CommandsSitInTheirMenusFollowTheirRulesAndDialogsAreInstalled) {
    WqzTestFolder folder;
    std::filesystem::create_directories(folder.file("home"));
    endToEnd::UserFolders userFolders(folder);
    // The options are global to the process and outlive app, so a copy is kept to put back for
    // later tests.
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // Nothing may be installed yet, or the checks after InitInstance would prove nothing.
    EXPECT_EQ(installedFormDialog<QxReduceMeshUnevennessForm>(), nullptr);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_NE(installedFormDialog<QxReduceMeshUnevennessForm>(), nullptr);
        EXPECT_NE(installedFormDialog<QxRoundTriangleMeshForm>(), nullptr);
        EXPECT_NE(installedFormDialog<QxMakeHeightMapForm>(), nullptr);
        // The fit has no form dialog to look up, so its hook is asked for instead.
        EXPECT_TRUE(hasLoopSurfaceFitHook());
        CMainFrame& frame = *app.mainFrame;
        for (const HeightMapStartupItem& item : heightMapStartupItems) {
            QAction* action = menuWalk::itemAlong(
                frame, {QString::fromUtf8(item.top), QString::fromUtf8(item.submenu)}, item.id);
            ASSERT_NE(action, nullptr) << item.id;
            EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
            ASSERT_NE(frame.commands().find(item.id), nullptr);
            EXPECT_TRUE(frame.commands().find(item.id)->handler) << item.id;
        }

        // Empty: only the image command, the edge flips and the Loop-surface
        // fit (always on: its fitting is installed at start-up).
        using States = std::vector<bool>;
        EXPECT_EQ(heightMapStartupEnabled(app),
                  (States{true, false, false, false, false, false, false, true, true}));
        auto* grid = new QxHeightField();
        // Two rows of two zero heights, a 2 by 2 grid.
        grid->setData(QxHeightRows(2, std::vector<float>(2, 0.0f)));
        auto* map = new QxHeightFieldFigure();
        map->setShape(grid);
        app.document->addFigure(map);
        // The map turns on flags 1 and 2, smoothing and mesh creation; the mesh commands stay off.
        EXPECT_EQ(heightMapStartupEnabled(app),
                  (States{true, true, true, false, false, false, false, true, true}));
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(new QxTriangleMeshShape());
        app.document->addFigure(mesh);
        // A mesh with a default-built shape is enough for flags 3, 4 and 5. Flag 6 still waits for
        // a texture.
        EXPECT_EQ(heightMapStartupEnabled(app),
                  (States{true, true, true, true, true, true, false, true, true}));
        // The texture goes into the document's list without being given to a figure, and that
        // already turns on flag 6.
        app.document->getTextureList().push_back(new QxTexture(QxImageBuffer(2, 2), nullptr));
        EXPECT_EQ(heightMapStartupEnabled(app),
                  (States{true, true, true, true, true, true, true, true, true}));
        map->setVisible(false);
        mesh->setVisible(false);
        // The texture is still listed, yet flag 6 goes off with the figures hidden: projecting
        // edges needs a texture and a visible figure. What remains is the state of the empty
        // document.
        EXPECT_EQ(heightMapStartupEnabled(app),
                  (States{true, false, false, false, false, false, false, true, true}));

        app.ExitInstance();
        EXPECT_EQ(installedFormDialog<QxReduceMeshUnevennessForm>(), nullptr);
        EXPECT_FALSE(hasLoopSurfaceFitHook());
    }
    // Done after the inner block, so neither ExitInstance nor the destructor of app can change the
    // options afterwards.
    getApplicationOptions() = savedOptions;
}

} // namespace
