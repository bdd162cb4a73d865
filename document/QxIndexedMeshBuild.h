#pragma once
// Builds a triangle mesh from indexed triangles and tells which triangles
// became faces, so that per-triangle data (texture coordinates, materials)
// can follow exactly the faces the mesh kept.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <vector>

class QxTriangleMesh;

// Triangle t has the corners points[c0[t]], points[c1[t]], points[c2[t]]
// (the three lists are equally long; otherwise nothing is kept).
// Triangles with a corner index outside the points (negative ones included)
// or with two equal indices are rejected; so is any triangle the mesh drops
// while building. Returns one flag per triangle; the mesh's faces are the
// kept triangles in order. Without kept triangles the mesh is empty.
std::vector<bool> buildIndexedTriangleMesh(QxTriangleMesh& mesh,
                                           const std::vector<Qx3DPoint>& points,
                                           const std::vector<std::int32_t>& c0,
                                           const std::vector<std::int32_t>& c1,
                                           const std::vector<std::int32_t>& c2);

// Erases the entries of `list` whose flag is false (entries beyond the flags
// are erased too); the list is then as long as the kept count.
template <typename T> void keepFlagged(std::vector<T>& list, const std::vector<bool>& kept) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size() && i < kept.size(); ++i) {
        if (kept[i]) {
            if (out != i)
                list[out] = std::move(list[i]);
            ++out;
        }
    }
    list.resize(out);
}
