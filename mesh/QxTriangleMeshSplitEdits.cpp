/*
 * Moves triangles into new figures or turns them over in place, leaving the mesh work to the
 * algorithms and the figure data to figure-level helpers. Detaching runs its algorithm inside the
 * helper and afterwards trims the new figure's per-triangle data. Both orientation edits fill a
 * fresh orienter through feedMeshOrienter before asking it for groups or flips, and that order is
 * required. Without a mesh, the edits return without doing anything to the figure.
 */
#include "mesh/QxTriangleMeshSplitEdits.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshRebuild.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxMeshDetach.h"
#include "mesh/QxMeshOrienter.h"

#include <algorithm>

namespace {

// Keeps, of the detached figure's per-triangle entries (one per removed
// triangle, ascending), those of the triangles its mesh accepted.
void keepAcceptedEntries(QxTriangleMeshFigure& detached, const std::vector<std::int32_t>& removed,
                         const std::vector<int>& accepted) {
    // Accepted triangles are a subset of the removed ones, so equal counts mean that none was
    // refused and the entries already match.
    if (removed.size() == accepted.size())
        return;
    std::vector<bool> keep(removed.size(), false);
    // The binary search needs accepted in ascending order. The result is indexed by position, not
    // by triangle: removed {2, 5, 9} with accepted {2, 9} gives true, false, true, so the second
    // entry is dropped.
    for (std::size_t i = 0; i < removed.size(); ++i)
        keep[i] = std::binary_search(accepted.begin(), accepted.end(), removed[i]);
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        // Taking the list moves it out of the figure, so the filtered list must be set again
        // below. Kinds without a list stay without one.
        std::unique_ptr<QxTriangleTexCoordsList> list = detached.takeTextureCoordsOfKind(kind);
        if (!list)
            continue;
        auto kept = std::make_unique<QxTriangleTexCoordsList>();
        for (std::size_t i = 0; i < list->size() && i < keep.size(); ++i)
            if (keep[i])
                kept->push_back(std::move((*list)[i]));
        detached.setTextureCoordsOfKind(kind, std::move(kept));
    }
    // The pointer refers to the figure's current list, so the kept materials are gathered
    // separately and set only after reading has finished.
    if (const auto* materials = detached.getPartialMaterials()) {
        QxTriangleMeshFigure::MaterialList kept;
        for (std::size_t i = 0; i < materials->size() && i < keep.size(); ++i)
            if (keep[i])
                kept.push_back((*materials)[i]);
        detached.setPartialMaterials(kept);
    }
}

} // namespace

std::unique_ptr<QxTriangleMeshEditUndoRecord>
detachSelectedTriangles(QxTriangleMeshFigure& figure,
                        std::unique_ptr<QxTriangleMeshFigure>& newFigure) {
    // Cleared first, so a null return never leaves a figure from an earlier call.
    newFigure.reset();
    if (!figure.getMesh() ||
        figure.partSelection.size() != static_cast<std::size_t>(figure.getTriangleCount()))
        return nullptr;
    std::vector<std::int32_t> removed;
    std::vector<int> accepted;
    QxDetachAlgorithm algorithm = [&](QxTriangleMesh& mesh, std::unique_ptr<QxTriangleMesh>& out,
                                      std::vector<int>& removedIndices,
                                      const std::vector<bool>& selection,
                                      QxTriangleMeshFigure& owner) -> QxUndoRecord* {
        // The five arguments select the mesh-level overload, so this is not a recursive call. It
        // fills accepted, which is needed again after the helper returns.
        auto record = detachSelectedTriangles(mesh, out, accepted, selection, owner);
        if (!record)
            return nullptr;
        // Every selected triangle leaves the mesh, also one the new mesh
        // refused: the figure's data must follow all of them.
        removed = record->faces;
        removedIndices.assign(removed.begin(), removed.end());
        // The algorithm type returns a plain pointer, so the record leaves its unique_ptr here.
        // The face list was copied beforehand because the trimming step still needs it.
        return record.release();
    };
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(
        detachSelectedTrianglesWith(figure, newFigure, algorithm));
    // Trimming has to wait for the helper, which first gives the new figure one entry per removed
    // triangle.
    if (record && newFigure)
        keepAcceptedEntries(*newFigure, removed, accepted);
    return record;
}

void splitMeshByConnectivity(QxTriangleMeshFigure& figure,
                             std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh)
        return;
    std::vector<std::unique_ptr<QxTriangleMesh>> parts;
    std::vector<std::vector<int>> indices;
    // This resolves to the overload that takes a mesh, not to the function itself. Both result
    // lists go on together to the step that makes the figures.
    splitMeshByConnectivity(*mesh, parts, indices);
    makeConnectedPartFigures(figure, parts, indices, out);
}

void feedMeshOrienter(const QxTriangleMesh& mesh, QxMeshOrienter& orienter) {
    double maxX, maxY, maxZ, minX, minY, minZ;
    // The maxima come before the minima. All six arguments have the same type, so the compiler
    // would not notice a swap.
    mesh.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    const int count = mesh.getFaceCount();
    for (int i = 0; i < count; ++i) {
        Qx3DTriangle t;
        mesh.getTriangle(i, t);
        // These pointers refer to vertices inside t and are valid only for this pass of the loop.
        const Qx3DPoint* c[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
        float x[3], y[3], z[3];
        for (int k = 0; k < 3; ++k) {
            // The subtraction is done in double before narrowing, which keeps small details far
            // from the origin. With minX 1000000, a corner at 1000000.01 gives 0.01, whereas
            // converting the coordinate directly to float would round it to 1000000.
            x[k] = static_cast<float>(c[k]->x - minX);
            y[k] = static_cast<float>(c[k]->y - minY);
            z[k] = static_cast<float>(c[k]->z - minZ);
        }
        orienter.addTriangle(x, y, z, i);
    }
    // Seams depend on how triangles meet, so this runs once, after the last triangle has been
    // added.
    orienter.markSeamEdges();
}

void splitByOrientation(QxTriangleMeshFigure& figure,
                        std::vector<std::unique_ptr<QxTriangleMeshFigure>>& out) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh)
        return;
    QxMeshOrienter orienter;
    feedMeshOrienter(*mesh, orienter);
    std::vector<std::vector<std::int32_t>> groups;
    std::vector<std::vector<bool>> flags;
    // Groups and flags are filled together and passed on as a pair, so neither may be reordered
    // alone.
    orienter.groupByOrientation(groups, flags);
    splitByOrientationGroups(figure, groups, flags, out);
}

void alignOrientation(QxTriangleMeshFigure& figure) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh)
        return;
    QxMeshOrienter orienter;
    feedMeshOrienter(*mesh, orienter);
    std::vector<bool> flips;
    // The flips are computed from the mesh as it was fed, so the figure must not change between
    // feeding the orienter and applying them.
    orienter.computeFlips(flips);
    alignOrientationWithFlips(figure, flips);
}
