#pragma once
// Small reads shared by the subdivision steps (figures/sdiv/QxSDivStep.cpp,
// figures/sdiv/QxSDivLoopStep.cpp).

#include "figures/sdiv/QxSDivMesh.h"

#include <cstddef>
#include <cstdint>

namespace QxSDivStepReads {

// Coordinates beyond a record's length read as 0, like the copies do.
inline float uAt(const QxTexCoords& t, std::size_t i) {
    return i < static_cast<std::size_t>(t.getLength()) ? t.getU()[i] : 0.0f;
}

inline float vAt(const QxTexCoords& t, std::size_t i) {
    return i < static_cast<std::size_t>(t.getLength()) ? t.getV()[i] : 0.0f;
}

// Whether the face's texture array maps any kind. An array of null entries
// means what no array means, so a step gives the new faces of such a face
// no arrays at all.
inline bool mapsAnyKind(const QxSDivFace& face, std::int32_t kinds) {
    if (!face.texCoords) {
        return false;
    }
    for (std::int32_t kind = 0; kind < kinds; ++kind) {
        if (face.texCoords[kind]) {
            return true;
        }
    }
    return false;
}

// A list length as a signed loop bound of the parallel passes.
inline std::int64_t count64(std::size_t n) {
    return static_cast<std::int64_t>(n);
}

} // namespace QxSDivStepReads
