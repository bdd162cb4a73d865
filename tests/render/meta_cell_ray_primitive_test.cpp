/*
 * Casts view and shadow rays at metaballs that have been cut into grid cells, and checks what the
 * per-cell ray primitives report. Most tests build a scene whose balls share one centre, so the
 * blend ratio at the hit is simply the ratio of the ball weights. The scene polygonizes its field,
 * makes one list of cell primitives and asks them all for the nearest hit. The context returned
 * with that hit carries the contributing figures and weights, and goes back into the shading call
 * of the same cell.
 */
#include "figures/basic/QxPointFigure.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "render/primitives/QxMetaCellRayPrimitive.h"
#include "interfaces/QxPluginRecords.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The margin scales with each axis of the voxel: sizes 1, 2 and 4 grow by 0.15, 0.3 and 0.6 on
// both sides, so y runs from -0.3 to 2.3.
TEST(QxMetaCellRayPrimitive, BoxIsTheCellGrownByFifteenHundredths) {
    QxMetaSurface field(10, 10, 10, 0, 0, 0);
    ASSERT_TRUE(field.setVoxelSize(1, 2, 4));
    const QxMetaCell cell(0, 0, 0);
    const QxMetaCellRayPrimitive primitive(field, cell);
    double box[6];
    primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The three upper bounds come first, then the three lower ones.
    const double expected[6] = {1.15, 2.3, 4.6, -0.15, -0.3, -0.6};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(box[k], expected[k], 1e-12) << k;
    }
    EXPECT_EQ(primitive.getMaterial(), noSingleMaterial());
    EXPECT_TRUE(primitive.castsShadow());
    EXPECT_FALSE(primitive.hasMultipleHits());
    EXPECT_FALSE(primitive.hasVolumeEffect());
    QxMetaCellRayPrimitive moved(field, cell);
    EXPECT_TRUE(moved.transform(Qx3DTMatrix()));
}

// No element is inserted and polygonize() is not called, so there are no cells to wrap.
TEST(QxMetaCellRayPrimitive, AnEmptyFieldMakesNoPrimitive) {
    QxMetaSurface field(1, 1, 1, 0, 0, 0);
    std::vector<QxRayPrimitivePtr> out;
    appendMetaCellPrimitives(field, nullptr, out);
    EXPECT_TRUE(out.empty());
}

// A field of co-centred balls (one per weight), each owned by its own figure
// with its own material, polygonized on a quarter grid; and the primitives of
// its cells. Co-centred balls share their surface and contribute in the
// ratio of their weights everywhere on it.
struct MetaCellBlendScene {
    // Needs at least as many colours as weights, since colors[i] is read without a check. Elements
    // are held through unique_ptr so that the raw pointers between figures, materials, balls and
    // the index stay valid while the vectors grow.
    explicit MetaCellBlendScene(const std::vector<double>& weights,
                                const std::vector<std::uint32_t>& colors)
        : field(5, 5, 5, -5, -5, -5) {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function in a way
        // a constructor does not allow.
        EXPECT_TRUE(field.setVoxelSize(0.25, 0.25, 0.25));
        for (std::size_t i = 0; i < weights.size(); ++i) {
            looks.push_back(std::make_unique<RenderTestMaterial>(colors[i]));
            owners.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(0, 0, 0)));
            owners.back()->setMaterial(&looks.back()->material);
            balls.push_back(std::make_unique<MetaTestBall>(0.0, 0.0, 0.0, 2.0, weights[i]));
            balls.back()->owner = owners.back().get();
            double b[6];
            balls.back()->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
            EXPECT_TRUE(field.getElementIndex().insert(
                QxFloatBox{float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]),
                           float(b[5])},
                balls.back().get()));
        }
        // Must follow the last insertion, and the primitives must follow this call, because they
        // are made from the field's polygonized cells.
        field.polygonize();
        appendMetaCellPrimitives(field, nullptr, cells);
    }
    // Shares one material between the figures (after construction).
    void shareMaterial(std::size_t from, std::size_t to) {
        // Only the figure's material pointer changes; the field and the cell primitives are kept.
        // The next cast sees the change.
        owners[to]->setMaterial(&looks[from]->material);
    }

    // The nearest view hit down the z axis (slightly off the cell corners),
    // with its context.
    bool castDown(RenderViewHit& out, std::unique_ptr<QxHitContext>& context,
                  const QxRayPrimitive** which = nullptr) const {
        // Grid planes lie at multiples of 0.25 (-5 + 20 * 0.25 = 0), so x = 0.05 and y = 0.07 fall
        // strictly inside one column of cells.
        const Qx3DPoint origin(0.05, 0.07, 4);
        const Qx3DPoint direction(0, 0, -1);
        bool found = false;
        for (const QxRayPrimitivePtr& cell : cells) {
            RenderViewHit hit;
            // Built on hit.sample, which is why the sample is the one result not copied back
            // below.
            QxRayHit values(hit.sample);
            values.t = hit.t;
            hit.hit = cell->intersect({origin, direction}, values);
            hit.t = values.t;
            hit.shadingNormal = values.shadingNormal;
            hit.geometricNormal = values.geometricNormal;
            hit.material = values.material;
            // Each cell gets a fresh hit and context. The context is taken out here so that the
            // nearest cell's one can be handed on; if no cell is hit, out and context keep their
            // former contents.
            std::unique_ptr<QxHitContext> hitContext = std::move(values.context);
            if (hit.hit && (!found || hit.t < out.t)) {
                out = hit;
                context = std::move(hitContext);
                found = true;
                // A borrowed pointer into cells, valid as long as the scene lives.
                if (which != nullptr) {
                    *which = cell.get();
                }
            }
        }
        return found;
    }
    // The nearest shadow crossing down the z axis.
    bool shadowDown(RenderShadowHit& out) const {
        bool found = false;
        for (const QxRayPrimitivePtr& cell : cells) {
            // With a direction of length 8, t = 1 lies at z = -4, on the far side of the ball.
            const RenderShadowHit hit = castShadowRay(*cell, {0.05, 0.07, 4}, {0, 0, -8});
            if (hit.hit && (!found || hit.t < out.t)) {
                out = hit;
                found = true;
            }
        }
        return found;
    }

    // The field's index holds raw pointers to the balls. Members are destroyed in reverse order,
    // so the primitives go first and the field last.
    QxMetaSurface field;
    std::vector<std::unique_ptr<RenderTestMaterial>> looks;
    std::vector<std::unique_ptr<QxPointFigure>> owners;
    std::vector<std::unique_ptr<MetaTestBall>> balls;
    std::vector<QxRayPrimitivePtr> cells;
};

