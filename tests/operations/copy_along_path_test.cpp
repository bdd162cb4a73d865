// The copy along a path: the placements along segments and polylines, the
// copies with their memberships, the operation's path selection and its
// window's rules.

#include "operations/QxCopyAlongPathHandler.h"
#include "operations/QxFigureCopies.h"
#include "geometry/QxOperationMatrices.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Checks copying along a path on three levels: the bare placement matrices, the picking operation
// with its form, and the copy set with its joint membership. The placement tests need no document;
// they send a point through each matrix and compare its image with a position worked out by hand.
// The other tests use a document whose figures are named by their index in its list: the selection
// at the start gives the sources, picks then select the paths, and OK appends the copies. The
// form's kept values and the joint figure hook outlive a single test, so the fixture sets them up
// and clears them around each one.
void copyPathExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, const char* what,
                        double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The image of the point under each placement.
std::vector<Qx3DPoint> copyPathImages(const std::vector<Qx3DTMatrix>& placements,
                                      const Qx3DPoint& p) {
    // The images keep the order of the placements, so entry k belongs to placement k and the size
    // tells how many placements were made. The tests assert that size before they index.
    std::vector<Qx3DPoint> images;
    for (const Qx3DTMatrix& m : placements)
        images.push_back(transformPoint(m, p));
    return images;
}

} // namespace

// With n copies the fractions run 1/n, 2/n … 1, and nothing is placed at t = 0, where the original
// stands. With alignCentre the centre is carried onto the path itself, so t = 0 becomes a place of
// its own and n + 1 placements come back.
TEST(CopyAlongPathPlacementTest, SegmentCopiesSitAtTheFractionsOfTheLength) {
    const Qx3DPoint a(0, 0, 0);
    const Qx3DPoint b(10, 0, 0);
    const Qx3DPoint centre(1, 2, 0);

    QxCopyAlongPathSettings two;
    two.copyCount = 2;
    // Unaligned copies keep their distance from the path: the centre (1, 2, 0) moves by 10 · 1/2
    // and 10 · 2/2 along X, and its y stays 2.
    const std::vector<Qx3DPoint> moved = copyPathImages(segmentCopyPlacements(a, b, two, centre), centre);
    ASSERT_EQ(moved.size(), 2u);
    copyPathExpectNear(moved[0], {6, 2, 0}, "first copy at +5");
    copyPathExpectNear(moved[1], {11, 2, 0}, "second copy at +10");

    // Taken from `two`, so that alignCentre alone accounts for the third placement and for the
    // lost offset of 2 in y.
    QxCopyAlongPathSettings aligned = two;
    aligned.alignCentre = true;
    const std::vector<Qx3DPoint> centres =
        copyPathImages(segmentCopyPlacements(a, b, aligned, centre), centre);
    ASSERT_EQ(centres.size(), 3u);
    copyPathExpectNear(centres[0], {0, 0, 0}, "aligned t = 0");
    copyPathExpectNear(centres[1], {5, 0, 0}, "aligned t = 0.5");
    copyPathExpectNear(centres[2], {10, 0, 0}, "aligned t = 1");

    // Twists of 30°, 60° and 90° about the path: a point above the path
    // turns about X.
    QxCopyAlongPathSettings twisted;
    twisted.copyCount = 3;
    // The angle is the total reached at t = 1; each copy gets its fraction of it.
    twisted.rotationDegrees = 90;
    const std::vector<Qx3DPoint> turned =
        copyPathImages(segmentCopyPlacements(a, b, twisted, centre), {0, 0, 1});
    ASSERT_EQ(turned.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        // For j = 0 the angle is 30°, and (0, 0, 1) lands on (3.33, -0.5, 0.866). The axis is the
        // path's own line: a turn about a parallel line through the centre (1, 2, 0) would give
        // other y and z values.
        const double angle = (j + 1) * 30.0 * std::numbers::pi / 180.0;
        copyPathExpectNear(turned[static_cast<std::size_t>(j)],
                           {10.0 * (j + 1) / 3, -std::sin(angle), std::cos(angle)}, "twist");
    }

    // Scale 0: the copy at t = 1 would vanish and is not made.
    QxCopyAlongPathSettings vanishing;
    vanishing.copyCount = 1;
    // Like the twist, the scale is the value reached at the end of the path; it starts from 1 at t
    // = 0.
    vanishing.scale = 0;
    vanishing.alignCentre = true;
    // Alignment with one copy asks for t = 0 and t = 1, with the factors 1 and 0. Only the first
    // is kept, so the number of placements can be smaller than copyCount + 1 and has to be read
    // from the result.
    const std::vector<Qx3DTMatrix> kept = segmentCopyPlacements(a, b, vanishing, centre);
    ASSERT_EQ(kept.size(), 1u);
    // A point 1 away from the centre ends 1 away from the path's start, in the same direction: the
    // placement at t = 0 moves without scaling or turning.
    copyPathExpectNear(transformPoint(kept[0], centre + Qx3DPoint(0, 1, 0)), {0, 1, 0}, "factor 1");
}

