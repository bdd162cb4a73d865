#include "operations/QxScaleFiguresHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxOperationTargets.h"

namespace {
constexpr std::uint32_t scaleArrowWhite = 0xFFFFFF;
constexpr int scaleCommandId = 32837;
} // namespace

QxScaleFiguresHandler::QxScaleFiguresHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()), form_(*views.document(), views) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.helpChanged = [&views] { views.showInteractionHelp(); };
    form_.updateManipulator = [this] { updateManipulator(); };
    form_.modeChanged = [this] {
        showArrow(form_.directional);
        updateManipulator();
    };
    manipulator_ = std::make_unique<QxAxisManipulator>(views.getMainInteractionView());
    markerMaterial_.reset(document_.getMaterialByColor(scaleArrowWhite, false, false));
    marker_ = std::make_unique<QxPointMarkerDrawer>(
        Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)), 0, markerMaterial_.get());
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    form_.showValues = [this] {
        if (window_)
            window_->showFormValues();
    };
}

QxScaleFiguresHandler::~QxScaleFiguresHandler() {
    form_.showValues = nullptr;
    form_.updateManipulator = nullptr;
    form_.modeChanged = nullptr;
    form_.helpChanged = nullptr;
    form_.commit();
    window_.reset();
    views_.clearOverlayDrawers();
    if (arrowShown_)
        views_.removeTemporaryDrawer(marker_.get());
    views_.redraw(false);
}

void QxScaleFiguresHandler::setFigures(const std::vector<int>& indices) {
    form_.setFigures(indices);
    manipulator_->origin = form_.manipulatorOrigin();
    views_.addOverlayDrawer(manipulator_.get());
    if (form_.directional) {
        showArrow(true);
        updateDirectionArrow();
    }
}

void QxScaleFiguresHandler::showArrow(bool on) {
    if (on == arrowShown_)
        return;
    if (on)
        views_.addTemporaryDrawer(marker_.get());
    else
        views_.removeTemporaryDrawer(marker_.get());
    arrowShown_ = on;
}

void QxScaleFiguresHandler::updateDirectionArrow() {
    marker_->setSegment(Qx3DSegment(form_.arrowStart(), form_.arrowEnd()));
    manipulator_->origin = form_.manipulatorOrigin();
    views_.redrawMovingFigures({marker_.get()});
}

void QxScaleFiguresHandler::updateManipulator() {
    if (form_.directional) {
        updateDirectionArrow();
        return;
    }
    manipulator_->origin = form_.manipulatorOrigin();
    views_.redraw(false);
}

void QxScaleFiguresHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    if (!form_.specifyCentre) {
        dragging_ = true;
        pressPoint_ = point;
        for (int k = 0; k < 3; ++k)
            startScale_[k] = form_.appliedScale[k];
        view.captureMouse();
        form_.beginFiguresChange();
        return;
    }
    Qx3DPoint world;
    Qx3DPoint normal;
    int figure = -1;
    int part = 0;
    if (!view.get3DPointByMouse(world, normal, figure, part, point.x, point.y))
        return;
    const Qx3DPoint ucs = document_.worldToUcs(world);
    manipulator_->origin = ucs;
    views_.redraw(false);
    form_.setCentre(ucs);
}

void QxScaleFiguresHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_) {
        if (form_.specifyCentre)
            return;
        int part = QxAxisManipulator::noPart;
        manipulator_->hitTest(point, view, part);
        if (part != manipulator_->highlightedPart) {
            manipulator_->highlightedPart = part;
            views_.drawOverlaysNow();
        }
        return;
    }
    const int restriction = view.moveRestriction;
    if (manipulator_->highlightedPart != QxAxisManipulator::noPart)
        view.moveRestriction = manipulator_->highlightedPart;
    Qx3DPoint movement;
    view.get3DVectorByMouseMove(movement, point.x - pressPoint_.x, point.y - pressPoint_.y,
                                document_.ucsToWorld(form_.centrePoint));
    view.moveRestriction = restriction;
    form_.dragTo(document_.worldToUcsVector(movement), startScale_);
    if (!form_.directional) {
        manipulator_->origin = form_.manipulatorOrigin();
        views_.redraw(false);
    }
}

void QxScaleFiguresHandler::endDrag(QxInteractionView& view) {
    if (!dragging_)
        return;
    dragging_ = false;
    form_.endFiguresChange();
    view.releaseMouseCapture();
}

void QxScaleFiguresHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view);
}

void QxScaleFiguresHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (dragging_)
        return;
    form_.resetToNeutral();
}

void QxScaleFiguresHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view);
}

void QxScaleFiguresHandler::onCaptureLost(QxInteractionView& view) {
    endDrag(view);
}

void QxScaleFiguresHandler::onAnimationFrameChanging() {
    views_.resetToDefaultInteraction();
}

void QxScaleFiguresHandler::getHelpText(std::u16string& text) {
    text = form_.helpText();
}

int QxScaleFiguresHandler::getCursor() {
    if (form_.specifyCentre)
        return placementCursorId;
    if (form_.directional)
        return arrowCursorId;
    return scaleCursorId;
}

void startScaleFigures(CMy3DViewDoc& document, QxViewManagerServices& views) {
    if (views.currentInteractionMode() == QxScaleFiguresHandler::mode) {
        views.resetToDefaultInteraction();
        return;
    }
    std::vector<int> indices;
    if (!selectMovableFigures(document, views, scaleCommandId, u"拡大/縮小", indices))
        return;
    QxViewManagerServices* manager = &views;
    views.startInteraction(QxScaleFiguresHandler::mode,
                           [manager, indices]() -> std::unique_ptr<QxInteractionHandler> {
                               auto handler = std::make_unique<QxScaleFiguresHandler>(*manager);
                               handler->setFigures(indices);
                               return handler;
                           });
}
