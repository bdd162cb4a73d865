#pragma once
// Swapping an inner edge of a mesh figure's triangle mesh: the edge is replaced
// by the other diagonal of the quadrilateral its two triangles form. The undo
// record keeps the two triangles' connectivity by element index, so undo and
// redo exchange the two states any number of times.

#include "figures/trimesh/QxTriangleTexCoords.h"
#include "figures/core/QxUndoRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QxDocumentServices;
class QxTriangleMeshFigure;

// The swap tool's option "テクスチャが変化する場合は交換しない。", asked when
// the swap runs.
class QxEdgeSwapOptions {
public:
    virtual ~QxEdgeSwapOptions() = default;
    // True: refuse a swap that would lose texture coordinates.
    virtual bool keepTextures() const = 0;
};

class QxTriangleEdgeSwapUndoRecord : public QxUndoRecord {
public:
    // Neither is owned; the document may be null.
    QxTriangleEdgeSwapUndoRecord(QxTriangleMeshFigure* figure, QxDocumentServices* document);
    ~QxTriangleEdgeSwapUndoRecord() override;

    bool isDone() const { return done; }
    bool areTexturesDropped() const { return texturesDropped; }

protected:
    // False before the swap was made; otherwise exchanges the stored state of
    // the two triangles with the current one.
    bool doUndo() override;
    bool doRedo() override;

private:
    friend bool swapTriangleEdge(QxTriangleEdgeSwapUndoRecord& record, std::int32_t edgeIndex,
                                 bool keepTextures);
    using TexCoordsSlots = std::vector<std::unique_ptr<QxTriangleTexCoords>>;

    std::int32_t edgeIndex = -1;
    std::int32_t vertexIndexA = -1;
    std::int32_t vertexIndexB = -1;
    std::array<std::int32_t, 3> faceAEdges{-1, -1, -1};
    std::array<std::int32_t, 3> faceBEdges{-1, -1, -1};
    std::int32_t vertexFaceA = -1;
    std::int32_t vertexFaceB = -1;
    TexCoordsSlots texCoordsA;
    TexCoordsSlots texCoordsB;
    bool done = false;
    bool texturesDropped = false;
    QxTriangleMeshFigure* figure;
    QxDocumentServices* document;
};

// Swaps the edge at edgeIndex of the record's figure and fills the record.
// False, changing nothing, after an earlier successful call, for a border edge
// or an index outside the edge list, when both triangles share the apex, and,
// with keepTextures, when the triangles' texture coordinates do not agree at
// the edge's ends (within 5e-05, same texture). Without keepTextures such
// coordinates are dropped from both triangles in every kind and the document
// is marked modified.
bool swapTriangleEdge(QxTriangleEdgeSwapUndoRecord& record, std::int32_t edgeIndex,
                      bool keepTextures);
// The same with the tool's option asked through the interface.
bool swapTriangleEdge(QxTriangleEdgeSwapUndoRecord& record, std::int32_t edgeIndex,
                      const QxEdgeSwapOptions& options);
