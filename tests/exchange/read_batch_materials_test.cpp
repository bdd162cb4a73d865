/*
 * Looks materials up through a read batch, by name and by colour, and checks that the batch's own
 * come before the document's and that a colour found in neither is made in the batch. Both tests
 * give the document a material first, prepare a batch from it and then query the batch. The
 * document's list stays as it was until applyReadBatch hands the batch's materials over.
 */
#include "document/QxReadBatch.h"

#include "figures/materials/QxMaterial.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

namespace {

using ReadBatchMaterialsTest = DocumentFixture;

TEST_F(ReadBatchMaterialsTest, FindsBatchMaterialsBeforeTheDocument) {
    auto* wood = new QxMaterial(u"木");
    document->getMaterialList().push_back(wood);
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    EXPECT_EQ(batch.findMaterialByName(u"木"), wood);
    EXPECT_EQ(batch.findMaterialByName(u"none"), nullptr);

    batch.materials.push_back(std::make_unique<QxMaterial>(u"木"));
    EXPECT_EQ(batch.findMaterialByName(u"木"), batch.materials.back().get());
    // The copy is read-only: the document's list is unchanged.
    EXPECT_EQ(document->getMaterialList().back(), wood);
}

TEST_F(ReadBatchMaterialsTest, ColourMaterialsAreFoundOrMadeInTheBatch) {
    // The document already holds red's material.
    QxMaterial* red = document->getMaterialByColor(0x0000FFu, true, false);
    const std::size_t documentMaterials = document->getMaterialList().size();
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);

    EXPECT_EQ(batch.getMaterialByColor(0x0000FFu), red);
    EXPECT_TRUE(batch.materials.empty());

    QxMaterial* blueish = batch.getMaterialByColor(0x804020u);
    ASSERT_NE(blueish, nullptr);
    // The name spells the colour's bytes in decimal, lowest byte first: 0x804020 gives red 0x20 =
    // 32, green 0x40 = 64 and blue 0x80 = 128.
    EXPECT_EQ(blueish->name, u"赤32緑64青128");
    EXPECT_EQ(blueish->getDiffuse(), 0x804020u);
    EXPECT_EQ(batch.materials.size(), 1u);
    // Asked again, the batch's own is returned.
    EXPECT_EQ(batch.getMaterialByColor(0x804020u), blueish);
    EXPECT_EQ(batch.materials.size(), 1u);
    EXPECT_EQ(document->getMaterialList().size(), documentMaterials);

    applyReadBatch(*document, batch);
    // The same pointer is expected, so applying moves the batch's material into the document and
    // does not copy it.
    EXPECT_EQ(document->findMaterialByName(u"赤32緑64青128"), blueish);
}

} // namespace
