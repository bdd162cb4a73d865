// The wood's settings dialog, opened by wood.kfm's own kfm_setup.

#include "FuncMaterials/wood/core/QxWoodBlock.h"

#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <QFocusEvent>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using wood::QxWoodParams;
using wood::readWoodBlock;
using wood::woodBlockSize;
using wood::writeWoodBlock;

namespace {

// The members are initialised by position, so their order matters: file, display name, identifier,
// exported functions. The golden cases below name the same identifier.
const QxBuiltPluginIdentity woodIdentity{
    "wood.kfm",
    u"木目",
    u"km.wood",
    {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_setup", "kfm_getCrossMaterial",
     "kfm_getLightCrossParams", "kfm_isDisplacement", "kfm_getDisplacement",
     "kfm_getAnimationParameters", "kfm_getAnimationParameterValues",
     "kfm_setAnimationParameterValues"}};

// The relief is switched on in each golden block, so reliefKind alone decides between a tilted
// normal and a moved surface. The slight turbulence brings the noise into the picture as well.
std::vector<std::uint8_t> woodGoldenBlock(std::uint8_t reliefKind, float size, float depth,
                                          std::uint32_t profile) {
    wood::QxWoodParams p;
    p.color = packColor(120, 60, 20);
    p.mix = 0.8f;
    p.size = size;
    p.turbulence = 0.1f;
    p.profile = profile;
    p.reliefOn = 1;
    p.depth = depth;
    p.reliefKind = reliefKind;
    std::vector<std::uint8_t> bytes(wood::woodBlockSize);
    QxBlockWriter writer(bytes.data());
    wood::writeWoodBlock(p, writer);
    return bytes;
}

// Gives a block of full size; a test that needs an older one shortens the result itself.
std::vector<std::uint8_t> woodDialogBytes(const QxWoodParams& params) {
    std::vector<std::uint8_t> bytes(woodBlockSize);
    QxBlockWriter writer(bytes.data());
    writeWoodBlock(params, writer);
    return bytes;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Wood, BuiltPluginHostTest, ::testing::Values(woodIdentity));
INSTANTIATE_TEST_SUITE_P(Wood, BuiltPluginDialogTest, ::testing::Values(woodIdentity));
// One case for each relief kind. The first tilts the normals of narrow quadratic rings on a
// sphere. The second displaces a plate with sine rings of size 1 and depth 3, which is up to 1 x 3
// x 1 x 0.1 = 0.3 high and deeper than the 2 at the end of the dialog's depth bar.
INSTANTIATE_TEST_SUITE_P(
    Wood, BuiltPluginGoldenTest,
    ::testing::Values(QxGoldenPluginCase{.name = "wood_sphere_bump",
                                         .identifier = u"km.wood",
                                         .block = woodGoldenBlock(0, 0.3f, 0.5f, 2),
                                         .scene = QxGoldenPluginScene::sphere},
                      QxGoldenPluginCase{.name = "wood_plate_displacement",
                                         .identifier = u"km.wood",
                                         .block = woodGoldenBlock(1, 1.0f, 3.0f, 0),
                                         .scene = QxGoldenPluginScene::plate}));

// A null block of size 0 must open with the core's defaults: direction Z, quadratic profile, mix
// 1, relief off. The mix bar counts hundredths, so 1 stands at 100.
TEST(WoodDialogTest, EmptyBlockOpensLeftOfTheEditorAndCancelKeepsIt) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed =
        runBuiltSetupDialog(woodIdentity, &block.data, &block.size, 3, [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf16(u"木目の設定"));
            EXPECT_EQ(d.frameGeometry().x() + d.frameGeometry().width(), 798);
            EXPECT_EQ(d.frameGeometry().y(), 100);
            EXPECT_EQ(builtDialogControl<QComboBox>(d, "2000")->currentText(), QStringLiteral("Z"));
            EXPECT_EQ(builtDialogControl<QComboBox>(d, "5005")->currentText(),
                      QString::fromUtf16(u"二次曲線"));
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "2004")->text(), QStringLiteral("1"));
            EXPECT_EQ(builtDialogControl<QScrollBar>(d, "2003")->value(), 100);
            EXPECT_FALSE(builtDialogControl<QCheckBox>(d, "5008")->isChecked());
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "2012")->text(), QStringLiteral("1"));
            // The relief controls are grey while the switch is off but already show their default
            // values.
            EXPECT_FALSE(builtDialogControl<QLineEdit>(d, "2012")->isEnabled());
            EXPECT_FALSE(builtDialogControl<QScrollBar>(d, "2013")->isEnabled());
            EXPECT_FALSE(builtDialogControl<QRadioButton>(d, "9001")->isEnabled());
            EXPECT_TRUE(builtDialogControl<QRadioButton>(d, "9000")->isChecked());
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "2007")->text(), QStringLiteral("1"));
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "2005")->text(), QStringLiteral("0"));
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "2010")->text(), QStringLiteral("1"));
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "5000")->text(), QStringLiteral("0"));
            EXPECT_EQ(builtDialogControl<QLabel>(d, "5003")->text(), QString::fromUtf16(u"X："));
            EXPECT_EQ(builtDialogControl<QLabel>(d, "5002")->text(), QString::fromUtf16(u"Y："));
            // Control 2 is Cancel and control 1 is OK. After Cancel the host's pointer and size
            // must be untouched, so no block may be created just by opening the dialog.
            builtDialogControl<QAbstractButton>(d, "2")->click();
        });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
    // Filling the controls on opening must not count as a change, or the editor would get a
    // preview here.
    EXPECT_TRUE(editor.previews.empty());
}

