// The running program registers the document's polyline commands in
// "編集(&E)" › "ポリライン(&L)" and "編集(&E)" › "仕事上の処理", enables them by
// their rules, installs their dialogs at start-up and removes them at exit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/document/QxChamferForm.h"
#include "commands/document/QxDivideLinesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxRoundCornersForm.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// One program run is followed from start-up to exit, with the four dialog flags sampled before,
// during and after it. In between, the submenu is compared item by item with a table, and the
// registry's states are read first for an empty document and then with one selected polyline.
// Finally a menu item is triggered and its effect is read from that same polyline, so menu,
// registry and document are checked as one chain.
std::vector<bool> polylineStartupDialogsInstalled() {
    // One flag per dialog lets the callers check each of them, both for none installed and for all
    // installed; a single combined flag could not tell a partial installation from none.
    return {installedFormDialog<QxDivideLinesForm>() != nullptr,
            installedFormDialog<QxChamferForm>() != nullptr,
            installedFormDialog<QxOffsetDistanceForm>() != nullptr,
            installedFormDialog<QxRoundCornersForm>() != nullptr};
}

TEST(DocumentPolylineCommandsStartupTest, CommandsSitInTheirMenusFollowTheirRulesAndRun) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    for (const bool installed : polylineStartupDialogsInstalled())
        EXPECT_FALSE(installed);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        for (const bool installed : polylineStartupDialogsInstalled())
            EXPECT_TRUE(installed);
        CMainFrame& frame = *app.mainFrame;

        // The rows stand in menu order, because the loop below pairs row i with item i.
        const struct {
            int id;
            QString text;
        } expected[] = {
            {32874, "ポリライン作成(&L)"},   {32865, "複数分割(&F)..."},
            {32887, "連結ごとに分割(&D)"},   {33055, "切り離し(&S)"},
            {32979, "二次元オフセット(&O)..."}, {33019, "丸み付け(&C)..."},
            {33037, "面取り(&M)..."},
        };
        // Separators are dropped first; one left in would shift every later item against its row.
        const QList<QAction*> items = menuWalk::withoutSeparators(
            menuWalk::itemsAlong(frame, {"編集(&E)", "ポリライン(&L)"}));
        // This stops the test before a longer menu could index past the table. It also fixes the
        // submenu at exactly these seven commands.
        ASSERT_EQ(items.size(), static_cast<int>(std::size(expected)));
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->data().toInt(), expected[i].id);
            EXPECT_EQ(items[i]->text(), expected[i].text);
            ASSERT_NE(frame.commands().find(expected[i].id), nullptr);
            EXPECT_TRUE(frame.commands().find(expected[i].id)->handler) << expected[i].id;
        }
        const QList<QAction*> work =
            menuWalk::withoutSeparators(menuWalk::itemsAlong(frame, {"編集(&E)", "仕事上の処理"}));
        // The submenu is shared with other families' commands.
        const auto closing = std::find_if(work.begin(), work.end(),
                                          [](const QAction* a) { return a->data().toInt() == 33642; });
        // The iterator is dereferenced next, so a missing item has to end the test here.
        ASSERT_NE(closing, work.end());
        EXPECT_EQ((*closing)->text(), QStringLiteral("ポリラインを閉じる"));

        // Empty document: only the closing command, which has no rule.
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        for (const auto& e : expected)
            EXPECT_FALSE(frame.commands().state(e.id).enabled) << e.id;
        EXPECT_TRUE(frame.commands().state(33642).enabled);

        // One visible polyline enables them all.
        auto shape = std::make_unique<QxPointListShape>();
        // The shape starts with one open segment, from (0, 0, 0) to (1, 0, 0).
        shape->addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), nullptr);
        auto* polyline = new QxPolylineFigure();
        // The figure receives a raw pointer, so release() gives up the unique_ptr's ownership;
        // with get() the shape would also be deleted at the end of the block.
        polyline->setShape(shape.release());
        app.document->addFigure(polyline);
        polyline->select(true);
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        for (const auto& e : expected)
            EXPECT_TRUE(frame.commands().state(e.id).enabled) << e.id;

        // The closing command runs from its menu item in the real program.
        work[0]->trigger();
        // Closing edits the polyline in place, so the list still holds one figure.
        ASSERT_EQ(app.document->getFigureList().size(), 1u);
        // The segment back to the start joins the existing one: 1 + 1 = 2.
        EXPECT_EQ(polyline->getSegmentCount(), 2);
        EXPECT_TRUE(polyline->getPointList()->isClosed());

        app.ExitInstance();
        for (const bool installed : polylineStartupDialogsInstalled())
            EXPECT_FALSE(installed);
    }
}

} // namespace
