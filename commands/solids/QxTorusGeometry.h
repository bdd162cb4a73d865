#pragma once
// The ring torus of the add-torus dialog. Local frame: centre at the origin,
// the ring around z in the xy plane. Both sizes are distances from the centre:
// the innermost points lie at `inner`, the outermost at `outer`.

#include "commands/solids/QxSolidPlacement.h"

#include <cstdint>

struct QxTorusValues {
    float inner = 7.5f;
    float outer = 15.0f;
    std::uint32_t ringCount = 12;  // nb, around the large circle
    std::uint32_t tubeCount = 12;  // ns, around the tube
};

QxPlacedFaces makeTorusFaces(const QxTorusValues& values, const Qx3DTMatrix& m);
QxTriangleCorners makeTorusTriangles(const QxTorusValues& values, const Qx3DTMatrix& m);
std::uint64_t torusFaceCount(const QxTorusValues& values, QxAddOutputType output);

// The ratio inner / outer to remember on OK: the single-precision quotient when
// it is finite, else the one remembered before.
float rememberedTorusRatio(float inner, float outer, float previousRatio);

// The counts' accepted range.
inline constexpr std::uint32_t torusMinimumCount = 3;
inline constexpr std::uint32_t torusMaximumCount = 360;
