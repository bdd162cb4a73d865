#pragma once
// The keyboard-shortcut file of the customisation dialog: an XML document
// with the root "KalvenModeller", one "Shortcuts" element (version "1.0") and
// a "Shortcut" element per assignment with the attributes id and key. Keys
// are Qt's portable key texts ("Ctrl+Shift+F1"); this part works on the texts
// only, the keyboard page turns them into key sequences.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of the frame's shortcut table.
struct QxShortcutAssignment {
    int command = 0;
    std::string key; // portable text, e.g. "Ctrl+Shift+F1"
    bool operator==(const QxShortcutAssignment&) const = default;
};

// The command ids listed by the customisation categories: the categories in
// the order of the category list, each in list order.
using QxShortcutCategories = std::vector<std::vector<int>>;

// The entries of the table that a file gets, as indices into the table: an
// entry is kept when `hasName` knows its command and a category lists it; the
// kept entries follow the first place of their command in the categories
// (counted across all categories), equal places in table order.
std::vector<std::size_t> shortcutSaveOrder(const std::vector<QxShortcutAssignment>& table,
                                           const QxShortcutCategories& categories,
                                           const std::function<bool(int command)>& hasName);

// Writes the entries in the given order (UTF-8, declaration with encoding
// "utf-8") through a temporary file; false when the file cannot be written,
// the old file then left whole.
bool writeShortcutFile(const std::string& path,
                       const std::vector<QxShortcutAssignment>& ordered);

// One "Shortcut" element as read: its id and key attributes (empty when
// missing).
struct QxShortcutPair {
    std::string id;
    std::string key;
};

// The pairs of every "Shortcut" under every "Shortcuts" of the root, in
// document order; nothing when the file does not load or its root is not
// exactly "KalvenModeller".
std::optional<std::vector<QxShortcutPair>> readShortcutFile(const std::string& path);

// A key text split into its modifiers and the key's name. The modifiers are
// read as a prefix ("Ctrl+", "Shift+", "Alt+", "Meta+", case ignored) and the
// rest is the name, so the plus key's "Ctrl++" keeps its name "+".
struct QxShortcutKeyText {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
    std::string keyName; // empty when the text holds only modifiers
    bool operator==(const QxShortcutKeyText&) const = default;
};
QxShortcutKeyText splitShortcutKeyText(std::string_view text);

// The portable text of a split key, nothing when the name names no key.
using QxShortcutKeyResolver = std::function<std::optional<std::string>(const QxShortcutKeyText&)>;

// The table a file's pairs give, in document order: a pair is dropped when
// its id is empty, when no category lists its command, when its key names no
// key or holds only modifiers. Duplicate keys are all kept.
std::vector<QxShortcutAssignment> shortcutsFromPairs(const std::vector<QxShortcutPair>& pairs,
                                                     const QxShortcutCategories& categories,
                                                     const QxShortcutKeyResolver& resolveKey);

// The command id of an id attribute, as the C library's decimal conversion
// reads it (leading blanks, a sign, the digits up to the first other
// character; 0 when there are none), saturated to the int range.
int shortcutCommandId(std::string_view text);
