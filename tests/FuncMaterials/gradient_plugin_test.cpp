// The built gradient.kfb as the program meets it: registered by the loader,
// its entry points, its golden render and "グラデーションの設定" driven
// through kfb_setup with the previews recorded by the host's own
// environment-page hook.

#include "FuncMaterials/gradient/core/QxGradientParameters.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"
#include "tests/FuncMaterials/setup_dialog_driver.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Two routes start from this identity. The host and dialog suites take it as their parameter,
// while the tests further down find the registered module with it, look up one export and call
// that directly. A dialog test creates the preview recorder, arms a driver for the next modal
// window and then calls setup, which returns once the driver has closed the dialog. The blocks
// passed around are a 27-byte header followed by three bytes per colour, which gives the sizes 27,
// 30, 33 and 36 checked below.
const QxBuiltPluginIdentity gradientIdentity{
    "gradient.kfb",
    u"グラデーション",
    u"km.gradient",
    {"kfb_getVersion", "kfb_getName", "kfb_link", "kfb_setup", "kfb_getColor"}};

// An export of the built file as the loader registered it (null: missing).
template <class Entry> Entry gradientExport(const char* name) {
    QxPluginModule module;
    // The first lookup in the process also scans the plug-in folders. An unregistered file gives
    // null here without recording a failure, so callers must assert the pointer before calling it.
    if (!findBuiltPlugin(gradientIdentity, module)) {
        return nullptr;
    }
    const Entry entry = builtPluginExport<Entry>(module, name);
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_NE(entry, nullptr) << name;
    return entry;
}

QxPluginSetupEntry gradientDialogSetup() {
    return gradientExport<QxPluginSetupEntry>("kfb_setup");
}

// Gives a 36-byte block with three colours; the golden cases differ in repeat and turbulence
// alone. Colours are packed as 0x00BBGGRR, so 0x00FF8020 is red 32, green 128, blue 255.
std::vector<std::uint8_t> gradientGoldenBlock(bool repeat, float turbulence) {
    gradient::QxGradientHeader header;
    header.repeat = repeat;
    // The camera looks down: its background rays fall between about −65 and
    // −15 degrees.
    header.startAngle = -60.0f;
    header.endAngle = -20.0f;
    header.mix = 0.9f;
    header.turbulence = turbulence;
    return gradient::writeGradientBlock(header, {0x00FF8020u, 0x0020C0FFu, 0x00403060u});
}

float gradientDialogFloat(const std::vector<std::uint8_t>& block, std::size_t offset) {
    float value = 0.0f;
    // Floats in the block are not aligned (the mix starts at byte 11), so the value is copied out
    // instead of read through a float pointer. The caller must make sure that offset + 4 bytes
    // exist.
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

// Answers the next message box with OK after noting its text.
void gradientDialogExpectMessage(const QString& text) {
    // Has to be armed before the click that opens the box, because that click does not return
    // until the box is closed. The text is captured by value since the lambda runs after this
    // function has returned.
    setupDriverWhenModal([text](QWidget* message) {
        auto* box = qobject_cast<QMessageBox*>(message);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        box->accept();
    });
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Gradient, BuiltPluginHostTest, ::testing::Values(gradientIdentity));
INSTANTIATE_TEST_SUITE_P(Gradient, BuiltPluginDialogTest, ::testing::Values(gradientIdentity));
// One plain render, and one that turns on repeat and turbulence and asks for two threads.
INSTANTIATE_TEST_SUITE_P(
    Gradient, BuiltPluginGoldenTest,
    ::testing::Values(QxGoldenPluginCase{.name = "gradient_background",
                                         .identifier = u"km.gradient",
                                         .background = true,
                                         .block = gradientGoldenBlock(false, 0.0f),
                                         .scene = QxGoldenPluginScene::background},
                      QxGoldenPluginCase{.name = "gradient_background_repeat",
                                         .identifier = u"km.gradient",
                                         .background = true,
                                         .block = gradientGoldenBlock(true, 2.0f),
                                         .scene = QxGoldenPluginScene::background,
                                         .threads = 2}));

// With no block to read, the dialog opens on its defaults, and OK must still produce a block: the
// 27 header bytes with a colour count of 0.
TEST(GradientDialogTest, EmptyListIsConfirmedAsAHeaderBlock) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    QxSetupDriverBlock block;
    setupDriverWhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("グラデーションの設定"));
        // The dialog is placed by its right edge: setup is called with left 800, and the frame
        // must end 2 pixels before that, at 798, with its top at the given 100.
        EXPECT_EQ(dialog->frameGeometry().x() + dialog->frameGeometry().width(), 798);
        EXPECT_EQ(dialog->frameGeometry().y(), 100);
        EXPECT_EQ(setupDriverChild<QListWidget>(dialog, 4003)->count(), 0);
        EXPECT_TRUE(setupDriverChild<QCheckBox>(dialog, 2000)->isChecked());
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2010)->text(), QStringLiteral("1"));
        EXPECT_EQ(setupDriverChild<QScrollBar>(dialog, 2011)->value(), 50);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 1, 800, 100, 300, 400), 1);
    ASSERT_EQ(block.size, 27);
    const gradient::QxGradientHeader header = gradient::readGradientHeader(block.data, block.size);
    EXPECT_EQ(header.colorCount, 0u);
    // The stored turbulence size is 0.1 although the field showed 1, so field text and header
    // value must not be compared as the same number.
    EXPECT_FLOAT_EQ(header.turbulenceSize, 0.1f);
    // Opening the dialog and pressing OK without an edit sends no preview.
    EXPECT_TRUE(previews.previews.empty());
}

