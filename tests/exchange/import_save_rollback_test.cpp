// Import and Save as refused at every allocation point, once and from the
// point on: an import that does not happen leaves no figure, group, part,
// material or history entry behind; a save either has put the new file in
// place (and then it succeeded: the document takes the path and is not
// changed) or has left the old file as it was, said why, and kept the
// document changed.

#include "tests/exchange/unreadable_import_support.h"

#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/threeds_test_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

using fault_injection::AllocationFault;

// Two objects (two groups) in each format.
std::string rollbackThreeds() {
    const TdsBytes bytes =
        tdsFile({tdsObject("Square", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                       tdsFaces(tdsSquareFaces())})),
                 tdsObject("Other", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                      tdsFaces(tdsSquareFaces())}))})
            .bytes();
    // The 3DS data is binary, so the string is built from the whole byte range; building it from a
    // C string would stop at the first zero byte.
    return std::string(bytes.begin(), bytes.end());
}

std::string rollbackCollada() {
    const std::string triangles =
        "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" "
        "offset=\"0\"/><p>0 1 2</p></triangles>";
    // One triangle geometry is instanced twice: directly under node a, and under c, which is a
    // child of b. The second instance is reached only by walking into a nested node.
    return colladaTestDocument(
        "<library_geometries>" + colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, triangles) +
        "</library_geometries>" +
        colladaTestScene("<node id=\"a\"><instance_geometry url=\"#g\"/></node>"
                         "<node id=\"b\"><node id=\"c\"><instance_geometry url=\"#g\"/></node></node>"));
}

// The bytes are kept as a function and not as a finished string, so each file is built when its
// test runs and not during static initialization.
struct RollbackCase {
    const char* name;
    const char* fileName;
    std::string (*bytes)();
};

// The name becomes the suffix of the test's name, so it has to be unique and made of letters,
// digits and underscores.
const RollbackCase rollbackCases[] = {
    {"Collada", "scene.dae", rollbackCollada},
    {"ThreeDs", "objects.3ds", rollbackThreeds},
};

// Every point of a run of `total` allocations, while the run is small.
std::vector<std::uint64_t> everyRollbackPoint(std::uint64_t total) {
    std::vector<std::uint64_t> points;
    // Points count from 1: a total of 3 gives 1, 2, 3, and a total of 0 gives an empty list, with
    // which the callers' loops would check nothing.
    for (std::uint64_t point = 1; point <= total; ++point)
        points.push_back(point);
    return points;
}

// Shared ground of the import and save tests: it runs a command, turns a shortage that escapes it
// into the message for the user, and gathers that with what the prompts recorded.
class RollbackTest : public UnreadableImportTest {
protected:
    std::size_t historyCount() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }

    // The command as the main frame's boundary runs it; what it said.
    const char16_t* runAsCommand(const std::function<void()>& command) {
        // A null result means only that no shortage escaped the command. The command may still
        // have failed and reported it through the prompts, so callers combine both with takeShown.
        // The message goes back as a plain pointer, so returning it needs no memory while
        // allocations are being refused.
        try {
            command();
        } catch (const std::bad_alloc&) {
            return outOfMemoryMessage;
        } catch (const std::system_error& error) {
            // Any other system error is thrown on, so it fails the test and is not counted as a
            // shortage.
            if (!isThreadShortage(error))
                throw;
            return threadShortageMessage;
        }
        return nullptr;
    }

    // Puts errors first, then messages, then the escaped text; the save test relies on this order
    // when it looks at the front entry. The recorded prompts are emptied, so each run is judged on
    // its own words. It allocates, so it has to be called after the fault has ended.
    std::vector<std::u16string> takeShown(const char16_t* said) {
        std::vector<std::u16string> shown = prompts.errors;
        shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
        if (said != nullptr)
            shown.emplace_back(said);
        prompts.errors.clear();
        prompts.messages.clear();
        return shown;
    }
};

// The base is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ImportRollbackTest : public RollbackTest,
                           public ::testing::WithParamInterface<RollbackCase> {};

