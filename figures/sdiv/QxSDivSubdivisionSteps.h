#pragma once
// The three refinement steps of subdivision meshes under the names the
// triangle-mesh rounding uses, and the step function it takes
// (QxSubdivisionStep in figures/trimesh/QxMeshRounding.h).

#include "figures/sdiv/QxSDivMesh.h"

#include <vector>

// Kind 0: one Catmull-Clark step (QxSDivMesh::subdivide).
void subdivideQuadBased(QxSDivMesh& mesh);
// Kind 1: one Doo-Sabin step (QxSDivMesh::dooSabinSubdivide).
void subdivideTriangleQuadBased(QxSDivMesh& mesh);
// Kind 2: one Loop step limited by the face selection, which is refilled
// with one bit per new face (QxSDivMesh::loopSubdivideSelection).
void subdivideTriangleBased(QxSDivMesh& mesh, std::vector<bool>& selection);

// The step of the given kind (0, 1 or 2); any other kind leaves the mesh as
// it is.
void runSubdivisionStep(QxSDivMesh& mesh, int kind, std::vector<bool>& selection);
