#pragma once
// References to single elements of a subdivision control mesh. They point at
// the element records, so a reference stays with its element while the mesh's
// arrays are rebuilt; a face reference also caches its position in the face
// array.

#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxSDivFaceRef;

class QxSDivVertexRef {
public:
    explicit QxSDivVertexRef(QxSDivVertex* vertex) : vertex(vertex) {}
    virtual ~QxSDivVertexRef() = default;

    // Replaces `out` by a reference (index unknown) to every face around the
    // vertex in ring order.
    void collectFaces(std::vector<std::unique_ptr<QxSDivFaceRef>>& out) const;

    QxSDivVertex* vertex; // not owned
};

class QxSDivFaceRef {
public:
    explicit QxSDivFaceRef(QxSDivFace* face, std::int32_t index = -1) : face(face), index(index) {}
    virtual ~QxSDivFaceRef() = default;

    // Replaces `out` by a reference to every corner in cycle order from the
    // face's edge.
    void collectVertices(std::vector<std::unique_ptr<QxSDivVertexRef>>& out) const;
    // The face across edge k (k steps along the cycle from the face's edge);
    // null for a boundary edge or a negative k.
    std::unique_ptr<QxSDivFaceRef> getNeighbour(std::int32_t k) const;
    // The face's position in `faces`, -1 when it is not there. The cached
    // position is used only while it still names this face, so a face array
    // rebuilt after a deletion is searched again.
    std::int32_t getIndex(const std::vector<QxSDivFace*>& faces);

    QxSDivFace* face;   // not owned
    std::int32_t index; // cached position in the face array; -1 = not yet known
};

// A reference to vertex-array entry `index`; null outside the array.
std::unique_ptr<QxSDivVertexRef> makeSDivVertexHandle(std::int32_t index,
                                                      const QxSDivSurfaceMesh& mesh);
// A reference (index unknown) to face-array entry `index`; null outside the array.
std::unique_ptr<QxSDivFaceRef> makeSDivFaceHandle(std::int32_t index,
                                                  const QxSDivSurfaceMesh& mesh);
