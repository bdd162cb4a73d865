/*
 * Checks the ray primitives that stand for single triangles of a subdivided surface, from building
 * them to hits, texture coordinates and shading. A primitive is made from a figure and a triangle
 * number and reads its corners from the figure's subdivision cache when asked, so a change to a
 * control face has to be followed by updateSubdivision before the primitives are used. Material
 * duties are split: the patch's material decides about a hit and its sample, the figure's does the
 * shading. Building may change the figure's subdivision level for the render, and the build result
 * keeps what is needed to put it back.
 */
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderSceneContext.h"
#include "interfaces/QxPluginRecords.h"
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The mean of the corners lies strictly inside the triangle, so a ray aimed at it stays clear of
// the edges shared with neighbours.
Qx3DPoint sdivCentroid(const QxSDivSubdividedTriangle& cell) {
    return (cell.positions[0] + cell.positions[1] + cell.positions[2]) * (1.0 / 3.0);
}

TEST(QxSDivSurfaceRayPrimitive, EvenAndOddTrianglesShareTheCellDiagonal) {
    auto figure = sdivfig::makeQuadFigure();
    const QxSDivSurfaceRayPrimitive lower(*figure, 0);
    const QxSDivSurfaceRayPrimitive upper(*figure, 1);
    QxSDivSubdividedTriangle a;
    QxSDivSubdividedTriangle b;
    ASSERT_TRUE(lower.readTriangle(a));
    ASSERT_TRUE(upper.readTriangle(b));
    // The shared edge runs in opposite directions in the two triangles, so corner 1 of one is
    // corner 2 of the other. The points must match exactly, or rays could slip through the
    // diagonal.
    EXPECT_EQ(a.positions[1], b.positions[2]);
    EXPECT_EQ(a.positions[2], b.positions[1]);
    // Each answers a ray through its own middle only.
    const Qx3DPoint down(0, 0, -1);
    EXPECT_TRUE(castViewRay(lower, sdivCentroid(a) + Qx3DPoint(0, 0, 1), down).hit);
    EXPECT_FALSE(castViewRay(lower, sdivCentroid(b) + Qx3DPoint(0, 0, 1), down).hit);
    EXPECT_TRUE(castViewRay(upper, sdivCentroid(b) + Qx3DPoint(0, 0, 1), down).hit);
    EXPECT_TRUE(lower.isTriangle());
}

TEST(QxSDivSurfaceRayPrimitive, ADroppedCacheGivesMissesAndIsNotRebuilt) {
    RenderTestMaterial look;
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    QxFigureBuildResult result;
    QxFigureBuildContext context;
    // This context gets no scene to estimate a level from, so automatic division is switched off.
    context.settings.sDivSurfaceAutoDivision = false;
    buildFigurePrimitives(result, *figure, nullptr, context);
    ASSERT_FALSE(result.getPrimitives().empty());
    const QxRayPrimitive& first = *result.getPrimitives()[0];
    QxSDivSubdividedTriangle cell;
    ASSERT_TRUE(static_cast<const QxSDivSurfaceRayPrimitive&>(first).readTriangle(cell));
    // The aim point has to be worked out while the cache still exists, since readTriangle takes
    // the corners from it.
    const Qx3DPoint above = sdivCentroid(cell) + Qx3DPoint(0, 0, 1);
    EXPECT_TRUE(castViewRay(first, above, {0, 0, -1}).hit);
    figure->subdivisionCache.reset();
    EXPECT_FALSE(castViewRay(first, above, {0, 0, -1}).hit);
    // The segment is 2 long and starts 1 above the triangle, so it would cross it halfway if the
    // cache were there.
    EXPECT_FALSE(castShadowRay(first, above, {0, 0, -2}).hit);
    EXPECT_EQ(figure->subdivisionCache, nullptr);
}

