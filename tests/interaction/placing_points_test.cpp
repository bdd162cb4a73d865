// Placing points: one step per point above the operation's undo floor, the
// colour and material of new points, the render radius and user coordinates.

#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "interaction/QxAddPointHandler.h"
#include "tests/interaction/placing_test_support.h"

#include <cmath>
#include <limits>

namespace {

// Drives the add-point operation with simulated clicks and direct form calls against a real
// document, then checks the figure list, the material list and the undo history. start() installs
// the operation, and a click that finds a point appends its figure at once, with an undo step of
// its own. The form holds what the next point will use: material, radius and the coordinate
// fields, which a click also overwrites. end() removes the operation and allows undo again, which
// brings older steps back within reach.
class PlacingPoints : public PlacingFixture {};

// at() throws on a bad index and the reference cast throws on another kind of figure, so a wrong
// list fails the test instead of reading a wrong object.
QxPointFigure& pointAt(std::vector<QxModelFigure*>& list, std::size_t i) {
    return dynamic_cast<QxPointFigure&>(*list.at(i));
}

struct ScriptedChooser : QxMaterialChooser {
    int answer = 0;
    // Stays -2 until the chooser is called, so comparing it with a real index also proves that the
    // call took place.
    int preselected = -2;
    bool chooseMaterial(int pre, int& chosen) override {
        preselected = pre;
        chosen = answer;
        return true;
    }
};

TEST_F(PlacingPoints, UndoReachesOnlyTheOperationsPointsUntilItEnds) {
    // An earlier step of another command.
    auto* earlier = new QxFigureListUndoRecord(document.get());
    document->addFigure(new QxPointFigure(Qx3DPoint(9, 9, 9)));
    // Recorded before start(), so this step lies beneath the floor that the operation sets.
    earlier->recordAddedFigure(0);
    document->addUndoRecord(earlier);

    QxAddPointHandler* handler = start<QxAddPointHandler>(addPointMode);
    QxUndoHistory& history = document->undoHistory();
    EXPECT_FALSE(history.historyBox().isEnabled());
    EXPECT_FALSE(document->undoLastEdit()) << "nothing to undo before the first point";

    leftClick(*handler, {1, 0, 0});
    // The missed click must add neither a figure nor a step: the earlier point and three hits make
    // the four figures expected below.
    missedClick(*handler);
    leftClick(*handler, {2, 0, 0});
    leftClick(*handler, {3, 0, 0});
    ASSERT_EQ(figures().size(), 4u);
    EXPECT_EQ(lastStepName(), u"点の追加");
    EXPECT_EQ(views.lockCount, views.unlockCount);
    EXPECT_GE(views.lockCount, 3) << "each point is appended under the drawing lock";
    EXPECT_FALSE(history.historyBox().isEnabled()) << "the history box stays off";

    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(document->undoLastEdit()) << "the floor";
    ASSERT_EQ(figures().size(), 1u);
    // Redo brings back the oldest undone step first, so the point at index 1 is the first click,
    // (1, 0, 0).
    EXPECT_TRUE(document->redoNextEdit());
    ASSERT_EQ(figures().size(), 2u);
    expectPointNear(pointAt(figures(), 1).getPoint(), 1, 0, 0);

    end();
    EXPECT_TRUE(history.historyBox().isEnabled());
    // This undo takes the redone point; the next one takes the step made before the operation.
    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->undoLastEdit()) << "the earlier step is reachable again";
    EXPECT_TRUE(figures().empty());
}

TEST_F(PlacingPoints, ANewColourAddsItsMaterialBeforeThePointUsesIt) {
    QxAddPointHandler* handler = start<QxAddPointHandler>(addPointMode);
    QxAddPointForm& form = handler->form();
    EXPECT_EQ(form.material, document->getMaterialList().front());
    form.chooseColour(0x00123456u);
    ASSERT_EQ(document->getMaterialList().size(), 2u);
    QxMaterial* made = document->getMaterialList().back();
    // Red sits in the lowest byte of the colour: 0x56 is 86, 0x34 is 52 and 0x12 is 18.
    EXPECT_EQ(made->name, u"赤86緑52青18");
    EXPECT_EQ(lastStepName(), u"材質の作成");
    EXPECT_EQ(form.material, made);

    leftClick(*handler, {1, 2, 3});
    ASSERT_EQ(figures().size(), 1u);
    EXPECT_EQ(figures()[0]->getMaterial(), made);

    // The same colour again takes the existing material.
    form.chooseColour(0x00123456u);
    EXPECT_EQ(document->getMaterialList().size(), 2u);

    // "材質..." offers the current material and takes the chosen one; once the
    // chosen material is gone the first material stands in.
    ScriptedChooser chooser;
    optionDialogMaterialChooser() = &chooser;
    chooser.answer = 0;
    EXPECT_TRUE(form.chooseMaterial());
    EXPECT_EQ(chooser.preselected, 1);
    EXPECT_EQ(form.material, document->getMaterialList().front());
    // The chooser is a local object, so the shared pointer must be cleared before the test returns
    // or it would dangle.
    optionDialogMaterialChooser() = nullptr;
    // Set again because the chooser has just switched the form to the first material; otherwise
    // the check after the removal would pass without any replacement.
    form.material = made;
    document->getMaterialList().pop_back();
    handler->onMaterialsChanged();
    EXPECT_EQ(form.material, document->getMaterialList().front());
    // pop_back() dropped just the pointer. The placed point still uses this material, so it
    // returns to the list before the document is torn down.
    document->getMaterialList().push_back(made);
}

TEST_F(PlacingPoints, RadiusNotAboveZeroIsStoredAsZero) {
    // NaN compares false with every number, so a test for "zero or below" would let it through; it
    // has to fail a test for "above zero".
    const struct {
        float typed;
        float stored;
    } cases[] = {{-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.0f, 0.0f},
                 {2.5f, 2.5f}};
    QxAddPointHandler* handler = start<QxAddPointHandler>(addPointMode);
    for (const auto& c : cases) {
        handler->form().renderRadius = c.typed;
        leftClick(*handler, {0, 0, 0});
        EXPECT_EQ(pointAt(figures(), figures().size() - 1).getRadius(), c.stored) << c.typed;
    }
}

TEST_F(PlacingPoints, FieldsShowUserCoordinatesAndTypedPointsAreConvertedBack) {
    useShiftedSystem();
    QxAddPointHandler* handler = start<QxAddPointHandler>(addPointMode);
    QxAddPointForm& form = handler->form();
    leftClick(*handler, {1, 2, 3});
    // World (1, 2, 3) relative to the origin (10, 0, 0) on the axes Y, Z, X.
    expectPointNear(form.position, 2, 3, -9);
    // The fields still hold the clicked point in user coordinates, so adding them unchanged must
    // land on the same world point.
    EXPECT_TRUE(form.addTypedPoint());
    ASSERT_EQ(figures().size(), 2u);
    expectPointNear(pointAt(figures(), 1).getPoint(), 1, 2, 3);
}

TEST_F(PlacingPoints, AFieldThatCannotBeReadAddsNothing) {
    QxAddPointHandler* handler = start<QxAddPointHandler>(addPointMode);
    handler->form().fieldReader = [] { return false; };
    // The view does find a point here, so the failed field read alone keeps the list empty.
    leftClick(*handler, {1, 2, 3});
    EXPECT_FALSE(handler->form().addTypedPoint());
    EXPECT_TRUE(figures().empty());
}

} // namespace
