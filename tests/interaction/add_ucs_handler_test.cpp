// Adding a user coordinate system as an operation: the arrows of the current
// system, the click cycle with its bands and arrows, and the system the
// document gets after OK (one undo step) or not after Cancel.

#include "interaction/QxAddUcsHandler.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "tests/interaction/ucs_test_frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows a new coordinate system from clicks to the document. The form collects the points, the
// handler turns them into bands and arrows, and the system is added only when the form ends with
// OK or through the cursor button. The kept collapsed state is set in the constructor, before a
// test can start a handler and build its form.
class AddUcsHandlerTest : public PickOperationFixture {
protected:
    AddUcsHandlerTest() { QxAddUcsForm::keptCollapsed() = true; }
};

TEST_F(AddUcsHandlerTest, ShowsTheCurrentSystemAndArrowsOfTheClickedOne) {
    auto& adding = start<QxAddUcsHandler>();
    EXPECT_TRUE(views.undoAllowed);
    EXPECT_EQ(adding.form().name, u"UCS1");
    ASSERT_EQ(views.temporaryDrawers.size(), 3u);
    // The proposed length is not known in advance, so it is read from the form; the Y arrow must
    // have the same length as X.
    const double d = adding.form().xDirection[0];
    EXPECT_GT(d, 0);
    expectNear(adding.arrow(1).getSegment().getEnd(), {0, d, 0});

    click(adding, {1, 1, 0});
    move(adding, 50, 60);
    ASSERT_EQ(view.bands.size(), 1u);
    EXPECT_EQ(view.bands.begin()->second.size(), 2u);
    click(adding, {3, 1, 0});
    ASSERT_EQ(view.bands.size(), 1u);
    // The second click extends the band already shown instead of opening another one.
    EXPECT_EQ(view.bands.begin()->second.size(), 4u);
    click(adding, {2, 4, 0});
    EXPECT_TRUE(view.bands.empty());
    expectNear(adding.arrow(0).getSegment().getEnd(), {3, 1, 0});
    // The third point is offset by (1,3,0) from the origin, so b is the root of 10, about 3.16.
    // The Y arrow gets that length straight along +Y, and Z the mean with the X length of 2, about
    // 2.58.
    const double b = std::sqrt(10.0);
    expectNear(adding.arrow(1).getSegment().getEnd(), {1, 1 + b, 0});
    expectNear(adding.arrow(2).getSegment().getEnd(), {1, 1, (2 + b) / 2});

    adding.form().pressCancel();
    EXPECT_FALSE(running());
    // The document has one system from the start; Cancel leaves it at that and removes the arrows.
    EXPECT_EQ(document->getUserCoordinateSystems().size(), 1u);
    EXPECT_TRUE(views.temporaryDrawers.empty());
}

TEST_F(AddUcsHandlerTest, OkAddsTheSystemMakesItCurrentAndUndoRemovesIt) {
    auto& adding = start<QxAddUcsHandler>();
    click(adding, {1, 1, 1});
    click(adding, {3, 1, 1});
    // A right click after a point steps back; the point is given again.
    rightClick(adding);
    // Two points were given, so the next would have been 2; the right click makes it the X point
    // again.
    EXPECT_EQ(adding.form().nextPoint, 1);
    click(adding, {3, 1, 1});
    click(adding, {5, 5, 1});
    // Limits the check for fitToBox to calls made by OK.
    views.clearCalls();
    EXPECT_EQ(adding.form().pressOk(), u"");
    EXPECT_FALSE(running());

    ASSERT_EQ(document->getUserCoordinateSystems().size(), 2u);
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 1);
    const QxUserCoordinateSystem& added = *document->getUserCoordinateSystems()[1];
    EXPECT_EQ(added.name, u"UCS1");
    EXPECT_TRUE(added.savedViewValid);
    // The saved view refers to the new system by its index in the document's list, which is 1 as
    // one system existed before.
    EXPECT_EQ(added.savedView.coordinateSystem, 1);
    // The origin (1,1,1) is subtracted and the axes have unit length, so (1,3,1) becomes (0,2,0)
    // without scaling.
    expectNear(document->worldToUcs({1, 3, 1}), {0, 2, 0});
    EXPECT_TRUE(views.called("fitToBox"));
    // The offset (4,4,0) of the third point gives this length. The drawing plane uses it along
    // both X and Y, although the X point was only 2 away.
    const double l = std::sqrt(32.0);
    const Qx3DTriangle& plane = view.getDrawingPlane();
    expectNear(plane.getVertex0(), {1, 1, 1});
    expectNear(plane.getVertex1(), {1 + l, 1, 1});
    expectNear(plane.getVertex2(), {1, 1 + l, 1});
    EXPECT_EQ(historyEntry(0), u"1 ユーザー座標系の追加");

    document->undoLastEdit();
    // The single undo step takes the added system out again.
    EXPECT_EQ(document->getUserCoordinateSystems().size(), 1u);
}

TEST_F(AddUcsHandlerTest, CursorButtonAddsTheCursorsSystemAtOnce) {
    const double centre[3] = {0, 0, 5};
    const double angles[3] = {0, 0, 0};
    views.set3DCursor(centre, angles);
    auto& adding = start<QxAddUcsHandler>();
    // The button needs no clicked points and confirms by itself, so the operation is over without
    // pressOk. The cursor's centre becomes the origin, which is why the world point (0,0,5) maps
    // to zero below.
    EXPECT_EQ(adding.form().useCursor(), u"");
    EXPECT_FALSE(running());
    ASSERT_EQ(document->getUserCoordinateSystems().size(), 2u);
    expectNear(document->worldToUcs({0, 0, 5}), {0, 0, 0});
}

} // namespace
