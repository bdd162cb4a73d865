// IGES files the reader refuses, through File > 読み込み and the loader: a
// message with text, nothing added (not even an empty group), no undo step.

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
    // An associativity whose only member is an entity the reader does not
    // take: its group would hold nothing.
    IgesTestFile emptyGroup;
    IgesTestEntity spline;
    spline.type = 114;
    spline.parameters = "3,1,1,1,0.,1.,0.,1.";
    spline.status = "00010000";
    const int member = emptyGroup.add(spline);
    IgesTestEntity group;
    group.type = 402;
    group.form = 7;
    group.parameters = "1," + std::to_string(member);
    emptyGroup.add(group);
    struct Case {
        const char* name;
        std::string text;
        // Text the message must hold (empty: any).
        std::u16string message;
    };
    const Case cases[] = {
        {"garbage", "solid cube\nfacet normal 0 0 1\n\x01\x02\x03 not IGES at all\n", u""},
        {"empty", "", u""},
        {"truncated", valid.substr(0, cut), u""},
        {"only a group of an entity not read", emptyGroup.text(),
         u"このファイルには読み込める図形がありませんでした。\n読み込めなかった要素: IGES 114"},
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
        if (!c.message.empty()) {
            EXPECT_EQ(said.size(), 1u);
            EXPECT_EQ(said.front().rfind(c.message, 0), 0u);
        }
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
