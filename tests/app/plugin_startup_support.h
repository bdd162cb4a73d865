#pragma once
// For tests that start the program with plug-in files of their own: the
// settings, state and data folders under the test's temporary folder, the
// plug-in registry emptied so that the program scans afresh, the
// application options put back at the end; the per-user material folder
// filled with copies; and the fixture effect ("km.test") a document names.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pluginStartup {

class PluginSettings {
public:
    explicit PluginSettings(const WqzTestFolder& folder)
        : settings_(folder), data_("XDG_DATA_HOME", folder.file("data")) {
        QxPluginRegistry::instance().clear();
    }

private:
    endToEnd::StartupSettings settings_;
    endToEnd::ScopedEnvironment data_;
};

// The per-user material folder of the data home under `folder`, made, with
// each (source path, file name) copied in; the folder, ending in '/'.
inline std::string
userMaterialFolderWith(const WqzTestFolder& folder,
                       const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    for (const auto& [source, name] : files)
        std::filesystem::copy_file(source, userFolder + name);
    return userFolder;
}

// 37 bytes no default would give.
inline std::vector<std::uint8_t> effectBlock() {
    std::vector<std::uint8_t> block(37);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(200 - 5 * i);
    return block;
}

// Writes a document with one point whose material carries the fixture
// effect with `block`, named by its identifier only.
inline void writeEffectDocument(const std::string& path, const std::string& autosaveFolder,
                                const std::vector<std::uint8_t>& block) {
    CMy3DViewDoc writer(autosaveFolder);
    QxMaterial* material = writer.getMaterialList().front();
    auto effect = std::make_unique<QxFunctionalMaterial>();
    effect->identifier = u"km.test";
    effect->setParameterBlock(block.data(), static_cast<int>(block.size()));
    material->addEffect(std::move(effect));
    writer.addFigure(new QxPointFigure(Qx3DPoint(1, 2, 3), material));
    writer.writeWholeDocument(path);
}

// The first effect of the document's materials; null when none has one.
inline const QxFunctionalMaterial* firstEffect(CMy3DViewDoc& document) {
    for (QxMaterial* material : document.getMaterialList())
        if (material != nullptr && material->getEffectCount() > 0)
            return material->getEffect(0);
    return nullptr;
}

// A 4 × 4 image (red 0.5, green 1, blue 0, opacity 1, distances 3) after
// the effect ran on it.
struct EffectImage {
    std::vector<float> red = std::vector<float>(16, 0.5f);
    std::vector<float> green = std::vector<float>(16, 1.0f);
    std::vector<float> blue = std::vector<float>(16, 0.0f);
};

inline EffectImage applyToFourByFour(const QxFunctionalMaterial& effect) {
    QxMaterial material;
    material.addEffect(std::make_unique<QxFunctionalMaterial>(effect));
    EffectImage image;
    std::vector<float> ones(16, 1.0f), distance(16, 3.0f), normal(16, 0.0f);
    std::vector<std::int32_t> materials(16, 0);
    float* normals[3] = {normal.data(), normal.data(), normal.data()};
    QxMaterial::applyImageEffect(material, image.red.data(), image.green.data(), image.blue.data(),
                                 ones.data(), distance.data(), distance.data(), normals,
                                 materials.data(), ones.data(), 4, 4, 0);
    return image;
}

} // namespace pluginStartup
