#include "subdivision/QxSDivCacheTexCoords.h"

#include <algorithm>
#include <cstddef>

namespace {

// Longer than any kind count a figure uses (7).
constexpr std::int32_t sharedEmptyTexCoordsLength = 32;
// Constant-initialised null entries; nothing ever stores into them.
std::unique_ptr<QxTexCoords> sharedEmptyTexCoords[sharedEmptyTexCoordsLength];

} // namespace

void QxSDivCacheTexCoordsDeleter::operator()(std::unique_ptr<QxTexCoords>* sets) const noexcept {
    if (sets != sharedEmptyTexCoords)
        delete[] sets;
}

QxSDivCacheTexCoords makeCacheTexCoords(std::int32_t kinds) {
    return QxSDivCacheTexCoords(
        new std::unique_ptr<QxTexCoords>[static_cast<std::size_t>(std::max(kinds, 0))]());
}

QxSDivCacheTexCoords emptyCacheTexCoords(std::int32_t kinds) {
    if (kinds <= sharedEmptyTexCoordsLength)
        return QxSDivCacheTexCoords(sharedEmptyTexCoords);
    return makeCacheTexCoords(kinds);
}
