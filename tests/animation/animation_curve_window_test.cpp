/*
 * Tests the animation curve window by sending it mouse events and checking what changes in a fake
 * editor, along with the pixel mapping, control point roles and drawing that it relies on. The
 * fixture connects the two, and its helpers turn times, values and control points into pixels, so
 * that a test can press right on a target. A press picks something, a move changes it and the
 * release ends the gesture. The editor's mode decides what a press does: 1 works on control points
 * and 2 draws an insertion line. Results are read from the editor's curves, knot bits and history.
 */
#include "animation/QxAnimationCurveDrawing.h"
#include "animation/QxAnimationCurveWindow.h"

#include "animation_curve_fake_editor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Knots 0⁴, 0.25, 0.5³, 1⁴: a plain knot and a crease at 0.5.
std::unique_ptr<QxBSplineCurve> curveWindowTestCurve() {
    // Twelve knots and eight points make a cubic, since 12 - 8 - 1 = 3. The triple knot makes the
    // curve pass through point 4, at (0.5, 0.9), while the single knot at 0.25 falls on no control
    // point.
    return curveFakeCubic({{0, 0.1}, {0.1, 0.4}, {0.2, 0.8}, {0.35, 0.6}, {0.5, 0.9}, {0.65, 0.4},
                           {0.8, 0.3}, {1.0, 0.2}},
                          {0, 0, 0, 0, 0.25, 0.5, 0.5, 0.5, 1, 1, 1, 1});
}

struct CurveWindowFixture : ::testing::Test {
    // Declared before the window and so destroyed after it, which keeps the pointer given to
    // setEditor valid for the window's whole life.
    CurveFakeEditor editor;
    QxAnimationCurveWindow window;
    int repaints = 0;

    void SetUp() override {
        window.setEditor(&editor);
        window.setSize(400, 200, 402, 202);
        window.repaintRequest = [this] { ++repaints; };
    }
    // Uses the range the component has at the time of the call, so a pixel computed before a drag
    // may not fit once the range has changed. The cast cuts off the fraction, so the result can
    // lie almost a pixel short of the exact position, and tests compare dragged values with a
    // tolerance.
    QxCurvePixel pixelOf(double time, double value, int s = 0, int c = 0) const {
        const QxCurveComponentView view = editor.componentCurve(s, c);
        const Qx2DVector w =
            window.mappingFor(view.rangeMax, view.rangeMin).timeValueToWindow(time, value);
        return {static_cast<int>(w.x), static_cast<int>(w.y)};
    }
    // The curve has to be evaluated because its parameter is not its time. In the test curve the
    // knot at u = 0.25 lies at time 0.2125 and value 0.65.
    QxCurvePixel pixelOfParameter(double u) const {
        Qx2DVector p;
        editor.curve(0, 0)->getPosition2D(u, p);
        return pixelOf(p.x, p.y);
    }
    // Needs an existing curve to read the point from. For an item without curves a test has to
    // call pixelOf with a known time and value.
    QxCurvePixel pixelOfPoint(int i, int s = 0, int c = 0) const {
        Qx2DVector p;
        editor.curve(s, c)->getControlPoint2D(static_cast<unsigned>(i), p);
        return pixelOf(p.x, p.y, s, c);
    }
    Qx2DVector point(int i) const {
        Qx2DVector p;
        editor.curve(0, 0)->getControlPoint2D(static_cast<unsigned>(i), p);
        return p;
    }
    // There is no move between press and release, which is what separates a click from a band or a
    // drag here.
    void click(QxCurvePixel at, bool left = true) {
        if (left) {
            window.leftButtonDown(at.x, at.y);
            window.leftButtonUp(at.x, at.y);
        } else {
            window.rightButtonDown(at.x, at.y);
            window.rightButtonUp(at.x, at.y);
        }
    }
    // A single move jumps straight to the target, so the limits on a point are applied to the
    // whole distance at once. The last argument stands for Ctrl or Alt being held.
    void drag(QxCurvePixel from, QxCurvePixel to, bool independent = false) {
        window.leftButtonDown(from.x, from.y);
        window.mouseMove(to.x, to.y, independent);
        window.leftButtonUp(to.x, to.y);
    }
};

