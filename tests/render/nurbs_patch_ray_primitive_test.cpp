// Rays against one rational Bezier patch of a surface figure: distances,
// normals and parameters, the trim-curve test, texture holes and the shadow
// walk over several crossings.
#include "figures/curves/QxTrimRegion.h"
#include "figures/materials/QxTexture.h"
#include "render/primitives/QxNurbsPatchRayPrimitive.h"
#include "interfaces/QxPluginRecords.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/nurbs/tessellation_shapes.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The unit square at z = 0 as a bilinear patch.
std::vector<Qx4DPoint> patchUnitSquare() {
    // Rows run in v and each row in u, the order the patch constructor takes. The fourth
    // coordinate is the weight, here 1, so x and y of a point on the patch equal its local u and
    // v.
    return {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
}

// A surface figure to hang patches on, with a material whose sample is set.
struct PatchTestFigure {
    PatchTestFigure() : figure(surface_test::makeFigure(surface_test::flatSurface(), 4)) {
        figure->setMaterial(&look.material);
    }
    // uLow and uHigh change the mapping to figure parameters, not the geometry: the patch still
    // spans x from 0 to 1, so a ray at x = 0.5 on a patch of 0.5 to 0.75 has local u 0.5. The
    // patch is built on this fixture's figure, so keep the fixture alive while rays are cast.
    QxNurbsPatchRayPrimitive patch(double uLow = 0.0, double uHigh = 1.0,
                                   double tolerance = 1e-4) {
        const std::vector<Qx4DPoint> points = patchUnitSquare();
        return QxNurbsPatchRayPrimitive(1, 1, *figure, tolerance, false, uLow, uHigh, 0.0, 1.0,
                                        points);
    }
    // A 1 x 1 texture of one texel bound as kind `kind`.
    void bindTexel(int kind, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        texture = std::make_unique<QxTexture>();
        // Without interpolation the lookup gives the stored bytes unmixed, which the exact
        // comparisons in the tests rely on.
        texture->interpolation = false;
        texture->getImage().create(1, 1);
        texture->getImage().setPixel(0, 0, red, green, blue);
        figure->setTextureBinding(kind, texture.get(), 0.0f, 0.0f, 1.0f, 1.0f);
    }

    // Declared before the figure, which is given a pointer to its material: members are destroyed
    // in reverse order, so the material outlives the figure.
    RenderTestMaterial look;
    std::unique_ptr<QxNurbsSurfaceFigure> figure;
    // Owned here because the figure is bound by raw pointer. A test may change its fields after
    // the binding, and the next ray sees the change.
    std::unique_ptr<QxTexture> texture;
};

TEST(QxNurbsPatchRayPrimitive, ViewRayFromAboveHitsAtTheSurfaceParameters) {
    PatchTestFigure f;
    const QxNurbsPatchRayPrimitive patch = f.patch();
    const RenderViewHit hit = castViewRay(patch, {0.25, 0.5, 1}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 1.0, 1e-4);
    EXPECT_NEAR(hit.shadingNormal.z, 1.0, 1e-12);
    EXPECT_EQ(hit.geometricNormal, hit.shadingNormal);
    EXPECT_EQ(hit.material, &f.look.material);
    // castViewRay reports no surface parameters, so they are read from findHits: U and V are the
    // figure's parameters, u the patch's own.
    std::vector<QxNurbsPatchHit> hits;
    patch.findHits({0.25, 0.5, 1}, {0, 0, -1}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].U, 0.25, 1e-4);
    EXPECT_NEAR(hits[0].V, 0.5, 1e-4);
    // The distance counts in units of the direction as passed.
    EXPECT_NEAR(castViewRay(patch, {0.25, 0.5, 1}, {0, 0, -4}).t, 0.25, 1e-4);
}

TEST(QxNurbsPatchRayPrimitive, NormalFacesTheRayOnlyWithoutCrossMaterials) {
    PatchTestFigure f;
    const QxNurbsPatchRayPrimitive patch = f.patch();
    // From below, the surface's own normal (+z) points along the ray, so it is turned to -z to
    // face the origin.
    const RenderViewHit plain = castViewRay(patch, {0.25, 0.5, -1}, {0, 0, 1});
    ASSERT_TRUE(plain.hit);
    EXPECT_NEAR(plain.shadingNormal.z, -1.0, 1e-12);
    // The number is how many crossings the callback turns into holes. With 0 the hit stays, but
    // the mere presence of a cross-material callback leaves the normal as the surface has it, +z.
    // The patch is already built, so the binding is looked up when the ray is cast.
    addRenderHoleBinding(f.look, 0);
    const RenderViewHit crossed = castViewRay(patch, {0.25, 0.5, -1}, {0, 0, 1});
    ASSERT_TRUE(crossed.hit);
    EXPECT_NEAR(crossed.shadingNormal.z, 1.0, 1e-12);
    EXPECT_NEAR(crossed.geometricNormal.z, 1.0, 1e-12);
    // One crossing, one call, made with the point on the patch (z = 0) and not with the ray's
    // origin.
    ASSERT_EQ(renderHoleCalls().size(), 1u);
    EXPECT_NEAR(renderHoleCalls()[0].z, 0.0, 1e-4);
}

