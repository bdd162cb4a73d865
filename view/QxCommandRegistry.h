#pragma once
// The program's commands by identifier: menu text, status-bar prompt, tool
// tip, key and the functions that run and update them. The main frame turns
// the registry into menus, buttons and shortcuts; the views' context menu is
// built from it. A command whose handler is not installed yet is known by
// its texts and shown disabled.

#include <functional>
#include <string>
#include <vector>

struct QxCommandState {
    bool enabled = true;
    bool checked = false;
};

struct QxCommand {
    int id = 0;
    // As in the menu, with its "(&X)" mnemonic and trailing "...".
    std::u16string menuText;
    std::u16string prompt;
    std::u16string toolTip;
    // Key text such as "Ctrl+A"; empty when the command has no key.
    std::string key;
    std::function<void()> handler;
    // Empty: enabled and unchecked whenever a handler exists.
    std::function<QxCommandState()> update;
};

class QxCommandRegistry {
public:
    // Adds the command, or replaces the texts of a known one; a replacement
    // without handler or update rule keeps the ones already installed.
    void add(QxCommand command);
    // False when the id is unknown.
    bool setHandler(int id, std::function<void()> handler);
    bool setUpdate(int id, std::function<QxCommandState()> update);

    const QxCommand* find(int id) const;
    bool contains(int id) const { return find(id) != nullptr; }
    // Disabled and unchecked for unknown commands and commands without handler.
    QxCommandState state(int id) const;
    // Runs the handler when the command is known, has one and is enabled.
    bool execute(int id) const;

    // In the order of first registration.
    const std::vector<QxCommand>& all() const { return entries; }

private:
    QxCommand* findMutable(int id);

    std::vector<QxCommand> entries;
};

// The menu text without its mnemonic and ellipsis: cut before the first "(&"
// when there is one, otherwise before the first "...". Used as the caption of
// dialogs a command opens.
std::u16string commandCaptionFromMenuText(const std::u16string& menuText);
