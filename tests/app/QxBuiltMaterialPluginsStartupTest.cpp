// The material plug-ins built with the program are found by the running
// program's plug-in host: each built file, placed in the per-user plug-in
// folder, is listed with its display name, binds by its identifier and
// shades through the binding's entry point.

#include "app/CMy3DViewApp.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "interfaces/QxPluginRecords.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/plugin_startup_support.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct BuiltMaterialPluginRow {
    const char* file;
    const char16_t* identifier;
    const char16_t* displayName;
    // A block under which kfm_getCrossMaterial makes a hole at the hit (0, 0, 0.3)
    // of a box from -1 to 1; empty when the plug-in makes no holes.
    std::vector<std::uint8_t> holeBlock;
};

// Checker and lattice: hole mode, cells of size 1; the checker's box-centred
// cell (0, 0) and the lattice's cell (1, 1) from the minimum corner are holes.
std::vector<std::uint8_t> builtPatternHoleBlock(std::uint8_t direction) {
    std::vector<std::uint8_t> block(34, 0);
    block[0] = direction;
    block[1] = 1;
    const float mix = 1.0f, size = 1.0f, turbulenceSize = 1.0f;
    std::memcpy(block.data() + 6, &mix, 4);
    std::memcpy(block.data() + 10, &size, 4);
    std::memcpy(block.data() + 18, &turbulenceSize, 4);
    return block;
}

const std::vector<BuiltMaterialPluginRow>& builtMaterialPluginRows() {
    static const std::vector<BuiltMaterialPluginRow> rows = {
        {"checker.kfm", u"km.checker", u"チェック", builtPatternHoleBlock(2)},
        {"lattice.kfm", u"km.lattice", u"格子", builtPatternHoleBlock(3)},
        {"wood.kfm", u"km.wood", u"木目", {}},
        {"cloth.kfm", u"km.cloth", u"布", {}},
        {"nebulo.kfm", u"km.vapor", u"蒸気", {}},
        {"angulet.kfm", u"km.angulet", u"angulet", {}},
    };
    return rows;
}

TEST(BuiltMaterialPluginsStartupTest, EveryBuiltPluginIsListedBoundAndShades) {
    WqzTestFolder folder;
    const pluginStartup::PluginSettings settings(folder);
    std::vector<std::pair<std::string, std::string>> files;
    for (const BuiltMaterialPluginRow& row : builtMaterialPluginRows())
        files.emplace_back(std::string(KM_PLUGIN_MATERIAL_DIR) + "/" + row.file, row.file);
    pluginStartup::userMaterialFolderWith(folder, files);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        std::vector<std::u16string> identifiers, displayNames;
        QxPluginRegistry::instance().listMaterialPlugins(identifiers, displayNames);
        for (const BuiltMaterialPluginRow& row : builtMaterialPluginRows()) {
            SCOPED_TRACE(row.file);
            const auto at = std::find(identifiers.begin(), identifiers.end(), row.identifier);
            ASSERT_NE(at, identifiers.end());
            EXPECT_EQ(displayNames[static_cast<std::size_t>(at - identifiers.begin())],
                      row.displayName);
            QxFunctionalMaterial binding;
            ASSERT_TRUE(QxFunctionalMaterial::bindById(row.identifier, binding));
            EXPECT_EQ(binding.displayName, row.displayName);
            EXPECT_NE(binding.setup, nullptr);
            if (row.holeBlock.empty()) {
                continue;
            }
            binding.setParameterBlock(row.holeBlock.data(), static_cast<int>(row.holeBlock.size()));
            ASSERT_NE(binding.getCrossMaterial, nullptr);
            QxCrossMaterialRecord record{};
            record.head.block = binding.data.get();
            record.head.size = static_cast<std::uint32_t>(binding.size);
            for (int i = 0; i < 3; ++i) {
                record.head.boxMin[i] = -1.0;
                record.head.boxMax[i] = 1.0;
            }
            record.hitPoint[0] = 0.5;
            record.hitPoint[1] = 0.5;
            record.hitPoint[2] = 0.3;
            reinterpret_cast<QxCrossMaterialEntry>(binding.getCrossMaterial)(&record);
            EXPECT_EQ(record.hole, 1);
        }
        app.ExitInstance();
    }
}

} // namespace