TEST(QxNurbsPatchRayPrimitive, ARayStartingOnThePatchMissesIt) {
    PatchTestFigure f;
    const QxNurbsPatchRayPrimitive patch = f.patch();
    // A crossing at t = 0 does not count in either direction, so a ray that leaves the surface
    // does not hit the place it starts from.
    EXPECT_FALSE(castViewRay(patch, {0.25, 0.5, 0}, {0, 0, -1}).hit);
    EXPECT_FALSE(castViewRay(patch, {0.25, 0.5, 0}, {0, 0, 1}).hit);
    // Nor does a ray that has already passed it.
    EXPECT_FALSE(castViewRay(patch, {0.25, 0.5, -1}, {0, 0, -1}).hit);
}

TEST(QxNurbsPatchRayPrimitive, PatchRectangleMapsLocalToFigureParameters) {
    PatchTestFigure f;
    const QxNurbsPatchRayPrimitive patch = f.patch(0.5, 0.75);
    std::vector<QxNurbsPatchHit> hits;
    patch.findHits({0.5, 0.5, 1}, {0, 0, -1}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].u, 0.5, 1e-4);
    // U = uLow + u * width = 0.5 + 0.5 * 0.25 = 0.625.
    EXPECT_NEAR(hits[0].U, 0.625, 1e-4);
    EXPECT_FLOAT_EQ(patch.getUWidth(), 0.25f);
}

TEST(QxNurbsPatchRayPrimitive, TrimTestCountsCrossingsToTheRight) {
    const QxNurbsSurface surface = surface_test::flatSurface();
    const QxBSplineCurve outer = tess_test::rectangle(0.2, 0.2, 0.8, 0.8);
    const QxBSplineCurve inner = tess_test::rectangle(0.4, 0.4, 0.6, 0.6);
    // The region is tested by itself, without a patch or a ray, since isTrimmedAway is static and
    // takes just the region and a parameter pair.
    const auto one = buildTrimRegion(surface, {&outer});
    const auto nested = buildTrimRegion(surface, {&outer, &inner});
    struct Case {
        const QxTrimRegion* region;
        double u;
        double v;
        bool cut;
    };
    // An odd number of crossings to the right of the point keeps it, an even number cuts it. At
    // (0.5, 0.5) one loop is crossed at u = 0.8 alone: kept. With both loops the crossings are at
    // 0.6 and 0.8: cut. At (0.1, 0.5) the one loop is crossed at 0.2 and 0.8: cut.
    const Case cases[] = {
        {one.get(), 0.1, 0.5, true},     // left of the box
        {one.get(), 0.9, 0.5, true},     // right of it
        {one.get(), 0.3, 0.5, false},    // inside the loop
        {one.get(), 0.5, 0.5, false},
        {one.get(), 0.5, 0.9, true},     // above the loop, inside the box in u
        {nested.get(), 0.5, 0.5, true},  // inside both loops
        {nested.get(), 0.3, 0.5, false}, // between them
        {nested.get(), 0.7, 0.45, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QxNurbsPatchRayPrimitive::isTrimmedAway(*c.region, c.u, c.v), c.cut)
            << c.u << ", " << c.v;
    }
}

