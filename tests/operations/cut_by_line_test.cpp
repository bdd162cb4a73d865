// The cut tools: the cutting line (4-pixel spacing, Shift's eight
// directions, a second view restarting the line, the right button, the grid
// option taking effect after the next cut, closing), the cut by a line with
// its figure list and its undo record, and the edge cut of meshes with its
// front-side option; both hold the undo floor and allow undo after their
// first cut.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "operations/QxCutByLineHandler.h"
#include "operations/QxCutUndoRecord.h"
#include "operations/QxEdgeCutHandler.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>

namespace {

// Runs the two cut tools against two scripted views, with the document and the view group taken
// from MotionFixture. The options the tools keep between runs are static, so they are set to known
// values before and after each test; otherwise one test's grid or front-side choice would reach
// the next. Tests start a tool, send it mouse events at pixels worked out from world points, then
// read the line, the form, the figure list and the undo history.
class CutLineFixture : public MotionFixture {
protected:
    CutLineFixture() {
        QxCutByLineForm::kept() = {};
        // The edge cut test expects frontSideOnly to be on when the tool starts, so these options
        // get explicit values and not an empty initialiser.
        QxEdgeCutForm::kept() = {true, false, false};
        // Looking down onto the XY plane.
        view.camera().setEyePointAndDirection({0, 0, 30}, {0, 0, -1}, {0, 1, 0});
        // Both views have the same camera, so a pixel means the same world point in either. What a
        // test sees after switching views therefore comes from the change of view alone.
        second.camera().setEyePointAndDirection({0, 0, 30}, {0, 0, -1}, {0, 1, 0});
        views.interactionViews = {&view, &second};
    }
    ~CutLineFixture() override {
        // The running tool is ended first, while both views still exist. Anything it might keep on
        // closing is then overwritten by the two resets below.
        views.installDefaultInteraction();
        QxCutByLineForm::kept() = {};
        QxEdgeCutForm::kept() = {true, false, false};
    }