// The fractions are taken of the whole length and not per segment. For the L that is 20, so four
// copies stand at the distances 5, 10, 15 and 20, and the second falls exactly on the corner.
TEST(CopyAlongPathPlacementTest, PolylineFramesTurnAtVerticesAndLoopsStartNearTheCentre) {
    QxCopyAlongPathSettings four;
    four.copyCount = 4;
    // An L: 10 along X, then 10 along Y. The copy at the corner takes the
    // direction of the following segment.
    const std::vector<Qx3DPoint> l{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const std::vector<Qx3DTMatrix> placements = polylineCopyPlacements(l, false, four, {0, 0, 0});
    ASSERT_EQ(placements.size(), 4u);
    const std::vector<Qx3DPoint> origins = copyPathImages(placements, {0, 0, 0});
    // The image of a point 1 ahead in X, less the image of the origin, is the direction in which
    // the copy faces. Positions alone would not show whether it has turned.
    const std::vector<Qx3DPoint> ahead = copyPathImages(placements, {1, 0, 0});
    copyPathExpectNear(origins[0], {5, 0, 0}, "t = 1/4");
    copyPathExpectNear(ahead[0], {6, 0, 0}, "still along X");
    copyPathExpectNear(origins[1], {10, 0, 0}, "t = 1/2 on the corner");
    // Were the corner counted to the segment before it, this point would be (11, 0, 0).
    copyPathExpectNear(ahead[1], {10, 1, 0}, "turned onto Y at the corner");
    copyPathExpectNear(origins[3], {10, 10, 0}, "t = 1 at the end");

    // A closed square; the figures' centre lies nearest to (10, 10).
    const std::vector<Qx3DPoint> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    QxCopyAlongPathSettings aligned;
    aligned.copyCount = 4;
    aligned.alignCentre = true;
    // The squared distance to (10, 10) is 1 + 4 = 5, and to the next nearest vertex, (10, 0), it
    // is 1 + 64 = 65.
    const Qx3DPoint centre(9, 8, 0);
    const std::vector<Qx3DPoint> around =
        copyPathImages(polylineCopyPlacements(square, true, aligned, centre), centre);
    // The loop is 40 long, closing side included, so the steps are 10 each: t = 0 and t = 1 are
    // both placed, on the same vertex.
    ASSERT_EQ(around.size(), 5u);
    copyPathExpectNear(around[0], {10, 10, 0}, "starts at the nearest vertex");
    copyPathExpectNear(around[1], {0, 10, 0}, "a quarter round");
    copyPathExpectNear(around[4], {10, 10, 0}, "back at the start");
}

namespace {

// A document with a point figure to copy and line-segment paths.
class CopyAlongPathTest : public PickOperationFixture {
protected:
    // The kept values are static and would carry one test's copy count into the next. The hook has
    // to be there before a test copies a joint, since the copy gets its joint figure made along
    // with it.
    CopyAlongPathTest() {
        QxCopyAlongPathForm::kept() = {};
        installJointFigureHook();
    }
    // The running operation is ended first, while the hook is still installed. The kept values are
    // reset last, so that nothing stored on the way out reaches the next test.
    ~CopyAlongPathTest() override {
        views.installDefaultInteraction();
        setJointFigureHook(nullptr);
        QxCopyAlongPathForm::kept() = {};
    }

    // Returns the index that the picks and the copy functions use as the figure's name. It relies
    // on the document appending to its list. Adding this way makes no undo step, which is why the
    // tests can expect a history of 0 or 1.
    int addFigure(QxModelFigure* figure) {
        document->addFigure(figure);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    QxModelFigure* figureAt(int i) const { return document->getFigureList()[static_cast<std::size_t>(i)]; }
    // The cast is unchecked: the index must be that of a point figure.
    Qx3DPoint pointOf(int i) const {
        return static_cast<const QxPointFigure*>(figureAt(i))->getPoint();
    }
    // The sources are whatever is selected at this moment, so a test selects them before it calls
    // this. OK takes the handler away from the views; the reference is for use before that.
    QxCopyAlongPathHandler& startCopy() {
        startCopyAlongPath(*document, views);
        auto* handler = dynamic_cast<QxCopyAlongPathHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // A click at a pixel answered by the figure names.
    void pickAt(QxCopyAlongPathHandler& handler, std::vector<std::int32_t> names, bool right = false) {
        // The scripted view returns these names whatever the pixel is, so 50, 50 has no meaning
        // beyond press and release being at the same place.
        view.pickAnswer = std::move(names);
        QxMousePoint at{50, 50};
        if (right) {
            handler.onRButtonDown(at, view);
            handler.onRButtonUp(at, view);
        } else {
            handler.onLButtonDown(at, view);
            handler.onLButtonUp(at, view);
        }
    }
};


TEST_F(CopyAlongPathTest, OkCopiesAlongThePickedSegmentAsOneStepAndRestoresTheSelection) {
    const int point = addFigure(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    const int path = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0})));
    figureAt(point)->select(true);

    QxCopyAlongPathHandler& handler = startCopy();
    EXPECT_FALSE(figureAt(point)->isSelected()) << "the selection now means the path";
    EXPECT_FALSE(handler.form().okEnabled);
    std::u16string message;
    // A refused OK leaves the operation running, and the same handler goes on to take the picks
    // below.
    EXPECT_FALSE(handler.form().pressOk(message));
    EXPECT_EQ(message, u"複製する経路となる線分、ポリラインを指定して下さい。");

    pickAt(handler, {point}); // not a path: ignored
    EXPECT_FALSE(figureAt(point)->isSelected());
    pickAt(handler, {path});
    EXPECT_TRUE(figureAt(path)->isSelected());
    EXPECT_TRUE(handler.form().okEnabled);
    // The right button takes the path out again, and OK follows the number of selected paths back
    // to disabled.
    pickAt(handler, {path}, true);
    EXPECT_FALSE(handler.form().okEnabled);
    pickAt(handler, {path});

    handler.form().values.copyCount = 2;
    EXPECT_TRUE(handler.form().pressOk(message));
    EXPECT_EQ(views.currentInteractionHandler(), nullptr) << "OK ends the operation";
    ASSERT_EQ(document->getFigureList().size(), 4u);
    // The source lies at the origin, so each copy's position is simply its distance along the
    // path: 10 · 1/2 and 10 · 2/2.
    copyPathExpectNear(pointOf(2), {5, 0, 0}, "copy 1");
    copyPathExpectNear(pointOf(3), {10, 0, 0}, "copy 2");
    EXPECT_TRUE(figureAt(2)->isSelected());
    EXPECT_TRUE(figureAt(point)->isSelected()) << "the earlier selection is back";
    EXPECT_FALSE(figureAt(path)->isSelected());
    ASSERT_EQ(document->undoHistory().count(), 1);
    // One entry covers both copies, so a single undo goes from 4 figures back to 2.
    EXPECT_EQ(historyEntry(0), u"1 経路に沿った複製");
    EXPECT_EQ(QxCopyAlongPathForm::kept().copyCount, 2) << "OK keeps the values";
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), 2u);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList().size(), 4u);
}

