// Depth of field: the lens grids, the integration of one image sample over
// the lens (all rays on one surface, all missing, a pinhole of one point)
// and the refinement of lens cells.

#include "render/engine/QxLensSampling.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxRenderScene.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LensSamplingTest : public ::testing::Test {
protected:
    void buildScene(bool withPlane) {
        if (withPlane) {
            // The plane z = 10 everywhere.
            plane.claimBox({100, 100, 10.001, -100, -100, 9.999});
            list.push_back(&plane);
        }
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
        scene.backgroundColor[0] = 0.25f;
        scene.backgroundColor[1] = 0.5f;
        job.scene = &scene;
        job.lens = &grids;
    }

    // n x n lens points 0.1 apart around the axis, meeting 10 along a ray of
    // length 1.
    void makeGrid(int n) {
        grids.n = n;
        grids.startOffsets.clear();
        grids.endOffsets.clear();
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const Qx3DPoint o = n > 1 ? Qx3DPoint(0.1 * (j - (n - 1) / 2.0), 0.1 * (i - (n - 1) / 2.0), 0)
                                          : Qx3DPoint(0, 0, 0);
                grids.startOffsets.push_back(o);
                grids.endOffsets.push_back(o * 0.9);
            }
        }
    }

    RenderSceneTestTriangle plane{{-100, -100, 10}, {100, -100, 10}, {0, 100, 10}};
    std::vector<QxRayPrimitive*> list;
    QxRenderScene scene;
    QxLensGrids grids;
    QxPixelJob job;
    QxLensScratch scratch{9};
    const Qx3DSegment axis{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(LensSamplingTest, EveryLensRayOnOneSurfaceNeedsNoRefinement) {
    buildScene(true);
    makeGrid(3);
    const QxLensResult r = integrateLens(axis, job, 0, 0, scratch);
    EXPECT_FLOAT_EQ(r.alpha, 1.0f);
    // Each lens ray meets the axis at the plane: its depth is its length
    // from its start. The result is the mean over the four lens cells of
    // their corners' mean depth.
    const auto depth = [&](int i, int j) {
        return (Qx3DPoint(0, 0, 10) - grids.startOffsets[static_cast<std::size_t>(i * 3 + j)])
            .length();
    };
    double expected = 0.0;
    for (int i = 1; i < 3; ++i) {
        for (int j = 1; j < 3; ++j)
            expected += (depth(i, j - 1) + depth(i, j) + depth(i - 1, j - 1) + depth(i - 1, j)) / 4.0;
    }
    EXPECT_NEAR(r.depth, expected / 4.0, 1e-5);
}

TEST_F(LensSamplingTest, AllRaysMissingGiveTheBackgroundWithoutAlphaOrDepth) {
    buildScene(false);
    makeGrid(2);
    job.settings.depthOfFieldThreshold = 0.0;
    const QxLensResult r = integrateLens(axis, job, 3, 4, scratch);
    EXPECT_EQ(r.alpha, 0.0f);
    EXPECT_EQ(r.depth, -1.0f);
    EXPECT_NEAR(r.color[0], 0.25, 1e-6);
    EXPECT_NEAR(r.color[1], 0.5, 1e-6);
}

TEST_F(LensSamplingTest, APinholeOfOnePointIsTheCentralRay) {
    buildScene(true);
    makeGrid(1);
    const QxLensResult r = integrateLens(Qx3DSegment({0.5, 0.5, 0}, {0.5, 0.5, 1}), job, 0, 0,
                                         scratch);
    EXPECT_FLOAT_EQ(r.alpha, 1.0f);
    EXPECT_NEAR(r.depth, 10.0, 1e-6);
}

TEST_F(LensSamplingTest, ThresholdZeroRefinesDownToTheRefinementDepth) {
    buildScene(false);
    // Colours that always disagree: the cell splits at every level.
    QxLensSample corners[4];
    for (int k = 0; k < 4; ++k) {
        corners[k].ray = Qx3DSegment({k * 1.0, 0, 0}, {k * 1.0, 0, 1});
        corners[k].color[0] = k % 2;
    }
    const QxLensResult r = refineLensCell(corners, 0, job, 0, 1, 0, 1, 0.0, 2);
    // Sixteen quarters at the depth: the result mixes the corners with 0.25
    // background samples and stays between them.
    EXPECT_GT(r.color[0], 0.0);
    EXPECT_LT(r.color[0], 1.0);
    EXPECT_EQ(r.alpha, 0.0f);
    const QxLensResult leaf = refineLensCell(corners, 2, job, 0, 1, 0, 1, 0.0, 2);
    EXPECT_DOUBLE_EQ(leaf.color[0], 0.5);
}

TEST(MakeLensGrids, OffsetsSpanTheLensAndMeetAtTheFocus) {
    // A view along +z: corner lines start on z = 0, 2 x 2 wide, length 1;
    // the gaze centre 10 away.
    const std::array<Qx3DSegment, 4> lines = {
        Qx3DSegment({-1, 1, 0}, {-1, 1, 1}), Qx3DSegment({1, 1, 0}, {1, 1, 1}),
        Qx3DSegment({-1, -1, 0}, {-1, -1, 1}), Qx3DSegment({1, -1, 0}, {1, -1, 1})};
    const QxLensGrids grids = makeLensGrids(lines, {0, 0, 10}, 0.2, 3);
    ASSERT_EQ(grids.startOffsets.size(), 9u);
    // Radius 0.2 x 10 x 0.05 = 0.1: the grid runs from -0.05 to 0.05.
    EXPECT_NEAR(grids.startOffsets[0].x, -0.05, 1e-12);
    EXPECT_NEAR(grids.startOffsets[0].y, -0.05, 1e-12);
    EXPECT_NEAR(grids.startOffsets[8].x, 0.05, 1e-12);
    EXPECT_NEAR(grids.startOffsets[4].length(), 0.0, 1e-12);
    // t = 1 / 10: the ends move 0.9 as far.
    EXPECT_NEAR(grids.endOffsets[8].x, 0.045, 1e-12);
    const QxLensGrids pinhole = makeLensGrids(lines, {0, 0, 10}, 0.2, 1);
    ASSERT_EQ(pinhole.startOffsets.size(), 1u);
    EXPECT_EQ(pinhole.startOffsets[0].length(), 0.0);
}

} // namespace
