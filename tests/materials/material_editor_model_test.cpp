// The material editor's working values on a real document: the slider
// conversions, one "材質を編集" entry per real change, the ambient link,
// names, effects, preview settings and material files.

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "materials/material/QxMaterialEditorModel.h"
#include "materials/material/QxMaterialFile.h"
#include "tests/document/document_test_support.h"
#include "material_file_test_support.h"

#include <gtest/gtest.h>

TEST(MaterialEditorScalars, SliderConversions) {
    // Each row is checked in both directions. Shininess maps one to one and most others divide by
    // 100. The refractive index runs from 1 to 5, so 100 gives 1 + 4 · 1 = 5 and 0 gives 1.
    // Emission power runs to 2.
    struct Case {
        QxMaterialScalar scalar;
        int position;
        double value;
    };
    const Case cases[] = {
        {QxMaterialScalar::shininess, 100, 100.0},     {QxMaterialScalar::transparency, 50, 0.5},
        {QxMaterialScalar::reflectance, 100, 1.0},     {QxMaterialScalar::refractiveIndex, 100, 5.0},
        {QxMaterialScalar::refractiveIndex, 0, 1.0},   {QxMaterialScalar::emissionPower, 100, 2.0},
        {QxMaterialScalar::roughness, 30, 0.3},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(materialScalarFromSlider(c.scalar, c.position), c.value) << int(c.scalar);
        EXPECT_EQ(materialScalarToSlider(c.scalar, c.value), c.position) << int(c.scalar);
    }
    // Values out of range stop at the ends of the bar: 250 gives 100, and an index of 0.2, below
    // the lowest value 1, gives 0.
    EXPECT_EQ(materialScalarToSlider(QxMaterialScalar::shininess, 250.0), 100);
    // 0.019 of 2 is 0.95 of a step, which rounding would turn into 1.
    EXPECT_EQ(materialScalarToSlider(QxMaterialScalar::emissionPower, 0.019), 0) << "truncated";
    EXPECT_EQ(materialScalarToSlider(QxMaterialScalar::refractiveIndex, 0.2), 0);
    EXPECT_EQ(clampMaterialScalar(QxMaterialScalar::transparency, 3.0), 1.0);
    EXPECT_EQ(clampMaterialScalar(QxMaterialScalar::refractiveIndex, 0.5), 1.0);
    EXPECT_EQ(clampMaterialScalar(QxMaterialScalar::emissionPower, -2.0), 0.0);
}

class MaterialEditorModelTest : public DocumentFixture {
protected:
    // Setting the document makes the editor take up the first material, the one kept here for
    // comparison. The recorded calls are cleared last, so that the tests count the calls of their
    // own edits.
    MaterialEditorModelTest() {
        material = document->getMaterialList().front();
        editor.setDocument(document.get());
        views.clearCalls();
    }
    int historyCount() const { return document->undoHistory().count(); }
    // Reads the newest entry at index count − 1, so the history must hold at least one.
    std::u16string lastRecordName() const {
        std::u16string name;
        document->undoHistory().record(historyCount() - 1)->getName(name);
        return name;
    }

    QxMaterialEditorModel editor;
    // Borrowed from the document's list; the tests read through it to see what the editor really
    // stored.
    QxMaterial* material = nullptr;
};

TEST_F(MaterialEditorModelTest, AnUnchangedValueAddsNoEntry) {
    ASSERT_EQ(editor.material(), material);
    const int before = historyCount();
    // Writing back the present value must be recognised as no change before the lock is taken, or
    // each field losing focus could fill the undo history.
    editor.setScalar(QxMaterialScalar::shininess, material->getShininess());
    editor.commitName(material->name);
    EXPECT_EQ(historyCount(), before);
    EXPECT_FALSE(views.called("lockDrawing"));
}

TEST_F(MaterialEditorModelTest, AChangeIsOneEntryUnderTheLockAndUndoes) {
    const float oldShininess = material->getShininess();
    editor.setScalar(QxMaterialScalar::shininess, 77.0);
    EXPECT_EQ(material->getShininess(), 77.0f);
    EXPECT_EQ(lastRecordName(), u"材質を編集");
    // The lock depth is 0 when the redraw comes, so the lock has been let go by then.
    EXPECT_EQ(views.depthAt("redraw"), 0);
    EXPECT_EQ(views.count("lockDrawing"), 1);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(document->materialToShow(), material);
    document->undoLastEdit();
    EXPECT_EQ(material->getShininess(), oldShininess);
}

TEST_F(MaterialEditorModelTest, DiffuseWithTheAmbientLinkSetsBoth) {
    editor.setAmbientSeparate(false);
    editor.colorChoice = 0;
    // The second call is the one under test: linking while the ambient colour is chosen moves the
    // choice from 0 to 1, as that colour can no longer be set apart.
    editor.setAmbientSeparate(false);
    EXPECT_EQ(editor.colorChoice, 1) << "the choice leaves 環境";
    editor.chooseColor(QxMaterialColorSlot::diffuse, 0x00112233);
    EXPECT_EQ(material->getDiffuse(), 0x00112233u);
    EXPECT_EQ(material->getAmbient(), 0x00112233u);
    editor.setAmbientSeparate(true);
    editor.chooseColor(QxMaterialColorSlot::diffuse, 0x00445566);
    // Unlinking keeps the ambient colour from the linked edit; later diffuse changes no longer
    // reach it.
    EXPECT_EQ(material->getAmbient(), 0x00112233u);
}

