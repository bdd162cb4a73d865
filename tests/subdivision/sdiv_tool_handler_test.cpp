// The crease and cusp handlers driven like the views drive them, against a
// fake view side and a scripted dialog: drags with their rubber band and
// pick regions, the dialog's buttons, undo refreshes, the lost capture and
// what ending the tool leaves behind.
#include "figures/core/QxUndoRecord.h"
#include "subdivision/QxSDivCreaseHandler.h"
#include "subdivision/QxSDivCuspHandler.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/figures/figure_test_support.h"
#include "tests/interaction/scripted_view.h"
#include "tests/subdivision/sdiv_tool_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The handlers only pass the view through to the view side.
class TestView : public QxScriptedView {
public:
    // The fake view side tells views apart by address, so two instances are enough to stage a
    // press in one view and a repaint in another.
    explicit TestView(int viewId) : id(viewId) {}
    int id;
};

namespace {

using sdivtest::creaseOf;
using sdivtest::makeSurface;
using sdivtest::markerOfEdge;

// Records every request of the handlers and answers picks from a script.
class FakeViews : public QxSDivToolViews {
public:
    // Copies the list but only borrows the drawers, so clearing it later empties the list and
    // deletes nothing.
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) override {
        temporary = drawers;
    }
    void clearTemporaryDrawers() override { temporary.clear(); }
    void addHandleDrawer(QxDrawer* drawer) override { handles.push_back(drawer); }
    void clearHandleDrawers() override { handles.clear(); }
    void redraw() override { ++redraws; }
    void redrawDrawers(const std::vector<QxDrawer*>&) override { ++redraws; }
    void activateUndoFloor() override { floorActive = true; }
    void deactivateUndoFloor() override { floorActive = false; }
    void enableUndoHistory(bool enable) override { historyEnabled = enable; }
    // Takes ownership: the raw pointer goes straight into a unique_ptr. Nothing is run here, so
    // tests call undo and redo on the record themselves.
    void addUndoRecord(QxUndoRecord* record) override { history.emplace_back(record); }

    void captureMouse(QxInteractionView& view) override { captured = &view; }
    void releaseMouse(QxInteractionView& view) override {
        // The release has to name the view that holds the capture, so a handler that mixes up two
        // views fails here.
        EXPECT_EQ(captured, &view);
        captured = nullptr;
    }
    std::uint64_t addRubberBand(QxInteractionView& view, int x0, int y0, int x1, int y1) override {
        EXPECT_EQ(band, 0u) << "the old band goes first";
        // Handles count up from 1 and are not reused, which leaves 0 to mean that no band is up.
        // The first band gets 1 and its replacement gets 2.
        band = ++lastBand;
        bandView = &view;
        bandCorners = {x0, y0, x1, y1};
        return band;
    }
    void removeRubberBand(QxInteractionView& view, std::uint64_t handle) override {
        // Handle and view must both match the band that is up. Removing the same band twice fails
        // too, because band is 0 after the first removal.
        EXPECT_EQ(handle, band);
        EXPECT_EQ(&view, bandView);
        band = 0;
        bandView = nullptr;
    }
    std::vector<std::int32_t> pickTemporaryDrawers(QxInteractionView& view,
                                                   const QxSDivPickRegion& region) override {
        // The flag records which kind of drawer was asked for; the scripted answer is the same
        // either way.
        return pick(view, region, false);
    }
    std::vector<std::int32_t> pickHandleDrawers(QxInteractionView& view,
                                                const QxSDivPickRegion& region) override {
        return pick(view, region, true);
    }
    bool isAddToSelectionKeyDown() override { return addKey; }
    // Only counts the request and leaves the handler alive, so the callback that asked can return
    // normally. The test destroys the handler afterwards.
    void endTool() override { ++endRequests; }

    std::vector<QxDrawer*> temporary;
    std::vector<QxDrawer*> handles;
    std::vector<std::unique_ptr<QxUndoRecord>> history;
    int redraws = 0;
    bool floorActive = false;
    bool historyEnabled = true;
    QxInteractionView* captured = nullptr;
    std::uint64_t band = 0;
    std::uint64_t lastBand = 0;
    QxInteractionView* bandView = nullptr;
    std::array<int, 4> bandCorners{};
    // The next pick's answer, and what was asked.
    std::vector<std::int32_t> hits;
    // Empty until the first pick, so a test can prove that none took place. A test that has
    // already picked must reset it first.
    std::optional<QxSDivPickRegion> pickedRegion;
    QxInteractionView* pickedView = nullptr;
    bool pickedHandles = false;
    bool addKey = false;
    int endRequests = 0;

private:
    std::vector<std::int32_t> pick(QxInteractionView& view, const QxSDivPickRegion& region,
                                   bool handleDrawers) {
        // The region is recorded but does not filter the hits, and the hits are not used up: the
        // same script answers later picks until the test changes it.
        pickedRegion = region;
        pickedView = &view;
        pickedHandles = handleDrawers;
        return hits;
    }
};