TEST_F(CopyAlongPathTest, TwoPathsGiveTwoSetsAndCancelChangesNothing) {
    const int point = addFigure(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    const int first = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0})));
    const int second = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {0, 4, 0})));
    figureAt(point)->select(true);

    QxCopyAlongPathHandler& cancelled = startCopy();
    pickAt(cancelled, {first});
    // Cancel gives back the selection from the start. The second startCopy below depends on that:
    // the point is its source without being selected again.
    cancelled.form().pressCancel();
    EXPECT_EQ(document->getFigureList().size(), 3u);
    EXPECT_TRUE(figureAt(point)->isSelected());
    EXPECT_FALSE(figureAt(first)->isSelected());
    EXPECT_EQ(document->undoHistory().count(), 0);

    QxCopyAlongPathHandler& handler = startCopy();
    pickAt(handler, {first});
    view.shiftDown = true; // keeps the first path
    pickAt(handler, {second});
    view.shiftDown = false;
    std::u16string message;
    EXPECT_TRUE(handler.form().pressOk(message));
    // The copy count is left at its default of 1, so each path gets one copy at its end: 3 + 2 = 5
    // figures, in the order of the paths.
    ASSERT_EQ(document->getFigureList().size(), 5u);
    copyPathExpectNear(pointOf(3), {10, 0, 0}, "along the first path");
    copyPathExpectNear(pointOf(4), {0, 4, 0}, "along the second path");
}

