#pragma once
// The texture-coordinate arrays of the refined surface's faces: one entry per
// texture kind, as on the control mesh's faces. A face whose control face
// has an array without any coordinates gets one shared array of null
// entries instead of a heap array of its own (a million quads would
// otherwise make and free a million empty arrays); the deleter leaves that
// array alone. Entries of the shared array are never written.

#include "figures/materials/QxTexCoords.h"

#include <cstdint>
#include <memory>

struct QxSDivCacheTexCoordsDeleter {
    void operator()(std::unique_ptr<QxTexCoords>* sets) const noexcept;
};

using QxSDivCacheTexCoords = std::unique_ptr<std::unique_ptr<QxTexCoords>[], QxSDivCacheTexCoordsDeleter>;

// An array of `kinds` null entries for a face of its own to fill.
QxSDivCacheTexCoords makeCacheTexCoords(std::int32_t kinds);
// An array of `kinds` null entries that stays empty: the shared one when it
// is long enough, else a new one.
QxSDivCacheTexCoords emptyCacheTexCoords(std::int32_t kinds);
