// The camera, placement, drawing-plane and 3D-cursor commands over the
// recording view manager and scripted views: their effects on the views,
// the cursor and the document, their update rules and keys.

#include "commands/document/QxDrawingPlaneGridForm.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxMoveStepForm.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"
#include "view/QxCommandRegistry.h"
#include "view/QxNavigationCommands.h"
#include "view/QxNavigationHost.h"
#include "view/QxRegisterEyePositionForm.h"
#include "view/QxViewToolOperations.h"
#include "view/QxWalkthroughAnimationHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The navigation host over scripted views: each view's references and grid
// kept here, the main view's flags and standard-direction calls recorded.
class NavScriptedHost : public QxNavigationHost {
public:
    // The view manager is borrowed, not owned: the reference must stay valid as long as this host.
    // In the fixture below it is a member of the base class, which is destroyed after the members
    // holding the host.
    explicit NavScriptedHost(FakeViewManager& views) : views_(views) {}

    QxViewManagerServices& services() override { return views_; }
    // Reading through operator[] creates a default entry for a view that has none, so a test fills
    // in only the views it cares about. An unset view reports default references, spacing 0 and
    // line count 0.
    QxPlacementReferences placement(QxInteractionView& view) override { return references[&view]; }
    void setPlacement(QxInteractionView& view, const QxPlacementReferences& r) override {
        references[&view] = r;
    }
    double gridSpacing(QxInteractionView& view) override { return spacing[&view]; }
    int gridLineCount(QxInteractionView& view) override { return lineCount[&view]; }
    // A negative spacing means "leave the spacing as it is", while the line count is stored in
    // either case. A spacing of 0 is stored like a positive one.
    void setGrid(QxInteractionView& view, double s, int n) override {
        if (s >= 0)
            spacing[&view] = s;
        lineCount[&view] = n;
    }
    void repaint(QxInteractionView& view) override { repainted.push_back(&view); }
    bool planeTurnsWithView() override { return turning; }
    void setPlaneTurnsWithView(bool on) override { turning = on; }
    Qx3DTriangle shownPlane() override { return shown; }
    bool eyeFixed() override { return fixedEye; }
    void setEyeFixed(bool on) override { fixedEye = on; }
    // Only the command id is recorded and no camera is turned. The angles a test expects
    // afterwards come from mainAngles, which it sets itself.
    void lookFromStandardDirection(int commandId) override { lookedFrom.push_back(commandId); }
    void mainViewAngles(double angles[3]) override {
        for (int k = 0; k < 3; ++k)
            angles[k] = mainAngles[k];
    }
    void resetZoomAndPan() override { ++zoomResets; }
    void clearPendingFit() override { ++pendingFitClears; }
    void setDefaultViewRanges() override { ++defaultRanges; }
    void showNewEyePosition(int index) override { newEyePositions.push_back(index); }

    // Keyed by the address of the view, so the tests can give the main view and the other view
    // different values and check them separately.
    std::map<QxInteractionView*, QxPlacementReferences> references;
    std::map<QxInteractionView*, double> spacing;
    std::map<QxInteractionView*, int> lineCount;
    // Filled in call order with repeats kept, so the size counts the repaints and back() is the
    // latest one.
    std::vector<QxInteractionView*> repainted;
    bool turning = false;
    Qx3DTriangle shown;
    bool fixedEye = false;
    std::vector<int> lookedFrom;
    double mainAngles[3] = {0, 0, 0};
    int zoomResets = 0;
    int pendingFitClears = 0;
    int defaultRanges = 0;
    std::vector<int> newEyePositions;

private:
    FakeViewManager& views_;
};

// Stands in for a modal form dialog. The test sets answer to play the user: it edits the form in
// place and run() reports acceptance. With no answer set, run() returns false, which is how a test
// cancels the dialog.
template <class Form>
class NavScriptedDialog : public QxFormDialog<Form> {
public:
    bool run(Form& form) override {
        // The copy is taken before answer can change the form, so shownWith holds what the command
        // proposed, not what the user entered. Cancelled runs are recorded too.
        shownWith.push_back(form);
        if (!answer)
            return false;
        answer(form);
        return true;
    }
    std::function<void(Form&)> answer;
    std::vector<Form> shownWith;
};

// Sets up two scripted views over one view manager and document, with the navigation commands
// registered against the recording host. Tests act through run() and state() and then look at the
// views, the manager's call log, the host's records or the document.
class NavigationCommandsTest : public DocumentFixture {
protected:
    // Registration is in the constructor body because the registry is declared after host and must
    // be constructed first. The host takes views from the base class, which already exists at this
    // point.
    NavigationCommandsTest() : host(std::make_shared<NavScriptedHost>(views)) {
        views.documentForViews = document.get();
        // The order matters: mainView comes first, and the move step test expects the dialog to
        // show the first view's values.
        views.interactionViews = {&mainView, &otherView};
        mainView.viewManager = &views;
        otherView.viewManager = &views;
        registerNavigationCommands(registry, host);
    }
    ~NavigationCommandsTest() override {
        // The dialogs that tests install are locals of their test bodies and are gone by now.
        // Installing nullptr for the three form types drops those pointers, so the next test
        // starts without a dialog; the grid command's enabled state depends on that.
        views.installDefaultInteraction();
        installFormDialog<QxDrawingPlaneGridForm>(nullptr);
        installFormDialog<QxMoveStepForm>(nullptr);
        installFormDialog<QxRegisterEyePositionForm>(nullptr);
    }
    // The result tells that the command was run, not that it changed anything: a cancelled dialog
    // or a refused selection still gives true. Tests must check the effect separately.
    bool run(int id) { return registry.execute(id); }
    QxCommandState state(int id) const { return registry.state(id); }

