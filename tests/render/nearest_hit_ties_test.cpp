// Two triangles of the render scene's triangle hierarchy hit at exactly the
// same t: the nearest hit is the one of lower scene index, whatever order
// the primitives came in (and so whatever the tree's layout and the order
// its walk took), with either box test of the walk. A triangle figure (which
// the triangle hierarchy holds) tied with a primitive filed by its box: the
// one of higher scene index.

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
#include <memory>
#include <random>
#include <vector>

namespace {

struct TieCase {
    const char* name;
    std::array<Qx3DPoint, 3> first, second;
    Qx3DPoint origin, direction;
};

void PrintTo(const TieCase& c, std::ostream* os) {
    *os << c.name;
}

// Figures of one triangle each (a mesh would merge coincident ones), and
// small triangles below the tie, hit later or not at all.
struct TieWorld {
    RenderTestMaterial look;
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    std::vector<std::unique_ptr<QxRayPrimitive>> owned;
    QxRayPrimitive* tied[2] = {nullptr, nullptr};

    QxRayPrimitive* add(const std::array<Qx3DPoint, 3>& corners) {
        auto* shape = new QxTriangleMeshShape();
        std::vector<bool> accepted;
        shape->build(accepted, {corners[0], corners[1], corners[2]}, {0}, {1}, {2});
        figures.push_back(std::make_unique<QxTriangleMeshFigure>());
        figures.back()->setShape(shape);
        figures.back()->setMaterial(&look.material);
        owned.push_back(std::make_unique<QxTriangleMeshRayPrimitive>(*figures.back(), 0));
        return owned.back().get();
    }
};

class NearestHitTies : public ::testing::TestWithParam<TieCase> {};

TEST_P(NearestHitTies, TheLowerSceneIndexWins) {
    const TieCase& c = GetParam();
    TieWorld w;
    w.tied[0] = w.add(c.first);
    w.tied[1] = w.add(c.second);
    std::mt19937 random(3u);
    std::uniform_real_distribution<double> across(-1.0, 1.0), below(-1.5, -0.2),
        corner(-0.05, 0.05);
    for (int i = 0; i < 400; ++i) {
        const Qx3DPoint at(across(random), across(random), below(random));
        w.add({at, at + Qx3DPoint(corner(random), corner(random), corner(random)),
               at + Qx3DPoint(corner(random), corner(random), corner(random))});
    }
    // Both triangles hit the ray at the same t, or the case tests nothing.
    double t[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        QxSurfaceSample sample;
        QxRayHit hit(sample);
        ASSERT_TRUE(w.tied[k]->intersect({c.origin, c.direction}, hit));
        t[k] = hit.t;
    }
    ASSERT_EQ(t[0], t[1]);

    const bool saved = QxTriangleBvh::usesAvx2();
    int firstWins = 0, secondWins = 0;
    for (unsigned order = 0; order < 12; ++order) {
        std::vector<QxRayPrimitive*> list;
        for (const auto& p : w.owned)
            list.push_back(p.get());
        std::mt19937 shuffle(order);
        std::shuffle(list.begin(), list.end(), shuffle);
        QxRenderScene scene;
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
        const auto& primitives = scene.getPrimitives();
        const auto index = [&](const QxRayPrimitive* p) {
            return std::find(primitives.begin(), primitives.end(), p) - primitives.begin();
        };
        const QxRayPrimitive* lower =
            index(w.tied[0]) < index(w.tied[1]) ? w.tied[0] : w.tied[1];
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            const RenderSceneTestHit hit = renderSceneTestNearest(scene, c.origin, c.direction);
            EXPECT_EQ(hit.primitive, lower) << "order " << order << (avx2 ? ", AVX2" : ", SSE2");
        }
        (lower == w.tied[0] ? firstWins : secondWins) += 1;
    }
    QxTriangleBvh::useAvx2(saved);
    // Both took the lower index in some order.
    EXPECT_GT(firstWins, 0);
    EXPECT_GT(secondWins, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, NearestHitTies,
    ::testing::Values(
        TieCase{"coincident",
                {Qx3DPoint(-1, -1, 0), Qx3DPoint(1, -1, 0), Qx3DPoint(0, 1, 0)},
                {Qx3DPoint(-1, -1, 0), Qx3DPoint(1, -1, 0), Qx3DPoint(0, 1, 0)},
                Qx3DPoint(0.125, 0.25, 1),
                Qx3DPoint(0, 0, -1)},
        TieCase{"coincidentCornersTurned",
                {Qx3DPoint(-1, -1, 0), Qx3DPoint(1, -1, 0), Qx3DPoint(0, 1, 0)},
                {Qx3DPoint(0, 1, 0), Qx3DPoint(-1, -1, 0), Qx3DPoint(1, -1, 0)},
                Qx3DPoint(-0.25, -0.5, 1),
                Qx3DPoint(0, 0, -1)},
        TieCase{"sharedEdge",
                {Qx3DPoint(0, -1, 0), Qx3DPoint(0, 1, 0), Qx3DPoint(-1, 0, 0)},
                {Qx3DPoint(0, 1, 0), Qx3DPoint(0, -1, 0), Qx3DPoint(1, 0, 0)},
                Qx3DPoint(0, 0.25, 1),
                Qx3DPoint(0, 0, -1)}),
    [](const ::testing::TestParamInfo<TieCase>& info) { return info.param.name; });

TEST(NearestHitFigureTies, TheHigherSceneIndexWinsOverABoxedPrimitive) {
    // Integer corners in the plane z = 0 and a ray along -z: both tests give
    // the same t to the bit (the normal's length cancels exactly).
    const Qx3DPoint a(-1, -1, 0), b(1, -1, 0), c(0, 1, 0);
    RenderTestMaterial look;
    QxTriangleFigure figure(Qx3DTriangle(a, b, c), &look.material);
    QxTriangleRayPrimitive figureTriangle(figure);
    RenderSceneTestTriangle boxed(a, b, c);
    const Qx3DPoint origin(0.125, -0.25, 1), direction(0, 0, -1);
    double t[2] = {0.0, 0.0};
    const QxRayPrimitive* tied[2] = {&figureTriangle, &boxed};
    for (int k = 0; k < 2; ++k) {
        QxSurfaceSample sample;
        QxRayHit hit(sample);
        ASSERT_TRUE(tied[k]->intersect({origin, direction}, hit));
        t[k] = hit.t;
    }
    ASSERT_EQ(t[0], t[1]);

    for (const bool figureFirst : {true, false}) {
        std::vector<QxRayPrimitive*> list = {&figureTriangle, &boxed};
        if (!figureFirst)
            std::swap(list[0], list[1]);
        QxRenderScene scene;
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
        const auto& primitives = scene.getPrimitives();
        const auto index = [&](const QxRayPrimitive* p) {
            return static_cast<std::size_t>(std::find(primitives.begin(), primitives.end(), p) -
                                            primitives.begin());
        };
        ASSERT_TRUE(scene.getTriangleHierarchy().holdsFigure(index(&figureTriangle)));
        ASSERT_FALSE(scene.getTriangleHierarchy().contains(index(&boxed)));
        const QxRayPrimitive* higher = index(&figureTriangle) > index(&boxed) ? tied[0] : tied[1];
        const RenderSceneTestHit hit = renderSceneTestNearest(scene, origin, direction);
        EXPECT_EQ(hit.primitive, higher) << (figureFirst ? "figure first" : "figure second");
    }
}

} // namespace
