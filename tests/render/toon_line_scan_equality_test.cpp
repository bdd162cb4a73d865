// The toon line scan settles most depth tests from squared distances, fills
// its view lines and depths in vectorised row loops and skips detectors
// inside one surface. Its points must be exactly those of the
// straightforward scan: random records (smooth depth fields with steps,
// creases, partly covered and empty pixels, several materials, a few
// infinite and undefined depths) under parallel, perspective, skewed and
// degenerate view rays, with start thresholds from tiny to large, zero and
// negative, are scanned by both and compared bit for bit, band by band.

#include "toon_line_scan_reference.h"

#include "document/QxRenderSettings.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxPointerSet.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxToonLineScan.h"
#include "render/engine/QxPixelInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Records lie row by row, so column c of storage row r is records[r * width + c]. Storage rows run
// opposite to a target's top and bottom, so row 0 is inside the rectangle only when bottom equals
// height.
struct ToonEqualityPicture {
    int width = 0;
    int height = 0;
    std::vector<QxPixelInfo> records;
};

// Depth field a + b c + e r + k (c^2 + r^2) with steps along a random line,
// small noise on some pixels, empty and partly covered pixels and normals
// that turn across a crease at a third of the width.
ToonEqualityPicture toonEqualityRandomPicture(std::mt19937& random,
                                              QxMaterial* const materials[3]) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ToonEqualityPicture out;
    // Both sides fall between 8 and 47 pixels. The test takes remainders by half of each side, so
    // a side below 2 would divide by zero there.
    out.width = 8 + static_cast<int>(unit(random) * 40);
    out.height = 8 + static_cast<int>(unit(random) * 40);
    out.records.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const double base = 0.5 + 20.0 * unit(random);
    const double slopeC = (unit(random) - 0.5) * 0.6;
    const double slopeR = (unit(random) - 0.5) * 0.6;
    const double bend = (unit(random) - 0.5) * 0.01;
    // The step lies between -1.2 and 2.8, so beyond the line the surface moves away in most
    // pictures and comes closer in others, and the depth test meets both signs.
    const double stepHeight = (unit(random) - 0.3) * 4.0;
    const double lineA = unit(random) - 0.5, lineB = unit(random) - 0.5;
    const double lineC = (unit(random) - 0.5) * out.width * 0.5;
    const double noise = unit(random) < 0.5 ? 0.0 : 0.05 * unit(random);
    const double emptyShare = unit(random) * 0.1;
    for (int r = 0; r < out.height; ++r) {
        for (int c = 0; c < out.width; ++c) {
            QxPixelInfo& info =
                out.records[static_cast<std::size_t>(r) * static_cast<std::size_t>(out.width) +
                            static_cast<std::size_t>(c)];
            const double side = lineA * (c - out.width / 2) + lineB * (r - out.height / 2) - lineC;
            // An empty pixel keeps what resize gave its other members and skips the remaining
            // draws, so adding or removing a draw here changes every later pixel and picture.
            if (unit(random) < emptyShare) {
                info.depth = info.secondDepth = -1.0f;
                continue;
            }
            double depth = base + slopeC * c + slopeR * r + bend * (c * c + r * r);
            if (side > 0.0)
                depth += stepHeight;
            if (noise > 0.0 && unit(random) < 0.2)
                depth += noise * (unit(random) - 0.5);
            // One draw decides both oddities: below 0.002 the depth becomes infinite, from there
            // up to 0.004 undefined, about two pixels in a thousand each.
            const double odd = unit(random);
            if (odd < 0.002)
                depth = std::numeric_limits<double>::infinity();
            else if (odd < 0.004)
                depth = std::numeric_limits<double>::quiet_NaN();
            const double cover = unit(random) < 0.1 ? unit(random) : 1.0;
            info.alpha = static_cast<float>(cover);
            info.coverage = static_cast<float>(cover);
            info.depth = static_cast<float>(depth);
            // The second depth exceeds the depth by 0 to 4 percent in a fixed pattern, so that the
            // sub-pixel offset takes both its branches. On flat depth, columns 0, 1 and 2 of row 0
            // get the factors 1.00, 1.02 and 1.04, and column 1 is interpolated; column 2,
            // followed by 1.01, falls back to 0.5.
            info.secondDepth = static_cast<float>(depth * (1.0 + 0.01 * ((c * 7 + r * 3) % 5)));
            const int kind = side > 0.0 ? 1 : (unit(random) < 0.03 ? 2 : 0);
            info.material = unit(random) < 0.02 ? nullptr : materials[kind];
            // With a width of 30, column 10 still has a tilt of 0.2 while column 11 jumps to 0.9.
            // The neighbours of column 10 then differ by 0.9 - 0.19 = 0.71 radians, about 41
            // degrees, well over the 20 degrees at which the test starts normal lines.
            const double tilt = 3 * c > out.width ? 0.9 : 0.1 + 0.01 * c;
            const double nx = std::sin(tilt), nz = std::cos(tilt);
            info.normal[0] = static_cast<float>(nx);
            info.normal[1] = static_cast<float>(0.05 * (unit(random) - 0.5));
            info.normal[2] = static_cast<float>(nz);
        }
    }
    return out;
}

