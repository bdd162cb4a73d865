/*
 * Runs the extrusion from the selection to the finished figures. The constructor fills the form,
 * ties its callbacks to this object and finds the centre of the selection's box; mouse events then
 * change the form's vector, and the arrow, manipulator and option window are brought in line with
 * it. In drag mode the vector is pulled from the centre; in point mode two clicks set it, with a
 * rubber band between them. The form and the manipulator's origin use user coordinates, the arrow
 * world coordinates. extrude() ends the operation and destroys the handler.
 */
#include "operations/QxLinearExtrudeHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxPointList.h"
#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxOperationStart.h"
#include "operations/QxSweepHandlerSupport.h"

#include <algorithm>

QxLinearExtrudeHandler::QxLinearExtrudeHandler(QxViewManagerServices& views,
                                               std::vector<int> figureIndices)
    : views_(views), document_(*views.document()), figureIndices_(std::move(figureIndices)),
      form_(currentSystemOf(document_)) {
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    // The box below and the later extrusion use figureIndices_ as this call leaves it, so it has
    // to run first.
    if (keepSweptFigures(document_, figureIndices_))
        form_.capsDisabled = false;
    form_.extrude = [this] { extrude(); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.markerChanged = [this] { updateMarkerFromDialog(); };
    form_.cursorVector = [&views] {
        const Qx3DCursorState cursor = Qx3DCursorState::read(views);
        return cursorZAxis(cursor) * cursor.sizes[2];
    };
    form_.dragModeChanged = [this] {
        views_.showInteractionHelp();
        updateDragOverlay();
    };

    makeSweepArrow(document_, views_, arrowMaterial_, arrow_);

    // The selection's box in the current user coordinate system.
    const Qx3DTMatrix& toUser = document_.getCurrentUserCoordinateSystem().worldToSystem();
    // The limits start inverted so that the first box replaces them. Boxes spanning x 0 to 2 and 4
    // to 10 give a centre x of 5; with no figures the limits cancel out to 0.
    double boxMax[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double boxMin[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    for (const int index : figureIndices_) {
        double hi[3];
        double lo[3];
        list[static_cast<std::size_t>(index)]->getTransformedBoundingBox(hi[0], hi[1], hi[2], lo[0],
                                                                        lo[1], lo[2], toUser);
        for (int k = 0; k < 3; ++k) {
            boxMax[k] = std::max(boxMax[k], hi[k]);
            boxMin[k] = std::min(boxMin[k], lo[k]);
        }
    }
    centre_ = Qx3DPoint(0.5 * (boxMax[0] + boxMin[0]), 0.5 * (boxMax[1] + boxMin[1]),
                        0.5 * (boxMax[2] + boxMin[2]));
    manipulator_ = std::make_unique<QxAxisManipulator>(mainViewOf(views_));
    // The form may already hold a vector from the last accepted window, so the manipulator starts
    // at that vector's tip.
    manipulator_->origin = centre_ + QxFormCoordinates::toPoint(form_.vector);

    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxLinearExtrudeHandler::~QxLinearExtrudeHandler() {
    views_.clearTemporaryDrawers();
    band_.remove();
    // Runs however the operation ends, so a cancelled window also keeps its drag mode and collapse
    // state, but not a changed vector.
    form_.windowClosed();
    window_.reset();
    // The overlay list was given a plain pointer to the manipulator, so it is emptied before
    // manipulator_ is reset.
    views_.clearOverlayDrawers();
    arrow_.reset();
    arrowMaterial_.reset();
    manipulator_.reset();
    views_.redraw(false);
}

Qx3DPoint QxLinearExtrudeHandler::centreWorld() const { return document_.ucsToWorld(centre_); }

void QxLinearExtrudeHandler::updateMarkerFromDialog() {
    // Drag mode anchors the arrow at the selection's centre, point mode at the picked start, which
    // can lie anywhere.
    if (form_.dragMode) {
        manipulator_->origin = centre_ + QxFormCoordinates::toPoint(form_.vector);
        const Qx3DPoint c = centreWorld();
        arrow_->setSegment(Qx3DSegment(c, c + form_.vectorWorld()));
    } else {
        arrow_->setSegment(Qx3DSegment(form_.startPointWorld(), form_.endPointWorld()));
    }
    views_.redraw(false);
}

void QxLinearExtrudeHandler::updateDragOverlay() {
    band_.remove();
    if (form_.dragMode) {
        const Qx3DPoint c = centreWorld();
        arrow_->setSegment(Qx3DSegment(c, c + form_.vectorWorld()));
        manipulator_->origin = centre_ + QxFormCoordinates::toPoint(form_.vector);
        // Clearing before adding keeps the manipulator from being listed twice if it was already
        // an overlay.
        views_.clearOverlayDrawers();
        views_.addOverlayDrawer(manipulator_.get());
    } else {
        views_.clearOverlayDrawers();
    }
    views_.redraw(false);
}

void QxLinearExtrudeHandler::extrude() {
    band_.remove();
    QxLinearSweep sweep;
    sweep.vector = form_.vectorWorld();
    sweep.centre = centreWorld();
    // Clamped again because this method is public and can be reached without pressOk.
    sweep.divisions = QxLinearExtrudeForm::clampedDivisions(form_.divisions);
    sweep.scale = form_.scale;
    sweep.angleDegrees = form_.angle;
    sweep.topCap = form_.topCap;
    sweep.bottomCap = form_.bottomCap;
    linearExtrude(document_, figureIndices_, sweep);
    // The redraw comes before the reset below, after which no member can be used.
    views_.redraw(false);
    // Deletes this handler.
    views_.resetToDefaultInteraction();
}

void QxLinearExtrudeHandler::confirm() {
    // When this leads to extrude(), the handler is gone on return, so neither this method nor its
    // callers may touch members afterwards.
    confirmSweep(window_.get(), form_);
}

void QxLinearExtrudeHandler::startDrag(const QxMousePoint& point, QxInteractionView& view,
                                       bool setStart) {
    if (dragging_)
        return;
    pressPoint_ = point;
    // A left drag moves the start point to the centre, so a later switch to point mode finds it
    // there; a right drag leaves it as it was.
    if (setStart)
        form_.startPoint = centre_;
    // Stays fixed for the whole drag, in world coordinates, as the base to which dragStep adds the
    // mouse offset.
    dragStartVector_ = form_.vectorWorld();
    // Set before the cursor update because getCursor() chooses the closed hand from it.
    dragging_ = true;
    view.updateViewCursor();
    view.captureMouse();
}

void QxLinearExtrudeHandler::endDrag(QxInteractionView& view) {
    if (!dragging_)
        return;
    // Cleared before the release, so an onCaptureLost that arrives during it finds no drag and
    // does nothing.
    dragging_ = false;
    view.releaseMouseCapture();
    view.updateViewCursor();
}

void QxLinearExtrudeHandler::dragStep(const QxMousePoint& point, QxInteractionView& view) {
    const Qx3DPoint c = centreWorld();
    const int savedRestriction = view.moveRestriction;
    // The highlighted part replaces the view's own restriction for this one call. hover() does not
    // run during a drag, so the part stays the one found before the press.
    if (manipulator_->highlightedPart != QxAxisManipulator::noPart)
        view.moveRestriction = manipulator_->highlightedPart;
    Qx3DPoint delta(0, 0, 0);
    // The offset is measured from the press, not from the previous move, so steps do not pile up:
    // a base of (0, 0, 5) with offsets 2 and then 3 along Z gives 7 and then 8.
    view.get3DVectorByMouseMove(delta, point.x - pressPoint_.x, point.y - pressPoint_.y,
                                c + dragStartVector_);
    view.moveRestriction = savedRestriction;
    const Qx3DPoint vector = dragStartVector_ + delta;
    arrow_->setSegment(Qx3DSegment(c, c + vector));
    form_.setVectorFromWorld(vector);
    if (window_)
        window_->showFormValues();
    manipulator_->origin = document_.worldToUcs(c + vector);
    views_.redraw(false);
}

void QxLinearExtrudeHandler::hover(const QxMousePoint& point, QxInteractionView& view) {
    int part = QxAxisManipulator::noPart;
    if (!manipulator_->hitTest(point, view, part))
        part = QxAxisManipulator::noPart;
    // Returning early for an unchanged part spares the overlays a redraw on moves that alter
    // nothing.
    if (part == manipulator_->highlightedPart)
        return;
    manipulator_->highlightedPart = part;
    views_.drawOverlaysNow();
}

void QxLinearExtrudeHandler::clickPoint(const QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    Qx3DPoint world;
    // A failed pick leaves the form alone, so a start point already picked still waits for its
    // end.
    if (!pickSweepPoint(view, point, world))
        return;
    form_.pickPoint(world);
    if (window_)
        window_->showFormValues();
    // This holds only after the second click, when pickPoint has just set the vector. After the
    // first click the old arrow stays and onMouseMove draws the band.
    if (!form_.startPicked) {
        band_.remove();
        arrow_->setSegment(Qx3DSegment(form_.startPointWorld(), form_.endPointWorld()));
        views_.redrawFigures({arrow_.get()});
    }
}

void QxLinearExtrudeHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    if (form_.dragMode)
        startDrag(point, view, true);
    else
        clickPoint(point, view);
}

void QxLinearExtrudeHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    if (form_.dragMode) {
        startDrag(point, view, false);
    } else if (form_.startPicked) {
        // Only the pending start is dropped; the vector and the arrow keep their last values.
        form_.startPicked = false;
        band_.remove();
    }
}

void QxLinearExtrudeHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) { endDrag(view); }

void QxLinearExtrudeHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) { endDrag(view); }

