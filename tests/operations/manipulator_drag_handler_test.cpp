// The shared drag frame of the live operations: steps measured from the
// press under the manipulator part pressed, the view's restriction kept,
// picks instead of drags, and every way a drag ends closing the figures'
// change exactly once — in a probe handler and in Move, Rotate and Scale.

#include "interaction/QxAxisManipulator.h"
#include "operations/QxManipulatorDragHandler.h"
#include "operations/QxMoveFiguresHandler.h"
#include "operations/QxRotateFiguresHandler.h"
#include "operations/QxScaleFiguresHandler.h"
#include "tests/operations/motion_test_support.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// What the frame asked of a probe; it outlives the probe.
struct DragFrameTally {
    int begins = 0;
    int ends = 0;
    // Stays 0 while a drag runs and after it ends. Only the end of the whole operation raises it,
    // so a test can tell a closed drag from a committed operation.
    int commits = 0;
};

// Records what the frame asks of a handler.
class DragFrameProbe : public QxManipulatorDragHandler {
public:
    DragFrameProbe(QxViewManagerServices& views, DragFrameTally& tally)
        : QxManipulatorDragHandler(views), tally_(tally) {
        showManipulator({0, 0, 0});
    }
    // Finishing belongs here and not in a base destructor: once this body is left, virtual calls
    // no longer reach the probe's overrides, and the last end and commit would go uncounted.
    ~DragFrameProbe() override { finishOperation(); }

    // Answers pickingPoint(), so a test can switch a running probe between dragging and picking.
    bool picking = false;
    std::vector<QxDragStep> steps;
    std::vector<Qx3DPoint> picked;

private:
    void beginFiguresChange() override { ++tally_.begins; }
    void endFiguresChange() override { ++tally_.ends; }
    // Keeps the step, then asks for its drag vector only so that the view's vectorFunction runs.
    // The restriction test reads the view from inside that call, and the vector itself is dropped.
    void dragStep(const QxDragStep& step, QxInteractionView& view) override {
        steps.push_back(step);
        dragVector(step, view, {0, 0, 0});
    }
    bool pickingPoint() const override { return picking; }
    void pointPicked(const Qx3DPoint& world) override { picked.push_back(world); }
    void commitOperation() override { ++tally_.commits; }

    // Written to even while the probe is being destroyed, so the tally has to live longer than the
    // handler.
    DragFrameTally& tally_;
};

// A point figure that counts its change brackets.
class DragFrameCountingPoint : public QxPointFigure {
public:
    using QxPointFigure::QxPointFigure;
    // Counts the call and passes it on, so the figure behaves as usual. Every bracket is counted,
    // whichever code opens it.
    void beginChange() override {
        ++begins;
        QxPointFigure::beginChange();
    }
    void endChange() override {
        ++ends;
        QxPointFigure::endChange();
    }
    int begins = 0;
    int ends = 0;
};

class ManipulatorDragHandlerTest : public MotionFixture {
protected:
    // Starts a fresh probe with zeroed counts and routes the view's capture to it. End the
    // previous operation first, or its closing calls land in the new counts. The reference is good
    // only until the operation ends, because the view manager holds the handler.
    DragFrameProbe& startProbe() {
        tally = {};
        views.startInteraction(
            99, [this] { return std::make_unique<DragFrameProbe>(views, tally); });
        auto* probe = dynamic_cast<DragFrameProbe*>(views.handler);
        EXPECT_NE(probe, nullptr);
        view.routeCaptureTo(*probe);
        return *probe;
    }
    // Call this before the test body returns. The probe writes to tally as it dies, and tally
    // belongs to this class, so it is already gone when the MotionFixture destructor ends a
    // leftover operation.
    void endOperation() {
        // Cleared first, so that no capture callback reaches a handler that is going away.
        view.onCaptureReleased = nullptr;
        views.resetToDefaultInteraction();
    }

    DragFrameTally tally;
};

