// angulet.kfm as the program meets it: loader rows, dialog row and the
// golden render of a sphere whose colour and transparency follow the angle.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"

#include <gtest/gtest.h>

namespace angulet {

namespace {

const QxBuiltPluginIdentity anguletBuiltIdentity{
    .file = "angulet.kfm",
    .displayName = u"angulet",
    .identifier = u"km.angulet",
    .exports = {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_setup", "kfm_getCrossMaterial",
                "kfm_getLightCrossParams", "kfm_getAnimationParameters",
                "kfm_getAnimationParameterValues", "kfm_setAnimationParameterValues"}};

std::vector<std::uint8_t> anguletGoldenBlock() {
    QxAnguletParams p;
    p.colorOn = true;
    p.color = packColor(200, 40, 30);
    p.emissionOn = true;
    p.emission = packColor(0, 0, 90);
    p.opacity = 0.4f;
    p.direction = 0; // towards the target where the sphere is seen edge-on
    p.changeType = 1;
    p.exponent = 2.0f;
    std::vector<std::uint8_t> bytes(anguletBlockSize);
    QxBlockWriter out(bytes.data());
    writeAnguletParams(p, out);
    return bytes;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Angulet, BuiltPluginHostTest, ::testing::Values(anguletBuiltIdentity));
INSTANTIATE_TEST_SUITE_P(Angulet, BuiltPluginDialogTest, ::testing::Values(anguletBuiltIdentity));
INSTANTIATE_TEST_SUITE_P(Angulet, BuiltPluginGoldenTest,
                         ::testing::Values(QxGoldenPluginCase{
                             .name = "angulet_sphere",
                             .identifier = u"km.angulet",
                             .block = anguletGoldenBlock(),
                             .scene = QxGoldenPluginScene::sphere}));

} // namespace angulet
