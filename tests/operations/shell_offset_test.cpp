// The thickness and the partial push: zero shells at the start, OK and
// Cancel at once, "適用" series, new wall rows, the turn of a closed shell
// of negative volume, the push of one triangle with its centre, "0" and the
// right button reverting a later end, drags along the normals measured by
// the view's own size, subdivision surfaces, and every change under the
// drawing lock.

#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxCamera.h"
#include "interaction/QxAxisManipulator.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "operations/QxGiveThicknessHandler.h"
#include "operations/QxPushPartHandler.h"
#include "tests/operations/motion_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <cmath>

namespace {

using motion_test::expectNear;

// Fixture for the thickness and push operations. A test adds a mesh to the document, starts an
// operation through the view manager, drives its form or sends mouse events to its handler, then
// reads the mesh, the form and the undo history. All of that state lives in the base fixture, so a
// loop inside one test keeps adding figures and steps to the same document.
class ShellOffsetFixture : public MotionFixture {
protected:
    // keptNormalMode() hands out a reference to a value that outlives a single form, so a test
    // that sets it would change the next one. It is put back both here and in the destructor. The
    // camera looks straight down on the plane z = 0 with +y up, so the flat meshes are seen face
    // on.
    ShellOffsetFixture() {
        QxGiveThicknessForm::keptNormalMode() = false;
        QxPushPartForm::keptNormalMode() = false;
        view.camera().setEyePointAndDirection({0, 0, 30}, {0, 0, -1}, {0, 1, 0});
    }
    // The body of a derived destructor runs before the base is destroyed, so an operation that a
    // test leaves running is ended while the document, view and view manager still exist.
    ~ShellOffsetFixture() override {
        views.installDefaultInteraction();
        QxGiveThicknessForm::keptNormalMode() = false;
        QxPushPartForm::keptNormalMode() = false;
    }

    // A flat n x n grid of unit squares in z = 0 facing +z, two triangles
    // each.
    int addFlatMesh(int n) {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        auto* mesh = new QxTriangleMesh;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = i;
                const double y = j;
                // Both triangles share the diagonal from (x, y) to (x + 1, y + 1) and run
                // counter-clockwise seen from +z, which gives the +z normal. Triangle 0 of any
                // grid is (0, 0), (1, 0), (1, 1); the push test relies on this.
                mesh->addTriangle(Qx3DTriangle({x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}), 1e-7);
                mesh->addTriangle(Qx3DTriangle({x, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}), 1e-7);
            }
        mesh->buildTopology();
        figure->setShape(mesh);
        // The whole mesh starts selected. A push test has to clear this first, because the push
        // works from the selected triangles.
        figure->select(true);
        // release() hands the figure over to the document, so tests reach it by index from here
        // on. It is the last in the list, hence size - 1 below.
        document->addFigure(figure.release());
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    QxTriangleMeshFigure& meshFigure(int index) {
        // The cast is unchecked: the index must be that of a triangle mesh. The subdivision test
        // keeps its own pointer instead.
        return *static_cast<QxTriangleMeshFigure*>(
            document->getFigureList()[static_cast<std::size_t>(index)]);
    }

    template <class Handler>
    Handler& current() {
        auto* handler = dynamic_cast<Handler*>(views.handler);
        // EXPECT rather than ASSERT, since the ASSERT macros return void and cannot stand in a
        // function that returns a reference.
        EXPECT_NE(handler, nullptr);
        // Has to be repeated for each new handler, because the view would otherwise stay tied to
        // the one of the operation before.
        view.routeCaptureTo(*handler);
        return *handler;
    }
    QxGiveThicknessHandler& startThickness(const std::vector<int>& indices) {
        // The free function installs the handler in the view manager and only reports success; the
        // handler itself is then fetched from there with its concrete type.
        EXPECT_TRUE(startGiveThickness(views, indices));
        return current<QxGiveThicknessHandler>();
    }
    QxPushPartHandler& startPush(const std::vector<int>& indices) {
        EXPECT_TRUE(startPushPart(views, indices));
        return current<QxPushPartHandler>();
    }