TEST_F(ManipulatorDragHandlerTest, StepsMeasureFromThePressUnderThePartPressed) {
    DragFrameProbe& probe = startProbe();
    probe.manipulator().highlightedPart = QxAxisManipulator::axisY;
    QxMousePoint press{100, 100};
    QxMousePoint first{110, 120};
    QxMousePoint second{130, 90};
    probe.onLButtonDown(press, view);
    ASSERT_TRUE(probe.dragging());
    // The highlight cannot change the running drag.
    probe.manipulator().highlightedPart = QxAxisManipulator::axisZ;
    probe.onMouseMove(first, view);
    probe.onMouseMove(second, view);
    ASSERT_EQ(probe.steps.size(), 2u);
    // Both steps count from the press at (100, 100). The second gives 130 - 100 = 30 and 90 - 100
    // = -10; counted from the move before, it would give 20 and -30.
    EXPECT_EQ(probe.steps[0].dx(), 10);
    EXPECT_EQ(probe.steps[0].dy(), 20);
    EXPECT_EQ(probe.steps[1].dx(), 30);
    EXPECT_EQ(probe.steps[1].dy(), -10);
    // The last mouse position travels along with each step, for a handler that needs the increment
    // instead of the total.
    EXPECT_EQ(probe.steps[1].previous, first);
    EXPECT_EQ(probe.steps[1].handle, QxAxisManipulator::axisY);
    // The drag is still running here, so the lock is balanced within each step and not held from
    // press to release.
    EXPECT_EQ(views.lockDepth, 0);
    endOperation();
}

struct DragFrameRestrictionCase {
    const char* name;
    int part;
    int restrictionSeen;
};

TEST_F(ManipulatorDragHandlerTest, ThePartPressedRestrictsTheMovementOnlyDuringTheStep) {
    const DragFrameRestrictionCase cases[] = {
        {"no part: the view's own", QxAxisManipulator::noPart, 3},
        {"axis X", QxAxisManipulator::axisX, QxAxisManipulator::axisX},
        {"plane ZX", QxAxisManipulator::planeZX, QxAxisManipulator::planeZX},
    };
    for (const DragFrameRestrictionCase& c : cases) {
        DragFrameProbe& probe = startProbe();
        view.moveRestriction = 3;
        // Marks that the view was never asked for a vector. Without it, a step that skipped the
        // call could pass with the value of an earlier case.
        int seen = -100;
        // Captures the local seen by reference, which is why vectorFunction is emptied again
        // before the pass ends.
        view.vectorFunction = [&](int, int, const Qx3DPoint&) {
            seen = view.moveRestriction;
            return Qx3DPoint(0, 0, 0);
        };
        probe.manipulator().highlightedPart = c.part;
        QxMousePoint press{10, 10};
        QxMousePoint to{20, 10};
        probe.onLButtonDown(press, view);
        probe.onMouseMove(to, view);
        EXPECT_EQ(seen, c.restrictionSeen) << c.name;
        // Read before the button is released: the view gets its own restriction back after the
        // step, not at the end of the drag.
        EXPECT_EQ(view.moveRestriction, 3) << c.name;
        probe.onLButtonUp(to, view);
        view.vectorFunction = nullptr;
        endOperation();
    }
}

TEST_F(ManipulatorDragHandlerTest, APressWhilePickingPicksAndStartsNoDrag) {
    DragFrameProbe& probe = startProbe();
    probe.picking = true;
    QxScriptedView::PointAnswer hit;
    hit.point = {1, 2, 3};
    QxScriptedView::PointAnswer miss;
    miss.found = false;
    // Answers are used in order, one for each press: the first press finds (1, 2, 3), the second
    // finds nothing and must not report a point.
    view.pointAnswers = {hit, miss};
    QxMousePoint at{50, 60};
    probe.onLButtonDown(at, view);
    probe.onLButtonDown(at, view);
    EXPECT_FALSE(probe.dragging());
    // A pick takes no mouse capture and opens no figure change, so there is nothing to close
    // afterwards.
    EXPECT_FALSE(view.captured);
    EXPECT_EQ(tally.begins, 0);
    ASSERT_EQ(probe.picked.size(), 1u);
    motion_test::expectNear(probe.picked[0], {1, 2, 3});
    // No highlight follows the mouse while picking.
    probe.manipulator().highlightedPart = QxAxisManipulator::axisX;
    // Starting the probe may already have drawn overlays, so the count is compared with its value
    // before the move.
    const int overlaysBefore = views.count("drawOverlaysNow");
    probe.onMouseMove(at, view);
    EXPECT_EQ(probe.manipulator().highlightedPart, QxAxisManipulator::axisX);
    EXPECT_EQ(views.count("drawOverlaysNow"), overlaysBefore);
    endOperation();
}

enum class DragFrameEnd { release, captureLost, operationEnd };

struct DragFrameEndCase {
    const char* name;
    DragFrameEnd end;
};

const DragFrameEndCase dragFrameEnds[] = {
    {"button released", DragFrameEnd::release},
    {"capture lost", DragFrameEnd::captureLost},
    {"operation ended mid-drag", DragFrameEnd::operationEnd},
};

// Does nothing for operationEnd. The drag then stays open, and the caller's endOperation() has to
// close it.
void dragFrameFinish(QxInteractionHandler& handler, QxScriptedView& view, DragFrameEnd end,
                     QxMousePoint at) {
    if (end == DragFrameEnd::release)
        handler.onLButtonUp(at, view);
    else if (end == DragFrameEnd::captureLost)
        view.releaseMouseCapture(); // reported back as a lost capture
}

