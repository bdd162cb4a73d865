// A scene of one primitive and no hierarchy triangles (the walks skip the
// triangle walk and test the one box alone) finds the same hits, to the bit,
// as the scene of that primitive and its twin (the same figure once more, so
// the same scene box and the same rays), which takes the general walk: of the
// two tied hits the twin's is found, with the same distance, point, normals
// and sample. Its rays allocate nothing.

#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/render/every_kind_scene_shapes.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/support/allocation_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Compares bytes and not values: 0.0 and -0.0 differ here although == calls them equal, and a NaN
// matches a NaN of the same bits. Going coordinate by coordinate keeps anything else a point may
// hold out of the comparison.
bool sameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
}

// The primitives made from the figures.
struct OnePrimitiveScene {
    // Moving the vector leaves the figures where they are, so the primitives are built from
    // objects that stay put for the life of the scene. The bounds have to be known before the
    // scene is built.
    explicit OnePrimitiveScene(std::vector<std::unique_ptr<QxModelFigure>> made)
        : figures(std::move(made)) {
        QxFigureBuildContext context;
        for (const auto& figure : figures)
            buildFigurePrimitives(build, *figure, nullptr, context);
        scene.computeBounds(build.getPrimitives());
        scene.build(renderSceneTestPlainCamera(), false);
    }
    // Runs while the figures still exist, since members are destroyed after this body.
    ~OnePrimitiveScene() { build.undoRestorations(nullptr); }
    OnePrimitiveScene(const OnePrimitiveScene&) = delete;
    OnePrimitiveScene& operator=(const OnePrimitiveScene&) = delete;

    // Declared in order of dependence: the scene refers to the primitives in build, and those come
    // from the figures. Destruction goes the other way round.
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    QxFigureBuildResult build;
    QxRenderScene scene;
};

} // namespace

