// The toon outline pass on hand-made pixel records: boundaries between
// materials, creases from normals, silhouettes, the isolation filter and the
// anti-aliased disc drawing.

#include "document/QxRenderSettings.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxPointerSet.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxToonOutlinePass.h"
#include "render/engine/QxPixelInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The even width puts the boundary between the halves exactly at x = 4, the value the first test
// expects.
constexpr int toonTestWidth = 8;
constexpr int toonTestHeight = 6;

// An 8 x 6 image, every pixel fully covered: the left half by `left`, the
// right half by `right`, with the normals given per half, all at depth 5.
struct ToonTestPicture {
    // The image and the records are separate: drawing changes both, and the width test reads each
    // of them back.
    QxImageBuffer image{toonTestWidth, toonTestHeight};
    std::vector<QxPixelInfo> records =
        std::vector<QxPixelInfo>(static_cast<std::size_t>(toonTestWidth * toonTestHeight));

    ToonTestPicture(QxMaterial* left, QxMaterial* right, std::array<float, 3> leftNormal,
                    std::array<float, 3> rightNormal) {
        for (int r = 0; r < toonTestHeight; ++r) {
            for (int c = 0; c < toonTestWidth; ++c) {
                QxPixelInfo& info = records[static_cast<std::size_t>(r * toonTestWidth + c)];
                const bool isLeft = c < toonTestWidth / 2;
                info.alpha = 1.0f;
                info.coverage = 1.0f;
                info.depth = 5.0f;
                info.secondDepth = 5.0f;
                info.material = isLeft ? left : right;
                const auto& n = isLeft ? leftNormal : rightNormal;
                for (int k = 0; k < 3; ++k)
                    info.normal[k] = n[static_cast<std::size_t>(k)];
                // A uniform grey of 200 makes any drawn line visible as a change of colour.
                image.setPixel(c, r, 200, 200, 200);
            }
        }
    }

    // The target points into this picture, so it must not outlive it. Left and top keep their
    // defaults, and the rectangle reaches to the full width and height.
    QxToonOutlineTarget target() {
        QxToonOutlineTarget t;
        t.image = &image;
        t.records = records.data();
        t.width = toonTestWidth;
        t.height = toonTestHeight;
        t.right = toonTestWidth;
        t.bottom = toonTestHeight;
        return t;
    }
};

// Straight parallel rays: depth lines see no perspective.
std::array<Qx3DSegment, 4> toonTestRays() {
    // The corners match the 8 x 6 picture, so the lines of adjacent pixels are exactly one unit
    // apart at any depth. They come in the order the scan expects: along a row first, then the
    // next row.
    return {Qx3DSegment({0, 0, 0}, {0, 0, 10}), Qx3DSegment({8, 0, 0}, {8, 0, 10}),
            Qx3DSegment({0, 6, 0}, {0, 6, 10}), Qx3DSegment({8, 6, 0}, {8, 6, 10})};
}

TEST(ToonOutlinePass, TwoTouchingMaterialsGiveALineOnThePixelBoundary) {
    QxMaterial a, b;
    ToonTestPicture picture(&a, &b, {0, 0, 1}, {0, 0, 1});
    const QxRenderSettings settings;
    const QxPixelPassSettings identity;
    const auto points = findToonLinePoints(picture.target(), settings, identity, toonTestRays());
    // The materials meet between columns 3 and 4, which gives one point in each of the six rows.
    // All pixels are fully covered, so only pairs of neighbours can produce it.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(toonTestHeight));
    for (const QxToonLinePoint& p : points) {
        EXPECT_EQ(p.kind, QxToonLineKind::material);
        EXPECT_DOUBLE_EQ(p.x, 4.0);
        // The fraction of y is the middle of the pixel edge; the whole part is the row, which is
        // not checked here.
        EXPECT_DOUBLE_EQ(p.y - static_cast<int>(p.y), 0.5);
        EXPECT_EQ(p.strength, 1.0f);
    }
}

TEST(ToonOutlinePass, MaterialsOfTheToonSetCountAsOne) {
    QxMaterial a, b;
    ToonTestPicture picture(&a, &b, {0, 0, 1}, {0, 0, 1});
    QxPointerSet set;
    // The set holds only b, with a as its representative, so both halves get the same identity and
    // no boundary is left.
    set.insert(&b);
    QxPixelPassSettings identity;
    identity.toonMaterials = &set;
    identity.toonRepresentative = &a;
    EXPECT_TRUE(
        findToonLinePoints(picture.target(), QxRenderSettings{}, identity, toonTestRays()).empty());
}

TEST(ToonOutlinePass, NormalCreaseStrengthFollowsTheAngleRange) {
    QxMaterial a;
    // The normals of the halves are perpendicular, so their product is 0 and the bend is 90
    // degrees.
    ToonTestPicture picture(&a, &a, {0, 0, 1}, {1, 0, 0});
    QxRenderSettings settings;
    settings.lineByDepth = false;
    const struct {
        float start, max;
        float strength;
    } cases[] = {{60, 60, 1.0f}, {60, 120, 0.5f}};
    // In the first case the range is empty and 90 degrees is beyond it, so the strength is full.
    // In the second it is (90 - 60) / (120 - 60) = 0.5.
    for (const auto& c : cases) {
        settings.normalLineStartAngle = c.start;
        settings.normalLineMaxAngle = c.max;
        const auto points =
            findToonLinePoints(picture.target(), settings, QxPixelPassSettings{}, toonTestRays());
        // Without this check an empty result would pass, because the loop below would compare
        // nothing.
        ASSERT_FALSE(points.empty());
        for (const QxToonLinePoint& p : points) {
            EXPECT_EQ(p.kind, QxToonLineKind::normal);
            EXPECT_NEAR(p.strength, c.strength, 1e-6) << c.start << ' ' << c.max;
        }
    }
    // Depth lines are already off, so with normal lines off as well a single material leaves
    // nothing to draw.
    settings.lineByNormal = false;
    EXPECT_TRUE(
        findToonLinePoints(picture.target(), settings, QxPixelPassSettings{}, toonTestRays())
            .empty());
}

