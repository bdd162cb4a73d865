#pragma once
// The add commands' families as tables of entries, registered and listed the
// same way: the menu text, the dialog's caption as the status prompt, the
// menu text's caption as the tool tip, and a handler that runs the add
// command.

#include <functional>
#include <span>
#include <vector>

class CMy3DViewDoc;
struct QxCommand;
class QxCommandRegistry;
class QxViewManagerServices;

struct QxAddCommandText {
    int id;
    const char16_t* menuText;
    const char16_t* caption; // the dialog's caption, also the status prompt
};

// The entries' ids in table order.
std::vector<int> addCommandTableIds(std::span<const QxAddCommandText> table);

// Adds every entry without an update rule; `adjust`, where a family has one,
// changes each entry's command before it is added.
void registerAddCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                             QxViewManagerServices& views, std::span<const QxAddCommandText> table,
                             const std::function<void(QxCommand&)>& adjust = {});
