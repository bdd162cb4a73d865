// The shortcut file's layout, order and reading rules (no window involved).

#include "app/QxFrameShortcuts.h"
#include "app/QxShortcutFile.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode hands over the bytes as they are, so the layout test compares exactly what was
// written.
std::string shortcutFileReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// test reads it.
void shortcutFileWriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Command 10 stands in both categories on purpose, to show that it is not written twice.
const QxShortcutCategories categories = {{10, 20}, {30, 10, 40}};

TEST(ShortcutFile, SaveOrderFollowsTheCategoryListsNotTheTable) {
    const std::vector<QxShortcutAssignment> table = {
        {40, "F4"}, {10, "Ctrl+A"}, {99, "F9"}, {30, "F3"}, {10, "Ctrl+B"}, {20, "F2"}};
    // 99 is in no category; 20 has no name.
    const auto order = shortcutSaveOrder(table, categories, [](int id) { return id != 20; });
    // The walk meets 10 first and takes both its entries in table order (1, 4), skips 20, takes 30
    // (3), passes over the second 10 and ends with 40 (0).
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 4, 3, 0}));
}

TEST(ShortcutFile, WritesTheDocumentLayout) {
    WqzTestFolder folder;
    const std::string path = folder.file("keys.xml");
    ASSERT_TRUE(writeShortcutFile(path, {{32820, "Ctrl+Shift+F1"}, {57600, "Ctrl+N"}}));
    // The comparison covers every byte, so the indentation, the order of the attributes, the blank
    // before "/>" and the final newline are all part of the format.
    EXPECT_EQ(shortcutFileReadAll(path), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                             "<KalvenModeller>\n"
                             "    <Shortcuts version=\"1.0\">\n"
                             "        <Shortcut id=\"32820\" key=\"Ctrl+Shift+F1\" />\n"
                             "        <Shortcut id=\"57600\" key=\"Ctrl+N\" />\n"
                             "    </Shortcuts>\n"
                             "</KalvenModeller>\n");
}

TEST(ShortcutFile, ReadsThePairsInDocumentOrder) {
    WqzTestFolder folder;
    const std::string path = folder.file("keys.xml");
    // Both Shortcuts blocks are read and the Other element is passed over. A Shortcut without an
    // id or a key still gives a pair, with empty text for what is missing; sorting out unusable
    // pairs is left to shortcutsFromPairs.
    shortcutFileWriteText(path, "<?xml version=\"1.0\"?><KalvenModeller>"
                    "<Shortcuts><Shortcut id=\"1\" key=\"F1\"/><Other id=\"5\"/>"
                    "<Shortcut key=\"F2\"/></Shortcuts>"
                    "<Shortcuts><Shortcut id=\"3\"/></Shortcuts></KalvenModeller>");
    const auto pairs = readShortcutFile(path);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 3u);
    EXPECT_EQ((*pairs)[0].id, "1");
    EXPECT_EQ((*pairs)[0].key, "F1");
    EXPECT_EQ((*pairs)[1].id, "");
    EXPECT_EQ((*pairs)[1].key, "F2");
    EXPECT_EQ((*pairs)[2].id, "3");
    EXPECT_EQ((*pairs)[2].key, "");
}

TEST(ShortcutFile, OnlyItsOwnRootAndWellFormedFilesAreRead) {
    WqzTestFolder folder;
    const std::string path = folder.file("keys.xml");
    // The root's name is compared with case. A good file without shortcuts gives an empty list,
    // which callers can tell from the missing value of an unreadable file.
    const std::pair<const char*, bool> cases[] = {
        {"<KalvenModeller><Shortcuts/></KalvenModeller>", true},
        {"<kalvenmodeller><Shortcuts><Shortcut id=\"1\" key=\"F1\"/></Shortcuts></kalvenmodeller>",
         false},
        {"<Other><Shortcuts><Shortcut id=\"1\" key=\"F1\"/></Shortcuts></Other>", false},
        {"not xml at all", false},
    };
    for (const auto& [text, readable] : cases) {
        shortcutFileWriteText(path, text);
        const auto pairs = readShortcutFile(path);
        EXPECT_EQ(pairs.has_value(), readable) << text;
        if (pairs) {
            EXPECT_TRUE(pairs->empty());
        }
    }
    EXPECT_FALSE(readShortcutFile(folder.file("missing.xml")));
}