    // The z of every moved vertex of figure slot 0 equals weight × z.
    static void expectRaised(QxShellOffsetHandler& handler, double z) {
        // With no moves the loop below would pass without checking anything. A failed ASSERT
        // leaves this helper only; the calling test goes on.
        ASSERT_FALSE(handler.moves().empty());
        const auto& moves = handler.moves()[0];
        ASSERT_FALSE(moves.vertices.empty());
        auto* figure = static_cast<QxTriangleMeshFigure*>(handler.figures()[0]);
        for (std::size_t j = 0; j < moves.vertices.size(); ++j) {
            Qx3DPoint p;
            figure->getMesh()->getVertex(p, moves.vertices[j]);
            // The meshes start at z = 0, so a vertex's height is its own share of the offset:
            // weight 1 at z = 4 must lie at 4, weight 0.5 at 2. Passing z = 0 checks that the
            // shell is flat again.
            EXPECT_NEAR(p.z, moves.weights[j] * z, 1e-9);
        }
    }
    static std::vector<Qx3DPoint> meshPoints(QxTriangleMeshFigure& figure) {
        // A copy, so a list taken before an operation still holds the old positions after the mesh
        // has changed.
        std::vector<Qx3DPoint> out;
        figure.getVertices(out);
        return out;
    }
};

// Two operations run one after the other on the same figure: the first is committed without an
// offset, the second starts on that result and is cancelled. One undo must then be enough to reach
// the flat mesh.
TEST_F(ShellOffsetFixture, OkAtOnceCommitsTheZeroShellAndCancelRestoresTheFigure) {
    const int index = addFlatMesh(2);
    const std::vector<Qx3DPoint> before = meshPoints(meshFigure(index));
    const int triangles = meshFigure(index).getTriangleCount();
    const int steps = historyCount();

    QxGiveThicknessHandler& handler = startThickness({index});
    EXPECT_EQ(views.interactionMode, QxGiveThicknessHandler::mode);
    // The shell is built into the figure at the start, so the document counts as modified before
    // any button is pressed.
    EXPECT_TRUE(document->isModified());
    // Upper face, lower face and one row of walls; everything still flat.
    EXPECT_GT(meshFigure(index).getTriangleCount(), 2 * triangles);
    for (const Qx3DPoint& p : meshPoints(meshFigure(index)))
        EXPECT_NEAR(p.z, 0.0, 1e-12);
    handler.form().pressOk();
    EXPECT_EQ(views.interactionMode, 0);
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"厚み付け");
    EXPECT_GT(meshFigure(index).getTriangleCount(), 2 * triangles);

    QxGiveThicknessHandler& second = startThickness({index});
    const int shellTriangles = meshFigure(index).getTriangleCount();
    EXPECT_GT(second.moves()[0].vertices.size(), 0u);
    // Cancel adds no step, so the history still holds just the one from OK.
    second.form().pressCancel();
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(meshFigure(index).getTriangleCount(), shellTriangles);

    // Undo of the step brings the flat mesh back exactly.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(meshFigure(index).getTriangleCount(), triangles);
    // Compared without a tolerance, in order and in number: undo has to bring back the same
    // coordinates, not recompute them.
    EXPECT_EQ(meshPoints(meshFigure(index)), before);
    EXPECT_FALSE(views.nestingError);
    // Depth zero with no nesting error means each lock taken along the way was also released.
    EXPECT_EQ(views.lockDepth, 0);
}

// Pressing apply again with the value unchanged adds it once more: 2 gives 2, 4, 6. A changed
// value is measured from the start of the operation, so typing 1 after 6 gives 1 and then 2, not
// 7.
TEST_F(ShellOffsetFixture, ApplyGoesOnByItsStepUntilANewValueIsTyped) {
    struct Case {
        bool normalMode;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.normalMode ? "normal mode" : "vector mode");
        const int index = addFlatMesh(1);
        // Set before the start, because the new operation takes its mode from this kept value. The
        // manipulator belongs to the vector mode and is hidden in the other.
        QxGiveThicknessForm::keptNormalMode() = c.normalMode;
        QxGiveThicknessHandler& handler = startThickness({index});
        EXPECT_EQ(handler.manipulatorShown(), !c.normalMode);
        // In normal mode x alone is the thickness along the normals; in vector mode the offset is
        // a direction in space. The mesh faces +z, so both reach the same heights and one set of
        // expected values serves both.
        handler.form().offset = c.normalMode ? QxFloat3{2, 0, 0} : QxFloat3{0, 0, 2};
        for (const double z : {2.0, 4.0, 6.0}) {
            handler.form().pressApply();
            expectRaised(handler, z);
        }
        // A new value starts a new series.
        handler.form().offset = c.normalMode ? QxFloat3{1, 0, 0} : QxFloat3{0, 0, 1};
        handler.form().pressApply();
        expectRaised(handler, 1.0);
        handler.form().pressApply();
        expectRaised(handler, 2.0);
        handler.form().pressOk();
        EXPECT_EQ(lastStepName(), u"厚み付け");
    }
}

