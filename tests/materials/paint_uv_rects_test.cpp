// The tile splitting of texture-coordinate rectangles for the paint index.

#include "materials/paint/QxPaintUvRects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The input ranges go minimum first, but the expected rectangles list both maxima before the
// minima, so a new row must switch order between the two.
struct PaintRectsCase {
    const char* name;
    double minU, maxU, minV, maxV;
    std::vector<QxPaintUvRect> expected; // maxU, maxV, minU, minV
};

// Order counts, since rectangles are compared index by index. The size ASSERT returns from this
// helper only, which keeps expected[i] in range while the caller's loop goes on to its next case.
void expectPaintRects(const std::vector<QxPaintUvRect>& got,
                      const std::vector<QxPaintUvRect>& expected, const char* name) {
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].maxU, expected[i].maxU, 1e-6) << name << " " << i;
        EXPECT_NEAR(got[i].maxV, expected[i].maxV, 1e-6) << name << " " << i;
        EXPECT_NEAR(got[i].minU, expected[i].minU, 1e-6) << name << " " << i;
        EXPECT_NEAR(got[i].minV, expected[i].minV, 1e-6) << name << " " << i;
    }
}

} // namespace

TEST(PaintUvRects, TriangleExtentsSplitAtTileBorders) {
    // A range crossing a border is cut there: u from -0.25 to 0.5 becomes 0.75 to 1 and 0 to 0.5.
    // Ranges wide in both directions give the whole tile once, while one wide in u alone stays
    // unreduced at 0.1 to 2.4.
    const std::vector<PaintRectsCase> cases = {
        {"wrap in u", 0.8, 1.3, 0.2, 0.5, {{1, 0.5f, 0.8f, 0.2f}, {0.3f, 0.5f, 0, 0.2f}}},
        {"negative start", -0.25, 0.5, 0.2, 0.5, {{1, 0.5f, 0.75f, 0.2f}, {0.5f, 0.5f, 0, 0.2f}}},
        {"wide both", 0.1, 2.4, 0.1, 2.2, {{1, 1, 0, 0}}},
        {"wide u only", 0.1, 2.4, 0.1, 0.6, {{2.4f, 0.6f, 0.1f, 0.1f}}},
        {"wrap both",
         0.9,
         1.2,
         0.7,
         1.1,
         {{1, 1, 0.9f, 0.7f}, {1, 0.1f, 0.9f, 0}, {0.2f, 1, 0, 0.7f}, {0.2f, 0.1f, 0, 0}}},
        {"inside", 0.1, 0.4, 0.2, 0.3, {{0.4f, 0.3f, 0.1f, 0.2f}}},
    };
    for (const PaintRectsCase& c : cases) {
        // The three corners are chosen so that their bounding box is exactly the case's range.
        const float u[3] = {static_cast<float>(c.minU), static_cast<float>(c.maxU),
                            static_cast<float>(c.minU)};
        const float v[3] = {static_cast<float>(c.minV), static_cast<float>(c.minV),
                            static_cast<float>(c.maxV)};
        std::vector<QxPaintUvRect> got;
        appendPaintTriangleRects(u, v, got);
        expectPaintRects(got, c.expected, c.name);
    }
}

TEST(PaintUvRects, PixelBoxAcrossTheRightEdge) {
    // Pixels (250, 10) to (260, 20) of a 256 x 256 texture.
    std::vector<QxPaintUvRect> got;
    // 260 / 256 is 1.015625, so the part past the edge returns as u from 0 to 0.015625.
    appendPaintTileRects(250.0 / 256, 260.0 / 256, 10.0 / 256, 20.0 / 256, got);
    expectPaintRects(got,
                     {{1, 0.078125f, 0.9765625f, 0.0390625f}, {0.015625f, 0.078125f, 0, 0.0390625f}},
                     "pixels");
}

TEST(PaintUvRects, HeightRowsCoverWrapOrSplit) {
    std::vector<QxPaintUvRect> wide;
    appendPaintHeightRowRects(0.0, 1.5, 0.2, 0.3, wide);
    expectPaintRects(wide, {{1, 0.3f, 0, 0.2f}}, "wide u");
    std::vector<QxPaintUvRect> split;
    appendPaintHeightRowRects(0.5, 1.2, 0.9, 1.1, split);
    // The wrapped pieces come first here, the reverse of the triangle order in "wrap both".
    expectPaintRects(split,
                     {{0.2f, 0.1f, 0, 0}, {0.2f, 1, 0, 0.9f}, {1, 0.1f, 0.5f, 0}, {1, 1, 0.5f, 0.9f}},
                     "both split");
}
