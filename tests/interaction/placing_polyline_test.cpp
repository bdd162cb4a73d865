// Placing a polyline: vertices by clicks and typing, taking them back, the
// closed switch, and the commit when the operation ends.

#include "figures/basic/QxPolylineFigure.h"
#include "interaction/QxAddPolylineHandler.h"
#include "tests/interaction/placing_test_support.h"

namespace {

// Drives the add-polyline operation, which gathers vertices in its form and leaves the document
// alone until the operation ends. Clicks and typed positions append world points to the same
// vertex list, and each vertex after the first draws a temporary segment. Back and the right click
// remove the newest vertex. Ending the operation commits the polyline unless it was cancelled or
// has too few vertices, so most tests call end() before they look at the figures.
class PlacingPolyline : public PlacingFixture {
protected:
    // The size check does not stop the test, but at(0) throws on an empty list. The returned
    // reference belongs to the figure and is valid only as long as the figure lives.
    QxPointList& onlyPolyline() {
        EXPECT_EQ(figures().size(), 1u);
        return *dynamic_cast<QxPolylineFigure&>(*figures().at(0)).getPointList();
    }
    // The sides measure 4 and 5, and the closing side back to the origin measures 3, so each real
    // segment is longer than the 2.9 tested later.
    void clickTriangle(QxInteractionHandler& handler) {
        leftClick(handler, {0, 0, 0});
        leftClick(handler, {4, 0, 0});
        leftClick(handler, {0, 3, 0});
    }
};

double segmentLength(const QxPointList& list, int i) {
    Qx3DSegment s;
    EXPECT_TRUE(list.getSegmentGeometry(s, i));
    const Qx3DPoint d = s.getDirection();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

TEST_F(PlacingPolyline, OkWithClosedAddsTheTriangleWithoutAZeroLengthSegment) {
    QxAddPolylineHandler* handler = start<QxAddPolylineHandler>(addPolylineMode);
    QxAddPolylineForm& form = handler->form();
    form.closed = true;
    clickTriangle(*handler);
    // Three vertices give two segments, as the first one has nothing to connect to.
    EXPECT_EQ(views.count("addTemporarySegment"), 2);
    EXPECT_TRUE(figures().empty()) << "nothing before the operation ends";
    // OK appends a copy of the first vertex and ends the operation, which
    // commits: the closing segment of zero length is refused.
    form.ok();
    // Runs after OK has already committed; a second commit would show as a second figure in
    // onlyPolyline().
    end();

    QxPointList& list = onlyPolyline();
    EXPECT_EQ(list.getSegmentCount(), 3);
    // The copy of the first vertex is not stored. Storing it would give a fourth vertex and a
    // segment of length 0.
    EXPECT_EQ(list.getVertexCount(), 3);
    EXPECT_TRUE(list.isClosed());
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(segmentLength(list, i), 2.9);
    EXPECT_EQ(lastStepName(), u"ポリラインの追加");
    EXPECT_EQ(views.count("clearTemporaryFigures"), 1);
}

TEST_F(PlacingPolyline, EndingWithoutOkStillAddsItAndCancelOrOneVertexAddsNothing) {
    // With three clicks, the closed line has 3 segments and the open one 2. A single vertex makes
    // no segment, so nothing is added.
    const struct {
        bool closed;
        int clicks;
        bool cancel;
        int segments; // -1: nothing added
    } cases[] = {{true, 3, false, 3}, {false, 3, false, 2}, {false, 1, false, -1},
                 {false, 3, true, -1}};
    for (const auto& c : cases) {
        QxAddPolylineHandler* handler = start<QxAddPolylineHandler>(addPolylineMode);
        handler->form().closed = c.closed;
        const Qx3DPoint points[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
        for (int i = 0; i < c.clicks; ++i)
            leftClick(*handler, points[i]);
        if (c.cancel)
            handler->form().cancel();
        end();
        if (c.segments < 0) {
            EXPECT_TRUE(figures().empty()) << c.clicks;
        } else {
            EXPECT_EQ(onlyPolyline().getSegmentCount(), c.segments) << c.closed;
        }
        // The list holds plain pointers, so clearing it frees nothing. Each case needs an empty
        // list, because onlyPolyline() expects exactly one figure.
        for (QxModelFigure* f : figures())
            delete f;
        figures().clear();
    }
}

TEST_F(PlacingPolyline, OneClickThenOkAddsNothing) {
    QxAddPolylineHandler* handler = start<QxAddPolylineHandler>(addPolylineMode);
    leftClick(*handler, {1, 1, 1});
    // No end() follows, so this checks that OK by itself does not add a polyline of one vertex.
    handler->form().ok();
    EXPECT_TRUE(figures().empty());
}

TEST_F(PlacingPolyline, BackPutsTheLastVertexIntoTheFieldsAndNextGivesItAgain) {
    useShiftedSystem();
    QxAddPolylineHandler* handler = start<QxAddPolylineHandler>(addPolylineMode);
    QxAddPolylineForm& form = handler->form();
    leftClick(*handler, {0, 0, 0});
    leftClick(*handler, {1, 2, 3});
    // Overwrites what the click left in the fields; without this, (2, 3, -9) would be there even
    // if Back wrote nothing.
    form.position = Qx3DPoint(7, 7, 7);
    // From here the counts cover just Back and the vertex added after it.
    views.clearCalls();
    ASSERT_TRUE(form.canTakeBack());
    form.takeBackVertex();
    expectPointNear(form.position, 2, 3, -9);
    EXPECT_EQ(form.vertices.size(), 1u);
    EXPECT_EQ(views.count("removeLastTemporaryFigure"), 1);
    EXPECT_TRUE(form.hasVertices);

    EXPECT_TRUE(form.addTypedVertex());
    ASSERT_EQ(form.vertices.size(), 2u);
    // The vertex list keeps world points while the fields show user coordinates, so (2, 3, -9)
    // returns as (1, 2, 3).
    expectPointNear(form.vertices[1], 1, 2, 3);
    EXPECT_EQ(views.count("addTemporarySegment"), 1);
}

TEST_F(PlacingPolyline, RightClicksTakeVerticesBackAndTheBandFollowsTheMouse) {
    QxAddPolylineHandler* handler = start<QxAddPolylineHandler>(addPolylineMode);
    QxAddPolylineForm& form = handler->form();
    mouseMove(*handler, 30, 40);
    EXPECT_FALSE(handler->band().isShown()) << "no band before the first vertex";
    leftClick(*handler, {0, 0, 0});
    mouseMove(*handler, 30, 40);
    EXPECT_TRUE(handler->band().isShown());
    // Takes back the only vertex, so the band has no start left and must go with it.
    rightClick(*handler);
    EXPECT_FALSE(handler->band().isShown());
    EXPECT_TRUE(form.vertices.empty());
    EXPECT_FALSE(form.hasVertices);
    EXPECT_FALSE(form.canTakeBack());
    rightClick(*handler); // nothing left: only a redraw
    EXPECT_TRUE(form.vertices.empty());
}

} // namespace
