#pragma once
// The shading of the checker and lattice plug-ins: the pattern point of a
// hit, the turbulence, the filtered cell pulses, and how a pattern value
// changes a view-ray hit or a light crossing the surface. Per-call work only:
// the render workers call these concurrently.

#include "FuncMaterials/pattern/core/QxPatternBlock.h"
#include "interfaces/QxPluginRecords.h"

namespace pattern {

// Where the cells start: the box's centre (checker) or its minimum corner
// moved by the float 0.00001 along each axis (lattice).
enum class PatternOrigin { boxCentre, boxMinimum };

// The hit in pattern space relative to the origin and the offset (computed
// in double precision, then rounded), and the filter width there.
struct PatternSample {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float spot = 0.0f;
};

PatternSample patternSampleOf(const QxShadingRecord& head, const double hitPoint[3],
                              PatternOrigin origin, const PatternParams& params) noexcept;

// The sample after the turbulence, with the cell size s = max(size, 0.001)
// and the pulse filter width w = 0.5 × spot / s.
struct PatternCells {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float s = 1.0f;
    float w = 0.0f;
    // About 0 on cells of even index along the coordinate, 1 on odd ones.
    float pulse(float a) const noexcept;
};

PatternCells patternCellsOf(const PatternParams& params, const PatternSample& sample) noexcept;

// The checker value (1 where the cell indices add up to an even number);
// 0 for a direction byte above 3.
float checkerValue(const PatternParams& params, const PatternSample& sample) noexcept;

// kfm_getCrossMaterial with the pattern value v: a hole where clamp(v) > 0.5
// in hole mode, else the colours blended by clamp(v) × mix.
void shadePatternCross(QxCrossMaterialRecord& record, const PatternParams& params,
                       float value) noexcept;
// kfm_getLightCrossParams with the unclamped value: a hole lets the light
// pass (diffuse 1, opacity 0), else the colours blended by v × mix.
void shadePatternLightCross(QxLightCrossRecord& record, const PatternParams& params,
                            float value) noexcept;

// The checker's two shading entry points on their records.
void checkerCrossMaterial(QxCrossMaterialRecord& record) noexcept;
void checkerLightCross(QxLightCrossRecord& record) noexcept;

} // namespace pattern