TEST(AnimationCurveMapping, InverseAndFlatRanges) {
    // The mapping leaves 8 pixels of each size unused, so 208 by 108 gives a plot of 200 by 100
    // starting at pixel 2. Values run downwards from the maximum: 1.0 in the range 2 to -2 is a
    // quarter of the way down, at y = 2 + 25 = 27.
    const QxCurveWindowMapping mapping(208, 108, 2.0f, -2.0f);
    const Qx2DVector w = mapping.timeValueToWindow(0.25, 1.0);
    EXPECT_DOUBLE_EQ(w.x, 2 + 0.25 * 200);
    EXPECT_DOUBLE_EQ(w.y, 2 + 0.25 * 100);
    const Qx2DVector back = mapping.windowToTimeValue(w.x, w.y);
    EXPECT_DOUBLE_EQ(back.x, 0.25);
    EXPECT_DOUBLE_EQ(back.y, 1.0);
    // A delta leaves out the offset of 2 but keeps the flipped value axis: -1.0 in a range of 4
    // becomes 25 pixels downwards.
    const Qx2DVector d = mapping.deltaToWindow(0.5, -1.0);
    EXPECT_DOUBLE_EQ(d.x, 100);
    EXPECT_DOUBLE_EQ(d.y, 25);
    const Qx2DVector dBack = mapping.deltaFromWindow(d.x, d.y);
    EXPECT_DOUBLE_EQ(dBack.x, 0.5);
    EXPECT_DOUBLE_EQ(dBack.y, -1.0);
    // A range without height shows ±0.5 around its value.
    const QxCurveWindowMapping flat(208, 108, 3.0f, 3.0f);
    // The range 3 to 3 is treated as 3.5 to 2.5, which fills the plot from pixel 2 to 102. Without
    // the widening the mapping would divide by a height of zero.
    EXPECT_DOUBLE_EQ(flat.timeValueToWindow(0, 3.5).y, 2.0);
    EXPECT_DOUBLE_EQ(flat.timeValueToWindow(0, 2.5).y, 102.0);
}

TEST(AnimationCurveMapping, ControlPointRoles) {
    using R = QxControlPointRole;
    // Points 0, 4 and 7 lie on the curve. A point beside one of them is a handle, named by its
    // side, and point 2 touches none of them.
    const R expected[] = {R::vertex, R::outgoingHandle, R::free, R::incomingHandle,
                          R::vertex, R::outgoingHandle, R::incomingHandle, R::vertex};
    const auto curve = curveWindowTestCurve();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(classifyControlPoint(*curve, i), expected[i]) << i;
    }
    // The twelve knots less three at each end. Copies at one position count singly, so index 0 is
    // the start, 1 is 0.25, 2 to 4 are the crease and 5 is the end. The selection bits below use
    // the same indices.
    EXPECT_EQ(knotPositionCount(*curve), 6);
}

