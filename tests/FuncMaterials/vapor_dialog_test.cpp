// The vapor's settings dialog, opened through nebulo.kfm's kfm_setup.

#include "FuncMaterials/nebulo/core/QxVaporParams.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace vapor {

namespace {

// The file the program's loader registered.
const QxBuiltPluginIdentity vaporDialogIdentity{"nebulo.kfm", u"蒸気", u"km.vapor", {}};

// Reads through memcpy because the preview block is a plain byte array, where a float need not be
// aligned. The preview index is bounds-checked by at(), but the offset is not, so it must leave
// four bytes inside the block. The tests below use 0 for the first colour component, 24 for
// frequency, 36 for top and 40 for bottom.
float vaporDialogFloatAt(const QxRecordingPreviewTarget& previews, std::size_t preview,
                         std::size_t offset) {
    float v;
    std::memcpy(&v, previews.previews.at(preview).block.data() + offset, sizeof v);
    return v;
}

// Writes the whole current layout first and cuts it afterwards, so a smaller size gives the
// leading bytes of a full block, as an older, shorter block would hold them.
std::vector<std::uint8_t> vaporDialogBytes(const QxVaporParams& p,
                                           std::int32_t size = vaporBlockSize) {
    // The writer gets only a bare pointer, so the buffer must already have the full block size
    // before writing starts.
    std::vector<std::uint8_t> bytes(vaporBlockSize);
    QxBlockWriter out(bytes.data());
    writeVaporParams(p, out);
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

// Controls are found by object name, which is the decimal control id. A miss is recorded as a
// failure together with the id, and null is returned.
template <class T> T* vaporDialogChild(QDialog* dialog, int id) {
    T* child = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

// In this dialog the button named "1" confirms and "2" cancels.
void vaporDialogClick(QDialog* dialog, const char* button) {
    dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// Passes the addresses of the block's pointer and size, so the entry can replace both when it
// confirms. The 3 comes back as the index of each preview, and 800 and 100 are the position the
// dialog is placed against. The call returns only once the dialog has closed: 1 after
// confirmation, 0 after cancel.
std::uint8_t vaporDialogRun(QxHostBlock& block) {
    return builtSetupEntry(vaporDialogIdentity)(&block.data, &block.size, 3, 800, 100, 400, 300);
}

} // namespace

TEST(VaporDialogTest, OpensLeftOfTheHostAndCancelChangesNothing) {
    ASSERT_NE(builtSetupEntry(vaporDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxVaporParams p;
    // Any value but 1 opens unchecked, so a 2 shows whether cancel really leaves the stored value
    // alone instead of normalising it to 0.
    p.castsShadow = 2;
    p.color[1] = 0.0f;
    QxHostBlock block(vaporDialogBytes(p));
    const std::vector<std::uint8_t> before = block.bytes();
    // The pointer is kept as well as the bytes, so that a cancel which reallocates the block with
    // equal contents would still be noticed.
    void* const data = block.data;
    QRect frame;
    bool shadowChecked = true;
    QString title;
    // 99 is a count the dialog would not produce, so the check at the end also fails if the
    // callback never ran.
    std::size_t previewsBeforeCancel = 99;
    // The callback has to be registered before the entry runs, because the modal call blocks until
    // something closes the dialog. Widget state is copied to locals here and checked after the
    // dialog has closed.
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        previewsBeforeCancel = previews.previews.size();
        frame = dialog->frameGeometry();
        title = dialog->windowTitle();
        shadowChecked = vaporDialogChild<QCheckBox>(dialog, 6008)->isChecked();
        vaporDialogClick(dialog, "2");
    });
    EXPECT_EQ(vaporDialogRun(block), 0);
    // x plus width is the first column right of the frame, so the dialog ends 2 pixels before the
    // host's 800.
    EXPECT_EQ(frame.x() + frame.width(), 798);
    EXPECT_EQ(frame.y(), 100);
    EXPECT_EQ(title, QStringLiteral("蒸気の設定"));
    EXPECT_FALSE(shadowChecked);
    EXPECT_EQ(block.data, data);
    EXPECT_EQ(block.bytes(), before);
    EXPECT_EQ(previewsBeforeCancel, 0u); // opening previews nothing
}

TEST(VaporDialogTest, ConfirmationWritesTheCurrentLayout) {
    ASSERT_NE(builtSetupEntry(vaporDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxVaporParams p;
    p.castsShadow = 2;
    p.strength = 0.7f;
    // 45 bytes still cover the bottom value at offset 40, so every parameter checked below comes
    // from the block.
    QxHostBlock block(vaporDialogBytes(p, 45)); // older block, colour 1.0
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        vaporDialogClick(dialog, "1");
    });
    EXPECT_EQ(vaporDialogRun(block), 1);
    // Confirmation must grow the 45-byte block to the current size. The test stops here if it did
    // not, before the block is read back in the new layout.
    ASSERT_EQ(block.size, vaporBlockSize);
    const QxVaporParams written = readVaporParams(block.data, block.size);
    EXPECT_EQ(written.castsShadow, 0);
    // The colour passes through a byte: 1.0 becomes 255 and is divided by 255.9 on the way back,
    // giving about 0.9965.
    EXPECT_FLOAT_EQ(written.color[0], 255.0f / 255.9f);
    EXPECT_FLOAT_EQ(written.strength, 0.7f);
    // Frequency is edited as its reciprocal, so 0.4 is shown as 2.5 and returns as 1/2.5. Bottom
    // is shown as (-0.6 + 1) / 2 = 0.2 and returns as 0.2 * 2 - 1.
    EXPECT_FLOAT_EQ(written.frequency, 0.4f);
    EXPECT_FLOAT_EQ(written.bottom, -0.6f);
}

TEST(VaporDialogTest, BarsStepWithoutLimitAndPreviewAtTheEndOfAScroll) {
    ASSERT_NE(builtSetupEntry(vaporDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxVaporParams p;
    p.frequency = 0.1f; // turbulence size 10: its bar at 100
    QxHostBlock block(vaporDialogBytes(p));
    QString afterLine, afterPage, dragged, draggedBottom;
    std::size_t previewsDuringScroll = 99;
    std::size_t previewsAfterDrag = 99;
    std::size_t previewsAtTheEnd = 99;
    int bottomBar = -1;
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        auto* sizeBar = vaporDialogChild<QScrollBar>(dialog, 6015);
        auto* sizeEdit = vaporDialogChild<QLineEdit>(dialog, 6002);
        EXPECT_EQ(sizeBar->value(), 100);
        sizeBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        afterLine = sizeEdit->text();
        // The page step counts from the bar's own position, which stays at its maximum of 100
        // after the line step. The result is therefore 110 / 10 = 11, not 11.1.
        sizeBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        afterPage = sizeEdit->text();
        previewsDuringScroll = previews.previews.size();
        QTest::mouseRelease(sizeBar, Qt::LeftButton); // end of the scroll
        // Dragging the top's thumb below the shown bottom (0.2) drags it along.
        auto* topBar = vaporDialogChild<QScrollBar>(dialog, 6013);
        // The size bar's release has already added a preview, so the drag is counted from here.
        const std::size_t start = previews.previews.size();
        // With the slider marked as down, the position changes below act as thumb tracking. 30
        // keeps the top at 0.3, above the bottom; 10 puts it at 0.1 and takes the bottom's text
        // and bar with it.
        topBar->setSliderDown(true);
        topBar->setSliderPosition(30);
        topBar->setSliderPosition(10);
        dragged = vaporDialogChild<QLineEdit>(dialog, 6009)->text();
        draggedBottom = vaporDialogChild<QLineEdit>(dialog, 6011)->text();
        bottomBar = vaporDialogChild<QScrollBar>(dialog, 6014)->value();
        previewsAfterDrag = previews.previews.size() - start;
        topBar->setSliderDown(false);
        // The mouse release ends the drag, and the whole drag adds a single preview, which brings
        // the total to 2.
        QTest::mouseRelease(topBar, Qt::LeftButton);
        previewsAtTheEnd = previews.previews.size();
        vaporDialogClick(dialog, "2");
    });
    EXPECT_EQ(vaporDialogRun(block), 0);
    EXPECT_EQ(afterLine, QStringLiteral("10.1"));
    EXPECT_EQ(afterPage, QStringLiteral("11"));
    EXPECT_EQ(previewsDuringScroll, 0u);
    EXPECT_EQ(dragged, QStringLiteral("0.1"));
    EXPECT_EQ(draggedBottom, QStringLiteral("0.1"));
    EXPECT_EQ(bottomBar, 10);
    EXPECT_EQ(previewsAfterDrag, 0u);
    // Stops the test before the entries are indexed if either preview is absent.
    ASSERT_EQ(previewsAtTheEnd, 2u);
    EXPECT_EQ(previews.previews[0].index, 3);
    EXPECT_EQ(previews.previews[0].block.size(), 57u);
    EXPECT_FLOAT_EQ(vaporDialogFloatAt(previews, 0, 24), 1.0f / 11.0f);
    EXPECT_FLOAT_EQ(vaporDialogFloatAt(previews, 1, 36), 0.1f);               // top
    EXPECT_FLOAT_EQ(vaporDialogFloatAt(previews, 1, 40), 0.1f * 2.0f - 1.0f); // bottom
}

TEST(VaporDialogTest, SpinPreviewOfSizeZeroAndRefusals) {
    ASSERT_NE(builtSetupEntry(vaporDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxHostBlock block(vaporDialogBytes(QxVaporParams{}));
    const std::vector<std::uint8_t> before = block.bytes();
    QString layersAfterSpin, sizeMessage, layersMessage;
    std::size_t previewsBeforeOk = 99;
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        auto* layers = vaporDialogChild<QLineEdit>(dialog, 6001);
        layers->setText(QStringLiteral("1"));
        QWidget* spin = vaporDialogChild<QWidget>(dialog, 6017);
        // The spin control holds a child button named "down". At 1 layer the click leaves the
        // count at 1 but still sends a preview.
        spin->findChild<QAbstractButton*>(QStringLiteral("down"))->click();
        layersAfterSpin = layers->text();
        // A typed size of 0 previews at frequency 1/0.0001.
        auto* size = vaporDialogChild<QLineEdit>(dialog, 6002);
        size->setText(QStringLiteral("0"));
        // setText does not emit editingFinished, so the end of the edit is signalled by hand.
        Q_EMIT size->editingFinished();
        previewsBeforeOk = previews.previews.size();
        layers->setText(QStringLiteral("0"));
        // Must be armed before the click, since the message box is modal and opens inside it. Size
        // and layers are both 0 here, and the size is refused first.
        acceptNextMessageBox(sizeMessage);
        vaporDialogClick(dialog, "1");
        // With a valid size the next confirmation gets as far as the layer count. Each refusal
        // leaves the dialog open, so it still has to be cancelled at the end.
        size->setText(QStringLiteral("2"));
        acceptNextMessageBox(layersMessage);
        vaporDialogClick(dialog, "1");
        vaporDialogClick(dialog, "2");
    });
    EXPECT_EQ(vaporDialogRun(block), 0);
    EXPECT_EQ(layersAfterSpin, QStringLiteral("1"));
    EXPECT_EQ(sizeMessage, QStringLiteral("乱れの大きさは、0より大きな値を指定して下さい。"));
    EXPECT_EQ(layersMessage, QStringLiteral("層の数は、0より大きな値を指定して下さい。"));
    ASSERT_EQ(previewsBeforeOk, 2u); // the spin, then the size edit
    EXPECT_EQ(previews.previews[0].block[32], 1);
    EXPECT_FLOAT_EQ(vaporDialogFloatAt(previews, 1, 24), 10000.0f);
    EXPECT_EQ(block.bytes(), before);
}

TEST(VaporDialogTest, ColourSwatchChangePreviews) {
    ASSERT_NE(builtSetupEntry(vaporDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxHostBlock block(vaporDialogBytes(QxVaporParams{}));
    std::size_t afterSwatch = 99;
    whenModalShows<QDialog>([&](QDialog& opened) {
        QWidget* swatch = vaporDialogChild<QWidget>(&opened, 6006);
        // Raises the swatch's signal by name, so the test needs neither its concrete type nor a
        // colour picker. The colour itself stays as it was.
        QMetaObject::invokeMethod(swatch, "colorAccepted");
        afterSwatch = previews.previews.size();
        opened.reject();
    });
    EXPECT_EQ(builtSetupEntry(vaporDialogIdentity)(&block.data, &block.size, 3, 800, 100, 400, 300),
              0);
    ASSERT_EQ(afterSwatch, 1u);
    EXPECT_FLOAT_EQ(vaporDialogFloatAt(previews, 0, 0), 255.0f / 255.9f);
}

TEST(VaporDialogTest, TextThatIsNoFloatIsRefused) {
    ASSERT_NE(builtSetupEntry(vaporDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxHostBlock block(vaporDialogBytes(QxVaporParams{}));
    const std::vector<std::uint8_t> before = block.bytes();
    QString notNumber, outOfRange;
    whenModalShows<QDialog>([&](QDialog& opened) {
        auto* strength = vaporDialogChild<QLineEdit>(&opened, 6005);
        strength->setText(QStringLiteral("abc"));
        acceptNextMessageBox(notNumber);
        vaporDialogClick(&opened, "1");
        // 1e300 is a valid double but lies beyond the float range, which ends near 3.4e38, so it
        // gets the same message as "abc".
        strength->setText(QStringLiteral("1e300"));
        acceptNextMessageBox(outOfRange);
        vaporDialogClick(&opened, "1");
        opened.reject();
    });
    EXPECT_EQ(builtSetupEntry(vaporDialogIdentity)(&block.data, &block.size, 3, 800, 100, 400, 300),
              0);
    EXPECT_EQ(notNumber, QStringLiteral("数値を入力してください。"));
    EXPECT_EQ(outOfRange, QStringLiteral("数値を入力してください。"));
    EXPECT_EQ(block.bytes(), before);
}

} // namespace vapor
