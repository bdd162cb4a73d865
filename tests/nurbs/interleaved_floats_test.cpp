#include "nurbs/QxInterleavedFloats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Every count from none to past two fours, with values that round to float
// up, down, to the largest float and below the smallest normal one, stored in
// order and nothing after them.
TEST(InterleavedFloatsTest, StoresEachSampleAsStaticCastRoundsIt) {
    const double specials[] = {0.1, -1.0 / 3.0, 3.4028234e38, -1e-40, 16777217.0, -0.0,
                               std::numeric_limits<double>::quiet_NaN(), 2.5e-45};
    for (std::size_t count = 0; count <= 11; ++count) {
        SCOPED_TRACE(count);
        std::vector<double> x(count), y(count), z(count);
        for (std::size_t i = 0; i < count; ++i) {
            x[i] = specials[i % 8] * (1.0 + 1e-12 * static_cast<double>(i));
            y[i] = specials[(i + 3) % 8] - static_cast<double>(i);
            z[i] = specials[(i + 5) % 8] / 7.0;
        }
        std::vector<float> out(3 * count + 2, -5.0f);
        storeInterleavedFloats(out.data(), x.data(), y.data(), z.data(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const float expected[3] = {static_cast<float>(x[i]), static_cast<float>(y[i]),
                                       static_cast<float>(z[i])};
            EXPECT_EQ(std::memcmp(out.data() + 3 * i, expected, sizeof(expected)), 0) << i;
        }
        EXPECT_EQ(out[3 * count], -5.0f);
        EXPECT_EQ(out[3 * count + 1], -5.0f);
    }
}

} // namespace