    QxScriptedView mainView;
    QxScriptedView otherView;
    std::shared_ptr<NavScriptedHost> host;
    QxCommandRegistry registry;
};

// ---- Placement references ---------------------------------------------------------

struct NavPlacementCase {
    const char* name;
    // The six values are, in order, figure switch and mode, plane switch and mode, cursor switch
    // and mode. {false, 0, false, 1, true, 2} is therefore the cursor alone in mode 2, with plane
    // mode 1 remembered for later.
    QxPlacementReferences before;
    std::vector<int> commands;
    QxPlacementReferences after;
};

// Runs the placement rules on bare values, with no host or views. A case may hold several
// commands, applied in turn to the same references, because some results depend on the state the
// previous command left.
TEST(NavigationPlacementRules, CommandsKeepOneReferenceAndTheCursorAlone) {
    using R = QxPlacementReferences;
    // Switching off the last reference turns on its counterpart: figure only becomes plane only,
    // and the reverse. Repeating a mode command goes back to mode 0, so 33220 takes the figure
    // mode from 0 to 2 and back. The case "figure mode with the cursor on" starts from figure and
    // cursor both on, a mix the rules do not leave behind, and expects the cursor to be dropped.
    const NavPlacementCase cases[] = {
        {"figure only, figure switch", R{true, 0, false, 0, false, 0}, {32831},
         R{false, 0, true, 0, false, 0}},
        {"cursor centre, then the figure switch", R{true, 0, true, 0, false, 0}, {32961, 32831},
         R{true, 0, false, 0, false, 1}},
        {"figure centre twice", R{true, 0, true, 0, false, 0}, {33220, 33220},
         R{true, 0, true, 0, false, 0}},
        {"nearest vertex after the centre", R{true, 0, true, 0, false, 0}, {33220, 32822},
         R{true, 1, true, 0, false, 0}},
        {"plane only, plane switch", R{false, 0, true, 0, false, 0}, {32829},
         R{true, 0, false, 0, false, 0}},
        {"grid while only the cursor is on changes only the grid mode",
         R{false, 0, false, 0, true, 2}, {32912}, R{false, 0, false, 1, true, 2}},
        {"figure mode with the cursor on", R{true, 0, false, 0, true, 0}, {33220},
         R{true, 2, false, 0, false, 0}},
        {"cursor top, same again", R{true, 1, true, 1, false, 1}, {32963, 32963},
         R{false, 1, false, 1, true, 0}},
        {"cursor bottom", R{true, 0, true, 0, false, 0}, {32962}, R{false, 0, false, 0, true, 2}},
        {"figure and plane keep their modes", R{false, 2, false, 1, true, 1}, {32911},
         R{true, 2, true, 1, false, 1}},
    };
    for (const NavPlacementCase& c : cases) {
        R r = c.before;
        for (int id : c.commands)
            EXPECT_TRUE(applyPlacementCommand(id, r)) << c.name;
        EXPECT_EQ(r, c.after) << c.name;
        // The invariant behind the table: at least one reference stays on, and the cursor is never
        // on together with the figure or the plane. It is checked after the last command of a
        // case, not between commands.
        EXPECT_TRUE(r.onFigure || r.onPlane || r.onCursor) << c.name;
        EXPECT_FALSE(r.onCursor && (r.onFigure || r.onPlane)) << c.name;
    }
    // An id that is no placement command, here the one with key X, must return false and leave the
    // references at their defaults.
    R unchanged;
    EXPECT_FALSE(applyPlacementCommand(32845, unchanged));
    EXPECT_EQ(unchanged, R{});
}

// The two views start differently and reach the same result by different rules. In the main view
// the figure is the sole reference, so the plane has to take over; in the other view the plane is
// on already and only the figure goes off.
TEST_F(NavigationCommandsTest, PlacementCommandsJudgeEveryViewByItsOwnValues) {
    host->references[&mainView] = {true, 0, false, 0, false, 0};
    host->references[&otherView] = {true, 0, true, 0, false, 0};
    ASSERT_TRUE(run(32831));
    EXPECT_EQ(host->references[&mainView], (QxPlacementReferences{false, 0, true, 0, false, 0}));
    EXPECT_EQ(host->references[&otherView], (QxPlacementReferences{false, 0, true, 0, false, 0}));
    // The figure centre is disabled while the main view's figure switch is off.
    EXPECT_FALSE(state(33220).enabled);
    EXPECT_TRUE(state(32829).checked);
    EXPECT_FALSE(state(32831).checked);
    // Placement changes go through the host alone, so the view manager's call log stays empty,
    // without even a redraw.
    EXPECT_TRUE(views.calls.empty());
}

TEST_F(NavigationCommandsTest, FigureCentreTwiceReturnsToTheSurfacePoint) {
    host->references[&mainView] = {true, 0, true, 0, false, 0};
    ASSERT_TRUE(run(33220));
    EXPECT_TRUE(state(33220).checked);
    ASSERT_TRUE(run(33220));
    // Mode 0 is the surface point; the first run had moved the mode away from it, as the tick
    // after that run shows.
    EXPECT_EQ(host->references[&mainView].figureMode, 0);
    EXPECT_FALSE(state(33220).checked);
}

