/*
 * Hands the outline to the polygon filling and turns its three parallel index lists into triangles
 * with real coordinates.
 */
#include "operations/QxOutlineTriangulation.h"

#include "figures/trimesh/QxPolygonFilling.h"
#include "geometry/QxPointList.h"

#include <cstdint>

bool triangulateOutline(const QxPointList& outline, std::vector<Qx3DTriangle>& triangles) {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
    std::vector<std::int32_t> third;
    if (!fillPolygonsWithTriangles(outline, first, second, third))
        return false;
    const auto corner = [&outline](std::int32_t index) {
        Qx3DPoint p;
        outline.getVertex(p, index);
        return p;
    };
    triangles.reserve(triangles.size() + first.size());
    // Face k takes entry k of each list: first[k] = 0, second[k] = 1, third[k] = 2 joins vertices
    // 0, 1 and 2.
    for (std::size_t k = 0; k < first.size(); ++k)
        triangles.emplace_back(corner(first[k]), corner(second[k]), corner(third[k]));
    return true;
}
