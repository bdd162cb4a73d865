// The view manager's construction, its four editing views and its reach into
// the companion windows.

#include "view/Qx3DViewManager.h"
#include "render/window/QxRenderWnd.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DCursorDrawer.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxCoordinateAxesDrawer.h"
#include "view/QxGLViewEngine.h"

#include <QEvent>
#include <QRubberBand>

#include <algorithm>
#include <utility>

namespace {

// The New command of the File menu.
constexpr int newDocumentCommand = 57600;
// One view / four views (menu 表示 > 編集画面).
constexpr int toggleFourViewsCommand = 33240;

QxInitialViewState makeInitialState(int viewType, double a1, double a2, double a3) {
    QxInitialViewState state;
    state.viewType = viewType;
    state.zoom = 1.0;
    state.angles[0] = a1;
    state.angles[1] = a2;
    state.angles[2] = a3;
    return state;
}

} // namespace

Qx3DViewManager::Qx3DViewManager(CMy3DViewDoc* document, QWidget* parent)
    : QWidget(parent), doc(document) {
    // Views 0..3 show, in the four-view layout, the types 4, 6, 3 and 0.
    initialViewStates[0] = makeInitialState(4, 0, -90, -90);
    initialViewStates[1] = makeInitialState(6, 0, -45, -45);
    initialViewStates[2] = makeInitialState(3, 0, 0, -90);
    initialViewStates[3] = makeInitialState(0, 0, 0, 0);
    std::fill(std::begin(splitRatios), std::end(splitRatios), 0.5f);

    for (auto& tracker : splitterTrackers) {
        tracker = std::make_unique<QRubberBand>(QRubberBand::Line, this);
        tracker->hide();
    }
    // Mouse moves without a button set the splitter cursors.
    setMouseTracking(true);

    installDefaultInteraction();
    createDisplayDrawers();

    QxCommand toggle;
    toggle.id = toggleFourViewsCommand;
    toggle.menuText = u"ー面図/四面図の切り替え";
    toggle.prompt = u"編集画面のー面図/四面図表示を切り替えます。";
    toggle.handler = [this] { onToggleFourViews(); };
    commands().add(std::move(toggle));
}

Qx3DViewManager::~Qx3DViewManager() {
    // The render window renders from the views and holds the settings kept
    // here: it goes first (waiting for a render still running).
    renderWindowOwner.reset();
    // The operation may still reach the views; the views' drawing threads may
    // still draw the drawers: end them in that order.
    currentOperation.reset();
    viewList.clear();
    activeView = nullptr;
    // Camera windows draw the document's figures on their own threads: they
    // go with the views, not with their panes.
    const std::vector<QxCameraFrame*> cameras = cameraWindows;
    cameraWindows.clear();
    for (QxCameraFrame* frame : cameras)
        delete frame;
    axesDrawer.reset();
    cursorDrawer.reset();
    if (doc != nullptr && doc->viewManager() == this) {
        doc->setViewManager(nullptr);
    }
}

void Qx3DViewManager::createViews() {
    if (!viewList.empty()) {
        return;
    }
    const QRect client = rect();
    for (int i = 0; i < 4; ++i) {
        auto view = std::make_unique<Qx3DView>(this, this);
        view->setWindowTitle(QStringLiteral("3DView"));
        // Hidden explicitly, so showing the view manager later does not show it.
        view->hide();
        view->setGeometry(client);
        viewList.push_back(std::move(view));
    }
    for (int i = 0; i < 4; ++i) {
        applyInitialViewState(i);
    }
    layout = 1;
    setViewLayout(1);
    for (auto& view : viewList) {
        // The first draw-list rebuild fits every view to the scene.
        if (view->engine != nullptr) {
            view->engine->setDefaultViewRange(true);
        }
    }
    if (doc != nullptr) {
        doc->setViewManager(this);
    }
    setActiveView(getMainView());

    // The companion windows the main frame has already wired.
    Qx3DView* main = getMainView();
    if (tools.rotationAngles != nullptr) {
        tools.rotationAngles->setAngles(main->viewAngle1, main->viewAngle2, main->viewAngle3);
    }
    if (tools.eyePositionList != nullptr) {
        tools.eyePositionList->updateList();
    }
    if (tools.groupList != nullptr) {
        tools.groupList->rebuildTree();
    }
    if (tools.materialEditor != nullptr) {
        tools.materialEditor->showMaterial(nullptr);
    }
    if (tools.materialList != nullptr) {
        tools.materialList->updateList();
    }
    if (tools.textureList != nullptr) {
        tools.textureList->updateList();
    }    // A camera window in every camera pane the frame restored.
    createCameraWindowsInPanes();
}

void Qx3DViewManager::applyInitialViewState(int index) {
    if (index < 0 || index >= static_cast<int>(viewList.size())) {
        return;
    }
    Qx3DView& view = *viewList[static_cast<std::size_t>(index)];
    const QxInitialViewState& state = initialViewStates[static_cast<std::size_t>(index)];
    // The engine exists from the view's construction; its GL context waits for
    // the view's first show.
    if (view.engine != nullptr) {
        const double* b = state.box;
        view.engine->setViewRangeByBox(b[3], b[4], b[5], b[0], b[1], b[2]);
        view.engine->setZoomAndPan(state.zoom, 0.0, 0.0);
        view.engine->setViewAngles(state.angles[0], state.angles[1], state.angles[2]);
    }
    view.viewAngle1 = state.angles[0];
    view.viewAngle2 = state.angles[1];
    view.viewAngle3 = state.angles[2];
    view.viewType = state.viewType;
    if (view.engine != nullptr) {
        view.engine->setAxisIndicatorShown(state.viewType == 6);
    }
    view.resetCameraForViewType();
    view.update();
}