// ---- Move and rotation modes, keys --------------------------------------------------

TEST_F(NavigationCommandsTest, KeysAreThoseOfTheStandardDirectionsAndAxisMoves) {
    // The full list of keys. The loop goes over the registered navigation ids and expects an empty
    // key for those not listed here, so giving another command a key means adding it to this map.
    const std::map<int, std::string> keys{{33090, "F"}, {33091, "S"}, {33092, "T"},
                                          {32845, "X"}, {32846, "Y"}, {32847, "Z"}};
    for (const int id : navigationCommandIds()) {
        const QxCommand* command = registry.find(id);
        // Must be an ASSERT, since the pointer is dereferenced in the lines that follow.
        ASSERT_NE(command, nullptr) << id;
        const auto found = keys.find(id);
        EXPECT_EQ(command->key, found == keys.end() ? std::string() : found->second) << id;
        EXPECT_FALSE(command->toolTip.empty()) << id;
    }
}

TEST_F(NavigationCommandsTest, MoveAndRotationCommandsSetTheMainViewAndDrawOverlaysAtOnce) {
    struct Case {
        // For rotation true the value is expected in rotationRestriction, otherwise in
        // moveRestriction.
        int id;
        bool rotation;
        int value;
    };
    const Case cases[] = {{32846, false, 6},  {32840, false, 0},  {32915, false, 11},
                          {33679, false, 16}, {32958, false, 15}, {32919, true, 3},
                          {32933, true, 8},   {33660, true, 14},  {32955, true, 13}};
    for (const Case& c : cases) {
        views.clearCalls();
        // 99 is none of the values in the table, so a command that also wrote to the other view
        // would show. It is set again for each case, along with a fresh call log for the overlay
        // count.
        otherView.moveRestriction = 99;
        otherView.rotationRestriction = 99;
        ASSERT_TRUE(run(c.id)) << c.id;
        EXPECT_EQ(c.rotation ? mainView.rotationRestriction : mainView.moveRestriction, c.value)
            << c.id;
        EXPECT_EQ(otherView.moveRestriction, 99) << c.id;
        EXPECT_EQ(otherView.rotationRestriction, 99) << c.id;
        EXPECT_EQ(views.count("drawOverlaysNow"), 1) << c.id;
        EXPECT_TRUE(state(c.id).checked) << c.id;
    }
    // The tick follows the view's current value, not the last command run: 32846 stands for 6, so
    // a view holding 5 unticks it.
    mainView.moveRestriction = 5;
    EXPECT_FALSE(state(32846).checked);
}

// ---- Mode commands ----------------------------------------------------------------

class NavigationModeCommandsTest : public NavigationCommandsTest {
protected:
    // Registers the tool operations on top of the base fixture, because these tests start real
    // interaction modes. The destructor takes them out again.
    NavigationModeCommandsTest() { registerViewToolOperations(); }
    ~NavigationModeCommandsTest() override {
        // The default interaction is put back while the tool operations are still registered, and
        // only then are they removed.
        views.installDefaultInteraction();
        removeViewToolOperations();
        // The callbacks a test installs capture its locals by reference, so they must not outlive
        // the test body's use of them.
        walkthroughAnimationHost().showMessage = nullptr;
        walkthroughAnimationHost().choosePath = nullptr;
    }
};

// Within a sequence the mode carries over from step to step. Running a command again in its own
// mode leads back to 0, while another command switches over without passing through 0 first: 32926
// gives 51, 32927 then 52, and 32927 again 0.
TEST_F(NavigationModeCommandsTest, ModeCommandsToggleAndSwitchDirectly) {
    struct Step {
        int id;
        int modeAfter;
    };
    const std::vector<std::vector<Step>> cases{
        {{32784, 1}, {32784, 0}},
        {{32892, 2}, {32784, 1}},
        {{32926, 51}, {32927, 52}, {32927, 0}},
        {{32928, 53}, {32934, 54}},
        {{33555, 85}, {33555, 0}},
    };
    for (const std::vector<Step>& steps : cases) {
        views.installDefaultInteraction();
        // Starts the sequence from mode 0, whatever mode the one before it ended in; the second
        // one, for example, ends in 1.
        views.setInteractionHandler(0);
        for (const Step& step : steps) {
            EXPECT_TRUE(run(step.id)) << step.id;
            EXPECT_EQ(views.currentInteractionMode(), step.modeAfter) << step.id;
            if (step.modeAfter != 0) {
                // The tick is required for the commands here except 33555, for which either state
                // passes.
                EXPECT_TRUE(state(step.id).checked || step.id == 33555) << step.id;
            }
        }
    }
}

TEST_F(NavigationModeCommandsTest, PanItemIsTickedForItsThreeModes) {
    // 4 and 8 are the neighbours just outside the range 5 to 7, so both of its ends are tested.
    for (int mode : {4, 5, 6, 7, 8}) {
        views.setInteractionHandler(mode);
        EXPECT_EQ(state(32788).checked, mode >= 5 && mode <= 7) << mode;
    }
}

