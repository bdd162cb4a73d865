#include "operations/QxRotateFiguresHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxRotationDrag.h"

namespace {
constexpr int rotateHandlerIdleCursor = 154;
constexpr int rotateHandlerDragCursor = 155;
} // namespace

QxRotateFiguresHandler::QxRotateFiguresHandler(QxViewManagerServices& views)
    : views_(views), form_(*views.document(), views),
      manipulator_(std::make_unique<QxAxisManipulator>(views.getMainInteractionView())) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.centreMoved = [this] { updateManipulator(); };
    form_.valuesChanged = [this] {
        if (window_)
            window_->showFormValues();
    };
    form_.helpChanged = [&views] { views.showInteractionHelp(); };
    manipulator_->visible = true;
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxRotateFiguresHandler::~QxRotateFiguresHandler() {
    if (dragging_) {
        dragging_ = false;
        QxDrawingLock lock(&views_);
        form_.endFiguresChange();
    }
    form_.centreMoved = nullptr;
    form_.helpChanged = nullptr;
    form_.commit();
    form_.valuesChanged = nullptr;
    window_.reset();
    views_.clearOverlayDrawers();
    manipulator_.reset();
    views_.redraw(false);
}

void QxRotateFiguresHandler::setFigures(const std::vector<int>& indices) {
    form_.setFigures(indices);
    manipulator_->origin = form_.centre;
    views_.addOverlayDrawer(manipulator_.get());
}

void QxRotateFiguresHandler::updateManipulator() {
    manipulator_->origin = form_.centre;
    views_.redraw(false);
}

void QxRotateFiguresHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    if (form_.pickingCentre()) {
        Qx3DPoint p{0, 0, 0};
        Qx3DPoint normal{0, 0, 1};
        int figure = -1;
        int part = 0;
        if (view.get3DPointByMouse(p, normal, figure, part, point.x, point.y))
            form_.pickCentre(p);
        return;
    }
    pressPoint_ = point;
    QxDrawingLock lock(&views_);
    form_.beginFiguresChange();
    dragging_ = true;
    view.updateViewCursor();
    view.captureMouse();
    startRotation_ = form_.appliedRotation();
    previousPoint_ = point;
}

void QxRotateFiguresHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_) {
        if (form_.pickingCentre())
            return;
        int part = QxAxisManipulator::noPart;
        manipulator_->hitTest(point, view, part);
        if (part != manipulator_->highlightedPart) {
            manipulator_->highlightedPart = part;
            views_.drawOverlaysNow();
        }
        return;
    }
    {
        QxDrawingLock lock(&views_);
        const int handle = manipulator_->highlightedPart;
        const Qx3DPoint angles = rotationDragAngles(view, handle, pressPoint_, point,
                                                    previousPoint_, form_.centre, startRotation_);
        form_.rotateByDrag(angles);
        if (handle == QxAxisManipulator::noPart && view.rotationRestriction == 14)
            startRotation_ = angles;
        previousPoint_ = point;
    }
    views_.redraw(false);
}

void QxRotateFiguresHandler::endDrag(QxInteractionView& view) {
    if (!dragging_)
        return;
    dragging_ = false;
    {
        QxDrawingLock lock(&views_);
        form_.endFiguresChange();
    }
    views_.redraw(false);
    view.releaseMouseCapture();
}

void QxRotateFiguresHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) { endDrag(view); }

void QxRotateFiguresHandler::onCaptureLost(QxInteractionView& view) { endDrag(view); }

void QxRotateFiguresHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (dragging_)
        return;
    form_.zero();
}

void QxRotateFiguresHandler::onAnimationFrameChanging() { views_.resetToDefaultInteraction(); }

void QxRotateFiguresHandler::getHelpText(std::u16string& text) { text = form_.helpText(); }

int QxRotateFiguresHandler::getCursor() {
    if (form_.pickingCentre())
        return placementCursorId;
    return dragging_ ? rotateHandlerDragCursor : rotateHandlerIdleCursor;
}
