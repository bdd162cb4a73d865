// The glare's block, image effect and animation values, headless.

#include "FuncMaterials/glare/core/QxGlareAnimation.h"
#include "FuncMaterials/glare/core/QxGlareEffect.h"
#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace {

// An image of w × h pixels, every plane owned here.
struct GlareTestImage {
    // Every plane is row-major with width * height entries, so pixel (x, y) sits at y * width + x.
    // The vectors are sized once in the constructor, so these two must keep their values
    // afterwards.
    int width;
    int height;
    std::vector<float> red, green, blue, coverage;
    // -1 stands for a pixel without a material. It matches none of the indexes the tests pass to
    // the effect, so such a pixel never acts as a source.
    std::vector<std::int32_t> materials;

    GlareTestImage(int w, int h, float background)
        : width(w), height(h), red(std::size_t(w * h), background),
          green(std::size_t(w * h), background), blue(std::size_t(w * h), background),
          coverage(std::size_t(w * h), 0.0f), materials(std::size_t(w * h), -1) {}

    // A pixel of material `material` glowing with `value`.
    void mark(int x, int y, std::int32_t material, float value) {
        // Coordinates are not range-checked. Marking the same pixel twice keeps the last material
        // and value.
        materials[std::size_t(y * width + x)] = material;
        coverage[std::size_t(y * width + x)] = value;
    }

    float redAt(int x, int y) const { return red[std::size_t(y * width + x)]; }

    // The record only borrows: it points into this object's vectors and into `block`, so both must
    // outlive its use. The effect writes its result straight into red, green and blue, which is
    // why the method is not const.
    QxImageEffectRecord record(const std::vector<std::uint8_t>& block, std::int32_t material) {
        QxImageEffectRecord r{};
        // An empty vector's data() need not be null, so the case without a block is made explicit
        // as null with size 0.
        r.block = block.empty() ? nullptr : block.data();
        r.size = static_cast<std::int32_t>(block.size());
        r.width = width;
        r.height = height;
        r.materialIndex = material;
        r.red = red.data();
        r.green = green.data();
        r.blue = blue.data();
        r.materialPlane = materials.data();
        r.coverage = coverage.data();
        return r;
    }
};

std::vector<std::uint8_t> glareTestBlock(std::uint8_t mode, std::uint32_t color, float size,
                                         float strength) {
    // Going through writeGlareParameters keeps the tests on the real byte layout. The writer
    // receives only a pointer and no length, so the buffer must already have its full size.
    glare::QxGlareParameters p;
    p.mode = mode;
    p.color = color;
    p.size = size;
    p.strength = strength;
    std::vector<std::uint8_t> bytes(glare::glareBlockSize);
    glare::writeGlareParameters(p, bytes.data());
    return bytes;
}

void glareApply(GlareTestImage& image, const std::vector<std::uint8_t>& block,
                std::int32_t material = 3) {
    // The image is changed in place, so a second call works on the result of the first. Tests that
    // compare two settings therefore build two images.
    const QxImageEffectRecord r = image.record(block, material);
    glare::applyGlareEffect(r);
}