TEST(QxNurbsPatchRayPrimitive, TrimTestFollowsCurvedPieces) {
    // A rational circle (weights below 1) through the clipping of curved
    // pieces: points just inside and just outside the circle of radius 0.3.
    const QxNurbsSurface surface = surface_test::flatSurface();
    // The cosine of 45 degrees, the weight that makes a quadratic piece with a right-angled
    // control corner an exact quarter circle.
    const double s = std::sqrt(0.5);
    std::vector<Qx3DVector> points;
    const double c[9][3] = {{0.8, 0.5, 1},     {0.8, 0.8, s},  {0.5, 0.8, 1},
                            {0.2, 0.8, s},     {0.2, 0.5, 1},  {0.2, 0.2, s},
                            {0.5, 0.2, 1},     {0.8, 0.2, s},  {0.8, 0.5, 1}};
    for (const auto& p : c) {
        // Control points are homogeneous, so u and v are multiplied by the weight. Left undivided
        // by it, the corner points would pull the curve off the circle.
        points.emplace_back(p[0] * p[2], p[1] * p[2], p[2]);
    }
    const QxBSplineCurve circle({0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, points, 2,
                                false);
    const auto region = buildTrimRegion(surface, {&circle});
    // The offset per axis of a diagonal point on the circle. There the arc is farthest from both
    // its chord (0.212 from the centre) and its control corner (0.424), so the points at 0.291 and
    // 0.309 are told apart by the curve itself, not by its polygon.
    const double r = 0.3 / std::sqrt(2.0);
    EXPECT_FALSE(QxNurbsPatchRayPrimitive::isTrimmedAway(*region, 0.5 + 0.97 * r,
                                                         0.5 + 0.97 * r));
    EXPECT_TRUE(QxNurbsPatchRayPrimitive::isTrimmedAway(*region, 0.5 + 1.03 * r,
                                                        0.5 + 1.03 * r));
    EXPECT_TRUE(QxNurbsPatchRayPrimitive::isTrimmedAway(*region, 0.5 - 1.03 * r,
                                                        0.5 - 1.03 * r));
    EXPECT_FALSE(QxNurbsPatchRayPrimitive::isTrimmedAway(*region, 0.5 - 0.97 * r,
                                                         0.5 + 0.97 * r));
}

TEST(QxNurbsPatchRayPrimitive, TrimmedPatchDropsHitsOutsideTheCurves) {
    PatchTestFigure f;
    f.figure->addTrimCurve(nullptr,
                           new QxBSplineCurve(tess_test::rectangle(0.2, 0.2, 0.8, 0.8)));
    // The curve was added after the figure got its surface, so the trim region is brought up to
    // date before a marked patch relies on it.
    f.figure->update();
    ASSERT_NE(f.figure->getTrimRegion(), nullptr);
    const std::vector<Qx4DPoint> points = patchUnitSquare();
    const QxNurbsPatchRayPrimitive marked(1, 1, *f.figure, 1e-4, true, 0, 1, 0, 1, points);
    // Differs from the other patch in the trim flag alone. An unmarked patch skips the per-hit
    // test and answers even at u = 0.1, outside the loop, so whoever builds patches must mark
    // those that a curve crosses.
    const QxNurbsPatchRayPrimitive unmarked(1, 1, *f.figure, 1e-4, false, 0, 1, 0, 1, points);
    EXPECT_TRUE(castViewRay(marked, {0.5, 0.5, 1}, {0, 0, -1}).hit);
    EXPECT_FALSE(castViewRay(marked, {0.1, 0.5, 1}, {0, 0, -1}).hit);
    EXPECT_FALSE(castShadowRay(marked, {0.1, 0.5, 1}, {0, 0, -2}).hit);
    EXPECT_TRUE(castViewRay(unmarked, {0.1, 0.5, 1}, {0, 0, -1}).hit);
}

TEST(QxNurbsPatchRayPrimitive, ClippingTexelsCompareTheirPackedValue) {
    struct Case {
        std::uint8_t red;
        std::uint8_t green;
        std::uint8_t blue;
        bool hole;
    };
    // The texel is packed as red + green * 256 + blue * 65536, and a value below 0x8FFFFF is a
    // hole. The last case packs to 0x900000 and stays solid although red and green are zero; a
    // comparison of brightness would get it wrong.
    const Case cases[] = {
        {0x8F, 0xFF, 0xFF, false}, // packs to 0xFFFF8F
        {0xFF, 0xFF, 0x8E, true},  // 0x8EFFFF
        {0xFF, 0xFF, 0x8F, false}, // exactly 0x8FFFFF
        {0x00, 0x00, 0x90, false}, // blue weighs most
    };
    for (const Case& c : cases) {
        // A fresh figure and texture for each case, so the transparent colour switched on below
        // does not carry over to the next.
        PatchTestFigure f;
        f.bindTexel(5, c.red, c.green, c.blue);
        const QxNurbsPatchRayPrimitive patch = f.patch();
        SCOPED_TRACE(int(c.blue));
        EXPECT_EQ(castViewRay(patch, {0.25, 0.5, 1}, {0, 0, -1}).hit, !c.hole);
        EXPECT_EQ(castShadowRay(patch, {0.25, 0.5, 1}, {0, 0, -2}).hit, !c.hole);
        if (c.hole) {
            // The transparent colour, when on and equal, makes no hole.
            f.texture->transparentColorOn = true;
            f.texture->transparentColor[0] = c.red;
            f.texture->transparentColor[1] = c.green;
            f.texture->transparentColor[2] = c.blue;
            EXPECT_TRUE(castViewRay(patch, {0.25, 0.5, 1}, {0, 0, -1}).hit);
        }
    }
}

TEST(QxNurbsPatchRayPrimitive, TexturesUseTheFigureParameters) {
    PatchTestFigure f;
    // Two texels: red on the left half, green on the right half of u.
    f.texture = std::make_unique<QxTexture>();
    // Keeps the change from red to green sharp at U = 0.5.
    f.texture->interpolation = false;
    f.texture->getImage().create(2, 1);
    f.texture->getImage().setPixel(0, 0, 255, 0, 0);
    f.texture->getImage().setPixel(1, 0, 0, 255, 0);
    f.figure->setTextureBinding(0, f.texture.get(), 0.0f, 0.0f, 1.0f, 1.0f);
    // Local u 0.8 of the left half of the figure is U = 0.4: red.
    const QxNurbsPatchRayPrimitive left = f.patch(0.0, 0.5);
    // Taken as a texture coordinate, the local 0.8 would fall on the green texel, so red shows
    // that the patch rectangle was applied.
    const RenderViewHit hit = castViewRay(left, {0.8, 0.5, 1}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[1], 0.0f);
    const QxNurbsPatchRayPrimitive right = f.patch(0.5, 1.0);
    // Local 0.2 of the right half is U = 0.5 + 0.2 * 0.5 = 0.6: green, where the local value would
    // give red.
    EXPECT_FLOAT_EQ(castViewRay(right, {0.2, 0.5, 1}, {0, 0, -1}).sample.diffuse[1], 1.0f);
}

TEST(QxNurbsPatchRayPrimitive, ReflectanceAndTransparencyUseThePackedValue) {
    PatchTestFigure f;
    f.bindTexel(4, 0xFF, 0xFF, 0xFF);
    // A white texel packs to the largest value and so to 1, which the strength scales to 2. The
    // result is not clamped to 1.
    f.texture->strength = 2.0;
    const QxNurbsPatchRayPrimitive patch = f.patch();
    EXPECT_DOUBLE_EQ(castViewRay(patch, {0.5, 0.5, 1}, {0, 0, -1}).sample.reflectance, 2.0);
    PatchTestFigure g;
    g.bindTexel(2, 0x00, 0x00, 0x80); // blue half way: about a half opacity
    const QxNurbsPatchRayPrimitive clear = g.patch();
    // 0x800000 over 0xFFFFFF is just above 0.5, where the mean of the three channels would give
    // about 0.17.
    EXPECT_NEAR(castViewRay(clear, {0.5, 0.5, 1}, {0, 0, -1}).sample.opacity,
                0x800000 / 16777215.0, 1e-12);
    const RenderShadowHit shadow = castShadowRay(clear, {0.5, 0.5, 1}, {0, 0, -2});
    ASSERT_TRUE(shadow.hit);
    // The exact share depends on the material too, so the test asks just that some light passes
    // and some is held back.
    EXPECT_GT(shadow.transmission[0], 0.0);
    EXPECT_LT(shadow.transmission[0], 1.0);
}

// A biquadratic trough: z = 0 along the edges u = 0 and u = 1, z = -1 in the
// middle (control row at -2), so a horizontal ray below z = 0 crosses it twice.
std::vector<Qx4DPoint> patchTrough() {
    std::vector<Qx4DPoint> points;
    for (int j = 0; j <= 2; ++j) {
        for (int i = 0; i <= 2; ++i) {
            // x and y are evenly spaced, so x = u and y = v exactly, and z = -4u(1 - u). The
            // parameter of a crossing can thus be read off as its x.
            points.emplace_back(0.5 * i, 0.5 * j, i == 1 ? -2.0 : 0.0, 1.0);
        }
    }
    return points;
}

TEST(QxNurbsPatchRayPrimitive, ShadowWalkReportsEachCrossingOnce) {
    PatchTestFigure f;
    const std::vector<Qx4DPoint> points = patchTrough();
    const QxNurbsPatchRayPrimitive trough(2, 2, *f.figure, 1e-4, false, 0, 1, 0, 1, points);
    // At z = -0.5 the trough's wall is where 4u(1 - u) = 0.5.
    const double u0 = (1.0 - std::sqrt(0.5)) / 2.0;
    const Qx3DPoint origin(-1, 0.5, -0.5);
    const Qx3DPoint segment(4, 0, 0);
    RenderShadowHit first = castShadowRay(trough, origin, segment);
    ASSERT_TRUE(first.hit);
    // The shadow ray's t is a fraction of the segment, whose length is 4, hence the factor. The
    // ray starts at x = -1 and meets the near wall at x = u0, about 0.146: t is about 0.287.
    EXPECT_NEAR(first.t * 4.0, 1.0 + u0, 1e-3);
    EXPECT_LT(first.shadingNormal.x, 0.0); // faces the ray
    EXPECT_DOUBLE_EQ(first.transmission[0], 0.0);

    // The walk resumes a little beyond the last crossing. The step of 1e-3 is 0.004 in length:
    // more than the patch tolerance of 1e-4, far less than the 0.707 between the walls.
    const RenderShadowHit second = castShadowRay(trough, origin, segment, first.t + 1e-3);
    ASSERT_TRUE(second.hit);
    EXPECT_NEAR(second.t * 4.0, 1.0 + (1.0 - u0), 1e-3);
    // The surface's own normal has x = 4 - 8u before scaling: positive at the near wall, where it
    // had to be turned, and negative here, where it already faces the ray.
    EXPECT_LT(second.shadingNormal.x, 0.0);

    const RenderShadowHit third = castShadowRay(trough, origin, segment, second.t + 1e-3);
    EXPECT_FALSE(third.hit);
}

TEST(QxNurbsPatchRayPrimitive, HoleAtTheNearCrossingLetsTheViewRayOn) {
    PatchTestFigure f;
    addRenderHoleBinding(f.look, 1);
    const std::vector<Qx4DPoint> points = patchTrough();
    const QxNurbsPatchRayPrimitive trough(2, 2, *f.figure, 1e-4, false, 0, 1, 0, 1, points);
    const double u0 = (1.0 - std::sqrt(0.5)) / 2.0;
    const RenderViewHit hit = castViewRay(trough, {-1, 0.5, -0.5}, {1, 0, 0});
    ASSERT_TRUE(hit.hit);
    // The direction has length 1, so t is a plain distance: 1 to reach x = 0, then about 0.854 to
    // the far wall.
    EXPECT_NEAR(hit.t, 1.0 + (1.0 - u0), 1e-3);
    EXPECT_EQ(renderHoleCalls().size(), 2u);
    // With both crossings made holes, nothing is left for the ray to hit.
    addRenderHoleBinding(f.look, 2);
    EXPECT_FALSE(castViewRay(trough, {-1, 0.5, -0.5}, {1, 0, 0}).hit);
}

TEST(QxNurbsPatchRayPrimitive, BoxHoldsTheCartesianControlPoints) {
    PatchTestFigure f;
    std::vector<Qx4DPoint> points = patchUnitSquare();
    points[3] = Qx4DPoint(4, 4, 2, 2); // (2, 2, 1) at weight 2
    const QxNurbsPatchRayPrimitive patch(1, 1, *f.figure, 1e-4, false, 0, 1, 0, 1, points);
    double box[6];
    patch.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The three maxima come first, then the three minima. Without the division by the weight the
    // maxima would be 4, 4 and 2.
    const double expected[6] = {2, 2, 1, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(box[k], expected[k]) << k;
    }
    // The answer holds for the kind of primitive, whatever the degree: even a twisted bilinear
    // patch can be crossed twice by one line.
    EXPECT_TRUE(patch.hasMultipleHits());
    EXPECT_FALSE(patch.isTriangle());
}

// A cross-material entry that lights the surface up but asks for no power.
void patchCrossGlows(QxCrossMaterialRecord* record) {
    for (float& channel : record->emission) {
        channel = 1.0f;
    }
    // Deliberately unlike the material's power of 2, so the test can tell which of the two reaches
    // the sample.
    record->emissionPower = 0.0;
    record->diffuse[1] = 0.25f;
}

TEST(QxNurbsPatchRayPrimitive, CrossMaterialValuesComeBackButNotTheEmissionPower) {
    PatchTestFigure f;
    f.look.material.setEmissionPower(2.0);
    f.look.refresh();
    f.look.addBinding(3).getCrossMaterial = toPluginEntryPoint(&patchCrossGlows);
    const QxNurbsPatchRayPrimitive patch = f.patch();
    const RenderViewHit hit = castViewRay(patch, {0.25, 0.5, 1}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    // The record's diffuse value and its emission colour reach the sample, while the power is
    // still the material's 2, not the record's 0.
    EXPECT_FLOAT_EQ(hit.sample.diffuse[1], 0.25f);
    EXPECT_DOUBLE_EQ(hit.sample.getEmissionPower(), 2.0);
    EXPECT_TRUE(hit.sample.emits());
}

} // namespace