// The offset stays at 3 while the number of wall rows changes. An unchanged offset would normally
// add up to 6, but the rebuild begins again from the flat shell, so the result is 3.
TEST_F(ShellOffsetFixture, NewWallRowsRebuildTheShellThenMoveIt) {
    const int index = addFlatMesh(1);
    QxGiveThicknessHandler& handler = startThickness({index});
    // Kept as a number, since the rebuild replaces the move lists it was read from.
    const std::size_t oneRow = handler.moves()[0].vertices.size();
    handler.form().offset = {0, 0, 3};
    handler.form().pressApply();
    expectRaised(handler, 3.0);

    handler.form().divisionsInput = 3;
    handler.form().pressApply();
    EXPECT_EQ(handler.divisions(), 3);
    EXPECT_GT(handler.moves()[0].vertices.size(), oneRow);
    // Walls rows between take fractions of the offset.
    bool fraction = false;
    // A weight strictly between 0 and 1 can only belong to a wall row between the two faces.
    for (const double w : handler.moves()[0].weights)
        fraction = fraction || (w > 0.0 && w < 1.0);
    EXPECT_TRUE(fraction);
    expectRaised(handler, 3.0);

    // The rebuilt shell still reverts to the figure before the start.
    handler.form().pressCancel();
    // Back to the two triangles of the flat square, not to the shell with fewer rows that the
    // rebuild replaced.
    EXPECT_EQ(meshFigure(index).getTriangleCount(), 2);
}

TEST_F(ShellOffsetFixture, ACommittedClosedShellFacesOutward) {
    // The two signs move the face to opposite sides of the sheet. Without a turn of the triangles
    // one of the shells would face inward and its signed volume would be negative; both must come
    // out as area 4 times height 1, that is +4.
    for (const float z : {1.0f, -1.0f}) {
        SCOPED_TRACE(z);
        const int index = addFlatMesh(2);
        QxGiveThicknessHandler& handler = startThickness({index});
        handler.form().offset = {0, 0, z};
        handler.form().pressOk();
        QxTriangleMesh& mesh = *meshFigure(index).getMesh();
        // Checked first, because a signed volume has a meaning for a closed mesh only.
        ASSERT_TRUE(mesh.isClosed());
        double volume = 0.0;
        Qx3DPoint centre;
        ASSERT_TRUE(computeVolume(mesh, volume, centre));
        EXPECT_NEAR(volume, 4.0, 1e-9);
    }
}

