#include "operations/QxMoveFiguresHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxRotationDrag.h"

namespace {
constexpr int moveHandlerIdleCursor = 154;
constexpr int moveHandlerDragCursor = 155;
} // namespace

QxMoveFiguresHandler::QxMoveFiguresHandler(QxViewManagerServices& views)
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

QxMoveFiguresHandler::~QxMoveFiguresHandler() {
    if (moving_ || rotating_) {
        moving_ = rotating_ = false;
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

void QxMoveFiguresHandler::setFigures(const std::vector<int>& indices) {
    form_.setFigures(indices);
    manipulator_->origin = form_.centrePoint();
    views_.addOverlayDrawer(manipulator_.get());
}

void QxMoveFiguresHandler::updateManipulator() {
    manipulator_->origin = form_.centrePoint();
    views_.redraw(false);
}

void QxMoveFiguresHandler::pickCentre(const QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p{0, 0, 0};
    Qx3DPoint normal{0, 0, 1};
    int figure = -1;
    int part = 0;
    if (view.get3DPointByMouse(p, normal, figure, part, point.x, point.y))
        form_.pickCentre(p);
}

void QxMoveFiguresHandler::beginMove(const QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    QxDrawingLock lock(&views_);
    form_.beginFiguresChange();
    pressedHandle_ = manipulator_->highlightedPart;
    moving_ = true;
    view.updateViewCursor();
    view.captureMouse();
    form_.beginMoveDrag();
}

void QxMoveFiguresHandler::beginRotation(const QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    previousPoint_ = point;
    QxDrawingLock lock(&views_);
    form_.beginFiguresChange();
    rotating_ = true;
    view.updateViewCursor();
    view.captureMouse();
    startRotation_ = form_.appliedRotation();
}

void QxMoveFiguresHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (moving_ || rotating_)
        return;
    if (form_.pickingCentre()) {
        pickCentre(point, view);
        return;
    }
    if (!form_.rightDragRotates && view.isShiftDown())
        beginRotation(point, view);
    else
        beginMove(point, view);
}

void QxMoveFiguresHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (moving_ || rotating_)
        return;
    if (form_.rightDragRotates) {
        if (form_.pickingCentre())
            pickCentre(point, view);
        else
            beginRotation(point, view);
        return;
    }
    form_.move = {0, 0, 0};
    form_.zeroMove();
    form_.rotationDegrees = {0, 0, 0};
    form_.zeroRotation();
}

void QxMoveFiguresHandler::rotationStep(const QxMousePoint& point, QxInteractionView& view) {
    {
        QxDrawingLock lock(&views_);
        const int handle = manipulator_->highlightedPart;
        const Qx3DPoint angles = rotationDragAngles(view, handle, pressPoint_, point,
                                                    previousPoint_, form_.centrePoint(),
                                                    startRotation_);
        form_.rotateByDrag(angles);
        if (handle == QxAxisManipulator::noPart && view.rotationRestriction == 14)
            startRotation_ = angles;
        previousPoint_ = point;
    }
    views_.redraw(false);
}

void QxMoveFiguresHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (moving_) {
        {
            QxDrawingLock lock(&views_);
            form_.moveByDrag(view, point.x - pressPoint_.x, point.y - pressPoint_.y,
                             pressedHandle_);
            manipulator_->origin = form_.centrePoint();
        }
        views_.redraw(false);
        return;
    }
    if (rotating_) {
        rotationStep(point, view);
        return;
    }
    if (form_.pickingCentre())
        return;
    int part = QxAxisManipulator::noPart;
    manipulator_->hitTest(point, view, part);
    if (part != manipulator_->highlightedPart) {
        manipulator_->highlightedPart = part;
        views_.drawOverlaysNow();
    }
}

void QxMoveFiguresHandler::endDrag(QxInteractionView& view) {
    if (!moving_ && !rotating_)
        return;
    moving_ = false;
    rotating_ = false;
    {
        QxDrawingLock lock(&views_);
        form_.endFiguresChange();
    }
    views_.redraw(false);
    view.releaseMouseCapture();
}

void QxMoveFiguresHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) { endDrag(view); }

void QxMoveFiguresHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) { endDrag(view); }

void QxMoveFiguresHandler::onCaptureLost(QxInteractionView& view) { endDrag(view); }

void QxMoveFiguresHandler::onAnimationFrameChanging() { views_.resetToDefaultInteraction(); }

void QxMoveFiguresHandler::getHelpText(std::u16string& text) { text = form_.helpText(); }

int QxMoveFiguresHandler::getCursor() {
    if (form_.pickingCentre())
        return placementCursorId;
    return moving_ || rotating_ ? moveHandlerDragCursor : moveHandlerIdleCursor;
}
