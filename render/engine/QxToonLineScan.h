#pragma once
// One band of storage rows of the toon outline pass's line detection: the
// silhouette, material, depth and normal detectors run together over each
// pixel's 3 x 3 neighbourhood, reading every record, material identity and
// view ray once. Bands are independent, so the pass scans them in parallel
// and joins their points in row order.

#include "render/engine/QxToonOutlinePass.h"

#include <array>
#include <vector>

class QxMaterial;

// The points one band found, per detector and in scan order, and the row
// buffers the scan reuses (kept here so a band allocates nothing per pixel).
struct QxToonLineBand {
    std::vector<QxToonLinePoint> materialCells;
    // Boundaries between fully covered pixels: left-right, then bottom-top.
    std::vector<QxToonLinePoint> materialColumns;
    std::vector<QxToonLinePoint> materialRows;
    std::vector<QxToonLinePoint> silhouettes;
    std::vector<QxToonLinePoint> depths;
    std::vector<QxToonLinePoint> normals;

    // Three rolling rows of material identities and of view rays.
    std::vector<const QxMaterial*> identityRows[3];
    std::vector<Qx3DPoint> rayOrigins[3];
    std::vector<Qx3DPoint> rayDirections[3];
};

// Scans storage rows [rowBegin, rowEnd) of the target's visited rectangle.
void scanToonLineBand(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                      const QxPixelPassSettings& identity,
                      const std::array<Qx3DSegment, 4>& areaRays, int rowBegin, int rowEnd,
                      QxToonLineBand& band);
