/*
 * Turns a table of add commands into registry entries, in table order, each with a handler that
 * runs the command by its id.
 */
#include "app/QxAddCommandTable.h"

#include "commands/QxAddFigureCommands.h"
#include "view/QxCommandRegistry.h"

#include <utility>

std::vector<int> addCommandTableIds(std::span<const QxAddCommandText> table) {
    std::vector<int> ids;
    for (const QxAddCommandText& text : table)
        ids.push_back(text.id);
    return ids;
}

void registerAddCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                             QxViewManagerServices& views, std::span<const QxAddCommandText> table,
                             const std::function<void(QxCommand&)>& adjust) {
    // The handlers copy the id and these two pointers, not the table entry, so the document and
    // the view services must outlive the registered commands.
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    for (const QxAddCommandText& text : table) {
        QxCommand command;
        command.id = text.id;
        command.menuText = text.menuText;
        command.prompt = text.caption;
        command.toolTip = commandCaptionFromMenuText(command.menuText);
        command.handler = [id = text.id, doc, manager] { runAddCommand(id, *doc, *manager); };
        // Runs once every field is set, so it can override any of them; calling an empty
        // std::function would throw.
        if (adjust)
            adjust(command);
        registry.add(std::move(command));
    }
}
