#pragma once
// Small pieces every ray primitive shares.

#include "render/primitives/QxSurfaceSample.h"

class QxMaterial;

// The sample a hit on the material starts from: a copy of the material's
// render sample, made afresh when the material has none; a default sample
// without a material.
QxSurfaceSample copyRenderSample(QxMaterial* material);
// The same sample written straight into out (no temporary between).
void copyRenderSample(QxMaterial* material, QxSurfaceSample& out);

// The smallest distance a view ray must travel to count as a hit, and the
// value that stands for "no crossing yet".
inline constexpr double rayHitTolerance = 5e-5;
inline constexpr double noRayCrossing = 9999999999.0;
