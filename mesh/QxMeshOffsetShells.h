#pragma once
// Offset shells: the topology of a thickened surface or of a pushed-out part
// of it, built with the new layer lying on the old one and the side walls
// collapsed onto the border. The callers then move the listed vertices along
// their directions, scaled by their weights.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

// Output of both shells: parallel lists of the vertices to move (indices into
// the mesh's vertex list), their unit directions and their weights (1 on the
// new layer, k / layers on wall row k; row 0 is never listed). The directions
// are angle-weighted normals of the new layer; a vertex whose triangles all
// have (almost) no area gets (0, 0, 1).
struct QxOffsetShellMoves {
    std::vector<int> vertexIndices;
    std::vector<Qx3DPoint> directions;
    std::vector<double> weights;
};

// Turns every triangle over (corners 0 and 1 exchanged), adds a copy of the
// whole surface in its original orientation and joins the two along the
// borders with walls of `layers` rows. faceMap gets, per input triangle, the
// index of its copy or -1. False, changing nothing, for layers < 1 or an
// empty mesh. The outputs are emptied first.
bool buildThicknessShell(QxTriangleMesh& mesh, QxOffsetShellMoves& moves, std::vector<int>& faceMap,
                         int layers);

// Detaches the selected triangles (one bit per triangle) as the new layer,
// joined to the rest by walls of `layers` rows. The unselected triangles come
// first, then the lifted ones, then the walls; faceMap gives, per input
// triangle, its new index or -1; the selection is rebuilt with one bit per new
// triangle, set on the lifted ones. False, changing nothing, for layers < 1,
// an empty mesh or a selection of another length. The outputs are emptied
// first.
bool buildPartialExtrusionShell(QxTriangleMesh& mesh, QxOffsetShellMoves& moves,
                                std::vector<int>& faceMap, int layers,
                                std::vector<bool>& selection);
