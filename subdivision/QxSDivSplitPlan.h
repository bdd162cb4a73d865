#pragma once
// The control mesh numbered for the cache's first level made straight from
// it (subdivision/QxSDivSurfaceCacheSplitControl.cpp): the records, links
// and new points that the quads of the split, or of one Catmull-Clark step,
// are made from.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivRecordNumbers.h"
#include "geometry/Qx3DPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The control mesh numbered for the split: its records in list order, the
// numbers of their addresses, and for the records (`keep`) their links as
// numbers, the face cycles as edge numbers and the new points. The surface
// without records reads the links from the control records themselves.
struct QxSDivSplitPlan {
    std::int32_t kinds = 0; // texture kinds of the control mesh
    bool keep = true;       // links and points kept for the records
    bool smooth = false;    // the quads of a Catmull-Clark step, not of the split
    std::vector<const QxMeshVertex*> oldVertices;
    std::vector<const QxMeshEdge*> oldEdges;
    QxSDivRecordNumbers<QxMeshVertex> vertexNumbers;
    QxSDivRecordNumbers<QxMeshEdge> edgeNumbers;
    std::vector<std::int32_t> originOf;     // per edge: its origin's number
    std::vector<std::int32_t> twinOf;       // per edge: its twin's number, or -1
    std::vector<std::int32_t> vertexEdgeOf; // per vertex: its edge's number, or -1
    // The faces in list order: the control's face array when it lists them
    // (the figure rebuilds it before a build), else a copy in ownFaces.
    const QxSDivFace* const* oldFaces = nullptr;
    std::size_t oldFaceCount = 0;
    std::vector<const QxSDivFace*> ownFaces;
    std::vector<std::size_t> firstEdgeOf; // per face and one past: its first corner
    std::size_t cornerTotal = 0;
    // Whether every twin runs between its edge's ends the other way: then
    // either half of a pair gives its midpoint the same sum.
    bool twinsMatch = true;
    std::vector<std::int32_t> faceEdges; // per corner: the edge number
    std::vector<std::int32_t> vertexOf;  // per edge: its midpoint's vertex number
    std::size_t midpointCount = 0;
    std::vector<std::int32_t> madeBy; // per midpoint: the edge whose second half starts it
    // The midpoints, then one centre per face, made in place (for a step,
    // its edge points, then its face points).
    std::unique_ptr<std::byte[]> newPointBytes;
    Qx3DPoint* newPositions = nullptr;
    // For a step: the old vertices' moved positions, made in place.
    std::unique_ptr<std::byte[]> movedPointBytes;
    Qx3DPoint* movedPositions = nullptr;

    std::size_t edgeCount() const { return oldEdges.size(); }
    std::size_t faceCount() const { return oldFaceCount; }
    std::size_t firstCentre() const { return oldVertices.size() + midpointCount; }
    std::size_t vertexTotal() const { return oldVertices.size() + midpointCount + faceCount(); }
    std::size_t newEdgeCount() const { return 2 * edgeCount() + 2 * cornerTotal; }
};

// The points of one Catmull-Clark step of the numbered control mesh, once
// the midpoints are numbered (vertexOf, madeBy) and newPositions sized: the
// edge and face points into newPositions, the old vertices' moved positions
// into movedPositions. The same sums, in the same order, as the step of a
// copy (figures/sdiv/QxSDivStep.cpp), so the same bits.
void placeStepPoints(QxSDivSplitPlan& plan);

// The step's texture coordinates of kind k for the quad of corner j of an
// n-gon: corner, side midpoint j, centre, side midpoint j - 1.
std::unique_ptr<QxTexCoords> stepQuadTexCoords(const QxTexCoords& t, std::size_t j,
                                               std::size_t n);
