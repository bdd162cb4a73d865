// The figure picking operations share: the selection put aside and given
// back, click and rectangle picks, Shift and the rules an operation sets.

#include "interaction/QxFigurePickSession.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Exercises a pick session through press, drag and release on a scripted view whose pick answers
// the test supplies. The fixture's figures are known by their index in the document, and the same
// indices serve as the names a pick returns. Building a session puts the current selection aside
// and destroying it gives that selection back, so tests of this use an inner scope. The variations
// an operation can choose are set in QxFigurePickRules before the session is built, and the
// parameterized tests run both sides of each.
class FigurePickSessionTest : public PickOperationFixture {
protected:
    FigurePickSessionTest() {
        point = addFigure(new QxPointFigure(Qx3DPoint(0, 0, 0)));
        segment = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
        other = addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {0, 1, 0})));
    }
    int addFigure(QxModelFigure* figure) {
        document->addFigure(figure);
        // The new figure is at the end of the list, so its index is the size less one; it stays
        // valid as long as nothing before it is removed.
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    QxModelFigure& figure(int i) { return *document->getFigureList()[static_cast<std::size_t>(i)]; }
    bool selected(int i) { return figure(i).isSelected(); }
    // Press at one pixel, drag and release at another, answered by names.
    void pick(QxFigurePickSession& session, std::vector<std::int32_t> names, bool selecting = true,
              QxMousePoint from = {50, 50}, QxMousePoint to = {50, 50}) {
        // The view returns these names whatever the pixels are; the pixels decide only whether the
        // session asks for a click or a rectangle. The defaults press and release at one pixel,
        // which is a click.
        view.pickAnswer = std::move(names);
        session.press(from, view);
        session.drag(to, view);
        session.release(to, view, selecting);
    }
    static QxFigurePickRules segmentsOnly() {
        QxFigurePickRules rules;
        rules.selectable = [](const QxModelFigure& f) { return f.getType() == kFigureLineSegment; };
        return rules;
    }

    int point = -1;
    int segment = -1;
    int other = -1;
};

TEST_F(FigurePickSessionTest, TheSelectionIsPutAsideAndComesBackAtTheEnd) {
    figure(point).select(true);
    figure(other).select(true);
    {
        // Construction alone clears the selection; no pick has been made when the next two checks
        // run.
        QxFigurePickSession session(views, {});
        EXPECT_FALSE(selected(point));
        EXPECT_FALSE(selected(other));
        pick(session, {segment});
        EXPECT_TRUE(selected(segment));
    }
    EXPECT_TRUE(selected(point));
    // What was picked inside the session is dropped at its end, so the opening selection returns
    // exactly and not merged with the picks.
    EXPECT_FALSE(selected(segment));
    EXPECT_TRUE(selected(other));
}

// Pairs the rule with its outcome: a figure added and selected while the session runs stays
// selected unless the rule asks for deselection.
struct AddedFigureCase {
    bool deselectAdded;
    bool addedSelectedAtEnd;
};

class FigurePickAddedTest : public FigurePickSessionTest,
                            public ::testing::WithParamInterface<AddedFigureCase> {};

