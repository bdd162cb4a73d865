// The running program reaches the curve and surface commands that make
// curves from lines, sample curves and surfaces, join curves, crease and turn
// surfaces: each is in its menu of "曲線/曲面(&C)" with its text, follows its
// enable rule, and its dialogs are installed at start-up and removed at exit.
// The NURBS primitive commands stay enabled in an empty document, and a
// cancelled primitive dialog changes neither the document, the history nor
// the current mouse operation.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/RegisterCurveBasicsCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "interaction/QxMakeCurveForm.h"
#include "interaction/QxMakeMeshFromSurfaceForm.h"
#include "interaction/QxMakePolylineFromCurveForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks command wiring by comparing a table of expected commands with the menus, the command
// registry and the enabled flags, for an empty document and for documents holding one figure. The
// factory functions below build the smallest line, curve and surface that serve as those figures.
// The second half starts this empty handler as a running operation, then opens and cancels each
// primitive dialog to show that the operation, the scene and the history are untouched. Figure
// statistics are recounted before command states are refreshed, and the states are refreshed
// before they are read.
struct CurveBasicsStartupOperation : QxInteractionHandler {};

// Gives one flag for each form dialog, so the same list can be expected to be all true after
// start-up and all false after exit.
std::vector<bool> curveBasicsDialogsInstalled() {
    return {installedFormDialog<QxMakeCurveForm>() != nullptr,
            installedFormDialog<QxMakePolylineFromCurveForm>() != nullptr,
            installedFormDialog<QxMakeMeshFromSurfaceForm>() != nullptr};
}

// Builds a degree 3 curve through the control polygon (0,0), (1,1), (2,0), (3,1), with i % 2
// giving the zigzag. The eight knots fit the rule points + degree + 1 = 4 + 3 + 1; changing the
// number of points means changing the knots too.
QxNurbsCurveFigure* curveBasicsStartupCurve() {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 4; ++i)
        points.emplace_back(i, i % 2, 0, 1);
    return new QxNurbsCurveFigure(new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false),
                                  nullptr);
}

QxNurbsSurfaceFigure* curveBasicsStartupSurface() {
    std::vector<Qx4DPoint> grid;
    // The inner loop runs over x, so the points are stored row by row: (0,0), (1,0), (0,1), (1,1).
    // With two points and degree 1 in each direction, each knot list needs 2 + 1 + 1 = 4 values.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            grid.emplace_back(i, j, 0, 1);
    auto* figure = new QxNurbsSurfaceFigure();
    figure->setShape(
        new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, grid, 1, 1, false, false));
    return figure;
}

QxPolylineFigure* curveBasicsStartupPolyline() {
    auto shape = std::make_unique<QxPointListShape>();
    shape->addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), nullptr);
    auto* polyline = new QxPolylineFigure();
    // release() ends the unique_ptr's ownership, so the shape handed to the figure is not
    // destroyed when this function returns.
    polyline->setShape(shape.release());
    return polyline;
}

