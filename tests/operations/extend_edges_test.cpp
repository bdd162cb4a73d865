// The border extension: no border on a closed mesh, OK only with a picked
// edge, picks by click and rectangle, the extrusion and its moves ("適用"
// series, drags, distances), new row counts (0 used as 1), "縁選択へ" with
// and without a move, undo within the operation, and subdivision surfaces.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxAxisManipulator.h"
#include "operations/QxExtendEdgesHandler.h"
#include "tests/operations/motion_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <cmath>

namespace {

using motion_test::expectNear;

// Drives the border extension through a scripted view. A test adds a figure, starts the operation
// on its index, picks border edges while phase() is 0, and presses OK to extrude them, which makes
// phase() 1. It then moves the strip by typed values or drags and ends the operation. Results are
// read back from the figure's own geometry and from the undo history, so a handler that only
// updated its form would fail. The distance mode choice is static and outlives a handler, so it is
// reset on both sides of each test.
class ExtendEdgesFixture : public MotionFixture {
protected:
    ExtendEdgesFixture() {
        QxExtendEdgesForm::keptDistanceMode() = false;
        view.camera().setEyePointAndDirection({0, 0, 30}, {0, 0, -1}, {0, 1, 0});
    }
    ~ExtendEdgesFixture() override {
        // Ends a handler that is still running before the reset below, so a choice stored up to
        // that point cannot leak into the next test.
        views.installDefaultInteraction();
        QxExtendEdgesForm::keptDistanceMode() = false;
    }

    // Two triangles of the unit square in z = 0, facing +z.
    int addSquare() {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        auto* mesh = new QxTriangleMesh;
        // Both triangles run counter-clockwise seen from +z and share the diagonal from (0, 0) to
        // (1, 1). Of the five edges that one is inner, which leaves the four border edges the
        // tests count.
        mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), 1e-7);
        mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0}), 1e-7);
        mesh->buildTopology();
        figure->setShape(mesh);
        figure->select(true);
        // release() gives the figure away, so callers get its index, which is the last one in the
        // list, and look it up again when needed.
        document->addFigure(figure.release());
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // A closed tetrahedron.
    int addTetrahedron() {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        auto* mesh = new QxTriangleMesh;
        const Qx3DPoint a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
        // The four faces use each of the six edges twice, in opposite directions (a to b in the
        // second face, b to a in the first), so no edge is left as a border.
        mesh->addTriangle(Qx3DTriangle(a, c, b), 1e-7);
        mesh->addTriangle(Qx3DTriangle(a, b, d), 1e-7);
        mesh->addTriangle(Qx3DTriangle(b, c, d), 1e-7);
        mesh->addTriangle(Qx3DTriangle(c, a, d), 1e-7);
        mesh->buildTopology();
        figure->setShape(mesh);
        document->addFigure(figure.release());
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // The cast is unchecked: pass only indices returned by addSquare or addTetrahedron. The
    // subdivision test keeps its own figure pointer instead.
    QxTriangleMeshFigure& meshFigure(int index) {
        return *static_cast<QxTriangleMeshFigure*>(
            document->getFigureList()[static_cast<std::size_t>(index)]);
    }
    // Uses EXPECT because the fatal ASSERT macros need a function returning void. The tests stop
    // using the returned reference once the operation has ended.
    QxExtendEdgesHandler& start(const std::vector<int>& indices) {
        EXPECT_TRUE(startExtendEdges(views, indices));
        auto* handler = dynamic_cast<QxExtendEdgesHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }
    // A click (or a drag to `to`) whose pick answers `hits`.
    void pick(QxExtendEdgesHandler& handler, std::vector<std::int32_t> hits, bool right = false,
              QxMousePoint to = {100, 100}) {
        view.partPickAnswer = std::move(hits);
        QxMousePoint from{100, 100};
        if (right) {
            handler.onRButtonDown(from, view);
            handler.onMouseMove(to, view);
            handler.onRButtonUp(to, view);
        } else {
            handler.onLButtonDown(from, view);
            // With the default `to` this move goes nowhere, so press and release share a pixel and
            // count as a click. Any other `to` spans a rectangle.
            handler.onMouseMove(to, view);
            handler.onLButtonUp(to, view);
        }
        // Cleared so that a later press, such as the start of a drag in the move phase, does not
        // find these edges again.
        view.partPickAnswer.clear();
    }
    // The edge of the square from (1, 0) to (1, 1): its drawer position.
    static int rightEdge(QxExtendEdgesHandler& handler) {
        // Searches by position so the tests do not depend on the order of the drawers. The exact
        // comparison works because the square is built from literal 0 and 1. It finds the edge
        // only while the border still lies at x = 1; after a moved extrusion the result is -1.
        for (std::size_t k = 0; k < handler.edges().size(); ++k) {
            double a[3];
            double b[3];
            if (handler.edges()[k].getEnds(a, b) && a[0] == 1.0 && b[0] == 1.0)
                return static_cast<int>(k);
        }
        return -1;
    }
    // The largest x of the square's vertices.
    double reach(int index) {
        // Starts below any coordinate used here. The tests extrude the right edge towards +x, so
        // the largest x is the position of the moved border.
        double x = -1e9;
        for (const Qx3DPoint& p : vertices(index))
            x = std::max(x, p.x);
        return x;
    }
};

