// Edge listings for picking and the boundary-vertex test of control meshes.
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <unordered_map>

namespace {

// Vertex numbers in list order, kept beside the records.
std::unordered_map<const QxMeshVertex*, std::int32_t> numberVertices(const QxMeshTopology& mesh) {
    std::unordered_map<const QxMeshVertex*, std::int32_t> numbers;
    numbers.reserve(static_cast<std::size_t>(mesh.vertexCount));
    std::int32_t i = 0;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        numbers.emplace(v, i++);
    }
    return numbers;
}

std::int32_t numberOf(const std::unordered_map<const QxMeshVertex*, std::int32_t>& numbers,
                      const QxMeshVertex* v) {
    // A vertex that is not in the mesh's list is reported as -1.
    const auto it = numbers.find(v);
    return it == numbers.end() ? -1 : it->second;
}

} // namespace

// Lists each twin pair once, from the half whose origin has the lower vertex number: of 3 -> 7 and
// 7 -> 3 only the first appears. Boundary edges are listed whatever their direction. The results
// are appended, so the caller's vectors are not emptied first.
void QxSDivSurfaceMesh::listEdges(std::vector<QxMeshEdge*>& edges,
                                  std::vector<std::int32_t>& positions,
                                  std::vector<std::int32_t>& startIndices,
                                  std::vector<std::int32_t>& endIndices) const {
    const auto numbers = numberVertices(*this);
    std::int32_t position = 0;
    // The position counts skipped half-edges too, so it is an index into the half-edge list and
    // not into the output.
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext, ++position) {
        const std::int32_t a = numberOf(numbers, e->origin);
        const std::int32_t b = numberOf(numbers, e->next->origin);
        if (!e->twin || a < b) {
            edges.push_back(e);
            positions.push_back(position);
            startIndices.push_back(a);
            endIndices.push_back(b);
        }
    }
}

void QxSDivSurfaceMesh::listBoundaryEdges(std::vector<std::int32_t>& positions,
                                          std::vector<std::int32_t>& startIndices,
                                          std::vector<std::int32_t>& endIndices) const {
    const auto numbers = numberVertices(*this);
    std::int32_t position = 0;
    for (const QxMeshEdge* e = firstEdge; e; e = e->listNext, ++position) {
        if (!e->twin) {
            positions.push_back(position);
            startIndices.push_back(numberOf(numbers, e->origin));
            endIndices.push_back(numberOf(numbers, e->next->origin));
        }
    }
}

// Unlike the other two listings this one writes to the mesh: it overwrites the mark of every
// half-edge with its list position.
void QxSDivSurfaceMesh::listInnerEdges(std::vector<std::int32_t>& positions,
                                       std::vector<std::int32_t>& startIndices,
                                       std::vector<std::int32_t>& endIndices) {
    std::int32_t position = 0;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        e->mark = position++;
    }
    const auto numbers = numberVertices(*this);
    for (const QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        // The half that comes earlier in the list stands for the pair: with halves at 2 and 5,
        // only 2 is listed. The listing above that goes by vertex numbers can pick the other half
        // of the same edge. The marks need their own pass first, since a twin may lie further on.
        if (e->twin && e->mark <= e->twin->mark) {
            positions.push_back(e->mark);
            startIndices.push_back(numberOf(numbers, e->origin));
            endIndices.push_back(numberOf(numbers, e->next->origin));
        }
    }
}

// An index outside the vertex array gives false, as does a vertex whose ring is empty.
bool QxSDivSurfaceMesh::isBoundaryVertex(std::int32_t vertexIndex) const {
    if (vertexIndex < 0 || static_cast<std::size_t>(vertexIndex) >= vertices.size()) {
        return false;
    }
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, vertices[static_cast<std::size_t>(vertexIndex)]);
    for (const QxMeshEdge* e : ring) {
        if (!e->twin) {
            return true;
        }
    }
    return false;
}
