// The built checker.kfm: loaded, rendered, and its settings dialog driven
// through kfm_setup with the program's preview service.

#include "FuncMaterials/pattern/core/QxPatternBlock.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "materials/material/QxMaterialEditorModel.h"

#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Runs the built plug-in through its exported entry points. The shared suites check its identity,
// its dialog row and its reference renders; the dialog tests then open the real settings dialog,
// drive its controls from a callback while it is open, and read each preview block from a
// recording target. Afterwards they check the block that the setup call left behind. The last test
// follows the same path from the material editor into the document and its undo history.
const QxBuiltPluginIdentity checkerIdentity{
    "checker.kfm",
    u"チェック",
    u"km.checker",
    {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_setup", "kfm_getCrossMaterial",
     "kfm_getLightCrossParams", "kfm_getAnimationParameters", "kfm_getAnimationParameterValues",
     "kfm_setAnimationParameterValues"}};

// The settings not passed in keep their defaults, so the two reference renders differ in their
// blocks only by hole mode, size and turbulence.
std::vector<std::uint8_t> checkerGoldenBlock(std::uint8_t hole, float size, float turbulence) {
    pattern::PatternParams p;
    p.holeMode = hole;
    p.size = size;
    p.turbulence = turbulence;
    p.colour = packColor(200, 40, 30);
    const auto bytes = pattern::patternBlockBytes(p);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Reads the newest preview only. At least one must have been recorded, since back() on an empty
// list is undefined, so callers check the list first.
pattern::PatternParams checkerPreviewParams(const QxRecordingPreviewTarget& previews) {
    const auto& block = previews.previews.back().block;
    return pattern::CheckerLayout::read(block.data(), static_cast<std::int32_t>(block.size()));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Checker, BuiltPluginHostTest, ::testing::Values(checkerIdentity));
INSTANTIATE_TEST_SUITE_P(Checker, BuiltPluginDialogTest, ::testing::Values(checkerIdentity));
// The plate render covers hole mode with no turbulence. The sphere covers colour mode with
// turbulence, and with two lights and two threads it also runs the shading under parallel
// rendering.
INSTANTIATE_TEST_SUITE_P(
    Checker, BuiltPluginGoldenTest,
    ::testing::Values(QxGoldenPluginCase{.name = "checker_plate_holes",
                                         .identifier = u"km.checker",
                                         .block = checkerGoldenBlock(1, 0.5f, 0.0f),
                                         .scene = QxGoldenPluginScene::plate},
                      QxGoldenPluginCase{.name = "checker_sphere_turbulence",
                                         .identifier = u"km.checker",
                                         .block = checkerGoldenBlock(0, 0.4f, 0.3f),
                                         .scene = QxGoldenPluginScene::sphere,
                                         .lights = 2,
                                         .threads = 2}));

// Starts from a null block of size 0, so what the dialog shows are the defaults. Each control is
// looked up by its numeric id as a string; 1 confirms and 2 cancels.
TEST(CheckerDialogTest, EmptyBlockOpensWithDefaultsAndHolesPreviewAtOnce) {
    const auto setup = builtSetupEntry(checkerIdentity);
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    void* data = nullptr;
    std::int32_t size = 0;
    const bool confirmed = runBuiltSetup(setup, &data, &size, 1, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("チェックの設定"));
        EXPECT_EQ(builtDialogControl<QComboBox>(dialog, "2000")->currentText(),
                  QStringLiteral("Z"));
        EXPECT_TRUE(builtDialogControl<QAbstractButton>(dialog, "2001")->isChecked());
        EXPECT_EQ(builtDialogControl<QLineEdit>(dialog, "2004")->text(), QStringLiteral("1"));
        EXPECT_EQ(builtDialogControl<QLineEdit>(dialog, "2007")->text(), QStringLiteral("1"));
        EXPECT_EQ(builtDialogControl<QLineEdit>(dialog, "2005")->text(), QStringLiteral("0"));
        EXPECT_EQ(builtDialogControl<QLineEdit>(dialog, "2010")->text(), QStringLiteral("1"));
        // The size bar has ten positions per unit, so size 1 sits at 10. The mix bar uses a
        // hundred per unit.
        EXPECT_EQ(builtDialogControl<QScrollBar>(dialog, "2008")->value(), 10);
        // With the projection along Z only the X and Y offsets can change the pattern, so the Z
        // offset, 5004, is disabled.
        EXPECT_TRUE(builtDialogControl<QLineEdit>(dialog, "5000")->isEnabled());
        EXPECT_TRUE(builtDialogControl<QLineEdit>(dialog, "5001")->isEnabled());
        EXPECT_FALSE(builtDialogControl<QLineEdit>(dialog, "5004")->isEnabled());
        builtDialogControl<QAbstractButton>(dialog, "2002")->click();
        EXPECT_FALSE(builtDialogControl<QLineEdit>(dialog, "2004")->isEnabled());
        EXPECT_FALSE(builtDialogControl<QScrollBar>(dialog, "2003")->isEnabled());
        // Exactly one preview after the click shows both that switching to holes sends one at once
        // and that opening the dialog sent none. Its index is the 1 passed to runBuiltSetup.
        ASSERT_EQ(previews.previews.size(), 1u);
        EXPECT_EQ(previews.previews[0].index, 1);
        EXPECT_EQ(previews.previews[0].block.size(), 34u);
        EXPECT_EQ(checkerPreviewParams(previews).holeMode, 1);
        auto* sizeEdit = builtDialogControl<QLineEdit>(dialog, "2007");
        sizeEdit->setText(QStringLiteral("0.5"));
        // setText does not emit editingFinished in Qt, so the test emits it to stand for the user
        // leaving the field; this is what triggers the second preview.
        Q_EMIT sizeEdit->editingFinished();
        ASSERT_EQ(previews.previews.size(), 2u);
        EXPECT_EQ(checkerPreviewParams(previews).size, 0.5f);
        builtDialogControl<QAbstractButton>(dialog, "1")->click();
    });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(size, 34);
    const auto p = pattern::CheckerLayout::read(data, size);
    EXPECT_EQ(p.direction, 2);
    EXPECT_EQ(p.holeMode, 1);
    EXPECT_EQ(p.size, 0.5f);
    EXPECT_EQ(p.mix, 1.0f);
    // After a confirmed setup the caller owns the new block and must release it as an array of
    // bytes.
    delete[] static_cast<std::uint8_t*>(data);
}