TEST_F(ShellOffsetFixture, PushRaisesOneTriangleWithWallsAndStartsAtTheMovedMean) {
    const int index = addFlatMesh(1);
    QxTriangleMeshFigure& figure = meshFigure(index);
    // addFlatMesh selects everything; clearing that leaves triangle 0 as the single part to push.
    figure.select(false);
    ASSERT_TRUE(figure.selectTriangle(0, true));
    const int steps = historyCount();

    QxPushPartHandler& handler = startPush({index});
    EXPECT_EQ(views.interactionMode, QxPushPartHandler::mode);
    ASSERT_EQ(handler.figures().size(), 1u);
    const auto& moves = handler.moves()[0];
    ASSERT_FALSE(moves.vertices.empty());
    // The expected centre is the plain mean of the moved vertices. With the corners (0, 0), (1, 0)
    // and (1, 1) it is (2/3, 1/3, 0). It is worked out in world coordinates, so the comparison
    // needs a user system that matches the world.
    Qx3DPoint sum{0, 0, 0};
    for (const int v : moves.vertices) {
        Qx3DPoint p;
        figure.getMesh()->getVertex(p, v);
        sum = sum + p;
    }
    expectNear(handler.centreUcs(), sum * (1.0 / static_cast<double>(moves.vertices.size())));
    expectNear(handler.manipulator()->origin, handler.centreUcs());

    handler.form().offset = {0, 0, 1};
    handler.form().pressOk();
    ASSERT_EQ(historyCount(), steps + 1);
    // Three wall quads means the diagonal shared with the unselected triangle gets a wall too, not
    // just the two border sides.
    EXPECT_EQ(lastStepName(), u"部分押し出し");
    // The lifted triangle, the one left, the three wall quads.
    EXPECT_EQ(figure.getTriangleCount(), 2 + 6);
    int raised = 0;
    for (const Qx3DPoint& p : meshPoints(figure))
        if (std::fabs(p.z - 1.0) < 1e-12)
            ++raised;
    // Exactly three, so the walls use the lifted corners themselves and add no copies at the top.
    EXPECT_EQ(raised, 3);

    // The step keeps the selection's record ahead of the push's own.
    auto* step = dynamic_cast<QxCompoundUndoRecord*>(lastRecord());
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->getRecordCount(), 1u);
    auto* meshStep = dynamic_cast<QxCompoundUndoRecord*>(step->getRecord(0));
    ASSERT_NE(meshStep, nullptr);
    ASSERT_EQ(meshStep->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxTriangleMeshAttributeUndoRecord*>(meshStep->getRecord(0)), nullptr);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figure.getTriangleCount(), 2);
    // Undo restores the selection along with the shape: triangle 0 picked, triangle 1 not.
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{true, false}));
}

// With nothing selected the list of moved vertices has no mean, so the centre falls back to zero
// in user coordinates. The turned system keeps the user's coordinates apart from the world's.
TEST_F(ShellOffsetFixture, PushWithNothingMovingCentresOnTheUserOrigin) {
    useTurnedSystem();
    const int index = addFlatMesh(1);
    meshFigure(index).select(false);
    QxPushPartHandler& handler = startPush({index});
    expectNear(handler.centreUcs(), {0, 0, 0});
    handler.form().pressCancel();
}

TEST_F(ShellOffsetFixture, ZeroAndTheRightButtonMakeALaterEndRevert) {
    for (const bool rightButton : {false, true}) {
        SCOPED_TRACE(rightButton ? "right button" : "\"0\"");
        const int index = addFlatMesh(1);
        const int steps = historyCount();
        QxGiveThicknessHandler& handler = startThickness({index});
        // Raising the shell first makes the return to zero a real change.
        handler.form().offset = {0, 0, 2};
        handler.form().pressApply();
        if (rightButton) {
            QxMousePoint p{10, 10};
            handler.onRButtonDown(p, view);
        } else {
            handler.form().pressZero();
        }
        expectRaised(handler, 0.0);
        // Going back to zero leaves the shell in the mesh, merely flat. This flag is what makes
        // the later end drop it: no step is added and the two triangles return, although neither
        // OK nor Cancel was pressed.
        EXPECT_FALSE(handler.form().commitOnClose);
        // Another operation ends this one.
        views.resetToDefaultInteraction();
        EXPECT_EQ(historyCount(), steps);
        EXPECT_EQ(meshFigure(index).getTriangleCount(), 2);
    }
}

