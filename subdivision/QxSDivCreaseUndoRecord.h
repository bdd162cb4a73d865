#pragma once
// Snapshot of crease and cusp flags of a subdivision surface's control mesh.
// Undo and redo are one swap: each exchanges the stored flags with the mesh's
// current ones, then rebuilds the figure's subdivision. Unnamed: it lives
// inside a compound record that carries the command's name.

#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <vector>

class QxSDivSurfaceFigure;

class QxSDivCreaseUndoRecord : public QxUndoRecord {
public:
    // Binds the figure; every part starts empty.
    explicit QxSDivCreaseUndoRecord(QxSDivSurfaceFigure* figure) : figure(figure) {}

    // Stores the index list and the current cusp flag of each listed vertex
    // (vertex-array positions), in list order. False, storing nothing, when an
    // index lies outside the vertex array.
    bool recordCusps(const std::vector<std::int32_t>& vertexIndices);
    // Stores the index list and the current crease of each listed edge
    // (edge-list positions). False, storing nothing, when an index is not
    // below the edge count.
    bool recordEdgeCreases(const std::vector<std::int32_t>& edgeIndices);

    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

    // Face part: per listed face (face-array position) one crease flag per edge
    // in cycle order from the face's edge.
    std::vector<std::int32_t> faceIndices;
    std::vector<std::vector<bool>> faceCreases;
    // Edge part: edge-list positions and their creases.
    std::vector<std::int32_t> edgeIndices;
    std::vector<bool> edgeCreases;
    // Vertex part: vertex-array positions and their cusp flags.
    std::vector<std::int32_t> vertexIndices;
    std::vector<bool> cusps;

protected:
    bool doUndo() override { return swap(); }
    bool doRedo() override { return swap(); }

private:
    // Reads every listed flag, then writes faces, edges and vertices, then
    // rebuilds the subdivision. An entry that no longer fits the mesh is left
    // as it is on both sides.
    bool swap();

    QxSDivSurfaceFigure* figure; // not owned
};
