/*
 * Moves keyboard shortcuts between the program's table and an XML file. For saving,
 * shortcutSaveOrder picks and orders table indices, and writeShortcutFile writes entries that the
 * caller has put in that order. For loading, readShortcutFile returns raw text pairs and
 * shortcutsFromPairs turns them into table entries, parsing the id, splitting the key text and
 * asking the caller's resolver for the final text. Both directions drop commands that no category
 * lists. The functions share no state.
 */
#include "app/QxShortcutFile.h"

#include "document/QxXmlDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

namespace {

constexpr const char* rootName = "KalvenModeller";
constexpr const char* listName = "Shortcuts";
constexpr const char* itemName = "Shortcut";

// The place of the command in the categories, counted across all of them;
// nothing when no category lists it.
std::optional<std::size_t> categoryPlace(const QxShortcutCategories& categories, int command) {
    // Duplicates are counted too: with {{5, 7}, {7, 9}}, command 7 has place 1 and command 9 has
    // place 3.
    std::size_t count = 0;
    for (const std::vector<int>& category : categories) {
        for (int listed : category) {
            if (listed == command)
                return count;
            ++count;
        }
    }
    return std::nullopt;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // This check must come first, because std::equal below reads prefix.size() characters of the
    // text without knowing where it ends.
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // The cast is needed because std::tolower is undefined for negative values, which bytes of
        // non-ASCII text can be where char is signed.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::vector<std::size_t> shortcutSaveOrder(const std::vector<QxShortcutAssignment>& table,
                                           const QxShortcutCategories& categories,
                                           const std::function<bool(int command)>& hasName) {
    std::vector<std::pair<std::size_t, std::size_t>> placed; // (place, index)
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int command = table[i].command;
        // An empty hasName filters nothing; the categories alone then decide.
        if (hasName && !hasName(command))
            continue;
        if (const std::optional<std::size_t> place = categoryPlace(categories, command))
            placed.emplace_back(*place, i);
    }
    // Only the places are compared, so entries of the same command rely on the stable sort to stay
    // in table order: (3,0), (1,1), (3,2) gives the indices 1, 0, 2.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> order;
    order.reserve(placed.size());
    for (const auto& entry : placed)
        order.push_back(entry.second);
    return order;
}

bool writeShortcutFile(const std::string& path,
                       const std::vector<QxShortcutAssignment>& ordered) {
    QxXmlDocument document;
    QxXmlElement list = document.createRoot(rootName, "utf-8").addChild(listName);
    list.setAttribute("version", "1.0");
    for (const QxShortcutAssignment& entry : ordered) {
        QxXmlElement item = list.addChild(itemName);
        item.setAttribute("id", std::to_string(entry.command));
        item.setAttribute("key", entry.key);
    }
    return document.save(path);
}

std::optional<std::vector<QxShortcutPair>> readShortcutFile(const std::string& path) {
    QxXmlDocument document;
    if (!document.load(path))
        return std::nullopt;
    const QxXmlElement root = document.root();
    if (!root || root.name() != rootName)
        return std::nullopt;
    std::vector<QxShortcutPair> pairs;
    // The attributes are taken over unchecked; empty ids and unusable keys are dropped later, in
    // shortcutsFromPairs.
    for (QxXmlElement list = root.child(listName); list; list = list.nextSiblingElement(listName))
        for (QxXmlElement item = list.child(itemName); item;
             item = item.nextSiblingElement(itemName))
            pairs.push_back({item.attribute("id"), item.attribute("key")});
    return pairs;
}

QxShortcutKeyText splitShortcutKeyText(std::string_view text) {
    QxShortcutKeyText split;
    const std::array<std::pair<std::string_view, bool QxShortcutKeyText::*>, 4> modifiers = {{
        {"Ctrl+", &QxShortcutKeyText::ctrl},
        {"Shift+", &QxShortcutKeyText::shift},
        {"Alt+", &QxShortcutKeyText::alt},
        {"Meta+", &QxShortcutKeyText::meta},
    }};
    // The scan starts again after each match, so modifiers may come in any order or be repeated:
    // "shift+CTRL+F1" sets shift, then ctrl, and leaves "F1". It ends when no prefix fits, as with
    // the "+" left of "Ctrl++".
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, flag] : modifiers) {
            if (startsWithNoCase(text, prefix)) {
                split.*flag = true;
                text.remove_prefix(prefix.size());
                found = true;
                break;
            }
        }
    }
    split.keyName = std::string(text);
    return split;
}

std::vector<QxShortcutAssignment> shortcutsFromPairs(const std::vector<QxShortcutPair>& pairs,
                                                     const QxShortcutCategories& categories,
                                                     const QxShortcutKeyResolver& resolveKey) {
    std::vector<QxShortcutAssignment> table;
    for (const QxShortcutPair& pair : pairs) {
        if (pair.id.empty())
            continue;
        const int command = shortcutCommandId(pair.id);
        // An id without digits reads as command 0, so it is dropped here unless a category lists
        // 0.
        if (!categoryPlace(categories, command))
            continue;
        const QxShortcutKeyText split = splitShortcutKeyText(pair.key);
        if (split.keyName.empty())
            continue;
        // Without a resolver every pair is dropped, since no key text can be formed.
        std::optional<std::string> key = resolveKey ? resolveKey(split) : std::nullopt;
        if (!key || key->empty())
            continue;
        table.push_back({command, std::move(*key)});
    }
    return table;
}

int shortcutCommandId(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // The cap is one above INT_MAX, the magnitude of INT_MIN, so that both signs can still be
        // told apart below. Capping at each digit also keeps the next multiplication by 10 from
        // overflowing, however long the text is.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    // "-2147483648" gives INT_MIN exactly, while "2147483648" is lowered to INT_MAX.
    if (negative)
        return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}