TEST(RenderSceneOnePrimitive, FindsTheHitsOfTheGeneralWalk) {
    RenderTestMaterial grey{0x00a0a0a0u};
    QxMaterial* material = &grey.material;
    using Make = std::function<QxModelFigure*()>;
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"sphere",
         [&] {
             auto* point = new QxPointFigure({0.3, -0.2, 0.4}, material);
             point->setRadius(0.7f);
             return point;
         }},
        {"segment",
         [&] {
             auto* segment =
                 new QxLineSegmentFigure(Qx3DSegment({-0.8, 0.1, -0.5}, {0.9, -0.3, 0.6}), material);
             segment->setRadius(0.25f);
             return segment;
         }},
        {"height map",
         [&] {
             auto* map = new QxHeightFieldFigure();
             map->setShape(everyKindHeightField());
             map->setMaterial(material);
             return map;
         }},
    };
    // One random stream serves all kinds, so adding a kind in front or changing the number of
    // draws gives the later kinds other rays.
    std::mt19937 random(41u);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    for (const auto& [name, make] : kinds) {
        std::vector<std::unique_ptr<QxModelFigure>> alone, twins;
        alone.emplace_back(make());
        twins.emplace_back(make());
        twins.emplace_back(make());
        const OnePrimitiveScene one(std::move(alone));
        const OnePrimitiveScene two(std::move(twins));
        // These four checks make sure that the two scenes really take different paths. If a figure
        // came to produce two primitives or hierarchy triangles, the comparison would no longer
        // test the single box walk.
        ASSERT_EQ(one.scene.getPrimitives().size(), 1u) << name;
        ASSERT_EQ(two.scene.getPrimitives().size(), 2u) << name;
        ASSERT_EQ(one.scene.getBoxedPrimitiveCount(), 1u) << name;
        ASSERT_TRUE(one.scene.getTriangleHierarchy().getBvh().empty()) << name;
        // The box holds its maxima first and its minima after them, in x, y, z order.
        const double* box = one.scene.sceneBox;
        const Qx3DPoint high(box[0], box[1], box[2]), low(box[3], box[4], box[5]);
        const Qx3DPoint centre = (high + low) * 0.5, half = (high - low) * 0.5;
        int hits = 0, misses = 0;
        std::vector<std::pair<Qx3DPoint, Qx3DPoint>> rays;
        for (int r = 0; r < 3000; ++r) {
            // From outside the box or inside it, at points of the box or
            // grazing its faces and corners, both ray levels.
            const Qx3DPoint target(centre.x + half.x * 1.05 * across(random),
                                   centre.y + half.y * 1.05 * across(random),
                                   centre.z + half.z * 1.05 * across(random));
            // The remainders choose the corner, which is used when r divides by 4. Ray 4 aims at
            // high x, low y, low z, and ray 12 at high x, high y, low z.
            Qx3DPoint corner(r % 2 == 0 ? high.x : low.x, r % 3 == 0 ? high.y : low.y,
                             r % 5 == 0 ? high.z : low.z);
            const Qx3DPoint aim = r % 4 == 0 ? corner : target;
            // Each seventh ray starts inside, on the box's diagonal within 0.3 of the half size
            // from the centre. The others start in a cube that grows with the box, where the added
            // 1 keeps some distance even for a very small one.
            const Qx3DPoint eye = r % 7 == 0 ? centre + half * (0.3 * across(random))
                                             : centre + Qx3DPoint(across(random), across(random),
                                                                  across(random)) *
                                                            (4.0 * (half.length() + 1.0));
            // Equal points give no direction to normalize. The ray is left out of the list for the
            // allocation check as well.
            if ((aim - eye).length() == 0.0)
                continue;
            const Qx3DPoint direction = (aim - eye).normalized();
            const int level = r % 2;
            rays.push_back({eye, direction});
            const RenderSceneTestFullHit a =
                renderSceneTestFullNearest(one.scene, eye, direction, level);
            const RenderSceneTestFullHit b =
                renderSceneTestFullNearest(two.scene, eye, direction, level);
            // Stops the test on a disagreement, since the comparisons below need a hit in both
            // scenes.
            ASSERT_EQ(a.primitive != nullptr, b.primitive != nullptr) << name << " ray " << r;
            if (a.primitive == nullptr) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_EQ(b.primitive, two.scene.getPrimitives()[1]) << name << " ray " << r;
            EXPECT_TRUE(sameBits(a.point, b.point)) << name << " ray " << r;
            EXPECT_TRUE(sameBits(a.shading, b.shading)) << name << " ray " << r;
            EXPECT_TRUE(sameBits(a.geometric, b.geometric)) << name << " ray " << r;
            // The pointers can be compared because all figures of both scenes share the one
            // material.
            EXPECT_EQ(a.material, b.material) << name << " ray " << r;
            EXPECT_EQ(a.sample.opacity, b.sample.opacity) << name << " ray " << r;
            EXPECT_EQ(std::memcmp(a.sample.diffuse, b.sample.diffuse, sizeof a.sample.diffuse), 0)
                << name << " ray " << r;
        }
        // Without a working probe a largest allocation of 0 would prove nothing.
        ASSERT_TRUE(LargestAllocationProbe::available());
        {
            const LargestAllocationProbe probe;
            int found = 0;
            // The rays were stored beforehand so that nothing but the queries runs under the
            // probe. The level follows the number of hits so far and changes after each hit, which
            // brings in both levels.
            for (const auto& [eye, direction] : rays)
                if (renderSceneTestFullNearest(one.scene, eye, direction, found % 2).primitive)
                    ++found;
            EXPECT_EQ(probe.largest(), 0u) << name;
            EXPECT_GT(found, 300) << name;
        }
        // At least a tenth of the 3000 rays must hit and a tenth must miss, or the agreement above
        // would say little about one of the two outcomes.
        EXPECT_GT(hits, 300) << name;
        EXPECT_GT(misses, 300) << name;
    }
}