TEST(CurveBasicsStartupTest, CommandsSitInTheirMenusFollowTheirRulesAndPrimitivesCancelCleanly) {
    WqzTestFolder folder;
    // Declared outside the block that holds the application, so it is destroyed only after the
    // application is gone.
    const endToEnd::StartupSettings settings(folder);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        for (const bool installed : curveBasicsDialogsInstalled())
            EXPECT_TRUE(installed);
        CMainFrame& frame = *app.mainFrame;
        CMy3DViewDoc& document = *app.document;

        const QString top = QStringLiteral("曲線/曲面(&C)");
        const QString curves = QStringLiteral("曲線(&C)");
        const QString surfaces = QStringLiteral("曲面(&S)");
        // Which of the scene's kinds enables each command: l lines, c
        // curves, s surfaces.
        const struct {
            int id;
            std::vector<QString> path;
            QString text;
            const char* enabledBy;
        } expected[] = {
            {33075, {top}, "ポリライン/線分/円弧から曲線を作成(&L)...", "l"},
            {33079, {top, curves}, "ポリライン作成(&P)...", "c"},
            {33093, {top, curves}, "連結(&C)", "c"},
            {33080, {top, surfaces}, "三角形メッシュ作成(&M)", "s"},
            {33094, {top, surfaces}, "縦/横方向の交換(&D)", "s"},
            {33095, {top, surfaces}, "縦方向の反転(&V)", "s"},
            {33098, {top, surfaces}, "横方向の反転(&H)", "s"},
            {33086, {top}, "折り目をつける(&R)", "cs"},
            {33088, {top}, "折り目解除(&E)", "cs"},
        };
        // Catches a command added to the registered list without a row here; the loop below covers
        // the rows but would not notice an extra id.
        EXPECT_EQ(curveBasicsCommandIds().size(), std::size(expected));
        for (const auto& e : expected) {
            QAction* item = menuWalk::itemAlong(frame, e.path, e.id);
            ASSERT_NE(item, nullptr) << e.id;
            EXPECT_EQ(item->text(), e.text);
            ASSERT_NE(frame.commands().find(e.id), nullptr);
            // An entry in the registry is not enough: without a handler the menu item would exist
            // but have nothing to run.
            EXPECT_TRUE(frame.commands().find(e.id)->handler) << e.id;
        }

        // Each kind of figure shown alone enables exactly its commands.
        const struct {
            char kind;
            // A plain function pointer works because the lambdas capture nothing. Their casts to
            // QxModelFigure* give them all this exact return type, which the conversion to the
            // pointer requires. Null stands for the empty scene.
            QxModelFigure* (*make)();
        } scenes[] = {
            {'-', nullptr},
            {'l', [] { return static_cast<QxModelFigure*>(curveBasicsStartupPolyline()); }},
            {'c', [] { return static_cast<QxModelFigure*>(curveBasicsStartupCurve()); }},
            {'s', [] { return static_cast<QxModelFigure*>(curveBasicsStartupSurface()); }},
        };
        for (const auto& scene : scenes) {
            SCOPED_TRACE(scene.kind);
            // Each scene starts from a cleared document, so a figure from the previous round
            // cannot enable a command in this one.
            document.clearDocument();
            document.resetMaterials();
            if (scene.make != nullptr)
                document.addFigure(scene.make());
            document.updateFigureStatistics();
            frame.updateCommandStates();
            for (const auto& e : expected) {
                // The scene's letter is looked up in the row's string. For the surface scene, 's'
                // is found in "cs", so 33086 must be on, and not in "l", so 33075 must be off. The
                // letter '-' is in no row, so the empty scene expects every listed command to be
                // off.
                const bool on = std::string(e.enabledBy).find(scene.kind) != std::string::npos;
                // The registry's state and the menu action's flag are checked separately, since a
                // correct rule could still fail to reach the action.
                EXPECT_EQ(frame.commands().state(e.id).enabled, on) << e.id;
                EXPECT_EQ(frame.action(e.id)->isEnabled(), on) << e.id;
            }
        }

        // The primitives: enabled in the empty document; a cancelled dialog
        // leaves the scene, the history and the running operation alone.
        document.clearDocument();
        document.resetMaterials();
        document.updateFigureStatistics();
        frame.updateCommandStates();
        Qx3DViewManager& views = frame.viewManager();
        // Starts a do-nothing operation under mode 18. With the default mode 0 running, a dialog
        // that reset the current operation would go unnoticed.
        ASSERT_TRUE(views.startInteraction(
            18, [] { return std::make_unique<CurveBasicsStartupOperation>(); }));
        for (const int id : {33077, 33078, 33081, 33109, 33110, 33111, 33112, 33233}) {
            QAction* item = menuWalk::itemAlong(frame, {top}, id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_TRUE(item->isEnabled()) << id;
            bool shown = false;
            // Queued before the trigger, because the trigger does not return while the modal
            // dialog is open. The timer fires inside the dialog's own event loop and presses
            // button "2" there to cancel it.
            QTimer::singleShot(0, &frame, [&shown] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                shown = true;
                dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
            });
            item->trigger();
            // Without this check, a command that opened no dialog would pass the
            // unchanged-document checks below for the wrong reason.
            EXPECT_TRUE(shown) << id;
            EXPECT_TRUE(document.getFigureList().empty()) << id;
            EXPECT_EQ(document.undoHistory().count(), 0) << id;
            EXPECT_EQ(views.currentInteractionMode(), 18) << id;
        }
        // Ends the placeholder operation before the application shuts down.
        views.resetToDefaultInteraction();

        app.ExitInstance();
        for (const bool installed : curveBasicsDialogsInstalled())
            EXPECT_FALSE(installed);
    }
}

} // namespace