TEST_F(ExtendEdgesFixture, AClosedMeshOffersNoBorder) {
    const int index = addTetrahedron();
    EXPECT_FALSE(startExtendEdges(views, {index}));
    // A refused start must leave nothing behind: no mode, one message, and no undo floor that
    // would block later undo.
    EXPECT_EQ(views.interactionMode, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"縁が見つかりませんでした。\nこの操作は、閉じていない三角形メッシュ・細分割曲面を選択してから行って下さい。");
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

TEST_F(ExtendEdgesFixture, OkFollowsThePickedEdges) {
    const int index = addSquare();
    QxExtendEdgesHandler& handler = start({index});
    EXPECT_EQ(views.interactionMode, QxExtendEdgesHandler::mode);
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    ASSERT_EQ(handler.edges().size(), 4u);
    EXPECT_FALSE(handler.selectionForm().okEnabled);
    // OK without an edge does nothing.
    handler.selectionForm().pressOk();
    // Still in the selection phase, so nothing has been extruded.
    EXPECT_EQ(handler.phase(), 0);

    // A click takes the nearest edge only.
    pick(handler, {2, 1});
    ASSERT_EQ(view.partPicks.size(), 1u);
    EXPECT_EQ(view.partPicks[0].width, 6);
    EXPECT_TRUE(handler.edges()[2].selected);
    EXPECT_FALSE(handler.edges()[1].selected);
    EXPECT_TRUE(handler.selectionForm().okEnabled);
    // A rectangle takes every hit; without Shift the earlier pick goes.
    pick(handler, {0, 1}, false, {140, 130});
    // The pick width now comes from the drag, 140 - 100 = 40, instead of the 6 used for a click.
    EXPECT_EQ(view.partPicks.back().width, 40);
    EXPECT_FALSE(handler.edges()[2].selected);
    EXPECT_TRUE(handler.edges()[0].selected && handler.edges()[1].selected);
    // A click on empty space keeps the selection.
    pick(handler, {});
    EXPECT_TRUE(handler.edges()[0].selected);
    // The right button deselects every hit.
    pick(handler, {0, 1}, true);
    EXPECT_EQ(view.partPicks.back().width, 4);
    EXPECT_FALSE(handler.edges()[0].selected || handler.edges()[1].selected);
    EXPECT_FALSE(handler.selectionForm().okEnabled);
}

TEST_F(ExtendEdgesFixture, ApplyTwiceMovesTwiceAsFarAndAfterADragAddsTheMovement) {
    const int index = addSquare();
    QxExtendEdgesHandler& handler = start({index});
    pick(handler, {rightEdge(handler)});
    handler.selectionForm().pressOk();
    ASSERT_EQ(handler.phase(), 1);
    // One edge with one row adds a quad of two triangles to the square's two. The strip exists
    // before any move, with its far border still on the picked edge, hence the centre at that
    // edge's midpoint.
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 4);
    expectNear(handler.centre(), {1, 0.5, 0});
    EXPECT_TRUE(handler.manipulatorShown());

    handler.moveForm().typed = {2, 0, 0};
    handler.moveForm().pressApply();
    // The border starts at x = 1, so a typed 2 gives 3, and the same value applied again gives 5.
    EXPECT_NEAR(reach(index), 3.0, 1e-9);
    handler.moveForm().pressApply();
    EXPECT_NEAR(reach(index), 5.0, 1e-9);
    expectNear(handler.manipulator()->origin, {5, 0.5, 0});

    // A drag of 0.5 along x from the moved border, then "適用" again.
    view.vectorFunction = [](int dx, int, const Qx3DPoint&) { return Qx3DPoint(0.01 * dx, 0, 0); };
    // The scripted view turns 50 pixels into 50 * 0.01 = 0.5, which takes the border from 5 to
    // 5.5.
    QxMousePoint press{500, 500};
    handler.onLButtonDown(press, view);
    QxMousePoint move{550, 500};
    handler.onMouseMove(move, view);
    handler.onLButtonUp(move, view);
    EXPECT_NEAR(reach(index), 5.5, 1e-9);
    handler.moveForm().pressApply();
    // After a drag the button repeats the whole movement so far, not the typed 2: the border has
    // gone from 1 to 5.5, so another 4.5 is added and it ends at 10.
    EXPECT_NEAR(reach(index), 10.0, 1e-9);

    // Counted just before the end, so the one new step is the one that ending the operation
    // records.
    const int steps = historyCount();
    handler.moveForm().pressEnd();
    EXPECT_EQ(views.interactionMode, 0);
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"縁の延長");
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