TEST_F(CurveWindowFixture, KnotClicksAndBands) {
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveWindowTestCurve());
    const QxCurvePixel knot = pixelOfParameter(0.25);
    // Two pixels beside the knot is a miss and does not touch the buttons; one pixel off in both
    // directions is a hit.
    click({knot.x + 2, knot.y});
    EXPECT_FALSE(editor.knotSelection(0, 0)[1]);
    EXPECT_EQ(editor.buttonUpdates, 0);
    click({knot.x + 1, knot.y - 1});
    EXPECT_TRUE(editor.knotSelection(0, 0)[1]);
    EXPECT_EQ(editor.buttonUpdates, 1);
    // A band over the crease selects every copy; a left band never deselects.
    const QxCurvePixel crease = pixelOfParameter(0.5);
    window.leftButtonDown(crease.x - 4, crease.y - 4);
    window.mouseMove(crease.x + 4, crease.y + 4, false);
    const QxCurveGestureOverlay band = window.overlay();
    EXPECT_EQ(band.kind, QxCurveGestureOverlay::Kind::band);
    EXPECT_EQ(band.to, (QxCurvePixel{crease.x + 4, crease.y + 4}));
    window.leftButtonUp(crease.x + 4, crease.y + 4);
    EXPECT_EQ(window.overlay().kind, QxCurveGestureOverlay::Kind::none);
    // Bit 1 is still set from the click before, although that knot lies outside the band.
    EXPECT_EQ(editor.knotSelection(0, 0),
              (std::vector<bool>{false, true, true, true, true, false}));
    // A right click removes.
    click(knot, false);
    EXPECT_FALSE(editor.knotSelection(0, 0)[1]);
    EXPECT_TRUE(editor.knotSelection(0, 0)[2]);
    // Right bands only in knot mode.
    editor.mode = 1;
    window.rightButtonDown(crease.x, crease.y);
    EXPECT_FALSE(window.isCapturing());
}

TEST_F(CurveWindowFixture, PickingNeedsFivePixels) {
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveWindowTestCurve());
    editor.mode = 1;
    const QxCurvePixel p2 = pixelOfPoint(2);
    // The reach is measured along each axis: six pixels to the side miss, while five in both
    // directions hit, although that is about 7.1 pixels away in a straight line.
    window.leftButtonDown(p2.x + 6, p2.y);
    EXPECT_FALSE(window.isCapturing());
    EXPECT_EQ(window.draggedItem(), -1);
    window.leftButtonDown(p2.x + 5, p2.y - 5);
    EXPECT_TRUE(window.isCapturing());
    EXPECT_TRUE(editor.dragging);
    // This is the item's record index in the editor, not its position in the selection, which is
    // 0.
    EXPECT_EQ(window.draggedItem(), 100);
    EXPECT_EQ(window.draggedPoint(), 2);
    EXPECT_EQ(window.draggedRole(), QxControlPointRole::free);
    window.leftButtonUp(p2.x + 5, p2.y - 5);
    EXPECT_FALSE(editor.dragging);
    // A press and release without a move changes nothing and so adds no history entry.
    EXPECT_TRUE(editor.history.empty());
}

TEST_F(CurveWindowFixture, LaterComponentAndFirstItemWin) {
    editor.addItem(QxCurveItemKind::joint, 2, 4);
    editor.setCurve(0, 0, curveWindowTestCurve());
    editor.setCurve(0, 1, curveWindowTestCurve());
    editor.addItem(QxCurveItemKind::scalarParameter, 1);
    editor.setCurve(1, 0, curveWindowTestCurve());
    editor.mode = 1;
    const QxCurvePixel p4 = pixelOfPoint(4);
    // Three identical curves share this pixel: two components of the first item and one of the
    // second. The pick has to be settled by order alone.
    window.leftButtonDown(p4.x, p4.y);
    EXPECT_EQ(window.draggedItem(), 100);
    EXPECT_EQ(window.draggedComponent(), 1);
    EXPECT_EQ(window.draggedRole(), QxControlPointRole::vertex);
    window.leftButtonUp(p4.x, p4.y);
}

TEST_F(CurveWindowFixture, EndPointsKeepTheirTimes) {
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveWindowTestCurve());
    editor.mode = 1;
    // The target time 0.2 is ignored for the first point and 0.7 for the last; the value follows
    // the mouse. One pixel is roughly 0.005 of the value range, hence the tolerance of 0.01.
    drag(pixelOfPoint(0), pixelOf(0.2, 0.5));
    EXPECT_EQ(point(0).x, 0.0);
    EXPECT_NEAR(point(0).y, 0.5, 0.01);
    drag(pixelOfPoint(7), pixelOf(0.7, 0.6));
    EXPECT_EQ(point(7).x, 1.0);
    EXPECT_NEAR(point(7).y, 0.6, 0.01);
    ASSERT_EQ(editor.history.size(), 2u);
    EXPECT_EQ(editor.historyName(0), u"制御点の変更（アニメーション曲線）");
    // The range is fitted once for each of the two drags.
    EXPECT_EQ(editor.rangeFits, 2);
}

