// Lasso picking and the point-in-polygon test, rubber bands, temporary
// figures of a view and the order in which they are cleared.
#include "tests/view/view_test_host.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxCamera.h"
#include "view/QxLassoPick.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Pixels straight from world x and y (w = 1).
Qx3DTMatrix planeToPixels() {
    // An identity matrix, so a figure at (15, 15, 0) lands at lasso position (15, 15). The
    // diagonal has the same indices in row and column order, so the storage order does not matter
    // here.
    Qx3DTMatrix m;
    double* e = m.data();
    for (int i = 0; i < 16; ++i)
        e[i] = 0.0;
    e[0] = 1.0;
    e[5] = 1.0;
    e[10] = 1.0;
    e[15] = 1.0;
    return m;
}

// Clockwise is meant as seen on a screen with y pointing down: from (x0, y0) right to (x1, y0),
// then down. Both orders start at the same corner and describe the same area.
QxLassoPolygon square(double x0, double y0, double x1, double y1, bool clockwise) {
    if (clockwise)
        return QxLassoPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return QxLassoPolygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

// As the cases show, location is 2 on a vertex, 1 on an edge and 0 in the interior. For a point
// outside, its value is not relied upon.
struct PolygonCase {
    const char* what;
    double x;
    double y;
    bool inside;
    int location; // checked only when inside
};

// The cases pin the tolerance from both sides. At x = 10.004 the point is 0.004 from the left edge
// and counts as on it, while 10.01 is plain interior; at 20.01 it is already outside. A vertex
// wins over its edges, even for (10.00001, 9.99999), which lies slightly beyond the square in y.
TEST(LassoPolygon, PointsAgainstASquareOfEitherOrientation) {
    const PolygonCase cases[] = {
        {"on a vertex", 10, 10, true, 2},
        {"on another vertex", 20, 20, true, 2},
        {"near a vertex", 10.00001, 9.99999, true, 2},
        {"on a vertical edge", 20, 15, true, 1},
        {"within 0.005 of a crossing", 10.004, 15, true, 1},
        {"on a horizontal edge", 15, 10, true, 1},
        {"inside", 15, 15, true, 0},
        {"inside on a vertex's line", 15, 10.0000001, true, 1},
        {"just inside the edge", 10.01, 15, true, 0},
        {"outside left", 5, 15, false, 0},
        {"outside right", 25, 15, false, 0},
        {"outside above", 15, 5, false, 0},
        {"outside on a vertex's line", 5, 10, false, 0},
        {"outside on the other vertex line", 25, 20, false, 0},
        {"just outside the edge", 20.01, 15, false, 0},
    };
    for (bool clockwise : {true, false}) {
        const QxLassoPolygon polygon = square(10, 10, 20, 20, clockwise);
        for (const PolygonCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (clockwise ? " (clockwise)" : " (anticlockwise)"));
            // Starts at a value no case expects, so an inside answer that leaves location unset
            // fails.
            int location = -1;
            EXPECT_EQ(polygon.contains(c.x, c.y, location), c.inside);
            if (c.inside) {
                EXPECT_EQ(location, c.location);
            }
        }
    }
}

