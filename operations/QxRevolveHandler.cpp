/*
 * Turns the chosen figures about an axis that comes from mouse clicks or from the option window.
 * Clicks and window both write to form_, and the arrow and the rubber band are drawn from its
 * values, so the form is the one shared state. The form calls back through hooks to move the
 * arrow, build the figures or end the operation. Its startPicked flag tells whether a first axis
 * point is waiting for a second.
 */
#include "operations/QxRevolveHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxPointList.h"
#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxOperationStart.h"
#include "operations/QxSweepHandlerSupport.h"

QxRevolveHandler::QxRevolveHandler(QxViewManagerServices& views, std::vector<int> figureIndices)
    : views_(views), document_(*views.document()), figureIndices_(std::move(figureIndices)),
      form_(currentSystemOf(document_)) {
    if (keepSweptFigures(document_, figureIndices_))
        form_.endFacesDisabled = false;
    form_.revolve = [this] { revolve(); };
    // Captures only the views, so the hook uses no member of the handler, which the reset deletes.
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.axisChanged = [this] { updateArrowFromDialog(); };
    form_.cursorAxis = [&views](Qx3DPoint& centre, Qx3DPoint& halfAxis) {
        const Qx3DCursorState cursor = Qx3DCursorState::read(views);
        centre = cursor.centre;
        // The Z axis is scaled by half the cursor's third size: a size of 10 multiplies it by 5.
        halfAxis = cursorZAxis(cursor) * (cursor.sizes[2] / 2.0);
    };

    makeSweepArrow(document_, views_, arrowMaterial_, arrow_);
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    // Opened last, because the window works through the hooks, and axisChanged uses arrow_ without
    // a null test.
    window_ = openOptionWindow(form_);
}

QxRevolveHandler::~QxRevolveHandler() {
    band_.remove();
    // The views drop their temporary drawers before arrow_ is freed, and the arrow goes before its
    // material.
    views_.clearTemporaryDrawers();
    arrow_.reset();
    arrowMaterial_.reset();
    form_.windowClosed();
    window_.reset();
    views_.redraw(false);
}

void QxRevolveHandler::updateArrowFromDialog() {
    arrow_->setSegment(Qx3DSegment(form_.axisPointWorld(), form_.axisEndWorld()));
    views_.redrawFigures({arrow_.get()});
}

void QxRevolveHandler::revolve() {
    band_.remove();
    revolveFigures(document_, figureIndices_, form_.sweep());
    views_.redraw(false);
    // Deletes this handler.
    views_.resetToDefaultInteraction();
}

void QxRevolveHandler::confirm() {
    confirmSweep(window_.get(), form_);
}

void QxRevolveHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world;
    if (!pickSweepPoint(view, point, world))
        return;
    form_.pickAxisPoint(world);
    if (window_)
        window_->showFormValues();
    // A cleared flag here means this click gave the second point, so the axis is complete. After a
    // first click the arrow still shows the old axis.
    if (!form_.startPicked) {
        band_.remove();
        updateArrowFromDialog();
    }
}

void QxRevolveHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (!form_.startPicked)
        return;
    // Only the flag goes back; the next left click counts as a first point again.
    form_.startPicked = false;
    band_.remove();
}

void QxRevolveHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) { confirm(); }

void QxRevolveHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) { confirm(); }

void QxRevolveHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!form_.startPicked)
        return;
    // The start is projected again on each move, so the band follows a changed view or an edited
    // axis point.
    const auto [x, y] = screenPixel(view, form_.axisPointWorld());
    band_.showLine(view, x, y, point.x, point.y);
}

void QxRevolveHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：回転の中心軸を2点で指定します。右クリック：始点を解除します。";
}

int QxRevolveHandler::getCursor() { return loadOperationCursor(); }

bool startRevolve(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    return startOperationOnFigures<QxRevolveHandler>(views, figureIndices);
}