// The 2 passed to the dialog comes back as the index of its previews. Previews carry a full block
// of 39 bytes of their own, while the host's block stays empty until OK.
TEST(WoodDialogTest, TypedMixMovesItsBarAndPreviews) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    runBuiltSetupDialog(woodIdentity, &block.data, &block.size, 2, [&](QDialog& d) {
        auto* mix = builtDialogControl<QLineEdit>(d, "2004");
        mix->setText(QStringLiteral("0.5"));
        // Setting the text alone does not commit it; the value is taken over when the field loses
        // the focus.
        leaveControl(mix);
        EXPECT_EQ(builtDialogControl<QScrollBar>(d, "2003")->value(), 50);
        // Exactly one preview: moving the bar to 50 in response to the typed value must not send a
        // second.
        ASSERT_EQ(editor.previews.size(), 1u);
        EXPECT_EQ(editor.previews[0].index, 2);
        ASSERT_EQ(editor.previews[0].block.size(), 39u);
        EXPECT_EQ(readWoodBlock(editor.previews[0].block.data(), 39).mix, 0.5f);
        // The bar stepped past its end: 1.01 in the field, 1 in the preview,
        // refused on OK.
        builtDialogControl<QScrollBar>(d, "2003")->setValue(100);
        // The bar already stands at its end, so its value does not change and Qt emits no
        // valueChanged. The step reaches the dialog through the actionTriggered signal.
        builtDialogControl<QScrollBar>(d, "2003")->triggerAction(
            QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(mix->text(), QStringLiteral("1.01"));
        EXPECT_EQ(readWoodBlock(editor.previews.back().block.data(), 39).mix, 1.0f);
        EXPECT_EQ(clickOkAnsweringMessage(d), u"混合は、0以上1以下の値を指定して下さい。");
        EXPECT_TRUE(d.isVisible());
        // The refused OK leaves the dialog open, so it has to be closed by Cancel.
        builtDialogControl<QAbstractButton>(d, "2")->click();
    });
    EXPECT_EQ(block.size, 0);
}

// Greyed controls are still read on OK, so switching the relief off and on later loses neither
// depth nor kind.
TEST(WoodDialogTest, ReliefSwitchGreysItsControlsAndKeepsTheirValues) {
    QxRecordingPreviewTarget editor;
    QxWoodParams stored;
    stored.reliefOn = 1;
    stored.depth = 0.7f;
    stored.reliefKind = 1;
    QxHostBlock block(woodDialogBytes(stored));
    const bool confirmed =
        runBuiltSetupDialog(woodIdentity, &block.data, &block.size, 0, [&](QDialog& d) {
            auto* relief = builtDialogControl<QCheckBox>(d, "5008");
            EXPECT_TRUE(relief->isChecked());
            EXPECT_TRUE(builtDialogControl<QRadioButton>(d, "9001")->isChecked());
            // The depth bar has 50 steps for each unit: 0.7 x 50 = 35.
            EXPECT_EQ(builtDialogControl<QScrollBar>(d, "2013")->value(), 35);
            relief->click();
            EXPECT_FALSE(builtDialogControl<QLabel>(d, "5009")->isEnabled());
            EXPECT_FALSE(builtDialogControl<QLineEdit>(d, "2012")->isEnabled());
            EXPECT_FALSE(builtDialogControl<QScrollBar>(d, "2013")->isEnabled());
            EXPECT_FALSE(builtDialogControl<QRadioButton>(d, "9000")->isEnabled());
            EXPECT_FALSE(builtDialogControl<QRadioButton>(d, "9001")->isEnabled());
            ASSERT_EQ(editor.previews.size(), 1u);
            EXPECT_EQ(readWoodBlock(editor.previews[0].block.data(), 39).reliefOn, 0);
            builtDialogControl<QAbstractButton>(d, "1")->click();
        });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(block.size, woodBlockSize);
    const QxWoodParams written = readWoodBlock(block.data, block.size);
    EXPECT_EQ(written.reliefOn, 0);
    // The depth survives the way through the text field without any loss.
    EXPECT_EQ(written.depth, 0.7f);
    EXPECT_EQ(written.reliefKind, 1);
}

