#pragma once
// The vapor's volume effect: marches a view-ray or shadow-ray stretch inside
// the object in fixed steps from a jittered start, reading a density from
// layered noise at every step, and accumulates opacity by exponential
// extinction (and, for view rays, colour lit by the scene's lights).
// Runs concurrently on render and preview workers: writes only its record.

#include "interfaces/QxPluginRecords.h"

namespace vapor {

// Octaves the density sums at most beyond the first: each further one would
// add less than 2^-24.
inline constexpr unsigned vaporMaxExtraOctaves = 24;

// Density at the pattern point p (already offset and scaled). `lit` tells
// whether the extra octaves are wanted (dark points skip them).
float vaporDensity(const float p[3], float strength, unsigned layers, float top, float bottom,
                   bool lit);

void vaporVolumeEffect(QxVolumeEffectRecord& record);
void vaporVolumeShadow(QxVolumeShadowRecord& record);

// The per-thread jitter generator: integers 0..32767. `vaporResetJitter`
// restarts this thread's sequence (tests and golden renders).
int vaporNextJitter();
void vaporResetJitter();

} // namespace vapor
