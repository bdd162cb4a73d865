// The cloth's settings dialog, opened by cloth.kfm's own kfm_setup.

#include "FuncMaterials/cloth/core/QxClothBlock.h"

#include "tests/FuncMaterials/material_dialog_driver.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

using cloth::QxClothParams;
using cloth::readClothBlock;
using cloth::clothBlockSize;

namespace {

void* clothDialogModule() {
    return openLinkedMaterialPlugin("cloth.kfm");
}

template <class T> T* clothDialogControl(QDialog& dialog, const char* id) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

} // namespace

TEST(ClothDialogTest, EmptyBlockOpensLeftOfTheEditorAndCancelKeepsIt) {
    void* module = clothDialogModule();
    ASSERT_NE(module, nullptr) << dlerror();
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed = runMaterialSetup(module, &block.data, &block.size, 1, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf16(u"布の設定"));
        EXPECT_EQ(d.frameGeometry().x() + d.frameGeometry().width(), 798);
        EXPECT_EQ(d.frameGeometry().y(), 100);
        EXPECT_EQ(clothDialogControl<QLineEdit>(d, "4000")->text(), QStringLiteral("0.4"));
        EXPECT_EQ(clothDialogControl<QScrollBar>(d, "4008")->value(), 40);
        EXPECT_TRUE(clothDialogControl<QCheckBox>(d, "4006")->isChecked());
        EXPECT_TRUE(clothDialogControl<QCheckBox>(d, "4007")->isChecked());
        clothDialogControl<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
    EXPECT_TRUE(editor.previews.empty());
}

TEST(ClothDialogTest, SharpnessOutOfRangeIsRefusedAndOneIsStored) {
    void* module = clothDialogModule();
    ASSERT_NE(module, nullptr);
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed = runMaterialSetup(module, &block.data, &block.size, 0, [](QDialog& d) {
        auto* sharpness = clothDialogControl<QLineEdit>(d, "4000");
        sharpness->setText(QStringLiteral("1.2"));
        EXPECT_EQ(clickExpectingMessage(d, "1"),
                  u"光沢の鋭さは、0から1までの値を指定して下さい。");
        EXPECT_TRUE(d.isVisible());
        sharpness->setText(QStringLiteral("1.0"));
        EXPECT_EQ(clickExpectingMessage(d, "1"), u"");
    });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(block.size, clothBlockSize);
    const QxClothParams written = readClothBlock(block.data, block.size);
    EXPECT_FLOAT_EQ(written.glossWidth, 1.0f);
    EXPECT_TRUE(written.useAmbient);
    EXPECT_TRUE(written.useDiffuse);
}

TEST(ClothDialogTest, TypedSharpnessTakesEffectAtTheNextClick) {
    void* module = clothDialogModule();
    ASSERT_NE(module, nullptr);
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    runMaterialSetup(module, &block.data, &block.size, 5, [&](QDialog& d) {
        auto* sharpness = clothDialogControl<QLineEdit>(d, "4000");
        sharpness->setText(QStringLiteral("0.5"));
        sendFocusLeave(sharpness);
        EXPECT_TRUE(editor.previews.empty());
        clothDialogControl<QCheckBox>(d, "4007")->click();
        ASSERT_EQ(editor.previews.size(), 1u);
        EXPECT_EQ(editor.previews[0].index, 5);
        ASSERT_EQ(editor.previews[0].block.size(), 6u);
        const QxClothParams shown = readClothBlock(editor.previews[0].block.data(), 6);
        EXPECT_NEAR(shown.glossWidth, 0.55f, 1e-6);
        EXPECT_FALSE(shown.useDiffuse);
        // A line step right from 50.
        clothDialogControl<QScrollBar>(d, "4008")->setValue(50);
        clothDialogControl<QScrollBar>(d, "4008")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sharpness->text(), QStringLiteral("0.51"));
        EXPECT_EQ(editor.previews.size(), 2u);
        clothDialogControl<QPushButton>(d, "2")->click();
    });
    EXPECT_EQ(block.size, 0);
}
