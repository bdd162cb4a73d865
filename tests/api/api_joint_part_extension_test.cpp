// A C extension driving the joint and part exports through the program's
// export list: every hostile call fails, and its one undo command of a posed
// joint and a placed part is undone and redone as a whole.

#include "api/QxExtensionList.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The directory macro has to be a string literal supplied by the build. Wrapping it in std::string
// is what makes the + a concatenation.
std::string jointPartExtensionPath() { return std::string(KM_TEST_EXTENSION_DIR) + "/jointpart.so"; }

TEST(ApiJointPartExtensionTest, HostileCallsFailAndTheBuiltJointAndPartAreOneUndoStep) {
    // Installed before the document and the extension exist, so joint figures made at any later
    // point find the hook in place.
    installJointFigureHook();
    ApiTestDocument fixture;
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(jointPartExtensionPath()));
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    const std::vector<std::string> lines = log.lines();
    // Counting whole lines that equal the text catches a missing line and a repeated one alike:
    // the extension must have logged each result exactly once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "jointpart hostileSuccesses 0"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "jointpart built 1"), 1);
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "it released what it made";

    CMy3DViewDoc& document = fixture.document;
    // Runs after the extension and again after the redo, so it looks everything up afresh from the
    // document instead of keeping pointers across the undo. A failed ASSERT leaves only this
    // lambda, not the test.
    const auto checkBuilt = [&document] {
        ASSERT_EQ(document.getGroupList().size(), 1u);
        const QxGroupNode& joint = *document.getGroupList()[0];
        EXPECT_EQ(joint.getKind(), 2);
        ASSERT_EQ(joint.values.size(), 1u);
        EXPECT_DOUBLE_EQ(joint.values[0], 0.5) << "posed";
        ASSERT_EQ(document.getPartList().size(), 1u);
        const QxPart& part = *document.getPartList()[0];
        EXPECT_EQ(part.name, u"部品");
        EXPECT_EQ(part.figures.size(), 1u);
        ASSERT_EQ(document.getFigureList().size(), 2u) << "the joint figure and the part figure";
        // Index 1 relies on the joint figure coming first in the list.
        const auto* placing = dynamic_cast<const QxPartFigure*>(document.getFigureList()[1]);
        ASSERT_NE(placing, nullptr);
        EXPECT_EQ(placing->getPart(), &part);
    };
    checkBuilt();
    ASSERT_EQ(document.undoHistory().count(), 1) << "one step";
    // Position 0 is the state before the single command and position 1 the state after it.
    ASSERT_TRUE(document.jumpToHistory(0));
    EXPECT_TRUE(document.getGroupList().empty());
    EXPECT_TRUE(document.getPartList().empty());
    EXPECT_TRUE(document.getFigureList().empty());
    ASSERT_TRUE(document.jumpToHistory(1));
    checkBuilt();
}

} // namespace