TEST(QxSDivSurfaceRayPrimitive, PatchMaterialOverridesTheFiguresForHits) {
    RenderTestMaterial look;
    // The low byte of the colour is the first channel: 0xFF becomes the diffuse value 1.0 checked
    // below.
    RenderTestMaterial own(0x000000FFu);
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    QxSDivFaceMaterial faceMaterial;
    ASSERT_TRUE(figure->controlMesh()->getFaceMaterial(0, faceMaterial));
    // The face keeps a plain pointer, so the material is declared before the figure and outlives
    // it.
    figure->controlMesh()->faces[0]->material = &own.material;
    figure->updateSubdivision();
    const QxSDivSurfaceRayPrimitive primitive(*figure, 0);
    QxSDivSubdividedTriangle cell;
    ASSERT_TRUE(primitive.readTriangle(cell));
    const RenderViewHit hit =
        castViewRay(primitive, sdivCentroid(cell) + Qx3DPoint(0, 0, 1), {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.material, &own.material);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[0], 1.0f);
    // The primitive itself still names the figure's material; the patch's shows up only in the hit
    // record.
    EXPECT_EQ(primitive.getMaterial(), &look.material);
}

// A binding that asks for displacement.
class SDivDisplacingBinding : public QxFunctionalMaterial {
public:
    // The copy has to be of this same type, or a cloned material would no longer ask for
    // displacement.
    std::unique_ptr<QxFunctionalMaterial> clone() const override {
        return std::make_unique<SDivDisplacingBinding>(*this);
    }
    bool isDisplacement() const override { return true; }
};

TEST(BuildSDivSurface, LevelsRecordsAndRestoration) {
    RenderTestMaterial look;
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    ASSERT_EQ(figure->level, 2);
    // The quad's face diagonal is sqrt 2: a footprint of 0.06 gives
    // log2(sqrt 2 / 0.24) = 2.56, level 2, the current one.
    QxRenderSceneContext scene;
    scene.setSpotSizeReference({0, 0, 10}, true, 0.06, {0, 0, 0});
    QxFigureBuildContext context;
    context.scene = &scene;
    // A maximum of 5 lies above both levels expected next, 2 and 4, so it does not limit them.
    context.settings.sDivSurfaceAutoDivisionCount = 5;
    {
        QxFigureBuildResult result;
        buildFigurePrimitives(result, *figure, nullptr, context);
        // The estimate equals the level the figure already has, so nothing was changed and there
        // is nothing to restore.
        EXPECT_EQ(result.getRestorationCount(), 0u);
        EXPECT_EQ(figure->level, 2);
        EXPECT_EQ(result.getPrimitives().size(),
                  static_cast<std::size_t>(figure->getSubdividedTriangleCount()));
    }
    look.material.addEffect(std::make_unique<SDivDisplacingBinding>());
    ASSERT_TRUE(figure->hasDisplacement());
    // Taken at level 2, before the displaced build refines the figure, to show later that the
    // triangles come back along with the level number.
    const std::int64_t before = figure->getSubdividedTriangleCount();
    {
        QxFigureBuildResult result;
        buildFigurePrimitives(result, *figure, nullptr, context);
        EXPECT_EQ(result.getRestorationCount(), 1u);
        EXPECT_EQ(figure->level, 4); // two above the estimate
        // Undoing also empties the list of restorations, so the same change is not put back twice.
        result.undoRestorations(nullptr);
        EXPECT_EQ(result.getRestorationCount(), 0u);
    }
    EXPECT_EQ(figure->level, 2);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), before);
    // Never above the maximum.
    context.settings.sDivSurfaceAutoDivisionCount = 3;
    // The estimate of 2 plus the two extra levels for displacement would be 4, which the maximum
    // cuts to 3.
    QxFigureBuildResult capped;
    buildFigurePrimitives(capped, *figure, nullptr, context);
    EXPECT_EQ(figure->level, 3);
    capped.undoRestorations(nullptr);
    EXPECT_EQ(figure->level, 2);
}

// Gives face 0 of the figure a normal-texture entry with the corner values
// (u0..u3, v0..v3) at its patch corners (0,0), (1,0), (1,1), (0,1).
void sdivMapFaceCorners(QxSDivSurfaceFigure& figure, QxTexture& texture, const float u[4],
                        const float v[4]) {
    QxSDivFace& face = *figure.controlMesh()->faces[0];
    // Only slot 0 gets coordinates; make_unique leaves the others null.
    face.texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    auto coords = std::make_unique<QxTexCoords>(4);
    for (int k = 0; k < 4; ++k) {
        coords->getU()[k] = u[k];
        coords->getV()[k] = v[k];
    }
    const QxTexture* pointer = &texture;
    // The identifier holds the bytes of the texture's address, by which getTextures finds the
    // texture again. The texture must therefore outlive the figure's use of it.
    std::memcpy(&coords->identifier, &pointer, sizeof pointer);
    face.texCoords[0] = std::move(coords);
    // Comes last, because the patches take their coordinates from the face when the subdivision is
    // updated.
    figure.updateSubdivision();
}

