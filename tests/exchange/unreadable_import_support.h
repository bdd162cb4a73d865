#pragma once
// Files an exchange reader cannot use (garbage, empty, cut short) imported
// through the Import command as the user would: the command must say why
// and leave the document, its figures and its undo history as they were.

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline constexpr char16_t unreadableNothingMessage[] =
    u"このファイルには読み込める図形がありませんでした。";
inline constexpr char16_t unreadableDamagedMessage[] =
    u"ファイルが壊れているか、正しいフォーマットではありません。";

class UnreadableImportTest : public DocumentFixture {
protected:
    UnreadableImportTest() {
        registerExchangeReaders();
        importPlacementChoices() = QxImportPlacementChoices{};
    }
    ~UnreadableImportTest() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }

    // Imports the bytes as a file of that name and checks that nothing
    // changed; the messages the import showed (errors and notes, in order).
    std::vector<std::u16string> importRefused(const std::string& name, const std::string& bytes) {
        prompts.errors.clear();
        prompts.messages.clear();
        prompts.openPaths.push_back({writeExchangeFile(root, name, bytes)});
        OnFileImport(*document);
        EXPECT_TRUE(document->getFigureList().empty());
        EXPECT_TRUE(document->getGroupList().empty());
        EXPECT_TRUE(document->getPartList().empty());
        EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(prompts.shownPlacements.empty());
        std::vector<std::u16string> shown = prompts.errors;
        shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
        EXPECT_EQ(shown.size(), 1u);
        for (const std::u16string& text : shown)
            EXPECT_FALSE(text.empty());
        return shown;
    }

    // The first message shown, or an empty text.
    std::u16string refusalOf(const std::string& name, const std::string& bytes) {
        const std::vector<std::u16string> shown = importRefused(name, bytes);
        return shown.empty() ? std::u16string() : shown.front();
    }
};

// Bytes no exchange format would take for its own.
inline std::string unreadableGarbage() {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>((state >> 16) & 0xff));
    }
    return bytes;
}