// The dialog as the handlers see it; the test presses its buttons.
struct DialogState {
    // Stays set when the dialog closes, unlike open and actions, so it tells whether the opener of
    // SetUp ever ran.
    std::optional<QxSDivToolKind> kind;
    QxSDivToolDialogActions actions;
    bool open = false;
    // Both flags start enabled, so finding them off after construction shows that the handler
    // itself switched them off.
    bool setOn = true;
    bool clearOn = true;
};

// Writes through to a DialogState it does not own, so the test can still read the flags after the
// dialog is gone. The state has to outlive the dialog.
class SdivToolHandlerScriptedDialog : public QxSDivToolDialog {
public:
    explicit SdivToolHandlerScriptedDialog(DialogState& state) : state_(state) { state_.open = true; }
    ~SdivToolHandlerScriptedDialog() override {
        // The stored actions go with the dialog, so a test cannot press a button of a closed one
        // by way of old callbacks.
        state_.open = false;
        state_.actions = {};
    }
    void enableButtons(bool setButton, bool clearButton) override {
        state_.setOn = setButton;
        state_.clearOn = clearButton;
    }

private:
    DialogState& state_;
};

class SDivToolHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener must be in place before a handler is constructed, since the tests expect the
        // dialog right after construction. Kind and actions are stored first; the dialog's
        // constructor touches only the open flag and so keeps them.
        setSDivToolDialogOpener([this](QxSDivToolKind kind, QxSDivToolDialogActions actions) {
            dialog.kind = kind;
            dialog.actions = std::move(actions);
            return std::make_unique<SdivToolHandlerScriptedDialog>(dialog);
        });
        // Figure 0 is the strip with 6 vertices and 7 edges, figure 1 the cube with 8 vertices and
        // 12 edges. The counts and indices in the tests rest on this order.
        doc.figures.push_back(makeSurface(sdivtest::stripPositions(), sdivtest::stripFaces()));
        doc.figures.push_back(makeSurface(sdivtest::cubePositions(), sdivtest::cubeFaces()));
    }
    // The installed opener captures this fixture, so it must not stay behind when the fixture is
    // destroyed.
    void TearDown() override { setSDivToolDialogOpener(nullptr); }

    QxSDivSurfaceFigure& figure(std::size_t i) {
        // The cast is unchecked and holds because SetUp adds nothing but subdivision surfaces.
        return *static_cast<QxSDivSurfaceFigure*>(doc.figures[i]);
    }
    std::u16string lastRecordName() const {
        std::u16string name;
        // With no history the name stays empty, so a comparison with a record name fails instead
        // of reading back() of an empty vector.
        if (!views.history.empty())
            views.history.back()->getName(name);
        return name;
    }

    CoreTestDocument doc;
    // Declared after doc, so the undo records held in its history are destroyed before the
    // document.
    FakeViews views;
    DialogState dialog;
    TestView viewA{1};
    TestView viewB{2};
};

// A press at one point, moves, and a release at the last point.
template <class Handler>
void leftDrag(Handler& handler, QxInteractionView& view, std::vector<QxMousePoint> points) {
    // Needs at least one point. The loop below also moves to the press point itself, so a single
    // point gives a press, a move of zero length and a release.
    handler.onLButtonDown(points.front(), view);
    for (QxMousePoint& p : points)
        handler.onMouseMove(p, view);
    handler.onLButtonUp(points.back(), view);
}