TEST_F(NavigationModeCommandsTest, WalkthroughIsNotEndedByItsOwnCommand) {
    // The mode is set directly, so the call log holds no startInteraction before the command runs.
    // The command counts as run, yet it neither restarts the mode nor falls back to the default
    // one, unlike the toggling commands above.
    views.setInteractionHandler(8);
    EXPECT_TRUE(run(32974));
    EXPECT_EQ(views.currentInteractionMode(), 8);
    EXPECT_FALSE(views.called("startInteraction"));
    EXPECT_FALSE(views.called("resetToDefaultInteraction"));
}

TEST_F(NavigationModeCommandsTest, CursorByTwoPointsShowsTheCursorBeforeItStarts) {
    views.cursorVisible = false;
    EXPECT_TRUE(run(32940));
    EXPECT_EQ(views.currentInteractionMode(), 42);
    EXPECT_TRUE(views.cursorVisible);
    // Checked first because a negative index, meaning no such call, would also satisfy the order
    // comparison on the next line.
    ASSERT_GE(views.indexOf("setDraw3DCursor"), 0);
    EXPECT_LT(views.indexOf("setDraw3DCursor"), views.indexOf("startInteraction"));
}

// Goes through both states in one test: without a path the command is disabled and gives a
// message, and with a single hidden path it starts at once.
TEST_F(NavigationModeCommandsTest, AnimationNeedsACameraPathAndTakesASoleHiddenOneWithoutAsking) {
    std::vector<std::u16string> messages;
    int choices = 0;
    walkthroughAnimationHost().showMessage = [&](const std::u16string& m) { messages.push_back(m); };
    // Would pick the first path if asked. The counter proves that the question never came up.
    walkthroughAnimationHost().choosePath = [&](const std::vector<std::u16string>&) {
        ++choices;
        return 0;
    };
    EXPECT_FALSE(state(33052).enabled);
    // Called directly instead of through run(), because the command is disabled at this point and
    // the message comes from the mode command itself.
    runNavigationModeCommand(views, 33052);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"この操作は、カメラ経路を作成してから行ってください。");
    EXPECT_FALSE(views.called("startInteraction"));

    auto* path = new QxCameraPathFigure(
        QxCameraPath({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}}));
    // Hidden on purpose: a path that is not visible must still enable the command and be used.
    path->setVisible(false);
    document->addFigure(path);
    // The rules read the counters of the views' last recount.
    document->updateFigureStatistics();
    EXPECT_TRUE(state(33052).enabled);
    EXPECT_TRUE(run(33052));
    EXPECT_EQ(views.currentInteractionMode(), 9);
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(state(33052).checked);
}

// ---- Fits -------------------------------------------------------------------------

TEST_F(NavigationCommandsTest, FitToTheSelectionTakesOnlyTheSelectedTrianglesOfAMesh) {
    auto* shape = new QxTriangleMeshShape();
    // The three index lists hold the first, second and third corners, so triangle t takes entry t
    // of each list: (0, 1, 3), (1, 4, 3), (1, 2, 4) and (2, 5, 4). Vertex 5, the raised one,
    // occurs only in the last.
    std::vector<bool> accepted;
    // A strip of four triangles from x = 0 to 2; only the last one reaches
    // the raised corner (2, 1, 5).
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 5}},
                 {0, 1, 1, 2}, {1, 4, 2, 5}, {3, 3, 4, 4});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    document->addFigure(mesh);
    document->updateFigureStatistics();
    // Guards the indices used below: if build had dropped a triangle, the numbers 0 to 2 would no
    // longer mean the flat ones.
    ASSERT_EQ(mesh->getTriangleCount(), 4);
    for (int t : {0, 1, 2})
        mesh->selectTriangle(t, true);
    EXPECT_TRUE(state(32835).enabled);
    ASSERT_TRUE(run(32835));
    ASSERT_TRUE(views.called("fitToBox"));
    // The fourth triangle's raised corner stays out.
    const double expected[6] = {2, 1, 0, 0, 0, 0};
    // The box lists the three maxima first, then the three minima. The selected triangles span x 0
    // to 2 and y 0 to 1 at z = 0, which gives 2, 1, 0, 0, 0, 0.
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(views.lastFitBox[k], expected[k]) << k;
    EXPECT_GT(views.indexOf("redraw"), views.indexOf("fitToBox"));

    // Selected as a whole, the mesh fits by its drawer's box.
    views.clearCalls();
    // Now the raised corner counts, so the z maximum at index 2 grows from 0 to 5.
    mesh->select(true);
    ASSERT_TRUE(run(32835));
    EXPECT_DOUBLE_EQ(views.lastFitBox[2], 5);
}

TEST_F(NavigationCommandsTest, FitToTheSelectionIsDisabledWithoutVisibleFiguresAndStopsWhenRefused) {
    auto* point = new QxPointFigure(Qx3DPoint(1, 2, 3));
    point->setVisible(false);
    document->addFigure(point);
    document->updateFigureStatistics();
    EXPECT_FALSE(state(32835).enabled);
    point->setVisible(true);
    // Visibility alone changes nothing here: the rule reads counters, and they are refreshed only
    // by updateFigureStatistics.
    EXPECT_TRUE(!state(32835).enabled) << "until the next recount";
    document->updateFigureStatistics();
    EXPECT_TRUE(state(32835).enabled);
    // Plays a user who backs out of the selection. The command still counts as run, but it must
    // leave the view alone, with neither a fit nor a redraw.
    views.selectionScript = [](std::vector<int>&, const QxCommandSelectionRequest&) { return false; };
    ASSERT_TRUE(run(32835));
    EXPECT_EQ(views.lastSelectionCommand, 32835);
    // The request asks for parts as well as whole figures, and for figures of any type.
    EXPECT_TRUE(views.lastSelectionRequest.parts);
    EXPECT_TRUE(views.lastSelectionRequest.anyType);
    EXPECT_FALSE(views.called("fitToBox"));
    EXPECT_FALSE(views.called("redraw"));
}