// The labels follow the direction in a cycle: Z gives X and Y, Y gives Z and X, X gives Y and Z.
// For direction X, label 5003 names Y, the axis along which offset1 moves the rings in the core.
TEST(WoodDialogTest, DirectionRelabelsTheOffsets) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    runBuiltSetupDialog(woodIdentity, &block.data, &block.size, 1, [&](QDialog& d) {
        auto* direction = builtDialogControl<QComboBox>(d, "2000");
        direction->setCurrentIndex(1);
        // Qt emits activated on a user's choice and not on setCurrentIndex, so the test sends the
        // signal itself.
        emit direction->activated(1);
        EXPECT_EQ(builtDialogControl<QLabel>(d, "5003")->text(), QString::fromUtf16(u"Z："));
        EXPECT_EQ(builtDialogControl<QLabel>(d, "5002")->text(), QString::fromUtf16(u"X："));
        ASSERT_EQ(editor.previews.size(), 1u);
        EXPECT_EQ(readWoodBlock(editor.previews[0].block.data(), 39).direction, 1);
        direction->setCurrentIndex(0);
        emit direction->activated(0);
        EXPECT_EQ(builtDialogControl<QLabel>(d, "5003")->text(), QString::fromUtf16(u"Y："));
        EXPECT_EQ(builtDialogControl<QLabel>(d, "5002")->text(), QString::fromUtf16(u"Z："));
        builtDialogControl<QAbstractButton>(d, "2")->click();
    });
}

// Takes an old block through the dialog and expects a full one back, with the fields set on the
// way.
TEST(WoodDialogTest, DepthBarAndTypedDepthGoIntoTheBlock) {
    QxRecordingPreviewTarget editor;
    QxWoodParams stored;
    stored.reliefOn = 1;
    std::vector<std::uint8_t> old = woodDialogBytes(stored);
    // The cut also removes the relief switch set above, since that byte lies behind the first 29.
    old.resize(29); // an older block: upgraded on OK
    QxHostBlock block(old);
    const bool confirmed =
        runBuiltSetupDialog(woodIdentity, &block.data, &block.size, 0, [&](QDialog& d) {
            // The 29-byte block holds no relief: the switch opens off.
            auto* relief = builtDialogControl<QCheckBox>(d, "5008");
            EXPECT_FALSE(relief->isChecked());
            relief->click();
            auto* bar = builtDialogControl<QScrollBar>(d, "2013");
            // Pressing, moving and releasing imitates a drag, with the slider signals that a plain
            // setValue would not send. Position 100 at 50 steps a unit gives depth 2.
            bar->setSliderDown(true);
            bar->setSliderPosition(100);
            bar->setSliderDown(false);
            auto* depth = builtDialogControl<QLineEdit>(d, "2012");
            EXPECT_EQ(depth->text(), QStringLiteral("2"));
            EXPECT_EQ(readWoodBlock(editor.previews.back().block.data(), 39).depth, 2.0f);
            depth->setText(QStringLiteral("-1"));
            leaveControl(depth);
            // The bar cannot show a negative depth and rests at 0, but it must not write that 0
            // back: the block still receives -1 on OK.
            EXPECT_EQ(bar->value(), 0);
            auto* size = builtDialogControl<QScrollBar>(d, "2008");
            size->setSliderDown(true);
            size->setSliderPosition(0);
            size->setSliderDown(false);
            // The lower end of the size bar gives 0.001 instead of 0, which is also the smallest
            // ring size the pattern works with.
            EXPECT_EQ(builtDialogControl<QLineEdit>(d, "2007")->text(), QStringLiteral("0.001"));
            builtDialogControl<QAbstractButton>(d, "1")->click();
        });
    ASSERT_TRUE(confirmed);
    // OK replaces the block of 29 bytes with one of 39, so pointer and size must be read again
    // from block.
    ASSERT_EQ(block.size, woodBlockSize);
    const QxWoodParams written = readWoodBlock(block.data, block.size);
    EXPECT_EQ(written.reliefOn, 1);
    EXPECT_EQ(written.depth, -1.0f);
    EXPECT_EQ(written.size, 0.001f);
}
