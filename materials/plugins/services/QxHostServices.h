#pragma once
// The sixteen services the program exports to plug-ins, resolved by name on
// the program's handle (dlsym). Linked into the program as an object library
// and exported through host-services.dynamic-list; no exception crosses into
// a plug-in. The kfm_ and kfb_ twins are one function each.

#include <cstdint>

extern "C" {

// Signed gradient noise in -1 … 1 (geometry/QxSignedNoise.h).
float kfm_signedNoise(float x, float y, float z) noexcept;
float kfb_signedNoise(float x, float y, float z) noexcept;
// The flat gradient table at the hashed lattice point, in -1 … 1.
float kfm_signedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) noexcept;
float kfb_signedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) noexcept;
// The colour at t (clamped to 0 … 1) of the spline through n key colours;
// out unchanged for n <= 0 or without keys, nothing without out.
void kfm_colorSpline(float* out, float t, const float* keys, std::int32_t n) noexcept;
void kfb_colorSpline(float* out, float t, const float* keys, std::int32_t n) noexcept;
// The lights reaching a point (QxPluginHostState.h); count and result n.
std::int32_t kfm_getLight(const float* point, float** colours, float** vectors, float** directions,
                          char** parallel, std::int32_t* count) noexcept;
void kfm_releaseLightData(void* colours, void* vectors, void* directions, void* parallel) noexcept;
// One pixel's footprint at the point; the second triple is not read.
float kfm_spotSize(const float* point, const float* unused) noexcept;
// The angle of one pixel of the current rendering.
float kfb_spotAngle() noexcept;
// n new bytes (null for a negative n or without memory); released with the
// array form of delete, as bindings free their blocks.
void* kfm_getBuffer(std::int32_t n) noexcept;
void* kfb_getBuffer(std::int32_t n) noexcept;
void kfm_releaseBuffer(void* block) noexcept;
void kfb_releaseBuffer(void* block) noexcept;
// Live previews from inside a settings dialog.
void kfm_updatePreview(void* data, std::int32_t size, std::int32_t effectIndex) noexcept;
void kfb_updatePreview(void* data, std::int32_t size, std::int32_t index) noexcept;
}
