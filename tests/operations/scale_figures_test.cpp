// The scale operation headless: the form's apply and step rules, the
// directional stretch, the drag, the neutral end and the history step.

#include "operations/QxScaleFiguresHandler.h"

#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxUndoRecord.h"
#include "interaction/QxAxisManipulator.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A polyline spanning x 0…10, y 0…4 at z 0, selected as a whole.
class ScaleFiguresTest : public PickOperationFixture {
protected:
    // Puts one selected polyline into the document, with the box centre at (5, 2, 0) and half
    // extents 5 and 2, which the expected coordinates in the tests build on. The form's kept
    // choices are static, so they are cleared first; otherwise the result would depend on the
    // tests run before.
    ScaleFiguresTest() {
        QxScaleFiguresForm::kept() = {};
        auto polyline = makePolyline({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
        // The plain pointer is taken before release hands the polyline to the document, which owns
        // it from then on.
        figure = polyline.get();
        figure->select(true);
        document->addFigure(polyline.release());
    }
    ~ScaleFiguresTest() override { QxScaleFiguresForm::kept() = {}; }

    // Starts the operation on the current selection, so a test that wants another selection must
    // change it before this call. The handler belongs to the view manager and is gone after
    // endOperation.
    QxScaleFiguresHandler& startScale() {
        startScaleFigures(*document, views);
        auto* handler = dynamic_cast<QxScaleFiguresHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    Qx3DPoint vertex(int i) const {
        const QxPointListVertex* v = figure->getPointList()->getVertexRecord(i);
        return {v->x, v->y, v->z};
    }
    // Compares only as many vertices as are given, so a shorter list leaves the rest unchecked.
    void expectVertices(const std::vector<Qx3DPoint>& expected, double tolerance = 1e-9) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Qx3DPoint v = vertex(static_cast<int>(i));
            EXPECT_NEAR(v.x, expected[i].x, tolerance) << "vertex " << i;
            EXPECT_NEAR(v.y, expected[i].y, tolerance) << "vertex " << i;
            EXPECT_NEAR(v.z, expected[i].z, tolerance) << "vertex " << i;
        }
    }
    // Leaving the operation is what writes the history entry, so tests look at the history only
    // after this.
    void endOperation() { views.resetToDefaultInteraction(); }

    QxPolylineFigure* figure = nullptr;
};

TEST_F(ScaleFiguresTest, SameRatioAppliesUniformlyAndARepeatedApplyMultipliesByTheStep) {
    QxScaleFiguresHandler& handler = startScale();
    QxScaleFiguresForm& form = handler.form();
    EXPECT_EQ(form.centrePoint, (Qx3DPoint{5, 2, 0}));
    EXPECT_EQ(views.overlayDrawers.size(), 1u);
    form.sameRatio = true;
    form.factors[0] = 2;
    form.apply();
    // Each coordinate is centre + (coordinate - centre) × factor: x 0 becomes 5 - 5 × 2 = -5, and
    // y 4 becomes 2 + 2 × 2 = 6.
    expectVertices({{-5, -2, 0}, {15, -2, 0}, {15, 6, 0}});
    // With the same ratio set, the first factor is copied into the others, so the fields agree
    // with what was applied.
    EXPECT_EQ(form.factors[1], 2.0f);
    form.apply();
    expectVertices({{-15, -6, 0}, {25, -6, 0}, {25, 10, 0}});
    // The applied scale is the total against the original figure: 2 × 2 = 4, also along Z, where
    // the flat polyline shows no change.
    EXPECT_EQ(form.appliedScale[2], 4.0);
    EXPECT_EQ(views.lockDepth, 0);

    endOperation();
    // Both steps share one entry, so undo removes the factor 4 at once and redo brings it back.
    ASSERT_EQ(document->undoHistory().count(), 1);
    EXPECT_EQ(historyEntry(0), u"1 図形の拡大／縮小");
    EXPECT_TRUE(views.overlayDrawers.empty());
    ASSERT_TRUE(document->undoLastEdit());
    expectVertices({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
    ASSERT_TRUE(document->redoNextEdit());
    expectVertices({{-15, -6, 0}, {25, -6, 0}, {25, 10, 0}});
}

// A step below 1 repeated shrinks by the same ratio each time and never
// reaches 0 or turns the figure inside out; each "適用" redraws the views
// once the figures are free again.
TEST_F(ScaleFiguresTest, ARepeatedHalfStepHalvesAgainAndRedrawsAtOnce) {
    // The factor the field must show and the total that must be applied after each pass. Powers of
    // two are exact in float and double, which allows comparison without a tolerance.
    const std::vector<std::pair<float, double>> expected = {{0.5f, 0.5}, {0.25f, 0.25},
                                                           {0.125f, 0.125}};
    QxScaleFiguresHandler& handler = startScale();
    QxScaleFiguresForm& form = handler.form();
    form.factors[1] = 0.5f;
    for (const auto& [shown, applied] : expected) {
        // The log is emptied before each step, so that a redraw from an earlier pass cannot
        // satisfy the check.
        views.clearCalls();
        form.apply();
        EXPECT_EQ(form.factors[0], 1.0f);
        EXPECT_EQ(form.factors[1], shown);
        EXPECT_EQ(form.appliedScale[1], applied);
        expectVertices({{0, 2 - 2 * applied, 0}, {10, 2 - 2 * applied, 0},
                        {10, 2 + 2 * applied, 0}});
        // A redraw counts only at lock depth 0; one made while the figures are still locked is not
        // enough.
        bool redrawnFree = false;
        for (const FakeViewManager::Call& call : views.calls)
            if (call.name == "redrawAll" && call.lockDepth == 0)
                redrawnFree = true;
        EXPECT_TRUE(redrawnFree) << "after the step " << applied;
    }
    endOperation();
}

// In directional mode the three fields hold a vector: its direction gives the line of the stretch
// and its length the amount, where length 0 means factor 1 and length D means factor 2.
TEST_F(ScaleFiguresTest, DirectionalStretchFollowsTheVectorsLengthAndNotItsSense) {
    struct Case {
        const char* name;
        Qx3DPoint vector;
        double factorX;
    };
    // D is half the box diagonal: √(5² + 2²).
    const double d = std::sqrt(29.0);
    const Case cases[] = {
        {"(D, 0, 0) doubles the extent", {d, 0, 0}, 2.0},
        {"(0, 0, 0) changes nothing", {0, 0, 0}, 1.0},
        {"along -X stretches the same", {-d, 0, 0}, 2.0},
        {"a small vector counts as zero", {4e-5, -4e-5, 0}, 1.0},
    };
    for (const Case& c : cases) {
        QxScaleFiguresHandler& handler = startScale();
        QxScaleFiguresForm& form = handler.form();
        form.setDirectional(true);
        EXPECT_EQ(views.temporaryDrawers.size(), 1u) << c.name;
        // The switch sets the fields to 0, because the neutral value is now the zero vector and no
        // longer a factor of 1.
        EXPECT_EQ(form.factors[0], 0.0f) << c.name;
        form.factors[0] = static_cast<float>(c.vector.x);
        form.factors[1] = static_cast<float>(c.vector.y);
        form.factors[2] = static_cast<float>(c.vector.z);
        form.apply();
        // The X extent has its centre at 5 and a half width of 5, so factor 2 gives -5 to 15 and
        // factor 1 leaves 0 to 10.
        const double x0 = 5 - 5 * c.factorX;
        const double x1 = 5 + 5 * c.factorX;
        expectVertices({{x0, 0, 0}, {x1, 0, 0}, {x1, 4, 0}}, 1e-4);
        // Back to the start before the next case.
        form.resetToNeutral();
        expectVertices({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
        endOperation();
        EXPECT_TRUE(views.temporaryDrawers.empty()) << c.name;
        // The figure was set back to neutral before the end, so the case must leave no entry.
        EXPECT_EQ(document->undoHistory().count(), 0) << c.name;
        // Ending keeps the form's choices for the next start, so they are cleared to let each case
        // begin from the defaults.
        QxScaleFiguresForm::kept() = {};
    }
}

TEST_F(ScaleFiguresTest, DraggingHalfTheExtentTowardsPlusXDoublesFactorX) {
    QxScaleFiguresHandler& handler = startScale();
    // Maps pixels to world units, 0.05 per pixel along X: the 100 pixels of the drag become 5
    // units, and (5 + 5) / 5 gives the factor 2.
    view.vectorFunction = [](int dx, int, const Qx3DPoint&) { return Qx3DPoint(dx * 0.05, 0, 0); };
    QxMousePoint press{100, 100};
    handler.onLButtonDown(press, view);
    EXPECT_TRUE(handler.dragging());
    QxMousePoint moved{200, 100}; // 5 units: half the X extent
    handler.onMouseMove(moved, view);
    EXPECT_NEAR(handler.form().appliedScale[0], 2.0, 1e-12);
    EXPECT_NEAR(handler.form().appliedScale[1], 1.0, 1e-12);
    expectVertices({{-5, 0, 0}, {15, 0, 0}, {15, 4, 0}});
    handler.onLButtonUp(moved, view);
    EXPECT_FALSE(handler.dragging());
    EXPECT_FALSE(view.captured);
    // The Z-axis handle restricts the drag: the X movement is lost.
    view.vectorFunction = nullptr;
    handler.manipulator().highlightedPart = QxAxisManipulator::axisZ;
    handler.onLButtonDown(press, view);
    handler.onMouseMove(moved, view);
    // The new drag starts from the 2 already applied and adds nothing to it, since movement across
    // the handle's axis does not count.
    EXPECT_NEAR(handler.form().appliedScale[0], 2.0, 1e-12);
    // Losing the capture has to end the drag just as releasing the button does, including the
    // release of the lock.
    handler.onCaptureLost(view);
    EXPECT_FALSE(handler.dragging());
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(ScaleFiguresTest, NeutralEndsRecordNothingAndTypedValuesAreAppliedAtTheEnd) {
    QxScaleFiguresHandler& handler = startScale();
    handler.form().factors[0] = 3;
    handler.form().apply();
    QxMousePoint at{0, 0};
    handler.onRButtonDown(at, view); // the right button: "1"
    expectVertices({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
    endOperation();
    // The right button brought the scale back to 1, so the end has nothing to record even though a
    // step was applied before.
    EXPECT_EQ(document->undoHistory().count(), 0);

    // Typed 0, closed without "適用": used as 5e-5.
    QxScaleFiguresHandler& again = startScale();
    again.form().factors[0] = 0;
    endOperation();
    ASSERT_EQ(document->undoHistory().count(), 1);
    // The width shrinks to 10 × 5e-5 = 0.0005 but not to 0, which keeps the figure from collapsing
    // onto its centre. The tight tolerance tells the two apart.
    expectVertices({{5 - 5 * 5e-5, 0, 0}, {5 + 5 * 5e-5, 0, 0}, {5 + 5 * 5e-5, 4, 0}}, 1e-12);
}

TEST_F(ScaleFiguresTest, APartlySelectedPolylineScalesOnlyItsSelectedVertices) {
    figure->select(false);
    ASSERT_TRUE(figure->setSegmentSelected(1, true)); // vertices 1 and 2
    QxScaleFiguresHandler& handler = startScale();
    QxScaleFiguresForm& form = handler.form();
    ASSERT_EQ(form.partLists.size(), 1u);
    ASSERT_NE(form.partLists[0], nullptr);
    EXPECT_EQ(form.partLists[0]->size(), 2u);
    // The centre comes from the selected vertices alone: (10, 0, 0) and (10, 4, 0) give (10, 2,
    // 0), not the (5, 2, 0) of the whole polyline.
    EXPECT_EQ(form.centrePoint, (Qx3DPoint{10, 2, 0}));
    form.factors[1] = 2;
    form.apply();
    // The selected vertices move to y 2 - 2 × 2 = -2 and 2 + 2 × 2 = 6, while vertex 0 stays in
    // place.
    expectVertices({{0, 0, 0}, {10, -2, 0}, {10, 6, 0}});
    endOperation();
    ASSERT_TRUE(document->undoLastEdit());
    expectVertices({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
}

TEST_F(ScaleFiguresTest, TheCentreCanBePickedAndTheKeptChoicesSurvive) {
    QxScaleFiguresHandler& handler = startScale();
    QxScaleFiguresForm& form = handler.form();
    form.setSpecifyCentre(true);
    EXPECT_EQ(handler.getCursor(), placementCursorId);
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"左クリック：拡大中心を指定します。");
    click(handler, {0, 0, 0});
    // The manipulator moves to the picked centre with the click, before the specifying mode is
    // switched off.
    EXPECT_EQ(handler.manipulator().origin, (Qx3DPoint{0, 0, 0}));
    form.setSpecifyCentre(false);
    EXPECT_EQ(form.centrePoint, (Qx3DPoint{0, 0, 0}));
    form.factors[0] = 2;
    form.factors[1] = 1;
    form.apply();
    // With the centre at the origin, x 0 stays and x 10 goes to 20; about the old centre the
    // result would be -5 to 15.
    expectVertices({{0, 0, 0}, {20, 0, 0}, {20, 4, 0}});
    form.sameRatio = true;
    form.compact = false;
    endOperation();
    // The choices are copied to the kept form when the operation ends, and the next start reads
    // them from there.
    EXPECT_TRUE(QxScaleFiguresForm::kept().sameRatio);
    EXPECT_FALSE(QxScaleFiguresForm::kept().compact);
    QxScaleFiguresHandler& again = startScale();
    EXPECT_TRUE(again.form().sameRatio);
    EXPECT_EQ(again.getCursor(), QxScaleFiguresHandler::scaleCursorId);
}

} // namespace
