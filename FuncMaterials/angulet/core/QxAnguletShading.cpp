/*
 * Blends a hit record towards the target values according to the viewing angle. Each entry point
 * decodes the block from the record's head, reduces ray and normal to one cosine and lets
 * anguletBlend() overwrite the enabled fields in place. The two differ in one slot: the light
 * record supplies its filter colour where the material record supplies diffuse.
 */
#include "FuncMaterials/angulet/core/QxAnguletShading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace angulet {

namespace {

// |(D/|D|)·N|, held to 0..1: normals a hair longer than 1 would otherwise
// take acos and the square root outside their domain.
double anguletCosine(const double* d, const double* n) {
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as a negation so that a NaN length is caught as well as zero; both count as edge-on.
    if (!(length > 0.0)) {
        return 0.0;
    }
    const double r = std::fabs((d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / length);
    return std::isfinite(r) ? std::min(r, 1.0) : 0.0;
}

float anguletByteColor(std::uint32_t color, int channel) {
    return static_cast<float>((color >> (8 * channel)) & 0xFFu) / 255.0f;
}

// The shared fields of both records, blended in place.
struct QxAnguletTargets {
    float* ambient;
    float* diffuse;
    float* emission;
    double* opacity;
    double* reflectance;
};

void anguletBlend(const QxAnguletParams& p, double r, const QxAnguletTargets& f) {
    const float t = anguletOwnWeight(p, r);
    const float u = 1.0f - t;
    if (p.colorOn) {
        for (int i = 0; i < 3; ++i) {
            const float target = anguletByteColor(p.color, i);
            f.ambient[i] = u * target + t * f.ambient[i];
            f.diffuse[i] = u * target + t * f.diffuse[i];
        }
    }
    if (p.emissionOn) {
        for (int i = 0; i < 3; ++i) {
            f.emission[i] = u * anguletByteColor(p.emission, i) + t * f.emission[i];
        }
    }
    if (p.reflectanceOn) {
        *f.reflectance = u * p.reflectance + t * *f.reflectance;
    }
    if (p.transparencyOn) {
        *f.opacity = u * p.opacity + t * *f.opacity;
    }
}

} // namespace

float anguletOwnWeight(const QxAnguletParams& p, double r) {
    if (p.changeType != 0) {
        const double b = p.direction == 1 ? r : std::sqrt(1.0 - r * r);
        return static_cast<float>(1.0 - std::pow(b, static_cast<double>(p.exponent)));
    }
    // With direction 1 and r = 0.5, acos gives π/3 and the weight is 2/3. Facing the ray (r = 1)
    // it is 0, so the target shows fully; with direction 0 the ends swap.
    const double a = p.direction != 0 ? r : 1.0 - r;
    return static_cast<float>(std::clamp(std::acos(a) * 2.0 / std::numbers::pi, 0.0, 1.0));
}

void anguletCrossMaterial(QxCrossMaterialRecord& r) {
    const QxAnguletParams p =
        readAnguletParams(r.head.block, static_cast<std::int32_t>(r.head.size));
    anguletBlend(p, anguletCosine(r.rayDirection, r.shadingNormal),
                 {r.ambient, r.diffuse, r.emission, &r.opacity, &r.reflectance});
}

void anguletLightCross(QxLightCrossRecord& r) {
    const QxAnguletParams p =
        readAnguletParams(r.head.block, static_cast<std::int32_t>(r.head.size));
    anguletBlend(p, anguletCosine(r.rayDirection, r.shadingNormal),
                 {r.ambient, r.filterColor, r.emission, &r.opacity, &r.reflectance});
}

} // namespace angulet
