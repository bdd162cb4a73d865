// "グレアの設定" through the built glare.kfm's kfm_setup, with the previews
// recorded by the host's own preview hook.

#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "tests/FuncMaterials/setup_dialog_driver.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QxPluginSetupEntry glareDialogSetup() {
    // The directory macro is a string literal joined to the file name at compile time, so these
    // tests run the built plug-in file and not code linked into the test program.
    void* library = setupDriverLibrary(KM_PLUGIN_MATERIAL_DIR "/glare.kfm", "kfm_link");
    return setupDriverEntry<QxPluginSetupEntry>(library, "kfm_setup");
}

float glareDialogFloat(const std::vector<std::uint8_t>& block, std::size_t offset) {
    float value = 0.0f;
    // The floats sit at the odd offsets 5 (size) and 9 (strength), so they are copied out instead
    // of being read through a misaligned pointer. The caller must keep offset + 4 within the
    // block.
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

std::vector<std::uint8_t> glareDialogBlock(std::uint8_t mode, float size, float strength) {
    glare::QxGlareParameters p;
    p.mode = mode;
    // One fixed colour for all blocks, so that a test can rebuild the same bytes later and compare
    // them whole.
    p.color = 0x00204080u;
    p.size = size;
    p.strength = strength;
    std::vector<std::uint8_t> bytes(glare::glareBlockSize);
    glare::writeGlareParameters(p, bytes.data());
    return bytes;
}

// Leaves an edit as the focus moving elsewhere would.
void glareDialogLeave(QLineEdit* edit) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // No real focus change is needed, which would depend on the window being active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

} // namespace

TEST(GlareDialogTest, OpensLeftOfTheHostAndCancelChangesNothing) {
    const QxPluginSetupEntry setup = glareDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(false);
    QxSetupDriverBlock block(glareDialogBlock(1, 33.7f, -0.25f));
    // Remembered to show that cancelling neither replaces the block nor rewrites its bytes.
    void* const before = block.data;
    // The steps must be handed over before setup is called, because setup returns only after the
    // dialog has closed.
    setupDriverWhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("グレアの設定"));
        // The host is passed at x = 800 and y = 100. The dialog's outer frame ends 2 pixels to the
        // left of it, at 798, with the tops level.
        EXPECT_EQ(dialog->frameGeometry().x() + dialog->frameGeometry().width(), 798);
        EXPECT_EQ(dialog->frameGeometry().y(), 100);
        EXPECT_TRUE(setupDriverChild<QRadioButton>(dialog, 5001)->isChecked());
        // The size is shown cut to whole pixels, 33.7 as 33, while the strength keeps its
        // decimals. The strength bar cannot show −0.25 and stands at 0.
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2004)->text(), QStringLiteral("33"));
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2005)->text(), QStringLiteral("-0.25"));
        EXPECT_EQ(setupDriverChild<QScrollBar>(dialog, 2003)->value(), 33);
        EXPECT_EQ(setupDriverChild<QScrollBar>(dialog, 2006)->value(), 0);
        // A bar action before the cancel causes a preview, so the test also shows that previewed
        // values do not reach the host's block.
        setupDriverChild<QScrollBar>(dialog, 2003)
            ->triggerAction(QAbstractSlider::SliderPageStepAdd);
        setupDriverChild<QPushButton>(dialog, 2)->click();
    });
    EXPECT_EQ(setup(&block.data, &block.size, 2, 800, 100, 300, 400), 0);
    EXPECT_EQ(block.data, before);
    // The bytes still hold 33.7, not the 33 that the edit showed.
    EXPECT_EQ(block.bytes(), glareDialogBlock(1, 33.7f, -0.25f));
    ASSERT_EQ(previews.blocks.size(), 1u); // the bar's step
    EXPECT_EQ(previews.indices[0], 2);
}

