// "グラデーションの設定" through the built gradient.kfb's kfb_setup, with
// the previews recorded by the host's own environment-page hook.

#include "FuncMaterials/gradient/core/QxGradientParameters.h"
#include "tests/FuncMaterials/setup_dialog_driver.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The directory macro is a string literal, joined to the file name at compile time. The tests
// check the returned entry for null before they call it.
QxPluginSetupEntry gradientDialogSetup() {
    void* library = setupDriverLibrary(KM_PLUGIN_BACKGROUND_DIR "/gradient.kfb", "kfb_link");
    return setupDriverEntry<QxPluginSetupEntry>(library, "kfb_setup");
}

// Copies the bytes because the header is packed: a float at offset 11, for example, isn't aligned
// and can't be read through a float pointer.
float gradientDialogFloat(const std::vector<std::uint8_t>& block, std::size_t offset) {
    float value = 0.0f;
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

// Answers the next message box with OK after noting its text.
void gradientDialogExpectMessage(const QString& text) {
    // Has to be called before the click that raises the box, since that click doesn't return until
    // the box is closed. The text is captured by value because the handler runs after this
    // function has returned.
    setupDriverWhenModal([text](QWidget* message) {
        auto* box = qobject_cast<QMessageBox*>(message);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        box->accept();
    });
}

} // namespace

TEST(GradientDialogTest, EmptyListIsConfirmedAsAHeaderBlock) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(true);
    QxSetupDriverBlock block;
    // Registered before setup is called, because setup blocks until the dialog closes; all
    // interaction with the dialog happens in this handler.
    setupDriverWhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("グラデーションの設定"));
        // The dialog is placed to the left of the x passed to setup: its right edge, frame
        // included, lies at 800 - 2 = 798, and its top at the y passed in.
        EXPECT_EQ(dialog->frameGeometry().x() + dialog->frameGeometry().width(), 798);
        EXPECT_EQ(dialog->frameGeometry().y(), 100);
        EXPECT_EQ(setupDriverChild<QListWidget>(dialog, 4003)->count(), 0);
        EXPECT_TRUE(setupDriverChild<QCheckBox>(dialog, 2000)->isChecked());
        // The size is shown at ten times its stored value, so the text 1 here ends up as 0.1 in
        // the block.
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2010)->text(), QStringLiteral("1"));
        EXPECT_EQ(setupDriverChild<QScrollBar>(dialog, 2011)->value(), 50);
        // Button 1 is OK and makes setup return 1; button 2 cancels and makes it return 0.
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 1, 800, 100, 300, 400), 1);
    // An empty list is accepted as a bare 27-byte header with a count of 0. That differs from
    // having no block, which the shader draws with its two default colours.
    ASSERT_EQ(block.size, 27);
    const gradient::QxGradientHeader header = gradient::readGradientHeader(block.data, block.size);
    EXPECT_EQ(header.colorCount, 0u);
    EXPECT_FLOAT_EQ(header.turbulenceSize, 0.1f);
    // Opening and confirming send no preview; only a change does.
    EXPECT_TRUE(previews.blocks.empty());
}