TEST_F(ExtendEdgesFixture, NewRowsRebuildTheStripAndZeroRowsCountAsOne) {
    const int index = addSquare();
    QxExtendEdgesHandler& handler = start({index});
    pick(handler, {rightEdge(handler)});
    handler.selectionForm().pressOk();
    handler.moveForm().typed = {1, 0, 0};
    handler.moveForm().divisions = 3;
    handler.moveForm().pressApply();
    EXPECT_EQ(handler.divisions(), 3);
    // Three rows on one edge are three quads, or six triangles, on top of the original two.
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 2 + 6);
    EXPECT_NEAR(reach(index), 2.0, 1e-9);

    handler.moveForm().divisions = 0;
    handler.moveForm().pressApply();
    EXPECT_EQ(handler.moveForm().divisions, 1);
    EXPECT_EQ(handler.divisions(), 1);
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 4);
    // Still 2 and not 3: an apply that changes the row count rebuilds the strip at the typed
    // distance instead of adding the move a second time.
    EXPECT_NEAR(reach(index), 2.0, 1e-9);
}

TEST_F(ExtendEdgesFixture, BackToSelectionKeepsAMovedExtrusionAndDropsAnUnmovedOne) {
    const int index = addSquare();
    const int steps = historyCount();
    QxExtendEdgesHandler& handler = start({index});
    pick(handler, {rightEdge(handler)});
    handler.selectionForm().pressOk();
    // Not moved: the extrusion goes.
    handler.moveForm().pressBackToSelection();
    EXPECT_EQ(handler.phase(), 0);
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 2);
    // Dropping an unmoved strip must not leave an empty step in the history.
    EXPECT_EQ(historyCount(), steps);
    EXPECT_FALSE(handler.manipulatorShown());
    EXPECT_EQ(handler.edges().size(), 4u);

    // Moved: one step, and the new border offers its edges.
    pick(handler, {rightEdge(handler)});
    handler.selectionForm().pressOk();
    handler.moveForm().typed = {1, 0, 0};
    handler.moveForm().pressApply();
    handler.moveForm().pressBackToSelection();
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 4);
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"縁の延長");
    // The picked edge became inner, and the strip brought its far edge and two sides: 4 - 1 + 3 =
    // 6.
    EXPECT_EQ(handler.edges().size(), 6u);

    // Undo within the operation collects the edges again; it stops at the
    // start of the operation.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 2);
    EXPECT_EQ(handler.edges().size(), 4u);
    // The single step made in this run is already undone, so the next undo would cross the floor.
    EXPECT_FALSE(document->undoLastEdit());
}

TEST_F(ExtendEdgesFixture, ZeroTakesTheMoveBackAndAnUnmovedEndRemovesTheExtrusion) {
    const int index = addSquare();
    const int steps = historyCount();
    QxExtendEdgesHandler& handler = start({index});
    pick(handler, {rightEdge(handler)});
    handler.selectionForm().pressOk();
    handler.moveForm().typed = {1, 0, 0};
    handler.moveForm().pressApply();
    QxMousePoint p{10, 10};
    // In the move phase the right button resets the move, whereas in the selection phase it
    // deselects edges.
    handler.onRButtonDown(p, view);
    EXPECT_NEAR(reach(index), 1.0, 1e-9);
    EXPECT_FALSE(handler.moveForm().modified);
    views.resetToDefaultInteraction();
    // The reach cannot show that the strip is gone, since an unmoved strip also ends at x = 1; the
    // triangle count can. Leaving by a reset has to clean up just as the form's buttons do.
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 2);
    EXPECT_EQ(historyCount(), steps);
}

