/*
 * Checks that a QxFloatColor built from three bytes holds each byte divided by 255, so 0 gives 0
 * and 255 gives 1.
 */
#include "render/QxFloatColor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ByteCase {
    std::uint8_t byte;
    float expected;
};

TEST(QxFloatColor, BytesMapOntoUnitRange) {
    const ByteCase cases[] = {{0, 0.0f}, {255, 1.0f}, {128, 128.0f / 255.0f}, {1, 1.0f / 255.0f}};
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        // Green gets the complement, so a mix-up with green shows: byte 1 gives 1/255 and 254/255.
        const std::uint8_t rgb[3] = {c.byte, static_cast<std::uint8_t>(255 - c.byte), c.byte};
        const QxFloatColor colour(rgb);
        EXPECT_FLOAT_EQ(colour.red, c.expected);
        EXPECT_FLOAT_EQ(colour.blue, c.expected);
        EXPECT_FLOAT_EQ(colour.green, (255 - c.byte) / 255.0f);
        EXPECT_GE(colour.red, 0.0f);
        EXPECT_LE(colour.red, 1.0f);
    }
}

} // namespace
