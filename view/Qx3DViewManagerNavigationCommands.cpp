// The view manager's side of the camera, placement, drawing-plane and
// 3D-cursor commands: the navigation host over the real editing views, and
// the reset of zoom and pan.

#include "view/Qx3DViewManager.h"

#include "view/Qx3DView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxGLViewEngine.h"
#include "view/QxNavigationCommands.h"
#include "view/QxNavigationHost.h"
#include "view/QxToolWindows.h"

#include <memory>

namespace {

// Keeps no state of its own: every call goes straight to the manager or to a view's live fields.
// Calls that take a view act on that view, while the plane, eye and angle calls act on the main
// view and, without one, do nothing or answer false, zero or a default plane.
class QxViewManagerNavigationHost : public QxNavigationHost {
public:
    explicit QxViewManagerNavigationHost(Qx3DViewManager& manager) : manager_(manager) {}

    QxViewManagerServices& services() override { return manager_; }

    QxPlacementReferences placement(QxInteractionView& view) override {
        QxPlacementReferences r;
        // A view that is not a Qx3DView leaves the references as constructed, and setPlacement()
        // ignores such a view too.
        if (Qx3DView* v = asView(view)) {
            r.onFigure = v->snapOnFigures;
            r.figureMode = v->figureSnapKind;
            r.onPlane = v->snapOnPlane;
            r.planeMode = v->gridSnap;
            r.onCursor = v->snapOn3DCursor;
            r.cursorMode = v->cursorSnapMode;
        }
        return r;
    }
    // Overwrites all six settings at once, so a caller changing just one should start from what
    // placement() returned.
    void setPlacement(QxInteractionView& view, const QxPlacementReferences& r) override {
        if (Qx3DView* v = asView(view)) {
            v->snapOnFigures = r.onFigure;
            v->figureSnapKind = r.figureMode;
            v->snapOnPlane = r.onPlane;
            v->gridSnap = r.planeMode;
            v->snapOn3DCursor = r.onCursor;
            v->cursorSnapMode = r.cursorMode;
        }
    }
    double gridSpacing(QxInteractionView& view) override {
        Qx3DView* v = asView(view);
        return v != nullptr ? v->getGridSpacing() : 0.0;
    }
    int gridLineCount(QxInteractionView& view) override {
        Qx3DView* v = asView(view);
        return v != nullptr ? v->getGridLineCount() : 0;
    }
    // A negative spacing keeps the current one: with a spacing of 5, (-1, 20) sets 5 and 20. Zero
    // is not negative and is passed on as given.
    void setGrid(QxInteractionView& view, double spacing, int lineCount) override {
        if (Qx3DView* v = asView(view))
            v->setGrid(spacing < 0.0 ? v->getGridSpacing() : spacing, lineCount);
    }
    void repaint(QxInteractionView& view) override { view.redrawNow(); }

    bool planeTurnsWithView() override {
        Qx3DView* main = manager_.getMainView();
        return main != nullptr && main->planeParallelToScreen;
    }
    void setPlaneTurnsWithView(bool on) override {
        if (Qx3DView* main = manager_.getMainView())
            main->planeParallelToScreen = on;
    }
    // Returned by value, so changing the result does not move the view's plane.
    Qx3DTriangle shownPlane() override {
        Qx3DView* main = manager_.getMainView();
        return main != nullptr ? main->workingPlane : Qx3DTriangle();
    }
    bool eyeFixed() override {
        Qx3DView* main = manager_.getMainView();
        return main != nullptr && main->eyeFixed;
    }
    void setEyeFixed(bool on) override {
        if (Qx3DView* main = manager_.getMainView())
            main->eyeFixed = on;
    }
    void lookFromStandardDirection(int commandId) override {
        Qx3DView* main = manager_.getMainView();
        if (main == nullptr)
            return;
        // An id other than these three leaves the direction as it is.
        if (commandId == 33090)
            main->setFrontView();
        else if (commandId == 33091)
            main->setSideView();
        else if (commandId == 33092)
            main->setTopView();
    }
    // All three angles are written even without a main view, so the caller need not initialise the
    // array.
    void mainViewAngles(double angles[3]) override {
        Qx3DView* main = manager_.getMainView();
        angles[0] = main != nullptr ? main->viewAngle1 : 0.0;
        angles[1] = main != nullptr ? main->viewAngle2 : 0.0;
        angles[2] = main != nullptr ? main->viewAngle3 : 0.0;
    }

    void resetZoomAndPan() override { manager_.resetZoomAndPan(); }
    void clearPendingFit() override { manager_.fitPending = false; }
    // Unlike resetZoomAndPan(), requests no redraw itself.
    void setDefaultViewRanges() override {
        for (const auto& view : manager_.views())
            if (view != nullptr && view->engine != nullptr)
                view->engine->setDefaultViewRange(true);
    }
    void showNewEyePosition(int index) override {
        if (QxEyePositionListWindow* list = manager_.toolWindows().eyePositionList) {
            // The list is refreshed first so that the index is applied to the updated rows, the
            // new position included.
            list->updateList();
            list->selectOnly(index);
        }
    }

private:
    // The pointer form of the cast gives null for another kind of view instead of throwing, hence
    // the null tests in the callers.
    static Qx3DView* asView(QxInteractionView& view) { return dynamic_cast<Qx3DView*>(&view); }

    Qx3DViewManager& manager_;
};

} // namespace

// Tests only that an engine exists, not that it has a context. The single redraw follows the loop,
// so every view is already reset when the first is drawn, and it covers the camera windows as
// well.
void Qx3DViewManager::resetZoomAndPan() {
    for (const auto& view : viewList)
        if (view != nullptr && view->engine != nullptr)
            view->engine->setZoomAndPan(1.0, 0.0, 0.0);
    redraw(false);
}

void registerViewNavigationCommands(Qx3DViewManager& manager, QxCommandRegistry& registry) {
    // The host is shared but holds the manager by reference, so the manager must outlive whatever
    // keeps the host.
    registerNavigationCommands(registry, std::make_shared<QxViewManagerNavigationHost>(manager));
}