TEST_F(CopyAlongPathTest, TheCountIsClampedAndTheRectangleDragPicks) {
    EXPECT_EQ(QxCopyAlongPathForm::clampedCount(100000000), 10000);
    EXPECT_EQ(QxCopyAlongPathForm::clampedCount(0), 1);
    EXPECT_EQ(QxCopyAlongPathForm::clampedCount(7), 7);

    const int point = addFigure(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    const int path = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    figureAt(point)->select(true);
    QxCopyAlongPathHandler& handler = startCopy();
    EXPECT_EQ(handler.getCursor(), QxCopyAlongPathHandler::pathCursorId);
    QxMousePoint press{10, 10};
    // 50 by 30 pixels away from the press, so the gesture is a rectangle and not a click.
    QxMousePoint drag{60, 40};
    handler.onLButtonDown(press, view);
    handler.onMouseMove(drag, view);
    EXPECT_EQ(view.bands.size(), 1u);
    // The rectangle catches the source too; as it is no path, it is passed over while the segment
    // is taken.
    view.pickAnswer = {point, path};
    handler.onLButtonUp(drag, view);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_FALSE(figureAt(point)->isSelected());
    EXPECT_TRUE(figureAt(path)->isSelected());
    EXPECT_TRUE(handler.form().okEnabled);

    // A typed count beyond the maximum makes 10000 copies, not more.
    int copied = 0;
    // Replaces the real copying, so that the test sees the settings OK hands over without making
    // 10000 figures. Returning true lets OK go through and keep the values.
    handler.form().copy = [&copied](const QxCopyAlongPathSettings& settings) {
        copied = settings.copyCount;
        return true;
    };
    handler.form().values.copyCount = 100000000;
    std::u16string message;
    EXPECT_TRUE(handler.form().pressOk(message));
    EXPECT_EQ(copied, 10000);
    // The clamped count is kept, not the typed one.
    EXPECT_EQ(QxCopyAlongPathForm::kept().copyCount, 10000);
}

TEST_F(CopyAlongPathTest, ATopLevelJointIsCopiedAsANewTopLevelJointWithItsMember) {
    auto* node = new QxGroupNode(u"腕", 1);
    document->getGroupList().push_back(node);
    auto* joint = new QxJointFigure(*node);
    // The node and its figure refer to each other, and both directions have to be set by hand
    // here.
    node->jointFigure = joint;
    const int jointIndex = addFigure(joint);
    const int member = addFigure(new QxPointFigure(Qx3DPoint(1, 0, 0)));
    node->addMember(figureAt(member), false);

    QxCompoundUndoRecord record;
    const Qx3DTMatrix shift = [] {
        Qx3DTMatrix m;
        makeTranslationMatrix(m, 0, 0, 5);
        return m;
    }();
    // Joint and member are both named, so the member follows the copied joint instead of joining
    // the original.
    QxCopySet set = makeCopySet(*document, {jointIndex, member}, shift, record);
    EXPECT_TRUE(set.jointsCopied);
    ASSERT_EQ(document->getGroupList().size(), 2u);
    QxGroupNode* copy = document->getGroupList()[1];
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_NE(copy->name, node->name);
    EXPECT_EQ(copy->getKind(), 1);
    EXPECT_NE(copy->jointFigure, nullptr) << "the group record made its joint figure";
    // The joint's own figure is not in this list; the member's copy is the only entry.
    ASSERT_EQ(set.figures.size(), 1u);
    EXPECT_EQ(set.figures[0]->getGroup(), copy);
    EXPECT_TRUE(copy->isMember(set.figures[0].get()));
    copyPathExpectNear(static_cast<QxPointFigure*>(set.figures[0].get())->getPoint(), {1, 0, 5},
                       "the member copy is placed");
    EXPECT_EQ(record.getRecordCount(), 1u);
    // The member's copy still belongs to `set`, while the new group is already in the document.
    // The group has to let go of it before `set` frees it at the end of the test.
    copy->removeAllMembers();
}

TEST_F(CopyAlongPathTest, AMemberOfAnUncopiedJointJoinsItWithItsAnimationPaths) {
    auto* node = new QxGroupNode(u"関節", 2);
    document->getGroupList().push_back(node);
    const int member = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    node->addMember(figureAt(member), false);
    node->poseTime = 0.5;
    // Only control point 1, the segment's end, gets an offset. The pose time stays at 0.5, so the
    // offsets are read below for the time that was set here.
    node->recordControlPointKeys(figureAt(member), {{0, 0, 2}}, {1});

    QxCompoundUndoRecord record;
    // The joint itself is not among the copied figures, so no group is made and the record stays
    // empty.
    QxCopySet set = makeCopySet(*document, {member}, translationMatrix({3, 0, 0}), record);
    EXPECT_FALSE(set.jointsCopied);
    EXPECT_EQ(record.getRecordCount(), 0u);
    ASSERT_EQ(set.figures.size(), 1u);
    QxModelFigure* copy = set.figures[0].get();
    EXPECT_EQ(copy->getGroup(), node);
    std::vector<Qx3DPoint> offsets;
    node->getControlPointOffsets(copy, {0, 1}, offsets, true);
    ASSERT_EQ(offsets.size(), 2u);
    copyPathExpectNear(offsets[0], {0, 0, 0}, "no path");
    // The offset is copied as it is: the shift by 3 in X moves the figure but does not enter its
    // path.
    copyPathExpectNear(offsets[1], {0, 0, 2}, "the copied path");
    const Qx3DSegment& moved = static_cast<QxLineSegmentFigure*>(copy)->getSegment();
    copyPathExpectNear(moved.getStart(), {3, 0, 0}, "placed");
    // As the copy belongs to `set`, the joint, which stays in the document, must drop it first.
    node->removeMember(copy);
}

} // namespace
