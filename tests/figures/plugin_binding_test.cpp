/*
 * Checks how plugin modules entered in one shared registry become material and background
 * bindings. A test registers a module description, gets a handle back, then binds by identifier,
 * which looks the module up and stores its handle, or by handle, which fills in the names but
 * leaves the binding's module null. Because the registry outlives a single test, the fixture
 * empties it around each one. The remaining tests cover what a failed bind leaves behind, how
 * copies own their parameter block, and binding on one thread while another registers.
 */
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

QxPluginModule materialPlugin(std::u16string id, std::u16string name,
                              std::vector<QxPluginParameterEntry> table = {}) {
    QxPluginModule module;
    module.identifier = std::move(id);
    module.displayName = std::move(name);
    // Reads module.identifier because id has already been moved from. The copy narrows each UTF-16
    // unit to a char, so identifiers must be ASCII: u"km.wood" ends the path in km.wood.kfm.
    module.path = "/opt/kalven/FunctionalMaterials/" +
                  std::string(module.identifier.begin(), module.identifier.end()) + ".kfm";
    module.parameters = std::move(table);
    return module;
}

class PluginBindingTest : public testing::Test {
protected:
    // A second registration of an identifier is refused, so a km.wood left over from another test
    // would make the next registration return null.
    void SetUp() override { QxPluginRegistry::instance().clear(); }
    void TearDown() override { QxPluginRegistry::instance().clear(); }
    QxPluginRegistry& registry = QxPluginRegistry::instance();
};

TEST_F(PluginBindingTest, RegistryKeepsTheFirstRegistrationAndListsInIdentifierOrder) {
    EXPECT_NE(registry.registerMaterialPlugin(materialPlugin(u"km.wood", u"木目")), nullptr);
    EXPECT_NE(registry.registerMaterialPlugin(materialPlugin(u"km.checker", u"市松")), nullptr);
    // The duplicate is refused with a null handle and does not replace the name; the lookup
    // further down still finds 木目.
    EXPECT_EQ(registry.registerMaterialPlugin(materialPlugin(u"km.wood", u"二番目")), nullptr);
    EXPECT_EQ(registry.registerMaterialPlugin(materialPlugin(u"", u"名無し")), nullptr);

    // Filled beforehand so that a listing which appended instead of replacing would show up as an
    // extra entry. Names must follow their identifiers into sorted order, since wood was
    // registered before checker.
    std::vector<std::u16string> ids{u"stale"}, names{u"stale"};
    listFunctionalMaterialPlugins(ids, names);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"km.checker", u"km.wood"}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"市松", u"木目"}));

    // Starts as a non-null address, so the null seen after the failed lookup must have been
    // written by the lookup itself.
    QxPluginModuleHandle handle = &registry;
    std::u16string name;
    EXPECT_FALSE(findFunctionalMaterialPlugin(u"km.none", handle, name));
    EXPECT_EQ(handle, nullptr);
    ASSERT_TRUE(findFunctionalMaterialPlugin(u"km.wood", handle, name));
    EXPECT_EQ(name, u"木目");
    // Material and background identifiers live apart.
    EXPECT_FALSE(findBackgroundPlugin(u"km.wood", handle, name));

    std::string path;
    EXPECT_FALSE(getFunctionalMaterialPluginPath(u"km.none", path));
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.wood", path));
    EXPECT_EQ(path, "/opt/kalven/FunctionalMaterials/km.wood.kfm");
    // Unloading a path no module has changes nothing; the exact path removes one.
    EXPECT_TRUE(unloadFunctionalMaterialPluginFile("/elsewhere/km.wood.kfm"));
    // Unloading answers true whether or not a module matched, so only a lookup tells if the module
    // is gone.
    EXPECT_TRUE(findFunctionalMaterialPlugin(u"km.wood", handle, name));
    EXPECT_TRUE(unloadFunctionalMaterialPluginFile(path));
    EXPECT_FALSE(findFunctionalMaterialPlugin(u"km.wood", handle, name));
}

