// Shading a hit on a part figure: the innermost member that was hit decides
// the material, a subdivision surface's face material included.
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxPartRayPrimitive.h"
#include "interfaces/QxPluginRecords.h"
#include "render/primitives/QxRayPrimitiveProxy.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// brdf entries that add a fixed grey, so the shading shows whose ran.
void partShadeAddsTenth(QxBrdfRecord* record) {
    // The entries add to the result instead of setting it, so the value left in a channel shows
    // which entry ran and also that it ran once.
    for (float& channel : record->result) {
        channel += 0.1f;
    }
}
void partShadeAddsHalf(QxBrdfRecord* record) {
    for (float& channel : record->result) {
        channel += 0.5f;
    }
}

// A part figure of the definition at `origin` with unit expansion.
std::unique_ptr<QxPartFigure> partShadePlace(QxPart& part, const Qx3DPoint& origin) {
    auto* reference = new QxPartReference(&part);
    // The first three numbers are the position, the last three the unit expansion; the zeros
    // between them leave the part unturned.
    reference->setPlacement(origin.x, origin.y, origin.z, 0, 0, 0, 1, 1, 1);
    return std::make_unique<QxPartFigure>(reference);
}

// The view hit of the first primitive straight down at (x, y) and the
// colour its shade gives without lights, starting from 9.
struct PartShadeResult {
    bool hit = false;
    const QxRayPrimitiveProxy* proxy = nullptr;
    // A miss returns with the 9s untouched, so it can't be taken for a black shade.
    double color[3] = {9, 9, 9};
};

PartShadeResult partShadeDown(const QxRayPrimitive& primitive, double x, double y) {
    PartShadeResult out;
    const Qx3DPoint origin(x, y, 5);
    const Qx3DPoint direction(0, 0, -1);
    QxSurfaceSample sample;
    // The hit is tied to this sample, and shade is later given the same one, so the sample has to
    // outlive the hit.
    QxRayHit hit(sample);
    out.hit = primitive.intersect({origin, direction}, hit);
    if (!out.hit) {
        return out;
    }
    // For a missing context or one of another type the cast gives null, and proxy stays null.
    if (const auto* part = dynamic_cast<const QxPartHitContext*>(hit.context.get())) {
        out.proxy = part->proxy;
    }
    // Shading starts from black here, because the brdf entries add. With no lights and zero
    // ambient, what remains is the grey of the entry that ran.
    for (double& c : out.color) {
        c = 0.0;
    }
    const float ambient[3] = {0, 0, 0};
    primitive.shade(out.color, origin + direction * hit.t, hit.shadingNormal, QxShadeLights{},
                    origin, direction, sample, ambient, hit.context.get());
    return out;
}

TEST(QxPartRayPrimitive, APartInAPartShadesWithTheInnermostMember) {
    RenderTestMaterial inner(0);
    inner.addBinding(1).brdf = toPluginEntryPoint(&partShadeAddsHalf);
    QxPart innerPart;
    auto* sphere = new QxPointFigure({0, 0, 0}, &inner.material);
    sphere->setRadius(1.0f);
    innerPart.setFigures({sphere}, true);
    QxPart outerPart;
    // release() gives the pointer up, so the temporary unique_ptr does not delete the figure that
    // the outer part now holds.
    outerPart.setFigures({partShadePlace(innerPart, {3, 0, 0}).release()}, true);
    auto placed = partShadePlace(outerPart, {0, 0, 0});

    QxFigureBuildResult result;
    buildFigurePrimitives(result, *placed, nullptr, {});
    // The nest of two parts yields one primitive in the list, while both placements count as
    // instances.
    ASSERT_EQ(result.getPrimitives().size(), 1u);
    EXPECT_EQ(result.getInstanceCount(), 2u);
    const PartShadeResult shaded = partShadeDown(*result.getPrimitives()[0], 3.2, 0.1);
    ASSERT_TRUE(shaded.hit);
    ASSERT_NE(shaded.proxy, nullptr);
    // The proxy must name the sphere itself, not the part figure that stands between it and the
    // outer part.
    EXPECT_EQ(&shaded.proxy->getFigure(), sphere);
    for (const double c : shaded.color) {
        EXPECT_NEAR(c, 0.5, 1e-6);
    }
    // The sphere has radius 1 and is moved to x = 3, so (3.2, 0.1) hits it. This point would hit
    // it only if the inner placement were ignored.
    EXPECT_FALSE(partShadeDown(*result.getPrimitives()[0], 0.2, 0.1).hit);
}

TEST(QxPartRayPrimitive, SubdivisionMembersShadeWithTheirFaceMaterial) {
    RenderTestMaterial figureLook(0);
    figureLook.addBinding(1).brdf = toPluginEntryPoint(&partShadeAddsTenth);
    RenderTestMaterial faceLook(0);
    faceLook.addBinding(2).brdf = toPluginEntryPoint(&partShadeAddsHalf);
    auto surface = sdivfig::makeGridFigure(2, 1); // faces (0..1) and (1..2) in x
    surface->setMaterial(&figureLook.material);
    // Face 1 gets a material of its own, while face 0 has none set here and falls back to the
    // figure's material.
    surface->controlMesh()->faces[1]->material = &faceLook.material;
    surface->updateSubdivision();
    QxPart part;
    part.setFigures({surface.release()}, true);
    auto placed = partShadePlace(part, {0, 0, 0});

    QxFigureBuildContext context;
    context.settings.sDivSurfaceAutoDivision = false;
    QxFigureBuildResult result;
    buildFigurePrimitives(result, *placed, nullptr, context);
    ASSERT_EQ(result.getPrimitives().size(), 1u);
    const QxRayPrimitive& primitive = *result.getPrimitives()[0];
    // x = 0.4 lies in face 0, so the figure's entry adds 0.1.
    const PartShadeResult plain = partShadeDown(primitive, 0.4, 0.5);
    ASSERT_TRUE(plain.hit);
    EXPECT_NEAR(plain.color[0], 0.1, 1e-6);
    // x = 1.6 lies in face 1, so the face's entry adds 0.5. A result of 0.1 would mean that the
    // figure's material had won, and 0.6 that both had run.
    const PartShadeResult own = partShadeDown(primitive, 1.6, 0.5);
    ASSERT_TRUE(own.hit);
    EXPECT_NEAR(own.color[0], 0.5, 1e-6);
}

} // namespace