// View rays through the corner pixels: 0 parallel, 1 perspective from a
// common eye, 2 skewed starts and directions, 3 directions that cancel
// half-way across (zero-length view directions).
std::array<Qx3DSegment, 4> toonEqualityRays(int kind, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::array<Qx3DSegment, 4> rays;
    for (int k = 0; k < 4; ++k) {
        // The corner order is part of the contract: k counts columns first, then rows, just as
        // ToonScanFrame weights s0 to s3 with u and v.
        const double u = k % 2, v = k / 2;
        Qx3DPoint start, direction;
        if (kind == 0) {
            start = Qx3DPoint(8.0 * u - 4.0, 6.0 * v - 3.0, 10.0);
            direction = Qx3DPoint(0.1, 0.2, -1.0);
        } else if (kind == 1) {
            start = Qx3DPoint(0.0, -9.0, 7.0);
            direction = Qx3DPoint(0.4 * u - 0.2, 1.0, 0.3 * v - 0.9);
        } else if (kind == 2) {
            start = Qx3DPoint(3.0 * u + 0.2 * unit(random), 0.3 * unit(random), 2.0 * v);
            direction = Qx3DPoint(0.3 * unit(random), 0.3 * unit(random), -1.0);
        } else {
            // The direction along a row is proportional to 1 - 2u, so with an even width it
            // vanishes at column width / 2, where u is exactly 0.5. The starts still differ there.
            start = Qx3DPoint(4.0 * u, 3.0 * v, 5.0);
            direction = Qx3DPoint(k % 2 == 0 ? 1.0 : -1.0, 0.0, 0.0);
        }
        rays[static_cast<std::size_t>(k)] = Qx3DSegment(start, start + direction * 20.0);
    }
    return rays;
}

// An empty result means equality. The sizes are compared first because the loop indexes both
// vectors with the same i.
std::string toonEqualityDifference(const std::vector<QxToonLinePoint>& expected,
                                   const std::vector<QxToonLinePoint>& actual) {
    if (expected.size() != actual.size())
        return "count " + std::to_string(expected.size()) + " vs " + std::to_string(actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QxToonLinePoint& e = expected[i];
        const QxToonLinePoint& a = actual[i];
        // Comparing bytes tells 0.0 from -0.0 and accepts two NaNs with the same bits; == would do
        // the opposite. NaN positions can occur, since an infinite second depth can turn the
        // offset into infinity over infinity. Going member by member keeps padding bytes out of
        // the comparison.
        if (std::memcmp(&e.x, &a.x, sizeof e.x) != 0 || std::memcmp(&e.y, &a.y, sizeof e.y) != 0 ||
            std::memcmp(&e.strength, &a.strength, sizeof e.strength) != 0 || e.kind != a.kind)
            return "point " + std::to_string(i) + " at " + std::to_string(e.x) + ", " +
                   std::to_string(e.y);
    }
    return {};
}

