// The loft: the surface through two, three and closed series of curves
// (knots, counts and the linear cross-section of two curves), curves of
// mixed degree, knots and closure, the chain order of preselected curves,
// picking by click and rectangle, "次へ", "前へ", the closed-loft refusals,
// completion with a pending candidate and the selection it restores.

#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "operations/QxLoft.h"
#include "operations/QxLoftHandler.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>

namespace {

using motion_test::expectNear;

constexpr double loftTestPi = 3.14159265358979;

// An open clamped curve of the given degree along x at height z.
QxNurbsCurve loftLine(int degree, int count, double z, double y = 0.0) {
    // The points lie one unit apart in x with weight 1. The count has to exceed the degree: at
    // count = degree the end knot would be 0 like the start and the curve would have no length in
    // its parameter.
    std::vector<Qx4DPoint> points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(k, y, z, 1);
    // The first knot is repeated degree + 1 times and so is the last, which makes the curve begin
    // and end at its end points. For degree 3 and five points the vector is 0 0 0 0 1 2 2 2 2,
    // which is 5 + 3 + 1 = 9 knots.
    std::vector<double> knots(static_cast<std::size_t>(degree) + 1, 0.0);
    for (int k = 1; k < count - degree; ++k)
        knots.push_back(k);
    knots.insert(knots.end(), static_cast<std::size_t>(degree) + 1, count - degree);
    return QxNurbsCurve(knots, degree, points, false);
}

// A closed cubic through six points of a circle of radius r at height z.
QxNurbsCurve loftRing(double r, double z) {
    // The points are 60 degrees apart and the first is not repeated at the end; the closing is
    // requested through the last argument of the interpolation.
    std::vector<Qx3DPoint> points;
    for (int k = 0; k < 6; ++k)
        points.emplace_back(r * std::cos(k * loftTestPi / 3), r * std::sin(k * loftTestPi / 3), z);
    QxNurbsCurve curve;
    // A failed check here is reported but does not stop the caller, which then works on with
    // whatever the curve holds.
    EXPECT_TRUE(interpolatePointsWithCurve(points, curve, true));
    EXPECT_TRUE(curve.isClosed());
    return curve;
}

// Adds helpers for curves, clicks and starting the operation. The remembered closed setting is
// static and shared by all forms, so it is put back to false on both sides of a test.
class LoftFixture : public MotionFixture {
protected:
    LoftFixture() { QxLoftForm::closedDefault() = false; }
    ~LoftFixture() override {
        // The running operation ends before the setting is reset, so nothing it does while closing
        // can alter the value the next test starts with.
        views.installDefaultInteraction();
        QxLoftForm::closedDefault() = false;
    }