TEST(ShortcutFile, ModifiersAreReadAsAPrefix) {
    // The four flags are Ctrl, Shift, Alt and Meta in that order, whatever the order in the text.
    // A modifier counts only with a plus sign after it: "Ctrl++" leaves "+" as the key, while a
    // lone "Ctrl" is itself taken as the key. The key part keeps its spelling.
    const std::pair<const char*, QxShortcutKeyText> cases[] = {
        {"Ctrl+Shift+F1", {true, true, false, false, "F1"}},
        {"CTRL+a", {true, false, false, false, "a"}},
        {"Ctrl++", {true, false, false, false, "+"}},
        {"+", {false, false, false, false, "+"}},
        {"alt+shift+Del", {false, true, true, false, "Del"}},
        {"Meta+Ctrl+", {true, false, false, true, ""}},
        {"Ctrl", {false, false, false, false, "Ctrl"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(splitShortcutKeyText(text), expected) << text;
}

TEST(ShortcutFile, PairsBecomeTheTableWithDuplicatesKept) {
    const std::vector<QxShortcutPair> pairs = {
        {"10", "F1"},     {"30", "F1"},  // one key for two commands: both kept
        {"", "F2"},                      // no id
        {"99", "F3"},                    // in no category
        {"40", "Ctrl+Nothing"},          // not a key
        {"20", "Ctrl+"},                 // only modifiers
        {" 20abc", "shift+f5"},          // the C conversion's id
    };
    const auto table = shortcutsFromPairs(pairs, categories, resolveShortcutKey);
    // Of the seven pairs three remain, in the order of the file and not of the categories. "
    // 20abc" converts to 20, and the key is stored in its standard spelling.
    EXPECT_EQ(table, (std::vector<QxShortcutAssignment>{
                         {10, "F1"}, {30, "F1"}, {20, "Shift+F5"}}));
    EXPECT_TRUE(shortcutsFromPairs({}, categories, resolveShortcutKey).empty());
}

TEST(ShortcutFile, KeyNamesResolveIgnoringCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"CTRL+a", "Ctrl+A"}, {"Ctrl++", "Ctrl++"}, {"ctrl+shift+f1", "Ctrl+Shift+F1"},
        {"Alt+Home", "Alt+Home"}, {"Shift+del", "Shift+Del"},
    };
    for (const auto& [text, expected] : cases) {
        // Runs the splitter and the resolver together, as text from a file needs both. The result
        // has the standard spelling whatever the case of the input.
        const auto key = resolveShortcutKey(splitShortcutKeyText(text));
        ASSERT_TRUE(key) << text;
        EXPECT_EQ(*key, expected);
    }
    EXPECT_FALSE(resolveShortcutKey(splitShortcutKeyText("Ctrl+NoSuchKey")));
}

TEST(ShortcutFile, CommandIdsReadAsTheCLibraryDoesWithoutOverflow) {
    // Values out of range stop at the ends of int. Cutting a 64-bit maximum down to 32 bits would
    // give -1 instead of 2147483647.
    const std::pair<const char*, int> cases[] = {
        {"32820", 32820}, {"  12x", 12}, {"-5", -5}, {"abc", 0},
        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(shortcutCommandId(text), expected) << text;
}

TEST(ShortcutFile, SavedThenReadRoundTrips) {
    WqzTestFolder folder;
    const std::string path = folder.file("keys.xml");
    // The ids all occur in the categories and the keys already have their standard spelling;
    // otherwise reading would drop or respell entries and the tables would differ. "Ctrl++" checks
    // that a plus sign as key survives the trip.
    const std::vector<QxShortcutAssignment> table = {
        {10, "Ctrl++"}, {30, "Ctrl+Shift+F1"}, {40, "Alt+X"}};
    ASSERT_TRUE(writeShortcutFile(path, table));
    const auto pairs = readShortcutFile(path);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(shortcutsFromPairs(*pairs, categories, resolveShortcutKey), table);
}

} // namespace
