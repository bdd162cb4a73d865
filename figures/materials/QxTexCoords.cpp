/*
 * Builds and copies pairs of float arrays. The count is checked before anything is allocated,
 * because length is declared ahead of u and v and so is initialised first.
 */
#include "figures/materials/QxTexCoords.h"

#include "geometry/QxException.h"

#include <algorithm>

namespace {
int checkedCount(std::int64_t count) {
    // Tested while still 64 bits wide: 4294967297 is refused here instead of narrowing to 1.
    if (count < 0 || count >= QxTexCoords::maxCount)
        throw QxException<int>(u"テクスチャ座標の数が不正です。", -1);
    return static_cast<int>(count);
}
} // namespace

QxTexCoords::QxTexCoords(std::int64_t count)
    : length(checkedCount(count)), u(new float[length]()), v(new float[length]()) {}

QxTexCoords::QxTexCoords(const QxTexCoords& other, std::int64_t count)
    : identifier(other.identifier), length(checkedCount(count)), u(new float[length]()),
      v(new float[length]()) {
    const int n = std::min(length, other.length);
    std::copy_n(other.u.get(), n, u.get());
    std::copy_n(other.v.get(), n, v.get());
}

QxTexCoords& QxTexCoords::operator=(const QxTexCoords& other) {
    if (&other != this) {
        // Allocates before changing any member, so a failed allocation leaves this object as it
        // was.
        QxTexCoords copy(other);
        identifier = copy.identifier;
        length = copy.length;
        u = std::move(copy.u);
        v = std::move(copy.v);
    }
    return *this;
}
