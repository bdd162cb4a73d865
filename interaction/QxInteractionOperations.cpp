#include "interaction/QxInteractionOperations.h"

#include "interaction/QxInteractionFactories.h"
#include "interaction/QxMeasureHandlers.h"

#include <memory>

namespace {
bool registered = false;
} // namespace

void registerInteractionOperations() {
    // One line per mode: registerInteractionFactory(mode, maker).
    // 24: drawing-plane base point.
    // 40-43: 3D cursor move/rotate/scale, by click, by two points, by drag.
    // 51-53: movement pickers (axis, centre, direction).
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
