// The commands that rule and fill surfaces between curves, join, detach and
// gather, make boundary curves, extrude surface edges and offset control
// nets are in the running program: registered, in their menus, enabled by
// their rules; a menu item runs its command.

#include "app/CMy3DViewApp.h"
#include "app/RegisterCurveSurfaceEditCommands.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected menu entry with its enabling rule. The two flags combine as an or: an item with
// both set is enabled by a visible curve alone or a visible surface alone.
struct CurveSurfaceEditMenuItem {
    int id;
    std::vector<QString> path;
    bool curves;   // enabled by visible curves
    bool surfaces; // enabled by visible surfaces
};

// Nine rows: three follow curves, four follow surfaces and two follow either. The path lists menu
// titles from the menu bar downwards, so the last two rows, with one title, sit directly in the
// top menu.
std::vector<CurveSurfaceEditMenuItem> curveSurfaceEditMenuItems() {
    const QString top = QStringLiteral("曲線/曲面(&C)");
    const QString curves = QStringLiteral("曲線(&C)");
    const QString surfaces = QStringLiteral("曲面(&S)");
    return {{33100, {top, curves}, true, false},  {33102, {top, curves}, true, false},
            {33140, {top, curves}, true, false},  {33097, {top, surfaces}, false, true},
            {33099, {top, surfaces}, false, true}, {33113, {top, surfaces}, false, true},
            {33141, {top, surfaces}, false, true}, {33096, {top}, true, true},
            {33108, {top}, true, true}};
}

// Builds a straight cubic from x = 0 to x = 3 at the given y. Four control points of degree 3 need
// 4 + 3 + 1 = 8 knots; the fourfold end knots make the curve start and end on its outer points.
QxNurbsCurveFigure* curveSurfaceEditLine(double y) {
    std::vector<Qx4DPoint> points{{0, y, 0, 1}, {1, y, 0, 1}, {2, y, 0, 1}, {3, y, 0, 1}};
    return new QxNurbsCurveFigure(
        new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, std::move(points), false), nullptr);
}

// Builds the unit square at z = 0 as a surface of degree 1 both ways. Each direction has 2 points
// and so needs 2 + 1 + 1 = 4 knots. The grid is filled with i running fastest: (0,0), (1,0),
// (0,1), (1,1).
QxNurbsSurfaceFigure* curveSurfaceEditPatch() {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            grid.emplace_back(i, j, 0, 1);
    auto* figure = new QxNurbsSurfaceFigure();
    figure->setShape(new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, grid, 1, 1, false, false));
    return figure;
}

} // namespace

class CurveSurfaceEditCommandsTest : public MainFrameFixture {
protected:
    // Asks the command table for the state, not the menu's QAction, so no menu refresh is needed
    // first.
    bool enabled(int id) { return frame->commands().state(id).enabled; }
};

TEST_F(CurveSurfaceEditCommandsTest, EveryCommandIsInItsMenuAndFollowsItsRule) {
    createFrame();
    for (const CurveSurfaceEditMenuItem& item : curveSurfaceEditMenuItems()) {
        EXPECT_TRUE(frame->commands().contains(item.id)) << item.id;
        EXPECT_NE(menuItem(item.path, item.id), nullptr) << item.id;
    }
    // The loop shows that each row is registered; equal sizes then catch a command that was
    // registered without getting a row here.
    EXPECT_EQ(curveSurfaceEditCommandIds().size(), curveSurfaceEditMenuItems().size());

    struct Case {
        const char* scene;
        bool curve;
        bool surface;
        bool hidden;
    };
    // The last row has both figures present but hidden, which separates "exists" from "is
    // visible": its expected states are the same as for the empty scene.
    const Case cases[] = {
        {"empty", false, false, false},
        {"curve", true, false, false},
        {"surface", false, true, false},
        {"hidden curve and surface", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // All scenes share one frame and document, so figures of the previous scene must go before
        // the next one is built.
        document->clearDocument();
        document->resetMaterials();
        if (c.curve) {
            QxNurbsCurveFigure* curve = curveSurfaceEditLine(0);
            document->addFigure(curve);
            curve->setVisible(!c.hidden);
        }
        if (c.surface) {
            QxNurbsSurfaceFigure* surface = curveSurfaceEditPatch();
            document->addFigure(surface);
            surface->setVisible(!c.hidden);
        }
        // Comes after the last visibility change, so the figure counts describe the finished scene
        // when the states are read.
        document->updateFigureStatistics();
        const bool curves = c.curve && !c.hidden;
        const bool surfaces = c.surface && !c.hidden;
        // In the "curve" scene 33100 and 33096 must be enabled and 33097 disabled; in the
        // "surface" scene 33097 and 33096 are enabled and 33100 is not.
        for (const CurveSurfaceEditMenuItem& item : curveSurfaceEditMenuItems())
            EXPECT_EQ(enabled(item.id), (item.curves && curves) || (item.surfaces && surfaces))
                << item.id;
    }
}

TEST_F(CurveSurfaceEditCommandsTest, MenuItemRulesASurfaceBetweenTwoCurves) {
    createFrame();
    // Two parallel lines, 2 apart in y, give the ruled surface a real width.
    QxNurbsCurveFigure* a = curveSurfaceEditLine(0);
    QxNurbsCurveFigure* b = curveSurfaceEditLine(2);
    document->addFigure(a);
    document->addFigure(b);
    // Both curves are selected, since the command is to work on the selection and needs two curves
    // to span a surface.
    a->select(true);
    b->select(true);
    document->updateFigureStatistics();
    QAction* item =
        menuItem({QStringLiteral("曲線/曲面(&C)"), QStringLiteral("曲線(&C)")}, 33100);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(menuWalk::choose(*frame, *item));
    settle();
    // The two curves stay in the list and the new surface comes after them, at index 2.
    ASSERT_EQ(document->getFigureList().size(), 3u);
    EXPECT_NE(dynamic_cast<QxNurbsSurfaceFigure*>(document->getFigureList()[2]), nullptr);
    EXPECT_TRUE(document->undoHistory().canUndo());
    EXPECT_TRUE(prompts->messages.empty());
}

// The template list is empty because this group has no dialogs to look for; only the command ids
// are checked.
TEST(CurveSurfaceEditStartupTest, StartUpRegistersTheCommands) {
    endToEnd::expectStartUpInstallsTheDialogsAndRegistersTheCommands<>(
        curveSurfaceEditCommandIds());
}
