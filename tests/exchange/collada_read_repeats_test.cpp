// Reading repeated pieces cheaply gives what reading each afresh gives:
// rotations the reader keeps from earlier transforms, and numbers read from
// the file's UTF-8 pieces rather than from their UTF-16 form.

#include "exchange/collada/QxColladaMatrix4.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "geometry/QxUtf8Text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using ColladaRepeatsRotation = std::array<double, 4>; // axis, then degrees

// The matrix bit for bit, so that -0 and 0 differ.
std::array<std::uint64_t, 16> colladaRepeatsBits(const QxColladaMatrix4& m) {
    std::array<std::uint64_t, 16> bits{};
    for (std::size_t i = 0; i < 16; ++i)
        bits[i] = std::bit_cast<std::uint64_t>(m.m[i]);
    return bits;
}

std::array<std::uint64_t, 16> colladaRepeatsRotate(const ColladaRepeatsRotation& r) {
    QxColladaMatrix4 m;
    m.setTranslation(5, 6, 7); // overwritten whole
    m.setAxisRotation(r[0], r[1], r[2], r[3]);
    return colladaRepeatsBits(m);
}

TEST(ColladaReadRepeatsTest, RepeatedRotationsEqualFreshOnesBitForBit) {
    // More distinct rotations than are kept, with signed zeros and axes of
    // other lengths, each asked again after the others.
    const std::vector<ColladaRepeatsRotation> rotations = {
        {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0},   {0, 0, 1, 90},  {0, 0, 1, -0.0}, {0, 0, -1, 30},
        {1, 1, 0, 45}, {0, 0, 2, 90}, {0, 0, 0, 10}, {0.3, -0.2, 0.9, 271.5}, {1, 0, 0, 180}, {0, 1, 0, -45},
    };
    // Each computed on a thread of its own, where nothing was kept before.
    std::vector<std::array<std::uint64_t, 16>> fresh(rotations.size());
    for (std::size_t i = 0; i < rotations.size(); ++i)
        std::thread([&, i] { fresh[i] = colladaRepeatsRotate(rotations[i]); }).join();
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < rotations.size(); ++i) {
            const std::size_t k = round == 1 ? rotations.size() - 1 - i : i;
            EXPECT_EQ(colladaRepeatsRotate(rotations[k]), fresh[k]) << "rotation " << k << " round " << round;
            EXPECT_EQ(colladaRepeatsRotate(rotations[k]), fresh[k]) << "rotation " << k << " again";
        }
    // Signed zeros are different rotations to the reader's arithmetic: kept apart.
    EXPECT_NE(colladaRepeatsRotate({0, 0, 1, 90}), colladaRepeatsRotate({0, 0, 1, 0}));
}

TEST(ColladaReadRepeatsTest, NumbersFromUtf8PiecesEqualThoseFromUtf16) {
    const std::string pieces[] = {
        "0", "-0", "1", "+3", "-.5", ".", "-", "1e5", "1E-3", "2e", "2e+", "1.5x", "37.2422567",
        "-17.1887339", "1e400", "-1e400", "1e-400", "inf", "nan", "0x10", "\xc3\xa9" "1", "1\xc3\xa9",
        "\xe3\x81\x82", "\xff" "1", "007", "123456789012345678901234567890", "", "BEZIER", "LINEAR",
    };
    for (const std::string& piece : pieces) {
        const double narrow = parseExchangeDouble(std::string_view(piece));
        const double wide = parseExchangeDouble(std::u16string_view(decodeUtf8(piece)));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(narrow), std::bit_cast<std::uint64_t>(wide)) << piece;
    }
}

} // namespace
