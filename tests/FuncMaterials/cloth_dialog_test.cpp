// The cloth's settings dialog, opened by cloth.kfm's own kfm_setup.

#include "FuncMaterials/cloth/core/QxClothBlock.h"

#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <QFocusEvent>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using cloth::clothBlockSize;
using cloth::QxClothParams;
using cloth::readClothBlock;

namespace {

// Drives the built cloth plug-in through its exported functions, by the shared plug-in suites and
// by tests that operate its settings dialog. The identity names the binary, its display name, its
// identifier and its exports, and it is passed to each dialog run. A run opens the dialog on a
// host block, lets a callback work the controls, and returns whether the dialog was confirmed.
// Confirming writes the block, while previews go to the recording editor and leave the host's
// block alone.
const QxBuiltPluginIdentity clothIdentity{"cloth.kfm",
                                          u"布",
                                          u"km.cloth",
                                          {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_init",
                                           "kfm_setup", "kfm_brdf", "kfm_getAnimationParameters",
                                           "kfm_getAnimationParameterValues",
                                           "kfm_setAnimationParameterValues"}};

// Encodes a full-size block with the given width and leaves the two switches at their
// QxClothParams defaults.
std::vector<std::uint8_t> clothGoldenBlock(float glossWidth) {
    cloth::QxClothParams p;
    p.glossWidth = glossWidth;
    std::vector<std::uint8_t> bytes(cloth::clothBlockSize);
    QxBlockWriter writer(bytes.data());
    cloth::writeClothBlock(p, writer);
    return bytes;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Cloth, BuiltPluginHostTest, ::testing::Values(clothIdentity));
INSTANTIATE_TEST_SUITE_P(Cloth, BuiltPluginDialogTest, ::testing::Values(clothIdentity));
// Width 0.3 lies between two rows of the sheen table, (0.3 - 0.1) / 0.045 = 4.44, so the rendered
// picture depends on the blending between rows too.
INSTANTIATE_TEST_SUITE_P(Cloth, BuiltPluginGoldenTest,
                         ::testing::Values(QxGoldenPluginCase{.name = "cloth_sphere_two_lights",
                                                              .identifier = u"km.cloth",
                                                              .block = clothGoldenBlock(0.3f),
                                                              .scene = QxGoldenPluginScene::sphere,
                                                              .lights = 2}));

TEST(ClothDialogTest, EmptyBlockOpensLeftOfTheEditorAndCancelKeepsIt) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed =
        runBuiltSetupDialog(clothIdentity, &block.data, &block.size, 1, [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf16(u"布の設定"));
            // The right edge of the frame stays 2 pixels left of an editor at x = 800, whatever
            // the dialog's own width.
            EXPECT_EQ(d.frameGeometry().x() + d.frameGeometry().width(), 798);
            EXPECT_EQ(d.frameGeometry().y(), 100);
            // No block means the default width 0.46, shown as sharpness (0.46 - 0.1) / 0.9 = 0.4.
            // The bar shows the same value in hundredths.
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "4000")->text(), QStringLiteral("0.4"));
            EXPECT_EQ(builtDialogControl<QScrollBar>(d, "4008")->value(), 40);
            EXPECT_TRUE(builtDialogControl<QCheckBox>(d, "4006")->isChecked());
            EXPECT_TRUE(builtDialogControl<QCheckBox>(d, "4007")->isChecked());
            // Button 2 cancels, so the run reports false.
            builtDialogControl<QAbstractButton>(d, "2")->click();
        });
    EXPECT_FALSE(confirmed);
    // Cancelling must not create a block. The host would otherwise end up storing defaults for a
    // material that had none.
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
    EXPECT_TRUE(editor.previews.empty());
}

TEST(ClothDialogTest, SharpnessOutOfRangeIsRefusedAndOneIsStored) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed =
        runBuiltSetupDialog(clothIdentity, &block.data, &block.size, 0, [](QDialog& d) {
            auto* sharpness = builtDialogControl<QLineEdit>(d, "4000");
            sharpness->setText(QStringLiteral("1.2"));
            // The helper clicks OK and returns the text of the message that appears, or an empty
            // string if there is none.
            EXPECT_EQ(clickOkAnsweringMessage(d),
                      u"光沢の鋭さは、0から1までの値を指定して下さい。");
            // A refused OK leaves the dialog open, which is why the value can be corrected within
            // the same run.
            EXPECT_TRUE(d.isVisible());
            // The upper end is inclusive, so 1.0 passes where 1.2 did not.
            sharpness->setText(QStringLiteral("1.0"));
            EXPECT_EQ(clickOkAnsweringMessage(d), u"");
        });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(block.size, clothBlockSize);
    const QxClothParams written = readClothBlock(block.data, block.size);
    // Sharpness 1.0 is stored as width 0.1 + 0.9 x 1.0 = 1.0.
    EXPECT_FLOAT_EQ(written.glossWidth, 1.0f);
    EXPECT_TRUE(written.useAmbient);
    EXPECT_TRUE(written.useDiffuse);
}

TEST(ClothDialogTest, TypedSharpnessTakesEffectAtTheNextClick) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    runBuiltSetupDialog(clothIdentity, &block.data, &block.size, 5, [&](QDialog& d) {
        auto* sharpness = builtDialogControl<QLineEdit>(d, "4000");
        sharpness->setText(QStringLiteral("0.5"));
        // Leaving the field sends no preview by itself. The typed value waits for the next control
        // that does send one.
        leaveControl(sharpness);
        EXPECT_TRUE(editor.previews.empty());
        builtDialogControl<QCheckBox>(d, "4007")->click();
        // The callback returns void, so a failing ASSERT ends the callback but not the test around
        // it.
        ASSERT_EQ(editor.previews.size(), 1u);
        // The index passed when opening the dialog comes back with the preview, telling the editor
        // which entry is being edited.
        EXPECT_EQ(editor.previews[0].index, 5);
        ASSERT_EQ(editor.previews[0].block.size(), 6u);
        const QxClothParams shown = readClothBlock(editor.previews[0].block.data(), 6);
        // The click on the check box carries the typed 0.5 along, as width 0.1 + 0.45 = 0.55.
        EXPECT_NEAR(shown.glossWidth, 0.55f, 1e-6);
        EXPECT_FALSE(shown.useDiffuse);
        // A line step right from 50.
        builtDialogControl<QScrollBar>(d, "4008")->setValue(50);
        // The step is triggered as a slider action, as a click on the arrow would do, because
        // setValue raises no action. One step from 50 gives 51, shown as 0.51.
        builtDialogControl<QScrollBar>(d, "4008")->triggerAction(
            QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sharpness->text(), QStringLiteral("0.51"));
        // Of the two bar calls above, just one led to a preview.
        EXPECT_EQ(editor.previews.size(), 2u);
        builtDialogControl<QAbstractButton>(d, "2")->click();
    });
    // Two previews were sent, yet after cancelling the host still has no block.
    EXPECT_EQ(block.size, 0);
}
