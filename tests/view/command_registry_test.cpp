// The command registry: texts, handlers and update rules by id, and the
// dialog caption cut from a menu text.

#include "view/QxCommandRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandRegistry, CommandsWithoutHandlerAreKnownButDisabled) {
    QxCommandRegistry registry;
    registry.add({33733, u"移動(&M)...", u"prompt", u"tip", "Ctrl+M", nullptr, nullptr});
    ASSERT_TRUE(registry.contains(33733));
    EXPECT_EQ(registry.find(33733)->menuText, u"移動(&M)...");
    EXPECT_EQ(registry.find(33733)->key, "Ctrl+M");
    EXPECT_FALSE(registry.state(33733).enabled);
    EXPECT_FALSE(registry.execute(33733));
    // Unknown ids answer the same way.
    EXPECT_FALSE(registry.contains(1));
    EXPECT_FALSE(registry.state(1).enabled);
    EXPECT_FALSE(registry.execute(1));
    EXPECT_FALSE(registry.setHandler(1, [] {}));
}

TEST(CommandRegistry, HandlerRunsOnlyWhileTheUpdateRuleEnablesIt) {
    QxCommandRegistry registry;
    int runs = 0;
    bool enabled = true;
    registry.add({32824, u"フィット", {}, {}, {}, [&] { ++runs; }, nullptr});
    EXPECT_TRUE(registry.state(32824).enabled);
    EXPECT_FALSE(registry.state(32824).checked);
    EXPECT_TRUE(registry.execute(32824));
    ASSERT_TRUE(registry.setUpdate(32824, [&] { return QxCommandState{enabled, true}; }));
    EXPECT_TRUE(registry.state(32824).checked);
    enabled = false;
    EXPECT_FALSE(registry.execute(32824));
    EXPECT_EQ(runs, 1);
}

// A later issue giving a command its full texts keeps the handler and rule an
// earlier one installed, and the order of first registration stays.
TEST(CommandRegistry, ReplacingTextsKeepsHandlerRuleAndOrder) {
    QxCommandRegistry registry;
    int runs = 0;
    registry.add({1, u"a", {}, {}, {}, [&] { ++runs; }, [] { return QxCommandState{true, true}; }});
    registry.add({2, u"b", {}, {}, {}, nullptr, nullptr});
    registry.add({1, u"A(&A)...", u"status", {}, "Ctrl+A", nullptr, nullptr});
    ASSERT_EQ(registry.all().size(), 2u);
    EXPECT_EQ(registry.all()[0].id, 1);
    EXPECT_EQ(registry.all()[0].menuText, u"A(&A)...");
    EXPECT_EQ(registry.all()[0].prompt, u"status");
    EXPECT_TRUE(registry.state(1).checked);
    EXPECT_TRUE(registry.execute(1));
    EXPECT_EQ(runs, 1);
}

// A handler may replace its own command while it runs.
TEST(CommandRegistry, HandlerMayReplaceItsOwnCommand) {
    QxCommandRegistry registry;
    int runs = 0;
    registry.add({5, u"x", {}, {}, {}, [&] {
                      ++runs;
                      registry.setHandler(5, [&] { runs += 10; });
                      for (int id = 100; id < 200; ++id)
                          registry.add({id, u"filler", {}, {}, {}, nullptr, nullptr});
                  },
                  nullptr});
    EXPECT_TRUE(registry.execute(5));
    EXPECT_TRUE(registry.execute(5));
    EXPECT_EQ(runs, 11);
}

TEST(CommandRegistry, CaptionCutsMnemonicThenEllipsis) {
    const struct {
        std::u16string menuText;
        std::u16string caption;
    } cases[] = {
        {u"移動(&M)...", u"移動"},
        {u"拡大/縮小...", u"拡大/縮小"},
        {u"平面", u"平面"},
        {u"グループ化(&G)...", u"グループ化"},
        {u"回転（3点で指定）(3)...", u"回転（3点で指定）(3)"},
        {u"...(&X)", u"..."},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandCaptionFromMenuText(c.menuText), c.caption);
}

} // namespace