TEST_F(ShellOffsetFixture, NormalDragIsMeasuredByTheViewUnderTheMouse) {
    // The same world movement in a large single view and in a view of a
    // four-view layout (half the pixels) gives the same thickness.
    QxScriptedView small(500, 500);
    small.camera().setEyePointAndDirection({0, 0, 30}, {0, 0, -1}, {0, 1, 0});
    double thickness[2] = {0, 0};
    QxScriptedView* targets[2] = {&view, &small};
    for (int k = 0; k < 2; ++k) {
        QxScriptedView& target = *targets[k];
        // With Ctrl up and this flag false the drag is free of steps, so the thickness follows the
        // pixels exactly.
        target.moveStepInverted = false;
        const int index = addFlatMesh(1);
        QxGiveThicknessForm::keptNormalMode() = true;
        QxGiveThicknessHandler& handler = startThickness({index});
        // startThickness has routed the fixture's own view; the second pass drags in the other
        // one.
        target.routeCaptureTo(handler);
        double w = 0.0;
        double h = 0.0;
        getViewExtent(target.camera(), w, h);
        // A fifth of the width of whichever view is used: 100 pixels of 500 in the small one.
        // Divided by that view's own width, both drags cover 0.2 of the visible width. A width
        // taken from the wrong view would halve or double one of the results.
        const int pixels = static_cast<int>(std::lround(0.2 * target.clientWidth()));
        QxMousePoint press{100, 100};
        handler.onLButtonDown(press, target);
        EXPECT_EQ(handler.getCursor(), QxShellOffsetHandler::dragCursorId);
        QxMousePoint move{100 + pixels, 100};
        handler.onMouseMove(move, target);
        handler.onLButtonUp(move, target);
        EXPECT_EQ(handler.getCursor(), QxShellOffsetHandler::cursorId);
        thickness[k] = handler.form().applied.x;
        EXPECT_NEAR(thickness[k], pixels / static_cast<double>(target.clientWidth()) * w, 1e-9);
        expectRaised(handler, thickness[k]);
        handler.form().pressOk();
        // Clears the callback once its handler has been ended by OK, before the next pass starts
        // another.
        target.onCaptureReleased = nullptr;
    }
    EXPECT_GT(thickness[0], 0.0);
    EXPECT_NEAR(thickness[0], thickness[1], 1e-9);
}

// Steps apply when exactly one of the setting and the Ctrl key is on, so Ctrl switches them off
// where they are the default.
TEST_F(ShellOffsetFixture, NormalDragWithTheStepIsAWholeMultiple) {
    struct Case {
        bool stepAlways;
        bool ctrl;
        bool snapped;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.stepAlways << c.ctrl);
        const int index = addFlatMesh(1);
        QxGiveThicknessForm::keptNormalMode() = true;
        QxGiveThicknessHandler& handler = startThickness({index});
        double w = 0.0;
        double h = 0.0;
        getViewExtent(view.camera(), w, h);
        view.moveStepInverted = c.stepAlways;
        view.ctrlDown = c.ctrl;
        // A step of 0.1 h against a drag of 0.25 h is 2.5 steps. The result is cut toward zero:
        // 0.2 h upward and -0.2 h downward, where rounding down would give -0.3 h.
        view.moveStep = 0.1 * h;
        // Up by a quarter of the height: two and a half steps; down: the
        // same amount below zero.
        for (const int dy : {-250, 250}) {
            QxMousePoint press{500, 500};
            handler.onLButtonDown(press, view);
            QxMousePoint move{500, 500 + dy};
            handler.onMouseMove(move, view);
            handler.onLButtonUp(move, view);
            const double expected = (c.snapped ? 0.2 : 0.25) * h * (dy < 0 ? 1 : -1);
            EXPECT_NEAR(handler.form().applied.x, expected, 1e-9);
            // The downward drag must begin at zero again; otherwise it would start from the
            // thickness left by the upward one.
            handler.form().pressZero();
        }
        // The view is shared by the passes, so the key is let go before the operation is ended and
        // the next one starts.
        view.ctrlDown = false;
        views.resetToDefaultInteraction();
    }
}

TEST_F(ShellOffsetFixture, VectorDragMovesByTheViewsMovementFromTheCentre) {
    const int index = addFlatMesh(1);
    QxGiveThicknessHandler& handler = startThickness({index});
    // A point the centre of this mesh cannot be, so a callback that is not called shows up in the
    // check of the base.
    Qx3DPoint base{-1, -1, -1};
    // Replaces the view's own conversion from pixels: 0.01 per pixel along z, so the 200 pixel
    // drag below moves the face by 2.
    view.vectorFunction = [&base](int dx, int dy, const Qx3DPoint& b) {
        base = b;
        return Qx3DPoint(0, 0, 0.01 * dx + 0.0 * dy);
    };
    QxMousePoint press{500, 500};
    handler.onLButtonDown(press, view);
    QxMousePoint move{700, 500};
    handler.onMouseMove(move, view);
    handler.onLButtonUp(move, view);
    // The view is asked for the movement at the centre of the moved face, which for the unit
    // square is (0.5, 0.5, 0).
    expectNear(base, {0.5, 0.5, 0.0});
    expectRaised(handler, 2.0);
    expectNear(handler.manipulator()->origin, {0.5, 0.5, 2.0});
    // The next drag starts from the moved face.
    handler.onLButtonDown(press, view);
    handler.onMouseMove(move, view);
    handler.onLButtonUp(move, view);
    expectNear(base, {0.5, 0.5, 2.0});
    // The second drag adds its 2 to the 2 already applied.
    expectRaised(handler, 4.0);
    handler.form().pressOk();
}

