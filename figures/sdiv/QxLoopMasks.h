#pragma once
// Sharp features and limit-position masks of a triangle mesh seen as the
// control mesh of a Loop surface. Creases are the half-edges' crease flags,
// corners the vertices' cusp flags.

#include "figures/sdiv/QxSDivMesh.h"

#include <cstdint>
#include <vector>

// One term of a limit mask: a vertex number (vertex-list order from 0) and
// its weight.
struct QxLoopMaskEntry {
    std::int32_t vertex = 0;
    double weight = 0.0;
};

// Creases every border half-edge and every half-edge whose two faces bend by
// at least `angle` (radians); flags as a corner each border vertex where the
// border turns by at least the angle (and clears the flag elsewhere on the
// border).
void markLoopCreases(QxSDivMesh& mesh, double angle);

// Appends one mask per vertex in vertex-list order: a corner (three or more
// sharp neighbours, or the corner flag, or no faces at all) keeps its
// position, a crease vertex follows the cubic B-spline along its crease,
// every other vertex gets the smooth Loop limit mask. Weights sum to 1.
void computeLoopLimitMasks(QxSDivMesh& mesh, std::vector<std::vector<QxLoopMaskEntry>>& masks);