TEST(GlareDialogTest, BarsPreviewEveryStepWithoutLimitAndEditsOnLeaving) {
    const QxPluginSetupEntry setup = glareDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(false);
    QxSetupDriverBlock block;
    setupDriverWhenModal([&previews](QWidget* dialog) {
        auto* strengthBar = setupDriverChild<QScrollBar>(dialog, 2006);
        // Setting the bar from code previews nothing; only the step that follows does, which is
        // why a single block is recorded. It goes one hundredth past 100, to 1.01.
        strengthBar->setValue(100);
        strengthBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ASSERT_EQ(previews.blocks.size(), 1u);
        EXPECT_FLOAT_EQ(glareDialogFloat(previews.blocks[0], 9), 1.01f);
        EXPECT_EQ(previews.blocks[0].size(), 13u);
        auto* sizeBar = setupDriverChild<QScrollBar>(dialog, 2003);
        // The dialog opened without a block, so the size starts at the default of 20 and one step
        // down gives 19.
        sizeBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        ASSERT_EQ(previews.blocks.size(), 2u);
        EXPECT_EQ(glareDialogFloat(previews.blocks[1], 5), 19.0f);
        EXPECT_EQ(setupDriverChild<QLineEdit>(dialog, 2004)->text(), QStringLiteral("19"));
        // Typing previews nothing until the edit is left; the bar stays.
        auto* sizeEdit = setupDriverChild<QLineEdit>(dialog, 2004);
        sizeEdit->setText(QStringLiteral("64"));
        EXPECT_EQ(previews.blocks.size(), 2u);
        glareDialogLeave(sizeEdit);
        ASSERT_EQ(previews.blocks.size(), 3u);
        EXPECT_EQ(glareDialogFloat(previews.blocks[2], 5), 64.0f);
        EXPECT_EQ(sizeBar->value(), 19);
        setupDriverChild<QRadioButton>(dialog, 5001)->click();
        ASSERT_EQ(previews.blocks.size(), 4u);
        EXPECT_EQ(previews.blocks[3][0], 1);
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    // The host had no block: OK returns 1 and leaves a newly made one of 13 bytes. The last
    // preview and the written block agree.
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    ASSERT_EQ(block.size, 13);
    const std::vector<std::uint8_t> written = block.bytes();
    EXPECT_EQ(written[0], 1);
    // Byte 1 is the lowest byte of the colour, here the red of the default white.
    EXPECT_EQ(written[1], 255);
    EXPECT_EQ(glareDialogFloat(written, 5), 64.0f);
    EXPECT_FLOAT_EQ(glareDialogFloat(written, 9), 1.01f);
}

TEST(GlareDialogTest, ASizeThatIsNoWholeNumberIsRefusedOnOk) {
    const QxPluginSetupEntry setup = glareDialogSetup();
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews(false);
    QxSetupDriverBlock block(glareDialogBlock(0, 10.0f, 0.5f));
    setupDriverWhenModal([](QWidget* dialog) {
        setupDriverChild<QLineEdit>(dialog, 2004)->setText(QStringLiteral("12.5"));
        // The second handler must be in place before OK is clicked, because the message box opens
        // inside click() and blocks there until it is accepted.
        setupDriverWhenModal([](QWidget* message) {
            auto* box = qobject_cast<QMessageBox*>(message);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("整数を入力してください。"));
            box->accept();
        });
        setupDriverChild<QPushButton>(dialog, 1)->click();
        // After the refusal the dialog is still open with its edits, so the text can be corrected
        // and OK pressed again.
        EXPECT_TRUE(dialog->isVisible());
        setupDriverChild<QLineEdit>(dialog, 2004)->setText(QStringLiteral("12"));
        setupDriverChild<QPushButton>(dialog, 1)->click();
    });
    ASSERT_EQ(setup(&block.data, &block.size, 0, 800, 100, 300, 400), 1);
    EXPECT_EQ(glareDialogFloat(block.bytes(), 5), 12.0f);
}