// A clean import is measured first, then undone, and the same import is repeated with a refusal at
// each of its allocations. With a total of 3 that makes six runs: at 1, 2 and 3, then from 1, 2
// and 3.
TEST_P(ImportRollbackTest, ARefusedImportLeavesNoGroupAtAnyPoint) {
    const RollbackCase& c = GetParam();
    const std::string path = writeExchangeFile(root, c.fileName, c.bytes());
    // Queues the path and the placement for one import. It is called before the measured or
    // refused part, so its own allocations are neither counted nor refused.
    const auto answer = [&] {
        prompts.openPaths.push_back({path});
        prompts.placementChoices.emplace_back(1, 0);
    };
    answer();
    // A failed ASSERT inside the lambda leaves only the lambda, so the test body checks the
    // history and the lists again before it uses the total.
    const std::uint64_t total =
        fault_injection::allocationsOf([&] { ASSERT_EQ(runAsCommand([&] { OnFileImport(*document); }), nullptr); });
    ASSERT_EQ(historyCount(), 1u);
    const std::size_t wholeFigures = document->getFigureList().size();
    const std::size_t wholeGroups = document->getGroupList().size();
    ASSERT_GT(wholeFigures, 0u);
    ASSERT_GT(wholeGroups, 0u) << "the file brings groups";
    // The undo has to come before the clearing, since it needs the record. With the records gone
    // the count starts at 0, so a count of 1 after a later run can only come from that run.
    ASSERT_TRUE(document->undoLastEdit());
    document->undoHistory().clearUndoRecords();
    document->setModified(false);
    takeShown(nullptr);
    // Each point costs a whole import and there are two passes, so this bound keeps the test below
    // 10000 imports.
    ASSERT_LT(total, 5000u);
    // The document's default material, made by the first read, stays.
    const std::size_t materials = document->getMaterialList().size();

    for (const bool persistent : {false, true}) {
        for (const std::uint64_t point : everyRollbackPoint(total)) {
            answer();
            const char16_t* said = nullptr;
            {
                // The last value limits the refusals: 1 refuses a single allocation, 0 refuses
                // every one from the point on. The block ends the fault before the checks below,
                // which allocate themselves.
                AllocationFault fault({point, 0, persistent ? 0u : 1u});
                said = runAsCommand([&] { OnFileImport(*document); });
            }
            // A run refused early may not have used its answers; left in the queue, they would be
            // taken by the next run.
            prompts.openPaths.clear();
            prompts.placementChoices.clear();
            const std::string where = std::string(persistent ? "from " : "at ") +
                                      std::to_string(point) + " of " + std::to_string(total);
            const std::vector<std::u16string> shown = takeShown(said);
            // A refusal can be absorbed and the import still happen. The history decides which
            // case it is: with an entry the import must be complete, without one nothing may have
            // changed.
            if (historyCount() == 1) {
                EXPECT_EQ(document->getFigureList().size(), wholeFigures) << where;
                EXPECT_EQ(document->getGroupList().size(), wholeGroups) << where;
                ASSERT_TRUE(document->undoLastEdit()) << where;
                document->undoHistory().clearUndoRecords();
                document->setModified(false);
            } else {
                EXPECT_EQ(historyCount(), 0u) << where;
                EXPECT_FALSE(document->isModified()) << where;
                // Refused from the point on, the message's own memory may be gone.
                if (!persistent) {
                    EXPECT_FALSE(shown.empty()) << where << ": nothing read and nothing said";
                }
            }
            // Both branches must end with an empty document. These checks stop the test, because
            // anything left over would falsify the counts of all later points.
            ASSERT_TRUE(document->getFigureList().empty()) << where;
            ASSERT_TRUE(document->getGroupList().empty()) << where << ": a group stayed";
            ASSERT_TRUE(document->getPartList().empty()) << where;
            ASSERT_EQ(document->getMaterialList().size(), materials) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportRollbackTest, ::testing::ValuesIn(rollbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two saves of the same document: the same bytes past the header's word
// that differs from save to save.
bool sameRollbackSave(const std::string& a, const std::string& b) {
    constexpr std::size_t header = 8;
    // The size check keeps a missing or cut file from matching: two strings of 8 bytes or fewer
    // are never the same save, and compare is not given a start beyond the end.
    return a.size() == b.size() && a.size() > header &&
           a.compare(header, std::string::npos, b, header) == 0;
}

// A file that cannot be opened gives an empty string, not an error.
std::string rollbackFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using SaveAsRollbackTest = RollbackTest;

TEST_F(SaveAsRollbackTest, ASaveIsWholeWithItsPathOrLeavesTheOldFileAtAnyPoint) {
    const std::string first = root.file("first.kme");
    const std::string target = root.file("target.kme");
    QxMaterial* material = document->getMaterialList().front();
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 1, 1), material));
    // The old file at the target: the document as it was.
    prompts.savePaths.push_back(target);
    ASSERT_EQ(runAsCommand([&] { OnFileSaveAs(*document); }), nullptr);
    const std::string old = rollbackFileBytes(target);
    ASSERT_FALSE(old.empty());
    // This save moves the document's path away from the target, so the path later shows whether a
    // save to the target took effect.
    prompts.savePaths.push_back(first);
    ASSERT_EQ(runAsCommand([&] { OnFileSaveAs(*document); }), nullptr);
    ASSERT_EQ(document->pathName(), first);

    // The second figure makes the new file differ from the old one; without that difference the
    // two outcomes below could not be told apart.
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(2, 2, 2), material));
    document->setModified(true);
    prompts.savePaths.push_back(target);
    const std::uint64_t total = fault_injection::allocationsOf(
        [&] { ASSERT_EQ(runAsCommand([&] { OnFileSaveAs(*document); }), nullptr); });
    const std::string whole = rollbackFileBytes(target);
    ASSERT_FALSE(sameRollbackSave(whole, old));
    takeShown(nullptr);
    ASSERT_LT(total, 5000u);

    for (const bool persistent : {false, true}) {
        for (const std::uint64_t point : everyRollbackPoint(total)) {
            {
                // The old bytes are put back before each run, and the block closes the file so
                // that they are on disk before the save begins.
                std::ofstream file(target, std::ios::binary | std::ios::trunc);
                file << old;
            }
            // A successful run changes both the path and the changed flag, so both are set again
            // for each point.
            document->setPathName(first);
            document->setModified(true);
            prompts.savePaths.push_back(target);
            const char16_t* said = nullptr;
            {
                AllocationFault fault({point, 0, persistent ? 0u : 1u});
                said = runAsCommand([&] { OnFileSaveAs(*document); });
            }
            prompts.savePaths.clear();
            const std::string where = std::string(persistent ? "from " : "at ") +
                                      std::to_string(point) + " of " + std::to_string(total);
            const std::vector<std::u16string> shown = takeShown(said);
            const std::string now = rollbackFileBytes(target);
            // The bytes on disk decide the outcome, not the messages. A new save is compared
            // without its header, while an old file that was left alone must match in every byte.
            if (sameRollbackSave(now, whole)) {
                // In place: a success, whatever ran out after it.
                EXPECT_FALSE(document->isModified()) << where;
                EXPECT_EQ(document->pathName(), target) << where;
                EXPECT_TRUE(shown.empty()) << where << ": a saved file reported as a failure";
            } else {
                EXPECT_EQ(now, old) << where << ": the old file was damaged";
                EXPECT_TRUE(document->isModified()) << where;
                EXPECT_EQ(document->pathName(), first) << where;
                ASSERT_FALSE(shown.empty()) << where << ": not saved and nothing said";
                // The first thing shown must be the memory message, also when allocations are
                // refused from the point on.
                if (shown.front() != std::u16string(outOfMemoryMessage))
                    ADD_FAILURE() << where << ": the refusal is said as another failure";
            }
        }
    }
    document->setModified(false);
}

} // namespace
