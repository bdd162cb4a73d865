/*
 * Checks a surface sample's defaults, the rule that makes it emit, and the ways it is filled: by
 * assign, from a material's values, and through both forms of copyRenderSample. A material may
 * hold a pointer to a prepared sample, which then wins over the material's own values; that
 * pointer stays behind when the material is copied.
 */
#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/render/surface_sample_checks.h"

#include <gtest/gtest.h>

namespace {

// The emission power of 1 passes its own threshold, so the black emission colour alone keeps a
// fresh sample dark.
TEST(QxSurfaceSample, FreshSampleIsOpaqueWhiteReflectingAndDark) {
    const QxSurfaceSample sample;
    EXPECT_EQ(sample.opacity, 1.0);
    EXPECT_EQ(sample.refractiveIndex, 1.0);
    EXPECT_EQ(sample.getEmissionPower(), 1.0);
    EXPECT_EQ(sample.castsShadow, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sample.reflectionColor[k], 1.0f);
        EXPECT_EQ(sample.getEmissionColor()[k], 0.0f);
    }
    EXPECT_FALSE(sample.emits());
    EXPECT_EQ(sample.material, nullptr);
}

struct SampleEmissionCase {
    float red, green, blue;
    double power;
    bool emits;
};

// Both comparisons are strict, and the colour counts channel by channel: the first row's channels
// add up to 0.003 and still do not emit. As a double, 0.001f lies slightly above 0.001, so that
// row also needs the colour compared at float precision.
TEST(QxSurfaceSample, EmitsOnlyAboveBothThresholds) {
    const SampleEmissionCase cases[] = {
        {0.001f, 0.001f, 0.001f, 1.0, false},
        {0.0011f, 0.0f, 0.0f, 1.0, true},
        {1.0f, 1.0f, 1.0f, 0.001, false},
        {0.0f, 0.0f, 0.5f, 0.0011, true},
    };
    for (const SampleEmissionCase& c : cases) {
        SCOPED_TRACE(c.power);
        // Each setter returns the emission state it leaves, so the flag must be worked out again
        // whichever of the two comes last.
        QxSurfaceSample colourFirst;
        colourFirst.setEmissionColor(c.red, c.green, c.blue);
        EXPECT_EQ(colourFirst.setEmissionPower(c.power), c.emits);
        QxSurfaceSample powerFirst;
        powerFirst.setEmissionPower(c.power);
        EXPECT_EQ(powerFirst.setEmissionColor(c.red, c.green, c.blue), c.emits);
        EXPECT_EQ(powerFirst.emits(), c.emits);
    }
}

TEST(QxSurfaceSample, AssignCopiesValuesButKeepsMaterial) {
    QxMaterial first;
    QxMaterial second;
    QxSurfaceSample source;
    source.setEmissionColor(0.5f, 0.0f, 0.0f);
    source.opacity = 0.25;
    source.castsShadow = 0;
    source.material = &first;
    QxSurfaceSample target;
    target.material = &second;
    target.assign(source);
    EXPECT_TRUE(target.emits());
    EXPECT_EQ(target.opacity, 0.25);
    EXPECT_EQ(target.castsShadow, 0);
    EXPECT_EQ(target.material, &second);
}

