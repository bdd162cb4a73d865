#pragma once
// Faces of one mesh that lie on the surface of another: a face whose corners
// all lie in the plane of a face of the other mesh and whose centre lies in
// that face. The boolean keeps one copy of such surface where both solids
// agree on the outside and none where they touch from opposite sides.

#include "figures/trimesh/QxTriangleMesh.h"

#include <cstdint>
#include <vector>

// Per face of `mesh`, in face order: 0 when it does not lie on `other`'s
// surface, +1 when it lies on a face of `other` facing the same way, -1 when
// on one facing the opposite way. Distances are compared with `tolerance`.
std::vector<std::int8_t> findCoincidentFaces(const QxTriangleMesh32& mesh,
                                             const QxTriangleMesh32& other, double tolerance);