TEST(GradientDialogTest, PromisingBlockOpensWithItsColoursAndEndsOnlyTakeTheFocus) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    std::vector<std::uint8_t> bytes = gradient::writeGradientBlock(
        gradient::QxGradientHeader{}, {0x000000FFu, 0x0000FF00u, 0x00FF0000u});
    // Byte 23 is the low byte of the colour count. The header now promises 5 colours while bytes
    // for 3 follow, and the list must show the 3 that exist.
    bytes[23] = 5;
    QxSetupDriverBlock block(bytes);
    // Kept to prove that cancelling neither replaces nor rewrites the caller's block.
    void* const before = block.data;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* list = setupDriverChild<QListWidget>(dialog, 4003);
        ASSERT_EQ(list->count(), 3);
        // Moving the first row up (6008) or the last row down (6009) changes nothing, so neither
        // may send a preview.
        list->setCurrentRow(0);
        setupDriverChild<QPushButton>(dialog, 6008)->click();
        list->setCurrentRow(2);
        setupDriverChild<QPushButton>(dialog, 6009)->click();
        EXPECT_TRUE(previews.previews.empty());
        // The middle one moves up: a preview with red and green swapped.
        list->setCurrentRow(1);
        setupDriverChild<QPushButton>(dialog, 6008)->click();
        ASSERT_EQ(previews.previews.size(), 1u);
        EXPECT_EQ(previews.previews[0].block.size(), 36u);
        EXPECT_EQ(previews.previews[0].block[27 + 1], 255); // green first
        // The selection travels with the moved colour, from row 1 to row 0, so the delete that
        // follows removes green.
        EXPECT_EQ(list->currentRow(), 0);
        // Deleting the selection previews the two that are left.
        setupDriverChild<QPushButton>(dialog, 4002)->click();
        ASSERT_EQ(previews.previews.size(), 2u);
        EXPECT_EQ(previews.previews[1].block.size(), 33u);
        setupDriverChild<QPushButton>(dialog, 2)->click();
    });
    EXPECT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 0);
    EXPECT_EQ(block.data, before);
    // The comparison includes the count byte of 5: cancel does not correct the block it was given.
    EXPECT_EQ(block.bytes(), bytes);
}

TEST(GradientDialogTest, AddOpensTheColourDialogOnWhiteAndPreviews) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    QxSetupDriverBlock block;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        // The colour dialog runs its own modal loop inside the click on 4001, so its driver is
        // armed first. When the click returns, the colour is already in the list and previewed.
        setupDriverWhenModal([](QWidget* picker) {
            auto* colours = qobject_cast<QColorDialog*>(picker);
            ASSERT_NE(colours, nullptr);
            EXPECT_EQ(colours->currentColor(), QColor(Qt::white));
            colours->setCurrentColor(QColor(10, 20, 30));
            colours->accept();
        });
        setupDriverChild<QPushButton>(dialog, 4001)->click();
        auto* list = setupDriverChild<QListWidget>(dialog, 4003);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentRow(), 0);
        ASSERT_EQ(previews.previews.size(), 1u);
        EXPECT_EQ(previews.previews[0].block.size(), 30u);
        // The first colour starts right after the header, red byte first: 10 at byte 27, 20 at 28
        // and 30 at 29. Read back as one number this is 0x001E140A.
        EXPECT_EQ(previews.previews[0].block[27], 10);
        EXPECT_EQ(previews.previews[0].block[29], 30);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    EXPECT_EQ(block.size, 30);
    EXPECT_EQ(gradient::readGradientColors(block.data, block.size),
              (std::vector<std::uint32_t>{0x001E140Au}));
}

