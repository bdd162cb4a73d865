// Toon shading: flat diffuse and highlight bands.

#include "render/engine/QxToonShading.h"
#include "render/primitives/QxSurfaceSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Looking straight down on a surface facing up (+z).
const Qx3DPoint toonNormal(0, 0, 1);
const Qx3DPoint toonRay(0, 0, -1);
const float toonNoAmbient[3] = {0.0f, 0.0f, 0.0f};

// Light at angle theta from the normal in the xz-plane, at the distance.
std::vector<double> toonShadeOneLight(const QxSurfaceSample& sample, double theta, float blur,
                                      double distance = 1.0) {
    setToonBlurWidth(blur);
    const Qx3DPoint u(std::sin(theta), 0.0, std::cos(theta));
    const std::vector<Qx3DPoint> vectors = {u * distance};
    const std::vector<Qx3DPoint> directions = {u};
    const std::vector<QxLightColor> colors = {{1.0f, 1.0f, 1.0f}};
    // Set, not added: whatever the colour held is replaced.
    double color[3] = {7.0, 7.0, 7.0};
    toonShade(color, toonNormal, vectors, directions, colors, toonRay, sample, toonNoAmbient);
    setToonBlurWidth(0.025f);
    return {color[0], color[1], color[2]};
}

QxSurfaceSample toonDiffuseSample() {
    QxSurfaceSample s;
    s.diffuse[0] = s.diffuse[1] = s.diffuse[2] = 0.8f;
    return s;
}

TEST(ToonShading, DiffuseBandsFollowTheBlurWidth) {
    struct Case {
        float blur;
        double cosine; // N . U
        double expected;
    };
    const Case cases[] = {
        {0.0f, 0.01, 0.8},  {0.0f, 0.9, 0.8},      // two flat tones
        {0.2f, 0.0, 0.0},   {0.2f, -0.3, 0.0},     // grazing or behind: nothing
        {0.2f, 0.1, 0.4},   {0.2f, 0.2, 0.8},      // b/2 half, b full
        {0.2f, 0.7, 0.8},
    };
    for (const Case& c : cases) {
        const std::vector<double> color =
            toonShadeOneLight(toonDiffuseSample(), std::acos(c.cosine), c.blur);
        EXPECT_NEAR(color[0], c.expected, 1e-6) << c.blur << " " << c.cosine;
    }
}

TEST(ToonShading, BandsDoNotDependOnHowFarThePointLightStands) {
    for (const double cosine : {0.05, 0.1, 0.3}) {
        const double theta = std::acos(cosine);
        EXPECT_DOUBLE_EQ(toonShadeOneLight(toonDiffuseSample(), theta, 0.2f, 10.0)[0],
                         toonShadeOneLight(toonDiffuseSample(), theta, 0.2f, 1.0)[0]);
    }
}

TEST(ToonShading, HighlightBands) {
    QxSurfaceSample sample;
    sample.specular[0] = sample.specular[1] = sample.specular[2] = 0.6f;
    // theta 0.5: the half vector's cosine is cos 0.25; the exponent sets s.
    const double c = std::cos(0.25);
    struct Case {
        double s;
        double expected;
    };
    for (const Case& k : {Case{0.55, 0.3}, Case{0.6, 0.6}, Case{0.9, 0.6}, Case{0.5, 0.0},
                          Case{0.3, 0.0}}) {
        sample.shininess = std::log(k.s) / std::log(c);
        EXPECT_NEAR(toonShadeOneLight(sample, 0.5, 0.1f)[0], k.expected, 1e-5) << k.s;
    }
    // An exponent below 1 is taken as 1: s = cos 0.25, above 0.6.
    sample.shininess = 0.3;
    EXPECT_NEAR(toonShadeOneLight(sample, 0.5, 0.1f)[0], 0.6, 1e-6);
    // Without a specular colour there is no highlight, whatever the exponent.
    sample.specular[0] = sample.specular[1] = sample.specular[2] = 0.0f;
    sample.shininess = std::nan("");
    EXPECT_EQ(toonShadeOneLight(sample, 0.5, 0.1f)[0], 0.0);
}

TEST(ToonShading, AmbientIsAddedAndOpacityIgnored) {
    QxSurfaceSample sample = toonDiffuseSample();
    sample.ambient[1] = 0.5f;
    sample.opacity = 0.25;
    setToonBlurWidth(0.0f);
    const float ambient[3] = {0.0f, 0.4f, 0.0f};
    double color[3] = {1.0, 1.0, 1.0};
    const std::vector<Qx3DPoint> none;
    const std::vector<QxLightColor> noColors;
    toonShade(color, toonNormal, none, none, noColors, toonRay, sample, ambient);
    EXPECT_DOUBLE_EQ(color[0], 0.0);
    EXPECT_NEAR(color[1], 0.2, 1e-7);
    EXPECT_NEAR(toonShadeOneLight(sample, 0.3, 0.0f)[0], 0.8, 1e-6);
    setToonBlurWidth(0.025f);
}

} // namespace
