// Adaptive anti-aliasing of one pixel between its corner samples: when it
// splits (colour, or under toon rendering material and crease), what a leaf
// gives, and how many new samples one split traces. The scene is empty, so
// every new sample is a miss of the scene's background colour.

#include "figures/materials/QxMaterial.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelRefinement.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxSampleGrid.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Googletest makes a new fixture for every test, so changes to the job settings, the scene pointer
// or the tally do not reach the next one.
class PixelRefinementTest : public ::testing::Test {
protected:
    PixelRefinementTest() {
        scene.computeBounds({});
        scene.build(renderSceneTestPlainCamera(), true);
        // Misses are red 0.5, halfway between the corner colours 0 and 1 used below.
        scene.backgroundColor[0] = 0.5f;
        job.scene = &scene;
        job.viewportWidth = 64;
        job.viewportHeight = 48;
        job.cornerRays = renderSceneTestPlainCamera().cornerRays;
    }

    // The corners of a grid of size n with the given colours (red only),
    // alphas, materials and normals.
    void setCorners(QxSampleGrid& grid, std::array<double, 4> red, std::array<float, 4> alpha,
                    std::array<QxMaterial*, 4> materials,
                    std::array<std::array<float, 3>, 4> normals = {}) {
        // The last index along a side. Corners are ordered (0, 0), (n, 0), (0, n), (n, n), and
        // every four-element array here follows that order.
        const int n = grid.size() - 1;
        const int a[4] = {0, n, 0, n};
        const int b[4] = {0, 0, n, n};
        for (std::size_t k = 0; k < 4; ++k) {
            QxPixelSample& s = grid.at(a[k], b[k]);
            s = QxPixelSample{};
            s.color[0] = red[k];
            s.info.alpha = alpha[k];
            // Alpha alone decides whether a corner is a hit, with full coverage and depth 4, or a
            // miss with depth -1.
            s.info.coverage = alpha[k] > 0 ? 1.0f : 0.0f;
            s.info.depth = alpha[k] > 0 ? 4.0f : -1.0f;
            s.info.material = materials[k];
            for (int i = 0; i < 3; ++i)
                s.info.normal[i] = normals[k][static_cast<std::size_t>(i)];
            // Marks the corner as known, so the refinement uses it instead of tracing it.
            grid.setComputed(a[k], b[k], true);
        }
    }

    // Covers the pixel from (10, 10) to (11, 11), in the same corner order as setCorners(); s is
    // the cell's width in grid steps.
    QxPixelCell wholeCell(const QxSampleGrid& grid) const {
        QxPixelCell cell;
        cell.s = grid.size() - 1;
        const double vx[4] = {10, 11, 10, 11};
        const double vy[4] = {10, 10, 11, 11};
        for (int k = 0; k < 4; ++k) {
            cell.vx[k] = vx[k];
            cell.vy[k] = vy[k];
        }
        return cell;
    }

    // Includes the four corners, so a result of 4 means that no new sample was traced.
    static int computedCount(const QxSampleGrid& grid) {
        int count = 0;
        for (int b = 0; b < grid.size(); ++b) {
            for (int a = 0; a < grid.size(); ++a)
                count += grid.isComputed(a, b) ? 1 : 0;
        }
        return count;
    }

    QxRenderScene scene;
    QxPixelJob job;
    QxMaterialTally tally;
};

TEST_F(PixelRefinementTest, FourEqualCornersTraceNothingAndGiveTheirMean) {
    job.scene = nullptr; // any trace would fail
    QxSampleGrid grid(5);
    QxMaterial m;
    setCorners(grid, {0.25, 0.25, 0.25, 0.25}, {1, 1, 0, 1}, {&m, &m, nullptr, &m});
    double color[3] = {};
    QxPixelInfo record = missPixelInfo();
    refinePixelCell(grid, wholeCell(grid), job, 0.05, 0.25f, tally, color, record);
    EXPECT_DOUBLE_EQ(color[0], 0.25);
    EXPECT_FLOAT_EQ(record.alpha, 0.75f);
    // The second depth comes from the covered corners alone; averaging in the miss at -1 would
    // give 2.75.
    EXPECT_FLOAT_EQ(record.secondDepth, 4.0f);
    EXPECT_EQ(computedCount(grid), 4);
    ASSERT_EQ(tally.getEntries().size(), 1u);
    // Each covered corner adds 0.25 for its material: three make 0.75, and the corner without one
    // adds nothing.
    EXPECT_FLOAT_EQ(tally.getEntries()[0].weight, 0.75f);
}

