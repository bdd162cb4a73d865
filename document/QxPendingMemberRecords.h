#pragma once
// Bone bindings and member curves as the groups chunk reads them. They name
// figures by their number in the file, so they are installed only after every
// figure has been read.

#include <cstdint>

struct QxPendingBoneBinding {
    // The file's group number (1-based) and figure number (1-based).
    std::int32_t groupNumber = 0;
    std::int32_t figureNumber = 0;
};

struct QxPendingMemberCurves {
    std::int32_t groupNumber = 0;
    std::int32_t figureNumber = 0;
};
