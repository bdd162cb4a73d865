// The texture list's own undo records: adding and erasing one texture, the
// ownership of a texture out of the list, the triangles' mappings kept
// whatever kind the views show, and "テクスチャをすべて削除" reaching the
// figures of part definitions.

#include "commands/document/QxTextureCommands.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureListRecord.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "mesh/QxTextureCoordinateUndoRecord.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Global, so it carries over from one test to the next in the same process. The tests compare it
// with absolute numbers such as 4, 1 and 0, so textures left in the list by one test must be freed
// before the next one counts.
int liveTextureListRecordTextures = 0;

// A texture that counts its living instances.
class TextureListRecordCounted : public QxTexture {
public:
    TextureListRecordCounted() : QxTexture(QxImageBuffer(2, 2), nullptr) {
        ++liveTextureListRecordTextures;
    }
    // The override compiles only because the destructor of QxTexture is virtual, so a delete
    // through a QxTexture pointer still lowers the count.
    ~TextureListRecordCounted() override { --liveTextureListRecordTextures; }
};

// Returns a raw pointer that the callers pass to document->addFigure or part->setFigures and never
// delete themselves.
QxTriangleFigure* textureListRecordTriangle() {
    return new QxTriangleFigure(Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0),
                                             Qx3DPoint(0, 1, 0)),
                                nullptr);
}

// u0 marks the mapping so that a test can recognise it after an undo or redo. The texture is
// stored as a plain pointer, which is why a texture leaving the list has to be cleared from the
// figures that use it.
std::unique_ptr<QxTriangleTexCoords> textureListRecordMapping(QxTexture* texture, float u0) {
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    mapping->u[0] = u0;
    mapping->u[1] = 1.0f;
    mapping->v[2] = 1.0f;
    mapping->texture = texture;
    return mapping;
}

class TextureListRecordTest : public DocumentFixture {
protected:
    // Returns a reference to the document's own list, so the records built from it and the direct
    // edits in the tests work on the same vector.
    std::vector<QxTexture*>& list() { return document->getTextureList(); }
    // Puts the texture into the list directly and makes no undo record. A test creates the record
    // itself, which lets it choose the moment at which that happens.
    QxTexture* append() {
        auto* texture = new TextureListRecordCounted();
        list().push_back(texture);
        return texture;
    }
};

TEST_F(TextureListRecordTest, AddUndoRedoBringsTheSameTextureBackAndFiguresForgetIt) {
    append();
    QxTexture* added = append();
    // An add record is made after the texture is in the list and gets no position. Its undo takes
    // out the last entry, here the second of two.
    QxTextureListRecord record(*document, list(), QxTextureListRecord::kindAdd);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"テクスチャの読み込み");
    // While the texture is in the list the record holds nothing. The two places take turns as
    // owner, so the texture is never freed twice.
    EXPECT_EQ(record.heldTexture(), nullptr);

    // A figure textured after the add loses it on undo, not back on redo.
    QxTriangleFigure* triangle = textureListRecordTriangle();
    // Set after the record was made, so undo has to search for the users of the texture when it
    // runs and cannot rely on what it saw at construction.
    triangle->setTextureMapping(textureListRecordMapping(added, 0.0f));
    document->addFigure(triangle);

    // Cleared here so that the flag checked after undo can only come from the undo itself.
    document->clearTexturesChanged();
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(list().size(), 1u);
    EXPECT_EQ(record.heldTexture(), added);
    EXPECT_EQ(triangle->getStoredTextureMapping(), nullptr);
    EXPECT_TRUE(document->isTexturesChanged());

    ASSERT_TRUE(record.redo());
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(list().size(), 2u);
    EXPECT_EQ(list().back(), added);
    EXPECT_EQ(record.heldTexture(), nullptr);
    EXPECT_EQ(triangle->getStoredTextureMapping(), nullptr);
}

TEST_F(TextureListRecordTest, EraseAtAPositionComesBackThere) {
    std::vector<QxTexture*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(append());
    // A copy is needed: list() returns a reference, and the comparison after undo would otherwise
    // compare the list with itself.
    const std::vector<QxTexture*> before = list();
    {
        // An erase record is made before the erase, while the texture still stands at index 2,
        // because it has to know which texture leaves.
        QxTextureListRecord record(*document, list(), QxTextureListRecord::kindErase, 2);
        std::u16string name;
        record.getName(name);
        EXPECT_EQ(name, u"テクスチャの削除");
        // This removes the pointer and does not free the texture. From here on the record is what
        // keeps it alive.
        list().erase(list().begin() + 2);
        EXPECT_EQ(record.heldTexture(), made[2]);

        ASSERT_TRUE(record.undo());
        EXPECT_EQ(list(), before);
        ASSERT_TRUE(record.redo());
        EXPECT_EQ(list().size(), 4u);
        EXPECT_EQ(record.heldTexture(), made[2]);
    }
    // Dropped while holding it: the texture is freed with the record.
    EXPECT_EQ(liveTextureListRecordTextures, 4);
}

TEST_F(TextureListRecordTest, DroppedWhileTheTextureIsInTheListLeavesItAlone) {
    append();
    { QxTextureListRecord record(*document, list(), QxTextureListRecord::kindAdd); }
    EXPECT_EQ(liveTextureListRecordTextures, 1);
    {
        QxTextureListRecord record(*document, list(), QxTextureListRecord::kindAdd);
        // Undo moves the texture from the list into the record, so the end of this scope frees it
        // and the count falls from 1 to 0.
        ASSERT_TRUE(record.undo());
    }
    EXPECT_EQ(liveTextureListRecordTextures, 0);
    EXPECT_TRUE(list().empty());
}