TEST_F(PixelRefinementTest, PrecisionOneSplitsOnceWithAtMostFiveNewSamples) {
    QxSampleGrid grid(3);
    setCorners(grid, {0.0, 1.0, 0.0, 1.0}, {0, 0, 0, 0}, {nullptr, nullptr, nullptr, nullptr});
    double color[3] = {};
    QxPixelInfo record = missPixelInfo();
    refinePixelCell(grid, wholeCell(grid), job, 0.05, 0.25f, tally, color, record);
    // Four corners, four edge midpoints and the centre fill the 3 by 3 grid. The quarters are one
    // step wide and cannot split again.
    EXPECT_EQ(computedCount(grid), 9);
    // Quarters of (0, 0.5, 0, 0.5), (0.5, 1, 0.5, 1) ... average to the mean
    // of corners and misses.
    EXPECT_NEAR(grid.at(1, 1).color[0], 0.5, 1e-6);
    // A quarter holds one old corner and three misses: (0 + 1.5) / 4 = 0.375 on the left, (1 +
    // 1.5) / 4 = 0.625 on the right, 0.5 together.
    EXPECT_NEAR(color[0], 0.5, 1e-6);
    EXPECT_EQ(record.secondDepth, -1.0f);
    EXPECT_TRUE(tally.getEntries().empty());
}

TEST_F(PixelRefinementTest, ToonSplitsEqualColoursOverACreaseButNotOverBackground) {
    job.settings.toonRendering = true;
    job.settings.lineByDepth = false;
    QxMaterial m;
    const struct {
        const char* name;
        std::array<QxMaterial*, 4> materials;
        std::array<std::array<float, 3>, 4> normals;
        bool toon;
        // Only 4 is compared exactly. The value 25, a full grid, stands for any split, which the
        // check accepts from 9 samples on.
        int computed;
    } cases[] = {
        {"crease", {&m, &m, &m, &m}, {{{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}}}, true, 25},
        {"flat", {&m, &m, &m, &m}, {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}, true, 4},
        {"crease, toon off", {&m, &m, &m, &m}, {{{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}}}, false, 4},
        {"background", {nullptr, nullptr, nullptr, nullptr}, {}, true, 4},
        {"materials differ", {&m, nullptr, &m, &m}, {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}, true, 25},
    };
    for (const auto& c : cases) {
        job.settings.toonRendering = c.toon;
        QxSampleGrid grid(5);
        // All corners have the background's red, so colour can never cause a split, not even
        // against new samples.
        setCorners(grid, {0.5, 0.5, 0.5, 0.5}, {1, 1, 1, 1}, c.materials, c.normals);
        double color[3] = {};
        QxPixelInfo record = missPixelInfo();
        // The tally keeps adding up across calls, so each case has to start from an empty one.
        tally.clear();
        refinePixelCell(grid, wholeCell(grid), job, 0.05, 0.25f, tally, color, record);
        if (c.computed == 4) {
            EXPECT_EQ(computedCount(grid), 4) << c.name;
        } else {
            EXPECT_GE(computedCount(grid), 9) << c.name;
        }
    }
}

TEST_F(PixelRefinementTest, PreservedAlphaTakesTheCoveredColourAndTheAreaAlpha) {
    job.settings.preserveAlphaImage = true;
    job.scene = nullptr;
    // The corners are direct neighbours, so there is nothing to trace between them and the null
    // scene is never used.
    QxSampleGrid grid(2);
    QxMaterial m;
    setCorners(grid, {0.8, 0.2, 0.8, 0.2}, {1, 0, 1, 0}, {&m, nullptr, &m, nullptr});
    double color[3] = {};
    QxPixelInfo record = missPixelInfo();
    refinePixelCell(grid, wholeCell(grid), job, 1.0, 0.25f, tally, color, record);
    // Only the two covered corners count, (0.8 + 0.8) / 2, while alpha is the covered part of the
    // area, 2 of 4.
    EXPECT_DOUBLE_EQ(color[0], 0.8);
    EXPECT_FLOAT_EQ(record.alpha, 0.5f);
    job.settings.preserveAlphaImage = false;
    refinePixelCell(grid, wholeCell(grid), job, 1.0, 0.25f, tally, color, record);
    // The plain mean of the same corners: (0.8 + 0.2 + 0.8 + 0.2) / 4.
    EXPECT_DOUBLE_EQ(color[0], 0.5);
}

TEST(QxSampleGrid, CarryingMovesTheRightEdgeInteriorAndClearsTheRest) {
    QxSampleGrid grid(3);
    for (int b = 0; b < 3; ++b) {
        for (int a = 0; a < 3; ++a)
            grid.setComputed(a, b, true);
    }
    // The middle of the right edge, which becomes the middle of the left edge for the next pixel.
    grid.at(2, 1).color[0] = 0.75;
    grid.carryRightEdge();
    EXPECT_TRUE(grid.isComputed(0, 1));
    EXPECT_DOUBLE_EQ(grid.at(0, 1).color[0], 0.75);
    // The other columns must count as not computed, or the next pixel would take over samples that
    // belong to this one.
    for (int b = 0; b < 3; ++b) {
        for (int a = 1; a < 3; ++a)
            EXPECT_FALSE(grid.isComputed(a, b)) << a << ' ' << b;
    }
}

} // namespace