TEST_F(MaterialEditorModelTest, PaletteDragAppliesOnceAtTheEnd) {
    editor.colorChoice = 2;
    const int before = historyCount();
    // True marks a drag still going on. These colours stay out of the material and the history
    // until the call with false, so a long drag is undone in one step.
    editor.setPaletteColor(0x000000A0, true);
    editor.setPaletteColor(0x000000B0, true);
    EXPECT_EQ(historyCount(), before);
    EXPECT_NE(material->getSpecular(), 0x000000B0u);
    editor.setPaletteColor(0x000000B0, false);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(material->getSpecular(), 0x000000B0u);
}

TEST_F(MaterialEditorModelTest, EmptiedNameGivesTheOldOneBack) {
    const std::u16string old = material->name;
    // False tells the caller that the name was refused.
    EXPECT_FALSE(editor.commitName(u""));
    EXPECT_EQ(material->name, old);
    EXPECT_TRUE(editor.commitName(u"新しい名前"));
    EXPECT_EQ(material->name, u"新しい名前");
}

TEST_F(MaterialEditorModelTest, PreviewRadiusNeverBelowTheMinimum) {
    material->setPreviewRadius(0.0f); // refused by the material itself
    // The editor raises a radius of 0 to the minimum by itself, and the working value, the
    // material and the preview copy must agree on it.
    editor.setPreviewSettings(0.0f, 2, true);
    EXPECT_EQ(editor.previewRadius(), minimumPreviewRadius);
    EXPECT_EQ(material->getPreviewRadius(), minimumPreviewRadius);
    EXPECT_EQ(material->getPreviewBackground(), 2);
    EXPECT_EQ(editor.makePreviewMaterial(false)->getPreviewRadius(), minimumPreviewRadius);
}

TEST_F(MaterialEditorModelTest, EffectsAddAndEraseOneEntryEach) {
    const int before = historyCount();
    auto binding = std::make_unique<QxFunctionalMaterial>();
    binding->identifier = u"km.editor.effect";
    // The editor takes over the effect, and binding is null afterwards.
    editor.addEffect(std::move(binding));
    ASSERT_EQ(material->getEffectCount(), 1);
    EXPECT_EQ(material->getEffect(0)->identifier, u"km.editor.effect");
    // The argument decides whether the preview copy carries the effects; the material keeps its
    // own either way.
    EXPECT_EQ(editor.makePreviewMaterial(true)->getEffectCount(), 1);
    EXPECT_EQ(editor.makePreviewMaterial(false)->getEffectCount(), 0);
    editor.eraseEffect(0);
    EXPECT_EQ(material->getEffectCount(), 0);
    EXPECT_EQ(historyCount(), before + 2);
    // Adding and erasing are two entries, so one undo brings the effect back and does not go on to
    // remove it.
    document->undoLastEdit();
    EXPECT_EQ(material->getEffectCount(), 1);
}

TEST_F(MaterialEditorModelTest, FilesSaveTheWorkingValuesAndLoadAsOneUndoableEdit) {
    MaterialFileTestFolder folder;
    editor.setCastsShadow(false);
    editor.setScalar(QxMaterialScalar::roughness, 0.5);
    ASSERT_TRUE(editor.saveToFile(folder.file("saved.kmm")));
    // Read into a separate material, so the checks see what the file holds and not what the editor
    // remembers.
    QxMaterial check(u"");
    ASSERT_EQ(readMaterialFile(folder.file("saved.kmm"), check), materialFileRead);
    EXPECT_FALSE(check.getShadowing());
    EXPECT_EQ(check.getRoughness(), 0.5);
    EXPECT_EQ(check.name, material->name);

    QxMaterial other(u"他");
    other.setDiffuse(0x00ABCDEF);
    other.setRefraction(2.0);
    ASSERT_TRUE(writeMaterialFile(folder.file("other.kmm"), other));
    // Counted after the two edits above, so the one entry more belongs to the load alone, however
    // many values it changes.
    const int before = historyCount();
    ASSERT_EQ(editor.loadFromFile(folder.file("other.kmm")), materialFileRead);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(material->name, u"他");
    EXPECT_EQ(material->getDiffuse(), 0x00ABCDEFu);
    document->undoLastEdit();
    EXPECT_NE(material->getDiffuse(), 0x00ABCDEFu);
    // The undo returns to the state just before the load, with the roughness set earlier, not to
    // that of the untouched material.
    EXPECT_EQ(material->getRoughness(), 0.5);
    EXPECT_EQ(editor.loadFromFile(folder.file("missing.kmm")), materialFileCannotOpen);
}

TEST_F(MaterialEditorModelTest, AMaterialThatLeftTheDocumentGivesWayToTheFirst) {
    auto* second = new QxMaterial(u"second");
    // The list holds plain pointers, and this test keeps the duty to delete the material.
    document->getMaterialList().push_back(second);
    editor.editMaterial(second);
    EXPECT_EQ(editor.name, u"second");
    QxMaterial stranger(u"x");
    // A change to a material that is not being edited is answered with false.
    EXPECT_FALSE(editor.onMaterialChanged(&stranger));
    document->getMaterialList().pop_back();
    // Without an argument the editor looks for its material in the document again. It is gone from
    // the list, so the editor falls back to the first one and reports true.
    EXPECT_TRUE(editor.onMaterialChanged());
    EXPECT_EQ(editor.material(), material);
    // Deleted last, after the list and the editor have both let go of it; earlier, the editor
    // would still point at it.
    delete second;
}
