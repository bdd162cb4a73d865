#pragma once
// Golden renders of the built plug-ins: a small scene with one material
// bound to a registered plug-in (or a background plug-in in the render
// settings), rendered at 64 × 48 by the program's render procedure and
// compared with tests/FuncMaterials/data/<name>.ppm within 2 per channel.
// KM_UPDATE_GOLDEN=1 writes the picture as the new golden first.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxRenderRun.h"
#include "render/engine/QxRenderState.h"
#include "render/engine/QxPixelInfo.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline constexpr int goldenPluginWidth = 64;
inline constexpr int goldenPluginHeight = 48;

// The scenes a row can ask for. Every scene has a grey ground-less
// background (colour 0x203040) behind it.
enum class QxGoldenPluginScene {
    plate,        // a thin square plate seen from above at an angle
    sphere,       // a sphere of radius 1 at the origin
    brightSphere, // a white, glowing sphere (image effects)
    background,   // a plain sphere; the plug-in colours the background
};

struct QxGoldenPluginCase {
    std::string name; // golden file data/<name>.ppm
    std::u16string identifier;
    bool background = false;
    std::vector<std::uint8_t> block;
    QxGoldenPluginScene scene = QxGoldenPluginScene::sphere;
    int lights = 1; // point lights, up to 2
    int threads = 1;
    // Optional last changes to the document or the bound material.
    std::function<void(CMy3DViewDoc&, QxMaterial&)> adjust = nullptr;
};

inline std::ostream& operator<<(std::ostream& out, const QxGoldenPluginCase& c) {
    return out << c.name;
}

class QxGoldenRenderState : public QxRenderState {
public:
    bool isStopRequested() const override { return false; }
    void requestStop() override {}
    void passPauseGate() override {}
    void setPrePass(bool) override {}
    void setProgressText(const std::u16string&) override {}
};

// Fills the document for the case and binds its plug-in; false (with a
// failure recorded) when the plug-in is not registered.
inline bool buildGoldenPluginDocument(const QxGoldenPluginCase& c, CMy3DViewDoc& document,
                                      QxRenderSettings& settings) {
    scanBuiltPlugins();
    auto* material = new QxMaterial(u"効果");
    material->setDiffuse(0x00c0c0c0u);
    material->setAmbient(0x00404040u);
    document.getMaterialList().push_back(material);
    if (c.background) {
        QxFunctionalBackground binding;
        if (!QxFunctionalBackground::bindById(c.identifier, binding)) {
            ADD_FAILURE() << "background plug-in not registered";
            return false;
        }
        binding.setParameterBlock(c.block.data(), static_cast<int>(c.block.size()));
        settings.backgroundPlugins.push_back(std::move(binding));
    } else {
        auto binding = std::make_unique<QxFunctionalMaterial>();
        if (!QxFunctionalMaterial::bindById(c.identifier, *binding)) {
            ADD_FAILURE() << "material plug-in not registered";
            return false;
        }
        binding->setParameterBlock(c.block.data(), static_cast<int>(c.block.size()));
        material->addEffect(std::move(binding));
    }
    switch (c.scene) {
    case QxGoldenPluginScene::plate: {
        auto* plate = new QxTriangleMeshFigure();
        plate->setShape(makeBoxMesh({-2.0, -2.0, -0.05}, {2.0, 2.0, 0.05}));
        plate->setMaterial(material);
        document.addFigure(plate);
        break;
    }
    case QxGoldenPluginScene::brightSphere:
        material->setDiffuse(0x00ffffffu);
        material->setAmbient(0x00ffffffu);
        material->setEmission(0x00ffffffu);
        [[fallthrough]];
    case QxGoldenPluginScene::sphere:
    case QxGoldenPluginScene::background: {
        auto* sphere = new QxPointFigure({0.0, 0.0, 0.0}, material);
        sphere->setRadius(1.0f);
        document.addFigure(sphere);
        break;
    }
    }
    const Qx3DPoint lightPositions[2] = {{2.0, -3.0, 4.0}, {-3.0, -1.0, 2.0}};
    for (int i = 0; i < c.lights && i < 2; ++i) {
        document.addFigure(new QxLightFigure(lightPositions[i], 0xffffffu, 1.0, kLightPoint));
    }
    if (c.adjust) {
        c.adjust(document, *material);
    }
    return true;
}