TEST(GradientDialogTest, PromisingBlockOpensWithItsColoursAndEndsOnlyTakeTheFocus) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(true);
    std::vector<std::uint8_t> bytes = gradient::writeGradientBlock(
        gradient::QxGradientHeader{}, {0x000000FFu, 0x0000FF00u, 0x00FF0000u});
    // The count now says five while the bytes hold three colours; the dialog lists the three that
    // are complete.
    bytes[23] = 5;
    QxSetupDriverBlock block(bytes);
    // Kept to show that cancelling leaves the caller's buffer in place, neither reallocated nor
    // rewritten.
    void* const before = block.data;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* list = setupDriverChild<QListWidget>(dialog, 4003);
        ASSERT_EQ(list->count(), 3);
        // Button 6008 moves the selection up and 6009 down. The first row can't go up nor the last
        // one down, and since the list stays the same no preview may be sent.
        list->setCurrentRow(0);
        setupDriverChild<QPushButton>(dialog, 6008)->click();
        list->setCurrentRow(2);
        setupDriverChild<QPushButton>(dialog, 6009)->click();
        EXPECT_TRUE(previews.blocks.empty());
        // The middle one moves up: a preview with red and green swapped.
        list->setCurrentRow(1);
        setupDriverChild<QPushButton>(dialog, 6008)->click();
        ASSERT_EQ(previews.blocks.size(), 1u);
        EXPECT_EQ(previews.blocks[0].size(), 36u);
        // Colours start at byte 27 as red, green, blue, so 27 + 1 is the green byte of the first
        // colour. The selection follows the moved row to 0.
        EXPECT_EQ(previews.blocks[0][27 + 1], 255); // green first
        EXPECT_EQ(list->currentRow(), 0);
        // Deleting the selection previews the two that are left.
        setupDriverChild<QPushButton>(dialog, 4002)->click();
        ASSERT_EQ(previews.blocks.size(), 2u);
        EXPECT_EQ(previews.blocks[1].size(), 33u);
        setupDriverChild<QPushButton>(dialog, 2)->click();
    });
    EXPECT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 0);
    EXPECT_EQ(block.data, before);
    // All edits were made on the dialog's own copy, so after cancelling even the overstated count
    // in byte 23 is still there.
    EXPECT_EQ(block.bytes(), bytes);
}

TEST(GradientDialogTest, AddOpensTheColourDialogOnWhiteAndPreviews) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(true);
    QxSetupDriverBlock block;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        // The picker opens inside the click on 4001, so its handler must be waiting before that
        // click. When the click returns, the colour is already added, selected and previewed.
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
        ASSERT_EQ(previews.blocks.size(), 1u);
        EXPECT_EQ(previews.blocks[0].size(), 30u);
        EXPECT_EQ(previews.blocks[0][27], 10);
        EXPECT_EQ(previews.blocks[0][29], 30);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    EXPECT_EQ(block.size, 30);
    // Red is the lowest byte of the packed value: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, giving
    // 0x001E140A.
    EXPECT_EQ(gradient::readGradientColors(block.data, block.size),
              (std::vector<std::uint32_t>{0x001E140Au}));
}

TEST(GradientDialogTest, OutOfRangeValuesPreviewLimitedAndAreRefusedOnOk) {
    const QxPluginSetupEntry setup = gradientDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(true);
    QxSetupDriverBlock block;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* sizeBar = setupDriverChild<QScrollBar>(dialog, 2011);
        sizeBar->setValue(0);
        // setValue alone is a change made by the program; triggerAction acts as a user's click on
        // the arrow. The two together give just one preview, and a step below 0 still yields the
        // smallest size, 0.001.
        sizeBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2010)->text(), QStringLiteral("0.001"));
        ASSERT_EQ(previews.blocks.size(), 1u);
        auto* mix = setupDriverChild<QLineEdit>(dialog, 2004);
        mix->setText(QStringLiteral("1.5"));
        // setText doesn't move the focus, so leaving the field is imitated by a focus-out event,
        // upon which the dialog reads the field and previews it.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(mix, &out);
        ASSERT_EQ(previews.blocks.size(), 2u);
        // The preview carries the mix limited to 1 while the field keeps 1.5, which is why OK
        // still refuses it below.
        EXPECT_EQ(gradientDialogFloat(previews.blocks[1], 11), 1.0f);
        gradientDialogExpectMessage(QStringLiteral("混合は、0以上1以下の値を指定して下さい。"));
        setupDriverChild<QPushButton>(dialog, 1)->click();
        EXPECT_TRUE(dialog->isVisible());
        // The mix is put right so that the next refusal comes from the size. No focus-out follows
        // these edits, so OK has to read the fields itself.
        mix->setText(QStringLiteral("0.5"));
        setupDriverChild<QLineEdit>(dialog, 2010)->setText(QStringLiteral("0"));
        gradientDialogExpectMessage(
            QStringLiteral("乱れの大きさは、0より大きい値を指定して下さい。"));
        setupDriverChild<QPushButton>(dialog, 1)->click();
        EXPECT_TRUE(dialog->isVisible());
        setupDriverChild<QPushButton>(dialog, 2)->click();
    });
    EXPECT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 0);
    // Neither the previews nor the two refused attempts may leave a block behind: after
    // cancelling, the caller still has null and size 0.
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.size, 0);
}
