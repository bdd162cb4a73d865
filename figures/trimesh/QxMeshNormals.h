#pragma once
// Per-corner shading normals of a triangle mesh.

#include "figures/trimesh/QxTriangleMesh.h"

#include <cstdint>
#include <memory>

// Fills nine floats per triangle (corner 0, 1, 2, each x, y, z) and sets count
// to nine times the triangle count. At a corner, the normals of the fan's
// triangles are averaged, weighted by their corner angles, across edges whose
// triangles bend by less than smoothingAngle (degrees) against their
// neighbour in the walk; borders and sharper creases end the fan. Degenerate
// triangles have the zero normal. Runs two parallel passes; the triangles'
// tags are used during the call and left 0 (a small mesh's vertex tags too,
// and given back their values).
// The results do not depend on the thread count or the mesh's size, to the
// bit.
void computeMeshNormals(const QxTriangleMesh& mesh, std::unique_ptr<float[]>& normals,
                        std::uint32_t& count, double smoothingAngle);

// The corner angle (radians) of a corner whose side directions have the given
// cosine: acos from a 256-entry table (six significant digits) with linear
// interpolation, in single precision; cosines outside [-1, 1] are clamped.
float lookupCornerAngle(double cosine);
