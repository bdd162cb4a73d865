// The running program registers the commands on lines, faces and mesh edges
// in "編集(&E)" with their enable rules and installs dialog 471 at start-up;
// exit takes the dialog out again.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/document/QxAlignVerticesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts the whole program against temporary settings and checks five commands by id, first for
// menu place, text and handler, then for enabled state as the document fills. One table drives
// both parts: the menu loop walks it directly, and the state helper turns it into a vector of
// flags in the same order. Figures are added to one running document, so each expected vector
// builds on the step before. The last step calls ExitInstance and looks for the dialog again.
struct CrossingsStartupItem {
    int id;
    const char* submenu;
    const char* text;
};

// Row order matters: the expected vectors below match it by position, so a new row needs a new
// flag in each of them.
const CrossingsStartupItem crossingsStartupItems[] = {
    {33131, "線と面(&X)", "交差計算(&R)"},
    {33212, "線と面(&X)", "面で切断"},
    {33221, "線と面(&X)", "頂点の位置を合わせる(X)..."},
    {33135, "三角形メッシュ(&N)", "角から線分を作成(&E)"},
    {33153, "三角形メッシュ(&N)", "表/裏の整列(&A)"},
};

// The enabled state of each command after the counts were refilled.
std::vector<bool> crossingsStartupEnabled(CMy3DViewApp& app) {
    // The counts come first, because the enable rules are asked in the next call and would
    // otherwise answer for the previous figures.
    app.document->updateFigureStatistics();
    app.mainFrame->updateCommandStates();
    std::vector<bool> enabled;
    for (const CrossingsStartupItem& item : crossingsStartupItems)
        enabled.push_back(app.mainFrame->action(item.id)->isEnabled());
    return enabled;
}

TEST(DocumentCrossingsStartupTest, CommandsSitInTheirMenusFollowTheirRulesAndTheDialogIsInstalled) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    // Checked before the start, so that finding the dialog afterwards proves InitInstance put it
    // there.
    EXPECT_EQ(installedFormDialog<QxAlignVerticesForm>(), nullptr);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_NE(installedFormDialog<QxAlignVerticesForm>(), nullptr);
        CMainFrame& frame = *app.mainFrame;
        for (const CrossingsStartupItem& item : crossingsStartupItems) {
            QAction* action = menuWalk::itemAlong(
                frame, {QStringLiteral("編集(&E)"), QString::fromUtf8(item.submenu)}, item.id);
            ASSERT_NE(action, nullptr) << item.id;
            EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
            ASSERT_NE(frame.commands().find(item.id), nullptr);
            EXPECT_TRUE(frame.commands().find(item.id)->handler) << item.id;
        }

        // Empty: all off. A segment: the line commands and the vertex
        // alignment. A mesh too: everything.
        EXPECT_EQ(crossingsStartupEnabled(app), (std::vector<bool>{false, false, false, false, false}));
        app.document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
        EXPECT_EQ(crossingsStartupEnabled(app), (std::vector<bool>{true, false, true, false, false}));
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(new QxTriangleMeshShape());
        app.document->addFigure(mesh);
        EXPECT_EQ(crossingsStartupEnabled(app), (std::vector<bool>{true, true, true, true, true}));
        // The mesh stays in the document but is hidden, so the flags fall back to those of the
        // lone segment: 33212, 33135 and 33153 go off.
        mesh->setVisible(false);
        EXPECT_EQ(crossingsStartupEnabled(app), (std::vector<bool>{true, false, true, false, false}));

        app.ExitInstance();
        // Asked while app still exists, so the removal is the work of ExitInstance and not of the
        // destructor.
        EXPECT_EQ(installedFormDialog<QxAlignVerticesForm>(), nullptr);
    }
}

} // namespace
