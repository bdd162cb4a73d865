// The lattice plug-in's core: its value by direction, origin and direction
// scale, against the recording host services.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/lattice/core/QxLatticePattern.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using lattice::LatticeLayout;
using pattern::PatternParams;

// A view-ray record on a box from (1, 2, 3) to (9, 9, 9).
QxCrossMaterialRecord latticeCrossRecord(const std::vector<std::uint8_t>& block, double x, double y,
                                         double z) {
    QxCrossMaterialRecord r{};
    // The record borrows the block's bytes, so a non-empty block must outlive it. An empty one
    // becomes null, which is why passing a temporary {} works.
    r.head.block = block.empty() ? nullptr : block.data();
    r.head.size = static_cast<std::uint32_t>(block.size());
    const double low[3] = {1.0, 2.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        r.head.boxMin[i] = low[i];
        r.head.boxMax[i] = 9.0;
        r.ambient[i] = 0.3f;
        r.diffuse[i] = 0.6f;
    }
    r.hitPoint[0] = x;
    r.hitPoint[1] = y;
    r.hitPoint[2] = z;
    return r;
}

std::vector<std::uint8_t> latticeBlockOf(const PatternParams& p) {
    // Copied into a vector so that tests can hand it to a record and overwrite single floats in
    // it.
    const auto bytes = pattern::patternBlockBytes(p);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

TEST(LatticeCoreTest, EmptyBlockBlackensOddCellsAlongX) {
    QxRecordingServices services;
    for (int cell = 0; cell < 6; ++cell) {
        auto r = latticeCrossRecord({}, 1.0 + cell + 0.5, 2.7, 3.3 + cell);
        lattice::latticeCrossMaterial(r);
        EXPECT_NEAR(r.diffuse[0], cell % 2 == 1 ? 0.0f : 0.6f, 1e-3f) << cell;
    }
}

TEST(LatticeCoreTest, XyHolesOnAPlateWhereBothIndicesAreOdd) {
    QxRecordingServices services;
    PatternParams p;
    p.direction = 3;
    p.holeMode = 1;
    const auto block = latticeBlockOf(p);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Points lie in the middle of cells: i = 1, j = 3 gives x = 2.5 and y = 5.5, so
            // indices 1 and 3 and a hole. Of the 16 points 4 are holes. z lies on the corner
            // itself, just before cell 0, and must not matter for direction XY.
            auto r = latticeCrossRecord(block, 1.5 + i, 2.5 + j, 3.0);
            lattice::latticeCrossMaterial(r);
            EXPECT_EQ(r.hole, (i % 2 == 1 && j % 2 == 1) ? 1 : 0) << i << ' ' << j;
        }
    }
}

TEST(LatticeCoreTest, CellsStartAtTheMinimumCornerPlusTheFloatOfOneHundredThousandth) {
    QxRecordingServices services;
    services.log().spotSize = 1e-4f; // a sharp pattern next to the corner
    PatternParams p;
    // Direction 6 is XYZ, so colour appears only where all three indices are odd; one wrong axis
    // would show in the checks below.
    p.direction = 6;
    const auto block = latticeBlockOf(p);
    auto corner = latticeCrossRecord(block, 1.0, 2.0, 3.0);
    const auto sample = pattern::patternSampleOf(corner.head, corner.hitPoint,
                                                 pattern::PatternOrigin::boxMinimum, p);
    // q = p - (minimum + (double)0.00001f), in double precision.
    EXPECT_EQ(sample.x, static_cast<float>(-static_cast<double>(0.00001f)));
    EXPECT_EQ(sample.z, static_cast<float>(3.0 - (3.0 + static_cast<double>(0.00001f))));
    // Just inside the origin every index is 0: no colour.
    auto inside = latticeCrossRecord(block, 1.001, 2.001, 3.001);
    lattice::latticeCrossMaterial(inside);
    EXPECT_NEAR(inside.diffuse[0], 0.6f, 5e-3f);
    // Before it every index is -1, odd: coloured.
    auto outside = latticeCrossRecord(block, 0.999, 1.999, 2.999);
    lattice::latticeCrossMaterial(outside);
    EXPECT_NEAR(outside.diffuse[0], 0.0f, 5e-3f);
}