TEST_F(CurveWindowFixture, FreePointStaysInsideItsNeighbours) {
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveWindowTestCurve());
    editor.mode = 1;
    drag(pixelOfPoint(2), pixelOf(0.9, 0.5));
    // Point 3 is at time 0.35, so the jump to 0.9 ends at 0.3499 and the order of the points in
    // time is kept.
    EXPECT_DOUBLE_EQ(point(2).x, 0.35 - 0.0001);
}

TEST_F(CurveWindowFixture, HandleTurnsTheOppositeHandle) {
    editor.addItem(QxCurveItemKind::joint, 1);
    // A smooth crease: handles 3 and 5 on one line through vertex 4.
    editor.setCurve(0, 0, curveFakeCubic({{0, 0.1}, {0.1, 0.4}, {0.2, 0.8}, {0.35, 0.6},
                                          {0.5, 0.7}, {0.65, 0.8}, {0.8, 0.3}, {1.0, 0.2}},
                                         {0, 0, 0, 0, 0.25, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    editor.mode = 1;
    const Qx2DVector opposite = point(5);
    // With Ctrl or Alt the opposite handle stays.
    drag(pixelOfPoint(3), pixelOf(0.35, 0.4), true);
    EXPECT_EQ(point(5).x, opposite.x);
    EXPECT_EQ(point(5).y, opposite.y);
    // Puts point 3 back on the line through the vertex, so that the next drag starts from a smooth
    // crease again.
    editor.history.back()->undo();
    drag(pixelOfPoint(3), pixelOf(0.35, 0.4));
    const QxCurveWindowMapping mapping = window.mappingFor(1.0f, 0.0f);
    // Compared in pixels because time and value have different scales: a length kept on screen is
    // not kept in curve units.
    const Qx2DVector a = mapping.timeValueToWindow(point(4).x, point(4).y);
    const Qx2DVector b = mapping.timeValueToWindow(point(3).x, point(3).y);
    const Qx2DVector c = mapping.timeValueToWindow(point(5).x, point(5).y);
    // Still one line through the vertex on screen; the length kept.
    EXPECT_NEAR((a.x - b.x) * (c.y - a.y) - (a.y - b.y) * (c.x - a.x), 0.0, 1e-6);
    const Qx2DVector c0 = mapping.timeValueToWindow(opposite.x, opposite.y);
    EXPECT_NEAR(std::hypot(c.x - a.x, c.y - a.y), std::hypot(c0.x - a.x, c0.y - a.y), 1e-9);
    // Point 3 went down on the left of the vertex, so point 5 has to rise on the right.
    EXPECT_GT(point(5).y, opposite.y);
    // Dragged far below, the opposite handle stops at the vertical.
    drag(pixelOfPoint(3), pixelOf(0.499, -5.0));
    EXPECT_GT(point(5).x, point(4).x);
    EXPECT_NEAR(point(5).x, point(4).x, 0.001);
}

TEST_F(CurveWindowFixture, VertexCarriesItsNeighbours) {
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveWindowTestCurve());
    editor.mode = 1;
    drag(pixelOfPoint(4), pixelOf(0.55, 0.5));
    // The expected shift is taken from where the vertex really landed, so pixel rounding drops out
    // and the neighbours can be checked to 1e-12.
    const double dt = point(4).x - 0.5;
    const double dv = point(4).y - 0.9;
    EXPECT_NEAR(point(3).x, 0.35 + dt, 1e-12);
    EXPECT_NEAR(point(3).y, 0.6 + dv, 1e-12);
    EXPECT_NEAR(point(5).x, 0.65 + dt, 1e-12);
    EXPECT_EQ(editor.items[0].applied, 1);
    editor.history.back()->undo();
    EXPECT_EQ(editor.sceneUndos, 1);
    // Far to the right: the carried neighbour stays 0.0001 inside point 6.
    drag(pixelOfPoint(4), pixelOf(0.95, 0.9));
    // Point 5 starts 0.15 after the vertex and may go no further than 0.7999, which stops the
    // vertex at 0.6499.
    EXPECT_NEAR(point(5).x, 0.8 - 0.0001, 1e-12);
    editor.history.back()->undo();
    // With the modifier the neighbours stay, the bound holds all the same.
    drag(pixelOfPoint(4), pixelOf(0.95, 0.9), true);
    EXPECT_EQ(point(5).x, 0.65);
    EXPECT_NEAR(point(4).x, 0.8 - 0.15 - 0.0001, 1e-12);
}

TEST_F(CurveWindowFixture, PolylineVertexStaysInsideItsNeighbours) {
    editor.addItem(QxCurveItemKind::joint, 1);
    auto polyline = std::make_unique<QxBSplineCurve>();
    // In a curve of degree 1 the neighbours are vertices too, not handles, so they are not carried
    // along and only limit the time.
    polyline->init(1, {{0, 0, 1}, {0.5, 0.5, 1}, {1, 0, 1}}, {0, 0, 0.5, 1, 1}, false);
    editor.setCurve(0, 0, std::move(polyline));
    editor.mode = 1;
    drag(pixelOfPoint(1), pixelOf(1.2, 0.8));
    EXPECT_DOUBLE_EQ(point(1).x, 1.0 - 0.0001);
    EXPECT_EQ(point(0).x, 0.0);
    EXPECT_EQ(point(0).y, 0.0);
    EXPECT_EQ(point(2).y, 0.0);
}

TEST_F(CurveWindowFixture, UnanimatedJointGetsCurvesUndoneTogether) {
    CurveFakeItem& item = editor.addItem(QxCurveItemKind::joint, 1);
    item.defaultValue = 0.5;
    editor.mode = 1;
    // The default curve has its points at thirds of the time, so this is its point 1. There is no
    // curve yet to read it from.
    const QxCurvePixel start = pixelOf(1.0 / 3.0, 0.5);
    // A click leaves no trace.
    click(start);
    EXPECT_TRUE(editor.items[0].curves.empty());
    EXPECT_TRUE(editor.history.empty());
    drag(start, pixelOf(0.3, 0.8));
    ASSERT_EQ(editor.items[0].curves.size(), 1u);
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"制御点の変更（アニメーション曲線）");
    EXPECT_GT(editor.items[0].marksUpdated, 0);
    // Making the curve and moving its point are one entry, so a single undo leaves the joint
    // without curves again.
    editor.history[0]->undo();
    EXPECT_TRUE(editor.items[0].curves.empty());
}

TEST_F(CurveWindowFixture, InsertionLineAddsKnotsAwayFromExistingOnes) {
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, curveWindowTestCurve());
    editor.mode = 2;
    // Through the crease (a knot already): nothing.
    const QxCurvePixel crease = pixelOf(0.5, 0.9);
    // A line from top to bottom crosses the curve whatever its value there. At the crease the knot
    // count stays at 12.
    window.leftButtonDown(crease.x, 0);
    window.mouseMove(crease.x, 150, false);
    EXPECT_EQ(window.overlay().kind, QxCurveGestureOverlay::Kind::line);
    window.leftButtonUp(crease.x, 198);
    EXPECT_TRUE(editor.history.empty());
    EXPECT_EQ(editor.curve(0, 0)->getKnotCount(), 12u);
    // Across the span 0.5 … 1: one knot more.
    const QxCurvePixel x = pixelOf(0.75, 0.0);
    window.leftButtonDown(x.x, 0);
    // Press and release are enough for a line, even without a move, and it may lean by a few
    // pixels.
    window.leftButtonUp(x.x + 3, 199);
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"区切りの追加（アニメーション曲線）");
    EXPECT_EQ(editor.curve(0, 0)->getKnotCount(), 13u);
    EXPECT_EQ(editor.refreshes, 1);
    editor.history[0]->undo();
    EXPECT_EQ(editor.curve(0, 0)->getKnotCount(), 12u);
}

