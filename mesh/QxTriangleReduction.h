#pragma once
// Triangle-count reduction by quadric-error vertex collapses, recorded once as
// a reversible step sequence (figures/trimesh/QxTriangleReductionData.h) and browsed
// afterwards by moving vertex positions only.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleReductionData.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Receives the progress bar position (0..100) and the text "done/total" in
// queue entries; called at most once per second.
using QxReductionProgress = std::function<void(int position, const std::string& text)>;

// The error quadric of the triangle's plane (a, b, c, d) as the ten floats aa,
// ab, ac, ad, bb, bc, bd, cc, cd, dd; all zero for a triangle whose normal is
// the zero vector (1e-7 per coordinate).
std::array<float, 10> computeFaceQuadric(const QxTriangleMeshFace& face);

// Records the full collapse sequence of the selected triangles in the empty
// data, cheapest collapse first, and leaves the mesh at level 0 with a
// reduction tag on every vertex (delete them with deleteReductionVertexTags).
// Vertices on a border or next to an unselected triangle never move. Does
// nothing when the selection's length differs from the triangle count or the
// data is not empty. The mesh's topology must be built.
void computeTriangleReduction(QxTriangleMesh& mesh, QxTriangleReductionData& data,
                              const std::vector<bool>& selection,
                              const QxReductionProgress& progress = {});

// Collapses, pass after pass until nothing changes, the obtuse corner of
// every listed non-degenerate triangle onto the nearer of its two neighbours,
// recording the steps in `data`. The vertices must carry reduction tags.
void collapseCollinearTriangles(QxTriangleMesh& mesh,
                                const std::vector<QxTriangleMeshFace*>& triangles,
                                QxTriangleReductionData& data);

// Fills the empty `out` with the triangles of the mesh at its current level,
// cleaned: collinear triangles collapsed, folded flat fans repaired,
// degenerate triangles dropped, corners merged within 1e-5. The caller builds
// the topology of `out`. The mesh returns to the level it had on entry. Its
// vertices must carry the reduction tags (computeTriangleReduction or
// attachReductionVertexTags).
void buildReducedMesh(QxTriangleMesh& mesh, QxTriangleMesh& out);
