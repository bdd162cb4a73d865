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

const QxBuiltPluginIdentity clothIdentity{"cloth.kfm",
                                          u"布",
                                          u"km.cloth",
                                          {"kfm_getVersion", "kfm_getName", "kfm_link", "kfm_init",
                                           "kfm_setup", "kfm_brdf", "kfm_getAnimationParameters",
                                           "kfm_getAnimationParameterValues",
                                           "kfm_setAnimationParameterValues"}};

std::vector<std::uint8_t> clothGoldenBlock(float glossWidth) {
    cloth::QxClothParams p;
    p.glossWidth = glossWidth;
    std::vector<std::uint8_t> bytes(cloth::clothBlockSize);
    QxBlockWriter writer(bytes.data());
    cloth::writeClothBlock(p, writer);
    return bytes;
}

// The setup export of the built cloth.kfm, registered by the program's loader.
QxPluginSetupEntry clothDialogSetup() {
    QxPluginModule module;
    if (!findBuiltPlugin(clothIdentity, module)) {
        return nullptr;
    }
    return builtPluginExport<QxPluginSetupEntry>(module, "kfm_setup");
}

// Runs the setup on (data, size); `steps` drive the dialog, and a dialog
// they leave open (a failed assertion) is cancelled.
bool clothDialogRun(void** data, std::int32_t* size, std::int32_t index,
                    const std::function<void(QDialog&)>& steps) {
    const QxPluginSetupEntry setup = clothDialogSetup();
    if (setup == nullptr) {
        ADD_FAILURE() << "cloth.kfm not registered";
        return false;
    }
    return runBuiltSetup(setup, data, size, index, [steps](QDialog& dialog) {
        steps(dialog);
        if (dialog.isVisible()) {
            dialog.reject();
        }
    });
}

// Clicks OK and answers the message box it opens with OK; the box's text
// (empty when none opened).
std::u16string clothDialogOkMessage(QDialog& dialog) {
    auto text = std::make_shared<QString>();
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->accept();
        }
    });
    dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    return text->toStdU16String();
}

void clothDialogLeave(QWidget* widget) {
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &leave);
}

template <class T> T* clothDialogControl(QDialog& dialog, const char* id) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Cloth, BuiltPluginHostTest, ::testing::Values(clothIdentity));
INSTANTIATE_TEST_SUITE_P(Cloth, BuiltPluginDialogTest, ::testing::Values(clothIdentity));
INSTANTIATE_TEST_SUITE_P(Cloth, BuiltPluginGoldenTest,
                         ::testing::Values(QxGoldenPluginCase{.name = "cloth_sphere_two_lights",
                                                              .identifier = u"km.cloth",
                                                              .block = clothGoldenBlock(0.3f),
                                                              .scene = QxGoldenPluginScene::sphere,
                                                              .lights = 2}));

TEST(ClothDialogTest, EmptyBlockOpensLeftOfTheEditorAndCancelKeepsIt) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed = clothDialogRun(&block.data, &block.size, 1, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf16(u"布の設定"));
        EXPECT_EQ(d.frameGeometry().x() + d.frameGeometry().width(), 798);
        EXPECT_EQ(d.frameGeometry().y(), 100);
        EXPECT_EQ(clothDialogControl<QLineEdit>(d, "4000")->text(), QStringLiteral("0.4"));
        EXPECT_EQ(clothDialogControl<QScrollBar>(d, "4008")->value(), 40);
        EXPECT_TRUE(clothDialogControl<QCheckBox>(d, "4006")->isChecked());
        EXPECT_TRUE(clothDialogControl<QCheckBox>(d, "4007")->isChecked());
        clothDialogControl<QAbstractButton>(d, "2")->click();
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
    EXPECT_TRUE(editor.previews.empty());
}

TEST(ClothDialogTest, SharpnessOutOfRangeIsRefusedAndOneIsStored) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    const bool confirmed = clothDialogRun(&block.data, &block.size, 0, [](QDialog& d) {
        auto* sharpness = clothDialogControl<QLineEdit>(d, "4000");
        sharpness->setText(QStringLiteral("1.2"));
        EXPECT_EQ(clothDialogOkMessage(d), u"光沢の鋭さは、0から1までの値を指定して下さい。");
        EXPECT_TRUE(d.isVisible());
        sharpness->setText(QStringLiteral("1.0"));
        EXPECT_EQ(clothDialogOkMessage(d), u"");
    });
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(block.size, clothBlockSize);
    const QxClothParams written = readClothBlock(block.data, block.size);
    EXPECT_FLOAT_EQ(written.glossWidth, 1.0f);
    EXPECT_TRUE(written.useAmbient);
    EXPECT_TRUE(written.useDiffuse);
}

TEST(ClothDialogTest, TypedSharpnessTakesEffectAtTheNextClick) {
    QxRecordingPreviewTarget editor;
    QxHostBlock block;
    clothDialogRun(&block.data, &block.size, 5, [&](QDialog& d) {
        auto* sharpness = clothDialogControl<QLineEdit>(d, "4000");
        sharpness->setText(QStringLiteral("0.5"));
        clothDialogLeave(sharpness);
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
        clothDialogControl<QScrollBar>(d, "4008")->triggerAction(
            QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sharpness->text(), QStringLiteral("0.51"));
        EXPECT_EQ(editor.previews.size(), 2u);
        clothDialogControl<QAbstractButton>(d, "2")->click();
    });
    EXPECT_EQ(block.size, 0);
}
