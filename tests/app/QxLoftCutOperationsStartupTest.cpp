// The running program installs the windows of the loft and of the mesh
// reduction, cut and swap operations at start-up (and removes them at exit);
// each operation started through the view manager's start call opens its
// window, and the window's buttons drive it to its step.

#include "app/CMainFrame.h"
#include "app/RegisterLoftCutWindows.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxCutByLineHandler.h"
#include "operations/QxEdgeCutHandler.h"
#include "operations/QxEdgeSwapHandler.h"
#include "operations/QxLoftHandler.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/QxGLViewEngine.h"
#include "operations/QxReduceTrianglesHandler.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes a straight line along x from 0 to 3 at height z, as a NURBS curve with four evenly spaced
// control points of weight 1. Two of them at different heights give the loft its sections. The
// figure comes back as a bare pointer, which the test passes on to the document.
QxNurbsCurveFigure* loftCutStartupLine(double z) {
    std::vector<Qx4DPoint> points;
    for (int k = 0; k < 4; ++k)
        points.emplace_back(k, 0, z, 1);
    // A cubic with four control points needs 4 + 3 + 1 = 8 knots; with 0 and 1 each repeated four
    // times the curve starts and ends exactly on its outer control points.
    return new QxNurbsCurveFigure(
        new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false), nullptr);
}

class LoftCutOperationsStartupTest : public ::testing::Test {
protected:
    // The options are copied here, before a test starts the program, so that whatever the run
    // changes in them can be put back by the destructor.
    LoftCutOperationsStartupTest()
        : userFolders_(folder_),
          savedOptions_(getApplicationOptions()) {}
    ~LoftCutOperationsStartupTest() override { getApplicationOptions() = savedOptions_; }

    // The order of these members matters: the user folders are built from the test folder, so it
    // must be made before them and go after them.
    WqzTestFolder folder_;
    endToEnd::UserFolders userFolders_;
    QxApplicationOptions savedOptions_;
};