// The preview and the OK button treat a bad value differently: the preview quietly uses the
// nearest allowed one, while OK shows a message and keeps the dialog open. The final cancel must
// then leave the caller's pointer and size as they were.
TEST(CheckerDialogTest, OutOfRangeValuesPreviewLimitedAndAreRefusedOnOk) {
    const auto setup = builtSetupEntry(checkerIdentity);
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    void* data = nullptr;
    std::int32_t size = 0;
    QString mixMessage;
    QString turbulenceMessage;
    const bool confirmed = runBuiltSetup(setup, &data, &size, 0, [&](QDialog& dialog) {
        auto* mix = builtDialogControl<QLineEdit>(dialog, "2004");
        mix->setText(QStringLiteral("1.5"));
        Q_EMIT mix->editingFinished();
        ASSERT_FALSE(previews.previews.empty());
        // The preview uses 1, yet the edit still holds the 1.5 that was typed, which is why OK can
        // still refuse it below.
        EXPECT_EQ(checkerPreviewParams(previews).mix, 1.0f);
        // This has to be set up before the click: the message box is modal, so click() does not
        // return until something closes the box.
        acceptNextMessageBox(mixMessage);
        builtDialogControl<QAbstractButton>(dialog, "1")->click();
        EXPECT_TRUE(dialog.isVisible());
        // The mix must be valid again first, or its message would come up instead of the one for
        // the turbulence size. No editingFinished follows these edits, so OK has to work from the
        // current texts.
        mix->setText(QStringLiteral("0.5"));
        auto* turbulenceSize = builtDialogControl<QLineEdit>(dialog, "2010");
        // Zero itself is refused here, unlike for the mix, whose range includes both ends.
        turbulenceSize->setText(QStringLiteral("0"));
        acceptNextMessageBox(turbulenceMessage);
        builtDialogControl<QAbstractButton>(dialog, "1")->click();
        EXPECT_TRUE(dialog.isVisible());
        builtDialogControl<QAbstractButton>(dialog, "2")->click();
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(mixMessage, QStringLiteral("混合は、0以上1以下の値を指定して下さい。"));
    EXPECT_EQ(turbulenceMessage, QStringLiteral("乱れの大きさは、0より大きい値を指定下さい。"));
}

// Bars change the same values as the edits but are not held to the same limits, so the test
// compares the text after each bar action with the block sent to the preview.
TEST(CheckerDialogTest, BarsStepPastTheirEndsAndDirectionsEnableOffsets) {
    const auto setup = builtSetupEntry(checkerIdentity);
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    void* data = nullptr;
    std::int32_t size = 0;
    runBuiltSetup(setup, &data, &size, 0, [&](QDialog& dialog) {
        auto* mixBar = builtDialogControl<QScrollBar>(dialog, "2003");
        ASSERT_EQ(mixBar->value(), 100);
        // One step from 100 puts 1.01 in the edit, past the allowed 1, while the preview block
        // still gets 1.
        mixBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(builtDialogControl<QLineEdit>(dialog, "2004")->text(), QStringLiteral("1.01"));
        ASSERT_FALSE(previews.previews.empty());
        EXPECT_EQ(checkerPreviewParams(previews).mix, 1.0f);
        auto* sizeBar = builtDialogControl<QScrollBar>(dialog, "2008");
        // Pressing, moving and releasing the slider imitates a drag to the far left. Position 0
        // would mean size 0, but the edit shows the smallest size, 0.001.
        sizeBar->setSliderDown(true);
        sizeBar->setSliderPosition(0);
        sizeBar->setSliderDown(false);
        EXPECT_EQ(builtDialogControl<QLineEdit>(dialog, "2007")->text(), QStringLiteral("0.001"));
        // Index 3 is the 3D pattern, which uses all three axes, so every offset is enabled. Index
        // 0 projects along X and turns off only the X offset, 5000.
        builtDialogControl<QComboBox>(dialog, "2000")->setCurrentIndex(3);
        for (const char* id : {"5000", "5001", "5004"}) {
            EXPECT_TRUE(builtDialogControl<QLineEdit>(dialog, id)->isEnabled()) << id;
        }
        builtDialogControl<QComboBox>(dialog, "2000")->setCurrentIndex(0);
        EXPECT_FALSE(builtDialogControl<QLineEdit>(dialog, "5000")->isEnabled());
        EXPECT_TRUE(builtDialogControl<QLineEdit>(dialog, "5004")->isEnabled());
        dialog.reject();
    });
    EXPECT_EQ(data, nullptr);
}

// Opening a 22-byte block must show its stored direction, and confirming it without edits must
// return a 34-byte block with the same settings and zero offsets.
TEST(CheckerDialogTest, ConfirmingAnOlderBlockUpgradesItKeepingItsValues) {
    const auto setup = builtSetupEntry(checkerIdentity);
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    pattern::PatternParams older;
    older.direction = 0;
    older.colour = packColor(1, 2, 3);
    older.mix = 0.25f;
    older.size = 2.0f;
    older.turbulence = 0.5f;
    older.turbulenceSize = 3.0f;
    const auto bytes = pattern::patternBlockBytes(older);
    // The block is allocated with new[] because ownership goes to the setup call, which may
    // replace it. The test therefore never frees this pointer itself, only whatever data points to
    // at the end.
    auto* block = new std::uint8_t[22];
    std::copy(bytes.begin(), bytes.begin() + 22, block);
    void* data = block;
    std::int32_t size = 22;
    const bool confirmed = runBuiltSetup(setup, &data, &size, 0, [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("2000"))->currentText(),
                  QStringLiteral("X"));
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("5000"))->isEnabled());
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(size, 34);
    const auto p = pattern::CheckerLayout::read(data, size);
    EXPECT_EQ(p.direction, 0);
    EXPECT_EQ(p.colour, older.colour);
    EXPECT_EQ(p.mix, 0.25f);
    EXPECT_EQ(p.size, 2.0f);
    EXPECT_EQ(p.turbulence, 0.5f);
    EXPECT_EQ(p.turbulenceSize, 3.0f);
    EXPECT_EQ(p.offset[2], 0.0f);
    delete[] static_cast<std::uint8_t*>(data);
}

