/*
 * Integrates noise density along a ray stretch with the trapezoidal rule, keeping the previous
 * sample so that each step evaluates only one new point. The view and shadow entry points first
 * deal with a ray that is just entering the object, then decode the block, let vaporStretchOf set
 * up world and pattern positions along the same t, and add their result to the record. The jitter
 * state is per thread and advances once per stretch, so a result depends on how many stretches
 * this thread has marched before.
 */
#include "FuncMaterials/nebulo/core/QxVaporMarch.h"

#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/QxShadingHelpers.h"
#include "FuncMaterials/nebulo/core/QxVaporParams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vapor {

namespace {

// Above any march the stretch limit allows (100 units at steps of at least
// 0.005, plus the jitter): a step length far below zero would otherwise let
// t crawl from a huge negative start without progressing in single precision.
constexpr int vaporMaxSteps = 40000;

// Being thread-local it needs no lock, and every thread starts the same sequence from 1.
thread_local std::uint32_t vaporJitterState = 1;

// What the march needs of a stretch, common to view and shadow rays.
struct QxVaporStretch {
    double start[3];     // world point at t = 0
    double direction[3]; // world direction (not normalised)
    double pattern[3];   // pattern point at t = 0
    double patternDir[3];
    float end = 0.0f; // march up to here
    float t0 = 0.0f;  // jittered start
    float firstStep = 0.0f;
};

QxVaporStretch vaporStretchOf(const QxShadingRecord& head, const double* a, const double* b,
                              const double* d, float stepLength) {
    QxVaporStretch st;
    double lengthSq = 0.0;
    for (int i = 0; i < 3; ++i) {
        st.start[i] = a[i];
        st.direction[i] = d[i];
        lengthSq += (b[i] - a[i]) * (b[i] - a[i]);
    }
    float length = static_cast<float>(std::sqrt(lengthSq));
    // Negated so that a NaN or infinite length is capped at 100 too.
    if (!(length < 100.0f)) {
        length = 100.0f;
    }
    // Stops just short of the end point. With a step length of 0 or more, a stretch of 0.0001 or
    // less is not marched at all.
    st.end = length - 0.0001f;
    const float u = static_cast<float>(vaporNextJitter()) / 32767.0f;
    // Shifts the samples by up to one step from ray to ray, so that their regular spacing does not
    // show as bands. With a step of 0.5 and u = 0.5 the march starts at 0.25.
    st.t0 = u * stepLength;
    // Negative when the jittered start lies beyond the end; the march loop then does not run, so
    // the value has no effect.
    st.firstStep = std::min(stepLength, st.end - st.t0);
    if (head.hasTransform != 0) {
        const double* m = head.patternMatrix;
        for (int i = 0; i < 3; ++i) {
            // Each row holds three factors and a shift. The shift applies to the point but is left
            // out for the direction, which has no position.
            st.pattern[i] =
                m[4 * i] * a[0] + m[4 * i + 1] * a[1] + m[4 * i + 2] * a[2] + m[4 * i + 3];
            st.patternDir[i] = m[4 * i] * d[0] + m[4 * i + 1] * d[1] + m[4 * i + 2] * d[2];
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            st.pattern[i] = a[i];
            st.patternDir[i] = d[i];
        }
    }
    const double vl =
        std::sqrt(st.patternDir[0] * st.patternDir[0] + st.patternDir[1] * st.patternDir[1] +
                  st.patternDir[2] * st.patternDir[2]);
    // Normalising makes the pattern point advance by one unit per unit of t, whatever the scale of
    // the matrix. A direction of almost no length stays as it is, to avoid dividing by zero.
    if (vl > 1e-9) {
        for (double& c : st.patternDir) {
            c /= vl;
        }
    }
    return st;
}

// The scaled noise point of the pattern point at distance t.
void vaporNoisePoint(const QxVaporStretch& st, const QxVaporParams& p, float t, float out[3]) {
    for (int i = 0; i < 3; ++i) {
        const double s = st.pattern[i] + st.patternDir[i] * t;
        // The reference is added before scaling: position 1.0 with reference 0.5 and frequency 0.4
        // gives 0.6.
        out[i] = static_cast<float>((s + p.reference[i]) * p.frequency);
    }
}

struct QxVaporSample {
    float density;
    float color[3];
};

// Density and lit colour at distance t of a view ray.
QxVaporSample vaporLitSample(const QxVaporStretch& st, const QxVaporParams& p, float t) {
    QxVaporSample s{0.5f, {0.0f, 0.0f, 0.0f}};
    float w[3];
    for (int i = 0; i < 3; ++i) {
        w[i] = static_cast<float>(st.start[i] + st.direction[i] * t);
    }
    float* colours = nullptr;
    float* vectors = nullptr;
    float* directions = nullptr;
    char* parallel = nullptr;
    std::int32_t count = 0;
    const std::int32_t n =
        hostGetLight(w[0], w[1], w[2], &colours, &vectors, &directions, &parallel, &count);
    // Sums the colours of all lights at this point; their directions are not used. Without a
    // colour array the sum stays black.
    for (std::int32_t k = 0; colours != nullptr && k < n; ++k) {
        for (int i = 0; i < 3; ++i) {
            s.color[i] += colours[3 * k + i];
        }
    }
    for (int i = 0; i < 3; ++i) {
        s.color[i] *= p.color[i];
    }
    float q[3];
    vaporNoisePoint(st, p, t, q);
    // Decided on the light after tinting: where almost none arrives, the finer octaves would
    // hardly show, so only the first is evaluated.
    const bool lit = s.color[0] + s.color[1] + s.color[2] > 0.01f;
    s.density = vaporDensity(q, p.strength, p.layers, p.top, p.bottom, lit);
    // The arrays must be summed before this call gives them back to the host.
    if (n != 0) {
        hostReleaseLightData(colours, vectors, directions, parallel);
    }
    return s;
}

float vaporShadowDensity(const QxVaporStretch& st, const QxVaporParams& p, float t) {
    float q[3];
    vaporNoisePoint(st, p, t, q);
    // A shadow ray gathers no light by which to judge darkness, so it asks for the full detail at
    // every point.
    return vaporDensity(q, p.strength, p.layers, p.top, p.bottom, true);
}

// The ray enters this object at the end point: dot < 0 with the same object.
double vaporDot(const double* n, const double* d) {
    return n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
}

} // namespace