TEST_F(LoftCutOperationsStartupTest, LoftStartsWithItsWindowAndAddsTheSurface) {
    // The default is shared state that outlasts a window, so it is set before the run, because the
    // check box is expected to start unchecked, and again after it for later tests.
    QxLoftForm::closedDefault() = false;
    EXPECT_FALSE(loftCutWindowsInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(loftCutWindowsInstalled());
        Qx3DViewManager& manager = app.mainFrame->viewManager();
        app.document->addFigure(loftCutStartupLine(0.0));
        app.document->addFigure(loftCutStartupLine(2.0));
        // Counted after both lines are in, so that the loft's own entry is the difference measured
        // below.
        const int steps = app.document->undoHistory().count();

        // The numbers are places in the document's figure list: 0 and 1 are the two lines just
        // added.
        ASSERT_TRUE(startLoft(manager, {0, 1}));
        // Pending events are handled first, so that the window is up before it is searched for by
        // name.
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 56);
        ASSERT_NE(dynamic_cast<QxLoftHandler*>(manager.currentInteractionHandler()), nullptr);
        QDialog* dialog = endToEnd::shownDialog(QStringLiteral("359"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ロフト"));
        // The controls carry their resource numbers as object names, so they are found by number
        // and not by caption.
        auto* count = dialog->findChild<QLineEdit*>(QStringLiteral("1900"));
        auto* finish = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        auto* next = dialog->findChild<QPushButton*>(QStringLiteral("1067"));
        auto* previous = dialog->findChild<QPushButton*>(QStringLiteral("1576"));
        auto* closed = dialog->findChild<QCheckBox*>(QStringLiteral("1139"));
        ASSERT_TRUE(count && finish && next && previous && closed);
        // Both lines were handed over at the start, so the count reads 2 and the loft can be
        // finished at once, with no step forward or back.
        EXPECT_EQ(count->text(), QStringLiteral("2"));
        EXPECT_TRUE(finish->isEnabled());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(previous->isEnabled());
        EXPECT_FALSE(closed->isChecked());

        finish->click();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_EQ(endToEnd::shownDialog(QStringLiteral("359")), nullptr);
        // Two lines plus the new surface; the surface is appended, so it is at index 2 and the
        // lines keep their places.
        ASSERT_EQ(app.document->getFigureList().size(), 3u);
        auto* surface = dynamic_cast<QxNurbsSurfaceFigure*>(app.document->getFigureList()[2]);
        ASSERT_NE(surface, nullptr);
        // The four control points in this direction equal the four of each line.
        EXPECT_EQ(surface->getSurface()->getControlPointCount(2), 4);
        ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
        std::u16string name;
        // Right after an operation position() is the index of its record, so this reads the name
        // of the step just added.
        app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
        EXPECT_EQ(name, u"ロフト");

        // The cancel button ends a second run without a change.
        ASSERT_TRUE(startLoft(manager, {}));
        QApplication::processEvents();
        // The window is looked up again because the first run's window was closed; the earlier
        // pointers must not be used for this run.
        QDialog* again = endToEnd::shownDialog(QStringLiteral("359"));
        ASSERT_NE(again, nullptr);
        auto* cancel = again->findChild<QPushButton*>(QStringLiteral("2"));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_EQ(app.document->getFigureList().size(), 3u);

        // Removing the windows is part of ExitInstance, so the check that follows needs this call
        // and not merely the end of the scope.
        app.ExitInstance();
        EXPECT_FALSE(loftCutWindowsInstalled());
    }
    QxLoftForm::closedDefault() = false;
}

TEST_F(LoftCutOperationsStartupTest, TriangleReductionStartsWithItsWindowAndKeepsTheResult) {
    CMy3DViewApp app;
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& manager = app.mainFrame->viewManager();
    // A bumpy field of 4 x 4 quads: 32 triangles, nine inner vertices.
    std::vector<Qx3DPoint> points;
    // Gives 5 x 5 = 25 points, stored row by row, so point (i, j) has index i * 5 + j. The heights
    // stay within 0.3 of zero but vary, so that the field is not flat.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            points.emplace_back(i, j, 0.3 * std::sin(0.9 * i) * std::cos(1.3 * j));
    std::vector<Tri> tris;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The quad's lowest corner; a + 5 is its neighbour in i and a + 1 its neighbour in j.
            // For i = 1, j = 2 this is 7, and the triangles are {7, 12, 13} and {7, 13, 8}, which
            // share the diagonal 7-13 and turn the same way.
            const int a = i * 5 + j;
            tris.push_back({a, a + 5, a + 6});
            tris.push_back({a, a + 6, a + 1});
        }
    QxTriangleMeshShape* mesh = makeMesh(points, tris);
    // The topology is built before the shape is given to the figure, so the operation finds a
    // finished mesh.
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh);
    app.document->addFigure(figure);
    const int steps = app.document->undoHistory().count();

    ASSERT_TRUE(startReduceTriangles(manager, {0}));
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 45);
    QDialog* dialog = endToEnd::shownDialog(QStringLiteral("221"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("三角形数の削減"));
    auto* bar = dialog->findChild<QScrollBar*>(QStringLiteral("1254"));
    auto* count = dialog->findChild<QLineEdit*>(QStringLiteral("1255"));
    auto* percent = dialog->findChild<QLineEdit*>(QStringLiteral("1569"));
    ASSERT_TRUE(bar && count && percent);
    // 4 x 4 quads of two triangles each make 32, and nothing has been removed yet.
    EXPECT_EQ(count->text(), QStringLiteral("32"));
    EXPECT_EQ(percent->text(), QStringLiteral("100%"));
    // A slider action goes the way of a user's scrolling, so the window's own reaction does the
    // reduction.
    bar->triggerAction(QScrollBar::SliderToMaximum);
    QApplication::processEvents();
    // The end of the bar means 0%, but the count is merely required to differ from 32: how far
    // this mesh can shrink is left open.
    EXPECT_EQ(percent->text(), QStringLiteral("0%"));
    EXPECT_NE(count->text(), QStringLiteral("32"));

    // The close box keeps the result like OK.
    dialog->close();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    // The same figure object is read as before the run, so the result has to be in the figure
    // itself and not in a new one.
    EXPECT_LT(figure->getTriangleCount(), 32);
    ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
    std::u16string name;
    app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"三角形数の削減");
    app.ExitInstance();
}

