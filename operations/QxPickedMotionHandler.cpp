/*
 * Supplies the shared parts of handlers that take their values from picked points: window
 * placement, arrows, OK handling, and conversion between mouse pixels and world points. Both
 * double clicks run through pressOk, which goes to the open window or, without one, to the derived
 * handler's pressFormOk.
 */
#include "operations/QxPickedMotionHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxPointMarkerDrawer.h"

QxPickedMotionHandler::QxPickedMotionHandler(QxViewManagerServices& views)
    : views_(views), material_(views.document()->getMaterialByColor(0xffffffu, false, false)) {}

// Defined here because deleting material_ needs the complete QxMaterial, which the header only
// forward-declares.
QxPickedMotionHandler::~QxPickedMotionHandler() = default;

void QxPickedMotionHandler::placeWindow(QxOptionWindowPlace& place) {
    views_.optionWindowOrigin(place.x, place.y);
}

// Arrows borrow material_, so they must not outlive the handler; both ends start at the origin.
std::unique_ptr<QxPointMarkerDrawer> QxPickedMotionHandler::makeArrow(int kind) const {
    return std::make_unique<QxPointMarkerDrawer>(Qx3DSegment({0, 0, 0}, {0, 0, 0}), kind,
                                                 material_.get());
}

void QxPickedMotionHandler::pressOk() {
    if (window_)
        window_->pressOk();
    else
        pressFormOk();
}

void QxPickedMotionHandler::onViewRepainted(QxInteractionView& view) { rubberBand_.forget(view); }

void QxPickedMotionHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) { pressOk(); }

void QxPickedMotionHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) { pressOk(); }

bool QxPickedMotionHandler::pickPoint(const QxMousePoint& point, QxInteractionView& view,
                                      Qx3DPoint& world, Qx3DPoint& normal) {
    // Both outputs are overwritten before the pick, so a caller's earlier values are lost even on
    // false.
    world = {0, 0, 0};
    normal = {0, 0, 1};
    return pointUnderMouse(view, point, world, normal);
}

std::pair<int, int> QxPickedMotionHandler::screenPoint(QxInteractionView& view,
                                                       const Qx3DPoint& world) {
    double x = 0;
    double y = 0;
    view.camera().worldToScreen(world, x, y);
    return {static_cast<int>(x), static_cast<int>(y)};
}