// The bilinear value of a patch's four corner values (corners (0,0), (1,0),
// (1,1), (0,1)) at patch point (a, b).
double sdivPatchValue(const float* c, double a, double b) {
    // The corners run round the patch, so c[3], not c[2], belongs to a = 0, b = 1. For 0.1, 0.7,
    // 0.9, 0.3 the middle (0.5, 0.5) gives 0.5.
    return (1 - b) * ((1 - a) * c[0] + a * c[1]) + b * ((1 - a) * c[3] + a * c[2]);
}

TEST(QxSDivSurfaceRayPrimitive, FirstTrianglesAreTheLowerLeftAndUpperRightOfTheFirstCell) {
    auto figure = sdivfig::makeQuadFigure();
    QxTexture texture;
    const float u[4] = {0.1f, 0.7f, 0.9f, 0.3f};
    // Opposite corners of v have different sums, 1.0 and 0.85, so v is truly bilinear and a flat
    // interpolation over the patch would not match it.
    const float v[4] = {0.2f, 0.25f, 0.8f, 0.6f};
    sdivMapFaceCorners(*figure, texture, u, v);
    QxSDivSubdividedTriangle cell;
    const QxSDivSurfaceRayPrimitive lower(*figure, 0);
    ASSERT_TRUE(lower.readTriangle(cell));
    // The first two parameters bound the cell in one direction and the next two in the other, so
    // the first cell spans 0 to step both ways.
    const float step = cell.parameters[1];
    ASSERT_GT(step, 0.0f);
    EXPECT_EQ(cell.parameters[0], 0.0f);
    EXPECT_EQ(cell.parameters[2], 0.0f);
    EXPECT_EQ(cell.parameters[3], step);
    ASSERT_NE(cell.texCoords, nullptr);
    // This refers to the patch's own coordinates and not to the cell record, so it stays usable
    // after the record is refilled for the upper triangle, which lies in the same patch.
    const QxTexCoords& patch = *cell.texCoords[0];
    QxElementTextures textures;
    // Without weights only the three corner values are asked for. The call must come before cell
    // is read again for the other triangle.
    lower.getTextures(cell, nullptr, textures);
    ASSERT_EQ(textures.kinds[0].texture, &texture);
    const QxSDivSurfaceRayPrimitive upper(*figure, 1);
    QxElementTextures upperTextures;
    ASSERT_TRUE(upper.readTriangle(cell));
    upper.getTextures(cell, nullptr, upperTextures);
    // Lower-left: (0,0), (1,0), (0,1) of the cell; upper-right: (1,1), (0,1), (1,0).
    const double lowerCorners[3][2] = {{0, 0}, {step, 0}, {0, step}};
    // The upper triangle is the lower one turned by half a turn, so its first corner is the cell's
    // far one.
    const double upperCorners[3][2] = {{step, step}, {0, step}, {step, 0}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(textures.kinds[0].s[k],
                    sdivPatchValue(patch.getU(), lowerCorners[k][0], lowerCorners[k][1]), 1e-6);
        EXPECT_NEAR(textures.kinds[0].t[k],
                    sdivPatchValue(patch.getV(), lowerCorners[k][0], lowerCorners[k][1]), 1e-6);
        EXPECT_NEAR(upperTextures.kinds[0].s[k],
                    sdivPatchValue(patch.getU(), upperCorners[k][0], upperCorners[k][1]), 1e-6);
        EXPECT_NEAR(upperTextures.kinds[0].t[k],
                    sdivPatchValue(patch.getV(), upperCorners[k][0], upperCorners[k][1]), 1e-6);
    }
    // The first patch starts at the face's corner 0.
    EXPECT_EQ(patch.getU()[0], u[0]);
    EXPECT_EQ(patch.getV()[0], v[0]);
}