    int addCurve(const QxNurbsCurve& curve, bool selected = false) {
        // The curve is copied to the heap for the figure, so callers may pass a temporary such as
        // the result of loftLine.
        auto* figure = new QxNurbsCurveFigure(new QxNurbsCurve(curve), nullptr);
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    QxModelFigure& figure(int index) const {
        return *document->getFigureList()[static_cast<std::size_t>(index)];
    }
    // A helper that returns a reference cannot use ASSERT, which returns without a value. If the
    // start fails, the checks report it, but the dereference below is still reached.
    QxLoftHandler& start(const std::vector<int>& indices) {
        EXPECT_TRUE(startLoft(views, indices));
        auto* handler = dynamic_cast<QxLoftHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        // Connects the view's mouse capture with the handler. The test of the cancelled drag needs
        // this for the handler to learn that the capture was lost.
        view.routeCaptureTo(*handler);
        return *handler;
    }
    // A click: press and release at one pixel, the picking answering `hit`.
    void click(QxLoftHandler& handler, std::vector<std::int32_t> hit, int x = 100, int y = 100) {
        // The answer stays set after the click, so a later drag without a new answer would pick
        // the same figures. The release at the pressed pixel is what makes this a click and not a
        // rectangle.
        view.pickAnswer = std::move(hit);
        QxMousePoint point{x, y};
        handler.onLButtonDown(point, view);
        handler.onLButtonUp(point, view);
    }
    const QxNurbsSurface& lastSurface() const {
        // Fails the test if the last figure is not a surface, and like start goes on to use the
        // pointer. Call it when a loft has just been appended.
        auto* surface =
            dynamic_cast<QxNurbsSurfaceFigure*>(document->getFigureList().back());
        EXPECT_NE(surface, nullptr);
        return *surface->getSurface();
    }
};

TEST(LoftSurfaceTest, TwoOpenCurvesGiveAStraightCubicAcross) {
    const QxNurbsCurve a = loftLine(3, 5, 0.0);
    const QxNurbsCurve b = loftLine(3, 5, 3.0);
    QxNurbsSurface surface;
    ASSERT_TRUE(buildLoftSurface({&a, &b}, false, surface));
    EXPECT_EQ(surface.getControlPointCount(1), 5);
    // Two curves would need just two rows, but the cross direction is always given as a cubic
    // here. The straight connection is raised to four rows.
    ASSERT_EQ(surface.getControlPointCount(2), 4);
    EXPECT_EQ(surface.getDegree(2), 3);
    EXPECT_EQ(surface.getKnotVector(2), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    for (unsigned i = 0; i < 5; ++i)
        for (unsigned j = 0; j < 4; ++j) {
            Qx3DPoint p;
            ASSERT_TRUE(surface.getControlPoint3D(i, j, p));
            // Column i keeps the x of its curve point, and the rows divide the distance of 3
            // evenly: heights 0, 1, 2 and 3.
            expectNear(p, {static_cast<double>(i), 0, j * 1.0}, 1e-9);
        }
}

TEST(LoftSurfaceTest, AClosedLoftOfThreeHasThreePointsAndTenKnotsAcross) {
    const QxNurbsCurve a = loftLine(3, 5, 0.0);
    const QxNurbsCurve b = loftLine(3, 5, 2.0);
    // Shifted in y so that the curves, seen along x, form the triangle (0, 0), (0, 2), (2, 1).
    // With all three in one plane the loop would run back over itself.
    const QxNurbsCurve c = loftLine(3, 5, 1.0, 2.0);
    QxNurbsSurface surface;
    ASSERT_TRUE(buildLoftSurface({&a, &b, &c}, true, surface));
    EXPECT_EQ(surface.getControlPointCount(2), 3);
    EXPECT_TRUE(surface.isClosed(2));
    EXPECT_FALSE(surface.isClosed(1));
    const std::vector<double>& knots = surface.getKnotVector(2);
    // Three points around and degree 3 give 3 + 2 · 3 + 1 = 10 knots.
    ASSERT_EQ(knots.size(), 10u);
    // The values must rise strictly. A clamped vector would repeat its end knots, which does not
    // fit a surface that runs on across the seam.
    for (std::size_t k = 1; k < knots.size(); ++k)
        EXPECT_GT(knots[k], knots[k - 1]);
    // Two knots before t0 and four after t3: the spacings repeat around.
    const double d1 = knots[3] - knots[2];
    const double d2 = knots[4] - knots[3];
    const double d3 = knots[5] - knots[4];
    // Backwards from t0 the cycle continues with d3 and then d2; forwards from t3 it begins again
    // with d1, d2, d3, d1. The last knot difference is therefore d1 again.
    EXPECT_NEAR(knots[1] - knots[0], d2, 1e-9);
    EXPECT_NEAR(knots[2] - knots[1], d3, 1e-9);
    EXPECT_NEAR(knots[6] - knots[5], d1, 1e-9);
    EXPECT_NEAR(knots[9] - knots[8], d1, 1e-9);
}

// Curves of different degrees and knots loft at the highest degree; the
// surface is closed along the curves only when every curve is closed.
TEST(LoftSurfaceTest, MixedCurvesShareTheHighestDegreeAndClosure) {
    // The two differ in degree, point count and knots: 0 0 0 1 2 2 2 against 0 0 0 0 1 2 3 3 3 3.
    // They have to be brought to a common degree and knot vector before their points can be joined
    // across.
    const QxNurbsCurve quadratic = loftLine(2, 4, 0.0);
    QxNurbsCurve cubic = loftLine(3, 6, 2.0);
    QxNurbsSurface surface;
    ASSERT_TRUE(buildLoftSurface({&quadratic, &cubic}, false, surface));
    EXPECT_EQ(surface.getDegree(1), 3);
    EXPECT_FALSE(surface.isClosed(1));

    const QxNurbsCurve ringA = loftRing(1.0, 0.0);
    const QxNurbsCurve ringB = loftRing(2.0, 1.0);
    // The same surface object is used again, so a successful build has to replace the earlier
    // result completely, closure included.
    ASSERT_TRUE(buildLoftSurface({&ringA, &ringB}, false, surface));
    EXPECT_TRUE(surface.isClosed(1));

    // One open curve is enough to leave the surface open along the curves, even though the other
    // one is a ring.
    ASSERT_TRUE(buildLoftSurface({&ringA, &cubic}, false, surface));
    EXPECT_FALSE(surface.isClosed(1));
    EXPECT_EQ(surface.getDegree(1), 3);
}

TEST(LoftSurfaceTest, TooFewOrCoincidentCurvesAreRefused) {
    const QxNurbsCurve a = loftLine(3, 5, 0.0);
    const QxNurbsCurve b = loftLine(3, 5, 1.0);
    QxNurbsSurface surface;
    // An open loft needs two curves and a closed one three, so the pair of the second call fails
    // just because of the closed flag. In the third call the curves coincide, which leaves no
    // distance to space them by.
    EXPECT_FALSE(buildLoftSurface({&a}, false, surface));
    EXPECT_FALSE(buildLoftSurface({&a, &b}, true, surface));
    EXPECT_FALSE(buildLoftSurface({&a, &a}, false, surface));
    EXPECT_TRUE(surface.isEmpty()) << "the output stays untouched";
}

// Centroids on a diagonal line in shuffled order (the ends too far apart
// to close a loop): the chain runs along the line, and an open loft starts
// after the largest gap, the one from the last member back to the first.
TEST(LoftSurfaceTest, ChainOrderFollowsTheCentroids) {
    // The result lists positions in this vector, not points. {1, 2, 3, 0} stands for (0, 0, 0),
    // (2, 2, 2), (3, 3, 3), (5, 5, 5).
    const std::vector<Qx3DPoint> centroids{{5, 5, 5}, {0, 0, 0}, {2, 2, 2}, {3, 3, 3}};
    const std::vector<int> order = loftChainOrder(centroids, false);
    // Either direction along the line is correct, so the test accepts both and does not fix where
    // the search begins.
    const bool upward = order == std::vector<int>{1, 2, 3, 0};
    const bool downward = order == std::vector<int>{0, 3, 2, 1};
    EXPECT_TRUE(upward || downward) << order[0] << order[1] << order[2] << order[3];

    // Three curves close a loop; the open loft starts after its widest gap.
    const std::vector<Qx3DPoint> three{{0, 0, 5}, {0, 0, 0}, {0, 0, 2}};
    const std::vector<int> open = loftChainOrder(three, false);
    // Around the loop the gaps are 2, 3 and 5. The widest lies between z = 5 and z = 0, so these
    // two become the ends and z = 2 stays in the middle.
    EXPECT_TRUE(open == (std::vector<int>{1, 2, 0}) || open == (std::vector<int>{0, 2, 1}));
}

TEST_F(LoftFixture, PreselectedCurvesAreTakenInChainOrderAndDeselected) {
    const int top = addCurve(loftLine(3, 4, 5.0), true);
    const int bottom = addCurve(loftLine(3, 4, 0.0), true);
    const int middle = addCurve(loftLine(3, 4, 2.0), true);
    // The indices are passed as heights 5, 0, 2. Taken in that order the surface would fold back
    // on itself, which is why the chain order is applied first.
    QxLoftHandler& handler = start({top, bottom, middle});
    EXPECT_EQ(views.interactionMode, 56);
    const std::vector<int> upward{bottom, middle, top};
    const std::vector<int> downward{top, middle, bottom};
    // The direction of the chain is left open, as in the test of loftChainOrder.
    EXPECT_TRUE(handler.confirmedCurves() == upward || handler.confirmedCurves() == downward);
    for (const int index : {top, bottom, middle})
        EXPECT_FALSE(figure(index).isSelected());
    EXPECT_EQ(handler.form().count, 3);
    EXPECT_TRUE(handler.form().finishEnabled);
    EXPECT_FALSE(handler.form().nextEnabled);
    // Curves taken from the preselection do not enable 前へ, unlike a curve confirmed during the
    // operation. 次へ is off because no candidate is pending.
    EXPECT_FALSE(handler.form().previousEnabled);
}

TEST_F(LoftFixture, AClickPicksTheNearestCurveAsTheCandidate) {
    const int a = addCurve(loftLine(3, 4, 0.0));
    const int b = addCurve(loftLine(3, 4, 1.0));
    // Added unselected, as it should appear only through the pick answer.
    const int point = addPoint({0, 0, 0}, false);
    QxLoftHandler& handler = start({});
    EXPECT_FALSE(handler.form().finishEnabled);

    // Not a curve nearest: nothing happens.
    click(handler, {point, a});
    EXPECT_EQ(handler.candidate(), -1);
    EXPECT_FALSE(handler.form().nextEnabled);
    ASSERT_FALSE(view.figurePicks.empty());
    // A click still picks in a small box, 5 pixels wide, so that a thin curve need not be hit
    // exactly.
    EXPECT_EQ(view.figurePicks.back().width, 5);
    EXPECT_TRUE(view.figurePicks.back().byDepth);

    // Empties the call log, so that the order and absence of calls below refer to this one click.
    views.clearCalls();
    click(handler, {a});
    EXPECT_EQ(handler.candidate(), a);
    EXPECT_TRUE(figure(a).isSelected());
    EXPECT_TRUE(handler.form().nextEnabled);
    EXPECT_FALSE(handler.form().finishEnabled) << "one curve in all";
    EXPECT_EQ(handler.form().count, 1);
    // Only the candidate's drawer is redrawn, then the frames are awaited.
    EXPECT_TRUE(views.called("redrawFigures"));
    EXPECT_LT(views.indexOf("redrawFigures"), views.indexOf("waitForDrawingFrames"));
    EXPECT_FALSE(views.called("redrawAll"));

    // Another curve replaces the candidate and the views redraw whole.
    views.clearCalls();
    click(handler, {b});
    EXPECT_EQ(handler.candidate(), b);
    // There is one candidate at a time, so taking a new one has to deselect the old figure.
    EXPECT_FALSE(figure(a).isSelected());
    EXPECT_TRUE(figure(b).isSelected());
    EXPECT_TRUE(views.called("redrawAll"));
    EXPECT_EQ(view.captured, false);
}

TEST_F(LoftFixture, ARectangleWithoutACurveClearsOnlyTheCandidate) {
    const int a = addCurve(loftLine(3, 4, 0.0));
    const int b = addCurve(loftLine(3, 4, 1.0));
    const int point = addPoint({0, 0, 0}, false);
    QxLoftHandler& handler = start({});
    click(handler, {a});
    ASSERT_EQ(handler.candidate(), a);

    // A drag shows a rectangle band, released it picks inside the box.
    view.pickAnswer = {point};
    // The two corners give a box of 40 by 20 pixels. The picking expects its centre, which is
    // (120, 110), and not a corner.
    QxMousePoint press{100, 100};
    QxMousePoint end{140, 120};
    handler.onLButtonDown(press, view);
    handler.onMouseMove(end, view);
    EXPECT_EQ(view.bands.size(), 1u);
    handler.onLButtonUp(end, view);
    // The band must go at the release, whether or not the rectangle finds anything.
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(view.figurePicks.back().width, 40);
    EXPECT_EQ(view.figurePicks.back().height, 20);
    EXPECT_EQ(view.figurePicks.back().x, 120);
    EXPECT_EQ(view.figurePicks.back().y, 110);
    EXPECT_EQ(handler.candidate(), -1);
    EXPECT_TRUE(figure(a).isSelected()) << "the earlier candidate stays selected";

    // The first curve inside a rectangle becomes the candidate.
    view.pickAnswer = {point, b, a};
    handler.onLButtonDown(press, view);
    // Released without a move in between: the press and release positions alone decide that this
    // is a rectangle.
    handler.onLButtonUp(end, view);
    // The point at the head of the answer is passed over and b, the next entry, is taken. A click
    // with the point nearest would have found nothing.
    EXPECT_EQ(handler.candidate(), b);
}

TEST_F(LoftFixture, NextAndPreviousMoveCurvesBetweenCandidateAndList) {
    const int a = addCurve(loftLine(3, 4, 0.0));
    const int b = addCurve(loftLine(3, 4, 1.0));
    QxLoftHandler& handler = start({});
    // Called without a candidate, so it must change nothing; in particular no entry of -1 may
    // reach the list.
    handler.confirmCandidate();
    EXPECT_TRUE(handler.confirmedCurves().empty()) << "nothing without a candidate";

    click(handler, {a});
    QxMousePoint point{100, 100};
    // The double click confirms the candidate in the same way as 次へ: it moves from pending to the
    // end of the list.
    handler.onLButtonDblClk(point, view);
    EXPECT_EQ(handler.confirmedCurves(), std::vector<int>{a});
    EXPECT_EQ(handler.candidate(), -1);
    EXPECT_FALSE(figure(a).isSelected()) << "confirmed curves are deselected";
    EXPECT_FALSE(handler.form().nextEnabled);
    EXPECT_TRUE(handler.form().previousEnabled);
    EXPECT_EQ(handler.form().count, 1);

    click(handler, {b});
    EXPECT_TRUE(handler.form().finishEnabled);
    // The confirmed curve and the pending one count together, so finishing is possible without
    // confirming b first.
    EXPECT_EQ(handler.form().count, 2);

    // "前へ" with a candidate pending: the last confirmed curve comes back.
    handler.form().pressPrevious();
    // Stepping back drops the pending b, deselects it and puts a in its place. With the list
    // empty, 前へ is switched off and one curve is too few to finish.
    EXPECT_EQ(handler.candidate(), a);
    EXPECT_TRUE(handler.confirmedCurves().empty());
    EXPECT_TRUE(figure(a).isSelected());
    EXPECT_FALSE(figure(b).isSelected());
    EXPECT_FALSE(handler.form().finishEnabled);
    EXPECT_FALSE(handler.form().previousEnabled);
    EXPECT_TRUE(handler.form().nextEnabled);
    EXPECT_EQ(handler.form().count, 0);
    // The button is off by now, but the call itself also has to cope with an empty list and leave
    // the candidate alone.
    handler.form().pressPrevious();
    EXPECT_EQ(handler.candidate(), a) << "nothing more to step back";
}

// A closed loft needs three curves in all; an open one two.
TEST_F(LoftFixture, FinishRefusesTooFewCurves) {
    const int a = addCurve(loftLine(3, 4, 0.0));
    const int b = addCurve(loftLine(3, 4, 1.0));
    const std::size_t figures = document->getFigureList().size();
    const int steps = historyCount();
    // The -1 in candidate means that no curve is clicked, and it equals what the handler reports
    // without a candidate, so the field serves both as input and as expected value.
    struct Case {
        std::vector<int> preselected;
        int candidate;
        bool closed;
        const char16_t* message;
    };
    // The message depends on the total of confirmed and pending curves. A total of two is refused
    // when closed, with the message for closed surfaces; a total of one gets the general message,
    // whether closed or not.
    const Case cases[] = {
        {{a, b}, -1, true, u"閉じた曲面の場合は、二本以上の曲線を選択してください。"},
        {{a}, b, true, u"閉じた曲面の場合は、二本以上の曲線を選択してください。"},
        {{}, a, true, u"曲面の元となる一連の曲線を指定して下さい。"},
        {{a}, -1, false, u"曲面の元となる一連の曲線を指定して下さい。"},
    };
    for (const Case& c : cases) {
        // Written before the start because the form takes over the closed setting when it is
        // created.
        QxLoftForm::closedDefault() = c.closed;
        QxLoftHandler& handler = start(c.preselected);
        if (c.candidate >= 0)
            click(handler, {c.candidate});
        std::u16string message;
        EXPECT_FALSE(handler.form().pressFinish(message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(views.interactionMode, 56) << "the operation goes on";
        EXPECT_EQ(handler.candidate(), c.candidate) << "nothing moved";
        // Ends the operation that the refusal kept alive, so that the next case starts with a new
        // handler and no leftover curves.
        views.installDefaultInteraction();
    }
    // Checked after all cases: a refusal leaves neither a figure nor an entry in the history.
    EXPECT_EQ(document->getFigureList().size(), figures);
    EXPECT_EQ(historyCount(), steps);
}

TEST_F(LoftFixture, FinishWithAPendingCandidateLoftsItLastAndRestoresTheSelection) {
    // Selected before the operation begins. This is the selection that must be hidden during the
    // loft and come back at the end.
    const int point = addPoint({9, 9, 9}, true);
    const int a = addCurve(loftLine(3, 4, 0.0));
    const int b = addCurve(loftLine(3, 4, 2.0));
    const int steps = historyCount();
    QxLoftHandler& handler = start({a});
    EXPECT_FALSE(figure(point).isSelected());
    click(handler, {b});
    // Changed after the form was created and against its value. The default can become false again
    // only if pressFinish writes the form's own choice.
    QxLoftForm::closedDefault() = true;
    handler.form().closed = false;
    std::u16string message;
    ASSERT_TRUE(handler.form().pressFinish(message));
    EXPECT_FALSE(QxLoftForm::closedDefault()) << "the choice is remembered at finish";
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(views.handler, nullptr);

    // The point, the two source curves and the new surface; the sources are not consumed.
    ASSERT_EQ(document->getFigureList().size(), 4u);
    const QxNurbsSurface& surface = lastSurface();
    Qx3DPoint first;
    Qx3DPoint last;
    // The second index runs across the loft: row 0 lies on the confirmed curve at z = 0 and row 3,
    // the last of four, on the pending one at z = 2.
    ASSERT_TRUE(surface.getControlPoint3D(0, 0, first));
    ASSERT_TRUE(surface.getControlPoint3D(0, 3, last));
    EXPECT_NEAR(first.z, 0.0, 1e-9);
    EXPECT_NEAR(last.z, 2.0, 1e-9) << "the candidate is the last curve";
    EXPECT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"ロフト");
    EXPECT_TRUE(document->isModified());

    // The selection returns to what it was at the start. Neither the curves used nor the new
    // surface is left selected.
    EXPECT_TRUE(figure(point).isSelected());
    EXPECT_FALSE(figure(a).isSelected());
    EXPECT_FALSE(figure(b).isSelected());
    EXPECT_FALSE(document->getFigureList().back()->isSelected());

    // Undo removes the surface.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), 3u);
}

TEST_F(LoftFixture, CancelEndsWithoutAChange) {
    // Both curves are selected beforehand, since the start deselects what it takes and cancelling
    // has to undo exactly that.
    const int a = addCurve(loftLine(3, 4, 0.0), true);
    const int b = addCurve(loftLine(3, 4, 2.0), true);
    QxLoftHandler& handler = start({a, b});
    EXPECT_TRUE(handler.form().finishEnabled);
    handler.form().pressCancel();
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_TRUE(figure(a).isSelected());
    EXPECT_TRUE(figure(b).isSelected());
}

TEST_F(LoftFixture, ACancelledDragRemovesItsBand) {
    QxLoftHandler& handler = start({});
    QxMousePoint press{10, 10};
    QxMousePoint move{50, 60};
    handler.onLButtonDown(press, view);
    EXPECT_TRUE(view.captured);
    handler.onMouseMove(move, view);
    EXPECT_EQ(view.bands.size(), 1u);
    // Takes the capture away without a button release. The handler has to end the drag and remove
    // the band here, because no later release would do it.
    view.releaseMouseCapture();
    EXPECT_FALSE(handler.dragging());
    EXPECT_TRUE(view.bands.empty());
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"左クリック、ドラッグ：つながる曲線を順に指定します。左ダブルクリック：次の曲線選択に移ります。");
    EXPECT_EQ(handler.getCursor(), 149);
}

} // namespace