TEST(LatticeCoreTest, EveryDirectionUsesItsAxes) {
    QxRecordingServices services;
    // Odd cells along the axes named by the direction's bits (X 1, Y 2, Z 4).
    const int axes[] = {1, 2, 4, 3, 6, 5, 7};
    for (std::uint8_t direction = 0; direction < 7; ++direction) {
        PatternParams p;
        p.direction = direction;
        const auto block = latticeBlockOf(p);
        for (int bits = 0; bits < 8; ++bits) {
            auto r = latticeCrossRecord(block, 1.5 + (bits & 1), 2.5 + ((bits >> 1) & 1),
                                        3.5 + ((bits >> 2) & 1));
            lattice::latticeCrossMaterial(r);
            const bool coloured = (bits & axes[direction]) == axes[direction];
            EXPECT_NEAR(r.diffuse[1], coloured ? 0.0f : 0.6f, 1e-3f)
                << int(direction) << ' ' << bits;
        }
    }
    // Direction 7 is one past the last. The hit lies in cell 1 on all three axes, which any
    // direction from 0 to 6 would mark, yet neither a hole nor a colour may result.
    PatternParams beyond;
    beyond.direction = 7;
    beyond.holeMode = 1;
    const auto beyondHoles = latticeBlockOf(beyond);
    auto r = latticeCrossRecord(beyondHoles, 2.5, 3.5, 4.5);
    lattice::latticeCrossMaterial(r);
    EXPECT_EQ(r.hole, 0);
    beyond.holeMode = 0;
    const auto beyondColour = latticeBlockOf(beyond);
    auto coloured = latticeCrossRecord(beyondColour, 2.5, 3.5, 4.5);
    lattice::latticeCrossMaterial(coloured);
    EXPECT_EQ(coloured.diffuse[0], 0.6f);
}

TEST(LatticeCoreTest, DirectionAnimationInSevenths) {
    QxRecordingServices services;
    struct Case {
        double value;
        std::uint8_t direction;
    };
    // A value v selects the whole part of 7v, at most 6: 0.5 gives 3.5 and so direction 3, while
    // 1.0 and 7.0 both end at 6. The cases just below a seventh pin the borders.
    for (const Case& c : {Case{0.0, 0}, Case{1.0 / 7.0 - 1e-9, 0}, Case{1.0 / 7.0, 1}, Case{0.5, 3},
                          Case{6.0 / 7.0 - 1e-9, 5}, Case{1.0, 6}, Case{7.0, 6}}) {
        QxHostBlock block;
        ASSERT_TRUE(
            setAnimationParameterValues<LatticeLayout>(&c.value, 0, &block.data, &block.size));
        EXPECT_EQ(LatticeLayout::read(block.data, block.size).direction, c.direction) << c.value;
        double out = 0.0;
        ASSERT_TRUE(getAnimationParameterValues<LatticeLayout>(&out, 0, block.data, block.size));
        // Reading uses sixths where writing uses sevenths, so a value need not come back
        // unchanged: 1/7 is stored as direction 1 and read as 1/6. The direction itself survives
        // being written back, as 7/6 still gives 1.
        EXPECT_DOUBLE_EQ(out, c.direction / 6.0);
    }
    // Empty blocks read as X in every export.
    EXPECT_EQ(LatticeLayout::read(nullptr, 0).direction, 0);
    // Starts at 1 so that the 0 expected below proves the value was written.
    double out = 1.0;
    ASSERT_TRUE(getAnimationParameterValues<LatticeLayout>(&out, 0, nullptr, 0));
    EXPECT_EQ(out, 0.0);
}

TEST(LatticeCoreTest, HostileFloatsGiveFiniteColours) {
    QxRecordingServices services;
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
    // Visits the seven floats from byte 6 to the end of the 34-byte block, replacing one at a
    // time. 1e30 is finite, but its square overflows a float.
    for (std::size_t offset = 6; offset < 34; offset += 4) {
        for (float h : hostile) {
            for (std::uint8_t direction : {0, 6}) {
                PatternParams p;
                p.direction = direction;
                // Non-zero, so that turbulence is in play while the other floats are being
                // replaced.
                p.turbulence = 0.3f;
                auto bytes = latticeBlockOf(p);
                storeBlockFloat(bytes.data(), offset, h);
                auto r = latticeCrossRecord(bytes, 2.3, 4.7, 5.1);
                lattice::latticeCrossMaterial(r);
                QxLightCrossRecord light{};
                // The light record shares the head, and with it the same borrowed block and box,
                // so both entry points see the same replaced float.
                light.head = r.head;
                light.hitPoint[0] = 2.3;
                light.opacity = 1.0;
                lattice::latticeLightCross(light);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_TRUE(std::isfinite(r.diffuse[i]) && std::isfinite(r.ambient[i]))
                        << offset << ' ' << h;
                    EXPECT_TRUE(std::isfinite(light.filterColor[i])) << offset << ' ' << h;
                }
                EXPECT_TRUE(std::isfinite(light.opacity));
            }
        }
    }
}
