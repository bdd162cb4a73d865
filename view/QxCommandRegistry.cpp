/*
 * Keeps commands by id, each with a handler that runs it and an optional update that reports its
 * state. Lookups scan the entries, and execution asks for the state first.
 */
#include "view/QxCommandRegistry.h"

#include <algorithm>
#include <utility>
#include <utility>

void QxCommandRegistry::add(QxCommand command) {
    // A known id is replaced in place, inheriting the old handler or update where the new command
    // brings none.
    if (QxCommand* known = findMutable(command.id)) {
        if (!command.handler)
            command.handler = std::move(known->handler);
        if (!command.update)
            command.update = std::move(known->update);
        *known = std::move(command);
        return;
    }
    entries.push_back(std::move(command));
}

bool QxCommandRegistry::setHandler(int id, std::function<void()> handler) {
    QxCommand* command = findMutable(id);
    if (!command)
        return false;
    // Unlike in add, an empty handler is stored too and makes the command unavailable.
    command->handler = std::move(handler);
    return true;
}

bool QxCommandRegistry::setUpdate(int id, std::function<QxCommandState()> update) {
    QxCommand* command = findMutable(id);
    if (!command)
        return false;
    command->update = std::move(update);
    return true;
}

const QxCommand* QxCommandRegistry::find(int id) const {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [id](const QxCommand& c) { return c.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

QxCommand* QxCommandRegistry::findMutable(int id) {
    return const_cast<QxCommand*>(std::as_const(*this).find(id));
}

QxCommandState QxCommandRegistry::state(int id) const {
    const QxCommand* command = find(id);
    if (!command || !command->handler)
        return {false, false};
    // Without an update function the default state applies.
    return command->update ? command->update() : QxCommandState{};
}

bool QxCommandRegistry::execute(int id) const {
    const QxCommand* command = find(id);
    if (!command || !command->handler || !state(id).enabled)
        return false;
    // The handler may replace this very command; run a copy.
    auto handler = command->handler;
    handler();
    // Means that the handler ran, not that it succeeded.
    return true;
}

// Cuts at "(&" or, failing that, at "...": "Open(&O)..." gives "Open", "&File" stays whole.
std::u16string commandCaptionFromMenuText(const std::u16string& menuText) {
    std::size_t cut = menuText.find(u"(&");
    if (cut == std::u16string::npos)
        cut = menuText.find(u"...");
    return cut == std::u16string::npos ? menuText : menuText.substr(0, cut);
}