TEST_F(NavigationCommandsTest, FitToAHiddenCursorShowsItAndTakesItsTurnedCorners) {
    views.cursorVisible = false;
    const double centre[3] = {1, 2, 3};
    // Stored about z, x and y: a quarter turn about Z.
    const double stored[3] = {std::numbers::pi / 2, 0, 0};
    // The box has half sizes 1, 2 and 3. The quarter turn about Z swaps the first two, so around
    // (1, 2, 3) it spans x -1 to 3, y 1 to 3 and z 0 to 6. With maxima first that is 3, 3, 6, -1,
    // 1, 0. Ignoring the turn would give x 0 to 2 and y 0 to 4.
    const double size[3] = {2, 4, 6};
    views.set3DCursor(centre, stored);
    views.set3DCursorSize(size);
    ASSERT_TRUE(run(33144));
    EXPECT_TRUE(views.cursorVisible);
    const double expected[6] = {3, 3, 6, -1, 1, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(views.lastFitBox[k], expected[k], 1e-12) << k;
    EXPECT_LT(views.indexOf("setDraw3DCursor"), views.indexOf("fitToBox"));
}

TEST_F(NavigationCommandsTest, ImmediateCameraCommandsReachTheirOperations) {
    // Cleared first so the flag can tell the commands apart: the fit and the zoom reset leave the
    // scene unmarked, while going back to the default ranges marks it as changed.
    document->clearSceneChanged();
    ASSERT_TRUE(run(32824));
    EXPECT_EQ(views.count("fit"), 1);
    ASSERT_TRUE(run(32786));
    EXPECT_EQ(host->zoomResets, 1);
    EXPECT_FALSE(document->isSceneChanged());
    ASSERT_TRUE(run(32836));
    EXPECT_EQ(host->pendingFitClears, 1);
    EXPECT_EQ(host->defaultRanges, 1);
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_GE(views.count("redraw"), 1);
}

// ---- Perspective, fixed eye, standard directions -----------------------------------------

TEST_F(NavigationCommandsTest, PerspectiveTogglesOnlyAFreeViewAndKeepsTheAngle) {
    // View type 2 is not a free view: the command runs, but perspective stays off and unticked.
    // Type 6 is the free one used below.
    mainView.viewType = 2;
    ASSERT_TRUE(run(32803));
    EXPECT_FALSE(mainView.camera().perspective);
    EXPECT_FALSE(state(32803).checked);

    mainView.viewType = 6;
    mainView.camera().setPerspectiveAngle(35.0);
    ASSERT_TRUE(run(32803));
    EXPECT_TRUE(mainView.camera().perspective);
    // The setter takes degrees but the camera stores radians, hence the conversion. Switching
    // perspective on must not replace the angle set before.
    EXPECT_NEAR(mainView.camera().perspectiveAngle * 180.0 / std::numbers::pi, 35.0, 1e-9);
    EXPECT_TRUE(state(32803).checked);
    ASSERT_TRUE(run(32803));
    EXPECT_FALSE(mainView.camera().perspective);
}

TEST_F(NavigationCommandsTest, FixedEyeIsEnabledOnlyInPerspective) {
    EXPECT_FALSE(state(33064).enabled);
    // Set straight on the camera, with no command or recount in between: the rule reads the
    // camera's current flag.
    mainView.camera().perspective = true;
    EXPECT_TRUE(state(33064).enabled);
    ASSERT_TRUE(run(33064));
    EXPECT_TRUE(host->fixedEye);
    EXPECT_TRUE(state(33064).checked);
}

TEST_F(NavigationCommandsTest, StandardDirectionHandsTheMainViewsAnglesToTheViewManager) {
    // Canned angles, as the scripted host does not turn anything. They show the path: the command
    // calls lookFromStandardDirection on the host, reads the angles back through mainViewAngles
    // and passes them to set3DViewAngles.
    host->mainAngles[0] = 0;
    host->mainAngles[1] = -90;
    host->mainAngles[2] = -90;
    ASSERT_TRUE(run(33092));
    EXPECT_EQ(host->lookedFrom, std::vector<int>{33092});
    EXPECT_EQ(views.lastViewAngles[1], -90);
    EXPECT_LT(0, views.count("set3DViewAngles"));
}

// ---- Eye positions ------------------------------------------------------------------

TEST_F(NavigationCommandsTest, RegisteringMovesTheOpenFileMarkAndOneUndoRestoresBoth) {
    NavScriptedDialog<QxRegisterEyePositionForm> dialog;
    installFormDialog<QxRegisterEyePositionForm>(&dialog);
    auto first = std::make_unique<QxViewpoint>(u"視点1");
    auto second = std::make_unique<QxViewpoint>(u"視点2");
    second->openWithDocument = true;
    // Taken before the unique_ptr moves into the document. The viewpoint itself stays where it is
    // when the list grows, so the pointer can be used to watch its mark through the command and
    // the undo.
    QxViewpoint* holder = second.get();
    document->getEyePositions().push_back(std::move(first));
    document->getEyePositions().push_back(std::move(second));

    // Cancelled: nothing.
    ASSERT_TRUE(run(33069));
    // The dialog has no answer yet, so this run is cancelled. The form was still filled in, with
    // the next free name after the two present.
    ASSERT_EQ(dialog.shownWith.size(), 1u);
    EXPECT_EQ(dialog.shownWith[0].name, u"視点3");
    EXPECT_EQ(document->getEyePositions().size(), 2u);
    EXPECT_TRUE(host->newEyePositions.empty());

    // Asks for the mark that the second viewpoint holds, which makes the command change an
    // existing entry as well as add a new one.
    dialog.answer = [](QxRegisterEyePositionForm& form) {
        form.name = u"入口";
        form.openWithDocument = true;
    };
    ASSERT_TRUE(run(33069));
    ASSERT_EQ(document->getEyePositions().size(), 3u);
    EXPECT_EQ(document->getEyePositions()[2]->name, u"入口");
    EXPECT_TRUE(document->getEyePositions()[2]->openWithDocument);
    // At most one viewpoint carries the mark, so the new entry takes it from the previous holder.
    EXPECT_FALSE(holder->openWithDocument);
    // The list window shows the new entry, selected alone.
    EXPECT_EQ(host->newEyePositions, std::vector<int>{2});
    // Adding the entry and moving the mark share one history record. With two records, the single
    // undo below would restore only half of the edit.
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 1u);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getEyePositions().size(), 2u);
    EXPECT_TRUE(holder->openWithDocument);
}

