#include "interaction/QxInteractionOperations.h"

#include "document/QxViewManagerServices.h"
#include "interaction/Qx3DCursorClickHandler.h"
#include "interaction/Qx3DCursorDragHandler.h"
#include "interaction/Qx3DCursorMoveHandler.h"
#include "interaction/Qx3DCursorTwoPointHandler.h"
#include "interaction/QxDrawingPlaneBasePointHandler.h"
#include "interaction/QxInteractionFactories.h"
#include "interaction/QxMoveAxisPickHandler.h"
#include "interaction/QxMoveCentrePickHandler.h"
#include "interaction/QxMoveDirectionPickHandler.h"
#include "interaction/QxMeasureHandlers.h"

#include <memory>

namespace {
bool registered = false;

template <class Handler>
void registerOperation() {
    registerInteractionFactory(Handler::mode, [](QxViewManagerServices& viewManager) {
        return std::make_unique<Handler>(viewManager);
    });
}
} // namespace

void registerInteractionOperations() {
    // One line per mode: registerInteractionFactory(mode, maker).
    // 24: drawing-plane base point.
    registerInteractionFactory(24, [](QxViewManagerServices& manager) {
        manager.setDrawingPlaneDrawing(true);
        return std::make_unique<QxDrawingPlaneBasePointHandler>(manager);
    });
    // 40-43: 3D cursor move/rotate/scale, by click, by two points, by drag.
    registerInteractionFactory(40, [](QxViewManagerServices& manager) {
        return std::make_unique<Qx3DCursorMoveHandler>(manager, manager.getMainInteractionView());
    });
    registerOperation<Qx3DCursorClickHandler>();
    registerOperation<Qx3DCursorTwoPointHandler>();
    registerOperation<Qx3DCursorDragHandler>();
    // 51-53: movement pickers (axis, centre, direction).
    registerOperation<QxMoveAxisPickHandler>();
    registerOperation<QxMoveCentrePickHandler>();
    registerOperation<QxMoveDirectionPickHandler>();
    // 57-59: position, length and angle measurements.
    registerInteractionFactory(measurePositionMode, [](QxViewManagerServices& views) {
        return std::make_unique<QxMeasurePositionHandler>(views);
    });
    registerInteractionFactory(measureLengthMode, [](QxViewManagerServices& views) {
        return std::make_unique<QxMeasureLengthHandler>(views);
    });
    registerInteractionFactory(measureAngleMode, [](QxViewManagerServices& views) {
        return std::make_unique<QxMeasureAngleHandler>(views);
    });
    registered = true;
}

void removeInteractionOperations() {
    for (int mode : {24, 40, 41, 42, 43, 51, 52, 53, 57, 58, 59})
        registerInteractionFactory(mode, nullptr);
    registered = false;
}

bool interactionOperationsRegistered() { return registered; }
