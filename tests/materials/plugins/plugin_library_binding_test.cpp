// Bindings of loaded plug-in files: entry points, the animation table, the
// blocks a plug-in hands back, and modules loaded outside the registry.

#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "tests/materials/plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Works on plug-in files installed afresh for each test. The module found here is the one that
// bindById gives to its bindings, so the mode setters and counters of the fixture act on the same
// library as the calls under test.
class PluginLibraryBindingTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        install("valid.kfm", folders.programMaterials);
        install("nosetup.kfm", folders.programMaterials);
        install("sky.kfb", folders.programBackgrounds);
        std::u16string name;
        ASSERT_TRUE(findFunctionalMaterialPlugin(u"km.test", module, name));
    }
    // Call this before binding: the parameter table is read while a binding is made.
    void setTableMode(int mode) {
        fixtureExport<void (*)(int)>(module, "fixture_setTableMode")(mode);
    }
    // Chooses what the plug-in hands back, for the dialog and also when an animation value is set.
    void setSetupMode(int mode) {
        fixtureExport<void (*)(int)>(module, "fixture_setSetupMode")(mode);
    }

    QxPluginModuleHandle module = nullptr;
};

TEST_F(PluginLibraryBindingTest, BindingResolvesTheEntriesOfTheFile) {
    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
    EXPECT_EQ(binding.module, module);
    EXPECT_EQ(binding.displayName, u"テスト効果");
    for (QxPluginEntryPoint entry :
         {binding.setup, binding.init, binding.cleanUp, binding.getCrossMaterial,
          binding.getLightCrossParams, binding.brdf, binding.getVolumeEffect,
          binding.getVolumeShadow, binding.isDisplacementEntry, binding.getDisplacement,
          binding.getImageEffect, binding.getAnimationParameterValues,
          binding.setAnimationParameterValues}) {
        EXPECT_NE(entry, nullptr);
    }
    EXPECT_EQ(QxFunctionalMaterial::getPluginPath(binding), folders.programMaterials + "valid.kfm");
    // A new effect's first calls get no block.
    EXPECT_EQ(binding.data, nullptr);
    EXPECT_EQ(binding.size, 0);
    // The file without kfm_setup loads but cannot be bound.
    QxFunctionalMaterial noSetup;
    EXPECT_FALSE(QxFunctionalMaterial::bindById(u"km.alpha", noSetup));
}

struct TableCase {
    int mode;
    // Each entry holds the colour flag, the maximum, the minimum and the name.
    std::vector<QxEffectParameterDeclaration> expected;
};

