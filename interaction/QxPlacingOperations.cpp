/*
 * Maps a placing mode number to the handler class that carries it out and gives the view manager a
 * factory for that handler.
 */
#include "interaction/QxPlacingOperations.h"

#include "document/QxViewManagerServices.h"
#include "interaction/QxAddPointHandler.h"
#include "interaction/QxAddPolylineHandler.h"
#include "interaction/QxAddSegmentHandler.h"
#include "interaction/QxAddTriangleHandler.h"
#include "interaction/QxAddTriangleMeshHandler.h"

#include <memory>

namespace {

template <class Handler>
bool startWith(QxViewManagerServices& views, int mode) {
    // The handler is built only if the factory is called. The factory holds a reference to views,
    // which must therefore still exist at that time.
    return views.startInteraction(
        mode, [&views]() -> std::unique_ptr<QxInteractionHandler> {
            return std::make_unique<Handler>(views);
        });
}

} // namespace

bool startPlacingOperation(QxViewManagerServices& views, int mode) {
    switch (mode) {
    case addPointMode:
        return startWith<QxAddPointHandler>(views, mode);
    case addSegmentMode:
        return startWith<QxAddSegmentHandler>(views, mode);
    case addTriangleMode:
        return startWith<QxAddTriangleHandler>(views, mode);
    case addPolylineMode:
        return startWith<QxAddPolylineHandler>(views, mode);
    case addTriangleMeshMode:
        return startWith<QxAddTriangleMeshHandler>(views, mode);
    default:
        // Another number, such as 16 or 22, returns before the view manager is called.
        return false;
    }
}
