// The deepest Collada and VRML files the readers accept, imported through the
// document's loader thread in a child process that lives under a memory
// limit: the import reads, or fails with the memory or thread message and
// adds nothing; the child never crashes. The release build limits the child's
// address space (RLIMIT_AS, as `ulimit -v` does); a sanitizer build maps
// terabytes of shadow memory and cannot start under such a limit, so there
// the child's heap is limited instead (every allocation past the limit is
// refused).

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxOutOfMemory.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/QxImportPlacement.h"
#include "exchange/collada/QxColladaImport.h"
#include "exchange/vrml/QxVrmlParseContext.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_read_test_support.h"
#include "geometry/QxTextConversion.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include <memory>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitTheHeap = true;
#else
constexpr bool kLimitTheHeap = false;
#endif

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr char kChildVariable[] = "KM_DEEP_IMPORT_CHILD";

// The deepest VRML file the reader accepts: a cube in nodes nested to its
// limit (the file's own level is one).
std::string deepestVrml() {
    std::string text = "#VRML V1.0 ascii\n";
    for (int i = 0; i < vrmlMaxNesting - 1; ++i)
        text += "Separator {";
    text += "Cube { }";
    for (int i = 0; i < vrmlMaxNesting - 1; ++i)
        text += " }";
    return text;
}

// The deepest Collada scene the reader accepts: a chain of nodes, the last
// placing a triangle, whose file nests three more levels (the root, the
// library, the scene).
std::string deepestCollada() {
    const std::size_t nodes = colladaMaxElementDepth - 3;
    std::string chain;
    for (std::size_t i = 0; i + 1 < nodes; ++i)
        chain += "<node id=\"n" + std::to_string(i) + "\">";
    chain += "<node id=\"last\"><instance_geometry url=\"#g\"/></node>";
    for (std::size_t i = 0; i + 1 < nodes; ++i)
        chain += "</node>";
    return colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" "
                            "offset=\"0\"/><p>0 1 2</p></triangles>") +
        "</library_geometries><library_visual_scenes><visual_scene id=\"s\">" + chain +
        "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene>");
}

// This program again, running the child suite for `format` under a limit of
// `limitMiB`: on its address space (set before the program starts) or, in a
// sanitizer build, on its heap (set by the child).
ChildProcessRun runImportChild(const std::string& format, std::uint64_t limitMiB) {
    const std::string setting = format + " " + std::to_string(limitMiB);
    return runChildProcess("/proc/self/exe", {"--gtest_filter=DeepImportUnderALimitChildProcess.*"}, [&] {
        setenv(kChildVariable, setting.c_str(), 1);
        if (!kLimitTheHeap) {
            const rlimit limit{limitMiB * kMiB, limitMiB * kMiB};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(120);
        }
    });
}

class DeepImportUnderALimitChildProcess : public DocumentFixture {
protected:
    DeepImportUnderALimitChildProcess() {
        registerExchangeReaders();
        importPlacementChoices() = QxImportPlacementChoices{};
    }
    ~DeepImportUnderALimitChildProcess() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }
};

// Started by the test below with its setting in the environment.
TEST_F(DeepImportUnderALimitChildProcess, ImportsTheDeepestFileOrSaysWhatRanOut) {
    const char* setting = std::getenv(kChildVariable);
    ASSERT_NE(setting, nullptr) << "started without its setting";
    char format[16] = {};
    unsigned long long limitMiB = 0;
    ASSERT_EQ(std::sscanf(setting, "%15s %llu", format, &limitMiB), 2) << setting;
    const std::string kind = format;
    const std::string path = root.file(kind == "vrml" ? "deepest.wrl" : "deepest.dae");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << (kind == "vrml" ? deepestVrml() : deepestCollada());
    const std::size_t groupsBefore = document->getGroupList().size();
    const std::size_t figuresBefore = document->getFigureList().size();

    bool read = false;
    std::uint64_t refusedAllocations = 0;
    if (kLimitTheHeap) {
        const AllocationLimit limit(static_cast<std::int64_t>(limitMiB * kMiB));
        read = importFileWithUndo(path, *document);
        refusedAllocations = limit.refused();
    } else {
        read = importFileWithUndo(path, *document);
    }
    if (read) {
        EXPECT_GT(document->getFigureList().size(), figuresBefore);
        std::printf("deep import: read\n");
        return;
    }
    // Refused: by what ran out, said once (alone, or as the reader's own
    // error naming it), and nothing added.
    std::vector<std::u16string> said = prompts.messages;
    said.insert(said.end(), prompts.errors.begin(), prompts.errors.end());
    ASSERT_EQ(said.size(), 1u) << "refused allocations: " << refusedAllocations;
    const std::u16string namedMemory = u"(" + std::u16string(outOfMemoryMessage).substr(0, 11) + u")";
    EXPECT_TRUE(said[0].rfind(outOfMemoryMessage, 0) == 0 || said[0] == threadShortageMessage ||
                said[0].find(namedMemory) != std::u16string::npos)
        << convertToUtf8(said[0]).value_or("?");
    EXPECT_EQ(document->getGroupList().size(), groupsBefore);
    EXPECT_EQ(document->getFigureList().size(), figuresBefore);
    std::printf("deep import: refused\n");
}

TEST(DeepImportUnderALimit, TheDeepestFilesImportOrSayWhatRanOutAndNeverCrash) {
    // From a limit the loader's thread and heaps cannot fit in to one where
    // the file reads; a sanitizer build's child has its heap limited instead,
    // from a few allocations' worth to plenty.
    const std::uint64_t addressSpaceLimits[] = {160, 200, 260, 400, 1024};
    const std::uint64_t heapLimits[] = {1, 2, 4, 16, 256};
    const auto& limits = kLimitTheHeap ? heapLimits : addressSpaceLimits;
    for (const char* format : {"vrml", "collada"}) {
        for (const std::uint64_t limitMiB : limits) {
            SCOPED_TRACE(std::string(format) + (kLimitTheHeap ? ", heap " : ", address space ") +
                         std::to_string(limitMiB) + " MiB");
            const ChildProcessRun run = runImportChild(format, limitMiB);
            ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal:\n" << run.output;
            EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
            const bool read = run.output.find("deep import: read") != std::string::npos;
            const bool refused = run.output.find("deep import: refused") != std::string::npos;
            EXPECT_TRUE(read || refused) << "the child imported nothing:\n" << run.output;
            if (limitMiB == limits[std::size(limits) - 1]) {
                EXPECT_TRUE(read) << "with room the file reads:\n" << run.output;
            }
        }
    }
}

} // namespace
