// The context-help address of a help identifier and the floating-pane
// restore rules, without windows.

#include "app/QxContextHelp.h"
#include "app/QxFloatingPaneRestore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// A help identifier carries its kind in the upper bits. From 0x10000 the rest is a command number,
// and from 0x20000 up to 0x3FFFF a resource number, so 0x3FFFF minus 0x20000 gives resource
// 131071. The cases on either side, 0xFFFF and 0x40000, get no address.
TEST(ContextHelpAddress, CommandAndResourceIdsGetTheirQueryOthersNothing) {
    const std::string page = "https://help.example/v2_8/hlp/contextHelp.aspx";
    const struct {
        std::uint32_t helpId;
        std::string expected;
    } cases[] = {
        {0x10000 + 32820, page + "?command=32820"},
        {0x20000 + 170, page + "?resource=170"},
        {0x10000, page + "?command=0"},
        {0x3FFFF, page + "?resource=131071"},
        {0x40000, ""},
        {0xFFFF, ""},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contextHelpAddress(page, c.helpId), c.expected) << c.helpId;
    EXPECT_EQ(contextHelpAddress("", 0x10000 + 32820), "") << "no page configured";
    EXPECT_EQ(contextHelpAddress("file:///etc/passwd", 0x10000 + 32820), "");
}

TEST(FloatingPaneEntries, SectionsWithoutAnUsableIdAreSkipped) {
    std::map<std::string, int> profile = {
        {"FloatingPane/Count", 4},
        {"FloatingPane_1/ID", 3},     {"FloatingPane_1/Visible", 1},
        {"FloatingPane_2/Visible", 1}, // no ID
        {"FloatingPane_3/ID", 9},     {"FloatingPane_3/Visible", 1},
        {"FloatingPane_4/ID", 0},
    };
    // Stands in for the profile: a key absent from the map yields the caller's default, which is
    // how a section without an ID shows up.
    const QxProfileIntReader read = [&profile](const std::string& section, const char* entry,
                                               int missing) {
        const auto found = profile.find(section + "/" + entry);
        return found == profile.end() ? missing : found->second;
    };
    // The second argument is an exclusive upper limit: ID 9 is dropped while 0 is kept. Sections 1
    // and 4 remain, in section order.
    const std::vector<QxFloatingPaneEntry> entries = readFloatingPaneEntries(read, 9);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 3);
    EXPECT_TRUE(entries[0].visible);
    EXPECT_EQ(entries[1].id, 0);
    EXPECT_FALSE(entries[1].visible) << "Visible defaults to 0";
}

// Rectangles are left, top, right, bottom, and a window is moved without changing its size.
// Sideways it moves only when wholly outside: -500..-200 becomes 0..300, but -100..200 stays.
// Upwards 10 px is already too much, so 20..320 becomes 30..330.
TEST(FloatingPanePlacement, WindowsBeyondTheWorkAreaComeBackToItsEdges) {
    const QxPaneRect area{0, 30, 1920, 1080};
    const struct {
        const char* name;
        QxPaneRect window;
        QxPaneRect expected;
    } cases[] = {
        {"wholly left", {-500, 100, -200, 400}, {0, 100, 300, 400}},
        {"partly left stays", {-100, 100, 200, 400}, {-100, 100, 200, 400}},
        {"wholly right", {2000, 100, 2300, 400}, {1620, 100, 1920, 400}},
        {"top 10 px above", {100, 20, 400, 320}, {100, 30, 400, 330}},
        {"top below the bottom", {100, 1100, 400, 1300}, {100, 880, 400, 1080}},
        {"inside stays", {100, 100, 400, 400}, {100, 100, 400, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeRestoredFloatingPane(c.window, area), c.expected) << c.name;
}