TEST_F(PluginBindingTest, BindByIdTakesNameHandleAndParameterTable) {
    // The unusable type 7 stands in the middle of the table, so skipping it has to close the gap:
    // 密度 goes from table position 2 to parameter 1.
    const QxPluginModuleHandle handle = registry.registerMaterialPlugin(materialPlugin(
        u"km.cloth", u"布",
        {{u"色", 1, 0.0f, 1.0f}, {u"未知", 7, 0.0f, 1.0f}, {u"密度", 0, 2.0f, 8.0f}}));
    ASSERT_NE(handle, nullptr);

    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.cloth", binding));
    EXPECT_EQ(binding.module, handle);
    EXPECT_EQ(binding.identifier, u"km.cloth");
    EXPECT_EQ(binding.displayName, u"布");
    // The entry of type 7 is skipped; minimum is the third word, maximum the fourth.
    ASSERT_EQ(binding.getAnimationParameterCount(), 2);
    // The declaration takes maximum before minimum, the reverse of the table: {色, 1, 0, 1} becomes
    // (true, 1, 0). Type 1 sets the flag and type 0 leaves it clear.
    EXPECT_EQ(binding.getAnimationParameter(0), QxEffectParameterDeclaration(true, 1, 0, u"色"));
    EXPECT_EQ(binding.getAnimationParameter(1),
              QxEffectParameterDeclaration(false, 8.0f, 2.0f, u"密度"));
    EXPECT_EQ(QxFunctionalMaterial::getPluginPath(binding),
              "/opt/kalven/FunctionalMaterials/km.cloth.kfm");

    // The material builds its animation records from the bound table.
    QxMaterial material;
    material.addEffect(binding.clone());
    // The first argument picks the parameter: the flagged one has three components, the plain one
    // a single component.
    EXPECT_EQ(material.getEffectParameterDimension(0, 0), 3);
    EXPECT_EQ(material.getEffectParameterDimension(1, 0), 1);
}

TEST_F(PluginBindingTest, UnknownOrUnbindablePluginsLeaveTheBindingUnbound) {
    QxPluginModule noSetup = materialPlugin(u"km.broken", u"壊れ", {{u"a", 0, 0, 1}});
    // Registration still succeeds without a setup; it is binding that refuses such a module, by
    // identifier and by handle alike.
    noSetup.hasSetup = false;
    const QxPluginModuleHandle broken = registry.registerMaterialPlugin(noSetup);
    std::vector<QxPluginParameterEntry> huge(1000, {u"p", 0, 0.0f, 1.0f});
    registry.registerMaterialPlugin(materialPlugin(u"km.huge", u"巨大", huge));

    // Starts with one parameter and a two-byte block, so that the failed binds below have
    // something they could lose.
    QxFunctionalMaterial binding({{false, 5, 1, u"kept"}});
    binding.setParameterBlock("\x01\x02", 2);
    EXPECT_FALSE(QxFunctionalMaterial::bindById(u"km.missing", binding));
    // An unregistered effect keeps its identifier and block.
    EXPECT_EQ(binding.identifier, u"km.missing");
    EXPECT_EQ(binding.module, nullptr);
    EXPECT_EQ(binding.size, 2);

    EXPECT_FALSE(QxFunctionalMaterial::bindById(u"km.broken", binding));
    EXPECT_EQ(binding.module, nullptr);
    EXPECT_FALSE(QxFunctionalMaterial::bindModule(broken, binding));
    EXPECT_FALSE(QxFunctionalMaterial::bindModule(nullptr, binding));

    // A table of 1000 entries or more gives no parameters: the old list stays.
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.huge", binding));
    ASSERT_EQ(binding.getAnimationParameterCount(), 1);
    EXPECT_EQ(binding.getAnimationParameter(0).name, u"kept");
}

TEST_F(PluginBindingTest, OldIdentifierBindsToItsSuccessor) {
    const QxPluginModuleHandle angulet =
        registry.registerMaterialPlugin(materialPlugin(u"km.angulet", u"角度透明"));
    QxFunctionalMaterial binding;
    // km.varyTrans itself is not registered. The bind resolves it to km.angulet and stores the new
    // identifier, so the old one does not survive in the binding.
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.varyTrans", binding));
    EXPECT_EQ(binding.identifier, u"km.angulet");
    EXPECT_EQ(binding.module, angulet);
    EXPECT_EQ(QxFunctionalMaterial::currentIdentifier(u"km.wood"), u"km.wood");
}

TEST_F(PluginBindingTest, BindModuleLeavesTheModuleEmpty) {
    const QxPluginModuleHandle handle =
        registry.registerMaterialPlugin(materialPlugin(u"km.lattice", u"格子"));
    QxFunctionalMaterial binding;
    ASSERT_TRUE(QxFunctionalMaterial::bindModule(handle, binding));
    EXPECT_EQ(binding.identifier, u"km.lattice");
    EXPECT_EQ(binding.displayName, u"格子");
    // A caller that needs the handle after bindModule has to keep the one it passed in.
    EXPECT_EQ(binding.module, nullptr);
}

