#include "operations/QxRigidMotionStart.h"

#include "document/QxCommandSelectionRequest.h"
#include "document/QxViewManagerServices.h"
#include "operations/QxMoveByTwoPointsHandler.h"
#include "operations/QxMoveFiguresHandler.h"
#include "operations/QxRotateByThreePointsHandler.h"
#include "operations/QxRotateFiguresHandler.h"

#include <memory>
#include <vector>

namespace {

template <class Handler>
std::unique_ptr<QxInteractionHandler> makeMotionHandler(QxViewManagerServices& views,
                                                        const std::vector<int>& figures) {
    auto handler = std::make_unique<Handler>(views);
    handler->setFigures(figures);
    return handler;
}

std::u16string motionCaption(const std::u16string& menuText) {
    std::u16string text = menuText;
    const std::size_t cut = text.find(u"(");
    return cut == std::u16string::npos ? text : text.substr(0, cut);
}

} // namespace

bool startRigidMotion(QxViewManagerServices& views, int commandId) {
    const QxRigidMotionCommand* command = nullptr;
    for (const QxRigidMotionCommand& c : rigidMotionCommands)
        if (c.commandId == commandId)
            command = &c;
    if (command == nullptr)
        return false;
    if (views.currentInteractionMode() == command->mode) {
        views.resetToDefaultInteraction();
        return false;
    }
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = true;
    request.caption = motionCaption(command->menuText);
    std::vector<int> figures;
    if (!views.requireSelectionBeforeCommand(figures, request, commandId) || figures.empty())
        return false;
    QxViewManagerServices* manager = &views;
    const int mode = command->mode;
    return views.startInteraction(
        mode, [manager, mode, figures]() -> std::unique_ptr<QxInteractionHandler> {
            switch (mode) {
            case QxMoveFiguresHandler::mode:
                return makeMotionHandler<QxMoveFiguresHandler>(*manager, figures);
            case QxRotateFiguresHandler::mode:
                return makeMotionHandler<QxRotateFiguresHandler>(*manager, figures);
            case QxMoveByTwoPointsHandler::mode:
                return makeMotionHandler<QxMoveByTwoPointsHandler>(*manager, figures);
            case QxRotateByThreePointsHandler::mode:
                return makeMotionHandler<QxRotateByThreePointsHandler>(*manager, figures);
            default:
                return nullptr;
            }
        });
}