// The cut opens window 335 with "切断" disabled and the undo floor set;
// the edge cut window 389 with "表側のみ切断" checked; closing each ends its
// operation and frees the history.
TEST_F(LoftCutOperationsStartupTest, CutToolsStartWithTheirWindows) {
    // Both forms keep their settings beyond the life of a window. They are set before the start so
    // that an earlier test's choices cannot decide what the check boxes show.
    QxCutByLineForm::kept() = {};
    QxEdgeCutForm::kept() = {true, false, false};
    CMy3DViewApp app;
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& manager = app.mainFrame->viewManager();
    app.document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));

    ASSERT_TRUE(startCutByLine(manager, {0}));
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 61);
    // While the cut is open a floor limits undo; it has to be gone once the window closes, as
    // checked below, or the history would stay restricted after the operation.
    EXPECT_TRUE(app.document->undoHistory().isUndoFloorActive());
    QDialog* cut = endToEnd::shownDialog(QStringLiteral("335"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->windowTitle(), QStringLiteral("図形を切断"));
    auto* button = cut->findChild<QPushButton*>(QStringLiteral("1539"));
    auto* grid = cut->findChild<QCheckBox*>(QStringLiteral("1595"));
    ASSERT_TRUE(button && grid);
    // No cut line has been drawn at this point, so there is nothing to cut with.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(grid->text(), QStringLiteral("描画平面のグリッド"));
    cut->reject();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());
    EXPECT_TRUE(app.document->undoHistory().isEnabled());

    // Uses the figure at index 0 again, which works because the first operation was closed without
    // cutting it.
    ASSERT_TRUE(startEdgeCut(manager, {0}));
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 48);
    QDialog* edge = endToEnd::shownDialog(QStringLiteral("389"));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->windowTitle(), QStringLiteral("辺の切断"));
    auto* front = edge->findChild<QCheckBox*>(QStringLiteral("1668"));
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->isChecked());
    edge->reject();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    app.ExitInstance();
}

// The swap opens window 465; a click on the diagonal of a square in the
// main view picks it with real OpenGL selection under the drawing lock and
// swaps it. A refused swap (a texture seam) draws no frame: the pick ran
// with the frames stopped and did not wait for one.
TEST_F(LoftCutOperationsStartupTest, EdgeSwapPicksInTheRealViewUnderTheLock) {
    // Put at true before the window is made, because the form takes its check box from this kept
    // value.
    QxEdgeSwapForm::keptKeepTexture() = true;
    CMy3DViewApp app;
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& manager = app.mainFrame->viewManager();
    // A unit square whose two triangles share the edge from corner 0 to corner 2, the diagonal
    // from (0, 0) to (1, 1). It is the one inner edge and so the one that can be swapped.
    QxTriangleMeshShape* mesh =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh);
    app.document->addFigure(figure);
    Qx3DView* main = manager.getMainView();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->engine, nullptr);
    // The eye is straight above the square's centre and looks down z, so the square faces the view
    // and the diagonal is not hidden.
    main->changeCamera([](QxCamera& camera) {
        camera.setEyePointAndDirection({0.5, 0.5, 5}, {0, 0, -1}, {0, 1, 0});
    });
    QApplication::processEvents();

    ASSERT_TRUE(startEdgeSwap(manager, {0}));
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 49);
    QDialog* dialog = endToEnd::shownDialog(QStringLiteral("465"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("辺の交換"));
    auto* keep = dialog->findChild<QCheckBox*>(QStringLiteral("1836"));
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isChecked());

    double x = 0;
    double y = 0;
    // A quarter of the way along the diagonal, not its middle: at (0.5, 0.5) both possible
    // diagonals cross, and the point would not tell them apart.
    main->camera().worldToScreen({0.25, 0.25, 0}, x, y);
    QxMousePoint point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    // Tells which diagonal the square has now. Edges with no second face are the outline and are
    // skipped; the first inner edge decides. Its start is (0, 0) or (1, 1) before the swap, where
    // x equals y, and (1, 0) or (0, 1) after it, where they differ by 1. The mesh is fetched on
    // each call, so the answer follows the swap.
    auto innerDiagonalFromOrigin = [&figure] {
        const QxTriangleMesh& m = *figure->getMesh();
        for (int e = 0; e < m.getEdgeCount(); ++e) {
            if (m.getEdges()[static_cast<std::size_t>(e)]->faceB == nullptr)
                continue;
            Qx3DSegment s;
            m.getEdgeSegment(e, s);
            return std::abs(s.getStart().x - s.getStart().y) < 1e-12;
        }
        return false;
    };
    ASSERT_TRUE(innerDiagonalFromOrigin());

    // A seam with the option checked: the edge is picked, the swap refused.
    auto list = std::make_unique<QxTriangleTexCoordsList>();
    for (int t = 0; t < 2; ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        // Triangle 0 gets 0, 1, 2 and triangle 1 gets 10, 11, 12. On the shared edge, corner 0
        // then has 0 against 10 and corner 2 has 2 against 11, so the texture does not continue
        // across the diagonal.
        for (int k = 0; k < 3; ++k)
            c->u[k] = static_cast<float>(t * 10 + k);
        list->push_back(std::move(c));
    }
    figure->setTextureCoordsOfKind(0, std::move(list));
    // A frame still being drawn would raise the count later and look like one caused by the click,
    // so it is waited for before counting.
    main->engine->waitFrameDone();
    const long framesBefore = main->engine->getFrameCount();
    const int steps = app.document->undoHistory().count();
    manager.currentInteractionHandler()->onLButtonDown(point, *main);
    EXPECT_EQ(main->engine->getFrameCount(), framesBefore);
    // Zero means that the lock taken for the pick was released again, also on the path where the
    // swap is refused.
    EXPECT_EQ(main->engine->getLockCount(), 0);
    EXPECT_TRUE(innerDiagonalFromOrigin());
    EXPECT_EQ(app.document->undoHistory().count(), steps);

    // With the option off the seam no longer stands in the way. The click is repeated at the same
    // point, so the option is the difference between refusal and swap.
    keep->setChecked(false);
    manager.currentInteractionHandler()->onLButtonDown(point, *main);
    EXPECT_FALSE(innerDiagonalFromOrigin()) << "the diagonal was picked and swapped";
    ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
    std::u16string name;
    app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"辺の交換");
    dialog->reject();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    // The unchecked box was written back to the kept value, which outlives the window; the next
    // line restores it for later tests.
    EXPECT_FALSE(QxEdgeSwapForm::keptKeepTexture());
    QxEdgeSwapForm::keptKeepTexture() = true;
    app.ExitInstance();
}

