// The wood's settings dialog, opened by wood.kfm's own kfm_setup.

#include "FuncMaterials/wood/core/QxWoodBlock.h"

#include "tests/FuncMaterials/material_dialog_driver.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using wood::QxWoodParams;
using wood::readWoodBlock;
using wood::writeWoodBlock;
using wood::woodBlockSize;

namespace {

void* woodDialogModule() {
    return openLinkedMaterialPlugin("wood.kfm");
}

template <class T> T* woodDialogControl(QDialog& dialog, const char* id) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

std::vector<std::uint8_t> woodDialogBytes(const QxWoodParams& params) {
    std::vector<std::uint8_t> bytes(woodBlockSize);
    QxBlockWriter writer(bytes.data());
    writeWoodBlock(params, writer);
    return bytes;
}

} // namespace

TEST(WoodDialogTest, EmptyBlockOpensLeftOfTheEditorAndCancelKeepsIt) {
    void* module = woodDialogModule();
    ASSERT_NE(module, nullptr) << dlerror();
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed = runMaterialSetup(module, &block.data, &block.size, 3, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf16(u"木目の設定"));
        EXPECT_EQ(d.frameGeometry().x() + d.frameGeometry().width(), 798);
        EXPECT_EQ(d.frameGeometry().y(), 100);
        EXPECT_EQ(woodDialogControl<QComboBox>(d, "2000")->currentText(), QStringLiteral("Z"));
        EXPECT_EQ(woodDialogControl<QComboBox>(d, "5005")->currentText(),
                  QString::fromUtf16(u"二次曲線"));
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "2004")->text(), QStringLiteral("1"));
        EXPECT_EQ(woodDialogControl<QScrollBar>(d, "2003")->value(), 100);
        EXPECT_FALSE(woodDialogControl<QCheckBox>(d, "5008")->isChecked());
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "2012")->text(), QStringLiteral("1"));
        EXPECT_FALSE(woodDialogControl<QLineEdit>(d, "2012")->isEnabled());
        EXPECT_FALSE(woodDialogControl<QScrollBar>(d, "2013")->isEnabled());
        EXPECT_FALSE(woodDialogControl<QRadioButton>(d, "9001")->isEnabled());
        EXPECT_TRUE(woodDialogControl<QRadioButton>(d, "9000")->isChecked());
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "2007")->text(), QStringLiteral("1"));
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "2005")->text(), QStringLiteral("0"));
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "2010")->text(), QStringLiteral("1"));
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "5000")->text(), QStringLiteral("0"));
        EXPECT_EQ(woodDialogControl<QLabel>(d, "5003")->text(), QString::fromUtf16(u"X："));
        EXPECT_EQ(woodDialogControl<QLabel>(d, "5002")->text(), QString::fromUtf16(u"Y："));
        woodDialogControl<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
    EXPECT_TRUE(editor.previews.empty());
}

TEST(WoodDialogTest, TypedMixMovesItsBarAndPreviews) {
    void* module = woodDialogModule();
    ASSERT_NE(module, nullptr);
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    runMaterialSetup(module, &block.data, &block.size, 2, [&](QDialog& d) {
        auto* mix = woodDialogControl<QLineEdit>(d, "2004");
        mix->setText(QStringLiteral("0.5"));
        sendFocusLeave(mix);
        EXPECT_EQ(woodDialogControl<QScrollBar>(d, "2003")->value(), 50);
        ASSERT_EQ(editor.previews.size(), 1u);
        EXPECT_EQ(editor.previews[0].index, 2);
        ASSERT_EQ(editor.previews[0].block.size(), 39u);
        EXPECT_EQ(readWoodBlock(editor.previews[0].block.data(), 39).mix, 0.5f);
        // The bar stepped past its end: 1.01 in the field, 1 in the preview,
        // refused on OK.
        woodDialogControl<QScrollBar>(d, "2003")->setValue(100);
        woodDialogControl<QScrollBar>(d, "2003")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(mix->text(), QStringLiteral("1.01"));
        EXPECT_EQ(readWoodBlock(editor.previews.back().block.data(), 39).mix, 1.0f);
        EXPECT_EQ(clickExpectingMessage(d, "1"), u"混合は、0以上1以下の値を指定して下さい。");
        EXPECT_TRUE(d.isVisible());
        woodDialogControl<QPushButton>(d, "2")->click();
    });
    EXPECT_EQ(block.size, 0);
}