void Qx3DViewManager::setMaxCameraWindows(int n) {
    const std::size_t keep = static_cast<std::size_t>(std::max(n, 0));
    if (keep < cameraWindows.size()) {
        // The frame's list is emptied and given its first panes back; the
        // windows and the panes from position `keep` on are destroyed, each
        // window before the pane that may hold it.
        std::vector<QWidget*> panes;
        if (cameraPanesSource)
            panes = cameraPanesSource();
        if (cameraPanesClear)
            cameraPanesClear();
        for (std::size_t i = 0; i < panes.size() && i < keep; ++i)
            if (cameraPaneAppend)
                cameraPaneAppend(panes[i]);
        const std::vector<QxCameraFrame*> surplus(
            cameraWindows.begin() + static_cast<std::ptrdiff_t>(keep), cameraWindows.end());
        cameraWindows.resize(keep);
        for (QxCameraFrame* frame : surplus)
            delete frame;
        for (std::size_t i = keep; i < panes.size(); ++i)
            delete panes[i];
    }
    maxCameraWindows = n;
}

bool Qx3DViewManager::isFramePaneVisible(int n) const {
    return framePaneVisibility ? framePaneVisibility(n) : false;
}

bool Qx3DViewManager::placeFramePane(int n, int width, int height) {
    return framePanePlacement ? framePanePlacement(n, width, height) : false;
}

Qx3DView* Qx3DViewManager::getMainView() {
    if (viewList.size() < 2) {
        return viewList.empty() ? nullptr : viewList.front().get();
    }
    const bool secondView = layout == 1 || layout == 3 || layout == 4;
    return viewList[secondView ? 1 : 0].get();
}

Qx3DView* Qx3DViewManager::getActiveView() {
    return activeView;
}

void Qx3DViewManager::setActiveView(Qx3DView* view) {
    activeView = view;
    // The red frame follows the active view.
    update();
}

std::vector<Qx3DView*> Qx3DViewManager::getEditingViews() {
    std::vector<Qx3DView*> result;
    result.reserve(viewList.size());
    for (auto& view : viewList) {
        result.push_back(view.get());
    }
    return result;
}

// ---- Companion windows ----

int Qx3DViewManager::selectedMaterialListIndex() const {
    if (tools.materialList == nullptr || !tools.materialList->isShown()) {
        return -1;
    }
    return tools.materialList->selectedIndex();
}

QxMaterial* Qx3DViewManager::materialInEditor() const {
    return tools.materialEditor != nullptr ? tools.materialEditor->material() : nullptr;
}

void Qx3DViewManager::showMaterialInEditor(QxMaterial* material) {
    if (tools.materialEditor != nullptr) {
        tools.materialEditor->showMaterial(material);
    }
}

void Qx3DViewManager::refreshMaterialEditor() {
    if (tools.materialEditor != nullptr) {
        tools.materialEditor->refresh();
    }
}

void Qx3DViewManager::refreshMaterialPreviews() {
    if (tools.materialEditor != nullptr) {
        tools.materialEditor->refreshPreviews();
    }
}

void Qx3DViewManager::notifyAnimationPositionChanged() {
    if (tools.animation != nullptr) {
        tools.animation->animationPositionChanged();
    }
}

void Qx3DViewManager::clearAnimationWindow() {
    if (tools.animation != nullptr) {
        tools.animation->clear();
    }
}

void Qx3DViewManager::clearRenderObjects() {
    if (renderWnd != nullptr)
        renderWnd->clearBackgroundEffects();
}

QxAnimationWindowServices* Qx3DViewManager::getAnimationWindow() {
    return tools.animation;
}

void Qx3DViewManager::fitMiniCameraWindows() {
    for (QxCameraFrameView* view : cameraViews())
        view->fitToFigures();
}

void Qx3DViewManager::postNewDocumentCommand() {
    postCommand(newDocumentCommand);
}

void Qx3DViewManager::postCommand(int commandId) {
    if (commandPoster) {
        commandPoster(commandId);
    }
}

void Qx3DViewManager::moveAnimationCameraToCurrentFrame() {
    if (tools.animation != nullptr && tools.animation->isShown()) {
        tools.animation->moveCameraToCurrentFrame();
    }
}

void Qx3DViewManager::showMouseCoordinates(const std::u16string& x, const std::u16string& y,
                                           const std::u16string& z) {
    if (coordinateSink) {
        coordinateSink(x, y, z);
    }
}

// ---- Window events ----

void Qx3DViewManager::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Enabling again lays the views out afresh.
        resizeViews();
        break;
    case QEvent::ActivationChange:
        // Deactivation mid-drag takes the mouse grab away.
        if (splitterDrag != 0) {
            onSplitterCaptureLost();
        }
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