    // Starts the cut on the figures with these list indices and returns the running handler. The
    // reference belongs to the view group and must not be used after installDefaultInteraction()
    // has ended the operation.
    QxCutByLineHandler& startCut(const std::vector<int>& indices) {
        EXPECT_TRUE(startCutByLine(views, indices));
        auto* handler = dynamic_cast<QxCutByLineHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // Rounds to whole pixels as a real mouse would, so the point clicked can lie up to half a
    // pixel from p in each direction. The camera of the first view serves for the second too, as
    // both are set alike.
    QxMousePoint pixelOf(const Qx3DPoint& p) const {
        double x = 0;
        double y = 0;
        view.camera().worldToScreen(p, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // The release matters as much as the press: while the button is down a move counts as a drag
    // and adds points, so a click without it would change what later moves do.
    void click(QxInteractionHandler& handler, QxMousePoint point, QxScriptedView& in) {
        handler.onLButtonDown(point, in);
        handler.onLButtonUp(point, in);
    }
    // A line from world (x0, y0) to (x1, y1) on the XY plane, cut by a
    // double click at its end.
    void cutAcross(QxInteractionHandler& handler, const Qx3DPoint& from, const Qx3DPoint& to) {
        // Two clicks give the line the two points a cut needs. The double click then lands on the
        // pixel of the second click, in the view that holds the line, and runs the cut.
        click(handler, pixelOf(from), view);
        click(handler, pixelOf(to), view);
        QxMousePoint end = pixelOf(to);
        handler.onLButtonDblClk(end, view);
    }

    QxScriptedView second;
};

// The spacing is measured per axis from the last point kept. From (100, 100) to (103, 97) both
// offsets are 3, so the click is dropped although the straight distance is about 4.24. (104, 100)
// is exactly 4 away in x and counts. Measured from the dropped click it would be only 1 and 3
// away, so a refused point must not become the new reference.
TEST_F(CutLineFixture, PointsCloserThanFourPixelsCountOnce) {
    QxCutByLineHandler& handler = startCut({});
    EXPECT_EQ(views.interactionMode, 61);
    click(handler, {100, 100}, view);
    click(handler, {103, 97}, view);
    EXPECT_EQ(handler.line().pointCount(), 1u);
    EXPECT_FALSE(handler.form().cutEnabled);
    click(handler, {104, 100}, view);
    EXPECT_EQ(handler.line().pointCount(), 2u);
    EXPECT_TRUE(handler.form().cutEnabled);
    // The whole line is one band in the view, however many points it has; a second entry would
    // mean that the earlier band was left on the screen.
    EXPECT_EQ(view.bands.size(), 1u);
}

// With Shift the step becomes horizontal, vertical or diagonal. A much smaller offset is dropped:
// (10, 30) becomes (0, 30). Offsets of similar size both take the larger one, each with its own
// sign: (-20, 15) becomes (-20, 20), and (-15, -20) becomes (-20, -20).
TEST_F(CutLineFixture, ShiftKeepsTheStepToEightDirections) {
    struct Case {
        int dx, dy;
        double ex, ey;
    };
    const Case cases[] = {{10, 30, 0, 30}, {30, 10, 30, 0}, {20, 15, 20, 20}, {-20, 15, -20, 20},
                          {-15, -20, -20, -20}};
    for (const Case& c : cases) {
        QxCutByLineHandler& handler = startCut({});
        click(handler, {200, 200}, view);
        // Shift goes down only for the second click, since the direction is taken from the point
        // before it. It is released again so that the first click of the next case is a plain one.
        view.shiftDown = true;
        click(handler, {200 + c.dx, 200 + c.dy}, view);
        view.shiftDown = false;
        ASSERT_EQ(handler.line().pointCount(), 2u);
        EXPECT_DOUBLE_EQ(handler.line().pointX(1), 200 + c.ex) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(handler.line().pointY(1), 200 + c.ey) << c.dx << "," << c.dy;
        // Ends the operation so that the next case begins with an empty line; the handler
        // reference of this pass is dead from here on.
        views.installDefaultInteraction();
    }
}

TEST_F(CutLineFixture, ASecondViewRestartsTheLineAndTheRightButtonDropsPoints) {
    QxCutByLineHandler& handler = startCut({});
    click(handler, {100, 100}, view);
    click(handler, {200, 100}, view);
    ASSERT_TRUE(handler.form().cutEnabled);
    // A line belongs to one view. This click discards the two points of the first view, erases
    // their band there and becomes the first point of a new line, so the cut is disabled until
    // another point follows.
    click(handler, {300, 300}, second);
    EXPECT_EQ(handler.line().pointCount(), 1u);
    EXPECT_EQ(handler.line().lineView(), &second);
    EXPECT_FALSE(handler.form().cutEnabled);
    EXPECT_TRUE(view.bands.empty());

    click(handler, {400, 300}, second);
    ASSERT_TRUE(handler.form().cutEnabled);
    // The position is far from the line on purpose: the right button removes the latest point
    // wherever the mouse is.
    QxMousePoint any{0, 0};
    handler.onRButtonDown(any, second);
    EXPECT_EQ(handler.line().pointCount(), 1u);
    // One point is left, and a cut needs two, so removing a point has to update the form as well
    // as the line.
    EXPECT_FALSE(handler.form().cutEnabled);
    // The right button in another view clears the line.
    handler.onRButtonDown(any, view);
    EXPECT_EQ(handler.line().pointCount(), 0u);
}

// A move shows the band from the points to the mouse; a drag adds points.
TEST_F(CutLineFixture, TheBandFollowsTheMouseAndADragAddsPoints) {
    QxCutByLineHandler& handler = startCut({});
    QxMousePoint press{100, 100};
    handler.onLButtonDown(press, view);
    QxMousePoint move{150, 100};
    // The button is still down, and the mouse is 50 pixels from the press, well over the 4-pixel
    // spacing, so this move adds a point as a click would.
    handler.onMouseMove(move, view);
    ASSERT_EQ(view.bands.size(), 1u);
    const QxScriptedView::Band& band = view.bands.begin()->second;
    EXPECT_EQ(band.front(), std::make_pair(100, 100));
    EXPECT_EQ(handler.line().pointCount(), 2u) << "the drag added the point";
    handler.onLButtonUp(move, view);
    QxMousePoint hover{180, 120};
    // With the button up the same kind of move only stretches the band: its last vertex goes to
    // (180, 120) while the line keeps two points.
    handler.onMouseMove(hover, view);
    EXPECT_EQ(handler.line().pointCount(), 2u);
    // The band is looked up again and the earlier reference left alone, since redrawing may have
    // replaced the entry it refers to.
    EXPECT_EQ(view.bands.begin()->second.back(), std::make_pair(180, 120));
    // A repaint erased the band: the handle is forgotten, the points stay.
    handler.onViewRepainted(view);
    EXPECT_FALSE(handler.line().bandShown());
    EXPECT_EQ(handler.line().pointCount(), 2u);
}

// Drives the line input without a tool around it. rays() returns two 3D points for each point of
// the line, and a closed line repeats the first pair at the end. Three points give 6 entries when
// open and 8 when closed; two points give 4 even when closing is asked for.
TEST_F(CutLineFixture, AClosedLineNeedsThreePoints) {
    QxCutLineInput line;
    QxMousePoint a{100, 100};
    QxMousePoint b{200, 100};
    QxMousePoint c{150, 200};
    line.press(a, view);
    line.press(b, view);
    EXPECT_EQ(line.rays(true).size(), 4u) << "two points are not closed";
    line.press(c, view);
    const std::vector<Qx3DPoint> rays = line.rays(true);
    ASSERT_EQ(rays.size(), 8u);
    // Entries 6 and 7 are the closing pair and must match entries 0 and 1, or the outline would
    // not end where it began.
    motion_test::expectNear(rays[6], rays[0]);
    motion_test::expectNear(rays[7], rays[1]);
    EXPECT_EQ(line.rays(false).size(), 6u);
}

// The grid option of the window reaches the point input only when a cut runs.
TEST_F(CutLineFixture, TheGridOptionTakesEffectAfterTheNextCut) {
    view.gridStep = 1.0;
    QxCutByLineHandler& handler = startCut({});
    // The option is set on the form of a tool that is already running, and the point input does
    // not know of it yet. The next click therefore stays on its exact pixel.
    handler.form().options.snapToGrid = true;
    QxMousePoint off = pixelOf({0.3, 0.2, 0});
    click(handler, off, view);
    EXPECT_DOUBLE_EQ(handler.line().pointX(0), off.x) << "not snapped yet";
    // A second point 50 pixels away makes the line long enough to cut. The tool was started with
    // no figures, so the cut changes nothing in the document; it clears the line and hands the
    // option to the input.
    click(handler, {off.x + 50, off.y}, view);
    handler.executeCut();
    EXPECT_EQ(handler.line().pointCount(), 0u);
    // The same pixel as before now snaps: world (0.3, 0.2) goes to the nearest node of the grid
    // with step 1, which is the origin.
    click(handler, off, view);
    double x = 0;
    double y = 0;
    // The expected position is the origin's projection, left unrounded because the line stores its
    // points as doubles.
    view.camera().worldToScreen({0, 0, 0}, x, y);
    EXPECT_NEAR(handler.line().pointX(0), x, 1e-6);
    EXPECT_NEAR(handler.line().pointY(0), y, 1e-6);
}

TEST_F(CutLineFixture, CutPiecesReplaceTheFigureInTheListAndUndoGivesTheListBack) {
    for (int k = 0; k < 6; ++k)
        addSegment({10.0 + k, 5, 0}, {10.0 + k, 6, 0}, false);
    // Figure 3 crosses the line; figure 5 does not.
    static_cast<QxLineSegmentFigure*>(document->getFigureList()[3])->getSegment() =
        Qx3DSegment({0, -2, 0}, {0, 2, 0});
    // Counted after the scene is set up, so that only the steps made by the cut show up in the
    // difference.
    const int steps = historyCount();
    QxCutByLineHandler& handler = startCut({3, 5});
    // Undo is switched off from the start of the operation until its first cut, and the floor
    // marks the state that undo may not go below.
    EXPECT_FALSE(document->undoHistory().isEnabled());
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    cutAcross(handler, {-3, 0, 0}, {3, 0, 0});
    const int n = static_cast<int>(document->getFigureList().size());
    // Figure 3 is removed and its two halves are appended: 6 - 1 + 2 = 7.
    ASSERT_EQ(n, 7);
    // Removing figure 3 moves figure 5 down to index 4, and the halves take 5 and 6. The tool's
    // list must follow these shifts, or the next cut would work on the wrong figures.
    EXPECT_EQ(handler.figureList(), (std::vector<int>{4, n - 2, n - 1}));
    // The removal and both additions form one step, so a single undo brings the uncut figure back.
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"切断");
    EXPECT_TRUE(document->undoHistory().isEnabled());
    EXPECT_FALSE(handler.form().cutEnabled);
    EXPECT_EQ(handler.line().pointCount(), 0u);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), 6u);
    // Undo restores the document and the running tool's indices together. With the old list kept,
    // index 6 would point past the six figures that are left.
    EXPECT_EQ(handler.figureList(), (std::vector<int>{3, 5}));
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(handler.figureList(), (std::vector<int>{4, n - 2, n - 1}));
    for (const int index : handler.figureList())
        EXPECT_LT(index, static_cast<int>(document->getFigureList().size()));
    // The floor keeps undo from going below the operation's start.
    ASSERT_TRUE(document->undoLastEdit());
    // The cut is undone already, so another undo would pass the floor and has to be refused while
    // the tool is running.
    EXPECT_FALSE(document->undoLastEdit());
}

// Calls the record directly, without the history. The document holds one figure, so only index 0
// exists; 7 and 9 have to be filtered out in both directions before the list reaches the tool.
TEST_F(CutLineFixture, TheRecordHandsOnlyValidIndicesToTheRunningTool) {
    addSegment({0, 0, 0}, {1, 0, 0}, false);
    QxCutByLineHandler& handler = startCut({0});
    QxCutUndoRecord record(&views, {0, 7}, {0, 9});
    record.undo();
    EXPECT_EQ(handler.figureList(), std::vector<int>{0});
    record.redo();
    EXPECT_EQ(handler.figureList(), std::vector<int>{0});
}

// The line runs along y = 0 and the segment lies at y = 10, so nothing is cut: no step is recorded
// and the list stays as it was. Undo is enabled all the same, because it waits for the first cut
// to be made, not for the first change.
TEST_F(CutLineFixture, AFirstCutThatCutsNothingStillAllowsUndo) {
    addSegment({10, 10, 0}, {11, 10, 0}, false);
    const int steps = historyCount();
    QxCutByLineHandler& handler = startCut({0});
    cutAcross(handler, {-3, 0, 0}, {3, 0, 0});
    EXPECT_EQ(historyCount(), steps);
    EXPECT_EQ(handler.figureList(), std::vector<int>{0});
    EXPECT_TRUE(document->undoHistory().isEnabled());
    views.installDefaultInteraction();
    // The floor lasts as long as the operation; ending the tool lifts it and leaves undo enabled.
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    EXPECT_TRUE(document->undoHistory().isEnabled());
}

// A unit square of two triangles on the XY plane; facing +z (towards the
// camera) or, reversed, away from it.
int cutTestSquareMesh(CMy3DViewDoc& document, bool facingUp) {
    // The order of the corners decides the side. 0, 1, 2 runs counter-clockwise seen from +z, so
    // the face looks at the camera; swapping the last two corners of each triangle turns it away.
    std::vector<Tri> tris = facingUp ? std::vector<Tri>{{0, 1, 2}, {0, 2, 3}}
                                     : std::vector<Tri>{{0, 2, 1}, {0, 3, 2}};
    QxTriangleMeshShape* mesh = makeMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, tris);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh);
    document.addFigure(figure);
    // addFigure() appends, so the new mesh is the last entry.
    return static_cast<int>(document.getFigureList().size()) - 1;
}

