#pragma once
// The cylinder of the add dialog "円柱の追加": one radius, level heights
// computed directly, caps divided in rings from the centre outwards with the
// centre triangle first.

#include "commands/QxSolidFaceSink.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

struct QxCylinderShape {
    float radius = 10.0f;
    float height = 10.0f;
    std::uint32_t around = 12;  // n, 3 to 360 (the dialog refuses others)
    std::uint32_t along = 1;    // m; 0 builds as 1
    std::uint32_t rings = 1;    // k; 0 builds as 1
    bool topCap = true;
    bool bottomCap = true;
};

// The along count below its minimum of 1 (typed and confirmed with Enter)
// becomes 1, as leaving the field would make it; a ring count of 0 builds as 1.
void raiseCylinderCountsToMinimums(QxCylinderShape& shape);

std::uint64_t cylinderFaceCount(const QxCylinderShape& shape, QxAddOutputType type);

// Sector by sector: side, top cap, bottom cap.
void buildCylinder(const QxCylinderShape& shape, const Qx3DTMatrix& placement, QxSolidFaceSink& sink);