// ---- Steps and grid ------------------------------------------------------------------

TEST_F(NavigationCommandsTest, MoveStepGoesToEveryViewAsAFloatAndZeroIsAccepted) {
    NavScriptedDialog<QxMoveStepForm> dialog;
    installFormDialog<QxMoveStepForm>(&dialog);
    // The views get different steps and switches, so the form shows which one it was filled from:
    // step 2.5 and the switch off are the main view's.
    mainView.moveStep = 2.5;
    otherView.moveStepInverted = true;
    mainView.moveStepInverted = false;
    dialog.answer = [](QxMoveStepForm& form) { form.step = 0.1f; };
    ASSERT_TRUE(run(32930));
    ASSERT_EQ(dialog.shownWith.size(), 1u);
    EXPECT_FLOAT_EQ(dialog.shownWith[0].step, 2.5f);
    // The first editing view's switch is the one shown.
    EXPECT_FALSE(dialog.shownWith[0].alwaysLimit);
    // Compared with the float widened to double, not with 0.1, because the step passes through a
    // float field and 0.1f is about 0.1000000015.
    EXPECT_EQ(mainView.moveStep, static_cast<double>(0.1f));
    EXPECT_EQ(otherView.moveStep, static_cast<double>(0.1f));
    // The switch is written along with the step: the other view had it on and ends with the form's
    // value, off.
    EXPECT_FALSE(otherView.moveStepInverted);
    std::u16string message;
    // A step of 0 is a valid entry, so accept must return true for it.
    EXPECT_TRUE((QxMoveStepForm{0.0f, false}.accept(message)));
}

TEST_F(NavigationCommandsTest, GridNeedsItsDialogAndGoesToEveryView) {
    // Without an installed dialog the command would have nothing to show, so it is disabled until
    // installFormDialog has been called.
    EXPECT_FALSE(state(33548).enabled);
    NavScriptedDialog<QxDrawingPlaneGridForm> dialog;
    installFormDialog<QxDrawingPlaneGridForm>(&dialog);
    EXPECT_TRUE(state(33548).enabled);
    // Only the main view gets a grid, so the 10 and 7 in the form must come from it. The other
    // view is unset until the command writes to both.
    host->spacing[&mainView] = 10;
    host->lineCount[&mainView] = 7;
    dialog.answer = [](QxDrawingPlaneGridForm& form) {
        form.spacing = 0.5f;
        form.count = 4;
    };
    ASSERT_TRUE(run(33548));
    EXPECT_FLOAT_EQ(dialog.shownWith.at(0).spacing, 10.0f);
    EXPECT_EQ(dialog.shownWith.at(0).count, 7u);
    for (QxInteractionView* view : {static_cast<QxInteractionView*>(&mainView),
                                    static_cast<QxInteractionView*>(&otherView)}) {
        // An exact comparison works here because 0.5 is the same number as a float and as a
        // double.
        EXPECT_EQ(host->spacing[view], 0.5);
        EXPECT_EQ(host->lineCount[view], 4);
    }
    EXPECT_EQ(host->repainted.size(), 2u);
}

// ---- The drawing plane ----------------------------------------------------------------

