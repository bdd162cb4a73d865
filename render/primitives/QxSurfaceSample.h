#pragma once
// The surface values at one ray hit: colours, shininess, opacity, reflection,
// refraction, emission, roughness and the shadow flag. Every material of a
// render gets one made by makeSurfaceSample; primitives copy it at each hit
// and let textures and functional materials change the copy.

#include <cstdint>

class QxMaterial;

class QxSurfaceSample {
public:
    QxSurfaceSample() = default;
    QxSurfaceSample(const QxSurfaceSample&) = default;
    QxSurfaceSample& operator=(const QxSurfaceSample&) = default;

    // Copies every value (colours, doubles, both flags), not the material.
    void assign(const QxSurfaceSample& other);

    // Store the value and recompute emits: true exactly when some emission
    // channel exceeds 0.001 and the power exceeds 0.001 (both strict).
    bool setEmissionColor(float red, float green, float blue);
    bool setEmissionPower(double power);

    const float* getEmissionColor() const noexcept { return emissionColor; }
    double getEmissionPower() const noexcept { return emissionPower; }
    bool emits() const noexcept { return emitting != 0; }

    float ambient[3] = {0.0f, 0.0f, 0.0f};
    float diffuse[3] = {0.0f, 0.0f, 0.0f};
    float specular[3] = {0.0f, 0.0f, 0.0f};
    float reflectionColor[3] = {1.0f, 1.0f, 1.0f};
    double shininess = 0.0;
    double opacity = 1.0; // 1 = opaque
    double reflectance = 0.0;
    double refractiveIndex = 1.0;
    double roughness = 0.0;
    std::uint8_t castsShadow = 1;
    // The material the sample was made from; not owned.
    QxMaterial* material = nullptr;

private:
    void updateEmits();

    float emissionColor[3] = {0.0f, 0.0f, 0.0f};
    double emissionPower = 1.0;
    std::uint8_t emitting = 0;
};
