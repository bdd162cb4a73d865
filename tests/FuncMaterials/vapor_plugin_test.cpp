// nebulo.kfm as the program meets it: loader rows, dialog row and the golden
// render of vapor filling a sphere.

#include "FuncMaterials/nebulo/core/QxVaporParams.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"

#include <gtest/gtest.h>

namespace vapor {

namespace {

const QxBuiltPluginIdentity vaporBuiltIdentity{
    .file = "nebulo.kfm",
    .displayName = u"蒸気",
    .identifier = u"km.vapor",
    .exports = {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_setup", "kfm_getVolumeEffect",
                "kfm_getVolumeShadow", "kfm_getAnimationParameters",
                "kfm_getAnimationParameterValues", "kfm_setAnimationParameterValues"}};

std::vector<std::uint8_t> vaporGoldenBlock() {
    QxVaporParams p;
    p.color[0] = 0.9f;
    p.color[1] = 0.8f;
    p.color[2] = 0.6f;
    p.opacityChange = 0.6f;
    p.lightInfluence = 0.5f;
    p.stepLength = 0.1f;
    p.frequency = 1.5f;
    p.layers = 3;
    p.castsShadow = 1;
    std::vector<std::uint8_t> bytes(vaporBlockSize);
    QxBlockWriter out(bytes.data());
    writeVaporParams(p, out);
    return bytes;
}

// The vapor shows inside a clear sphere: the view rays pass its surface and
// meet a lit wall behind it, which the vapor veils.
void vaporGoldenClearSphere(CMy3DViewDoc& document, QxMaterial& material) {
    material.setOpacity(0.0f);
    material.setRefraction(1.0);
    material.setDiffuse(0x00ffffffu); // lets the light through unfiltered
    auto* wallMaterial = new QxMaterial(u"壁");
    wallMaterial->setDiffuse(0x00e0e0e0u);
    wallMaterial->setAmbient(0x00606060u);
    document.getMaterialList().push_back(wallMaterial);
    auto* wall = new QxTriangleMeshFigure();
    wall->setShape(makeBoxMesh({-4.0, 2.0, -3.0}, {4.0, 2.2, 4.0}));
    wall->setMaterial(wallMaterial);
    document.addFigure(wall);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Vapor, BuiltPluginHostTest, ::testing::Values(vaporBuiltIdentity));
INSTANTIATE_TEST_SUITE_P(Vapor, BuiltPluginDialogTest, ::testing::Values(vaporBuiltIdentity));
INSTANTIATE_TEST_SUITE_P(Vapor, BuiltPluginGoldenTest,
                         ::testing::Values(QxGoldenPluginCase{.name = "vapor_sphere",
                                                              .identifier = u"km.vapor",
                                                              .block = vaporGoldenBlock(),
                                                              .scene = QxGoldenPluginScene::sphere,
                                                              .threads = 1,
                                                              .adjust = vaporGoldenClearSphere}));

} // namespace vapor
