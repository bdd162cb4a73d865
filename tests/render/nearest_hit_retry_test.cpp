// The nearest-hit search takes a plain triangle of the triangle hierarchy on
// its geometry and completes its hit once, after the walk. On the last ray
// level a completion below the opacity limit sends the search on a second
// walk that asks every candidate. A render never gets there: the search
// takes a plain triangle only when its material's sample is opaque, and the
// completion copies that same sample, which nothing changes while a walk
// runs. A cross-material entry that does change it is what reaches the
// second walk here: a nearer triangle's, which clears the plain triangle's
// sample and reports a hole. The search must then find what it finds
// without taking anything on its geometry: the triangle behind (of the
// hierarchy, or a primitive filed by its box), with the full hit it gives on
// its own (every output to the bit), for mesh triangles and triangle
// figures, whatever order the scene holds them in.
// How often the entry is called tells whether the second walk ran (the
// nearer triangle is asked once a walk).

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The sample the clearing entry clears, and how often it was called. The
// tests run on one thread.
QxSurfaceSample*& clearedSample() {
    static QxSurfaceSample* sample = nullptr;
    return sample;
}
int& clearingCalls() {
    static int calls = 0;
    return calls;
}
void clearingHole(QxCrossMaterialRecord* record) {
    ++clearingCalls();
    clearedSample()->opacity = 0.2;
    record->hole = 1;
}

bool retrySameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void retryExpectSameBits(const Qx3DPoint& a, const Qx3DPoint& b, const char* what) {
    EXPECT_TRUE(retrySameBits(a.x, b.x) && retrySameBits(a.y, b.y) && retrySameBits(a.z, b.z))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

void expectSameFullHit(const RenderSceneTestFullHit& a, const RenderSceneTestFullHit& b) {
    EXPECT_EQ(a.primitive, b.primitive);
    retryExpectSameBits(a.point, b.point, "point");
    retryExpectSameBits(a.shading, b.shading, "shading normal");
    retryExpectSameBits(a.geometric, b.geometric, "geometric normal");
    EXPECT_EQ(a.material, b.material);
    EXPECT_TRUE(retrySameBits(a.sample.opacity, b.sample.opacity));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.sample.diffuse[k]),
                  std::bit_cast<std::uint32_t>(b.sample.diffuse[k]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.sample.ambient[k]),
                  std::bit_cast<std::uint32_t>(b.sample.ambient[k]));
    }
}

// Three equal triangles one above the other along the ray: the clearing one
// nearest, the plain one it clears, and a plain one behind.
struct RetryWorld {
    RenderTestMaterial clearing{0x00804020u};
    RenderTestMaterial cleared{0x00a0a0a0u};
    RenderTestMaterial behind{0x00406080u};
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> meshes;
    std::vector<std::unique_ptr<QxTriangleFigure>> figures;
    std::vector<std::unique_ptr<QxRayPrimitive>> owned;

    RetryWorld() {
        clearing.addBinding(1).getCrossMaterial = toPluginEntryPoint(&clearingHole);
        clearedSample() = &cleared.sample;
    }
    ~RetryWorld() { clearedSample() = nullptr; }
    RetryWorld(const RetryWorld&) = delete;
    RetryWorld& operator=(const RetryWorld&) = delete;

    QxRayPrimitive* add(bool figure, double z, QxMaterial& material) {
        const Qx3DPoint a(-1, -1, z), b(1, -1, z), c(0, 1, z);
        if (figure) {
            figures.push_back(std::make_unique<QxTriangleFigure>(Qx3DTriangle(a, b, c), &material));
            owned.push_back(std::make_unique<QxTriangleRayPrimitive>(*figures.back()));
        } else {
            auto* shape = new QxTriangleMeshShape();
            std::vector<bool> accepted;
            shape->build(accepted, {a, b, c}, {0}, {1}, {2});
            meshes.push_back(std::make_unique<QxTriangleMeshFigure>());
            meshes.back()->setShape(shape);
            meshes.back()->setMaterial(&material);
            owned.push_back(std::make_unique<QxTriangleMeshRayPrimitive>(*meshes.back(), 0));
        }
        return owned.back().get();
    }
};