TEST_F(NavigationCommandsTest, ParallelPlanesKeepTheOriginAndDoNotShowAHiddenPlane) {
    struct Case {
        int id;
        Qx3DPoint u;
        Qx3DPoint v;
    };
    const Case cases[] = {{33027, {1, 0, 0}, {0, 1, 0}},
                          {33028, {0, 1, 0}, {0, 0, 1}},
                          {33029, {0, 0, 1}, {1, 0, 0}}};
    for (const Case& c : cases) {
        views.clearCalls();
        // Reset for each case, with an origin off zero and edges of length 1. The command must
        // keep (5, 6, 7) and lay new edges of length 100 along two world axes; 33028, for example,
        // gives (5, 106, 7) and (5, 6, 107).
        mainView.drawingPlane = Qx3DTriangle({5, 6, 7}, {5, 7, 7}, {5, 6, 8});
        ASSERT_TRUE(run(c.id));
        const Qx3DTriangle& plane = mainView.getDrawingPlane();
        document_test::expectPoint(plane.getVertex0(), 5, 6, 7);
        const Qx3DPoint p1 = plane.getVertex1() - plane.getVertex0();
        const Qx3DPoint p2 = plane.getVertex2() - plane.getVertex0();
        document_test::expectPoint(p1, c.u.x * 100, c.u.y * 100, c.u.z * 100);
        document_test::expectPoint(p2, c.v.x * 100, c.v.y * 100, c.v.z * 100);
        // The plane is changed without being switched on, unlike the origin and gaze point
        // commands below.
        EXPECT_FALSE(views.called("setDrawingPlaneDrawing")) << c.id;
        EXPECT_EQ(host->repainted.back(), &mainView);
    }
}

TEST_F(NavigationCommandsTest, OriginCommandShowsThePlaneAndKeepsTheOrientationShownOnScreen) {
    mainView.drawingPlane = Qx3DTriangle({1, 1, 1}, {101, 1, 1}, {1, 101, 1});
    host->turning = true;
    // The stored plane lies in XY with edges of 100, while the one on screen is turned and has
    // edges of 10. The result must take its edges from the plane on screen, since the plane is
    // turning with the view.
    host->shown = Qx3DTriangle({1, 1, 1}, {1, 1, 11}, {1, 11, 1});
    Qx3DTMatrix shifted;
    setIdentityMatrix(shifted);
    // Moves the user system's origin to x = 5. The plane's origin lands there, and the shown edges
    // (0, 0, 10) and (0, 10, 0) give the corners (5, 0, 10) and (5, 10, 0).
    shifted(0, 3) = 5;
    document->addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"系", shifted));
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    views.clearCalls();
    ASSERT_TRUE(run(33104));
    EXPECT_TRUE(views.called("setDrawingPlaneDrawing"));
    EXPECT_TRUE(views.drawingPlaneShown);
    const Qx3DTriangle& plane = mainView.getDrawingPlane();
    document_test::expectPoint(plane.getVertex0(), 5, 0, 0);
    document_test::expectPoint(plane.getVertex1(), 5, 0, 10);
    document_test::expectPoint(plane.getVertex2(), 5, 10, 0);
}

TEST_F(NavigationCommandsTest, GazePointCommandMovesThePlaneToTheCameraCentre) {
    mainView.drawingPlane = Qx3DTriangle({0, 0, 0}, {100, 0, 0}, {0, 100, 0});
    // The sphere's centre becomes the camera centre. The plane is only shifted there, so its
    // corner at (100, 0, 0) ends at (103, 4, 5) and the edges keep their length and direction.
    mainView.camera().setViewRangeBySphere(Qx3DPoint(3, 4, 5), 10, true);
    ASSERT_TRUE(run(33089));
    const Qx3DTriangle& plane = mainView.getDrawingPlane();
    document_test::expectPoint(plane.getVertex0(), 3, 4, 5, 1e-9);
    document_test::expectPoint(plane.getVertex1(), 103, 4, 5, 1e-9);
    EXPECT_TRUE(views.drawingPlaneShown);
}

TEST_F(NavigationCommandsTest, TurningWithTheViewMarksTheSceneAndIsTicked) {
    // Cleared first, so the mark checked at the end can only come from the command.
    document->clearSceneChanged();
    ASSERT_TRUE(run(32827));
    EXPECT_TRUE(host->turning);
    EXPECT_TRUE(state(32827).checked);
    EXPECT_TRUE(document->isSceneChanged());
}

// ---- The 3D cursor ----------------------------------------------------------------------

QxCursorPlacement navCursorSample() {
    // The three angles and the three sizes all differ and none is zero, so a swapped axis, a lost
    // sign or an exchanged size changes the result.
    QxCursorPlacement cursor;
    cursor.centre = Qx3DPoint(4, -2, 7);
    cursor.angles[0] = 0.3;
    cursor.angles[1] = -0.7;
    cursor.angles[2] = 1.1;
    cursor.sizes[0] = 2;
    cursor.sizes[1] = 5;
    cursor.sizes[2] = 11;
    return cursor;
}

// Returns the world direction of the cursor's axis k, which is column k of its rotation matrix.
// The angles are in radians, about X, Y and Z in that order.
Qx3DPoint navAxisOf(const QxCursorPlacement& cursor, int k) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, cursor.angles[0], cursor.angles[1], cursor.angles[2]);
    return Qx3DPoint(m(0, k), m(1, k), m(2, k));
}

