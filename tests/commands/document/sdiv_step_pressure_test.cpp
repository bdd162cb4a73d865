// The subdivision step of two large surfaces while the heap refuses every
// large block: the step either gives the very document it gives without the
// pressure, or refuses with the memory message and leaves the document and
// its history as they were.

#include "commands/document/QxSDivSurfaceCommands.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "document/QxWqzFileIO.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

using fault_injection::AllocationFault;

class SDivStepPressureTest : public CommandFixture {
protected:
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
    // The document as its file holds it, past the header's random word.
    std::string savedBytes(const std::string& name) {
        const std::string path = root.file(name);
        QxWqzFileIO(true).writeDocument(path, nullptr, *document);
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return bytes.size() > 8 ? bytes.substr(8) : std::string();
    }
    // Turns an escaping bad_alloc into the message text. Null means merely that nothing was
    // thrown; the command may still have reported a refusal through the prompts, so callers look
    // there too.
    const char16_t* runAsCommand() {
        try {
            onSubdivideSDivSurface(*document);
        } catch (const std::bad_alloc&) {
            return outOfMemoryMessage;
        }
        return nullptr;
    }
};

TEST_F(SDivStepPressureTest, LargeBlocksRefusedGiveTheSameDocumentOrTheMessage) {
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<QxSDivSurfaceFigure> figure = sdivfig::makeGridFigure(447, 447);
        figure->setMaterial(document->getMaterialList().front());
        figure->select(true);
        document->addFigure(figure.release());
    }
    const std::string before = savedBytes("before.kme");
    ASSERT_EQ(runAsCommand(), nullptr);
    ASSERT_EQ(historySize(), 1u);
    const std::string unpressed = savedBytes("unpressed.kme");
    ASSERT_NE(unpressed, before);
    ASSERT_TRUE(document->undoLastEdit());
    // Empties the history after the undo, so that the counts of 1 and 0 expected below refer to
    // the pressed run alone.
    document->undoHistory().clearUndoRecords();
    // The pressed run must start from the same bytes as the unpressed one, or their results could
    // not be compared.
    ASSERT_EQ(savedBytes("undone.kme"), before);

    const char16_t* said = nullptr;
    std::uint64_t refused = 0;
    {
        // 8 << 20 is 8,388,608 bytes. The fault lasts for this block only, so saving and comparing
        // afterwards run with a normal heap.
        AllocationFault fault({0, std::size_t{8} << 20, 0});
        said = runAsCommand();
        refused = fault.refused();
    }
    // If no block had been refused, equal documents would prove nothing about memory pressure.
    ASSERT_GT(refused, 0u) << "the step asks for large blocks";
    if (said == nullptr && prompts.errors.empty() && prompts.messages.empty()) {
        ASSERT_EQ(historySize(), 1u);
        // Compared inside EXPECT_TRUE, so a mismatch does not print both large files.
        EXPECT_TRUE(savedBytes("pressed.kme") == unpressed)
            << "a step under pressure gave another document";
        for (QxModelFigure* figure : document->getFigureList()) {
            if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure)) {
                EXPECT_FALSE(surface->cacheRanOut()) << "a surface shows only its control polygon";
            }
        }
    } else {
        EXPECT_EQ(historySize(), 0u);
        EXPECT_TRUE(savedBytes("refused.kme") == before) << "a refused step changed the document";
        // A refusal may arrive as an error, a message or a thrown exception. The three are
        // gathered into one list, which must hold the memory message exactly once.
        std::vector<std::u16string> shown = prompts.errors;
        shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
        if (said != nullptr)
            shown.emplace_back(said);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown.front() == std::u16string(outOfMemoryMessage));
    }
}

} // namespace
