// The built lattice.kfm: loaded, rendered, and its settings dialog's
// differences from the checker's driven through kfm_setup.

#include "FuncMaterials/pattern/core/QxPatternBlock.h"

#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The host and dialog suites take this identity as their parameter, and the test at the end uses
// it to find the loaded module and call kfm_setup itself. That test covers what sets this dialog
// apart from the checker's: seven directions, the offsets they enable and the wording of one
// message.
const QxBuiltPluginIdentity latticeIdentity{
    "lattice.kfm",
    u"格子",
    u"km.lattice",
    {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_setup", "kfm_getCrossMaterial",
     "kfm_getLightCrossParams", "kfm_getAnimationParameters", "kfm_getAnimationParameterValues",
     "kfm_setAnimationParameterValues"}};

std::vector<std::uint8_t> latticeGoldenBlock() {
    pattern::PatternParams p;
    p.direction = 3; // XY
    p.holeMode = 1;
    // Half the default cell size of 1, which puts more holes on the plate.
    p.size = 0.5f;
    const auto bytes = pattern::patternBlockBytes(p);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool latticeOffsetEnabled(QDialog& dialog, const char* id) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(id));
    EXPECT_NE(edit, nullptr) << id;
    // A missing field counts as disabled, which alone would satisfy an EXPECT_FALSE; the check
    // above is what makes the test fail then.
    return edit != nullptr && edit->isEnabled();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Lattice, BuiltPluginHostTest, ::testing::Values(latticeIdentity));
INSTANTIATE_TEST_SUITE_P(Lattice, BuiltPluginDialogTest, ::testing::Values(latticeIdentity));
INSTANTIATE_TEST_SUITE_P(Lattice, BuiltPluginGoldenTest,
                         ::testing::Values(QxGoldenPluginCase{
                             .name = "lattice_plate_holes",
                             .identifier = u"km.lattice",
                             .block = latticeGoldenBlock(),
                             .scene = QxGoldenPluginScene::plate}));

TEST(LatticeDialogTest, DirectionsEnableTheirOffsetsAndTheTurbulenceMessageDiffers) {
    QxPluginModule module;
    ASSERT_TRUE(findBuiltPlugin(latticeIdentity, module));
    const auto setup = builtPluginExport<QxPluginSetupEntry>(module, "kfm_setup");
    ASSERT_NE(setup, nullptr);
    // Must exist before setup runs: its constructor registers it as the open editor that previews
    // are sent to.
    QxRecordingPreviewTarget previews;
    void* data = nullptr;
    std::int32_t size = 0;
    // Filled by reference from the message box handler while setup is still running, so it is
    // declared outside the lambda and checked afterwards.
    QString message;
    const bool confirmed = runBuiltSetup(setup, &data, &size, 0, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("格子の設定"));
        auto* direction = dialog.findChild<QComboBox*>(QStringLiteral("2000"));
        ASSERT_NE(direction, nullptr);
        EXPECT_EQ(direction->count(), 7);
        EXPECT_EQ(direction->currentText(), QStringLiteral("X"));
        // 5000, 5001 and 5004 are the X, Y and Z offsets. An offset is enabled when its axis is
        // part of the direction: X enables the first alone, YZ the other two.
        EXPECT_TRUE(latticeOffsetEnabled(dialog, "5000"));
        EXPECT_FALSE(latticeOffsetEnabled(dialog, "5001"));
        EXPECT_FALSE(latticeOffsetEnabled(dialog, "5004"));
        direction->setCurrentIndex(4); // YZ
        EXPECT_FALSE(latticeOffsetEnabled(dialog, "5000"));
        EXPECT_TRUE(latticeOffsetEnabled(dialog, "5001"));
        EXPECT_TRUE(latticeOffsetEnabled(dialog, "5004"));
        ASSERT_FALSE(previews.previews.empty());
        // The direction is the block's first byte, so choosing YZ previews a block that starts
        // with 4.
        EXPECT_EQ(previews.previews.back().block.at(0), 4);
        auto* turbulenceSize = dialog.findChild<QLineEdit*>(QStringLiteral("2010"));
        ASSERT_NE(turbulenceSize, nullptr);
        turbulenceSize->setText(QStringLiteral("0"));
        // The handler has to wait before the click, which blocks until the box is answered. The
        // refused OK leaves the dialog open, so a valid size and a second click can confirm it.
        acceptNextMessageBox(message);
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        turbulenceSize->setText(QStringLiteral("2"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(message, QStringLiteral("乱れの大きさは、0より大きい値を指定して下さい。"));
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(size, 34);
    const auto p = pattern::readPatternBlock(data, size, 0);
    EXPECT_EQ(p.direction, 4);
    EXPECT_EQ(p.turbulenceSize, 2.0f);
    // The block returned by a confirmed setup belongs to the caller, who releases it as an array
    // of bytes.
    delete[] static_cast<std::uint8_t*>(data);
}
