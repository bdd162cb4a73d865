// Collada files through the loader road of a scene document: garbage, an
// empty file and a cut valid file end with a message that says why, add
// nothing and leave the undo history as it was; files that used to be
// refused read.

#include "tests/exchange/collada_read_test_support.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"
#include "tests/document/document_test_support.h"

#include <fstream>

namespace {

class ColladaImportRoad : public DocumentFixture {
protected:
    ColladaImportRoad() {
        registerExchangeReaders();
        importPlacementChoices() = QxImportPlacementChoices{};
    }
    ~ColladaImportRoad() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }

    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = root.file(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::size_t recordCount() const { return document->undoHistory().historyBox().recordEntryCount(); }
};

// A valid scene of one triangle.
std::string colladaRoadScene() {
    return colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                            "source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>") +
        "</library_geometries>" + colladaTestScene(""));
}


TEST_F(ColladaImportRoad, DamagedFilesSayWhyAndChangeNothing) {
    const std::string valid = colladaRoadScene();
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 this is not XML at all <<<>>> \xff\xfe"},
        {"an empty file", ""},
        {"a valid file cut in half", valid.substr(0, valid.size() / 2)},
        {"a valid file without its last byte", valid.substr(0, valid.rfind('>'))},
        {"another root", "<?xml version=\"1.0\"?><scene/>"},
    };
    ASSERT_TRUE(importFileWithUndo(write("good.dae", valid), *document));
    const auto figures = document->getFigureList();
    const auto groups = document->getGroupList();
    const std::size_t records = recordCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.errors.clear();
        prompts.messages.clear();
        prompts.openPaths.push_back({write("damaged.dae", c.text)});
        OnFileImport(*document);
        const std::vector<std::u16string> said = prompts.errors.empty() ? prompts.messages : prompts.errors;
        ASSERT_EQ(said.size(), 1u);
        // The message names the cause after the read error.
        EXPECT_TRUE(said[0].starts_with(colladaReadErrorMessage));
        EXPECT_GT(said[0].size(), std::u16string_view(colladaReadErrorMessage).size());
        EXPECT_EQ(document->getFigureList(), figures);
        EXPECT_EQ(document->getGroupList(), groups);
        EXPECT_EQ(recordCount(), records);
    }
}

} // namespace