// Points are tested on lines that run exactly through vertices, where counting the outline's
// crossings is easiest to get wrong.
TEST(LassoPolygon, ConcaveShapesAndTouchingVertices) {
    // A "U": the notch between the arms is outside.
    const QxLassoPolygon u(
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    int location = -1;
    EXPECT_TRUE(u.contains(5, 20, location));
    EXPECT_EQ(location, 0);
    EXPECT_TRUE(u.contains(25, 20, location));
    EXPECT_FALSE(u.contains(15, 20, location));
    // The horizontal line through the notch's floor passes two vertices that
    // only touch it from one side and must not count as crossings.
    EXPECT_TRUE(u.contains(5, 10, location));
    EXPECT_EQ(location, 0);
    // The line y = 10 truly crosses the outline at x = 0 and x = 30. From -5 or 35 both crossings
    // lie on one side, an even number, so the point is outside; from (5, 10) there is one on
    // either side.
    EXPECT_FALSE(u.contains(-5, 10, location));
    EXPECT_FALSE(u.contains(35, 10, location));
    // A diamond's left and right vertices lie on the line through its centre.
    const QxLassoPolygon diamond({{10, 0}, {20, 10}, {10, 20}, {0, 10}});
    // Here the outline does pass from one side of the line to the other at (0, 10) and (20, 10),
    // so each vertex is one crossing. Counting it once for each of its two edges would give 2 from
    // the centre and make it outside.
    EXPECT_TRUE(diamond.contains(10, 10, location));
    EXPECT_EQ(location, 0);
    EXPECT_FALSE(diamond.contains(-1, 10, location));
    EXPECT_FALSE(diamond.contains(21, 10, location));
}

TEST(LassoPolygon, DegeneratePolygonsContainNothing) {
    int location = -1;
    EXPECT_FALSE(QxLassoPolygon().contains(0, 0, location));
    // Even the polygon's own single vertex is not contained, whereas a square's corner is inside
    // with location 2.
    EXPECT_FALSE(QxLassoPolygon({{1, 1}}).contains(1, 1, location));
}

// The fixture owns the figures and list() hands out plain pointers in insertion order. The
// candidate numbers given to pickFiguresInLasso are positions in that list, and the pointers hold
// while the figures stay in the vector.
class LassoPickTest : public ::testing::Test {
protected:
    std::vector<QxModelFigure*> list() {
        std::vector<QxModelFigure*> out;
        for (auto& f : figures)
            out.push_back(f.get());
        return out;
    }
    std::vector<std::unique_ptr<QxModelFigure>> figures;
};

TEST_F(LassoPickTest, EveryVertexMustBeInsideWhateverTheEdgesDo) {
    figures.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(15, 15, 0)));
    // Partly inside: one end in the lasso, one outside.
    figures.push_back(std::make_unique<QxLineSegmentFigure>(
        Qx3DSegment(Qx3DPoint(12, 12, 0), Qx3DPoint(40, 12, 0))));
    // Both ends inside a "U" lasso while the segment crosses its notch.
    figures.push_back(std::make_unique<QxLineSegmentFigure>(
        Qx3DSegment(Qx3DPoint(5, 20, 0), Qx3DPoint(25, 20, 0))));
    // Wholly outside (rejected by the boxes).
    figures.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(100, 100, 0)));

    const QxLassoPolygon u(
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    // The candidates -1, 4 and 99 are outside the list of four and must be skipped without an
    // error. Figure 0 at (15, 15) lies in the notch and is not picked; figure 2 has its ends in
    // the two arms and is.
    const std::vector<int> picked =
        pickFiguresInLasso(u, list(), {0, 1, 2, 3, -1, 4, 99}, planeToPixels());
    EXPECT_EQ(picked, (std::vector<int>{2}));

    const QxLassoPolygon whole = square(0, 0, 50, 50, true);
    // The result keeps the order of the candidates and is not sorted: 3 drops out at (100, 100),
    // leaving 2, 1, 0.
    EXPECT_EQ(pickFiguresInLasso(whole, list(), {3, 2, 1, 0}, planeToPixels()),
              (std::vector<int>{2, 1, 0}));
}

TEST_F(LassoPickTest, VerticesAtInfinityAreSkipped) {
    // w = z: a vertex on z = 0 projects to infinity.
    Qx3DTMatrix m = planeToPixels();
    // With w = z, the segment's end (10, 10, 2) is divided by 2 and lands on (5, 5), while its end
    // on z = 0 has w = 0 and no position. A figure needs at least one vertex that projects, or it
    // would be picked without any having been tested.
    m.data()[14] = 1.0;
    m.data()[15] = 0.0;
    figures.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(5, 5, 0)));
    figures.push_back(std::make_unique<QxLineSegmentFigure>(
        Qx3DSegment(Qx3DPoint(5, 5, 0), Qx3DPoint(10, 10, 2))));
    const QxLassoPolygon lasso = square(0, 0, 10, 10, true);
    // The point has nothing projectable; the segment keeps its far end (5, 5).
    EXPECT_EQ(pickFiguresInLasso(lasso, list(), {0, 1}, m), (std::vector<int>{1}));
}