// The cut line drawn in the main view is the engine's own rubber band: two
// clicks register one strip from the first point; ending the operation
// removes it.
TEST_F(LoftCutOperationsStartupTest, CutLineIsTheEnginesRubberBand) {
    // Cleared so that the window opens with default settings, whatever an earlier cut left behind.
    QxCutByLineForm::kept() = {};
    CMy3DViewApp app;
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& manager = app.mainFrame->viewManager();
    app.document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    Qx3DView* main = manager.getMainView();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->engine, nullptr);
    ASSERT_TRUE(startCutByLine(manager, {0}));
    QApplication::processEvents();
    // The concrete handler is needed because the test reads its line as well as sending it mouse
    // events.
    auto* handler = dynamic_cast<QxCutByLineHandler*>(manager.currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(main->engine->getRubberBands().empty());

    // Each click is a press and a release at the same point, so no drag comes between them.
    for (QxMousePoint point : {QxMousePoint{100, 100}, QxMousePoint{200, 120}}) {
        handler->onLButtonDown(point, *main);
        handler->onLButtonUp(point, *main);
    }
    EXPECT_EQ(handler->line().pointCount(), 2u);
    // A copy, so the checks below compare one fixed state. One strip must hold both points; a
    // strip per click would make two.
    const std::vector<QxGLViewEngine::RubberBand> bands = main->engine->getRubberBands();
    ASSERT_EQ(bands.size(), 1u);
    // The strip may hold more than the clicked points, so just its first two are fixed, in the
    // order of the clicks and in the view's own pixels.
    ASSERT_GE(bands[0].size(), 2u);
    EXPECT_EQ(bands[0].front(), QPoint(100, 100));
    EXPECT_EQ(bands[0][1], QPoint(200, 120));

    QDialog* cut = endToEnd::shownDialog(QStringLiteral("335"));
    ASSERT_NE(cut, nullptr);
    // Closing the window ends the operation, and the strip must go with it, or it would stay on
    // the view with no handler to remove it.
    cut->reject();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    EXPECT_TRUE(main->engine->getRubberBands().empty());
    app.ExitInstance();
}

} // namespace