TEST_F(PluginBindingTest, CopiesOwnTheirBlockAndCompareByModuleAndBytes) {
    const QxPluginModuleHandle wood =
        registry.registerMaterialPlugin(materialPlugin(u"km.wood", u"木目"));
    registry.registerMaterialPlugin(materialPlugin(u"km.vapor", u"霧"));
    QxFunctionalMaterial a;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.wood", a));

    // Without a block: the copy has none either, and they compare equal.
    QxFunctionalMaterial withoutBlock(a);
    EXPECT_EQ(withoutBlock.data, nullptr);
    EXPECT_EQ(withoutBlock.size, 0);
    EXPECT_EQ(withoutBlock, a);

    const std::uint8_t bytes[] = {1, 2, 3, 4};
    a.setParameterBlock(bytes, 4);
    QxFunctionalMaterial b(a);
    ASSERT_NE(b.data, nullptr);
    // Equal bytes at different addresses: the copy has its own block, so the write to b.data[3]
    // below leaves a.data[3] at 4.
    EXPECT_NE(b.data.get(), a.data.get());
    EXPECT_EQ(b.module, wood);
    EXPECT_EQ(b.displayName, u"木目");
    EXPECT_EQ(b, a);
    b.data[3] = 9;
    EXPECT_FALSE(b == a);
    EXPECT_EQ(a.data[3], 4);

    // Assignment frees the old block and copies; self-assignment changes nothing.
    QxFunctionalMaterial c;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.vapor", c));
    // A shorter block and another module than a's, so the assignment has to replace the size, the
    // bytes and the module together.
    c.setParameterBlock(bytes, 2);
    c = a;
    EXPECT_EQ(c, a);
    EXPECT_EQ(c.identifier, u"km.wood");
    auto& self = c;
    // An assignment that freed its block before copying would lose the bytes here, hence the
    // checks of size and first byte.
    c = self;
    EXPECT_EQ(c.size, 4);
    EXPECT_EQ(c.data[0], 1);
    // Same bytes, another module: different.
    QxFunctionalMaterial d;
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.vapor", d));
    d.setParameterBlock(bytes, 4);
    EXPECT_FALSE(d == a);
    // A copy through the material's clone is independent too.
    auto cloned = a.clone();
    EXPECT_EQ(*cloned, a);
    EXPECT_NE(cloned->data.get(), a.data.get());
}

TEST_F(PluginBindingTest, BackgroundBindings) {
    QxPluginModule sky;
    sky.identifier = u"km.sky";
    sky.displayName = u"空";
    sky.path = "/ignored";
    const QxPluginModuleHandle handle = registry.registerBackgroundPlugin(sky);
    QxPluginModule noSetup = sky;
    noSetup.identifier = u"km.flat";
    noSetup.hasSetup = false;
    const QxPluginModuleHandle flat = registry.registerBackgroundPlugin(noSetup);

    std::vector<std::u16string> ids, names;
    listBackgroundPlugins(ids, names);
    // km.flat is listed although it cannot be bound; listing does not depend on hasSetup.
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"km.flat", u"km.sky"}));

    QxFunctionalBackground binding;
    EXPECT_FALSE(QxFunctionalBackground::bindById(u"km.cloud", binding));
    EXPECT_EQ(binding.identifier, u"km.cloud");
    EXPECT_FALSE(QxFunctionalBackground::bindById(u"km.flat", binding));
    EXPECT_FALSE(QxFunctionalBackground::bindModule(flat, binding));
    ASSERT_TRUE(QxFunctionalBackground::bindById(u"km.sky", binding));
    EXPECT_EQ(binding.module, handle);
    EXPECT_EQ(binding.displayName, u"空");

    const std::uint8_t bytes[] = {5, 6, 7};
    binding.setParameterBlock(bytes, 3);
    QxFunctionalBackground copy(binding);
    EXPECT_EQ(copy, binding);
    EXPECT_NE(copy.data.get(), binding.data.get());
    copy.data[0] = 0;
    EXPECT_FALSE(copy == binding);
    copy = binding;
    EXPECT_EQ(copy, binding);

    QxFunctionalBackground preview;
    ASSERT_TRUE(QxFunctionalBackground::bindModule(handle, preview));
    EXPECT_EQ(preview.module, nullptr);
    EXPECT_EQ(preview.identifier, u"km.sky");
}

// The loader thread binds while the user-interface thread changes the registry.
TEST_F(PluginBindingTest, ConcurrentBindingAndRegistration) {
    // Registered before the thread starts, so each of the 2000 binds must find it whatever the
    // other thread is doing.
    registry.registerMaterialPlugin(materialPlugin(u"km.wood", u"木目", {{u"a", 0, 0, 1}}));
    std::thread binder([] {
        for (int i = 0; i < 2000; ++i) {
            QxFunctionalMaterial binding;
            EXPECT_TRUE(QxFunctionalMaterial::bindById(u"km.wood", binding));
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Gives 200 distinct identifiers, so none is refused as a duplicate: i = 0 ends in Aa, i =
        // 27 in Bb, i = 199 in Rh.
        std::u16string id = u"km.extra" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                            std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        registry.registerMaterialPlugin(materialPlugin(id, u"x"));
        std::vector<std::u16string> ids, names;
        listFunctionalMaterialPlugins(ids, names);
    }
    // Must come before TearDown, which clears the registry the thread reads; destroying a thread
    // that is still joinable would also end the process.
    binder.join();
}

} // namespace
