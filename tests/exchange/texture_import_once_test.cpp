// "読み込み(R)..." of an OBJ file whose materials name one picture through
// several spellings: the document gains one texture, shared by every
// material's layer, in one undo step.

#include "document/QxDocumentLoader.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/QxImportPlacement.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The reader table and the placement choices outlive a single test, so the fixture sets both up
// before each test and puts them back afterwards.
class TextureImportOnce : public DocumentFixture {
protected:
    TextureImportOnce() {
        registerExchangeReaders();
        importPlacementChoices() = QxImportPlacementChoices{};
    }
    ~TextureImportOnce() override {
        importPlacementChoices() = QxImportPlacementChoices{};
        resetFileReaderTable();
    }
};

TEST_F(TextureImportOnce, ManyNamesOfOnePictureGiveTheDocumentOneTexture) {
    QxImageBuffer picture(8, 4);
    picture.fillRect(0, 0, 3, 3, 10, 200, 30);
    writeImageFile(root.file("wood.png"), picture, QxGrayImage(), false);
    // The folder stays empty but has to exist, since "maps/../wood.png" resolves on POSIX systems
    // only through a real directory.
    std::filesystem::create_directory(root.file("maps"));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // import reads it.
    std::ofstream(root.file("wood.mtl"), std::ios::binary)
        << "newmtl a\nmap_Kd wood.png\nnewmtl b\nmap_Kd ./wood.png\nnewmtl c\nmap_Kd ././WOOD.png\n"
           "newmtl d\nmap_Kd maps/../wood.png\n";
    const std::string path = root.file("wood.obj");
    std::ofstream(path, std::ios::binary)
        << "mtllib wood.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
           "g one\nusemtl a\nf 1/1 2/2 3/3\ng two\nusemtl d\nf 1/1 2/2 3/3\n";
    // Counted before the import, so that the check below measures only what the import adds.
    const std::size_t textures = document->getTextureList().size();
    // The path and the placement have to be queued before the command runs, because nobody answers
    // its prompts.
    prompts.openPaths.push_back({path});
    prompts.placementChoices.emplace_back(0, 0);
    OnFileImport(*document);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(document->getFigureList().size(), 2u);
    // Stops the test on a wrong count, so the checks on back() look at the added texture.
    ASSERT_EQ(document->getTextureList().size(), textures + 1);
    EXPECT_EQ(document->getTextureList().back()->name, u"wood.png");
    EXPECT_EQ(document->getTextureList().back()->getImage().width(), 8);
    // Two figures and a texture arrive, yet a single entry must undo them together.
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 1u);
}

} // namespace