// The line at y = 0.3 crosses both triangles and meets no corner, so only the facing can keep the
// mesh from being cut. With the option on, the mesh that faces away stays whole and no step is
// recorded.
TEST_F(CutLineFixture, TheFirstEdgeCutCutsOnlyFrontFaces) {
    const int away = cutTestSquareMesh(*document, false);
    const int steps = historyCount();
    ASSERT_TRUE(startEdgeCut(views, {away}));
    auto* handler = dynamic_cast<QxEdgeCutHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.interactionMode, 48);
    EXPECT_TRUE(handler->form().options.frontSideOnly);
    cutAcross(*handler, {-3, 0.3, 0}, {3, 0.3, 0});
    EXPECT_EQ(historyCount(), steps) << "the mesh faces away";
    // The views are redrawn even though the cut changed nothing.
    EXPECT_TRUE(views.called("redrawAll"));

    // Unlike the grid option of the line cut, this one already counts for the very next cut.
    handler->form().options.frontSideOnly = false;
    cutAcross(*handler, {-3, 0.3, 0}, {3, 0.3, 0});
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"辺の切断");
    EXPECT_GT(static_cast<QxTriangleMeshFigure*>(document->getFigureList()[away])
                  ->getTriangleCount(),
              2);
    EXPECT_EQ(document->getFigureList().size(), 1u) << "the mesh stays one figure";
}

// The mesh faces the camera here, so the front-side option would not stop the cut. The two points
// in the first view would be enough to cut, but the press in the second view drops them and leaves
// one point, so the double click finds no line to cut along.
TEST_F(CutLineFixture, ADoubleClickInAnotherViewOnlyStartsALineThere) {
    const int mesh = cutTestSquareMesh(*document, true);
    const int steps = historyCount();
    ASSERT_TRUE(startEdgeCut(views, {mesh}));
    auto* handler = dynamic_cast<QxEdgeCutHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    click(*handler, pixelOf({-3, 0.3, 0}), view);
    click(*handler, pixelOf({3, 0.3, 0}), view);
    QxMousePoint there{500, 500};
    handler->onLButtonDown(there, second);
    handler->onLButtonDblClk(there, second);
    EXPECT_EQ(handler->line().pointCount(), 1u);
    EXPECT_EQ(historyCount(), steps);
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, u"左ボタンで切断線を指定し、三角形メッシュの辺に切れ目を入れます。右クリック：直前の点を解除します。");
    EXPECT_EQ(handler->getCursor(), 459);
}

} // namespace
