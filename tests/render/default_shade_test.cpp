#include "render/primitives/QxShading.h"
#include "render/primitives/QxSurfaceSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One light: direction towards it, white unless given.
struct DefaultShadeLight {
    Qx3DPoint direction;
    QxLightColor color{1.0f, 1.0f, 1.0f};
};

std::vector<double> shadeOnce(const QxSurfaceSample& sample, const std::vector<DefaultShadeLight>& lights,
                              const Qx3DPoint& rayDirection, const float ambientLight[3]) {
    std::vector<Qx3DPoint> vectors;
    std::vector<Qx3DPoint> directions;
    std::vector<QxLightColor> colors;
    for (const DefaultShadeLight& light : lights) {
        vectors.push_back(light.direction * 10.0);
        directions.push_back(light.direction);
        colors.push_back(light.color);
    }
    double color[3] = {0.0, 0.0, 0.0};
    defaultShade(color, Qx3DPoint(0, 0, 1), vectors, directions, colors, rayDirection, sample,
                 ambientLight);
    return {color[0], color[1], color[2]};
}

QxSurfaceSample shadeSample() {
    QxSurfaceSample sample;
    for (int k = 0; k < 3; ++k) {
        sample.diffuse[k] = 0.5f;
        sample.specular[k] = 0.25f;
        sample.ambient[k] = 0.125f;
    }
    return sample;
}

const float shadeNoAmbient[3] = {0.0f, 0.0f, 0.0f};

TEST(DefaultShade, DiffuseAndSpecularOfOneLight) {
    QxSurfaceSample sample = shadeSample();
    sample.shininess = 0.5; // taken as exponent 1
    const double s = std::sqrt(0.5);
    const Qx3DPoint light(s, 0, s);
    const Qx3DPoint ray(0, 0, -1);
    const std::vector<double> c = shadeOnce(sample, {{light}}, ray, shadeNoAmbient);
    // H = L - D = (s, 0, s + 1); h / |H| with exponent 1.
    const Qx3DPoint h = light - ray;
    const double specular = 0.25 * (h.z / h.length());
    EXPECT_NEAR(c[0], s * 0.5 + specular, 1e-7);

    sample.shininess = 2.0;
    const std::vector<double> squared = shadeOnce(sample, {{light}}, ray, shadeNoAmbient);
    EXPECT_NEAR(squared[0], s * 0.5 + 0.25 * std::pow(h.z / h.length(), 2.0), 1e-7);
}

TEST(DefaultShade, SpecularOnlyAboveTheTolerance) {
    QxSurfaceSample sample = shadeSample();
    for (float& channel : sample.specular) {
        channel = 5e-5f;
    }
    const std::vector<double> c =
        shadeOnce(sample, {{Qx3DPoint(0, 0, 1)}}, Qx3DPoint(0, 0, -1), shadeNoAmbient);
    EXPECT_DOUBLE_EQ(c[0], 0.5); // diffuse only
}

TEST(DefaultShade, GrazingLightGivesSpecularOnlyAndBackLightNothing) {
    const QxSurfaceSample sample = shadeSample();
    const Qx3DPoint ray = Qx3DPoint(-1, 0, -1).normalized();
    const std::vector<double> grazing =
        shadeOnce(sample, {{Qx3DPoint(1, 0, 0)}}, ray, shadeNoAmbient);
    EXPECT_GT(grazing[0], 0.0);
    const Qx3DPoint h = Qx3DPoint(1, 0, 0) - ray;
    EXPECT_NEAR(grazing[0], 0.25 * (h.z / h.length()), 1e-9);

    const std::vector<double> behind =
        shadeOnce(sample, {{Qx3DPoint(0.6, 0, -0.8)}}, Qx3DPoint(0, 0, -1), shadeNoAmbient);
    EXPECT_EQ(behind[0], 0.0);
    EXPECT_EQ(behind[2], 0.0);
}

TEST(DefaultShade, AmbientWeightedByPartialOpacityOnly) {
    const float ambientLight[3] = {1.0f, 0.5f, 1.0f};
    struct {
        double opacity;
        double expected;
    } cases[] = {{0.5, 0.0625}, {0.99995, 0.125}, {1.0, 0.125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        QxSurfaceSample sample = shadeSample();
        sample.opacity = c.opacity;
        const std::vector<double> colour = shadeOnce(sample, {}, Qx3DPoint(0, 0, -1), ambientLight);
        EXPECT_DOUBLE_EQ(colour[0], c.expected);
        EXPECT_DOUBLE_EQ(colour[1], c.expected * 0.5);
    }
}

TEST(DefaultShade, DiffuseScaledByOpacityAndLightColour) {
    QxSurfaceSample sample = shadeSample();
    for (float& channel : sample.specular) {
        channel = 0.0f;
    }
    sample.opacity = 0.5;
    const std::vector<double> c = shadeOnce(
        sample, {{Qx3DPoint(0, 0, 1), {1.0f, 0.5f, 0.0f}}}, Qx3DPoint(0, 0, -1), shadeNoAmbient);
    EXPECT_DOUBLE_EQ(c[0], 0.25);
    EXPECT_DOUBLE_EQ(c[1], 0.125);
    EXPECT_DOUBLE_EQ(c[2], 0.0);
    EXPECT_EQ(currentShadingFunction, &defaultShade);
}

TEST(AttenuateShadowLight, PassesFilterTimesTransparency) {
    const float filter[3] = {1.0f, 0.5f, 0.25f};
    double light[3] = {1.0, 1.0, 2.0};
    attenuateShadowLight(filter, Qx3DPoint(0, 0, 1), light, 0.25, Qx3DPoint(0, 0, 1), 1.5, false,
                         3.0);
    EXPECT_DOUBLE_EQ(light[0], 0.75);
    EXPECT_DOUBLE_EQ(light[1], 0.375);
    EXPECT_DOUBLE_EQ(light[2], 0.375);
}

TEST(AttenuateShadowLight, AngleModeRaisesTheCosine) {
    const float filter[3] = {1.0f, 1.0f, 1.0f};
    double light[3] = {1.0, 1.0, 1.0};
    // cos 60 deg = 0.5, exponent (1.5 - 1) x 2 = 1; f = 0.5 x (1 - 0.25).
    const Qx3DPoint towards(std::sqrt(0.75), 0, 0.5);
    attenuateShadowLight(filter, Qx3DPoint(0, 0, 4), light, 0.25, towards, 1.5, true, 2.0);
    EXPECT_NEAR(light[0], 0.375, 1e-12);
}

} // namespace