TEST(ToonOutlinePass, BackgroundOnlyGivesNoLine) {
    ToonTestPicture picture(nullptr, nullptr, {0, 0, 0}, {0, 0, 0});
    for (QxPixelInfo& info : picture.records) {
        // A centre with alpha 0 cannot start a silhouette, and an empty direct neighbour rules out
        // creases, so the equal depths and zero normals are never judged.
        info.alpha = 0.0f;
        info.coverage = 0.0f;
        info.depth = -1.0f;
    }
    EXPECT_TRUE(findToonLinePoints(picture.target(), QxRenderSettings{}, QxPixelPassSettings{},
                                   toonTestRays())
                    .empty());
}

TEST(ToonOutlinePass, ASilhouetteAroundACoveredBlockAgainstTheBackground) {
    QxMaterial a;
    ToonTestPicture picture(&a, &a, {0, 0, 1}, {0, 0, 1});
    for (int r = 0; r < toonTestHeight; ++r) {
        for (int c = 0; c < toonTestWidth; ++c) {
            // Columns 2 to 5 of rows 2 and 3 stay covered, a block of 4 x 2 = 8 pixels. Being two
            // rows high, it has no inner pixel: each one has an empty pixel directly above or
            // below it.
            if (c < 2 || c > 5 || r < 2 || r > 3) {
                QxPixelInfo& info = picture.records[static_cast<std::size_t>(r * toonTestWidth + c)];
                // The reset must come before the depth is set, or it would overwrite the -1 that
                // marks an empty pixel.
                info = QxPixelInfo{};
                info.depth = -1.0f;
            }
        }
    }
    const auto points = findToonLinePoints(picture.target(), QxRenderSettings{},
                                           QxPixelPassSettings{}, toonTestRays());
    // Every covered pixel touches the background across an edge.
    EXPECT_EQ(points.size(), 8u);
    for (const QxToonLinePoint& p : points)
        EXPECT_EQ(p.kind, QxToonLineKind::silhouette);
}

TEST(ToonOutlinePass, ALonePointIsDroppedAndNeighboursAreKept) {
    const std::vector<QxToonLinePoint> lone = {{3.5, 3.5, 1.0f, QxToonLineKind::silhouette}};
    EXPECT_TRUE(dropIsolatedToonPoints(lone, 8, 8).empty());
    // These points lie in pixels that touch only at a corner, so a diagonal neighbour is enough to
    // keep both.
    const std::vector<QxToonLinePoint> pair = {{3.5, 3.5, 1.0f, QxToonLineKind::silhouette},
                                               {4.5, 4.5, 1.0f, QxToonLineKind::silhouette}};
    EXPECT_EQ(dropIsolatedToonPoints(pair, 8, 8).size(), 2u);
    // Two points in the list do not save each other when their pixels are far apart: what counts
    // is the distance, not the number.
    const std::vector<QxToonLinePoint> apart = {{1.5, 1.5, 1.0f, QxToonLineKind::silhouette},
                                                {6.5, 6.5, 1.0f, QxToonLineKind::silhouette}};
    EXPECT_TRUE(dropIsolatedToonPoints(apart, 8, 8).empty());
}

TEST(ToonOutlinePass, AWidthOneLineIsStrongUnderThePointAndAboutAThirdBeside) {
    ToonTestPicture picture(nullptr, nullptr, {0, 0, 0}, {0, 0, 0});
    // Start from blank records, so that any alpha found afterwards comes from the drawing.
    for (QxPixelInfo& info : picture.records)
        info = QxPixelInfo{};
    QxRenderSettings settings;
    settings.outlineWidth = 1.0f;
    settings.outlineColor = 0;
    // The point lies 0.3 from the centre of pixel (2, 2) at (2.5, 2.5) and 0.7 from that of pixel
    // (2, 1) at (2.5, 1.5). At width 1 the expected alphas are 1 minus the distance, 0.7 and 0.3.
    drawToonLinePoints(picture.target(), settings, {{2.5, 2.2, 1.0f, QxToonLineKind::silhouette}});
    const auto alphaAt = [&](int c, int r) {
        return picture.records[static_cast<std::size_t>(r * toonTestWidth + c)].alpha;
    };
    EXPECT_NEAR(alphaAt(2, 2), 0.7f, 1e-6);
    EXPECT_NEAR(alphaAt(2, 1), 0.3f, 1e-6);
    // A pixel far from the point must keep both its alpha and, as checked below, its grey.
    EXPECT_EQ(alphaAt(5, 5), 0.0f);
    std::uint8_t r = 0, g = 0, b = 0;
    picture.image.getPixel(2, 2, r, g, b);
    EXPECT_NEAR(r, 60, 1); // trunc(0.3 * 200)
    picture.image.getPixel(5, 5, r, g, b);
    EXPECT_EQ(r, 200);
}

} // namespace
