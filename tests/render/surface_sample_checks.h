#pragma once
// The check the render tests share for two surface samples: every value a
// hit's shading reads, compared exactly.

#include "render/primitives/QxSurfaceSample.h"

#include <gtest/gtest.h>

// Colours, emission, the scalar factors and the emission flag of a and b.
inline void expectSameShadingValues(const QxSurfaceSample& a, const QxSurfaceSample& b) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a.ambient[k], b.ambient[k]);
        EXPECT_EQ(a.diffuse[k], b.diffuse[k]);
        EXPECT_EQ(a.specular[k], b.specular[k]);
        EXPECT_EQ(a.reflectionColor[k], b.reflectionColor[k]);
        EXPECT_EQ(a.getEmissionColor()[k], b.getEmissionColor()[k]);
    }
    EXPECT_EQ(a.shininess, b.shininess);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.reflectance, b.reflectance);
    EXPECT_EQ(a.refractiveIndex, b.refractiveIndex);
    EXPECT_EQ(a.getEmissionPower(), b.getEmissionPower());
    EXPECT_EQ(a.roughness, b.roughness);
    EXPECT_EQ(a.emits(), b.emits());
}