TEST(ViewOverlays, RubberBandsAreRegisteredWithTheEngine) {
    ViewTestHost host(200, 150);
    Qx3DView& view = *host.view;
    const QxRubberBandHandle rect = view.addRubberBandRect(10, 20, 30, 40);
    ASSERT_NE(rect, nullptr);
    const QxRubberBandHandle line = view.addRubberBandLine(5, 6, 7, 8);
    ASSERT_NE(line, nullptr);
    std::vector<QxGLViewEngine::RubberBand> bands = host.engine().getRubberBands();
    ASSERT_EQ(bands.size(), 2u);
    // The two corners passed in become a closed outline of five points, the first repeated at the
    // end; a line stays open with two. The bands are searched for, so their order in the engine is
    // left free.
    const QxGLViewEngine::RubberBand expectedRect{QPoint(10, 20), QPoint(30, 20), QPoint(30, 40),
                                                  QPoint(10, 40), QPoint(10, 20)};
    const QxGLViewEngine::RubberBand expectedLine{QPoint(5, 6), QPoint(7, 8)};
    EXPECT_TRUE(std::find(bands.begin(), bands.end(), expectedRect) != bands.end());
    EXPECT_TRUE(std::find(bands.begin(), bands.end(), expectedLine) != bands.end());

    // An update moves the second point of the line; its first point must still be (5, 6)
    // afterwards.
    EXPECT_TRUE(view.updateRubberBand(50, 60, line));
    EXPECT_TRUE(view.removeRubberBand(rect));
    // A handle that was already removed, or a null one, is answered with false and leaves the
    // other band in place.
    EXPECT_FALSE(view.removeRubberBand(rect));
    EXPECT_FALSE(view.updateRubberBand(1, 1, nullptr));
    // The local vector is a copy taken before the changes, so it has to be fetched again.
    bands = host.engine().getRubberBands();
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].front(), QPoint(5, 6));
    EXPECT_TRUE(view.removeRubberBand(line));
}

TEST(ViewOverlays, TemporaryFiguresOwnAMaterialEachAndClearInTwoSteps) {
    ViewTestHost host(200, 150);
    Qx3DView& view = *host.view;
    // Taken as a baseline because the document may hold materials of its own before any temporary
    // figure is added.
    const std::size_t documentMaterials = host.document->getMaterialList().size();
    view.addTemporaryPoint(Qx3DPoint(1, 2, 3), 0x0000FF);
    view.addTemporaryPoint(Qx3DPoint(4, 5, 6), 0x0000FF);
    view.addTemporarySegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), 0x00FF00);
    view.addTemporaryTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0), 0xFF0000);
    ASSERT_EQ(view.temporaryFigures.size(), 4u);
    ASSERT_EQ(view.temporaryMaterials.size(), 4u);
    // One colour, two materials, both named as colour materials are.
    EXPECT_NE(view.temporaryMaterials[0].get(), view.temporaryMaterials[1].get());
    EXPECT_EQ(view.temporaryMaterials[0]->name, view.temporaryMaterials[1]->name);
    EXPECT_EQ(view.temporaryFigures[0]->getMaterial(), view.temporaryMaterials[0].get());
    EXPECT_EQ(view.temporaryFigures[1]->getMaterial(), view.temporaryMaterials[1].get());
    // Never the document's.
    EXPECT_EQ(host.document->getMaterialList().size(), documentMaterials);
    EXPECT_TRUE(host.document->getFigureList().empty());
    ASSERT_EQ(host.engine().getTemporaryDrawers().size(), 4u);
    // The engine lists the figures' own drawers by pointer, in the order of adding. A figure
    // therefore has to leave that list before it is destroyed.
    EXPECT_EQ(host.engine().getTemporaryDrawers()[0], view.temporaryFigures[0]->getDrawer());
    host.redraw();

    // Figures leave the engine first, their materials afterwards.
    view.clearTemporaryDrawers();
    EXPECT_TRUE(host.engine().getTemporaryDrawers().empty());
    EXPECT_TRUE(view.temporaryFigures.empty());
    // The first step drops the figures but keeps the four materials they pointed to; the second
    // step releases those.
    EXPECT_EQ(view.temporaryMaterials.size(), 4u);
    view.clearTemporaryFigures();
    EXPECT_TRUE(view.temporaryMaterials.empty());
    host.redraw();
}

TEST(ViewOverlays, RedrawsRepaintTheWholeViewAndTellTheOperation) {
    ViewTestHost host(200, 150);
    Qx3DView& view = *host.view;
    RecordingInteractionHandler handler;
    host.views.handler = &handler;
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        // Cleared on each pass, so a repaint caused by the previous kind of redraw cannot satisfy
        // this one.
        handler.events.clear();
        if (which == 0)
            view.redrawTemporaryFigures();
        else if (which == 1)
            view.redrawFigures({});
        else
            view.redrawMovingFigures({}, {});
        ViewTestHost::pump();
        // At least one, not exactly one, since pumping the events may deliver more than one paint.
        EXPECT_GE(handler.count("Repainted"), 1);
    }
    // The handler is declared after the host and is destroyed before it, so the pointer is taken
    // back while both still exist.
    host.views.handler = nullptr;
}

} // namespace
