// "テクスチャをすべて削除" with its confirmation and undo, the texture
// properties form (slider, paste, write-back) and the making of textures
// from pictures.

#include "commands/document/QxTextureCommands.h"
#include "commands/document/QxTexturePropertiesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxDeleteAllTexturesRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureCreation.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/unit_square_mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The null second argument means no alpha plane. The tests push the result into the document's
// texture list and keep the pointer for comparisons.
QxTexture* textureCmdTexture(int width, int height) {
    return new QxTexture(QxImageBuffer(width, height), nullptr);
}

// Needs a history with at least one entry, since it reads index count() - 1. Gives null if the
// newest entry is not a compound record, so callers assert on the result before using it.
const QxCompoundUndoRecord* textureCmdLastEntry(CMy3DViewDoc& document) {
    const QxUndoHistory& history = document.undoHistory();
    return dynamic_cast<const QxCompoundUndoRecord*>(history.record(history.count() - 1));
}

} // namespace

class TextureCommandsTest : public CommandFixture {};

TEST_F(TextureCommandsTest, DeletingTexturesOfMeshesOnlyNeedsNoTriangleRecordAndUndoRestores) {
    QxTexture* texture = textureCmdTexture(4, 4);
    document->getTextureList().push_back(texture);
    QxTriangleMeshFigure* mesh = makeUnitSquareFigure();
    mesh->setTriangleTextureCoords(unitSquareTexCoords(texture), 1, kTextureStandard);
    document->addFigure(mesh);
    // The answer is queued beforehand because the command asks for confirmation while it runs.
    prompts.yesNoAnswers.push_back(true);

    onDeleteAllTextures(*document);

    EXPECT_TRUE(document->getTextureList().empty());
    // Null asks whether the mesh uses any texture at all, not one in particular.
    EXPECT_FALSE(mesh->usesTexture(nullptr));
    EXPECT_EQ(views.updateDepth, 0);
    const QxCompoundUndoRecord* entry = textureCmdLastEntry(*document);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, u"テクスチャをすべて削除");
    // One record for the mesh and one for the texture list. The loop makes sure that no triangle
    // record was added when the document holds no triangle figure.
    ASSERT_EQ(entry->getRecordCount(), 2u);
    for (std::size_t i = 0; i < entry->getRecordCount(); ++i)
        EXPECT_EQ(dynamic_cast<QxFigureTextureUndoRecord*>(entry->getRecord(i)), nullptr);
    EXPECT_NE(dynamic_cast<QxDeleteAllTexturesRecord*>(entry->getRecord(1)), nullptr)
        << "the list's record comes last";

    document->undoLastEdit();
    // The very same texture object has to return, so the history must keep it while it is off the
    // list; the mesh's coordinates point to it again below.
    EXPECT_EQ(document->getTextureList(), std::vector<QxTexture*>{texture});
    ASSERT_NE(mesh->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(kTextureStandard, 1)->texture, texture);

    document->redoNextEdit();
    EXPECT_TRUE(document->getTextureList().empty());
    EXPECT_FALSE(mesh->usesTexture(nullptr));
}

TEST_F(TextureCommandsTest, TrianglesAreRecordedAndNoKeepsEverything) {
    QxTexture* texture = textureCmdTexture(2, 2);
    document->getTextureList().push_back(texture);
    auto* triangle = new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
    triangle->setTextureMapping(unitSquareTexCoords(texture));
    document->addFigure(triangle);
    // Adding the figure may itself have been recorded, so the refusal is measured against this
    // count and not against zero.
    const int entries = document->undoHistory().count();

    // The first run answers no: history, mapping and view updates must all be as before. The
    // second run on the same document answers yes.
    prompts.yesNoAnswers.push_back(false);
    onDeleteAllTextures(*document);
    EXPECT_EQ(document->undoHistory().count(), entries);
    EXPECT_TRUE(triangle->usesTexture(texture));
    EXPECT_EQ(views.updateDepth, 0);
    ASSERT_FALSE(prompts.questions.empty());
    EXPECT_EQ(prompts.questions.back(), u"すべての図形のテクスチャを消去します。よろしいですか？");

    prompts.yesNoAnswers.push_back(true);
    onDeleteAllTextures(*document);
    EXPECT_FALSE(triangle->usesTexture(nullptr));
    const QxCompoundUndoRecord* entry = textureCmdLastEntry(*document);
    ASSERT_NE(entry, nullptr);
    // Again two records, but the first now belongs to the triangle figure, which is recorded
    // separately from meshes.
    ASSERT_EQ(entry->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxFigureTextureUndoRecord*>(entry->getRecord(0)), nullptr);
    document->undoLastEdit();
    EXPECT_TRUE(triangle->usesTexture(texture));
}

TEST_F(TextureCommandsTest, RuleWantsTexturesAndAVisibleFaceFigure) {
    auto* mesh = makeUnitSquareFigure();
    document->addFigure(mesh);
    // The rule works from the collected figure statistics, so they are refreshed after a figure is
    // added or hidden. The texture list needs no such call: pushing a texture below changes the
    // answer at once.
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateDeleteAllTextures(*document)) << "no texture";
    document->getTextureList().push_back(textureCmdTexture(1, 1));
    EXPECT_TRUE(onUpdateDeleteAllTextures(*document));
    mesh->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateDeleteAllTextures(*document)) << "hidden meshes do not count";
}

