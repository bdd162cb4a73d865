// The document's materials by colour and name, the current material, the
// default material and unique group names.

#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "tests/document/document_test_support.h"

namespace {

using MaterialsFixture = DocumentFixture;

} // namespace

// The document starts with one default material at index 0, so the new colour lands at index 1.
// Its name comes from the decimal components in red, green, blue order, so 255, 0, 0 gives
// 赤255緑0青0.
TEST_F(MaterialsFixture, MaterialByColourIsAddedOnceWithOneCreateEntry) {
    const std::uint32_t red = packRgb(255, 0, 0);
    // The second argument lists the new material and the third records the creation for undo. The
    // repeated call finds the listed material by its colour, so it returns the same pointer and
    // adds no second history entry.
    QxMaterial* first = document->getMaterialByColor(red, true, true);
    QxMaterial* second = document->getMaterialByColor(red, true, true);

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name, u"赤255緑0青0");
    EXPECT_EQ(first->getAmbient(), red);
    EXPECT_EQ(first->getDiffuse(), red);
    EXPECT_EQ(first->getSpecular(), 0xFFFFFFu);
    EXPECT_EQ(first->getShininess(), 40.0f);
    ASSERT_EQ(document->getMaterialList().size(), 2u);
    EXPECT_EQ(document->getMaterialList()[1], first);
    EXPECT_TRUE(document->isMaterialsChanged());
    EXPECT_EQ(document->materialToShow(), nullptr);
    ASSERT_EQ(document->undoHistory().count(), 1);
    EXPECT_EQ(historyEntry(0), u"1 材質の作成");

    // Undo takes the new material out again.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getMaterialList().size(), 1u);
}

TEST_F(MaterialsFixture, MaterialByColourWithoutTheAddFlagIsNewAndUnlistedEachTime) {
    const std::uint32_t colour = packRgb(12, 128, 255);
    // A material that is not listed belongs to the caller, hence the unique_ptr. The undo flag has
    // no effect here: the history stays empty although it is true.
    std::unique_ptr<QxMaterial> a(document->getMaterialByColor(colour, false, true));
    std::unique_ptr<QxMaterial> b(document->getMaterialByColor(colour, false, true));
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name, u"赤12緑128青255");
    EXPECT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_EQ(document->undoHistory().count(), 0);

    // Added without the undo flag: listed, no history entry.
    QxMaterial* listed = document->getMaterialByColor(colour, true, false);
    EXPECT_EQ(document->getMaterialList().size(), 2u);
    EXPECT_EQ(document->undoHistory().count(), 0);
    EXPECT_EQ(document->findMaterialByName(u"赤12緑128青255"), listed);
    // The whole name has to match; the listed name less its last digit finds nothing.
    EXPECT_EQ(document->findMaterialByName(u"赤12緑128青25"), nullptr);
    // The lookup of the one-argument interface adds and records.
    EXPECT_EQ(static_cast<QxMaterialByColor&>(*document).getMaterialByColor(colour), listed);
}

TEST_F(MaterialsFixture, CurrentMaterialFollowsTheListWindowSelectionInsideTheList) {
    QxMaterial* second = document->getMaterialByColor(packRgb(1, 2, 3), true, false);
    QxMaterial* first = document->getMaterialList()[0];
    // With two materials listed, only 0 and 1 are usable selections. No selection (-1), one past
    // the end (2) and far outside (100) all fall back to the first material.
    const struct {
        int selected;
        QxMaterial* expected;
    } cases[] = {{-1, first}, {0, first}, {1, second}, {2, first}, {100, first}};
    for (const auto& c : cases) {
        views.materialListIndex = c.selected;
        EXPECT_EQ(document->getCurrentMaterial(), c.expected) << c.selected;
    }
    document->setViewManager(nullptr);
    EXPECT_EQ(document->getCurrentMaterial(), first);
}

TEST_F(MaterialsFixture, ResetMaterialsOnlyFillsAnEmptyList) {
    ASSERT_EQ(document->getMaterialList().size(), 1u);
    QxMaterial* original = document->getMaterialList()[0];
    EXPECT_EQ(original->name, u"デフォルト");
    EXPECT_EQ(original->getDiffuse(), 0xFFFFFFu);
    EXPECT_EQ(original->getShininess(), 40.0f);
    // The list already holds the default material, so the call changes nothing. Comparing pointers
    // shows that the same object stayed, not an equal replacement.
    document->resetMaterials();
    ASSERT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_EQ(document->getMaterialList()[0], original);
}

TEST_F(MaterialsFixture, UniqueGroupNamesCountUpFromOne) {
    // B(1) is present without a plain B, so B itself still counts as free below.
    for (const char16_t* name : {u"A", u"A(1)", u"B(1)"})
        document->getGroupList().push_back(new QxGroupNode(name, 0));

    // The name is changed in place and the result tells whether it had to be. A is taken and so is
    // A(1), so counting stops at A(2).
    std::u16string taken = u"A";
    EXPECT_TRUE(document->makeUniqueGroupName(taken));
    EXPECT_EQ(taken, u"A(2)");

    std::u16string free = u"B";
    EXPECT_FALSE(document->makeUniqueGroupName(free));
    EXPECT_EQ(free, u"B");

    // An existing suffix is treated as part of the name: B(1) gets its own counter and becomes
    // B(1)(1), not B(2).
    std::u16string nested = u"B(1)";
    EXPECT_TRUE(document->makeUniqueGroupName(nested));
    EXPECT_EQ(nested, u"B(1)(1)");
}

TEST(DocumentHelpers, FindIdOrFirst) {
    EXPECT_EQ(findIdOrFirst(3, {1, 2, 3}), 3);
    // A missing id gives the first element of the list, here 4, and not the smallest.
    EXPECT_EQ(findIdOrFirst(7, {4, 2, 3}), 4);
}