TEST_F(PluginLibraryBindingTest, AnimationTableKeepsScalarAndColourEntriesOnly) {
    const std::vector<TableCase> cases = {
        {0, {{false, 2.0f, 0.0f, u"強さ"}, {true, 0.75f, 0.25f, u"色"}}},
        {1, {}},                          // 1000 entries: none
        {2, {}},                          // a count without a table: none
        {3, {{false, 1.0f, -1.0f, u""}}}, // a null name reads as empty
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.mode);
        setTableMode(c.mode);
        QxFunctionalMaterial binding;
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
        // An ASSERT, because the loop below indexes expected by the binding's own count.
        ASSERT_EQ(binding.getAnimationParameterCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < binding.getAnimationParameterCount(); ++i) {
            EXPECT_EQ(binding.getAnimationParameter(i), c.expected[static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(PluginLibraryBindingTest, CopiesAndComparisonFollowTheBlock) {
    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
    QxFunctionalMaterial copy(binding);
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.size, 0);
    EXPECT_TRUE(copy == binding);
    ASSERT_TRUE(callSetup(binding, 0, 0, 0, 100, 100));
    // Assignment gives the copy a block of its own with equal bytes, so the pointers differ while
    // the bindings compare equal.
    copy = binding;
    EXPECT_NE(copy.data.get(), binding.data.get());
    EXPECT_TRUE(copy == binding);
    // Flipping one bit changes the byte whatever its value was, and comparison must look at the
    // contents to notice.
    copy.data[5] ^= 1;
    EXPECT_FALSE(copy == binding);
}

// A failed lookup still stores the identifier and leaves the block alone, so the settings of an
// effect whose plug-in is not installed aren't lost. The module and setup entry stay null.
TEST_F(PluginLibraryBindingTest, UnknownIdentifierKeepsIdentifierAndBlock) {
    QxFunctionalMaterial binding;
    const std::uint8_t bytes[] = {1, 2, 3};
    binding.setParameterBlock(bytes, 3);
    EXPECT_FALSE(QxFunctionalMaterial::bindById(u"km.unknown", binding));
    EXPECT_EQ(binding.identifier, u"km.unknown");
    ASSERT_EQ(binding.size, 3);
    EXPECT_EQ(binding.data[2], 3);
    EXPECT_EQ(binding.module, nullptr);
    EXPECT_EQ(binding.setup, nullptr);
}

TEST_F(PluginLibraryBindingTest, ModuleLoadedOutsideTheRegistryBindsWithoutAModule) {
    const std::string path = install("nosetup.kfm", folders.userMaterials, "preview.kfm");
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The inner scope ends the binding's life before its library is closed.
    ASSERT_NE(library, nullptr);
    {
        QxFunctionalMaterial binding;
        EXPECT_FALSE(QxFunctionalMaterial::bindModule(library, binding)); // no kfm_setup
    }
    dlclose(library);
    const std::string validPath = install("valid.kfm", folders.userMaterials, "preview2.kfm");
    library = dlopen(validPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindModule(library, binding));
    // The registry doesn't know this handle, so the binding carries no module and the test itself
    // must close the library. Identifier and name come from the file.
    EXPECT_EQ(binding.module, nullptr);
    EXPECT_EQ(binding.identifier, u"km.test");
    EXPECT_EQ(binding.displayName, u"テスト効果");
    EXPECT_EQ(binding.setup, reinterpret_cast<QxPluginEntryPoint>(dlsym(library, "kfm_setup")));
    EXPECT_EQ(binding.getAnimationParameterCount(), 2);
    dlclose(library);
}

// accepted is what callSetup returns, which is separate from whether a block came back: a
// confirmed dialog may leave size 0 and null data.
struct SetupCase {
    int mode;
    bool accepted;
    int size; // of the block afterwards
};

TEST_F(PluginLibraryBindingTest, BlocksHandedBackBySetup) {
    const std::vector<SetupCase> cases = {
        {0, true, 37}, // a new 37-byte block
        {1, true, 0},  // size -5: no block
        {2, true, 0},  // null with size 8: no block
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.mode);
        QxFunctionalMaterial binding;
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
        // Starts from an old block of two bytes, so a size of 0 afterwards shows that it was
        // dropped and not kept.
        const std::uint8_t old[] = {9, 9};
        binding.setParameterBlock(old, 2);
        setSetupMode(c.mode);
        EXPECT_EQ(callSetup(binding, 0, 10, 20, 300, 400), c.accepted);
        EXPECT_EQ(binding.size, c.size);
        EXPECT_EQ(binding.data != nullptr, c.size > 0);
        if (c.size > 0) {
            // The last of the 37 bytes, 3 * 36 + 1 = 109, shows that the block was taken over to
            // its end.
            EXPECT_EQ(binding.data[36], 3 * 36 + 1);
        }
    }
    // A cancelled dialog leaves the block.
    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
    const std::uint8_t old[] = {4, 5};
    binding.setParameterBlock(old, 2);
    setSetupMode(3);
    EXPECT_FALSE(callSetup(binding, 0, 0, 0, 1, 1));
    ASSERT_EQ(binding.size, 2);
    EXPECT_EQ(binding.data[1], 5);
    // Without a setup entry there is nothing to open, and the call reports false.
    QxFunctionalMaterial unbound;
    EXPECT_FALSE(callSetup(unbound, 0, 0, 0, 1, 1));
}

TEST_F(PluginLibraryBindingTest, AnimationValuesGoThroughTheMaterial) {
    QxMaterial material;
    auto effect = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", *effect));
    // The material owns the effect from here on, so it is reached through getEffect.
    material.addEffect(std::move(effect));
    const double value[3] = {0.42, 0, 0};
    EXPECT_TRUE(material.setEffectParameterValue(0, value, 0));
    double read[3] = {0, 0, 0};
    EXPECT_TRUE(material.getEffectParameterValues(0, read, 0));
    // The plug-in stores parameter 0 as hundredths in the first byte, so 0.42 becomes 42 and reads
    // back as 42 / 100.
    EXPECT_DOUBLE_EQ(read[0], 0.42);
    EXPECT_FALSE(material.getEffectParameterValues(0, read, 1)); // refused by the plug-in
    EXPECT_FALSE(material.getEffectParameterValues(1, read, 0)); // no such effect
    // The block returned by the value setter follows the same rules as one from the dialog: a
    // negative size leaves no block, yet the call still succeeds.
    setSetupMode(1);
    EXPECT_TRUE(material.setEffectParameterValue(0, value, 0));
    EXPECT_EQ(material.getEffect(0)->data, nullptr); // size -5 handed back
    EXPECT_EQ(material.getEffect(0)->size, 0);
}

TEST_F(PluginLibraryBindingTest, DisplacementInitAndCleanUpUseTheBlock) {
    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
    EXPECT_FALSE(binding.isDisplacement());
    const std::uint8_t on = 1;
    binding.setParameterBlock(&on, 1);
    EXPECT_TRUE(binding.isDisplacement());
    // Two inits against one cleanUp, so the counters would show it if one call reached the other's
    // entry.
    callInit(binding);
    callInit(binding);
    callCleanUp(binding);
    // Compares totals and not differences, so the counters must start at zero for each test.
    EXPECT_EQ(fixtureExport<int (*)()>(module, "fixture_initCount")(), 2);
    EXPECT_EQ(fixtureExport<int (*)()>(module, "fixture_cleanUpCount")(), 1);
    QxFunctionalMaterial unbound;
    EXPECT_FALSE(unbound.isDisplacement());
    callInit(unbound); // nothing to call
}

TEST_F(PluginLibraryBindingTest, BackgroundBindingResolvesItsEntries) {
    QxFunctionalBackground binding;
    ASSERT_TRUE(QxFunctionalBackground::bindById(u"km.sky", binding));
    EXPECT_NE(binding.module, nullptr);
    EXPECT_NE(binding.setup, nullptr);
    EXPECT_NE(binding.init, nullptr);
    EXPECT_NE(binding.cleanUp, nullptr);
    EXPECT_NE(binding.getColor, nullptr);
    EXPECT_TRUE(callSetup(binding, 0, 0, 0, 10, 10));
    EXPECT_EQ(binding.size, 37);
    callInit(binding);
    callCleanUp(binding);
    EXPECT_EQ(fixtureExport<int (*)()>(binding.module, "fixture_initCount")(), 1);
    EXPECT_EQ(fixtureExport<int (*)()>(binding.module, "fixture_cleanUpCount")(), 1);
    // Identifiers are looked up per kind: a material's identifier finds no background.
    EXPECT_FALSE(QxFunctionalBackground::bindById(u"km.test", binding));
}

} // namespace