void QxLinearExtrudeHandler::onCaptureLost(QxInteractionView& view) {
    // The capture is already gone, so there is nothing to release; the vector reached so far stays
    // in the form.
    if (dragging_) {
        dragging_ = false;
        view.updateViewCursor();
    }
}

void QxLinearExtrudeHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) { confirm(); }

void QxLinearExtrudeHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) { confirm(); }

void QxLinearExtrudeHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (form_.dragMode) {
        if (dragging_)
            dragStep(point, view);
        else
            hover(point, view);
        return;
    }
    if (dragging_ || !form_.startPicked)
        return;
    // The start is projected anew on each move, so the band still begins at the right pixel after
    // the view has changed.
    const auto [x, y] = screenPixel(view, form_.startPointWorld());
    band_.showLine(view, x, y, point.x, point.y);
}

void QxLinearExtrudeHandler::getHelpText(std::u16string& text) {
    if (form_.dragMode)
        text = u"ドラッグ：押し出す距離を指定します。";
    else
        text = u"左クリック：押し出しの始点と終点を指定します。右クリック：始点を解除します。";
}

int QxLinearExtrudeHandler::getCursor() {
    if (!form_.dragMode)
        return loadOperationCursor();
    return dragging_ ? closedHandCursorId : openHandCursorId;
}

bool startLinearExtrude(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    if (!startOperationOnFigures<QxLinearExtrudeHandler>(views, figureIndices))
        return false;
    // The constructor does not list the manipulator as an overlay, so that is done here once the
    // handler is current. With point mode remembered, this is skipped and the second click gives
    // the arrow its segment.
    auto* handler = dynamic_cast<QxLinearExtrudeHandler*>(views.currentInteractionHandler());
    if (handler != nullptr && handler->form().dragMode) {
        views.addOverlayDrawer(&handler->manipulator());
        handler->updateMarkerFromDialog();
    }
    return true;
}