TEST_F(ShellOffsetFixture, SubdivisionSurfacesThickenTheirControlMesh) {
    auto surface = sdivfig::makeGridFigure(2, 2);
    QxSDivSurfaceFigure* figure = surface.get();
    figure->select(true);
    document->addFigure(surface.release());
    const int index = static_cast<int>(document->getFigureList().size()) - 1;
    // A snapshot of the figure as text, so that Cancel can be checked against all it covers and
    // not just the vertex count.
    const std::string before = sdivfig::figureState(*figure);
    const int vertices = figure->controlMesh()->vertexCount;

    QxGiveThicknessHandler& handler = startThickness({index});
    EXPECT_GT(figure->controlMesh()->vertexCount, vertices);
    handler.form().offset = {0, 0, 1};
    handler.form().pressApply();
    const auto& moves = handler.moves()[0];
    // The offset is 1 along z from a flat grid, so the height of a control vertex equals its
    // weight.
    for (std::size_t j = 0; j < moves.vertices.size(); ++j)
        EXPECT_NEAR(figure->controlMesh()->vertices[static_cast<std::size_t>(moves.vertices[j])]
                        ->position.z,
                    moves.weights[j], 1e-9);
    handler.form().pressCancel();
    EXPECT_EQ(sdivfig::figureState(*figure), before);
}

// Values below 1 become 1, values above the maximum become the maximum, and those between pass
// unchanged.
TEST_F(ShellOffsetFixture, DivisionsAreClampedToTheirRange) {
    EXPECT_EQ(QxShellOffsetForm::clampedDivisions(100000000), QxShellOffsetForm::maximumDivisions);
    EXPECT_EQ(QxShellOffsetForm::clampedDivisions(0), 1);
    EXPECT_EQ(QxShellOffsetForm::clampedDivisions(12), 12);
}

TEST_F(ShellOffsetFixture, EveryFigureChangeHoldsTheDrawingLock) {
    // A mesh that notes the lock depth whenever its shape is refreshed.
    class LockWatchingMesh : public QxTriangleMeshFigure {
    public:
        explicit LockWatchingMesh(FakeViewManager& views) : views_(views) {}
        void updateShape() override {
            // Noted before the base class does its work, so the depth is the one the caller held.
            depths.push_back(views_.lockDepth);
            QxTriangleMeshFigure::updateShape();
        }
        void beginChange() override {
            depths.push_back(views_.lockDepth);
            QxTriangleMeshFigure::beginChange();
        }
        std::vector<int> depths;

    private:
        FakeViewManager& views_;
    };
    auto figure = std::make_unique<LockWatchingMesh>(views);
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-7);
    mesh->buildTopology();
    figure->setShape(mesh);
    LockWatchingMesh* watched = figure.get();
    document->addFigure(figure.release());
    // Drops what was noted while the figure was set up and added; those calls are not part of the
    // operation and need no lock.
    watched->depths.clear();
    QxGiveThicknessHandler& handler = startThickness({0});
    handler.form().offset = {0, 0, 1};
    handler.form().pressApply();
    // The drag covers changes made from mouse events, beside those of the start, the apply button
    // and OK.
    QxMousePoint press{500, 500};
    handler.onLButtonDown(press, view);
    QxMousePoint move{600, 500};
    handler.onMouseMove(move, view);
    handler.onLButtonUp(move, view);
    handler.form().pressOk();
    // An empty list would let the loop pass without having watched anything.
    ASSERT_FALSE(watched->depths.empty());
    for (const int depth : watched->depths)
        EXPECT_GT(depth, 0);
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_FALSE(views.nestingError);
}

} // namespace
