// The frame's command guard (CMainFrame::OnCommand) when memory is gone for
// good: a command that runs out, and one whose run leaves no memory for what
// the frame does after it (the history bar, the settings on disk, the
// command states). The shortage is said once and nothing leaves the guard: an
// exception would go on through the action's frames in Qt, which leave their
// own state behind.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/shortage/recorded_shortage_prompts.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"
#include "view/QxCommandRegistry.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>

namespace {

// An unused command id for the test's own commands.
constexpr int guardTestCommand = 57001;

class CommandGuardShortageTest : public ProgramWithRecordedPromptsTest {
protected:
    void SetUp() override {
        ProgramWithRecordedPromptsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(app.mainFrame->commands().find(guardTestCommand), nullptr);
    }

    // Adds the test command, which takes the memory away for good and then
    // runs out itself (`fails`) or ends well.
    void addCommand(bool fails) {
        app.mainFrame->commands().add(
            {guardTestCommand, u"試験(&T)", u"試験のコマンドです。", u"試験", "",
             [this, fails] {
                 gone.emplace(fault_injection::AllocationFault::Plan{1, 0, 0, true});
                 if (fails)
                     throw std::bad_alloc();
             },
             [] {
                 return QxCommandState{true, false};
             }});
    }
    // Runs the command as its menu item does; false when an exception left
    // the guard. Memory is back afterwards.
    bool runCommand() {
        bool guarded = true;
        try {
            app.mainFrame->OnCommand(guardTestCommand);
        } catch (const std::bad_alloc&) {
            guarded = false;
        }
        gone.reset();
        return guarded;
    }

    std::optional<fault_injection::AllocationFault> gone;
};

TEST_F(CommandGuardShortageTest, CommandRunningOutWithNoMemoryLeftIsSaidAndKeptInTheGuard) {
    addCommand(true);
    EXPECT_TRUE(runCommand());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], std::u16string(outOfMemoryMessage));
}

TEST_F(CommandGuardShortageTest, NoMemoryLeftAfterACommandIsSaidAndKeptInTheGuard) {
    addCommand(false);
    EXPECT_TRUE(runCommand());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], std::u16string(outOfMemoryMessage));
}

} // namespace
