// The material list's model: entry texts with their in-use marks, the button
// table, the chooser's OK rule, previews and the remembered mode.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"
#include "materials/material/QxMaterialListModel.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

// Checks the list model against a real document, without a window. Tests append materials directly
// to the document's list and attach a model, which keeps its own entries, selection and previews
// beside that list. Because the two are separate, later changes in the document reach the model
// only through calls such as the marking, updating or rebuilding ones. The constructor's flag
// tells the pane (true) from a chooser (false).
class MaterialListModelTest : public DocumentFixture {
protected:
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* m = new QxMaterial(name);
        document->getMaterialList().push_back(m);
        return m;
    }
};

TEST_F(MaterialListModelTest, EntryTextsMarkMaterialsInUseIncludingPartDefinitions) {
    QxMaterial* byFigure = addMaterial(u"a");
    QxMaterial* byPart = addMaterial(u"b");
    addMaterial(u"c");
    auto* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
    point->setMaterial(byFigure);
    document->addFigure(point);
    // The point inside this part is not added to the document as a figure, so its material counts
    // as used only if part definitions are searched too.
    auto* part = new QxPart();
    auto* inside = new QxPointFigure(Qx3DPoint{0, 0, 0});
    inside->setMaterial(byPart);
    part->figures.push_back(inside);
    document->getPartList().push_back(part);

    QxMaterialListModel model(true);
    model.attach(document.get());
    EXPECT_EQ(model.entryTexts(), (std::vector<std::u16string>{u"  デフォルト", u"u a", u"u b", u"  c"}));

    point->setMaterial(document->getMaterialList()[3]);
    // The result lists positions whose mark changed, not those in use: material 1 lost its only
    // user and 3 gained one, while 2 stays marked through the part and is absent.
    EXPECT_EQ(model.markUsedMaterials(), (std::vector<int>{1, 3}));
    EXPECT_EQ(model.entryTexts()[3], u"u c");

    byFigure->name = u"renamed";
    EXPECT_EQ(model.updateItem(byFigure), 1);
    EXPECT_EQ(model.entryTexts()[1], u"  renamed");
    QxMaterial stranger(u"x");
    // A material that is not in the document's list has no position.
    EXPECT_EQ(model.updateItem(&stranger), -1);
}

TEST_F(MaterialListModelTest, ButtonsFollowTheSelectionCount) {
    struct Case {
        std::size_t count;
        QxMaterialListButtons expected;
    };
    const Case cases[] = {
        {0, {false, false, false, false, false, false}},
        {1, {true, true, true, true, true, true}},
        {2, {false, true, false, true, true, false}},
    };
    // One selected entry enables every button; with two, only the second, fourth and fifth flags
    // stay on.
    for (const Case& c : cases) EXPECT_EQ(materialListButtons(c.count), c.expected) << c.count;
}

TEST_F(MaterialListModelTest, SelectionOkPositionAndEntryText) {
    addMaterial(u"one");
    addMaterial(u"two");
    QxMaterialListModel model(false);
    model.attach(document.get());
    // With nothing selected the chooser still answers 0, so a caller cannot tell this from a
    // selected first entry.
    EXPECT_EQ(model.okPosition(), 0);
    model.setSelection({2});
    EXPECT_EQ(model.okPosition(), 2);
    EXPECT_EQ(model.currentPosition(), 2);
    EXPECT_EQ(model.entryText(), u"  two");
    // The list has three entries, so position 9 is dropped without an error and two remain
    // selected.
    model.setSelection({1, 2, 9});
    EXPECT_EQ(model.selection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(model.okPosition(), 0) << "two selected entries answer position 0";
    EXPECT_EQ(model.entryText(), u"");

    // Removes the material behind the model's back; rebuilding must then drop position 2 from the
    // selection and keep 1.
    delete document->getMaterialList().back();
    document->getMaterialList().pop_back();
    model.rebuildList();
    EXPECT_EQ(model.selection(), (std::vector<int>{1}));
}

TEST_F(MaterialListModelTest, PreviewsWaitWhileTheMaterialListIsChanging) {
    QxMaterialListModel model(true);
    model.attach(document.get());
    // Clears the change flag first, so that the preview checks start from a settled list.
    document->clearMaterialsChanged();
    EXPECT_TRUE(model.canShowPreviews());
    model.setPreview(0, std::make_unique<QxImageBuffer>(4, 4));
    EXPECT_NE(model.preview(0), nullptr);
    EXPECT_EQ(model.updateItem(document->getMaterialList()[0]), 0);
    EXPECT_EQ(model.preview(0), nullptr) << "a changed material's preview is freed";
    document->setMaterialsChanged();
    EXPECT_FALSE(model.canShowPreviews());
    document->clearMaterialsChanged();
    // The flag is clear here, yet the list now has one material more than the model's preview
    // cache, and that alone must block previews.
    addMaterial(u"late");
    EXPECT_FALSE(model.canShowPreviews()) << "cache out of step";
}

TEST_F(MaterialListModelTest, ChoosersStartInTheRememberedMode) {
    // The remembered mode is static and outlives this test, so it is saved here and put back at
    // the end.
    const bool saved = QxMaterialListModel::rememberedPreviewMode();
    QxMaterialListModel chooser(false);
    chooser.setPreviewMode(false);
    EXPECT_FALSE(QxMaterialListModel(false).previewMode());
    EXPECT_TRUE(QxMaterialListModel(true).previewMode()) << "the pane starts in preview mode";
    chooser.setPreviewMode(true);
    EXPECT_TRUE(QxMaterialListModel(false).previewMode());
    QxMaterialListModel::setRememberedPreviewMode(saved);
}
