#pragma once
// The recorded collapse sequence of a triangle-count reduction and the vertex
// work tags it moves vertices with.
//
// The sequence is computed once (mesh/QxTriangleReduction.h); afterwards any
// number of its steps can be applied or undone by moving vertex positions
// only. A collapsed vertex stands on its target with its whole cluster of
// absorbed vertices; collapsed triangles stay in the mesh with coinciding
// corners. The vertex tags stay on the mesh from the computation until
// `deleteReductionVertexTags`.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshRecords.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <functional>
#include <vector>

// The work tag of every vertex while a reduction is prepared or browsed;
// `index` is the vertex's position in the vertex list.
struct QxReductionVertexTag : QxElementWorkTag {
    explicit QxReductionVertexTag(std::int32_t vertexIndex)
        : QxElementWorkTag(false, false, vertexIndex) {}

    // Sets every vertex absorbed into this one, and everything absorbed into
    // those, to the position.
    void moveAbsorbed(const Qx3DPoint& position) const;

    // Ring edges and ring triangles by list index; filled for reducible
    // vertices while the sequence is computed, empty otherwise.
    std::vector<std::int32_t> ringEdges;
    std::vector<std::int32_t> ringTriangles;
    // The vertices moved onto this one, in collapse order.
    std::vector<QxTriangleMeshVertex*> absorbed;
    // The vertex this one was moved onto; null while it stands on its own.
    QxTriangleMeshVertex* mergedInto = nullptr;
    bool reducible = false;
};

// The reduction tag of the vertex (null when it has none).
inline QxReductionVertexTag* getReductionVertexTag(const QxTriangleMeshVertex* vertex) {
    return static_cast<QxReductionVertexTag*>(getElementWorkTag(vertex));
}

// The vertex at the end of the merged-into links (the vertex itself when it
// is not merged or has no tag).
QxTriangleMeshVertex* findReductionRepresentative(QxTriangleMeshVertex* vertex);

// Gives every vertex a new reduction tag with its list position. Whatever
// the slots held before is overwritten, not deleted: tag words carry nothing
// between operations.
void attachReductionVertexTags(QxTriangleMesh& mesh);

// Deletes the reduction tag of every vertex and clears the tag slots.
void deleteReductionVertexTags(QxTriangleMesh& mesh);

// The steps of one reduction as three parallel lists and the number applied.
struct QxTriangleReductionData {
    // Called while the sequence is computed, after a forward step put the
    // removed vertex onto the kept one, to hand over the removed vertex's
    // ring lists.
    using MergeLists =
        std::function<void(QxReductionVertexTag& removed, QxReductionVertexTag& kept)>;

    QxTriangleReductionData() = default;

    // Appends a step that moves vertex `removedIndex` onto vertex
    // `keptIndex` (its offset zero until applied). True.
    bool appendStep(std::int32_t removedIndex, std::int32_t keptIndex);
    // Applies the next step (forward) or undoes the last one; with
    // `mergeLists` the ring lists are handed over after a forward step. False
    // when there is nothing to apply or undo, or the step's vertices are not
    // tagged vertices of the mesh.
    bool step(QxTriangleMesh& mesh, bool forward, const MergeLists& mergeLists = {});
    // Applies or undoes steps until `wanted` are applied. False, nothing
    // changed, when wanted is negative or exceeds the number of steps.
    bool setLevel(std::int32_t wanted, QxTriangleMesh& mesh);

    std::int32_t getStepCount() const { return static_cast<std::int32_t>(removedIndices.size()); }

    // Entry k: removed position - kept position once step k has been applied
    // (what undoing it adds back); zero before.
    std::vector<Qx3DPoint> offsets;
    std::vector<std::int32_t> removedIndices;
    std::vector<std::int32_t> keptIndices;
    std::int32_t level = 0;
};