// The effect as written out step by step, pixel by pixel: the spread by
// scattering each source over its bounding square, the box sum with the
// edges repeated, then the add mode. The red plane of an image that starts
// at 0 with a white glare of strength 1.
std::vector<float> glareReferenceRed(const GlareTestImage& image, std::int32_t material,
                                     float size) {
    const int w = image.width;
    const int h = image.height;
    // The size is a diameter with a floor of 0.1, which keeps the later division by the area
    // finite: size 7 gives r = 3.5, size 0.05 gives r = 0.05.
    const double r = std::max(size, 0.1f) * 0.5f;
    std::vector<float> spread(std::size_t(w * h), 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t p = std::size_t(y * w + x);
            if (image.materials[p] != material) {
                continue;
            }
            // The square from floor to ceil encloses the whole disc, and its clipping to the image
            // keeps the index into spread valid. The distance test below picks the actual pixels.
            for (int qy = std::max(0, int(std::floor(y - r)));
                 qy <= std::min(h - 1, int(std::ceil(y + r))); ++qy) {
                for (int qx = std::max(0, int(std::floor(x - r)));
                     qx <= std::min(w - 1, int(std::ceil(x + r))); ++qx) {
                    const double d = std::hypot(double(qx - x), double(qy - y));
                    float& q = spread[std::size_t(qy * w + qx)];
                    // The distance is compared strictly, so a pixel exactly r away stays dark.
                    // Overlapping sources keep their maximum instead of adding up, and as spread
                    // starts at 0 a negative coverage gives nothing.
                    if (d < r && image.coverage[p] > q) {
                        q = image.coverage[p];
                    }
                }
            }
        }
    }
    std::vector<float> red(std::size_t(w * h), 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            // Unlike the scattering loops, this range is not clipped: clamping the coordinates
            // counts a border pixel once for each position beyond it. For r = 3.5 the box is 9 ×
            // 9, from y − 4 to y + 4.
            for (int by = int(std::floor(y - r)); by <= int(std::ceil(y + r)); ++by) {
                for (int bx = int(std::floor(x - r)); bx <= int(std::ceil(x + r)); ++bx) {
                    sum += spread[std::size_t(std::clamp(by, 0, h - 1) * w +
                                              std::clamp(bx, 0, w - 1))];
                }
            }
            // The box is a square but the divisor is the disc's area, so an even glow is
            // amplified: for r = 3.5 a spread of 1 everywhere gives 81 / 38.48 ≈ 2.1.
            red[std::size_t(y * w + x)] =
                static_cast<float>(sum / (3.14159265358979323846 * r * r));
        }
    }
    return red;
}

} // namespace

TEST(GlareBlockTest, ShortBlocksReadDefaultsAndFieldsRoundTrip) {
    const std::vector<std::uint8_t> block = glareTestBlock(1, 0x00123456u, 7.5f, -0.25f);
    // 12 is one byte short of a full block. The mode, colour and size would fit into it, yet the
    // block is ignored as a whole, so none of the values written above may show through.
    for (std::int32_t size : {0, 12}) {
        const glare::QxGlareParameters p = glare::readGlareParameters(block.data(), size);
        EXPECT_EQ(p.mode, 0);
        EXPECT_EQ(p.color, 0x00FFFFFFu);
        EXPECT_EQ(p.size, 20.0f);
        EXPECT_EQ(p.strength, 0.5f);
    }
    const glare::QxGlareParameters p = glare::readGlareParameters(block.data(), 13);
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.color, 0x00123456u);
    EXPECT_EQ(p.size, 7.5f);
    EXPECT_EQ(p.strength, -0.25f);
}

TEST(GlareBlockTest, NonFiniteFloatsReadAsDefaults) {
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        // The temporary vector lives until the end of the full expression, so data() stays valid
        // for the duration of the read.
        const glare::QxGlareParameters p = glare::readGlareParameters(
            glareTestBlock(0, 0, bad, bad).data(), glare::glareBlockSize);
        EXPECT_EQ(p.size, 20.0f);
        EXPECT_EQ(p.strength, 0.5f);
    }
}

TEST(GlareEffectTest, NothingHappensWithoutPixelsOrStrength) {
    GlareTestImage image(8, 6, 0.25f);
    image.mark(3, 3, 3, 1.0f);
    // The four calls below run on the same image, and this copy is compared exactly at the end, so
    // a change left behind by one of them shows.
    const std::vector<float> before = image.red;
    glareApply(image, glareTestBlock(0, 0xFFFFFF, 0.0f, 0.0f));
    // With r = 2 the centre would gain 9 / (π·4) × 0.00005 ≈ 3.6e-5, far above float rounding near
    // 0.25. An unchanged plane thus shows a cutoff for tiny strengths, not a lost addition.
    glareApply(image, glareTestBlock(0, 0xFFFFFF, 4.0f, 0.00005f));
    // Strength −0.5 is raised to 0 in mix mode; mode 2 is no mode.
    glareApply(image, glareTestBlock(1, 0xFFFFFF, 4.0f, -0.5f));
    glareApply(image, glareTestBlock(2, 0xFFFFFF, 4.0f, 1.0f));
    EXPECT_EQ(image.red, before);
    // With a width of 0 the planes are empty. There is no value to check; the call merely has to
    // return.
    GlareTestImage empty(0, 5, 0.25f);
    glareApply(empty, glareTestBlock(0, 0xFFFFFF, 4.0f, 1.0f));
}

