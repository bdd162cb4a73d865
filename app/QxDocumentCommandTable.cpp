/*
 * Registers tables of document commands and lists their ids. Both entry types go through
 * addDocumentCommand, which binds the handler and the rule to the document; the plain entries pass
 * null for the two texts they lack. The bound functions keep the document's address, so the
 * document must outlive any use of the registered commands.
 */
#include "app/QxDocumentCommandTable.h"

#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

namespace {

void addDocumentCommand(QxCommandRegistry& registry, CMy3DViewDoc* doc, int id,
                        const char16_t* menuTextChars, const char16_t* prompt,
                        const char16_t* toolTip, void (*handler)(CMy3DViewDoc&),
                        bool (*rule)(const CMy3DViewDoc&)) {
    // The menu text must not be null, because the string is built straight from it.
    const std::u16string menuText = menuTextChars;
    const std::u16string caption = commandCaptionFromMenuText(menuText);
    // Stays empty when the entry has no rule; otherwise it evaluates the rule on the document each
    // time it is called.
    std::function<QxCommandState()> update;
    if (rule != nullptr)
        update = [doc, rule] { return QxCommandState{rule(*doc), false}; };
    // Prompt and tool tip fall back to the caption independently, so an entry may name just one of
    // them.
    registry.add({id, menuText, prompt ? prompt : caption, toolTip ? toolTip : caption, "",
                  [doc, handler] { handler(*doc); }, update});
}

// Works for both entry types, since it uses nothing but their id member. Ids are copied as they
// stand, duplicates included, and an empty table gives an empty list.
template <class Entry> std::vector<int> idsOf(std::span<const Entry> table) {
    std::vector<int> ids;
    ids.reserve(table.size());
    for (const Entry& command : table)
        ids.push_back(command.id);
    return ids;
}

} // namespace

void registerDocumentCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  std::span<const QxDocumentCommandEntry> table) {
    for (const QxDocumentCommandEntry& command : table)
        addDocumentCommand(registry, &document, command.id, command.menuText, nullptr, nullptr,
                           command.handler, command.rule);
}

void registerDocumentCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  std::span<const QxDocumentCommandTextEntry> table) {
    // The texts go through unchecked, as addDocumentCommand handles a null in either.
    for (const QxDocumentCommandTextEntry& command : table)
        addDocumentCommand(registry, &document, command.id, command.menuText, command.prompt,
                           command.toolTip, command.handler, command.rule);
}

std::vector<int> documentCommandTableIds(std::span<const QxDocumentCommandEntry> table) {
    return idsOf(table);
}

std::vector<int> documentCommandTableIds(std::span<const QxDocumentCommandTextEntry> table) {
    return idsOf(table);
}
