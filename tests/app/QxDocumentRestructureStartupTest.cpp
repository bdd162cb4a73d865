// The running program puts "分解(&D)", "反転(&F)" and "分割(&V)" into
// "図形編集(&Z)", enables them by their rules, installs the settings dialog
// of the decompose command at start-up and removes it at exit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/document/QxDecomposeTextFigureForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

TEST(DocumentRestructureStartupTest, CommandsSitInTheFigureEditMenuFollowTheirRulesAndRun) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    EXPECT_EQ(installedFormDialog<QxDecomposeTextFigureForm>(), nullptr);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_NE(installedFormDialog<QxDecomposeTextFigureForm>(), nullptr);
        CMainFrame& frame = *app.mainFrame;

        const struct {
            int id;
            QString text;
        } expected[] = {{32884, "分解(&D)"}, {33570, "反転(&F)"}, {32901, "分割(&V)"}};
        // The menu is shared with the other families' commands.
        const QList<QAction*> items = menuWalk::itemsAlong(frame, {"図形編集(&Z)"});
        for (const auto& e : expected) {
            QAction* item = menuWalk::itemWithId(items, e.id);
            ASSERT_NE(item, nullptr) << e.id;
            EXPECT_EQ(item->text(), e.text);
            ASSERT_NE(frame.commands().find(e.id), nullptr);
            EXPECT_TRUE(frame.commands().find(e.id)->handler) << e.id;
        }

        // Empty document: all disabled. A point enables only the split.
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        for (const auto& e : expected)
            EXPECT_FALSE(frame.commands().state(e.id).enabled) << e.id;
        app.document->addFigure(new QxPointFigure(Qx3DPoint{}));
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        EXPECT_FALSE(frame.commands().state(32884).enabled);
        EXPECT_FALSE(frame.commands().state(33570).enabled);
        EXPECT_TRUE(frame.commands().state(32901).enabled);

        // A segment enables the reversal; the split runs from its menu item.
        auto* segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0}));
        app.document->addFigure(segment);
        segment->select(true);
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        EXPECT_TRUE(frame.commands().state(33570).enabled);
        menuWalk::itemWithId(items, 32901)->trigger();
        ASSERT_EQ(app.document->getFigureList().size(), 3u);
        EXPECT_EQ(app.document->getFigureList()[1]->getType(), kFigureLineSegment);
        EXPECT_EQ(app.document->getFigureList()[2]->getType(), kFigureLineSegment);

        app.ExitInstance();
        EXPECT_EQ(installedFormDialog<QxDecomposeTextFigureForm>(), nullptr);
    }
}

} // namespace
