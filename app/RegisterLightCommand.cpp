/*
 * Registers a single command that starts the add flow for lights on the given document and view
 * manager.
 */
#include "app/RegisterLightCommand.h"

#include "commands/QxAddFigureCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

void registerLightAddCommand(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    const std::u16string menuText = u"光源(&L)...";
    // The update rule asks again on each call, so a dialog installed after this registration still
    // enables the command.
    registry.add({addLightCommand, menuText, u"光源の追加", commandCaptionFromMenuText(menuText), "",
                  [doc, manager] { runAddCommand(addLightCommand, *doc, *manager); },
                  [] { return QxCommandState{isAddCommandInstalled(addLightCommand), false}; }});
}