TEST(GradientDialogTest, DoubleClickEditsTheColourInTheColourDialog) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    const std::vector<std::uint8_t> bytes =
        gradient::writeGradientBlock(gradient::QxGradientHeader{}, {0x000000FFu, 0x0000FF00u});
    QxSetupDriverBlock block(bytes);
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* list = setupDriverChild<QListWidget>(dialog, 4003);
        ASSERT_EQ(list->count(), 2);
        // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport
        // and not to the list itself.
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        setupDriverWhenModal([](QWidget* picker) {
            auto* colours = qobject_cast<QColorDialog*>(picker);
            ASSERT_NE(colours, nullptr);
            EXPECT_EQ(colours->currentColor(), QColor(0, 255, 0));
            colours->setCurrentColor(QColor(1, 2, 3));
            colours->accept();
        });
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        ASSERT_EQ(previews.previews.size(), 1u);
        // The second colour begins at 27 + 3 = 30, so bytes 30 and 32 are its red and blue. The
        // first colour must stay as it was.
        EXPECT_EQ(previews.previews[0].block[30], 1);
        EXPECT_EQ(previews.previews[0].block[32], 3);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    EXPECT_EQ(gradient::readGradientColors(block.data, block.size),
              (std::vector<std::uint32_t>{0x000000FFu, 0x00030201u}));
}

TEST(GradientDialogTest, OutOfRangeValuesPreviewLimitedAndAreRefusedOnOk) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    QxSetupDriverBlock block;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* sizeBar = setupDriverChild<QScrollBar>(dialog, 2011);
        sizeBar->setValue(0);
        // The bar already stands at its minimum, so this step cannot lower it. Together the two
        // actions must give one preview and a field of 0.001, never 0.
        sizeBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2010)->text(), QStringLiteral("0.001"));
        ASSERT_EQ(previews.previews.size(), 1u);
        auto* mix = setupDriverChild<QLineEdit>(dialog, 2004);
        mix->setText(QStringLiteral("1.5"));
        // Typed text is taken up when the field loses the focus. The event is sent directly and
        // handled before sendEvent returns, so the preview can be checked at once.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(mix, &out);
        ASSERT_EQ(previews.previews.size(), 2u);
        // The mix lies at byte 11. The preview carries it limited to 1, while the field keeps 1.5,
        // which is why OK refuses it next.
        EXPECT_EQ(gradientDialogFloat(previews.previews[1].block, 11), 1.0f);
        gradientDialogExpectMessage(QStringLiteral("混合は、0以上1以下の値を指定して下さい。"));
        setupDriverChild<QPushButton>(dialog, 1)->click();
        EXPECT_TRUE(dialog->isVisible());
        // The mix has to be valid again before the turbulence size is spoiled, or its message
        // would come up a second time.
        mix->setText(QStringLiteral("0.5"));
        setupDriverChild<QLineEdit>(dialog, 2010)->setText(QStringLiteral("0"));
        gradientDialogExpectMessage(
            QStringLiteral("乱れの大きさは、0より大きい値を指定して下さい。"));
        setupDriverChild<QPushButton>(dialog, 1)->click();
        EXPECT_TRUE(dialog->isVisible());
        setupDriverChild<QPushButton>(dialog, 2)->click();
    });
    EXPECT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 0);
    // Two refused OKs followed by cancel leave the caller with no block at all.
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
}

TEST(GradientExportsTest, BackgroundColourThroughTheExport) {
    const auto colour = gradientExport<QxBackgroundColorEntry>("kfb_getColor");
    ASSERT_NE(colour, nullptr);
    // Zeroed, so the record has no block and the plug-in uses its defaults.
    QxBackgroundRecord sky{};
    sky.rayDirection[2] = -1.0; // straight down: the start angle's near-white
    colour(&sky);
    // A full channel of 255 comes out as 255/256, about 0.996, and not as 1.
    EXPECT_NEAR(sky.color[0], 255.0f / 256.0f, 1e-5f);
    // A hostile block: every float infinite.
    std::vector<std::uint8_t> hostile(27, 1);
    const float inf = std::numeric_limits<float>::infinity();
    for (std::size_t offset : {3u, 7u, 11u, 15u, 19u}) {
        std::memcpy(hostile.data() + offset, &inf, 4);
    }
    // A colour count of 0 matches the 27 bytes, which leave no room for colours; the infinite
    // floats are then the one unusual thing in the block.
    hostile[23] = hostile[24] = hostile[25] = hostile[26] = 0;
    // The record only points at the vector's bytes, so the vector must stay alive and unresized
    // until the call is over.
    sky.block = hostile.data();
    sky.size = 27;
    sky.rayDirection[2] = 0.3;
    colour(&sky);
    EXPECT_TRUE(std::isfinite(sky.color[0]));
}
