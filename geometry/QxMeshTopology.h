#pragma once
// Half-edge element container behind every polygon mesh and the planar
// triangulation. The topology owns three intrusive, doubly linked lists of
// records (vertices, directed edges, faces); every edge belongs to exactly one
// face cycle and knows the opposite edge of the neighbouring face (`twin`).
// Mesh kinds derive larger records and supply them through the factories.
//
// Link names: vertices and faces use `prev`/`next` for their list links. An
// edge's `prev`/`next` are its neighbours in the face cycle, so its list links
// are `listPrev`/`listNext`.

#include "geometry/QxFlatFaceCorners.h"
#include "geometry/QxStructureStamp.h"

#include <cstdint>
#include <memory>
#include <vector>

struct QxMeshEdge;

// Base of the temporary objects that an algorithm hangs on a record's
// `scratch` while it runs.
class QxMeshScratch {
public:
    virtual ~QxMeshScratch() = default;
};

// Common polymorphic base of the three element records.
struct QxMeshElement {
    QxMeshElement() = default;
    QxMeshElement(const QxMeshElement&) = delete;
    QxMeshElement& operator=(const QxMeshElement&) = delete;
    virtual ~QxMeshElement() = default;
};

struct QxMeshVertex : QxMeshElement {
    QxMeshEdge* edge = nullptr;             // one outgoing edge; null when isolated
    std::unique_ptr<QxMeshScratch> scratch; // owned by the running algorithm
    QxMeshVertex* prev = nullptr;           // list links
    QxMeshVertex* next = nullptr;
};

struct QxMeshFace : QxMeshElement {
    QxMeshEdge* edge = nullptr; // one edge of its cycle
    std::unique_ptr<QxMeshScratch> scratch;
    QxMeshFace* prev = nullptr; // list links
    QxMeshFace* next = nullptr;
};

// A directed edge of one face; it ends at next->origin.
struct QxMeshEdge : QxMeshElement {
    QxMeshEdge* prev = nullptr; // previous edge of the same face
    QxMeshEdge* next = nullptr; // next edge of the same face
    QxMeshEdge* twin = nullptr; // opposite edge of the neighbouring face; null on a boundary
    QxMeshVertex* origin = nullptr;
    QxMeshFace* face = nullptr;
    QxMeshEdge* listPrev = nullptr; // list links
    QxMeshEdge* listNext = nullptr;
    // Last, so that a derived record's small fields fill the padding behind it.
    std::int32_t mark = 0; // work word of the algorithms
};

// Edges that leave one vertex, for an algorithm that hangs them on the
// vertex's scratch (buildMeshTopology keeps its lists in side arrays).
class QxOutgoingEdgeList : public QxMeshScratch {
public:
    std::vector<QxMeshEdge*> edges;
};

class QxMeshTopology {
public:
    QxMeshTopology() = default;
    QxMeshTopology(const QxMeshTopology&) = delete;
    QxMeshTopology& operator=(const QxMeshTopology&) = delete;
    virtual ~QxMeshTopology();

    // Deletes every vertex, edge and face (each list from its last record
    // back) and empties the lists.
    virtual void clear();

    // Factories: allocate a fresh record of this mesh kind; they never append.
    virtual QxMeshVertex* newVertex();
    virtual QxMeshEdge* newEdge();
    virtual QxMeshFace* newFace();

    // Copy the extra data of a mesh kind's larger records, never the links.
    virtual void copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst);
    virtual void copyEdgeAttributes(const QxMeshEdge* src, QxMeshEdge* dst);
    virtual void copyFaceAttributes(const QxMeshFace* src, QxMeshFace* dst);

    // Append a record at the end of its list; the topology owns it from then on.
    void appendVertex(QxMeshVertex* v);
    void appendEdge(QxMeshEdge* e);
    void appendFace(QxMeshFace* f);

    // Take a record out of its list without deleting it; the caller deletes it.
    void unlinkVertex(QxMeshVertex* v);
    void unlinkEdge(QxMeshEdge* e);
    void unlinkFace(QxMeshFace* f);

    QxMeshVertex* firstVertex = nullptr;
    QxMeshVertex* lastVertex = nullptr;
    QxMeshEdge* firstEdge = nullptr;
    QxMeshEdge* lastEdge = nullptr;
    QxMeshFace* firstFace = nullptr;
    QxMeshFace* lastFace = nullptr;
    std::int32_t vertexCount = 0;
    std::int32_t edgeCount = 0;
    std::int32_t faceCount = 0;
    // Bumped by clear and every unlink: element references taken earlier
    // may name freed records.
    QxStructureStamp structureStamp;
};

