// Placing line segments: the click sequence, the end shown as a vector from
// the start, typed segments and the focus rule.

#include "figures/basic/QxLineSegmentFigure.h"
#include "interaction/QxAddSegmentHandler.h"
#include "tests/interaction/placing_test_support.h"

namespace {

// Drives the add-segment operation, where a first click sets the start and a second one sets the
// end and adds the figure. expectingEnd carries that state: 1 while a start is waiting for its
// end, 0 otherwise. Clicks, typed values and focus changes share this state and the same two point
// fields, so the tests mix them. The fields hold user coordinates, with the end shown either as a
// point or as a vector from the start, while the figure stores world points.
class PlacingSegment : public PlacingFixture {
protected:
    const Qx3DSegment& segmentAt(std::size_t i) {
        return dynamic_cast<QxLineSegmentFigure&>(*figures().at(i)).getSegment();
    }
};

TEST_F(PlacingSegment, EndAsVectorInUserCoordinatesAddsTheClickedSegment) {
    useShiftedSystem();
    QxAddSegmentHandler* handler = start<QxAddSegmentHandler>(addSegmentMode);
    QxAddSegmentForm& form = handler->form();
    // Set directly and before any click, so no field content has to be converted.
    form.endAsVector = true;
    leftClick(*handler, {1, 2, 3});
    EXPECT_EQ(form.expectingEnd, 1);
    mouseMove(*handler, 50, 60);
    EXPECT_TRUE(handler->band().isShown()) << "a band from the start to the mouse";
    leftClick(*handler, {4, 6, 8});
    EXPECT_FALSE(handler->band().isShown());
    EXPECT_EQ(form.expectingEnd, 0);
    ASSERT_EQ(figures().size(), 1u);
    expectPointNear(segmentAt(0).getStart(), 1, 2, 3);
    // The figure gets the world end although the field holds a vector. A vector ignores the
    // system's origin; shown as a point, the same end would read (6, 8, -6).
    expectPointNear(segmentAt(0).getEnd(), 4, 6, 8);
    // B - A = (3, 4, 5) in world: (4, 5, 3) on the axes Y, Z, X.
    expectPointNear(form.endPoint, 4, 5, 3);
    EXPECT_EQ(lastStepName(), u"線分の追加");
}

TEST_F(PlacingSegment, SwitchingTheEndDisplayTwiceKeepsTheFields) {
    QxAddSegmentHandler* handler = start<QxAddSegmentHandler>(addSegmentMode);
    QxAddSegmentForm& form = handler->form();
    const struct {
        Qx3DPoint start;
        Qx3DPoint end;
        bool vector;
    } cases[] = {{{1, 2, 3}, {4, 6, 8}, false}, {{-1, 0, 5}, {2, 2, 2}, true}};
    for (const auto& c : cases) {
        form.startPoint = c.start;
        form.endPoint = c.end;
        form.endAsVector = c.vector;
        const Qx3DPoint world = form.endWorld();
        // In the first case the end (4, 6, 8) becomes the vector (3, 4, 5). In the second the
        // vector (2, 2, 2) from (-1, 0, 5) becomes the point (1, 2, 7). The world end must stay
        // put both times.
        form.switchEndAsVector(!c.vector);
        EXPECT_EQ(form.endGroupCaption(), c.vector ? u"終点" : u"始点からのベクトル");
        expectPointNear(form.endWorld(), world.x, world.y, world.z);
        form.switchEndAsVector(c.vector);
        expectPointNear(form.endPoint, c.end.x, c.end.y, c.end.z);
    }
}

TEST_F(PlacingSegment, TypedSegmentThenAClickStartsANewOne) {
    QxAddSegmentHandler* handler = start<QxAddSegmentHandler>(addSegmentMode);
    QxAddSegmentForm& form = handler->form();
    form.startPoint = Qx3DPoint(1, 1, 1);
    // Moving the focus to the end group counts as having given the start, just as a first click
    // does.
    form.focusPointGroup(true);
    EXPECT_EQ(form.expectingEnd, 1);
    form.endPoint = Qx3DPoint(2, 2, 2);
    EXPECT_TRUE(form.addTypedSegment());
    // Back to 0 after the commit; otherwise the next click would end a second segment at (5, 5,
    // 5).
    EXPECT_EQ(form.expectingEnd, 0);
    ASSERT_EQ(figures().size(), 1u);
    expectPointNear(segmentAt(0).getEnd(), 2, 2, 2);
    leftClick(*handler, {5, 5, 5});
    EXPECT_EQ(figures().size(), 1u) << "the click set a new start";
    expectPointNear(form.startPoint, 5, 5, 5);

    // A typed start and a click into the views: the click is the end.
    form.startPoint = Qx3DPoint(0, 0, 9);
    form.focusPointGroup(true);
    leftClick(*handler, {0, 0, 0});
    ASSERT_EQ(figures().size(), 2u);
    // The start is taken from the field at the commit, so the typed (0, 0, 9) replaces the clicked
    // (5, 5, 5).
    expectPointNear(segmentAt(1).getStart(), 0, 0, 9);
}

TEST_F(PlacingSegment, RightClickDropsOnlyAPendingStart) {
    QxAddSegmentHandler* handler = start<QxAddSegmentHandler>(addSegmentMode);
    QxAddSegmentForm& form = handler->form();
    // With no start pending, the right click must leave the state at 0.
    rightClick(*handler);
    EXPECT_EQ(form.expectingEnd, 0);
    leftClick(*handler, {1, 0, 0});
    rightClick(*handler);
    EXPECT_EQ(form.expectingEnd, 0);
    leftClick(*handler, {2, 0, 0});
    leftClick(*handler, {2, 0, 0});
    ASSERT_EQ(figures().size(), 1u) << "a zero-length segment is not refused";
    // This tells the two outcomes apart. Had the start (1, 0, 0) survived, the next click would
    // have finished a segment from there, and the figure count would still be 1.
    expectPointNear(segmentAt(0).getStart(), 2, 0, 0);
}

} // namespace