TEST(GlareEffectTest, AddModeAddsAndNegativeStrengthDarkens) {
    GlareTestImage bright(21, 21, 0.5f);
    bright.mark(10, 10, 3, 1.0f);
    // Red is the lowest byte of the colour, so 0x0000FF glows in red alone. With r = 3 the spread
    // reaches 2 pixels and the box 3 more, hence 5 columns from the source.
    glareApply(bright, glareTestBlock(0, 0x0000FF, 6.0f, 0.5f));
    EXPECT_GT(bright.redAt(10, 10), 0.5f);
    EXPECT_GT(bright.redAt(12, 10), 0.5f);
    EXPECT_EQ(bright.green[10 * 21 + 10], 0.5f); // the colour has no green
    EXPECT_EQ(bright.redAt(0, 0), 0.5f);         // out of reach

    GlareTestImage dark(21, 21, 0.5f);
    dark.mark(10, 10, 3, 1.0f);
    glareApply(dark, glareTestBlock(0, 0x0000FF, 6.0f, -0.5f));
    EXPECT_LT(dark.redAt(10, 10), 0.5f);
    // The centre changes by 0.5 × 25 / (π·9) ≈ 0.44 either way, to about 0.94 and 0.06. Both
    // results stay between 0 and 1, so the symmetry holds whether or not values are limited there.
    EXPECT_NEAR(dark.redAt(10, 10) - 0.5f, 0.5f - bright.redAt(10, 10), 1e-6f);
}

TEST(GlareEffectTest, SpreadAndBoxFollowTheDiscAndTheDiscArea) {
    // r = 1.5: the spread covers offsets with dx² + dy² < 2.25 (a plus with
    // the diagonal neighbours), then the box of 5 × 5 divides by π·2.25.
    GlareTestImage image(15, 15, 0.0f);
    // The centre leaves 7 pixels on each side, more than the glow's reach of 1 + 2 = 3, so the
    // repeated edges play no part in the counts below.
    image.mark(7, 7, 3, 1.0f);
    glareApply(image, glareTestBlock(0, 0xFFFFFF, 3.0f, 1.0f));
    // At the centre the 5 × 5 box holds all nine spread pixels.
    const double area = 3.14159265358979323846 * 2.25;
    EXPECT_NEAR(image.redAt(7, 7), static_cast<float>(9.0 / area), 1e-6);
    // Two columns right: the box's columns 7 … 11 hold 3 × 3 − 3 = 6 of them.
    EXPECT_NEAR(image.redAt(9, 7), static_cast<float>(6.0 / area), 1e-6);
    // Column 10 is the last one the glow reaches. The comparison is exact, so no rounding residue
    // from the box sums may remain beyond it.
    EXPECT_EQ(image.redAt(12, 7), 0.0f);
}

TEST(GlareEffectTest, TinySizeGlowsOnlyTheMaterialsOwnPixels) {
    GlareTestImage small(9, 9, 0.0f);
    small.mark(4, 4, 3, 1.0f);
    // Both sizes end at r = 0.05. The divisor is then only π·0.0025, so a single source of 1 gives
    // about 127 at its own pixel.
    glareApply(small, glareTestBlock(0, 0xFFFFFF, 0.05f, 1.0f));
    GlareTestImage tenth(9, 9, 0.0f);
    tenth.mark(4, 4, 3, 1.0f);
    glareApply(tenth, glareTestBlock(0, 0xFFFFFF, 0.1f, 1.0f));
    EXPECT_EQ(small.red, tenth.red);
    EXPECT_GT(small.redAt(4, 4), 0.0f);
    // r = 0.05: the box reaches one pixel around, the spread none.
    EXPECT_GT(small.redAt(5, 4), 0.0f);
    EXPECT_EQ(small.redAt(6, 4), 0.0f);
}

TEST(GlareEffectTest, OtherMaterialsReceiveButGiveNoGlow) {
    GlareTestImage image(21, 9, 0.0f);
    image.mark(5, 4, 3, 1.0f);
    image.mark(15, 4, 8, 1.0f); // another material
    glareApply(image, glareTestBlock(0, 0xFFFFFF, 6.0f, 1.0f));
    EXPECT_GT(image.redAt(5, 4), 0.0f);
    // The glow of (5, 4) ends at column 10. A value at column 15 could only come from the pixel of
    // material 8 itself.
    EXPECT_EQ(image.redAt(15, 4), 0.0f);
    GlareTestImage neighbour(21, 9, 0.0f);
    neighbour.mark(5, 4, 3, 1.0f);
    // This pixel lies 2 columns from the source, within its reach, and has coverage 0. The
    // material index decides who gives glow, not who receives it.
    neighbour.mark(7, 4, 8, 0.0f);
    glareApply(neighbour, glareTestBlock(0, 0xFFFFFF, 6.0f, 1.0f));
    EXPECT_GT(neighbour.redAt(7, 4), 0.0f);
}

