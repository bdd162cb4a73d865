#pragma once
// Records of the screen grid: a filed rectangle (grid coordinates), the node
// that lists it in one cell with its depth key, and one query's position.

#include <cstdint>

struct QxScreenRect {
    float maxX = 0.0f;
    float maxY = 0.0f;
    float minX = 0.0f;
    float minY = 0.0f;
    // Index into the render scene's primitive array.
    std::int32_t index = 0;
};

struct QxScreenCellNode {
    float key = 0.0f;
    const QxScreenRect* rect = nullptr;
    const QxScreenCellNode* next = nullptr;
};

// One primary ray's walk down one cell's list: a value on the caller's stack.
struct QxScreenQuery {
    float x = 0.0f;
    float y = 0.0f;
    const QxScreenCellNode* node = nullptr;
};