// The edges around v in ring order, alternating outgoing and incoming edges.
// A boundary ring starts with the outgoing boundary edge and ends with the
// incoming one. Empty for an isolated vertex. `out` is replaced.
void collectVertexRing(std::vector<QxMeshEdge*>& out, QxMeshVertex* v);

// The faces of the outgoing edges of collectVertexRing, in ring order,
// appended to `out`; a face touching v at two corners is listed twice.
void collectFaceRing(std::vector<QxMeshFace*>& out, QxMeshVertex* v);

// The edges of f in cycle order from f->edge, appended to `out`.
void collectFaceEdges(QxMeshFace* f, std::vector<QxMeshEdge*>& out);

// The corners of f in cycle order (origins of collectFaceEdges), appended.
void collectFaceVertices(std::vector<QxMeshVertex*>& out, QxMeshFace* f);

// Clears t, then links the caller's fresh records: face i has cornerCounts[i]
// corners faceCorners[i][k] (indices into `vertices`); edge k of a face runs
// from corner k to corner k + 1. Edges running both ways between two vertices
// become twins (only the first pairing when three or more faces share the
// pair). Vertices are appended in the given order after the faces.
// False on a face without corners, a corner index outside the vertex range or
// lists of unequal length: t is then empty, the faces that were appended
// before the failure were deleted with it, and every vertex and the faces not
// yet appended stay with the caller (their edge and scratch reset to null).
// Running out of memory, every vertex and face given goes with t, which is
// left empty, and the exception goes on.
bool buildMeshTopology(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                       const std::vector<std::vector<std::int32_t>>& faceCorners,
                       const std::vector<std::int32_t>& cornerCounts,
                       const std::vector<QxMeshFace*>& faces);
// The same with the faces' corners in one list (another name, so that a braced
// list of lists never has two readings).
bool buildMeshTopologyFlat(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                           const QxFlatFaceCorners& faceCorners,
                           const std::vector<std::int32_t>& cornerCounts,
                           const std::vector<QxMeshFace*>& faces);

// Removes e and its twin, merging the twin's face into e's face, both re-homed
// to `merged` (merged->edge is set). Leftover shared edges inside the merged
// face are cut out and reported in removedEdges (pairwise), vertices left
// dangling by them in freedVertices. Without a twin, the whole face of e is
// dissolved: its edges are reported, and so are the vertices that lose their
// last edge. Nothing is unlinked from the lists or deleted: the caller removes
// e, its twin, the old faces and the reported records. Both outputs are
// replaced.
void dissolveMeshEdge(std::vector<QxMeshEdge*>& removedEdges,
                      std::vector<QxMeshVertex*>& freedVertices, QxMeshEdge* e, QxMeshFace* merged);

// Divides f along the new diagonal a-b with the fresh edges e1 (a to b, in
// faceA) and e2 (b to a, in faceB). The lists are not touched: the caller
// appends e1, e2, faceA and faceB and retires f.
void splitMeshFace(QxMeshEdge* e1, QxMeshEdge* e2, QxMeshFace* faceA, QxMeshFace* faceB,
                   QxMeshVertex* a, QxMeshVertex* b, QxMeshFace* f);

// Appends, per face in list order, its corner indices (vertex positions in the
// vertex list) and its corner count. Uses the vertices' scratch.
void getMeshFaceIndices(QxMeshTopology& t, std::vector<std::vector<std::int32_t>>& faceCorners,
                        std::vector<std::int32_t>& cornerCounts);
