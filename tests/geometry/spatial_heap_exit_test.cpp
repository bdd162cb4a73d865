// A box tree kept in a static object that was made before the spatial heap's
// first use is destroyed after the heap's own statics at exit: the program
// must still end cleanly (formerly it freed the tree into a destroyed pool and
// could hang or abort after its work was done).

#include "geometry/QxBoxTree.h"

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs this test program with one filter; returns its wait status and output.
int runChild(const std::string& filter, std::string& output) {
    const ChildProcessRun run = runChildProcess("/proc/self/exe", {"--gtest_filter=" + filter});
    output = run.output;
    return run.status;
}

} // namespace

TEST(SpatialHeapAtExitTest, TreeKeptInAStaticMadeBeforeTheHeapEndsCleanly) {
    std::string output;
    const int status =
        runChild("SpatialHeapAtExitChildProcess.KeepsATreeInAStaticUntilExit", output);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Started by the test above in a process of its own, so that the static below
// is made before anything in the process has used the spatial heap.
TEST(SpatialHeapAtExitChildProcess, KeepsATreeInAStaticUntilExit) {
    static std::unique_ptr<QxBoxTree<int>> kept;
    kept = std::make_unique<QxBoxTree<int>>(0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f);
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i % 10);
        const float y = static_cast<float>(i / 10 % 10);
        ASSERT_TRUE(kept->insert(QxFloatBox{x + 0.5f, y + 0.5f, 1.0f, x, y, 0.0f}, i));
    }
    EXPECT_EQ(kept->getCount(), 200);
}