TEST_F(ExtendEdgesFixture, DistanceModeMovesAlongTheDirectionsAndDragsInWholeSteps) {
    const int index = addSquare();
    // Set before the start because the handler takes over the kept choice when it begins.
    QxExtendEdgesForm::keptDistanceMode() = true;
    QxExtendEdgesHandler& handler = start({index});
    pick(handler, {rightEdge(handler)});
    handler.selectionForm().pressOk();
    EXPECT_FALSE(handler.manipulatorShown());
    handler.moveForm().typed = {1, 0, 0};
    handler.moveForm().pressApply();
    // Measures how far x moves for distance 1, so the later check does not assume the direction's
    // length or angle.
    const double one = reach(index) - 1.0;
    EXPECT_GT(one, 0.0);

    double w = 0.0;
    double h = 0.0;
    getViewExtent(view.camera(), w, h);
    // Ties the step to the visible width, so the 25 pixel drag stays a fraction of a step whatever
    // the view's scale.
    view.moveStep = 0.1 * w;
    view.moveStepInverted = true;
    QxMousePoint press{500, 500};
    handler.onLButtonDown(press, view);
    QxMousePoint move{525, 500};
    handler.onMouseMove(move, view);
    handler.onLButtonUp(move, view);
    // 1 + a quarter step, cut toward zero to whole steps.
    const double d = handler.moveForm().current.x;
    EXPECT_NEAR(d / view.moveStep, std::floor(d / view.moveStep), 1e-9);
    // `current.x` holds the total distance from the original border, including the 1 applied
    // before the drag, so the reach must be proportional to it.
    EXPECT_NEAR(reach(index) - 1.0, one * d, 1e-9);

    // Switching the mode off takes the distance back.
    handler.moveForm().setDistanceMode(false);
    EXPECT_NEAR(reach(index), 1.0, 1e-9);
    EXPECT_TRUE(handler.manipulatorShown());
    handler.moveForm().pressEnd();
    EXPECT_FALSE(QxExtendEdgesForm::keptDistanceMode());
}

TEST_F(ExtendEdgesFixture, SubdivisionSurfaceBordersExtendThroughTheirControlMesh) {
    auto surface = sdivfig::makeQuadFigure();
    QxSDivSurfaceFigure* figure = surface.get();
    document->addFigure(surface.release());
    const int index = static_cast<int>(document->getFigureList().size()) - 1;
    // The complete state is recorded as text, so the comparison at the end catches any leftover of
    // the extrusion and not just a wrong face count.
    const std::string before = sdivfig::figureState(*figure);
    QxExtendEdgesHandler& handler = start({index});
    ASSERT_EQ(handler.edges().size(), 4u);
    pick(handler, {0});
    handler.selectionForm().pressOk();
    ASSERT_EQ(handler.extrudedFigures().size(), 1u);
    // A control mesh row adds one quad face per edge, not two triangles, so the single face
    // becomes two.
    EXPECT_EQ(figure->controlMesh()->faceCount, 2);
    handler.moveForm().typed = {0, 0, 1};
    handler.moveForm().pressApply();
    double top = 0.0;
    for (const QxSDivVertex* v : figure->controlMesh()->vertices)
        top = std::max(top, v->position.z);
    EXPECT_NEAR(top, 1.0, 1e-9);
    // The picked drawer now names an edge of the new border.
    double a[3];
    double b[3];
    ASSERT_TRUE(handler.edges()[0].getEnds(a, b));
    EXPECT_NEAR(a[2], 1.0, 1e-9);
    EXPECT_NEAR(b[2], 1.0, 1e-9);
    // Taking the move back makes the strip count as unmoved, so the reset that follows removes it
    // and the surface must match its recorded state.
    handler.moveForm().pressZero();
    views.resetToDefaultInteraction();
    EXPECT_EQ(sdivfig::figureState(*figure), before);
}

} // namespace
