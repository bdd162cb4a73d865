#pragma once
// The record of one primitive filed into the voxel grid, shared by every cell
// it was filed into, and the cell-list node that points at it.

#include <cstdint>

struct QxVoxelItem {
    // The filed box in normalised grid coordinates ((world - grid min) / extent,
    // 0 at the grid's min face, 1 at its max face): max x, y, z, then min x, y, z.
    float box[6] = {};
    // Index into the render scene's primitive array.
    std::int32_t index = 0;
};

// A cell lists its records newest first.
struct QxVoxelCellNode {
    const QxVoxelItem* item = nullptr;
    QxVoxelCellNode* next = nullptr;
};
