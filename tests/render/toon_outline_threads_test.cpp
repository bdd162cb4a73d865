// The toon outline pass splits its work into bands of rows: the points it
// finds and the image and records it draws must not depend on the number of
// threads. A small perspective scene of spheres on a plane gives every kind
// of line (silhouettes, material boundaries, depth and normal creases), also
// inside a rectangle smaller than the image.

#include "document/QxRenderSettings.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxPointerSet.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxToonOutlinePass.h"
#include "render/engine/QxPixelInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// 70 rows cannot be shared evenly among 3 or 8 threads, so those runs cannot all work on bands of
// equal height.
constexpr int toonThreadsWidth = 90;
constexpr int toonThreadsHeight = 70;

// The records and the toon set hold pointers to the materials in this same object, so a copy of
// the scene would still point into the old one. The test keeps one const scene for all its cases.
struct ToonThreadsScene {
    QxCamera camera;
    QxMaterial ground{u"地"};
    QxMaterial ball{u"球"};
    QxMaterial grouped{u"組"};
    QxPointerSet toonSet;
    std::vector<QxPixelInfo> records;
    std::array<Qx3DSegment, 4> areaRays;

    ToonThreadsScene() {
        camera.setViewportSize(toonThreadsWidth, toonThreadsHeight);
        camera.setViewRangeBySphere({0, 0, 0}, 5.0, true);
        const Qx3DPoint eye(0, -9, 7);
        camera.setEyePointAndDirection(eye, Qx3DPoint(0, 0, 0) - eye, {0, 0, 1});
        camera.setViewportSize(toonThreadsWidth, toonThreadsHeight);
        toonSet.insert(&grouped);
        records.resize(static_cast<std::size_t>(toonThreadsWidth) * toonThreadsHeight);
        for (int r = 0; r < toonThreadsHeight; ++r)
            for (int c = 0; c < toonThreadsWidth; ++c)
                trace(c, r);
        // Screen y runs against the record rows (trace() flips it), so the first two corners
        // border the last row of records, not the first.
        const std::array<Qx3DSegment, 4> corners = {
            camera.getScreenLine(0, 0), camera.getScreenLine(toonThreadsWidth, 0),
            camera.getScreenLine(0, toonThreadsHeight),
            camera.getScreenLine(toonThreadsWidth, toonThreadsHeight)};
        areaRays = makeImageAreaRays(corners, 0, 0, toonThreadsWidth, toonThreadsHeight);
    }

    // Nearest hit of the pixel's ray; the rim of each sphere is partly
    // covered so material cells and sub-pixel positions occur.
    void trace(int c, int r) {
        // The ray goes through the pixel's centre, with the row flipped: row 0 gives y 69.5 and
        // row 69 gives y 0.5.
        const Qx3DSegment line = camera.getScreenLine(c + 0.5, toonThreadsHeight - 1 - r + 0.5);
        const Qx3DPoint o = line.getStart();
        const Qx3DPoint d = line.getDirection().normalized();
        double best = 1e30, cover = 1.0;
        Qx3DPoint normal;
        QxMaterial* material = nullptr;
        if (d.z < 0.0) {
            const double t = -o.z / d.z;
            const Qx3DPoint p = o + d * t;
            if (std::fabs(p.x) < 4.0 && std::fabs(p.y) < 4.0) {
                best = t;
                normal = {0, 0, 1};
                material = &ground;
            }
        }
        // Nine spheres wind outward and upward: the first lies 0.78 from the z axis at height 0.4,
        // the last 2.444 at height 1.2. The first, with radius 0.45, dips 0.05 into the plane,
        // while the last, with radius 0.55, floats 0.65 above it.
        for (int i = 0; i < 9; ++i) {
            const double a = i * 0.7;
            const Qx3DPoint centre(2.6 * std::cos(a) * (0.3 + 0.08 * i),
                                   2.6 * std::sin(a) * (0.3 + 0.08 * i), 0.4 + 0.1 * i);
            const double radius = 0.45 + 0.05 * (i % 3);
            const Qx3DPoint m = o - centre;
            // Half of the usual linear term. With it disc is the squared half chord inside the
            // sphere, and a negative value means a miss.
            const double b = Qx3DPoint::dot(m, d);
            const double disc = b * b - (Qx3DPoint::dot(m, m) - radius * radius);
            if (disc < 0.0)
                continue;
            const double t = -b - std::sqrt(disc);
            if (t > 0.0 && t < best) {
                best = t;
                normal = (o + d * t - centre).normalized();
                // Every third sphere shares the ground's material, so between it and the plane
                // only depth and normal change, not the material.
                material = i % 3 == 0 ? &ball : (i % 3 == 1 ? &grouped : &ground);
                // Coverage falls toward the rim: a half chord of 0.1 gives 0.4, and from 0.25 on
                // it is 1. Set together with best, it belongs to the nearest hit so far.
                cover = std::min(1.0, 4.0 * std::sqrt(disc));
            }
        }
        QxPixelInfo& info = records[static_cast<std::size_t>(r) * toonThreadsWidth + c];
        if (material == nullptr) {
            // A negative depth marks a ray that hit nothing; the other fields stay as resize()
            // made them.
            info.depth = info.secondDepth = -1.0f;
            return;
        }
        info.alpha = static_cast<float>(cover);
        info.coverage = static_cast<float>(cover);
        info.depth = static_cast<float>(best);
        // The second depth lies 0, 1 or 2 percent behind the first, changing along the diagonals:
        // pixel (4, 4) gets 8 % 3 = 2, so 1.02 times the depth.
        info.secondDepth = static_cast<float>(best * (1.0 + 0.01 * ((c + r) % 3)));
        info.material = material;
        info.normal[0] = static_cast<float>(normal.x);
        info.normal[1] = static_cast<float>(normal.y);
        info.normal[2] = static_cast<float>(normal.z);
    }
};