TEST(NavigationCursorTurns, RepeatingATurnReturnsToTheFirstAxesAndSizes) {
    // The second number is how many runs bring the cursor back: 3 for the cyclic exchange of the
    // axes, 4 for the quarter turn and 2 for the half turn.
    const std::pair<int, int> cases[] = {{33031, 3}, {33035, 4}, {33034, 2}};
    for (const auto& [id, times] : cases) {
        QxCursorPlacement cursor = navCursorSample();
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(turnCursorAxes(id, cursor));
            // Before the last run at least one axis must differ from the start, which makes the
            // count exact. Without this, a turn that does nothing would pass.
            if (i + 1 < times) {
                bool moved = false;
                for (int k = 0; k < 3; ++k)
                    moved = moved || !(navAxisOf(cursor, k) - navAxisOf(navCursorSample(), k)).isZero();
                EXPECT_TRUE(moved) << id;
            }
        }
        const QxCursorPlacement start = navCursorSample();
        for (int k = 0; k < 3; ++k) {
            // Axes are compared instead of angles, because different angle triples can describe
            // the same orientation.
            document_test::expectPoint(navAxisOf(cursor, k), navAxisOf(start, k).x,
                                       navAxisOf(start, k).y, navAxisOf(start, k).z, 1e-9);
            EXPECT_DOUBLE_EQ(cursor.sizes[k], start.sizes[k]) << id;
        }
    }
}

TEST(NavigationCursorTurns, OneTurnRelabelsAxesButKeepsTheBoxInTheWorld) {
    struct Case {
        int id;
        int newX;  // old axis index (sign) of the new X
        int newY;
        int newZ;
    };
    // +1 … +3 the old X … Z, negative the opposite direction.
    const Case cases[] = {{33031, 3, 1, 2}, {33034, 1, -2, -3}, {33035, 2, -1, 3}};
    for (const Case& c : cases) {
        const QxCursorPlacement start = navCursorSample();
        // Turns a copy, so the axes and sizes before the turn remain available for the comparison.
        QxCursorPlacement cursor = start;
        ASSERT_TRUE(turnCursorAxes(c.id, cursor));
        const int mapping[3] = {c.newX, c.newY, c.newZ};
        for (int k = 0; k < 3; ++k) {
            // Turns the signed label into an index: -2 means the opposite of the old Y, so the
            // index is 1 and the sign -1.
            const int old = std::abs(mapping[k]) - 1;
            const double sign = mapping[k] > 0 ? 1.0 : -1.0;
            const Qx3DPoint expected = navAxisOf(start, old) * sign;
            document_test::expectPoint(navAxisOf(cursor, k), expected.x, expected.y, expected.z,
                                       1e-9);
            // Sizes move with their axes but carry no sign. With sizes 2, 5 and 11, the turn 33031
            // gives 11, 2, 5 and 33035 gives 5, 2, 11.
            EXPECT_DOUBLE_EQ(cursor.sizes[k], start.sizes[old]) << c.id;
        }
        double before[6];
        double after[6];
        // Only the labels of the axes change, so the box in the world must come out the same
        // before and after.
        cursorFitBox(start, before);
        cursorFitBox(cursor, after);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(before[k], after[k], 1e-9) << c.id;
    }
}

TEST_F(NavigationCommandsTest, CursorTurnShowsTheCursorAndRedraws) {
    views.cursorVisible = false;
    const double size[3] = {1, 2, 3};
    views.set3DCursorSize(size);
    ASSERT_TRUE(run(33035));
    EXPECT_TRUE(views.cursorVisible);
    // The first two sizes are exchanged, 1 and 2 becoming 2 and 1, which is the 33035 row of the
    // table above applied through the command.
    EXPECT_DOUBLE_EQ(views.cursorSize[0], 2);
    EXPECT_DOUBLE_EQ(views.cursorSize[1], 1);
    EXPECT_TRUE(views.called("redraw"));
}

TEST_F(NavigationCommandsTest, InitialPlacementInAUserSystemFollowsItsOriginAndAxes) {
    // The centre is given in the user system's coordinates. The quarter turn takes (1, 0, 0) to
    // (0, 1, 0), and the system's origin at x = 5 shifts it to the expected (5, 1, 0).
    getApplicationOptions().initialCursorCenter[0] = 1;
    getApplicationOptions().initialCursorCenter[1] = 0;
    getApplicationOptions().initialCursorCenter[2] = 0;
    getApplicationOptions().initialCursorSize[0] = 3;
    // A system at (5, 0, 0) turned a quarter turn about Z.
    Qx3DTMatrix system;
    makeRotationMatrix(system, 0, 0, std::numbers::pi / 2);
    system(0, 3) = 5;
    document->addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"系", system));
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    views.cursorVisible = false;
    ASSERT_TRUE(run(33105));
    EXPECT_TRUE(views.cursorVisible);
    document_test::expectPoint(Qx3DPoint(views.cursorCentre[0], views.cursorCentre[1],
                                         views.cursorCentre[2]),
                               5, 1, 0, 1e-9);
    // The manager's order z, x, y has to be put back into x, y, z before navAxisOf can use the
    // angles. The cursor's X axis must then point along the world's Y, as the system's does, and
    // its Z must stay upright.
    QxCursorPlacement placed;
    // Stored about z, x and y.
    placed.angles[0] = views.cursorAngles[1];
    placed.angles[1] = views.cursorAngles[2];
    placed.angles[2] = views.cursorAngles[0];
    document_test::expectPoint(navAxisOf(placed, 0), 0, 1, 0, 1e-9);
    document_test::expectPoint(navAxisOf(placed, 2), 0, 0, 1, 1e-9);
    EXPECT_DOUBLE_EQ(views.cursorSize[0], 3);
}

} // namespace