TEST_P(FigurePickAddedTest, AFigureAddedDuringTheSessionFollowsTheRule) {
    int added = -1;
    {
        QxFigurePickRules rules;
        rules.deselectAddedFigures = GetParam().deselectAdded;
        QxFigurePickSession session(views, rules);
        // Added after the session took note of the selection, so it cannot be among the figures to
        // give back; only the rule decides its fate.
        added = addFigure(new QxPointFigure(Qx3DPoint(2, 0, 0)));
        figure(added).select(true);
    }
    EXPECT_EQ(selected(added), GetParam().addedSelectedAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Rules, FigurePickAddedTest,
                         ::testing::Values(AddedFigureCase{false, true},
                                           AddedFigureCase{true, false}));

// The release pixel and the expected kind of pick for a press at (50, 50); name becomes the suffix
// of the generated test's name.
struct RectangleCase {
    const char* name;
    bool needsBothAxes;
    QxMousePoint to;
    bool rectangle;
};

class FigurePickRectangleTest : public FigurePickSessionTest,
                                public ::testing::WithParamInterface<RectangleCase> {};

// From (50, 50): a rectangle is asked for around the middle, a click as a
// 5 x 5 pick by depth at the release point.
TEST_P(FigurePickRectangleTest, TheDragDecidesBetweenClickAndRectangle) {
    QxFigurePickRules rules;
    rules.rectangleNeedsBothAxes = GetParam().needsBothAxes;
    QxFigurePickSession session(views, rules);
    pick(session, {segment}, true, {50, 50}, GetParam().to);
    // One gesture must ask the view once; stopping here also protects the front() below.
    ASSERT_EQ(view.figurePicks.size(), 1u);
    const QxScriptedView::FigurePick& asked = view.figurePicks.front();
    EXPECT_EQ(asked.byDepth, !GetParam().rectangle);
    if (GetParam().rectangle) {
        EXPECT_EQ(asked.width, std::abs(GetParam().to.x - 50));
        EXPECT_EQ(asked.height, std::abs(GetParam().to.y - 50));
        // The rectangle is passed as centre and size: a drag to (60, 40) gives width and height 10
        // around (55, 45). Integer division rounds down, so a release at y = 51 gives a centre of
        // 50.
        EXPECT_EQ(asked.x, (GetParam().to.x + 50) / 2);
        EXPECT_EQ(asked.y, (GetParam().to.y + 50) / 2);
    } else {
        EXPECT_EQ(asked.width, 5);
        EXPECT_EQ(asked.height, 5);
        EXPECT_EQ(asked.x, GetParam().to.x);
        EXPECT_EQ(asked.y, GetParam().to.y);
    }
    EXPECT_TRUE(selected(segment));
}

// A movement of one pixel still counts as standing still. A release at (60, 51) moves 10 in X and
// 1 in Y: a click when both axes are needed, a rectangle of 10 by 1 when either is enough.
INSTANTIATE_TEST_SUITE_P(
    Rules, FigurePickRectangleTest,
    ::testing::Values(RectangleCase{"BothAxesStill", true, {50, 50}, false},
                      RectangleCase{"BothAxesOneWay", true, {60, 51}, false},
                      RectangleCase{"BothAxesBothWays", true, {60, 40}, true},
                      RectangleCase{"EitherAxisStill", false, {51, 51}, false},
                      RectangleCase{"EitherAxisOneWay", false, {60, 51}, true}),
    [](const ::testing::TestParamInfo<RectangleCase>& info) { return info.param.name; });

TEST_F(FigurePickSessionTest, AClickKeepsOnlyTheFrontFigureARectangleEvery) {
    QxFigurePickSession session(views, {});
    // Both figures are in the answer, but a click keeps only the first name, the front one.
    pick(session, {segment, other});
    EXPECT_TRUE(selected(segment));
    EXPECT_FALSE(selected(other));
    pick(session, {segment, other}, true, {10, 10}, {40, 40});
    EXPECT_TRUE(selected(segment));
    EXPECT_TRUE(selected(other));
}

TEST_F(FigurePickSessionTest, OnlySelectableFiguresAreSelectedButAnyIsDeselected) {
    QxFigurePickSession session(views, segmentsOnly());
    // A rectangle takes several figures, so the point is left out by the rule and not by the limit
    // of one figure per click.
    pick(session, {point, segment}, true, {10, 10}, {40, 40});
    EXPECT_FALSE(selected(point));
    EXPECT_TRUE(selected(segment));
    EXPECT_TRUE(session.anySelectableSelected());
    // Selected directly, past the session's rule, to have an unselectable figure that the
    // deselecting pick can clear.
    figure(point).select(true);
    pick(session, {point, segment}, false, {10, 10}, {40, 40});
    EXPECT_FALSE(selected(point));
    EXPECT_FALSE(selected(segment));
    EXPECT_FALSE(session.anySelectableSelected());
}

TEST_F(FigurePickSessionTest, ShiftKeepsTheEarlierSelection) {
    QxFigurePickSession session(views, {});
    pick(session, {segment});
    // Without Shift a new pick replaces the earlier one, so the segment is dropped.
    pick(session, {other});
    EXPECT_FALSE(selected(segment));
    EXPECT_TRUE(selected(other));
    // The key state is read from the view and stays down for the next pick, which then adds the
    // segment to the other figure.
    view.shiftDown = true;
    pick(session, {segment});
    EXPECT_TRUE(selected(segment));
    EXPECT_TRUE(selected(other));
}

// The second value is the outcome for the segment picked before: it survives an empty pick unless
// the rule clears.
struct EmptyPickCase {
    bool emptyPickClears;
    bool keptAfterEmptyPick;
};

class FigurePickEmptyTest : public FigurePickSessionTest,
                            public ::testing::WithParamInterface<EmptyPickCase> {};

TEST_P(FigurePickEmptyTest, APickOffEveryFigureFollowsTheRule) {
    QxFigurePickRules rules;
    rules.emptyPickClears = GetParam().emptyPickClears;
    QxFigurePickSession session(views, rules);
    pick(session, {segment});
    // An empty list of names stands for a click on the background.
    pick(session, {});
    EXPECT_EQ(selected(segment), GetParam().keptAfterEmptyPick);
    // Deselecting off every figure never clears.
    figure(segment).select(true);
    // Run for both settings, as the rule that clears applies to selecting picks only.
    pick(session, {}, false);
    EXPECT_TRUE(selected(segment));
}

INSTANTIATE_TEST_SUITE_P(Rules, FigurePickEmptyTest,
                         ::testing::Values(EmptyPickCase{false, true}, EmptyPickCase{true, false}));

// The rectangle's centre shows which press counted, with the release at x = 50: the second press
// at 30 gives (30 + 50) / 2 = 40, the first at 10 gives (10 + 50) / 2 = 30.
struct LaterPressCase {
    bool laterPressIgnored;
    int expectedCentreX;
};

class FigurePickLaterPressTest : public FigurePickSessionTest,
                                 public ::testing::WithParamInterface<LaterPressCase> {};

TEST_P(FigurePickLaterPressTest, ASecondPressDuringADragFollowsTheRule) {
    QxFigurePickRules rules;
    rules.laterPressIgnored = GetParam().laterPressIgnored;
    QxFigurePickSession session(views, rules);
    view.pickAnswer = {segment};
    session.press({10, 10}, view);
    session.press({30, 10}, view);
    session.release({50, 50}, view, true);
    ASSERT_EQ(view.figurePicks.size(), 1u);
    EXPECT_EQ(view.figurePicks.front().x, GetParam().expectedCentreX);
    // An ignored press must not capture the mouse again either, so the count stays at 1; otherwise
    // each press captures.
    EXPECT_EQ(view.captureCount, GetParam().laterPressIgnored ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Rules, FigurePickLaterPressTest,
                         ::testing::Values(LaterPressCase{false, 40}, LaterPressCase{true, 30}));

TEST_F(FigurePickSessionTest, TheBandFollowsTheDragAndALostCaptureEndsIt) {
    QxFigurePickSession session(views, {});
    // A move without a press must not start a drag or draw a band.
    session.drag({20, 20}, view);
    EXPECT_EQ(view.bandsAdded, 0);
    session.press({10, 10}, view);
    EXPECT_TRUE(view.captured);
    session.drag({20, 20}, view);
    session.drag({30, 30}, view);
    // Two moves leave one band: the old one is replaced or extended, not left behind on the
    // screen.
    EXPECT_EQ(view.bands.size(), 1u);
    // Losing the capture drops the drag and its band without a pick.
    session.captureLost();
    EXPECT_FALSE(session.dragging());
    EXPECT_TRUE(view.bands.empty());
    // The answer is ready on purpose: if the late release still picked, the segment would become
    // selected and the checks below would fail.
    view.pickAnswer = {segment};
    session.release({30, 30}, view, true);
    EXPECT_TRUE(view.figurePicks.empty());
    EXPECT_FALSE(selected(segment));
}

TEST_F(FigurePickSessionTest, ReleasingEndsTheDragAndTheCapture) {
    QxFigurePickSession session(views, {});
    session.press({10, 10}, view);
    session.drag({30, 30}, view);
    view.pickAnswer = {segment};
    session.release({30, 30}, view, true);
    // A finished drag leaves nothing behind, neither the capture nor the band, while its pick
    // still takes effect.
    EXPECT_FALSE(session.dragging());
    EXPECT_FALSE(view.captured);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_TRUE(selected(segment));
}

} // namespace
