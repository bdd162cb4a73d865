#pragma once
// Removal and addition of mesh-figure triangles with the record that puts
// them back or applies the change again, at the same element indices.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"

#include <array>
#include <cstdint>
#include <vector>

class QxTriangleMeshFigure;

class QxTriangleMeshFacesUndoRecord : public QxUndoRecord {
public:
    // All lists empty and not valid: the creator sets valid (and
    // splitsVertices) and then fills the record through one of the two
    // operations below.
    QxTriangleMeshFacesUndoRecord(bool addsTriangles, QxTriangleMeshFigure* figure);

    // restore: re-insert what the record holds; otherwise remove the recorded
    // triangles again. False, doing nothing, while not valid.
    bool apply(bool restore);

    std::vector<std::int32_t> removedVertices;
    std::vector<std::int32_t> removedVertexFaces;
    std::vector<std::int32_t> faces;
    std::array<std::vector<std::int32_t>, 3> faceEdges;
    std::array<std::vector<std::int32_t>, 3> faceCorners;
    std::vector<std::int32_t> removedEdges;
    std::array<std::vector<std::int32_t>, 2> edgeVertices;
    std::vector<Qx3DPoint> removedPositions;
    std::vector<std::int32_t> splitCornerVertices;
    std::vector<std::int32_t> splitCornerFaces;
    std::vector<std::int32_t> splitCornerNumbers;
    std::uint32_t keptVertexCount = 0;
    bool addsTriangles;
    bool valid = false;
    bool splitsVertices = false;
    QxTriangleMeshFigure* figure;

protected:
    bool doUndo() override { return apply(!addsTriangles); }
    bool doRedo() override { return apply(addsTriangles); }
};

// The framework's name for the same record (hole filling).
using QxMeshHoleFillUndoRecord = QxTriangleMeshFacesUndoRecord;

// Removes the flagged triangles of the record's figure's mesh with the edges
// and vertices only they use, recording them. With split, a vertex whose
// remaining triangles form several fans gets one copy per further fan. False,
// changing nothing, when the flag count differs from the triangle count. The
// mesh is left unlocked; the caller rebuilds the topology and refreshes the
// figure's per-triangle data and normals.
bool removeSelectedTriangles(const std::vector<bool>& selectionFlags,
                             QxTriangleMeshFacesUndoRecord& record, bool split);

// Appends the triangles (corners merged with existing vertices within 5e-05),
// rebuilds the topology and records the new triangle indices. True.
bool addTrianglesWithRecord(QxTriangleMeshFacesUndoRecord& record,
                            const std::vector<Qx3DTriangle>& triangles);
