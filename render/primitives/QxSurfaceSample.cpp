/*
 * Copies sample values between materials and keeps the cached emitting flag in step with the
 * emission colour and power, which are private so that each change passes through updateEmits.
 */
#include "render/primitives/QxSurfaceSample.h"

void QxSurfaceSample::assign(const QxSurfaceSample& other) {
    QxMaterial* const keep = material;
    *this = other;
    material = keep;
}

bool QxSurfaceSample::setEmissionColor(float red, float green, float blue) {
    emissionColor[0] = red;
    emissionColor[1] = green;
    emissionColor[2] = blue;
    updateEmits();
    return emits();
}

bool QxSurfaceSample::setEmissionPower(double power) {
    emissionPower = power;
    updateEmits();
    return emits();
}

void QxSurfaceSample::updateEmits() {
    const bool coloured =
        emissionColor[0] > 0.001f || emissionColor[1] > 0.001f || emissionColor[2] > 0.001f;
    // Colour (0.5, 0, 0) emits at power 1 but not at power 0.001.
    emitting = coloured && emissionPower > 0.001 ? 1 : 0;
}