TEST(GlareEffectTest, BorderPixelGivesABrighterHaloThanACentralOne) {
    GlareTestImage border(31, 31, 0.0f);
    border.mark(0, 15, 3, 1.0f);
    glareApply(border, glareTestBlock(0, 0xFFFFFF, 6.0f, 1.0f));
    GlareTestImage middle(31, 31, 0.0f);
    middle.mark(15, 15, 3, 1.0f);
    glareApply(middle, glareTestBlock(0, 0xFFFFFF, 6.0f, 1.0f));
    // For r = 3 the central box holds the 25 spread pixels. At column 0 the clamped box counts
    // that column four times and columns 1 and 2 once, with 5 rows each, so 30: about 1.06 against
    // 0.88.
    EXPECT_GT(border.redAt(0, 15), middle.redAt(15, 15));
}

TEST(GlareEffectTest, MixModeBlendsTowardsTheColourWithoutLimitingTheWeight) {
    GlareTestImage image(15, 15, 0.2f);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            image.mark(x, y, 3, 4.0f); // values above 1 overshoot
        }
    }
    glareApply(image, glareTestBlock(1, 0x0000FF, 4.0f, 1.0f));
    // G = 25 × 4 / (π·4) ≈ 7.96: w × 1 + (1 − w) × 0.2 > 1.
    EXPECT_GT(image.redAt(7, 7), 1.0f);
    // The colour's green is 0, so only (1 − 7.96) × 0.2 ≈ −1.39 remains. The negative result shows
    // that neither the weight nor the pixel is limited.
    EXPECT_LT(image.green[7 * 15 + 7], 0.0f);
}

TEST(GlareEffectTest, OneAndEightThreadsAgreeBitForBit) {
    const auto run = [](int threads) {
        GlareTestImage image(97, 61, 0.1f);
        // 97 and 61 are prime, so the 300 positions are all different. Every third one belongs to
        // material 3 and the rest must be skipped, whichever thread meets them.
        for (int i = 0; i < 300; ++i) {
            image.mark((i * 37) % 97, (i * 11) % 61, i % 3 == 0 ? 3 : 4,
                       0.25f + 0.01f * static_cast<float>(i % 50));
        }
        // This has to be a named object: a temporary would be destroyed before the effect below
        // runs.
        const QxParallelTeam::ScopedLimit limit(threads);
        glareApply(image, glareTestBlock(0, 0x3080FF, 9.0f, 0.7f));
        return image;
    };
    const GlareTestImage one = run(1);
    const GlareTestImage eight = run(8);
    // Comparing bytes is stricter than comparing floats, since it also tells 0 from −0.
    EXPECT_EQ(std::memcmp(one.red.data(), eight.red.data(), one.red.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(one.blue.data(), eight.blue.data(), one.blue.size() * sizeof(float)), 0);
}

TEST(GlareEffectTest, MatchesThePixelByPixelDefinition) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-0.2f, 2.0f);
    // 0.05 lies below the size floor, while 40 gives a box of 41 pixels, larger than the image in
    // both directions, so the edges repeat on both sides at once.
    for (float size : {0.05f, 1.0f, 2.9f, 7.0f, 12.5f, 40.0f}) {
        GlareTestImage image(37, 23, 0.0f);
        for (int i = 0; i < 60; ++i) {
            image.mark(int(random() % 37), int(random() % 23), random() % 4 == 0 ? 9 : 3,
                       value(random));
        }
        // The expected plane is computed from this very image before the effect runs, so the test
        // does not depend on which values the random distribution yields on a given library.
        const std::vector<float> expected = glareReferenceRed(image, 3, size);
        glareApply(image, glareTestBlock(0, 0xFFFFFF, size, 1.0f));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The tolerance grows with the value because small sizes give large results: around
            // 127 it is about 1.3e-3, near 0 it is 1e-5.
            ASSERT_NEAR(image.red[i], expected[i], 1e-5f * (1.0f + std::fabs(expected[i])))
                << "size " << size << " pixel " << i;
        }
    }
}

