// The angulet dialog's working copy: conversions, preview limits, bars and
// the enabling rule.

#include "FuncMaterials/angulet/core/QxAnguletForm.h"

#include <gtest/gtest.h>

#include <cstring>

namespace angulet {

// Checks how the dialog's form and the stored block mirror each other: fromParams loads the form,
// toParams writes the entered values back without limits, and previewBlock limits them first.
// Scroll requests change the same fields, and the change type is one of the settings that decide
// which controls are enabled.
TEST(AnguletFormTest, OpensAndConfirmsTheBlock) {
    QxAnguletParams p;
    p.opacity = 0.3f;
    p.exponent = 10.0f;
    p.direction = 0;
    QxAnguletForm f = QxAnguletForm::fromParams(p);
    EXPECT_FLOAT_EQ(f.transparency, 0.7f);
    EXPECT_FLOAT_EQ(f.rate, 0.2f);
    EXPECT_EQ(f.direction, 0);
    f.reflectance = 1.5f; // confirmation writes values as entered
    f.rate = 0.0f;
    const QxAnguletParams back = f.toParams();
    EXPECT_FLOAT_EQ(back.reflectance, 1.5f);
    EXPECT_FLOAT_EQ(back.opacity, 0.3f);
    EXPECT_EQ(back.exponent, 0.0f);
    EXPECT_EQ(back.direction, 0);
}

TEST(AnguletFormTest, PreviewLimitsAndShowsTheLimitedValues) {
    QxAnguletForm f = QxAnguletForm::fromParams(QxAnguletParams{});
    f.reflectance = 1.5f;
    f.transparency = -0.5f;
    f.rate = 0.0f;
    const auto block = f.previewBlock();
    // previewBlock changes the form itself, so 1.5 becomes 1 and -0.5 becomes 0 in the fields too.
    EXPECT_EQ(f.reflectance, 1.0f);
    EXPECT_EQ(f.transparency, 0.0f);
    float exponent;
    // The exponent starts at byte 22, which is not a multiple of four, so it is read with memcpy.
    std::memcpy(&exponent, block.data() + 22, 4);
    EXPECT_FLOAT_EQ(exponent, 0.000001f);
    float opacity;
    std::memcpy(&opacity, block.data() + 16, 4);
    EXPECT_EQ(opacity, 1.0f);
}

TEST(AnguletFormTest, BarsAndEnabling) {
    QxAnguletForm f = QxAnguletForm::fromParams(QxAnguletParams{});
    f.rate = 0.5f;
    EXPECT_EQ(f.barPosition(anguletIdRateBar), 50);
    // The step starts from the position passed in, 100, not from the 50 the rate gives, and may go
    // past 100: 101 sets the rate to 1.01.
    EXPECT_EQ(f.scroll(anguletIdRateBar, QxScrollRequest::lineRight, 100, 0), 101);
    EXPECT_FLOAT_EQ(f.rate, 1.01f);
    f.scroll(anguletIdTransparencyBar, QxScrollRequest::track, 0, 42);
    EXPECT_FLOAT_EQ(f.transparency, 0.42f);
    // Defaults: transparency on, exponential change.
    EXPECT_FALSE(f.isEnabled(anguletIdReflectance));
    EXPECT_FALSE(f.isEnabled(anguletIdReflectanceBar));
    EXPECT_TRUE(f.isEnabled(anguletIdTransparencyBar));
    EXPECT_TRUE(f.isEnabled(anguletIdRateLabel));
    f.changeType = 0;
    EXPECT_FALSE(f.isEnabled(anguletIdRate));
    EXPECT_TRUE(f.isEnabled(anguletIdColor));
}

} // namespace angulet
