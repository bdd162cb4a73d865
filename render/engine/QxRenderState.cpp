/*
 * Turns a worker's exception into a stop request, with a message for recognised shortages.
 */
#include "render/engine/QxRenderState.h"

#include "document/QxResourceShortage.h"

void QxRenderState::stopForFailure(const std::exception_ptr& failure) {
    if (const char16_t* message = resourceShortageMessage(failure))
        stopForShortage(message);
    else
        requestStop();
}
