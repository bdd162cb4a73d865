#pragma once
// The glare: a soft glow around the pixels of one material. The host's value
// plane of those pixels is spread over a disc of the glare's diameter
// (largest value wins), smoothed by a box filter whose sum is divided by the
// disc's area, and the glare colour is then added in proportion to the result
// or the image is blended towards it. Three parallel passes over rows with
// static scheduling; every pixel is computed by one thread from its own
// neighbourhood, so any thread count gives the same image bit for bit.

#include "interfaces/QxPluginRecords.h"

namespace glare {

// Applies the glare of `record.block` to the record's colour planes.
void applyGlareEffect(const QxImageEffectRecord& record);

} // namespace glare
