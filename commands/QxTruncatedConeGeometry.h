#pragma once
// The truncated cone of the add dialog "円錐台の追加": bottom rim at z = −h/2,
// top rim at z = +h/2, levels interpolated between the rims, caps divided in
// rings from the rim inwards with the centre triangle last.

#include "commands/QxSolidFaceSink.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

struct QxTruncatedConeShape {
    float topRadius = 5.0f;
    float bottomRadius = 10.0f;
    float height = 10.0f;
    std::uint32_t around = 12;  // n, at least 3 (OK refuses fewer)
    std::uint32_t along = 1;    // m: 0 makes no side
    std::uint32_t rings = 1;    // k: 0 makes no caps
    bool topCap = true;
    bool bottomCap = true;
};

// Faces the chosen output would get, counted without overflow.
std::uint64_t truncatedConeFaceCount(const QxTruncatedConeShape& shape, QxAddOutputType type);

// Sector by sector: side, top cap, bottom cap. `placement` is the dialog's
// matrix U × T × Rz × Ry × Rx.
void buildTruncatedCone(const QxTruncatedConeShape& shape, const Qx3DTMatrix& placement,
                        QxSolidFaceSink& sink);
