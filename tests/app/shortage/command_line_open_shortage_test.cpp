// The files named on the command line open during start-up, outside the event
// loop's guard: memory or threads running out there are said, and the program
// goes on with a whole document or a new one, never a half file.

#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/recording_prompts.h"
#include "tests/app/shortage/recorded_shortage_prompts.h"
#include "tests/app/shortage/three_point_document.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommandLineOpenShortageTest : public ProgramWithPromptsTest<RecordingPrompts> {
protected:
    void SetUp() override {
        path = folder.file("points.kme");
        writeThreePointDocument(path, folder.file("writer-autosave"));
        ProgramWithPromptsTest::SetUp();
    }

    // The document is the file whole, or the new one it was (untitled, empty,
    // with its default material).
    void expectWholeOrNew(const std::string& what) {
        CMy3DViewDoc& doc = *app.document;
        if (doc.pathName() == path) {
            EXPECT_EQ(doc.getFigureList().size(), 3u) << what;
        } else {
            EXPECT_TRUE(doc.getFigureList().empty()) << what;
            EXPECT_NE(doc.pathName(), path) << what;
        }
        EXPECT_FALSE(doc.getMaterialList().empty()) << what;
    }

    std::string path;
};

TEST_F(CommandLineOpenShortageTest, MemoryRunningOutIsSaidAndTheProgramGoesOn) {
    // The first allocations of the open come before the document changes and
    // before any modal loop, so their numbers are the same on every run.
    const std::vector<std::string> paths{path};
    for (const bool persistent : {false, true}) {
        for (std::uint64_t point = 1; point <= 3; ++point) {
            const fault_injection::SweepFault fault{point, persistent};
            const std::string what = fault.describe(3);
            prompts.errors.clear();
            {
                fault_injection::AllocationFault refusing(fault.plan(true));
                EXPECT_NO_THROW(app.openCommandLineFiles(paths)) << what;
                EXPECT_GT(refusing.refused(), 0u) << what;
            }
            expectWholeOrNew(what);
            EXPECT_TRUE(app.document->getFigureList().empty()) << what;
            if (!persistent) {
                ASSERT_EQ(prompts.errors.size(), 1u) << what;
                EXPECT_EQ(prompts.errors.front(), std::u16string(outOfMemoryMessage)) << what;
            }
        }
    }
    // Nothing was left half done: the same open now reads the file whole.
    prompts.errors.clear();
    app.openCommandLineFiles({path});
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(app.document->pathName(), path);
    EXPECT_EQ(app.document->getFigureList().size(), 3u);
}

TEST_F(CommandLineOpenShortageTest, NoThreadLeftIsSaidAndTheProgramGoesOn) {
    // No thread can start from here on: neither the reader's nor any of Qt's
    // own, whose image pool the views' painting must then not wait for.
    const std::vector<std::string> paths{path};
    prompts.messages.clear();
    {
        fault_injection::ThreadStartFault refusing(1);
        EXPECT_NO_THROW(app.openCommandLineFiles(paths));
        EXPECT_GT(refusing.refused(), 0u);
    }
    expectWholeOrNew("no thread");
    EXPECT_TRUE(app.document->getFigureList().empty());
    // The read says it, as for any open.
    EXPECT_TRUE(prompts.errors.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.front(), std::u16string(threadShortageMessage));
}

} // namespace
