// The texture properties dialog (209): its controls over the form, the
// strength slider, and the picture's way to and from the clipboard (the
// clipboard tests share the display, hence their suite).

#include "app/dialogs/QxTexturePropertiesDlg.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "commands/document/QxTexturePropertiesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An 8 x 4 texture whose pixel (x, y) is (x, y, 7) with transparency 16 y + x
// when `withAlpha`.
QxTexture* texturePropsDlgTexture(bool withAlpha) {
    // Each pixel gets its own colour and its own transparency, so a swapped, shifted or mirrored
    // copy is noticed. Pixel (5, 2) has transparency 16 * 2 + 5 = 37, and the largest value is 55
    // at (7, 3).
    QxImageBuffer image(8, 4);
    QxGrayImage alpha(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            image.setPixel(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7);
            // Rows are addressed by the stride, which may be larger than the width.
            alpha.pixels()[y * alpha.stride() + x] = static_cast<std::uint8_t>(16 * y + x);
        }
    auto* texture = new QxTexture(image, withAlpha ? &alpha : nullptr);
    texture->name = u"checker";
    texture->strength = 0.5;
    return texture;
}

} // namespace

// Holds a document, a form on its texture and a dialog over that form. Each refers to the one
// declared before it, so the reverse order of destruction takes the dialog first and the document
// last.
class TexturePropsDlgFixture : public ::testing::Test {
protected:
    void open(bool withAlpha) {
        // open() may be called again in one test. The old dialog and form go before the document
        // they refer to is replaced; on the first call all are null and the resets do nothing.
        dialog.reset();
        form.reset();
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        document->getTextureList().push_back(texturePropsDlgTexture(withAlpha));
        form = std::make_unique<QxTexturePropertiesForm>(*document, 0);
        // The form is filled before the dialog is built over it, so the controls have values to
        // show.
        form->loadFields();
        dialog = std::make_unique<QxTexturePropertiesDlg>(*form);
    }
    // Finds a control by id and type; nullptr when no child has both.
    template <typename W> W* control(int id) const {
        return dialog->findChild<W*>(QString::number(id));
    }

    WqzTestFolder folder;
    std::unique_ptr<CMy3DViewDoc> document;
    std::unique_ptr<QxTexturePropertiesForm> form;
    std::unique_ptr<QxTexturePropertiesDlg> dialog;
};

class TexturePropertiesDlgTest : public TexturePropsDlgFixture {};
class TexturePropertiesDlgExclusiveDisplayTest : public TexturePropsDlgFixture {};

TEST(TexturePropertiesPictureTest, RowsTurnOverAndTheAlphaChannelFollowsTheTransparencyImage) {
    QxImageBuffer colour(2, 3);
    colour.setPixel(0, 0, 200, 100, 50); // bottom row first in the buffer
    QxGrayImage alpha(2, 3);
    alpha.pixels()[0] = 77;
    const QImage withAlpha = texturePictureToImage(colour, &alpha);
    EXPECT_EQ(withAlpha.format(), QImage::Format_ARGB32);
    // Buffer row y becomes image row height - 1 - y, so with three rows row 0 lands at 3 - 1 - 0 =
    // 2.
    EXPECT_EQ(withAlpha.pixel(0, 2), qRgba(200, 100, 50, 77)) << "the buffer's row 0 is the bottom";
    const QImage plain = texturePictureToImage(colour, nullptr);
    EXPECT_EQ(plain.format(), QImage::Format_RGB888);
    EXPECT_EQ(plain.pixelColor(0, 2), QColor(200, 100, 50));

    QxImageBuffer back;
    std::unique_ptr<QxGrayImage> backAlpha;
    ASSERT_TRUE(imageToTexturePicture(withAlpha, back, backAlpha));
    ASSERT_NE(backAlpha, nullptr);
    EXPECT_EQ(backAlpha->pixels()[0], 77);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(back.getPixel(0, 0, r, g, b));
    EXPECT_EQ(QColor(r, g, b), QColor(200, 100, 50));
    // `backAlpha` still holds the image from the first conversion, so the null check below proves
    // that a picture without transparency clears it.
    ASSERT_TRUE(imageToTexturePicture(plain, back, backAlpha));
    EXPECT_EQ(backAlpha, nullptr);
    // A null QImage has no picture to convert and is refused.
    EXPECT_FALSE(imageToTexturePicture(QImage(), back, backAlpha));
}

TEST_F(TexturePropertiesDlgTest, ControlsShowTheFormAndTheSliderAtTheEndGivesStrengthTwo) {
    open(false);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("209"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("テクスチャの属性"));
    ASSERT_NE(control<QLineEdit>(1098), nullptr);
    EXPECT_EQ(control<QLineEdit>(1098)->text(), QStringLiteral("checker"));
    EXPECT_EQ(control<QLineEdit>(1244)->text(), QStringLiteral("8X4"));
    QScrollBar* slider = control<QScrollBar>(1553);
    ASSERT_NE(slider, nullptr);
    // Strength 0.5 stands at 25 and strength 2 at 100, so both checked points fit position = 50 *
    // strength.
    EXPECT_EQ(slider->sliderPosition(), 25);
    // Nine page steps are meant to reach the end from 25; the slider keeps its position within its
    // range, so surplus steps change nothing.
    for (int k = 0; k < 9; ++k)
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(slider->sliderPosition(), 100);
    EXPECT_EQ(control<QLineEdit>(1552)->text(), QStringLiteral("2"));
    EXPECT_EQ(form->strength, 2.0);
}