int vaporNextJitter() {
    // A linear congruential generator that relies on unsigned wrap-around. The result comes from
    // bits 16 to 30, since the low bits of such a generator repeat quickly. From state 1 the first
    // number is 41.
    vaporJitterState = vaporJitterState * 214013u + 2531011u;
    return static_cast<int>((vaporJitterState >> 16) & 0x7FFFu);
}

void vaporResetJitter() {
    vaporJitterState = 1;
}

float vaporDensity(const float p[3], float strength, unsigned layers, float top, float bottom,
                   bool lit) {
    // Too little turbulence gives an even 0.5, whatever the ramp edges are. Returning here also
    // keeps layers - 1 below from wrapping at 0.
    if (layers == 0 || strength <= 0.01f) {
        return 0.5f;
    }
    float d0 = hostSignedNoise(p[0], p[1], p[2]);
    if (lit) {
        // Two layers give one extra octave, which starts at twice the frequency and half the
        // weight of the first.
        const unsigned extra = std::min(layers - 1, vaporMaxExtraOctaves);
        d0 += 0.5f * fractalNoiseSum(2.0f * p[0], 2.0f * p[1], 2.0f * p[2], extra, 2.0f, 0.5f);
    }
    return smoothStep(bottom, top, d0 * strength);
}

void vaporVolumeEffect(QxVolumeEffectRecord& r) {
    const double dot = vaporDot(r.geometricNormal, r.rayDirection);
    // The ray runs against the normal, so it is entering: the stretch up to here lay outside, and
    // only the inside flag is set.
    if (r.sameObject == 1 && dot < 0.0) {
        r.inside = 1;
        return;
    }
    const QxVaporParams p = readVaporParams(r.head.block, static_cast<std::int32_t>(r.head.size));
    const QxVaporStretch st =
        vaporStretchOf(r.head, r.startPoint, r.endPoint, r.rayDirection, p.stepLength);
    float s = st.firstStep;
    QxVaporSample prev = vaporLitSample(st, p, st.t0);
    const float h = s * 0.5f;
    const float wA = h * p.opacityChange;
    const float wC = h * p.lightInfluence;
    float a[3] = {0.0f, 0.0f, 0.0f};
    float alpha = 0.0f;
    float t = st.t0;
    for (int step = 0; t < st.end && step < vaporMaxSteps; ++step) {
        // The lower bound keeps the march moving when the step length is 0 or negative; the upper
        // one shortens the last step.
        s = clamp(s, 0.005f, st.end - t);
        t += s;
        const QxVaporSample next = vaporLitSample(st, p, t);
        for (int i = 0; i < 3; ++i) {
            // Uses the alpha from before this step, so the light is dimmed only by the vapor in
            // front of it; alpha must be updated afterwards.
            a[i] +=
                (1.0f - alpha) * wC * (prev.density * prev.color[i] + next.density * next.color[i]);
        }
        // Takes a share of what is still let through, so alpha approaches 1 without passing it.
        // With step 0.5, opacity change 0.1 and both densities 0.5, the exponent is -0.025 and the
        // first step adds about 0.0247.
        alpha += (1.0f - alpha) * (1.0f - std::exp(-wA * (prev.density + next.density)));
        prev = next;
    }
    for (int i = 0; i < 3; ++i) {
        r.color[i] += a[i];
        r.transparency[i] += alpha;
    }
    // Leaving the same object clears the flag; when another object ends the stretch, the ray is
    // still inside.
    r.inside = (r.sameObject == 1 && dot > 0.0) ? 0 : 1;
}

void vaporVolumeShadow(QxVolumeShadowRecord& r) {
    const double dot = vaporDot(r.geometricNormal, r.rayDirection);
    if (r.sameObject == 1 && dot < 0.0) {
        r.inside = 1;
        return;
    }
    const auto size = static_cast<std::int32_t>(r.head.size);
    // The shadow byte is tested straight from the block, before any decoding or marching. The size
    // check must come first, because offset 44 exists only from 45 bytes on. A return here leaves
    // the record untouched.
    if (r.head.block == nullptr || size < vaporFirstGroupSize ||
        static_cast<const std::uint8_t*>(r.head.block)[44] == 0) {
        return;
    }
    const QxVaporParams p = readVaporParams(r.head.block, size);
    const QxVaporStretch st =
        vaporStretchOf(r.head, r.startPoint, r.endPoint, r.rayDirection, p.stepLength);
    float s = st.firstStep;
    float d0 = vaporShadowDensity(st, p, st.t0);
    const float w = s * p.opacityChange * 0.5f;
    float alpha = 0.0f;
    float t = st.t0;
    for (int step = 0; t < st.end && step < vaporMaxSteps; ++step) {
        s = clamp(s, 0.005f, st.end - t);
        t += s;
        const float d1 = vaporShadowDensity(st, p, t);
        alpha += (1.0f - alpha) * (1.0f - std::exp(-w * (d0 + d1)));
        d0 = d1;
    }
    for (float& c : r.transmission) {
        c += alpha;
    }
    r.inside = (r.sameObject == 1 && dot > 0.0) ? 0 : 1;
}

} // namespace vapor