TEST(ToonLineScanEquality, RandomRecordsGiveTheSamePointsAsTheStraightforwardScan) {
    QxMaterial first{u"一"};
    QxMaterial second{u"二"};
    QxMaterial third{u"三"};
    QxMaterial* const materials[3] = {&first, &second, &third};
    QxPointerSet grouped;
    grouped.insert(&third);
    // With the start at zero or below, even a slope of 0 reaches the threshold, so flat cells give
    // points too. 1e-35 is a normal float whose square would underflow to zero in single
    // precision. Since 4 divides 8, each threshold meets one kind of rays only: 0.02 and 10 go
    // with the parallel ones.
    const float starts[] = {0.02f, 0.2f, 0.5f, 2.0f, 10.0f, 0.0f, -1.0f, 1e-35f};
    // The fixed seed repeats the same pictures on each run of one build. The distributions may
    // differ between standard libraries, so the pictures may too.
    std::mt19937 random(52);
    std::size_t depthPoints = 0, normalPoints = 0, otherPoints = 0;
    for (int round = 0; round < 320; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const ToonEqualityPicture picture = toonEqualityRandomPicture(random, materials);
        std::vector<QxPixelInfo> records = picture.records;
        QxToonOutlineTarget target;
        target.records = records.data();
        target.width = picture.width;
        target.height = picture.height;
        std::uniform_int_distribution<int> pick(0, 1 << 20);
        if (round % 3 == 0) {
            target.right = picture.width;
            target.bottom = picture.height;
        } else {
            // The rectangle holds at least one pixel and stays inside the picture: with a width of
            // 8 and left at 3, right falls between 4 and 8. Single rows and columns are possible,
            // where the clamped neighbours coincide with the centre.
            target.left = pick(random) % (picture.width / 2);
            target.top = pick(random) % (picture.height / 2);
            target.right = target.left + 1 + pick(random) % (picture.width - target.left);
            target.bottom = target.top + 1 + pick(random) % (picture.height - target.top);
        }
        QxRenderSettings settings;
        settings.toonRendering = true;
        settings.lineByDepth = round % 7 != 6;
        settings.lineByNormal = round % 5 != 4;
        settings.depthLineStartThreshold = starts[round % std::size(starts)];
        // For a zero or negative start the maximum is not above it, so the strength range is not
        // positive and the points get full strength.
        settings.depthLineMaxThreshold = settings.depthLineStartThreshold * 3.0f;
        settings.normalLineStartAngle = 20.0f;
        QxPixelPassSettings identity;
        if (round % 4 == 1) {
            identity.toonMaterials = &grouped;
            identity.toonRepresentative = &second;
        }
        const std::array<Qx3DSegment, 4> rays = toonEqualityRays(round % 4, random);
        // With height 10, top 2 and bottom 7, the storage rows are 3 to 7. Both ends are
        // inclusive.
        const int rowLo = target.height - target.bottom;
        const int rowHi = target.height - target.top - 1;
        const int bandRows = round % 2 == 0 ? 16 : 5;
        for (int begin = rowLo; begin <= rowHi; begin += bandRows) {
            const int end = std::min(rowHi + 1, begin + bandRows);
            // Both results start empty for each band, so a point that lands in the wrong band
            // shows up as a difference.
            QxToonLineBand expected, actual;
            toon_line_scan_reference::referenceScanToonLineBand(target, settings, identity, rays,
                                                                begin, end, expected);
            scanToonLineBand(target, settings, identity, rays, begin, end, actual);
            using Points = std::vector<QxToonLinePoint> QxToonLineBand::*;
            const Points kinds[] = {
                &QxToonLineBand::materialCells, &QxToonLineBand::materialColumns,
                &QxToonLineBand::materialRows,  &QxToonLineBand::silhouettes,
                &QxToonLineBand::depths,        &QxToonLineBand::normals};
            for (const Points kind : kinds)
                EXPECT_EQ(toonEqualityDifference(expected.*kind, actual.*kind), "")
                    << "rows " << begin << " to " << end;
            // Counting the reference's points shows at the end that the comparisons were not
            // between empty lists.
            depthPoints += expected.depths.size();
            normalPoints += expected.normals.size();
            otherPoints += expected.materialCells.size() + expected.silhouettes.size();
        }
        // Stop after the first failing round, with its number in the trace, instead of reporting
        // the rest.
        ASSERT_FALSE(HasFailure());
    }
    // The random pictures reach every detector.
    EXPECT_GT(depthPoints, 1000u);
    EXPECT_GT(normalPoints, 100u);
    EXPECT_GT(otherPoints, 100u);
}

} // namespace
