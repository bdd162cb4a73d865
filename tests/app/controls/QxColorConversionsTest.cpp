/*
 * Checks the conversions between a colour and its hex text, its hue, luminance and saturation, and
 * the number fields and snap levels of its components. Most tests walk a table of inputs and
 * expected results and print the failing input. The tests share no state. The round trip over a
 * grid covers both directions of the hue conversion together, where the table of known colours
 * pins only the forward one.
 */
#include "app/controls/QxColorConversions.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(ColorConversionsTest, ParseHexColorNeedsHashAndSixDigitsAndIgnoresTheRest) {
    const struct {
        const char* text;
        bool parsed;
        QColor color;
    } cases[] = {
        {"#00FF80xyz", true, QColor(0, 255, 128)},
        {"#00ff80", true, QColor(0, 255, 128)},
        {"#aBcDeF", true, QColor(0xAB, 0xCD, 0xEF)},
        {"00FF80#", false, {}},
        {"#00FG80", false, {}},
        {"#00FF8", false, {}},
        {"# 0FF80", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const auto& c : cases) {
        // The odd start value (1, 2, 3) is a sentinel: after a refused text the output colour must
        // still hold it, so a failing parse may not write a partial result.
        QColor color(1, 2, 3);
        EXPECT_EQ(parseHexColor(QString::fromLatin1(c.text), color), c.parsed) << c.text;
        EXPECT_EQ(color, c.parsed ? c.color : QColor(1, 2, 3)) << c.text;
    }
}

TEST(ColorConversionsTest, FormatHexColorWritesUpperCaseDigits) {
    EXPECT_EQ(formatHexColor(QColor(0, 255, 128)), QStringLiteral("#00FF80"));
    EXPECT_EQ(formatHexColor(QColor(0xAB, 0x0C, 0xD1)), QStringLiteral("#AB0CD1"));
    EXPECT_EQ(formatHexColor(QColor(0, 0, 0)), QStringLiteral("#000000"));
}

TEST(ColorConversionsTest, HlsOfKnownColours) {
    const struct {
        QColor color;
        double hue, luminance, saturation;
    } cases[] = {
        {QColor(255, 0, 0), 0.0, 0.5, 1.0},
        {QColor(0, 255, 0), 1.0 / 3.0, 0.5, 1.0},
        {QColor(0, 0, 255), 2.0 / 3.0, 0.5, 1.0},
        {QColor(255, 255, 255), 0.0, 1.0, 0.0},
        {QColor(0, 0, 0), 0.0, 0.0, 0.0},
        {QColor(128, 128, 128), 0.0, 128.0 / 255.0, 0.0},
        {QColor(255, 0, 255), 5.0 / 6.0, 0.5, 1.0},
        {QColor(255, 128, 128), 0.0, (255.0 + 128.0) / 510.0, 1.0},
    };
    // Hue is a fraction of a turn, so magenta at 300 degrees is 5/6, and greys report hue 0 and
    // saturation 0. Luminance is the mean of the largest and smallest component: (255 + 128) / 510
    // for the last row.
    for (const auto& c : cases) {
        const QxHls hls = colorToHls(c.color);
        EXPECT_NEAR(hls.hue, c.hue, 1e-12) << c.color.name().toStdString();
        EXPECT_NEAR(hls.luminance, c.luminance, 1e-12) << c.color.name().toStdString();
        EXPECT_NEAR(hls.saturation, c.saturation, 1e-12) << c.color.name().toStdString();
    }
}

TEST(ColorConversionsTest, HlsRoundTripKeepsEveryColourOfAGrid) {
    // The steps 17, 15 and 51 all divide 255, so both ends of each component are hit, with black,
    // white and greys among the 16 * 18 * 6 = 1728 colours.
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 51) {
                const QColor color(r, g, b);
                EXPECT_EQ(hlsToColor(colorToHls(color)), color) << r << ',' << g << ',' << b;
            }
        }
    }
    // Hue 1 is red again, like hue 0.
    EXPECT_EQ(hlsToColor(1.0, 0.5, 1.0), QColor(255, 0, 0));
}

TEST(ColorConversionsTest, FieldValuesRoundAndCap) {
    const struct {
        double component;
        int field;
    } toField[] = {{0.0, 0}, {1.0, 255}, {0.5, 128}, {1.2, 255}, {0.001, 0}, {0.003, 1}};
    // Fields are component * 255, rounded: 0.5 gives 127.5 and so 128, 0.003 gives 0.765 and so 1.
    // A component above 1 is capped at 255.
    for (const auto& c : toField) {
        EXPECT_EQ(componentToField(c.component), c.field) << c.component;
    }
    // The way back adds half a step, (field + 0.5) / 255, and is capped at 1, since field 255
    // would otherwise give 255.5 / 255.
    EXPECT_DOUBLE_EQ(fieldToComponent(0), 0.5 / 255.0);
    EXPECT_DOUBLE_EQ(fieldToComponent(255), 1.0);
    EXPECT_DOUBLE_EQ(fieldToComponent(100), 100.5 / 255.0);
}

TEST(ColorConversionsTest, SnappingPullsNearValuesToTheFourLevels) {
    const struct {
        int value, tolerance, snapped;
    } cases[] = {
        {15, 16, 0},    {16, 16, 16},   {240, 16, 255}, {239, 16, 239}, {240, 7, 240},
        {249, 7, 255},  {248, 7, 248},  {113, 16, 128}, {112, 16, 112}, {143, 16, 128},
        {144, 16, 144}, {135, 7, 135},  {134, 7, 128},  {195, 7, 192},  {185, 7, 185},
        {186, 7, 192},  {200, 16, 192},
    };
    // The levels are 0, 128, 192 and 255, and the distance must be strictly below the tolerance:
    // with 16, the value 240 is 15 from 255 and snaps, while 239 is 16 away and stays.
    for (const auto& c : cases) {
        EXPECT_EQ(snapColorComponent(c.value, c.tolerance), c.snapped)
            << c.value << " tolerance " << c.tolerance;
    }
}

} // namespace