TEST_F(SDivToolHandlerTest, CreaseDragSelectsEdgesAndTheDialogCreasesThem) {
    auto handler = std::make_unique<QxSDivCreaseHandler>(doc, views);
    EXPECT_EQ(QxSDivCreaseHandler::mode, 68);
    ASSERT_EQ(dialog.kind, QxSDivToolKind::crease);
    // While the tool runs the floor is active, and the history stays off until the first edit;
    // both are checked again after the handler is gone.
    EXPECT_TRUE(views.floorActive);
    EXPECT_FALSE(views.historyEnabled);
    EXPECT_FALSE(dialog.setOn);
    EXPECT_FALSE(dialog.clearOn);
    EXPECT_FALSE(handler->isUndoAllowed());
    EXPECT_EQ(handler->getCursor(), arrowCursorId);
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, QxSDivCreaseTool::helpText);

    handler->addFigures({0, 1});
    QxSDivCreaseTool& tool = handler->getTool();
    // One marker per edge: the strip's two quads have 8 sides, of which the shared edge 1-4 counts
    // once, giving 7, and the cube adds 12.
    EXPECT_EQ(views.temporary.size(), 7u + 12u);
    // The number found here serves twice: as the hit a pick reports and as the index into
    // getMarkers().
    const int shared = markerOfEdge(tool, &figure(0), 1, 4);
    const int cubeEdge = markerOfEdge(tool, &figure(1), 0, 1);
    ASSERT_GE(shared, 0);
    ASSERT_GE(cubeEdge, 0);

    // Press, drag with the band following, release: the pick covers the drag.
    QxMousePoint down{10, 10};
    handler->onLButtonDown(down, viewA);
    EXPECT_EQ(views.captured, &viewA);
    QxMousePoint move{30, 25};
    handler->onMouseMove(move, viewA);
    EXPECT_EQ(views.bandCorners, (std::array<int, 4>{10, 10, 30, 25}));
    // The second move has to remove the first band before adding its own, or the check in
    // addRubberBand fails. The start corner stays at the press point.
    QxMousePoint to{40, 50};
    handler->onMouseMove(to, viewA);
    EXPECT_EQ(views.bandCorners, (std::array<int, 4>{10, 10, 40, 50}));
    // The script must be set before the release, because that is when the handler picks.
    views.hits = {shared, cubeEdge};
    handler->onLButtonUp(to, viewA);
    ASSERT_TRUE(views.pickedRegion.has_value());
    EXPECT_FALSE(views.pickedHandles);
    EXPECT_EQ(views.pickedView, &viewA);
    // From (10, 10) to (40, 50) the region is 30 wide and 40 high, with its centre at (25, 30).
    // The size is the drag's own, not a minimum.
    EXPECT_EQ(views.pickedRegion->centreX, 25);
    EXPECT_EQ(views.pickedRegion->centreY, 30);
    EXPECT_EQ(views.pickedRegion->width, 30);
    EXPECT_EQ(views.pickedRegion->height, 40);
    EXPECT_EQ(views.band, 0u);
    EXPECT_EQ(views.captured, nullptr);
    EXPECT_TRUE(tool.getMarkers()[static_cast<std::size_t>(shared)]->selected);
    // The selected edges are not creased yet, so there is something to set and nothing to clear.
    EXPECT_TRUE(dialog.setOn);
    EXPECT_FALSE(dialog.clearOn);

    // One press: one history entry over both figures, twins creased.
    dialog.actions.set();
    ASSERT_EQ(views.history.size(), 1u);
    EXPECT_EQ(lastRecordName(), QxSDivCreaseTool::setRecordName);
    EXPECT_TRUE(views.historyEnabled) << "the first edit enables the history";
    // The first quad runs from 1 to 4 and the second from 4 to 1, so the two look-ups cover both
    // directions of the shared edge.
    EXPECT_TRUE(creaseOf(figure(0), 1, 4));
    EXPECT_TRUE(creaseOf(figure(0), 4, 1));
    EXPECT_TRUE(creaseOf(figure(1), 0, 1));
    EXPECT_FALSE(dialog.setOn);
    EXPECT_TRUE(dialog.clearOn);

    // Undo through the history, then the handler refreshes the buttons.
    ASSERT_TRUE(views.history.back()->undo());
    EXPECT_FALSE(creaseOf(figure(0), 1, 4));
    handler->onAfterUndo();
    EXPECT_TRUE(dialog.setOn);
    EXPECT_FALSE(dialog.clearOn);
    ASSERT_TRUE(views.history.back()->redo());
    handler->onAfterRedo();
    EXPECT_FALSE(dialog.setOn);
    EXPECT_TRUE(dialog.clearOn);

    // A right click deselects only its nearest-region hits with the smaller
    // minimum, and the clear button uncreases what stays selected.
    views.hits = {cubeEdge};
    QxMousePoint click{100, 100};
    handler->onRButtonDown(click, viewB);
    handler->onRButtonUp(click, viewB);
    EXPECT_EQ(views.pickedRegion->width, QxSDivCreaseTool::deselectMinimum);
    EXPECT_FALSE(tool.getMarkers()[static_cast<std::size_t>(cubeEdge)]->selected);
    EXPECT_TRUE(tool.getMarkers()[static_cast<std::size_t>(shared)]->selected);
    // Only the strip's edge is still selected, so the cube's edge keeps its crease.
    dialog.actions.clear();
    EXPECT_EQ(lastRecordName(), QxSDivCreaseTool::clearRecordName);
    EXPECT_FALSE(creaseOf(figure(0), 1, 4));
    EXPECT_TRUE(creaseOf(figure(1), 0, 1));

    // "閉じる" asks the view manager to end the tool, which deletes the
    // handler: the views and the history are as before the tool.
    dialog.actions.close();
    EXPECT_EQ(views.endRequests, 1);
    // Destroying the handler is what closes the dialog and restores the views, so the checks below
    // have to come after it.
    handler.reset();
    EXPECT_FALSE(dialog.open);
    EXPECT_TRUE(views.temporary.empty());
    EXPECT_FALSE(views.floorActive);
    EXPECT_TRUE(views.historyEnabled);
}