TEST_F(TextureListRecordTest, AddUndoAlsoStripsPartDefinitionFigures) {
    QxTexture* added = append();
    QxTextureListRecord record(*document, list(), QxTextureListRecord::kindAdd);
    auto* part = new QxPart();
    QxTriangleFigure* inPart = textureListRecordTriangle();
    inPart->setTextureMapping(textureListRecordMapping(added, 0.0f));
    // The triangle is reachable through the part list and is not added to the document's figures,
    // so undo must walk the part definitions as well.
    part->setFigures({inPart}, false);
    document->getPartList().push_back(part);
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(inPart->getStoredTextureMapping(), nullptr);
}

// The triangle records copy and swap the triangle's own mapping for every
// kind the main view may show.
TEST_F(TextureListRecordTest, TriangleMappingsSurviveWhateverKindIsShown) {
    QxTexture* texture = append();
    // The source is kept outside the test as a pointer to views, so each change of
    // mainViewTextureType below takes effect without setting it again.
    setDisplayedTextureKindSource(&views);
    for (const int shown : {0, 1, 6}) {
        SCOPED_TRACE(shown);
        views.mainViewTextureType = shown;
        QxTriangleFigure* triangle = textureListRecordTriangle();
        document->addFigure(triangle);
        triangle->setTextureMapping(textureListRecordMapping(texture, 0.25f));

        QxFigureTextureUndoRecord assign;
        // The record must take the triangle before its mapping is changed. What it saves here is
        // the mapping with u[0] = 0.25 that undo puts back.
        assign.addFigure(triangle);
        triangle->setTextureMapping(nullptr);
        ASSERT_TRUE(assign.undo());
        ASSERT_NE(triangle->getStoredTextureMapping(), nullptr);
        EXPECT_FLOAT_EQ(triangle->getStoredTextureMapping()->u[0], 0.25f);

        QxTextureCoordinateUndoRecord move;
        ASSERT_TRUE(move.addFigure(triangle, 0, 0));
        // The coordinate is edited in place, so the record needs its own copy from addFigure. If
        // it kept a pointer to the same mapping, undo would find 0.75 instead of 0.25.
        triangle->getStoredTextureMapping()->u[0] = 0.75f;
        ASSERT_TRUE(move.undo());
        EXPECT_FLOAT_EQ(triangle->getStoredTextureMapping()->u[0], 0.25f);
        ASSERT_TRUE(move.redo());
        EXPECT_FLOAT_EQ(triangle->getStoredTextureMapping()->u[0], 0.75f);
    }
    // Removes the pointer to views, which would otherwise stay installed after the test has ended.
    setDisplayedTextureKindSource(nullptr);
}

TEST_F(TextureListRecordTest, TriangleWithoutMappingGetsNoneBackAndTheRecordKeepsTheGivenOne) {
    QxTexture* texture = append();
    QxTriangleFigure* triangle = textureListRecordTriangle();
    document->addFigure(triangle);
    QxFigureTextureUndoRecord assign;
    // The triangle has no mapping yet, and that absence is what gets recorded. Undo takes the 0.5
    // mapping off and keeps it, so redo can hand it back.
    assign.addFigure(triangle);
    triangle->setTextureMapping(textureListRecordMapping(texture, 0.5f));
    ASSERT_TRUE(assign.undo());
    EXPECT_EQ(triangle->getStoredTextureMapping(), nullptr);
    ASSERT_TRUE(assign.redo());
    ASSERT_NE(triangle->getStoredTextureMapping(), nullptr);
    EXPECT_FLOAT_EQ(triangle->getStoredTextureMapping()->u[0], 0.5f);
}

TEST_F(TextureListRecordTest, DeleteAllReachesPartDefinitionsAndUndoRestoresThem) {
    QxTexture* texture = append();
    QxTriangleFigure* inList = textureListRecordTriangle();
    inList->setTextureMapping(textureListRecordMapping(texture, 0.0f));
    document->addFigure(inList);
    auto* part = new QxPart();
    QxTriangleFigure* inPart = textureListRecordTriangle();
    inPart->setTextureMapping(textureListRecordMapping(texture, 0.5f));
    part->setFigures({inPart}, false);
    document->getPartList().push_back(part);
    // The answer is queued before the command runs, because the command asks for confirmation
    // while it executes.
    prompts.yesNoAnswers.push_back(true);

    onDeleteAllTextures(*document);
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(inList->getStoredTextureMapping(), nullptr);
    EXPECT_EQ(inPart->getStoredTextureMapping(), nullptr);

    ASSERT_TRUE(document->undoLastEdit());
    // Compares pointers: the deleted texture itself comes back, not a copy, so the restored
    // mappings can point to it again.
    EXPECT_EQ(list(), std::vector<QxTexture*>{texture});
    ASSERT_NE(inPart->getStoredTextureMapping(), nullptr);
    EXPECT_EQ(inPart->getStoredTextureMapping()->texture, texture);
    ASSERT_NE(inList->getStoredTextureMapping(), nullptr);

    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(inPart->getStoredTextureMapping(), nullptr);
}

} // namespace
