/*
 * Connects the bevel and border extrusion algorithms to the triangle-mesh figure by passing each
 * one as a lambda to a figure-level helper, which supplies the mesh to work on. The lambdas
 * capture the caller's arguments by reference, so they are valid only while the entry point is
 * running.
 */
#include "mesh/QxTriangleMeshBevelEdits.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshRebuild.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxMeshBevel.h"
#include "mesh/QxMeshBorderExtrusion.h"

bool bevelMeshTriangles(QxTriangleMeshFigure& figure,
                        std::vector<std::unique_ptr<QxTriangleMeshFigure>>& newFigures,
                        double inward, double upward, int sectionIndex, unsigned divisions) {
    // Step serves as the upper bound, so an enumerator added after it would be refused until this
    // test changes. The test comes before the cast, so the algorithm gets no section outside the
    // range.
    if (sectionIndex < 0 || sectionIndex > static_cast<int>(QxBevelSection::Step)) {
        return false;
    }
    const auto section = static_cast<QxBevelSection>(sectionIndex);
    return bevelMeshTrianglesWith(
        figure, newFigures,
        [&](QxTriangleMesh& mesh, std::vector<std::unique_ptr<QxTriangleMesh>>& newMeshes,
            const std::vector<bool>& selection) {
            return bevelTriangles(mesh, newMeshes, inward, upward, selection, section, divisions);
        });
}

std::unique_ptr<QxTriangleMeshEditUndoRecord>
extendEdgesWithUndo(QxTriangleMeshFigure& figure, std::vector<int>& newVertices,
                    std::vector<double>& fractions, std::vector<Qx3DPoint>& directions,
                    std::vector<int>& newBorderEdges, std::vector<int>& borderVertexA,
                    std::vector<int>& borderVertexB, const std::vector<int>& edges,
                    unsigned layers) {
    return std::unique_ptr<QxTriangleMeshEditUndoRecord>(
        appendTrianglesWithUndo(figure, [&](QxTriangleMesh& mesh) {
            // The six lists are filled through the captured references. They are not cleared here,
            // so they keep their contents if the helper does not run the lambda.
            extrudeBorderEdges(mesh, newVertices, fractions, directions, newBorderEdges,
                               borderVertexA, borderVertexB, edges, layers);
        }));
}
