/*
 * Checks that a figure can be edited, then runs a mesh algorithm as a lambda inside a figure-level
 * helper that supplies the mesh and its working lists. The lambdas also convert the algorithm's
 * output into the form the helper or the caller expects. Subdivision and corner cutting accept a
 * whole-figure selection in place of matching part bits; the partial push needs the bits
 * themselves.
 */
#include "mesh/QxTriangleMeshRefineEdits.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshRebuild.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxMeshCornerCut.h"
#include "mesh/QxMeshOffsetShells.h"
#include "mesh/QxMeshTriangleSubdivision.h"

#include <utility>

namespace {

// Compares counts only and does not look for a set bit. An empty selection passes on a mesh
// without triangles, which is why the partial push tests the triangle count as well.
bool hasOneBitPerTriangle(const QxTriangleMeshFigure& figure) {
    return figure.partSelection.size() == static_cast<std::size_t>(figure.getTriangleCount());
}

void takeMoves(QxOffsetShellMoves& moves, std::vector<int>& vertexIndices,
               std::vector<Qx3DPoint>& directions, std::vector<double>& weights) {
    // The three lists are parallel, one entry per move, so they have to be handed over together.
    vertexIndices = std::move(moves.vertexIndices);
    directions = std::move(moves.directions);
    weights = std::move(moves.weights);
}

} // namespace

std::unique_ptr<QxTriangleMeshEditUndoRecord>
subdivideSelectedTriangles(QxTriangleMeshFigure& figure, bool approximateSurface,
                           bool alsoNeighbours, double angle) {
    // A figure selected as a whole needs no bits. Otherwise 10 bits on a mesh of 12 triangles end
    // the edit before the helper is called.
    if (figure.getMesh() == nullptr || (!figure.isSelected() && !hasOneBitPerTriangle(figure))) {
        return nullptr;
    }
    return subdivideSelectedTrianglesWith(figure, [&](QxTriangleMesh& mesh,
                                                      QxSubdivisionWeights& weights,
                                                      const std::vector<bool>& workFlags) {
        std::vector<float> a;
        std::vector<float> b;
        // On failure the lambda leaves without filling the first and second weights.
        if (!subdivideMeshTriangles(mesh, a, b, weights.counts, workFlags, approximateSurface,
                                    alsoNeighbours, angle)) {
            return;
        }
        // The algorithm returns flat lists with three values per piece, one for each corner.
        // Twelve values make 4 pieces, and piece 2 takes elements 6, 7 and 8. The loop reads b
        // with a's indices, so b must be at least as long.
        const std::size_t pieces = a.size() / 3;
        weights.first.resize(pieces);
        weights.second.resize(pieces);
        for (std::size_t n = 0; n < pieces; ++n) {
            for (std::size_t c = 0; c < 3; ++c) {
                weights.first[n][c] = a[3 * n + c];
                weights.second[n][c] = b[3 * n + c];
            }
        }
    });
}

// A whole-figure selection excuses a wrong bit count only while no parts are selected; once parts
// are selected the count must match in either case.
bool cutMeshCorners(QxTriangleMeshFigure& figure) {
    // The selection handed to the algorithm must match the triangles.
    if (figure.getMesh() == nullptr ||
        (figure.arePartsSelected() && !hasOneBitPerTriangle(figure)) ||
        (!figure.isSelected() && !hasOneBitPerTriangle(figure))) {
        return false;
    }
    return cutMeshCornersWith(
        figure, [](QxTriangleMesh& mesh, const std::vector<bool>& workFlags,
                   std::vector<bool>& selection) { cutMeshCorners(workFlags, mesh, selection); });
}

std::unique_ptr<QxTriangleMeshEditUndoRecord>
giveMeshThicknessWithUndo(QxTriangleMeshFigure& figure, std::vector<int>& vertexIndices,
                          std::vector<Qx3DPoint>& directions, std::vector<double>& weights,
                          int layers) {
    // The lists are emptied before the checks, so a null result cannot leave the moves of an
    // earlier edit with the caller.
    vertexIndices.clear();
    directions.clear();
    weights.clear();
    if (layers < 1 || figure.getTriangleCount() == 0) {
        return nullptr;
    }
    return giveMeshThicknessWith(figure,
                                 [&](QxTriangleMesh& mesh, std::vector<std::int32_t>& triangleMap) {
                                     QxOffsetShellMoves moves;
                                     buildThicknessShell(mesh, moves, triangleMap, layers);
                                     takeMoves(moves, vertexIndices, directions, weights);
                                 });
}

std::unique_ptr<QxTriangleMeshEditUndoRecord>
pushMeshPartWithUndo(QxTriangleMeshFigure& figure, std::vector<int>& vertexIndices,
                     std::vector<Qx3DPoint>& directions, std::vector<double>& weights, int layers) {
    vertexIndices.clear();
    directions.clear();
    weights.clear();
    // A whole-figure selection is no substitute here, because the part bits go straight to the
    // algorithm.
    if (layers < 1 || figure.getTriangleCount() == 0 || !hasOneBitPerTriangle(figure)) {
        return nullptr;
    }
    return pushMeshPartWith(
        figure, [&](QxTriangleMesh& mesh, std::vector<std::int32_t>& triangleMap) {
            QxOffsetShellMoves moves;
            // The selection is read from the figure when the lambda runs, so it must still
            // describe the old triangles at that moment.
            buildPartialExtrusionShell(mesh, moves, triangleMap, layers, figure.partSelection);
            takeMoves(moves, vertexIndices, directions, weights);
        });
}