TEST(CheckerDialogTest, MaterialEditorAddsTheCheckerAndCommitsItsSetup) {
    // The scan has to come first, as bindById finds a plug-in only among those already loaded.
    scanBuiltPlugins();
    CMy3DViewDoc document(
        (std::filesystem::temp_directory_path() / "km-checker-editor-autosave").string());
    QxMaterial* material = document.getMaterialList().front();
    auto binding = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.checker", *binding));
    EXPECT_EQ(binding->displayName, u"チェック");
    // The name is checked before this line because the move leaves binding empty. The effect is
    // also added before the model gets the document, so the model sees it from the start.
    material->addEffect(std::move(binding));
    QxMaterialEditorModel model;
    model.setDocument(&document);
    ASSERT_EQ(model.material(), material);
    ASSERT_EQ(model.effectCount(), 1);
    QxRecordingPreviewTarget previews;
    // The callback is registered before callSetup, which blocks while the dialog is open and
    // returns only after the callback has clicked OK.
    whenModalShows<QDialog>([](QDialog& dialog) {
        // The frame's right edge lies 2 pixels left of the 800 passed to callSetup: 800 - 2 = 798.
        EXPECT_EQ(dialog.frameGeometry().x() + dialog.frameGeometry().width(), 798);
        dialog.findChild<QAbstractButton*>(QStringLiteral("2002"))->click();
        auto* sizeEdit = dialog.findChild<QLineEdit*>(QStringLiteral("2007"));
        sizeEdit->setText(QStringLiteral("0.5"));
        Q_EMIT sizeEdit->editingFinished();
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    });
    // Setup edits the model's working copy, not the document's effect. The two previews come from
    // the hole button and the size edit.
    ASSERT_TRUE(callSetup(*model.workingEffect(0), 0, 800, 100, 300, 400));
    EXPECT_EQ(previews.previews.size(), 2u);
    // Counting after the setup call ties the one new undo step to the commit alone.
    const int before = document.undoHistory().count();
    ASSERT_TRUE(model.commitEffectSetup(0));
    EXPECT_EQ(document.undoHistory().count(), before + 1);
    // The effect is read back from the document's material, not from the model, to show that the
    // commit carried the edited block across.
    const QxFunctionalMaterial* effect = material->getEffect(0);
    ASSERT_EQ(effect->size, 34);
    const auto p = pattern::CheckerLayout::read(effect->data.get(), effect->size);
    EXPECT_EQ(p.holeMode, 1);
    EXPECT_EQ(p.size, 0.5f);
}