struct RetryCase {
    const char* name;
    bool figures;     // triangle figures, else mesh triangles
    bool boxedBehind; // the triangle behind filed by its box
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class NearestHitRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(NearestHitRetry, TheSecondWalkFindsWhatAskingEveryCandidateFinds) {
    const bool figures = GetParam().figures;
    const bool boxedBehind = GetParam().boxedBehind;
    const bool savedAvx2 = QxTriangleBvh::usesAvx2();
    int retried = 0;
    // The ray down from above and up from below, the triangles' order along
    // it the same.
    for (const double side : {1.0, -1.0}) {
        RetryWorld w;
        QxRayPrimitive* const nearest = w.add(figures, 0.5 * side, w.clearing.material);
        QxRayPrimitive* const plain = w.add(figures, 0.0, w.cleared.material);
        RenderSceneTestTriangle boxed(Qx3DPoint(-1, -1, -0.5 * side), Qx3DPoint(1, -1, -0.5 * side),
                                      Qx3DPoint(0, 1, -0.5 * side));
        QxRayPrimitive* const back =
            boxedBehind ? &boxed : w.add(figures, -0.5 * side, w.behind.material);
        const Qx3DPoint origin(0.125, 0.25, 2.0 * side), direction(0.0, 0.0, -side);
        std::array<QxRayPrimitive*, 3> list = {nearest, plain, back};
        std::sort(list.begin(), list.end());
        do {
            QxRenderScene scene;
            const std::vector<QxRayPrimitive*> held(list.begin(), list.end());
            scene.computeBounds(held);
            scene.build(renderSceneTestPlainCamera(), false);
            ASSERT_EQ(scene.getTriangleHierarchy().getCount(), boxedBehind ? 2u : 3u);
            ASSERT_EQ(scene.getTracedMaxRayLevel(), 1);
            for (const bool avx2 : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "side " << side << (avx2 ? ", AVX2" : ", SSE2") << ", order "
                             << (held[0] == nearest ? 0
                                 : held[0] == plain ? 1
                                                    : 2)
                             << (held[1] == nearest ? 0
                                 : held[1] == plain ? 1
                                                    : 2)
                             << (held[2] == nearest ? 0
                                 : held[2] == plain ? 1
                                                    : 2));
                QxTriangleBvh::useAvx2(avx2);
                w.cleared.refresh();
                ASSERT_EQ(w.cleared.sample.opacity, 1.0);
                clearingCalls() = 0;
                const RenderSceneTestFullHit first =
                    renderSceneTestFullNearest(scene, origin, direction, 1);
                // Once a walk: twice when the plain triangle was taken on its
                // geometry before the clearing one was asked.
                ASSERT_GE(clearingCalls(), 1);
                ASSERT_LE(clearingCalls(), 2);
                retried += clearingCalls() == 2 ? 1 : 0;
                EXPECT_EQ(w.cleared.sample.opacity, 0.2);

                // Every primitive asked in turn: the one behind is the only hit.
                std::vector<double> ts;
                renderSceneTestEveryNearest(held, origin, direction, 1, ts);
                for (std::size_t k = 0; k < held.size(); ++k)
                    EXPECT_EQ(ts[k] >= 0.0, held[k] == back);
                ASSERT_EQ(first.primitive, back);
                // Its full hit is its own.
                QxSurfaceSample own;
                QxRayHit ownHit(own);
                ASSERT_TRUE(back->intersect({origin, direction}, ownHit));
                EXPECT_EQ(first.material, ownHit.material);
                EXPECT_TRUE(retrySameBits(first.sample.opacity, own.opacity));
                retryExpectSameBits(first.geometric, ownHit.geometricNormal,
                                    "own geometric normal");
                retryExpectSameBits(first.shading, ownHit.shadingNormal, "own shading normal");

                // The same search now, the plain triangle's sample no longer
                // opaque (so not taken on its geometry): one walk, the same
                // answer to the bit.
                clearingCalls() = 0;
                const RenderSceneTestFullHit again =
                    renderSceneTestFullNearest(scene, origin, direction, 1);
                EXPECT_EQ(clearingCalls(), 1);
                expectSameFullHit(first, again);
            }
        } while (std::next_permutation(list.begin(), list.end()));
    }
    QxTriangleBvh::useAvx2(savedAvx2);
    // Some order reached the second walk.
    EXPECT_GT(retried, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NearestHitRetry,
                         ::testing::Values(RetryCase{"MeshTriangles", false, false},
                                           RetryCase{"TriangleFigures", true, false},
                                           RetryCase{"MeshTrianglesBeforeABoxedOne", false, true},
                                           RetryCase{"TriangleFiguresBeforeABoxedOne", true, true}),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                             return info.param.name;
                         });

} // namespace