TEST(TextureCreationTest, AnAlphaImageOfAnotherSizeIsIgnored) {
    QxImageBuffer colour(4, 2);
    colour.setPixel(1, 1, 10, 20, 30);
    const QxGrayImage sameSize(4, 2);
    // Width and height are swapped, so both images have 8 pixels. A check of the pixel count alone
    // would accept this one; each side has to match.
    const QxGrayImage otherSize(2, 4);
    const std::unique_ptr<QxTexture> with = createTextureImage(colour, &sameSize);
    const std::unique_ptr<QxTexture> without = createTextureImage(colour, &otherSize);
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_NE(with->getAlphaPlane(), nullptr);
    EXPECT_EQ(without->getAlphaPlane(), nullptr);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(without->getImage().getPixel(1, 1, r, g, b));
    // The bytes are widened to int so that a failure prints numbers and not characters.
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));
}

class TexturePropertiesFormTest : public CommandFixture {
protected:
    // Values that differ from a fresh form's fields, so the tests can tell loaded fields from
    // untouched ones.
    TexturePropertiesFormTest() {
        auto* texture = new QxTexture(QxImageBuffer(8, 4), nullptr);
        texture->name = u"wood";
        texture->strength = 0.5;
        texture->transparentColorOn = true;
        texture->transparentColor[0] = 255;
        document->getTextureList().push_back(texture);
    }
};

TEST_F(TexturePropertiesFormTest, FieldsStartEmptyAndLoadFromTheTexture) {
    // Constructing the form does not read the texture; the fields stay at their defaults until
    // loadFields is called.
    QxTexturePropertiesForm form(*document, 0);
    EXPECT_TRUE(form.name.empty());
    EXPECT_EQ(form.strength, 0.0);
    form.loadFields();
    EXPECT_EQ(form.name, u"wood");
    EXPECT_EQ(form.sizeText, u"8X4");
    EXPECT_TRUE(form.transparentOn);
    // The first component goes into the lowest byte: 255, 0, 0 becomes 0x0000ff, not 0xff0000.
    EXPECT_EQ(form.transparentColor, 0x0000ffu);
    EXPECT_EQ(form.strength, 0.5);
}

TEST_F(TexturePropertiesFormTest, SliderStepsAndClampsAndOverwritesATypedStrength) {
    struct Case {
        double startStrength;
        QxScrollAction action;
        int track;
        int position;
        double strength;
    };
    // The slider runs from 0 to 100 for strengths 0 to 2, so one step is 0.02 and a page is 10
    // steps. From 0.5, position 25, a line right gives 26 and 0.52, and a page left gives 15 and
    // 0.30. Results are clamped at both ends. The last row does not move the slider, yet 7.0 is
    // still replaced by the 2.0 of position 100.
    const Case cases[] = {
        {0.5, QxScrollAction::LineRight, 0, 26, 0.52},
        {0.5, QxScrollAction::PageLeft, 0, 15, 0.30},
        {1.99, QxScrollAction::PageRight, 0, 100, 2.0},
        {0.0, QxScrollAction::LineLeft, 0, 0, 0.0},
        {0.5, QxScrollAction::ThumbTrack, 100, 100, 2.0},
        {0.5, QxScrollAction::ThumbTrack, 250, 100, 2.0},
        {7.0, QxScrollAction::Other, 0, 100, 2.0},
    };
    for (const Case& c : cases) {
        QxTexturePropertiesForm form(*document, 0);
        form.strength = c.startStrength;
        form.startSlider();
        form.scroll(c.action, c.track);
        EXPECT_EQ(form.sliderPosition(), c.position) << c.startStrength;
        EXPECT_NEAR(form.strength, c.strength, 1e-12) << c.startStrength;
    }
    // A typed value leaves the slider where it was.
    QxTexturePropertiesForm form(*document, 0);
    // 1.0 puts the slider at 50. The 0.1 typed afterwards does not move it, so the next step goes
    // from 50 to 51 and writes 1.02 over the typed value.
    form.strength = 1.0;
    form.startSlider();
    form.strength = 0.1;
    form.scroll(QxScrollAction::LineRight);
    EXPECT_EQ(form.sliderPosition(), 51);
    EXPECT_NEAR(form.strength, 1.02, 1e-12);
}

TEST_F(TexturePropertiesFormTest, PasteReplacesThePictureKeepsTheSettingsAndReloadsTheViews) {
    QxTexturePropertiesForm form(*document, 0);
    form.loadFields();
    QxImageBuffer red(3, 5);
    // Both corners are included, so (0, 0) to (2, 4) fills the whole 3 by 5 picture; pixel (2, 4)
    // read below is its far corner.
    red.fillRect(0, 0, 2, 4, 255, 0, 0);
    ASSERT_TRUE(form.pastePicture(red, nullptr));
    EXPECT_EQ(form.sizeText, u"3X5");
    EXPECT_EQ(form.workingCopy().name, u"wood");
    EXPECT_EQ(form.workingCopy().strength, 0.5);
    EXPECT_TRUE(form.workingCopy().transparentColorOn);
    EXPECT_EQ(form.workingCopy().getAlphaPlane(), nullptr);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(form.workingCopy().getImage().getPixel(2, 4, r, g, b));
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 0, 0}));
    EXPECT_TRUE(views.called("invalidateTexture"));
    // Depth 1 shows that the texture was invalidated while drawing was locked, and the next check
    // that the lock was released.
    EXPECT_EQ(views.depthAt("invalidateTexture"), 1);
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(document->getTextureList().front()->getImage().width(), 8)
        << "the document's texture waits for OK";

    // An empty texture as the target, so the name, strength and picture found in it can only come
    // from the form. The fields set here win over those of the working copy.
    QxTexture target;
    form.name = u"renamed";
    form.strength = 1.5;
    form.writeInto(target);
    EXPECT_EQ(target.name, u"renamed");
    EXPECT_EQ(target.strength, 1.5);
    EXPECT_EQ(target.getImage().width(), 3);
}