TEST(QxSurfaceSample, MadeFromMaterialBytesAndValues) {
    QxMaterial material;
    // Diffuse red is 0 and ambient red 255, so the expected ambient red of 1.0 shows that the
    // separate colour is read.
    material.setSeparateAmbient(true);
    material.setDiffuse(0x00FF8000u); // red 0, green 128, blue 255
    material.setAmbient(0x000000FFu);
    material.setEmission(0x00000001u);
    material.setShininess(12.5f);
    material.setOpacity(0.5f);
    material.setReflection(0.25);
    material.setRefraction(1.5);
    material.setEmissionPower(2.0);
    material.setRoughness(0.125);
    material.setShadowing(false);
    const QxSurfaceSample sample = makeSurfaceSample(material);
    EXPECT_EQ(sample.diffuse[0], 0.0f);
    EXPECT_NEAR(sample.diffuse[1], 0.50196, 1e-5);
    // The factor is 1/255 rounded to float. Times 255 it gives about 1.00000006, which rounds to
    // exactly 1.0f, so full channels can be compared without a tolerance.
    EXPECT_EQ(sample.diffuse[1], static_cast<float>(128 * 0.003921568859368563));
    EXPECT_EQ(sample.diffuse[2], 1.0f);
    EXPECT_EQ(sample.ambient[0], 1.0f);
    EXPECT_EQ(sample.reflectionColor[2], 1.0f);
    EXPECT_TRUE(sample.emits()); // 1/255 > 0.001, power 2
    EXPECT_EQ(sample.shininess, 12.5);
    EXPECT_EQ(sample.opacity, 0.5);
    EXPECT_EQ(sample.reflectance, 0.25);
    EXPECT_EQ(sample.refractiveIndex, 1.5);
    EXPECT_EQ(sample.getEmissionPower(), 2.0);
    EXPECT_EQ(sample.roughness, 0.125);
    EXPECT_EQ(sample.castsShadow, 0);
    EXPECT_EQ(sample.material, &material);
}

// Every value of two samples, the shadow flag and the material among them.
void expectSameSample(const QxSurfaceSample& a, const QxSurfaceSample& b) {
    expectSameShadingValues(a, b);
    EXPECT_EQ(a.castsShadow, b.castsShadow);
    EXPECT_EQ(a.material, b.material);
}

TEST(QxSurfaceSample, RenderSampleCopiedInPlaceAsByValue) {
    QxMaterial plain;
    plain.setDiffuse(0x00FF8000u);
    plain.setOpacity(0.5f);
    plain.setShadowing(false);
    QxMaterial prepared;
    QxSurfaceSample render = makeSurfaceSample(prepared);
    render.opacity = 0.25;
    render.diffuse[1] = 0.75f;
    render.setEmissionColor(0.5f, 0.0f, 0.0f);
    prepared.setRenderSample(&render);
    // Without a material, from the material's values, from its render sample.
    for (QxMaterial* material : {static_cast<QxMaterial*>(nullptr), &plain, &prepared}) {
        // out begins with leftovers in several fields, the material pointer among them. The
        // in-place form has to overwrite them, also for a null material, or the comparison with
        // the by-value result fails.
        QxSurfaceSample out;
        out.opacity = 0.125;
        out.diffuse[0] = 0.5f;
        out.castsShadow = 0;
        out.setEmissionPower(3.0);
        out.material = &plain;
        copyRenderSample(material, out);
        expectSameSample(out, copyRenderSample(material));
    }
    QxSurfaceSample fromRender;
    copyRenderSample(&prepared, fromRender);
    EXPECT_EQ(fromRender.opacity, 0.25);
    EXPECT_TRUE(fromRender.emits());
}

// The render sample names the material it was made from. Were the slot copied, the copy would hand
// out a sample that points back at the original.
TEST(QxSurfaceSample, MaterialRenderSlotIsNotCopied) {
    QxMaterial material;
    const QxSurfaceSample sample = makeSurfaceSample(material);
    material.setRenderSample(&sample);
    const QxMaterial copy(material);
    QxMaterial assigned;
    assigned.assign(material);
    EXPECT_EQ(material.getRenderSample(), &sample);
    EXPECT_EQ(copy.getRenderSample(), nullptr);
    EXPECT_EQ(assigned.getRenderSample(), nullptr);
}

// A marker told by its address: it must be the same at every call and differ from null.
TEST(QxRayPrimitive, NoSingleMaterialIsNeitherNullNorAMaterial) {
    const QxMaterial material;
    EXPECT_NE(noSingleMaterial(), nullptr);
    EXPECT_NE(noSingleMaterial(), &material);
    EXPECT_EQ(noSingleMaterial(), noSingleMaterial());
}

} // namespace