TEST(WoodDialogTest, ReliefSwitchGreysItsControlsAndKeepsTheirValues) {
    void* module = woodDialogModule();
    ASSERT_NE(module, nullptr);
    QxRecordingPreviewTarget editor;
    QxWoodParams stored;
    stored.reliefOn = 1;
    stored.depth = 0.7f;
    stored.reliefKind = 1;
    QxHostBlock block(woodDialogBytes(stored));
    const bool confirmed = runMaterialSetup(module, &block.data, &block.size, 0, [&](QDialog& d) {
        auto* relief = woodDialogControl<QCheckBox>(d, "5008");
        EXPECT_TRUE(relief->isChecked());
        EXPECT_TRUE(woodDialogControl<QRadioButton>(d, "9001")->isChecked());
        EXPECT_EQ(woodDialogControl<QScrollBar>(d, "2013")->value(), 35);
        relief->click();
        EXPECT_FALSE(woodDialogControl<QLabel>(d, "5009")->isEnabled());
        EXPECT_FALSE(woodDialogControl<QLineEdit>(d, "2012")->isEnabled());
        EXPECT_FALSE(woodDialogControl<QScrollBar>(d, "2013")->isEnabled());
        EXPECT_FALSE(woodDialogControl<QRadioButton>(d, "9000")->isEnabled());
        EXPECT_FALSE(woodDialogControl<QRadioButton>(d, "9001")->isEnabled());
        ASSERT_EQ(editor.previews.size(), 1u);
        EXPECT_EQ(readWoodBlock(editor.previews[0].block.data(), 39).reliefOn, 0);
        woodDialogControl<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(block.size, woodBlockSize);
    const QxWoodParams written = readWoodBlock(block.data, block.size);
    EXPECT_EQ(written.reliefOn, 0);
    EXPECT_EQ(written.depth, 0.7f);
    EXPECT_EQ(written.reliefKind, 1);
}

TEST(WoodDialogTest, DirectionRelabelsTheOffsets) {
    void* module = woodDialogModule();
    ASSERT_NE(module, nullptr);
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    runMaterialSetup(module, &block.data, &block.size, 1, [&](QDialog& d) {
        auto* direction = woodDialogControl<QComboBox>(d, "2000");
        direction->setCurrentIndex(1);
        emit direction->activated(1);
        EXPECT_EQ(woodDialogControl<QLabel>(d, "5003")->text(), QString::fromUtf16(u"Z："));
        EXPECT_EQ(woodDialogControl<QLabel>(d, "5002")->text(), QString::fromUtf16(u"X："));
        ASSERT_EQ(editor.previews.size(), 1u);
        EXPECT_EQ(readWoodBlock(editor.previews[0].block.data(), 39).direction, 1);
        direction->setCurrentIndex(0);
        emit direction->activated(0);
        EXPECT_EQ(woodDialogControl<QLabel>(d, "5003")->text(), QString::fromUtf16(u"Y："));
        EXPECT_EQ(woodDialogControl<QLabel>(d, "5002")->text(), QString::fromUtf16(u"Z："));
        woodDialogControl<QPushButton>(d, "2")->click();
    });
}

TEST(WoodDialogTest, DepthBarAndTypedDepthGoIntoTheBlock) {
    void* module = woodDialogModule();
    ASSERT_NE(module, nullptr);
    QxRecordingPreviewTarget editor;
    QxWoodParams stored;
    stored.reliefOn = 1;
    std::vector<std::uint8_t> old = woodDialogBytes(stored);
    old.resize(29); // an older block: upgraded on OK
    QxHostBlock block(old);
    const bool confirmed = runMaterialSetup(module, &block.data, &block.size, 0, [&](QDialog& d) {
        // The 29-byte block holds no relief: the switch opens off.
        auto* relief = woodDialogControl<QCheckBox>(d, "5008");
        EXPECT_FALSE(relief->isChecked());
        relief->click();
        auto* bar = woodDialogControl<QScrollBar>(d, "2013");
        bar->setSliderDown(true);
        bar->setSliderPosition(100);
        bar->setSliderDown(false);
        auto* depth = woodDialogControl<QLineEdit>(d, "2012");
        EXPECT_EQ(depth->text(), QStringLiteral("2"));
        EXPECT_EQ(readWoodBlock(editor.previews.back().block.data(), 39).depth, 2.0f);
        depth->setText(QStringLiteral("-1"));
        sendFocusLeave(depth);
        EXPECT_EQ(bar->value(), 0);
        auto* size = woodDialogControl<QScrollBar>(d, "2008");
        size->setSliderDown(true);
        size->setSliderPosition(0);
        size->setSliderDown(false);
        EXPECT_EQ(woodDialogControl<QLineEdit>(d, "2007")->text(), QStringLiteral("0.001"));
        woodDialogControl<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(block.size, woodBlockSize);
    const QxWoodParams written = readWoodBlock(block.data, block.size);
    EXPECT_EQ(written.reliefOn, 1);
    EXPECT_EQ(written.depth, -1.0f);
    EXPECT_EQ(written.size, 0.001f);
}