TEST(QxMetaCellRayPrimitive, OneContributingFigureActsAsItsOwnMaterial) {
    MetaCellBlendScene scene({1.0}, {0x000000FFu});
    ASSERT_FALSE(scene.cells.empty());
    // A count of 0 lets the hole be consulted without refusing, so the hit below stands while the
    // call is still recorded.
    addRenderHoleBinding(*scene.looks[0], 0);
    RenderViewHit hit;
    std::unique_ptr<QxHitContext> context;
    ASSERT_TRUE(scene.castDown(hit, context));
    // The direction has unit length, so 4 - t is the height of the hit: about 0.908, or t near
    // 3.092. The tolerance leaves room for the polygonized surface.
    EXPECT_NEAR(4.0 - hit.t, 2.0 * 0.454202018947407, 1e-2);
    EXPECT_EQ(hit.material, &scene.looks[0]->material);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[0], scene.looks[0]->sample.diffuse[0]);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[2], 0.0f);
    EXPECT_FALSE(renderHoleCalls().empty());
    EXPECT_NE(dynamic_cast<const QxMetaCellHitContext*>(context.get()), nullptr);
    // Its hole refuses the hit (in every cell that finds it).
    renderHolesLeft() = 1000;
    EXPECT_FALSE(scene.castDown(hit, context));
}

TEST(QxMetaCellRayPrimitive, TwoColoursBlendByWeightAndTheHeavierNamesTheMaterial) {
    MetaCellBlendScene scene({0.6, 0.4}, {0x000000FFu, 0x00FF0000u});
    RenderViewHit hit;
    std::unique_ptr<QxHitContext> context;
    ASSERT_TRUE(scene.castDown(hit, context));
    const float full = scene.looks[0]->sample.diffuse[0];
    EXPECT_NEAR(hit.sample.diffuse[0], 0.6 * full, 1e-5);
    EXPECT_NEAR(hit.sample.diffuse[2], 0.4 * full, 1e-5);
    EXPECT_NEAR(hit.sample.diffuse[1], 0.0, 1e-7);
    EXPECT_EQ(hit.material, &scene.looks[0]->material);
    const auto* blend = dynamic_cast<const QxMetaCellHitContext*>(context.get());
    ASSERT_NE(blend, nullptr);
    ASSERT_EQ(blend->weights.size(), 2u);
    // The order of figures in the context is not assumed; the entry is found by its owner.
    const std::size_t red = blend->figures[0] == scene.owners[0].get() ? 0 : 1;
    EXPECT_EQ(blend->figures[red], scene.owners[0].get());
    // Weights are divided by their sum because the ratio, not their absolute size, is what the
    // scene fixes.
    EXPECT_NEAR(blend->weights[red] / (blend->weights[0] + blend->weights[1]), 0.6, 1e-9);
}

