#pragma once
// Single-precision shading helpers shared by the material and background
// plug-ins. Every argument, result and named intermediate is a 32-bit float,
// so results agree bit for bit on every build.

#include <cstdint>

// a + (b - a)·t.
float lerp(float a, float b, float t) noexcept;
// min(hi, max(x, lo)).
float clamp(float x, float lo, float hi) noexcept;
// 0 below edge0, 1 from edge1 on, the cubic t·t·(3 - 2t) between.
float smoothStep(float edge0, float edge1, float x) noexcept;
// The share of the window of `width` centred on x in which the periodic
// pulse (0 up to `edge` in each period, 1 on the rest) is 1. A width of 0
// (or one too small to divide by) gives the unfiltered pulse at x.
float filteredPulseTrain(float edge, float period, float x, float width) noexcept;
// lerp(a, b, smoothStep(0.2, 0.6, width)): detail fades out as the filter
// width grows.
float widthFade(float a, float b, float width) noexcept;
// The host's signed noise at (x, y, z) faded to 0 by the filter width and
// mapped to 0 … 1: exactly 0.5 from width 0.6 on.
float filteredNoise(float x, float y, float z, float width) noexcept;
// Sum over `octaves` of amplitude·noise(p), the amplitude multiplied by
// gain and p by lacunarity after each octave; 0 for no octave.
float fractalNoiseSum(float x, float y, float z, std::uint32_t octaves, float lacunarity,
                      float gain) noexcept;