TEST(QxSDivSurfaceRayPrimitive, AHitOnAPatchCornerTakesThatCornersCoordinates) {
    auto figure = sdivfig::makeQuadFigure();
    QxTexture texture;
    const float u[4] = {0.1f, 0.7f, 0.9f, 0.3f};
    const float v[4] = {0.2f, 0.25f, 0.8f, 0.6f};
    sdivMapFaceCorners(*figure, texture, u, v);
    QxSDivSubdividedTriangle probe;
    ASSERT_TRUE(QxSDivSurfaceRayPrimitive(*figure, 0).readTriangle(probe));
    // A patch has 1 / step cells each way and two triangles per cell: a step of 0.25 gives 2 /
    // 0.0625 = 32. Rounding absorbs the error of the single precision step.
    const std::int64_t perPatch =
        static_cast<std::int64_t>(std::lround(2.0 / (probe.parameters[1] * probe.parameters[1])));
    struct Case {
        std::int64_t triangle;
        int corner; // the patch corner the triangle's first corner lies on
    };
    // The first patch's lower-left triangle and its last (upper-right) one.
    for (const Case c : {Case{0, 0}, Case{perPatch - 1, 2}}) {
        SCOPED_TRACE(c.triangle);
        const QxSDivSurfaceRayPrimitive primitive(*figure, c.triangle);
        QxSDivSubdividedTriangle cell;
        ASSERT_TRUE(primitive.readTriangle(cell));
        ASSERT_NE(cell.texCoords, nullptr);
        const QxTexCoords& patch = *cell.texCoords[0];
        // All the weight on the first corner puts the hit exactly there.
        const double w[3] = {1.0, 0.0, 0.0};
        QxElementTextures textures;
        primitive.getTextures(cell, w, textures);
        ASSERT_TRUE(textures.kinds[0].hitPointKnown);
        // Compared without a tolerance: at a corner the interpolation must return the stored value
        // itself.
        EXPECT_EQ(textures.kinds[0].hitS, static_cast<double>(patch.getU()[c.corner]));
        EXPECT_EQ(textures.kinds[0].hitT, static_cast<double>(patch.getV()[c.corner]));
    }
}

// Shading entries that add a fixed grey, so the shading shows whose ran.
void sdivBrdfAddsTenth(QxBrdfRecord* record) {
    // Adding, not assigning, keeps the two entries apart: 0.1 or 0.5 if one runs, 0.6 if both do.
    for (float& channel : record->result) {
        channel += 0.1f;
    }
}
void sdivBrdfAddsHalf(QxBrdfRecord* record) {
    for (float& channel : record->result) {
        channel += 0.5f;
    }
}

TEST(QxSDivSurfaceRayPrimitive, PatchMaterialCrossesButTheFigureMaterialShades) {
    RenderTestMaterial look(0);
    look.addBinding(1).brdf = toPluginEntryPoint(&sdivBrdfAddsTenth);
    RenderTestMaterial own(0x000000FFu);
    own.addBinding(2).brdf = toPluginEntryPoint(&sdivBrdfAddsHalf);
    // With no holes left to give, the plug-in is asked but lets the hit stand.
    addRenderHoleBinding(own, 0);
    auto figure = sdivfig::makeQuadFigure();
    figure->setMaterial(&look.material);
    figure->controlMesh()->faces[0]->material = &own.material;
    figure->updateSubdivision();
    const QxSDivSurfaceRayPrimitive primitive(*figure, 0);
    QxSDivSubdividedTriangle cell;
    ASSERT_TRUE(primitive.readTriangle(cell));
    const Qx3DPoint origin = sdivCentroid(cell) + Qx3DPoint(0, 0, 1);
    const RenderViewHit hit = castViewRay(primitive, origin, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(renderHoleCalls().size(), 1u); // the patch material's plug-in
    EXPECT_FLOAT_EQ(hit.sample.diffuse[0], own.sample.diffuse[0]);
    double color[3] = {0, 0, 0};
    const float ambient[3] = {0, 0, 0};
    // The ray runs straight down with unit length, so the hit point is the origin lowered by t.
    // With no lights and no ambient, the colour comes from the brdf entry alone.
    primitive.shade(color, origin + Qx3DPoint(0, 0, -hit.t), hit.shadingNormal, QxShadeLights{},
                    origin, {0, 0, -1}, hit.sample, ambient, nullptr);
    EXPECT_NEAR(color[0], 0.1, 1e-6); // the figure's brdf alone
    // A hole of the patch material refuses the hit.
    renderHolesLeft() = 1;
    EXPECT_FALSE(castViewRay(primitive, origin, {0, 0, -1}).hit);
}

} // namespace