TEST(GlareEffectTest, HostileFloatsGiveFiniteImages) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and the infinities are replaced by defaults when the block is read. ±1e30 are finite, so
    // that rule does not catch them.
    for (float bad : {nan, inf, -inf, 1e30f, -1e30f}) {
        for (int field = 0; field < 2; ++field) {
            for (std::uint8_t mode : {0, 1}) {
                GlareTestImage image(24, 16, 0.3f);
                image.mark(3, 2, 3, 1.0f);
                image.mark(20, 13, 3, 0.5f);
                glareApply(image, glareTestBlock(mode, 0xFFFFFF, field == 0 ? bad : 6.0f,
                                                 field == 1 ? bad : 0.5f));
                for (float v : image.red) {
                    ASSERT_TRUE(std::isfinite(v)) << bad << " in field " << field;
                }
            }
        }
    }
}

TEST(GlareAnimationTest, TableAndValues) {
    const std::span<const AnimParam> table = glare::QxGlareLayout::table();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(std::u16string(table[0].name), u"タイプ");
    EXPECT_EQ(std::u16string(table[1].name), u"色");
    EXPECT_EQ(table[1].type, 1);
    EXPECT_EQ(std::u16string(table[2].name), u"半径");
    EXPECT_EQ(table[2].maximum, 100.0f);
    EXPECT_EQ(std::u16string(table[3].name), u"強さ");

    glare::QxGlareParameters p;
    p.mode = 0;
    p.color = 0x00FF8000u;
    p.strength = -3.0f;
    // The colour fills three slots. The other indexes are checked through the first one only.
    double values[3] = {};
    ASSERT_TRUE(glare::QxGlareLayout::getValue(p, 1, values));
    EXPECT_DOUBLE_EQ(values[0], 0.0);
    EXPECT_DOUBLE_EQ(values[1], 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(values[2], 1.0);
    // The stored −3 is limited on reading, and the lower limit depends on the mode: −1 in mode 0,
    // and 0 once the mode is 1.
    ASSERT_TRUE(glare::QxGlareLayout::getValue(p, 3, values));
    EXPECT_EQ(values[0], -1.0);
    p.mode = 1;
    ASSERT_TRUE(glare::QxGlareLayout::getValue(p, 3, values));
    EXPECT_EQ(values[0], 0.0);
    EXPECT_FALSE(glare::QxGlareLayout::getValue(p, 4, values));
}

TEST(GlareAnimationTest, SetLimitsAndConverts) {
    glare::QxGlareParameters p;
    p.strength = 5.0f;
    const double half[1] = {0.5};
    ASSERT_TRUE(glare::QxGlareLayout::setValue(p, 0, half));
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.strength, 1.0f); // the stored strength limited on any set
    const double low[1] = {0.49};
    ASSERT_TRUE(glare::QxGlareLayout::setValue(p, 0, low));
    EXPECT_EQ(p.mode, 0);
    // Each component is limited to 0 … 1, scaled by 255 and cut, not rounded: 1.5 gives FF, 0.5
    // gives 127.5 and so 7F, −1 gives 00. Red ends in the lowest byte.
    const double colour[3] = {1.5, 0.5, -1.0};
    ASSERT_TRUE(glare::QxGlareLayout::setValue(p, 1, colour));
    EXPECT_EQ(p.color, 0x00007FFFu);
    // The table names 100 as this entry's maximum, but setting a value does not enforce it.
    const double radius[1] = {250.0};
    ASSERT_TRUE(glare::QxGlareLayout::setValue(p, 2, radius));
    EXPECT_EQ(p.size, 250.0f);
    // The mode is 0 again here, and still −0.4 is stored as 0. Setting limits the strength at 0
    // even in the mode where reading lets it go down to −1.
    const double strong[1] = {-0.4};
    ASSERT_TRUE(glare::QxGlareLayout::setValue(p, 3, strong));
    EXPECT_EQ(p.strength, 0.0f);
    const glare::QxGlareParameters before = p;
    EXPECT_FALSE(glare::QxGlareLayout::setValue(p, 4, strong));
    EXPECT_EQ(p.strength, before.strength);
}
