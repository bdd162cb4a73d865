// Garbage, empty and cut OBJ, STL and CSV files through "読み込み(R)..." of a
// scene document: each read fails with a message that has its text, adds no
// figure or group and records no undo step.

#include "tests/exchange/stl_test_support.h"

#include "document/QxDocumentLoader.h"
#include "document/QxWqzFileIO.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// One row of the table: the bytes to write, the file name to import them under, and the text
// expected in the message. The message is matched as a substring, which is why an empty one
// accepts any text.
struct RefusedImport {
    const char* what;
    const char* name; // the file's name: its extension picks the reader
    std::string bytes;
    // The text the message must hold (empty: any text).
    std::u16string message;
};

// Built valid so that the rows can spoil it in one way at a time, by cutting it or by changing its
// count.
std::string refusalBinaryStl() {
    const std::vector<std::uint8_t> bytes = makeBinaryStl(stlStrip(3));
    return std::string(bytes.begin(), bytes.end());
}

// A valid binary file whose count field claims 4 * 10^9 triangles.
std::string refusalHugeCountStl() {
    // The count sits after the 80-byte header, lowest byte first: 4,000,000,000 is 0xEE6B2800, so
    // bytes 80 to 83 become 00 28 6B EE. The facets that follow stay as they were, far fewer than
    // the count claims.
    std::string bytes = refusalBinaryStl();
    const std::uint32_t count = 4'000'000'000u;
    for (int i = 0; i < 4; ++i)
        bytes[80 + static_cast<std::size_t>(i)] = static_cast<char>(count >> (8 * i));
    return bytes;
}

// Widens a valid one-triangle OBJ text, so the encoding is what stands in the way of reading it.
// Each ASCII character gets a zero byte, after it for little endian and before it for big endian:
// 'v' becomes 76 00 or 00 76.
std::string refusalUtf16(bool bigEndian, bool mark) {
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : text) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// These strings must stay above kRefusedImports, which cuts and joins them while it is
// initialized; objects in one source file are initialized in order of definition.
const std::string kRefusalObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
const std::string kRefusalAsciiStl = makeAsciiStl(stlStrip(3));
const std::string kRefusalCsv = "0,0,0,1,0,0,0,1,0\n1,1,1,2,1,1,1,2,1\n";
const std::u16string kNothingReadable = u"このファイルには読み込める図形がありませんでした。";

// The cuts fall inside an item. 20 characters of the OBJ text end after "v 1 " in the third
// vertex, 10 of the CSV text leave five of the nine numbers, and 140 bytes of the binary STL end 6
// bytes into the second facet (84 + 50 = 134).
const RefusedImport kRefusedImports[] = {
    {"OBJ garbage", "garbage.obj", "\x89PNG\r\n\x1a\n\x01\x02garbage\xff\xfe\x80", kNothingReadable},
    {"OBJ empty", "empty.obj", "", kNothingReadable},
    {"OBJ cut before its faces", "cut.obj", kRefusalObj.substr(0, 20), kNothingReadable},
    {"OBJ of only lines and points", "lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng wire\nl 1 2 3\np 1\n",
     u"l × 1"},
    {"OBJ of only groups whose faces name no vertex", "groups.obj",
     "v 0 0 0\ng first\nf 4 5 6\ng second\nf 1 7 8\n",
     kNothingReadable + u"\n読み込めなかった要素: faces without vertices × 2"},
    {"OBJ UTF-16 LE with a mark", "wide.obj", refusalUtf16(false, true), u"UTF-16"},
    {"OBJ UTF-16 BE with a mark", "wide.obj", refusalUtf16(true, true), u"UTF-16"},
    {"OBJ UTF-16 LE without a mark", "wide.obj", refusalUtf16(false, false), u"UTF-16"},
    {"STL garbage", "garbage.stl", "this is not\nan STL file at all\n\x01\x02\x03\n", wqzDamagedMessage},
    {"STL empty", "empty.stl", "", wqzDamagedMessage},
    {"STL text cut in a facet", "cut.stl", kRefusalAsciiStl.substr(0, kRefusalAsciiStl.size() / 2),
     wqzDamagedMessage},
    {"STL binary cut", "cut.stl", refusalBinaryStl().substr(0, 140), wqzDamagedMessage},
    {"STL binary claiming 4e9 triangles", "huge.stl", refusalHugeCountStl(), wqzDamagedMessage},
    {"CSV garbage", "garbage.csv", "hello world\n", wqzDamagedMessage},
    {"CSV empty", "empty.csv", "", wqzDamagedMessage},
    {"CSV cut in its first line", "cut.csv", kRefusalCsv.substr(0, 10), wqzDamagedMessage},
};

// The reader table and the placement choices outlive a single test, so both are set up on entry
// and reset on exit to keep one test from affecting the next.
class ImportRefusal : public DocumentFixture {
protected:
    ImportRefusal() {
        registerExchangeReaders();
        importPlacementChoices() = QxImportPlacementChoices{};
    }
    ~ImportRefusal() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }
};

TEST_F(ImportRefusal, DamagedFilesSayWhyAndChangeNothing) {
    // A model to keep: one figure and its undo step.
    const std::string kept = root.file("kept.obj");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // import opens it.
    std::ofstream(kept, std::ios::binary) << kRefusalObj;
    prompts.openPaths.push_back({kept});
    prompts.placementChoices.emplace_back(0, 0);
    OnFileImport(*document);
    // The loop needs this figure: with an empty document, a refused read that wiped the model
    // would go unnoticed.
    ASSERT_EQ(document->getFigureList().size(), 1u);
    for (const RefusedImport& c : kRefusedImports) {
        const std::string path = root.file(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        // These are copies, not references, so they keep the state from before the import. The
        // figures are compared as pointers, and an equal-looking replacement would fail too.
        const auto figures = document->getFigureList();
        const auto groups = document->getGroupList();
        const std::size_t records = document->undoHistory().historyBox().recordEntryCount();
        // Emptied for each row, so the count of one message below belongs to this import alone.
        prompts.errors.clear();
        prompts.messages.clear();

        // No placement answer is queued here, as a refused read must not get as far as asking. The
        // one placement shown for kept.obj therefore stays the total through the whole loop.
        prompts.openPaths.push_back({path});
        OnFileImport(*document);
        // The refusal may arrive as an error or as a plain message, so both lists are joined
        // before counting.
        std::vector<std::u16string> said = prompts.errors;
        said.insert(said.end(), prompts.messages.begin(), prompts.messages.end());
        EXPECT_EQ(said.size(), 1u) << c.what;
        if (!said.empty()) {
            EXPECT_NE(said[0].find(c.message), std::u16string::npos) << c.what;
        }
        // A read that was taken asks where to place it: never for these.
        EXPECT_TRUE(prompts.shownPlacements.size() == 1) << c.what;
        EXPECT_EQ(document->getFigureList(), figures) << c.what;
        EXPECT_EQ(document->getGroupList(), groups) << c.what;
        EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), records) << c.what;
    }
}

} // namespace