TEST_F(ManipulatorDragHandlerTest, EveryEndOfADragClosesTheChangeOnceAndCommitsOnce) {
    for (const DragFrameEndCase& c : dragFrameEnds) {
        DragFrameProbe& probe = startProbe();
        QxMousePoint press{100, 100};
        QxMousePoint to{120, 100};
        probe.onLButtonDown(press, view);
        probe.onMouseMove(to, view);
        dragFrameFinish(probe, view, c.end, to);
        // With operationEnd the drag is still open at this point, so these checks hold only for
        // the other two ends.
        if (c.end != DragFrameEnd::operationEnd) {
            EXPECT_FALSE(probe.dragging()) << c.name;
            EXPECT_FALSE(view.captured) << c.name;
            EXPECT_EQ(tally.ends, 1) << c.name;
            // Ending a drag closes the figures' change but commits nothing, so further drags can
            // follow in the same operation.
            EXPECT_EQ(tally.commits, 0) << c.name;
        }
        endOperation();
        EXPECT_EQ(tally.begins, 1) << c.name;
        // Still 1 after the operation has ended: a change already closed by the release or the
        // lost capture is not closed again, and one left open is closed now.
        EXPECT_EQ(tally.ends, 1) << c.name;
        EXPECT_EQ(tally.commits, 1) << c.name;
        EXPECT_EQ(views.lockDepth, 0) << c.name;
        EXPECT_TRUE(views.overlayDrawers.empty()) << c.name;
    }
}

struct DragFrameOperationCase {
    const char* name;
    int mode;
    // Builds the handler with its figures already set, since startInteraction() takes it as it is.
    // The common base type lets one table hold three handler classes.
    std::function<std::unique_ptr<QxInteractionHandler>(QxViewManagerServices&, int figure)> make;
};

TEST_F(ManipulatorDragHandlerTest, MoveRotateAndScaleCloseTheFiguresChangeHoweverADragEnds) {
    const DragFrameOperationCase operations[] = {
        {"move", QxMoveFiguresHandler::mode,
         [](QxViewManagerServices& v, int figure) {
             auto handler = std::make_unique<QxMoveFiguresHandler>(v);
             handler->setFigures({figure});
             return std::unique_ptr<QxInteractionHandler>(std::move(handler));
         }},
        {"rotate", QxRotateFiguresHandler::mode,
         [](QxViewManagerServices& v, int figure) {
             auto handler = std::make_unique<QxRotateFiguresHandler>(v);
             handler->setFigures({figure});
             return std::unique_ptr<QxInteractionHandler>(std::move(handler));
         }},
        {"scale", QxScaleFiguresHandler::mode,
         [](QxViewManagerServices& v, int figure) {
             auto handler = std::make_unique<QxScaleFiguresHandler>(v);
             handler->setFigures({figure});
             return std::unique_ptr<QxInteractionHandler>(std::move(handler));
         }},
    };
    for (const DragFrameOperationCase& operation : operations) {
        for (const DragFrameEndCase& c : dragFrameEnds) {
            // The document takes the figure over, so the pointer can still be read for its
            // counters after the operation has ended.
            auto* point = new DragFrameCountingPoint(Qx3DPoint(1, 2, 0));
            document->addFigure(point);
            point->select(true);
            // Figures of earlier passes stay in the document, so the new one is found at the end
            // of the list and not at a fixed index.
            const int index = static_cast<int>(document->getFigureList().size()) - 1;
            views.startInteraction(operation.mode, [&] { return operation.make(views, index); });
            ASSERT_NE(views.handler, nullptr) << operation.name;
            view.routeCaptureTo(*views.handler);
            QxMousePoint press{500, 500};
            QxMousePoint to{530, 470};
            views.handler->onLButtonDown(press, view);
            views.handler->onMouseMove(to, view);
            dragFrameFinish(*views.handler, view, c.end, to);
            endOperation();
            // An operation may bracket its figures more than once, for instance outside the drag,
            // so only a minimum and the balance of begins and ends are required, unlike the exact
            // 1 of the probe.
            EXPECT_GE(point->begins, 1) << operation.name << ", " << c.name;
            EXPECT_EQ(point->begins, point->ends) << operation.name << ", " << c.name;
            EXPECT_EQ(views.lockDepth, 0) << operation.name << ", " << c.name;
            // Each pass begins with an empty history, free of records from the operation before.
            document->undoHistory().clearUndoRecords();
        }
    }
}

} // namespace
