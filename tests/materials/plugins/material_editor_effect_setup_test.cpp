// The material editor's step after a plug-in's settings dialog: the new
// block replaces the material's effect as one history entry, an animated
// parameter keeps its curve, and a value the block changed is keyed.

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "materials/material/QxMaterialEditorModel.h"
#include "nurbs/QxBSplineCurve.h"
#include "plugin_test_support.h"

#include <cmath>

class MaterialEditorEffectSetupTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        install("valid.kfm", folders.programMaterials);
        std::u16string name;
        ASSERT_TRUE(findFunctionalMaterialPlugin(u"km.test", module, name));
        document = std::make_unique<CMy3DViewDoc>((root / "autosave").string());
        material = document->getMaterialList().front();
    }
    void TearDown() override {
        document.reset();
        PluginFolderTest::TearDown();
    }
    void setSetupMode(int mode) { fixtureExport<void (*)(int)>(module, "fixture_setSetupMode")(mode); }

    // One effect of block {first, 9}; parameter 0 (first / 100) animated
    // with a constant curve (time, value, weight 1) when asked.
    void addEffect(std::uint8_t first, bool animated) {
        auto binding = std::make_unique<QxFunctionalMaterial>();
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", *binding));
        const std::uint8_t block[] = {first, 9};
        binding->setParameterBlock(block, 2);
        material->addEffect(std::move(binding));
        if (!animated) return;
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        const double v = first / 100.0;
        curves.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 1, 1},
                                                          std::vector<Qx3DVector>{{0, v, 1}, {1, v, 1}}, 1, false));
        ASSERT_TRUE(material->setEffectParameterAnimationCurves(0, 0, std::move(curves), {2.0f}, {0.0f}));
    }

    QxPluginModuleHandle module = nullptr;
    std::unique_ptr<CMy3DViewDoc> document;
    QxMaterial* material = nullptr;
};

TEST_F(MaterialEditorEffectSetupTest, NewBlockIsOneEntryAndCurvesStay) {
    struct Case {
        const char* what;
        std::uint8_t first; // the old block's first byte; the dialog's new block starts with 1
        bool animated;
        bool keyed; // the curve no longer gives the old value everywhere
    };
    const Case cases[] = {
        {"animated, value changed", 9, true, true},
        {"animated, value unchanged", 1, true, false},
        {"not animated", 9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        material->clearEffects();
        material->clearAnimation();
        addEffect(c.first, c.animated);
        QxMaterialEditorModel model;
        model.setDocument(document.get());
        ASSERT_EQ(model.material(), material);
        ASSERT_EQ(model.effectCount(), 1);
        const QxBSplineCurve* curve = nullptr;
        float max = 0.0f, min = 0.0f;

        setSetupMode(0); // a new 37-byte block whose first byte is 1
        ASSERT_TRUE(callSetup(*model.workingEffect(0), 0, 0, 0, 100, 100));
        EXPECT_EQ(material->getEffect(0)->size, 2) << "the material waits for the commit";
        const int before = document->undoHistory().count();
        ASSERT_TRUE(model.commitEffectSetup(0));
        EXPECT_EQ(document->undoHistory().count(), before + 1);
        ASSERT_EQ(material->getEffectCount(), 1);
        EXPECT_EQ(material->getEffect(0)->size, 37);
        double value[3] = {0, 0, 0};
        ASSERT_TRUE(material->getEffectParameterValues(0, value, 0));
        EXPECT_NEAR(value[0], 0.01, 1e-9);
        ASSERT_TRUE(material->getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
        EXPECT_EQ(curve != nullptr, c.animated) << "curves kept, none made";
        if (curve != nullptr) {
            bool constant = true;
            for (const Qx3DVector& p : curve->getControlPoints())
                constant = constant && std::abs(p.y / p.z - c.first / 100.0) < 1e-9;
            EXPECT_EQ(!constant, c.keyed);
        }
        EXPECT_FALSE(model.commitEffectSetup(1)) << "no such effect";
    }
    material->clearEffects();
}