TEST_F(CurveWindowFixture, PaintedPanels) {
    // Nothing selected: plain grey.
    QxCurveDrawList list = window.paint();
    ASSERT_TRUE(list.paint);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].colour, curveRgb(200, 200, 200));
    // Only unanimated items: grey with the text, no frame line.
    editor.addItem(QxCurveItemKind::joint, 1);
    list = window.paint();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].kind, QxCurveDrawKind::text);
    EXPECT_EQ(list.items[1].text, u"アニメーションデータがありません。");
    // With an animated colour parameter the default curve shows too.
    editor.addItem(QxCurveItemKind::colourParameter, 3);
    for (int c = 0; c < 3; ++c) {
        editor.setCurve(1, c, curveWindowTestCurve());
    }
    // The component comes first here and the item second, the other way round from setCurve and
    // curve. This selects the knot at 0.25 of the colour's first component.
    editor.knotSelection(0, 1)[1] = true;
    editor.position = 0.5f;
    list = window.paint();
    int polylines = 0;
    int guides = 0;
    int selected = 0;
    int green = 0;
    for (const QxCurveDrawItem& item : list.items) {
        polylines += item.kind == QxCurveDrawKind::polyline ? 1 : 0;
        guides += item.colour == curveRgb(192, 192, 192) ? 1 : 0;
        selected += item.kind == QxCurveDrawKind::fill && item.colour == 0x00FFFF ? 1 : 0;
        green += item.kind == QxCurveDrawKind::fill && item.colour == curveRgb(0, 255, 0) ? 1 : 0;
    }
    // Four curves are drawn, the joint's default curve and three components. The other two match
    // the number of guide lines.
    EXPECT_EQ(polylines, 4 + 2);
    EXPECT_EQ(guides, 2);
    EXPECT_EQ(selected, 1);
    // Start, crease and end of the red and blue curves; every marker of the
    // green one.
    EXPECT_EQ(green, 3 + 4 + 3);
    // The position line inverts what is below it, so it comes last. At 0.5 it stands at 0.5 *
    // 398.99 = 199.495, cut to pixel 199.
    ASSERT_EQ(list.items.back().kind, QxCurveDrawKind::invertLine);
    EXPECT_EQ(list.items.back().points[0].x, static_cast<int>(0.5f * (400 - 1.01)));
    // Control polygons in point mode.
    editor.mode = 1;
    EXPECT_GT(window.paint().items.size(), list.items.size());
    // Waiting for a tree rebuild: white. No view manager: nothing.
    editor.pending = true;
    list = window.paint();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].colour, curveRgb(255, 255, 255));
    editor.attached = false;
    EXPECT_FALSE(window.paint().paint);
}

TEST(AnimationCurveDrawing, MismatchedSelectionTakesTheCurveColour) {
    QxCurveDrawList list;
    const QxCurveWindowMapping mapping(108, 108, 1.0f, 0.0f);
    const auto curve = curveWindowTestCurve();
    // Three bits do not match the six knot positions, so they are ignored although they are all
    // set: each marker gets colour 7 and none gets 9. Fifty segments give 51 polyline points.
    drawAnimationCurve(list, mapping, *curve, 50, 7, 7, 9, std::vector<bool>(3, true));
    ASSERT_EQ(list.items.size(), 1u + 4u);  // start, 0.25, the crease once, end
    EXPECT_EQ(list.items[0].points.size(), 51u);
    for (std::size_t i = 1; i < list.items.size(); ++i) {
        EXPECT_EQ(list.items[i].colour, 7u);
        EXPECT_EQ(list.items[i].width, 4);
    }
}

}  // namespace
