// OBJ files through the loader road of a scene document: the bound ".obj"
// row, one undo step for everything a read adds, and nothing left behind by
// a cancelled read.

#include "tests/exchange/obj_test_support.h"

#include "document/QxDocumentLoader.h"
#include "exchange/QxExchangeReaders.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own scene file with two groups, each with one face and its own material, so
// one import is expected to add two figures, two groups and two materials.
class ObjImportRoad : public DocumentFixture {
protected:
    ObjImportRoad() {
        registerExchangeReaders();
        writeObjTestPng(root.file("wood.png"));
        // Material B names an image that is not on disk, so only wood.png can become a texture.
        writeObjTestText(root.file("m.mtl"), "newmtl A\nKd 1 0 0\nmap_Kd wood.png\n"
                                            "newmtl B\nmap_Kd missing.png\n");
        std::string text = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                           "g first\nusemtl A\nf 1/1 2/2 3/2\ng second\nusemtl B\nf 1 3 4\n";
        // Padding, so that a Cancel mostly arrives while the reader runs (a
        // Cancel changes nothing wherever it arrives).
        for (int i = 0; i < 2000; ++i)
            text += "# padding line of the test file\n";
        obj = root.file("scene.obj");
        writeObjTestText(obj, text);
    }
    // The reader table outlives the fixture, so the readers registered in the constructor are
    // taken out again for the tests that follow.
    ~ObjImportRoad() override { resetFileReaderTable(); }

    std::string obj;
};

TEST_F(ObjImportRoad, ImportAddsGroupsFiguresMaterialsAndTexturesAsOneStep) {
    // These are copies of the lists, not references, so they keep the state from before the import
    // for the comparisons after the undo.
    const auto figures = document->getFigureList();
    const auto groups = document->getGroupList();
    const auto materials = document->getMaterialList();
    const auto textures = document->getTextureList();

    ASSERT_TRUE(importFileWithUndo(obj, *document));
    EXPECT_EQ(document->getFigureList().size(), figures.size() + 2);
    EXPECT_EQ(document->getGroupList().size(), groups.size() + 2);
    EXPECT_EQ(document->getMaterialList().size(), materials.size() + 2);
    ASSERT_EQ(document->getTextureList().size(), textures.size() + 1);
    EXPECT_EQ(document->getTextureList().back()->name, u"wood.png");
    // Figures carry the document's first material unless a range says more.
    QxModelFigure* first = document->getFigureList()[figures.size()];
    EXPECT_EQ(first->getMaterial()->name, u"A");
    EXPECT_EQ(first->getGroup(), document->getGroupList()[groups.size()]);

    // A single undo has to bring back all four lists with the same entries in the same order; if
    // the import had made more than one step, some would still differ.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), figures);
    EXPECT_EQ(document->getGroupList(), groups);
    EXPECT_EQ(document->getMaterialList(), materials);
    EXPECT_EQ(document->getTextureList(), textures);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList().size(), figures.size() + 2);
    EXPECT_EQ(document->getTextureList().size(), textures.size() + 1);
}

TEST_F(ObjImportRoad, CancelLeavesGroupsFiguresMaterialsAndTexturesAsBefore) {
    // A first import that succeeds fills the lists and the history, so the cancelled one must also
    // leave earlier content and its undo record alone.
    ASSERT_TRUE(importFileWithUndo(obj, *document));
    const auto figures = document->getFigureList();
    const auto groups = document->getGroupList();
    const auto materials = document->getMaterialList();
    const auto textures = document->getTextureList();
    const std::size_t records = document->undoHistory().historyBox().recordEntryCount();

    // Set only after the first import, which would otherwise be the one cancelled.
    prompts.cancelNextProgress = true;
    EXPECT_FALSE(importFileWithUndo(obj, *document));
    EXPECT_EQ(document->getFigureList(), figures);
    EXPECT_EQ(document->getGroupList(), groups);
    EXPECT_EQ(document->getMaterialList(), materials);
    EXPECT_EQ(document->getTextureList(), textures);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), records);
    // The user asked for the cancel, so it is reported neither as an error nor as a message.
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ObjImportRoad, FirstMaterialIsTheDocumentsDefault) {
    // With no material left in the document, the figure's material can only be one that the import
    // brought about.
    document->clearDocument();
    ASSERT_TRUE(document->getMaterialList().empty());
    writeObjTestText(root.file("plain.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(importFileWithUndo(root.file("plain.obj"), *document));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList()[0]->getMaterial(), document->getMaterialList().front());
    EXPECT_EQ(document->getMaterialList().front()->name, u"デフォルト");
}

} // namespace
