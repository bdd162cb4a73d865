#pragma once
// The boolean of two closed triangle meshes: both are cut along the curves
// where their surfaces cross, split into regions bounded by those curves, and
// the regions that the mode keeps come back as separate meshes.
//
// Modes: 0 splits only (every region of both meshes), 1 keeps the regions of
// each mesh inside the other (product), 2 those outside the other (union); any
// other value acts as 0. The tolerances are absolute and meant for inputs
// normalised to about 100 units across. Faces must run counter-clockwise seen
// from outside for modes 1 and 2.

#include "figures/trimesh/QxTriangleMesh.h"

#include <memory>
#include <vector>

// Appends the kept regions of meshA to piecesOfA and those of meshB to
// piecesOfB, in region order, each a finished (locked) mesh; the inputs are
// only read. Slivers that addTriangle refuses are dropped. Always true.
bool meshBoolean(const QxTriangleMesh32& meshB, const QxTriangleMesh32& meshA,
                 std::vector<std::unique_ptr<QxTriangleMesh32>>& piecesOfA,
                 std::vector<std::unique_ptr<QxTriangleMesh32>>& piecesOfB, int mode);

// Ray parity: whether p lies inside the closed mesh. Rays that graze an edge,
// a corner or the surface itself are retried in other directions.
bool isPointInsideMesh(const QxTriangleMesh32& mesh, const Qx3DPoint& p);