// Renders the case; rows top-down, three bytes a pixel.
inline std::vector<std::uint8_t> renderGoldenPluginCase(const QxGoldenPluginCase& c) {
    CMy3DViewDoc document(
        (std::filesystem::temp_directory_path() / "km-plugin-golden-autosave").string());
    QxRenderSettings settings;
    settings.threadCount = c.threads;
    settings.antialiasing = false;
    settings.editLight = false;
    settings.backgroundColor = 0x00403020u;
    if (!buildGoldenPluginDocument(c, document, settings)) {
        return {};
    }
    QxCamera camera;
    camera.setViewportSize(goldenPluginWidth, goldenPluginHeight);
    camera.setViewRangeBySphere({0, 0, 0}, 2.0, true);
    camera.setEyePointAndDirection({0.0, -5.0, 4.0}, {0.0, 5.0, -4.0}, {0, 0, 1});
    camera.setViewportSize(goldenPluginWidth, goldenPluginHeight);
    QxImageBuffer image(goldenPluginWidth, goldenPluginHeight);
    std::vector<QxPixelInfo> records(goldenPluginWidth * goldenPluginHeight);
    std::atomic<std::int64_t> pixels{0}, mark{0};
    std::atomic<int> lastRow{0}, rows{0};
    QxGoldenRenderState state;
    QxRenderRun run;
    run.document = &document;
    run.settings = settings;
    run.camera = camera;
    run.state = &state;
    run.image = &image;
    run.records = records.data();
    run.right = goldenPluginWidth;
    run.bottom = goldenPluginHeight;
    run.seed = 4711;
    run.pixelsDone = &pixels;
    run.nextPixelMark = &mark;
    run.lastFinishedRow = &lastRow;
    run.rowCount = &rows;
    runRender(run);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < goldenPluginHeight; ++y) {
        for (int x = 0; x < goldenPluginWidth; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            image.getPixel(x, goldenPluginHeight - 1 - y, r, g, b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    return rgb;
}

// Compares with the golden file (writing it first under KM_UPDATE_GOLDEN).
inline ::testing::AssertionResult matchesGoldenPlugin(const std::string& name,
                                                      const std::vector<std::uint8_t>& picture) {
    const std::filesystem::path golden =
        std::filesystem::path(KM_PLUGIN_TEST_DATA_DIR) / (name + ".ppm");
    if (std::getenv("KM_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(golden, std::ios::binary);
        out << "P6\n" << goldenPluginWidth << ' ' << goldenPluginHeight << "\n255\n";
        out.write(reinterpret_cast<const char*>(picture.data()),
                  static_cast<std::streamsize>(picture.size()));
    }
    std::ifstream in(golden, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure() << "no golden " << golden;
    }
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
    if (magic != "P6" || width != goldenPluginWidth || height != goldenPluginHeight ||
        maximum != 255 || expected.size() != picture.size()) {
        return ::testing::AssertionFailure() << golden << " does not fit the picture";
    }
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const int d = static_cast<int>(picture[i]) - static_cast<int>(expected[i]);
        if (d > 2 || d < -2) {
            return ::testing::AssertionFailure()
                   << "pixel " << i / 3 << " channel " << i % 3 << ": " << int(picture[i])
                   << " against " << int(expected[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// The parameterised tests; each plug-in's test file instantiates them with
// its rows (designated initialisers name the fields a row sets):
//   INSTANTIATE_TEST_SUITE_P(Wood, BuiltPluginGoldenTest, ::testing::Values(
//       QxGoldenPluginCase{.name = "wood_bump", .identifier = u"km.wood", .block = ...}));
class BuiltPluginGoldenTest : public ::testing::TestWithParam<QxGoldenPluginCase> {};
// Every built file through the loader: names, version, exports.
class BuiltPluginHostTest : public ::testing::TestWithParam<QxBuiltPluginIdentity> {};
// Every dialog: opened left of the host window, cancel changes nothing.
class BuiltPluginDialogTest : public ::testing::TestWithParam<QxBuiltPluginIdentity> {};
