#pragma once
// How a command starts its mouse operation through the view manager's start
// call: the handler is made on the views and readied (handed its figures)
// before it takes over. A preparation that answers false (nothing to work
// on) leaves the default operation.

#include "document/QxViewManagerServices.h"
#include "interfaces/QxInteractionHandler.h"

#include <memory>
#include <type_traits>
#include <vector>

// Handler(views), then prepare(handler); whether the operation started.
template <class Handler, class Prepare>
bool startPreparedOperation(QxViewManagerServices& views, Prepare prepare) {
    QxViewManagerServices* manager = &views;
    return views.startInteraction(
        Handler::mode, [manager, prepare]() -> std::unique_ptr<QxInteractionHandler> {
            auto handler = std::make_unique<Handler>(*manager);
            if constexpr (std::is_same_v<std::invoke_result_t<const Prepare&, Handler&>, bool>) {
                if (!prepare(*handler))
                    return nullptr;
            } else {
                prepare(*handler);
            }
            return handler;
        });
}

// The user hears why an operation did not start.
void tellOperationRefusal(QxViewManagerServices& views, const char16_t* refusal);

// Handler(views), then find(handler): whether it found anything to work on.
// When it found nothing the user is told `refusal`; whether it started.
template <class Handler, class Find>
bool startOperationIfFound(QxViewManagerServices& views, Find find, const char16_t* refusal) {
    bool found = true;
    const bool started = startPreparedOperation<Handler>(views, [&found, find](Handler& handler) {
        found = find(handler);
        return found;
    });
    if (!found)
        tellOperationRefusal(views, refusal);
    return started;
}

// Handler(views, figureIndices); whether the operation started.
template <class Handler>
bool startOperationOnFigures(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    QxViewManagerServices* manager = &views;
    return views.startInteraction(
        Handler::mode, [manager, figureIndices]() -> std::unique_ptr<QxInteractionHandler> {
            return std::make_unique<Handler>(*manager, figureIndices);
        });
}
