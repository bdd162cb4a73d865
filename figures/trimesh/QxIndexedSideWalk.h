#pragma once
// The indexed match of a small mesh on the calling thread: one walk over the
// sides in side order, each side looking up its lower point's edges in the
// order they were made. Gives exactly the match the grouped passes of
// matchIndexedTriangles give (figures/trimesh/QxIndexedSideMatching.h), with
// none of their sorting and numbering passes.

#include "figures/trimesh/QxIndexedSideMatching.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Matches as matchIndexedTriangles does, for equally long lists of at most
// INT32_MAX / 3 triangles. False, leaving `out` partly written, when the
// points carry so many edges that looking them up one by one would cost more
// than the grouped passes (a fan around one point): the caller matches again.
bool walkIndexedSides(std::size_t pointCount, std::span<const std::int32_t> corner0,
                      std::span<const std::int32_t> corner1, std::span<const std::int32_t> corner2,
                      QxIndexedEdgeSharing sharing, QxIndexedMatch& out);