TEST_F(SDivToolHandlerTest, CreaseClickAddsWithShiftAndKeepsTheNearestHit) {
    QxSDivCreaseHandler handler(doc, views);
    handler.addFigures({0});
    const QxSDivCreaseTool& tool = handler.getTool();
    // The order of the hits matters: 3 comes first and counts as the nearest.
    views.hits = {3, 5};
    // The pointer moves by only 2 by 3 pixels, so the region is widened to the minimum in both
    // directions and the gesture counts as a click.
    leftDrag(handler, viewA, {{50, 50}, {52, 53}});
    EXPECT_EQ(views.pickedRegion->width, QxSDivCreaseTool::selectMinimum);
    EXPECT_EQ(views.pickedRegion->height, QxSDivCreaseTool::selectMinimum);
    EXPECT_TRUE(tool.getMarkers()[3]->selected);
    EXPECT_FALSE(tool.getMarkers()[5]->selected) << "a click keeps only the nearest";

    views.addKey = true;
    views.hits = {1};
    leftDrag(handler, viewA, {{10, 10}});
    EXPECT_TRUE(tool.getMarkers()[3]->selected);
    EXPECT_TRUE(tool.getMarkers()[1]->selected);

    // Empty space keeps the selection; without Shift a hit replaces it.
    views.addKey = false;
    // Marker 3 has to survive this click although the add key is up, since nothing was hit.
    views.hits = {};
    leftDrag(handler, viewA, {{200, 200}});
    EXPECT_TRUE(tool.getMarkers()[3]->selected);
    views.hits = {6};
    leftDrag(handler, viewA, {{10, 10}});
    EXPECT_FALSE(tool.getMarkers()[3]->selected);
    EXPECT_TRUE(tool.getMarkers()[6]->selected);
}

TEST_F(SDivToolHandlerTest, BandStaysInItsViewAndALostCaptureCancels) {
    QxSDivCreaseHandler handler(doc, views);
    handler.addFigures({0});
    QxMousePoint down{10, 10};
    QxMousePoint move{60, 60};
    handler.onLButtonDown(down, viewA);
    handler.onMouseMove(move, viewA);
    ASSERT_NE(views.band, 0u);
    handler.onViewRepainted(viewA);
    EXPECT_NE(views.band, 0u) << "its own view keeps the band";
    // A repaint of another view takes the band away but does not end the drag, so the next move
    // puts a band up again.
    handler.onViewRepainted(viewB);
    EXPECT_EQ(views.band, 0u);
    handler.onMouseMove(move, viewA);
    ASSERT_NE(views.band, 0u);

    // A second press during the drag starts nothing new.
    QxMousePoint other{30, 30};
    // If this press were accepted, the drag start would jump from 10 to 30.
    handler.onRButtonDown(other, viewA);
    EXPECT_EQ(handler.getTool().getDragStartX(), 10);

    handler.onCaptureLost(viewA);
    EXPECT_EQ(views.band, 0u);
    EXPECT_FALSE(handler.getTool().isDragging());
    // The script offers a hit on purpose: if the late release still picked, marker 0 would end up
    // selected.
    views.hits = {0};
    handler.onLButtonUp(move, viewA);
    EXPECT_FALSE(views.pickedRegion.has_value()) << "no drag, no pick";
    EXPECT_FALSE(handler.getTool().getMarkers()[0]->selected);
}

