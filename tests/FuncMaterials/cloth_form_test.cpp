// The cloth dialog's form: the sharpness shown for a gloss width, the bar,
// the preview's limit and the check of OK.

#include "FuncMaterials/cloth/core/QxClothForm.h"

#include <gtest/gtest.h>

using cloth::QxClothForm;
using cloth::readClothBlock;

// Checks the dialog's state without opening a window: a form is made from block parameters, edited
// as sharpness, and turned back into a gloss width for the preview or for OK.
TEST(ClothFormTest, EmptyBlockShowsSharpnessPointFour) {
    const QxClothForm form = QxClothForm::fromParams(readClothBlock(nullptr, 0));
    EXPECT_NEAR(form.sharpness, 0.4f, 1e-6);
    EXPECT_EQ(form.barPosition(), 40);
    EXPECT_TRUE(form.useAmbient);
    EXPECT_TRUE(form.useDiffuse);
    EXPECT_FALSE(form.confirmationMessage().has_value());
}

TEST(ClothFormTest, ConfirmAndPreviewMapSharpnessToWidth) {
    QxClothForm form;
    form.sharpness = 1.2f;
    EXPECT_EQ(form.confirmationMessage(), u"光沢の鋭さは、0から1までの値を指定して下さい。");
    // The preview limits sharpness to 0 to 1 without changing the form, so 1.2 previews as width
    // 1.0 and -0.1 as 0.1, while OK refuses both.
    EXPECT_NEAR(form.previewParams().glossWidth, 1.0f, 1e-6);
    form.sharpness = -0.1f;
    EXPECT_TRUE(form.confirmationMessage().has_value());
    EXPECT_NEAR(form.previewParams().glossWidth, 0.1f, 1e-6);
    form.sharpness = 1.0f;
    EXPECT_FALSE(form.confirmationMessage().has_value());
    EXPECT_NEAR(form.confirmedParams().glossWidth, 1.0f, 1e-6);
    form.sharpness = 0.5f;
    form.useDiffuse = false;
    EXPECT_NEAR(form.previewParams().glossWidth, 0.55f, 1e-6);
    EXPECT_FALSE(form.previewParams().useDiffuse);

    // A step past the end is kept as sharpness 1.01, and just the bar's position is held at 100.
    form.setFromBarPosition(101);
    EXPECT_FLOAT_EQ(form.sharpness, 1.01f);
    EXPECT_EQ(form.barPosition(), 100);
}
