#pragma once
// Improving a triangulation without moving a vertex: an inner edge shared by
// (a, b, q) and (b, a, s) is replaced by the other diagonal q-s. Only the
// mesh's records change (the two triangles keep their places in the list);
// per-triangle data a figure keeps is not touched, and the caller refreshes
// normals and boxes. Both need a built topology and leave every edge tag 0.
//
// Work is driven by a stack of edges: every inner edge once, then the four
// outer edges of each flipped quadrilateral. Both stop after c x c pops, c
// the number of inner edges at the start.

#include "figures/trimesh/QxTriangleMesh.h"

#include <cstddef>

// Flips towards triangles whose circumscribed circles (taken in each
// triangle's own plane) hold no opposite corner; when neither diagonal meets
// that, towards the strictly shorter one. Edges whose corners are too close
// to the edge line (5e-05) or whose ends coincide stay. Returns the number of
// flips made.
template <typename Attribute> std::size_t flipEdgesToDelaunay(QxTriangleMeshT<Attribute>& mesh);

// Flips whenever the two new triangles have a strictly smaller total area.
// Returns the number of flips made.
template <typename Attribute> std::size_t flipEdgesToMinimizeArea(QxTriangleMeshT<Attribute>& mesh);

extern template std::size_t flipEdgesToDelaunay(QxTriangleMeshT<std::uint8_t>&);
extern template std::size_t flipEdgesToDelaunay(QxTriangleMeshT<std::int32_t>&);
extern template std::size_t flipEdgesToMinimizeArea(QxTriangleMeshT<std::uint8_t>&);
extern template std::size_t flipEdgesToMinimizeArea(QxTriangleMeshT<std::int32_t>&);