TEST_F(SDivToolHandlerTest, CuspDragSelectsHandlesAndTheDialogMakesCusps) {
    auto handler = std::make_unique<QxSDivCuspHandler>(doc, views);
    EXPECT_EQ(QxSDivCuspHandler::mode, 69);
    ASSERT_EQ(dialog.kind, QxSDivToolKind::cusp);
    std::u16string help;
    handler->getHelpText(help);
    EXPECT_EQ(help, QxSDivCuspTool::helpText);
    handler->addFigures({0, 1});
    // One handle per vertex, 6 for the strip and 8 for the cube.
    EXPECT_EQ(views.handles.size(), 6u + 8u);

    // A click picks the handles in at least 10 x 10 pixels.
    views.hits = {1, 7};
    leftDrag(*handler, viewA, {{20, 20}, {23, 21}});
    ASSERT_TRUE(views.pickedRegion.has_value());
    EXPECT_TRUE(views.pickedHandles);
    EXPECT_EQ(views.pickedRegion->width, QxSDivCuspTool::pickMinimum);
    EXPECT_EQ(views.pickedRegion->height, QxSDivCuspTool::pickMinimum);
    EXPECT_EQ(handler->getTool().getSelection(), (std::vector<std::int32_t>{1, 7}));
    EXPECT_EQ(views.band, 0u);
    EXPECT_EQ(views.captured, nullptr);
    EXPECT_TRUE(dialog.setOn);
    EXPECT_FALSE(dialog.clearOn);

    dialog.actions.set();
    EXPECT_EQ(lastRecordName(), QxSDivCuspTool::setRecordName);
    EXPECT_TRUE(figure(0).controlMesh()->vertices[1]->cusp);
    EXPECT_TRUE(figure(1).controlMesh()->vertices[1]->cusp);
    EXPECT_FALSE(dialog.setOn);
    EXPECT_TRUE(dialog.clearOn);

    // A right drag (its release forwarded to the left one) deselects.
    views.hits = {7};
    QxMousePoint down{5, 5};
    QxMousePoint up{40, 30};
    handler->onRButtonDown(down, viewB);
    handler->onMouseMove(up, viewB);
    EXPECT_EQ(views.bandCorners, (std::array<int, 4>{5, 5, 40, 30}));
    handler->onRButtonUp(up, viewB);
    EXPECT_EQ(views.pickedView, &viewB);
    EXPECT_EQ(handler->getTool().getSelection(), std::vector<std::int32_t>{1});
    // Handle 7 has left the selection, so only the strip's vertex loses its cusp and the cube's
    // stays.
    dialog.actions.clear();
    EXPECT_EQ(lastRecordName(), QxSDivCuspTool::clearRecordName);
    EXPECT_FALSE(figure(0).controlMesh()->vertices[1]->cusp);
    EXPECT_TRUE(figure(1).controlMesh()->vertices[1]->cusp);

    // This takes back the clearing, so the one selected vertex is a cusp again and only clearing
    // makes sense.
    ASSERT_TRUE(views.history.back()->undo());
    handler->onAfterUndo();
    EXPECT_FALSE(dialog.setOn);
    EXPECT_TRUE(dialog.clearOn);

    // A lost capture ends the drag without a pick.
    views.pickedRegion.reset();
    handler->onLButtonDown(down, viewA);
    handler->onMouseMove(up, viewA);
    handler->onCaptureLost(viewA);
    EXPECT_EQ(views.band, 0u);
    handler->onLButtonUp(up, viewA);
    EXPECT_FALSE(views.pickedRegion.has_value());

    handler.reset();
    EXPECT_FALSE(dialog.open);
    EXPECT_TRUE(views.handles.empty());
    EXPECT_FALSE(views.floorActive);
    EXPECT_TRUE(views.historyEnabled);
}

TEST_F(SDivToolHandlerTest, WithoutADialogOpenerTheToolsStillWork) {
    // Replaces the opener from SetUp before the handler exists, so dialog.kind stays empty to the
    // end.
    setSDivToolDialogOpener(nullptr);
    QxSDivCreaseHandler crease(doc, views);
    EXPECT_FALSE(crease.hasDialog());
    crease.addFigures({0});
    views.hits = {2};
    leftDrag(crease, viewA, {{1, 1}});
    // The tool works out its button state itself, so it can be read without a dialog.
    EXPECT_TRUE(crease.getTool().isSetEnabled());
    EXPECT_FALSE(dialog.kind.has_value());
}

} // namespace