TEST_F(TexturePropertiesDlgTest, OkTakesATypedStrengthAndRefusesText) {
    open(false);
    control<QLineEdit>(1552)->setText(QStringLiteral("1.25"));
    control<QLineEdit>(1098)->setText(QStringLiteral("renamed"));
    // The dialog is never run modally; the click alone carries the fields into the form and sets
    // the result.
    control<QPushButton>(1)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(form->strength, 1.25);
    EXPECT_EQ(form->name, u"renamed");
    // By the slider's scale 1.25 would lie at 62.5, but the position from opening stays.
    EXPECT_EQ(control<QScrollBar>(1553)->sliderPosition(), 25) << "typing does not move the slider";

    // A fresh dialog is needed, as the first has been accepted. It also sets the strength back to
    // 0.5, which the last check relies on.
    open(false);
    QStringList shown;
    // The message is collected instead of shown. The handler refers to the local `shown`, so the
    // previous one is put back right after the click.
    const QxDialogMessageHandler previous =
        setDialogMessageHandler([&shown](QWidget*, const QString& text) { shown.push_back(text); });
    control<QLineEdit>(1552)->setText(QStringLiteral("abc"));
    control<QPushButton>(1)->click();
    setDialogMessageHandler(previous);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(shown, QStringList{numberMessage()});
    EXPECT_EQ(form->strength, 0.5) << "a refused value changes nothing";
}

TEST_F(TexturePropertiesDlgExclusiveDisplayTest, CopyWithTransparencyAndPasteBackKeepsColourAndAlpha) {
    open(true);
    // Emptied first, so the image read below can only come from the copy button.
    QApplication::clipboard()->clear();
    control<QPushButton>(1508)->click();
    const QImage onClipboard = QApplication::clipboard()->image();
    EXPECT_EQ(onClipboard.depth(), 32);
    EXPECT_TRUE(onClipboard.hasAlphaChannel());
    EXPECT_TRUE(control<QPushButton>(1510)->isEnabled());

    // Both pictures are copied, because pasting replaces those in the form. The alpha may be
    // dereferenced since open(true) gave the texture one.
    const QxImageBuffer before = form->pictureColour();
    const QxGrayImage alphaBefore = *form->pictureAlpha();
    control<QPushButton>(1510)->click();
    ASSERT_NE(form->pictureAlpha(), nullptr);
    const QxImageBuffer& after = form->pictureColour();
    ASSERT_EQ(after.width(), before.width());
    ASSERT_EQ(after.height(), before.height());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The two sets start out different, so a pixel that neither call can read fails the
            // comparison instead of passing as equal.
            std::uint8_t r0 = 0, g0 = 0, b0 = 0, r1 = 1, g1 = 1, b1 = 1;
            before.getPixel(x, y, r0, g0, b0);
            after.getPixel(x, y, r1, g1, b1);
            EXPECT_EQ(QColor(r1, g1, b1), QColor(r0, g0, b0)) << x << "," << y;
            EXPECT_EQ(form->pictureAlpha()->pixels()[y * alphaBefore.stride() + x],
                      alphaBefore.pixels()[y * alphaBefore.stride() + x]);
        }
}

TEST_F(TexturePropertiesDlgExclusiveDisplayTest, PastingA24BitRedKeepsItRedWithoutTransparency) {
    // Starts with a transparency image, so its absence after pasting shows that it was dropped.
    open(true);
    // The size differs from the 8 x 4 texture, so the size field must change too.
    QImage red(5, 3, QImage::Format_RGB888);
    red.fill(QColor(255, 0, 0));
    QApplication::clipboard()->setImage(red);
    ASSERT_TRUE(control<QPushButton>(1510)->isEnabled());
    control<QPushButton>(1510)->click();
    EXPECT_EQ(control<QLineEdit>(1244)->text(), QStringLiteral("5X3"));
    EXPECT_EQ(form->pictureAlpha(), nullptr);
    std::uint8_t r = 0, g = 0, b = 0;
    // The corner opposite (0, 0) in a 5 x 3 picture, (5 - 1, 3 - 1), is readable only if the whole
    // size was taken over.
    ASSERT_TRUE(form->pictureColour().getPixel(4, 2, r, g, b));
    EXPECT_EQ(QColor(r, g, b), QColor(255, 0, 0));
    // Pasting replaces the picture alone; the texture keeps its name.
    EXPECT_EQ(form->workingCopy().name, u"checker");
}
