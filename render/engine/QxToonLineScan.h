#pragma once
// One band of storage rows of the toon outline pass's line detection: the
// silhouette, material, depth and normal detectors run together over each
// pixel's 3 x 3 neighbourhood, reading every record, material identity and
// view ray once. Bands are independent, so the pass scans them in parallel
// and joins their points in row order.

#include "render/engine/QxToonOutlinePass.h"

#include <array>
#include <cstdint>
#include <vector>

class QxMaterial;

// One row of view lines, component by component, indexed from column
// colLo - 1 of the visited rectangle.
struct QxToonRayRow {
    std::vector<double> originX, originY, originZ;
    std::vector<double> directionX, directionY, directionZ;
    // The directions' lengths before normalising.
    std::vector<double> lengths;
};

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

    // Three rolling rows of material identities, of depths (indexed from
    // column colLo - 1, edge columns repeated) and of view lines.
    std::vector<const QxMaterial*> identityRows[3];
    std::vector<double> depthRows[3];
    // Per column of the same rows: 1 where the left and right neighbours
    // (clamped) have the column's identity, and 1 where the alpha is 0.
    std::vector<std::uint8_t> sameRows[3];
    std::vector<std::uint8_t> alphaZeroRows[3];
    // The normals of the same rows, component by component.
    std::vector<float> normalRows[3][3];
    // Per pixel of the current row: 1 where all nine identities are the
    // centre's and no pixel of the cross has alpha 0 (a crease candidate).
    std::vector<std::uint8_t> creaseCandidates;
    // Per pixel of the current row: 0 where the normal test surely finds
    // no crease (both opposite pairs of the cross nearly parallel).
    std::vector<std::uint8_t> normalOpen;
    QxToonRayRow rayRows[3];
    // The horizontal view-line parameter of columns colLo - 1 .. colHi + 1.
    std::vector<double> columnU;
    // Per pixel of the current row, filled in runs as the scan reaches
    // crease candidates: 1 where the depth test is decided without a point.
    std::vector<double> depthSettled;
};

// Scans storage rows [rowBegin, rowEnd) of the target's visited rectangle.
void scanToonLineBand(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                      const QxPixelPassSettings& identity,
                      const std::array<Qx3DSegment, 4>& areaRays, int rowBegin, int rowEnd,
                      QxToonLineBand& band);