// Right and bottom are exclusive: the one-row case runs from 33 to 34.
struct ToonThreadsCase {
    const char* name;
    int left, top, right, bottom;
    bool toonSet;
};

const ToonThreadsCase toonThreadsCases[] = {
    {"whole image", 0, 0, toonThreadsWidth, toonThreadsHeight, false},
    {"inner rectangle", 7, 5, 71, 58, false},
    {"whole image, toon set", 0, 0, toonThreadsWidth, toonThreadsHeight, true},
    {"one row", 10, 33, 80, 34, true},
};

TEST(ToonOutlineThreads, PointsImageAndRecordsAreTheSameForOneAndManyThreads) {
    const ToonThreadsScene scene;
    QxRenderSettings settings;
    settings.toonRendering = true;
    settings.depthLineStartThreshold = 0.5f;
    settings.depthLineMaxThreshold = 3.0f;
    settings.depthLineIndicate = true;
    settings.depthLineWidth = 3.0f;
    settings.normalLineIndicate = true;
    settings.normalLineColor = 0x204080;
    for (const ToonThreadsCase& tc : toonThreadsCases) {
        SCOPED_TRACE(tc.name);
        QxPixelPassSettings identity;
        if (tc.toonSet) {
            identity.toonMaterials = &scene.toonSet;
            identity.toonRepresentative = &scene.ball;
        }
        struct Result {
            std::vector<QxToonLinePoint> points;
            QxImageBuffer image{toonThreadsWidth, toonThreadsHeight};
            std::vector<QxPixelInfo> records;
        };
        // Each run starts from its own copy of the records and a freshly filled image, because the
        // pass writes to both and one run must not feed the next.
        const auto runWith = [&](int threads) {
            Result out;
            out.records = scene.records;
            out.image.fillRect(0, 0, toonThreadsWidth - 1, toonThreadsHeight - 1, 180, 190, 200);
            QxToonOutlineTarget target;
            target.image = &out.image;
            target.records = out.records.data();
            target.width = toonThreadsWidth;
            target.height = toonThreadsHeight;
            target.left = tc.left;
            target.top = tc.top;
            target.right = tc.right;
            target.bottom = tc.bottom;
            // Points are looked for before the pass runs, since the pass changes the alphas in the
            // same records and would give the finder other input.
            out.points = findToonLinePoints(target, settings, identity, scene.areaRays, threads);
            runToonOutlinePass(target, settings, identity, scene.areaRays, threads);
            return out;
        };
        const Result one = runWith(1);
        // Drawing order joins the bands per kind: material points first,
        // then silhouettes, depth and normal points.
        const auto rank = [](QxToonLineKind kind) {
            constexpr int ranks[] = {1, 0, 2, 3};
            return ranks[static_cast<int>(kind)];
        };
        bool kinds[4] = {};
        for (std::size_t i = 0; i < one.points.size(); ++i) {
            kinds[static_cast<int>(one.points[i].kind)] = true;
            if (i > 0) {
                ASSERT_LE(rank(one.points[i - 1].kind), rank(one.points[i].kind)) << i;
            }
        }
        // One row is too thin to promise a line of each kind, so this check is left to the taller
        // rectangles.
        if (tc.bottom - tc.top > 1) {
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(kinds[k]) << "no line of kind " << k;
        }
        for (const int threads : {2, 3, 8}) {
            const Result many = runWith(threads);
            // Stops here on a difference, because the byte comparison below reads as many points
            // from both vectors.
            ASSERT_EQ(many.points.size(), one.points.size()) << threads;
            // Comparing bytes asks for the same order and exact values, not just the same set of
            // points.
            EXPECT_EQ(std::memcmp(many.points.data(), one.points.data(),
                                  one.points.size() * sizeof(QxToonLinePoint)),
                      0)
                << threads;
            EXPECT_EQ(std::memcmp(many.image.pixels(), one.image.pixels(),
                                  static_cast<std::size_t>(one.image.stride()) * toonThreadsHeight),
                      0)
                << threads;
            // The pass writes only the records' alpha.
            for (std::size_t k = 0; k < one.records.size(); ++k)
                ASSERT_EQ(many.records[k].alpha, one.records[k].alpha) << threads << ' ' << k;
        }
    }
}

} // namespace
