#pragma once
// The eleven per-pixel planes of a material preview, width x height values
// each, indexed row x width + column: red, green, blue (unclamped colour),
// opacity, depth, depth again, the normal's x, y and z, the material mark
// (0 on the previewed material, -1 elsewhere) and the material's opacity.
// They feed the material's image effects.

#include <cstddef>
#include <cstdint>
#include <vector>

struct QxPreviewPlanes {
    // Every plane zero (the mark too); throws std::bad_alloc.
    QxPreviewPlanes(int planeWidth, int planeHeight)
        : width(planeWidth), height(planeHeight), red(count()), green(count()), blue(count()),
          opacity(count()), depth(count()), secondDepth(count()), normalX(count()),
          normalY(count()), normalZ(count()), mark(count()), coverage(count()) {}

    std::size_t count() const {
        return width > 0 && height > 0
                   ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                   : 0;
    }
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(column);
    }

    int width;
    int height;
    std::vector<float> red;
    std::vector<float> green;
    std::vector<float> blue;
    std::vector<float> opacity;
    std::vector<float> depth;
    std::vector<float> secondDepth;
    std::vector<float> normalX;
    std::vector<float> normalY;
    std::vector<float> normalZ;
    std::vector<std::int32_t> mark;
    std::vector<float> coverage;
};