TEST(QxMetaCellRayPrimitive, AHoleRefusesTheHitOnlyAboveHalfTheWeight) {
    struct Case {
        double holeWeight;
        double otherWeight;
        bool stands;
    };
    // The middle case pins the limit: at exactly half the weight the hit still stands.
    for (const Case c : {Case{0.6, 0.4, false}, Case{0.5, 0.5, true}, Case{0.4, 0.6, true}}) {
        SCOPED_TRACE(c.holeWeight);
        MetaCellBlendScene scene({c.holeWeight, c.otherWeight}, {0x000000FFu, 0x00FF0000u});
        addRenderHoleBinding(*scene.looks[0], 1000);
        RenderViewHit hit;
        std::unique_ptr<QxHitContext> context;
        EXPECT_EQ(scene.castDown(hit, context), c.stands);
        if (c.stands) {
            // The holed element counts with its own, unchanged values.
            const float full = scene.looks[0]->sample.diffuse[0];
            // At weight 0.4 the first channel is 0.4 * full; the other ball's colour has nothing
            // in that channel.
            EXPECT_NEAR(hit.sample.diffuse[0], c.holeWeight * full, 1e-5);
        }
    }
}

TEST(QxMetaCellRayPrimitive, OpaqueAndClearBallsOfEqualWeightPassHalfTheFilteredLight) {
    MetaCellBlendScene scene({0.5, 0.5}, {0x00FFFFFFu, 0x00FFFFFFu});
    scene.looks[1]->material.setOpacity(0.0f);
    // The opacity is changed after the look was built, so the look is refreshed before any ray is
    // cast.
    scene.looks[1]->refresh();
    RenderShadowHit shadow;
    ASSERT_TRUE(scene.shadowDown(shadow));
    const double filter = scene.looks[0]->sample.diffuse[0];
    for (int c = 0; c < 3; ++c) {
        // The opaque half passes nothing and the clear half passes its colour: 0.5 * 0 + 0.5 *
        // filter.
        EXPECT_NEAR(shadow.transmission[c], 0.5 * filter, 1e-9) << c;
    }
    // The opaque ball alone stops the light.
    MetaCellBlendScene solid({1.0}, {0x00FFFFFFu});
    RenderShadowHit blocked;
    ASSERT_TRUE(solid.shadowDown(blocked));
    EXPECT_DOUBLE_EQ(blocked.transmission[0], 0.0);
}

// A brdf entry that adds 0.8 to every channel.
void metaCellBrdfAdds(QxBrdfRecord* record) {
    for (float& channel : record->result) {
        channel += 0.8f;
    }
}

TEST(QxMetaCellRayPrimitive, MixedShadingIsTheWeightedMeanOfEachMaterialsColour) {
    MetaCellBlendScene scene({0.6, 0.4}, {0x00000000u, 0x00000000u});
    // Only the heavier material gets the entry, so the two materials shade differently although
    // both are black.
    scene.looks[0]->addBinding(7).brdf = toPluginEntryPoint(&metaCellBrdfAdds);
    RenderViewHit hit;
    std::unique_ptr<QxHitContext> context;
    const QxRayPrimitive* cell = nullptr;
    ASSERT_TRUE(scene.castDown(hit, context, &cell));
    // No lights and no ambient light: the built-in shader gives black, the
    // plug-in 0.8; the incoming colour is replaced, not added to.
    double color[3] = {5.0, 5.0, 5.0};
    const float ambient[3] = {0, 0, 0};
    const Qx3DPoint origin(0.05, 0.07, 4);
    const Qx3DPoint direction(0, 0, -1);
    // The hit's own cell does the shading, with the context that cell produced; this is why
    // castDown also reports the cell.
    cell->shade(color, origin + direction * hit.t, hit.shadingNormal, QxShadeLights{}, origin,
                direction, hit.sample, ambient, context.get());
    for (int c = 0; c < 3; ++c) {
        // 0.6 * 0.8 + 0.4 * 0 = 0.48; the starting 5.0 must leave no trace.
        EXPECT_NEAR(color[c], 0.6 * 0.8f, 1e-6) << c;
    }
    // One material for both: not mixed, the plug-in's colour alone.
    scene.shareMaterial(0, 1);
    // Cast again so that hit, context and cell all belong to the shared-material state.
    ASSERT_TRUE(scene.castDown(hit, context, &cell));
    double shared[3] = {0, 0, 0};
    cell->shade(shared, origin + direction * hit.t, hit.shadingNormal, QxShadeLights{}, origin,
                direction, hit.sample, ambient, context.get());
    EXPECT_NEAR(shared[0], 0.8f, 1e-6);
}

} // namespace
