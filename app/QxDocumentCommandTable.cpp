#include "app/QxDocumentCommandTable.h"

#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

void registerDocumentCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  std::span<const QxDocumentCommandEntry> table) {
    CMy3DViewDoc* doc = &document;
    for (const QxDocumentCommandEntry& command : table) {
        const std::u16string menuText = command.menuText;
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        auto handler = command.handler;
        auto rule = command.rule;
        std::function<QxCommandState()> update;
        if (rule != nullptr)
            update = [doc, rule] { return QxCommandState{rule(*doc), false}; };
        registry.add({command.id, menuText, caption, caption, "", [doc, handler] { handler(*doc); },
                      update});
    }
}

std::vector<int> documentCommandTableIds(std::span<const QxDocumentCommandEntry> table) {
    std::vector<int> ids;
    ids.reserve(table.size());
    for (const QxDocumentCommandEntry& command : table)
        ids.push_back(command.id);
    return ids;
}
