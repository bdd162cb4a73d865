// IGES files the reader refuses, through File > 読み込み and the loader: a
// message with text, nothing added, no undo step.

#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/iges_test_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IgesImportLoaderTest : public DocumentFixture {
protected:
    IgesImportLoaderTest() {
        importPlacementChoices() = QxImportPlacementChoices{};
        registerExchangeReaders();
    }
    ~IgesImportLoaderTest() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }
};

// A valid file of a few lines, to be cut.
std::string igesLoaderValidText() {
    IgesTestFile f;
    f.add(110, "0.,0.,0.,1.,2.,3.");
    f.add(116, "1.,2.,3.");
    f.add(100, "0.,0.,0.,1.,0.,0.,1.");
    return f.text();
}


TEST_F(IgesImportLoaderTest, RefusedFilesSayWhyAndAddNothing) {
    const std::string valid = igesLoaderValidText();
    // The cut falls inside the parameter section, in the middle of its
    // second record.
    std::size_t cut = 0;
    while (cut + 81 < valid.size() && valid[cut + 72] != 'P')
        cut += 81;
    cut += 81 + 30;
    ASSERT_LT(cut, valid.size());
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"garbage", "solid cube\nfacet normal 0 0 1\n\x01\x02\x03 not IGES at all\n"},
        {"empty", ""},
        {"truncated", valid.substr(0, cut)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeExchangeFile(root, std::string(c.name) + ".igs", c.text);
        const std::size_t history = document->undoHistory().historyBox().entries().size();
        prompts.errors.clear();
        prompts.messages.clear();
        prompts.openPaths.push_back({path});
        OnFileImport(*document);
        std::vector<std::u16string> said = prompts.errors;
        said.insert(said.end(), prompts.messages.begin(), prompts.messages.end());
        ASSERT_FALSE(said.empty());
        for (const std::u16string& text : said)
            EXPECT_FALSE(text.empty());
        EXPECT_TRUE(document->getFigureList().empty());
        EXPECT_TRUE(document->getGroupList().empty());
        EXPECT_EQ(document->undoHistory().historyBox().entries().size(), history);
        EXPECT_FALSE(document->isModified());
    }
    // The whole file reads, as a check of the fixture.
    const std::string path = writeExchangeFile(root, "valid.igs", valid);
    prompts.openPaths.push_back({path});
    prompts.placementChoices.emplace_back(1, 0);
    OnFileImport(*document);
    EXPECT_EQ(document->getFigureList().size(), 3u);
}

} // namespace
