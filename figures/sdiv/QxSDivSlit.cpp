// Cutting a control mesh open along a path of edges.
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <unordered_set>

// Returns false, with the mesh untouched, when no position names an edge. Otherwise one entry per
// split vertex is added to splitVertices: its own list position, then those of its new copies.
bool QxSDivSurfaceMesh::slitEdges(const std::vector<std::int32_t>& edgePositions,
                                  std::vector<std::vector<std::int32_t>>& splitVertices) {
    std::vector<QxMeshEdge*> byPosition;
    byPosition.reserve(static_cast<std::size_t>(edgeCount));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        byPosition.push_back(e);
    }
    std::unordered_set<const QxMeshEdge*> cut;
    std::vector<QxMeshEdge*> cutEdges;
    // Positions out of range or repeated are skipped. Both half-edges of a pair enter the set, so
    // the cut shows from either end.
    for (std::int32_t p : edgePositions) {
        if (p < 0 || static_cast<std::size_t>(p) >= byPosition.size()) {
            continue;
        }
        QxMeshEdge* e = byPosition[static_cast<std::size_t>(p)];
        if (cut.insert(e).second) {
            cutEdges.push_back(e);
        }
        if (e->twin && cut.insert(e->twin).second) {
            cutEdges.push_back(e->twin);
        }
    }
    if (cutEdges.empty()) {
        return false;
    }
    const auto separates = [&cut](const QxMeshEdge* e) { return !e->twin || cut.count(e); };

    // A vertex with two or more separating edges leaving it is split into
    // one vertex per fan between them; the first fan keeps the vertex.
    std::vector<QxMeshVertex*> original;
    // The loop below appends vertices, so it walks this snapshot, whose indices are also the list
    // positions reported.
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        original.push_back(v);
    }
    std::vector<QxMeshEdge*> ring;
    std::vector<QxMeshEdge*> outgoing;
    for (std::size_t i = 0; i < original.size(); ++i) {
        QxMeshVertex* v = original[i];
        collectVertexRing(ring, v);
        outgoing.clear();
        for (QxMeshEdge* e : ring) {
            if (e->origin == v) {
                outgoing.push_back(e);
            }
        }
        std::size_t first = outgoing.size();
        int separating = 0;
        for (std::size_t k = 0; k < outgoing.size(); ++k) {
            if (separates(outgoing[k])) {
                first = (separating++ == 0) ? k : first;
            }
        }
        // One separating edge leaves a single fan: an inner vertex where the slit ends stays
        // whole.
        if (separating < 2) {
            continue;
        }
        std::vector<std::int32_t> numbers{static_cast<std::int32_t>(i)};
        QxMeshVertex* current = v;
        // The vertex's former edge may pass to a copy, so it gets one from the fan it keeps.
        v->edge = outgoing[first];
        // With five outgoing edges and separators at 1 and 3, edges 1 and 2 keep v, while 3, 4 and
        // 0 get the copy.
        for (std::size_t k = 1; k < outgoing.size(); ++k) {
            QxMeshEdge* e = outgoing[(first + k) % outgoing.size()];
            if (separates(e)) {
                current = newVertex();
                copyVertexAttributes(v, current);
                current->edge = e;
                // Read before the append, the count is the copy's position.
                numbers.push_back(vertexCount);
                appendVertex(current);
            }
            e->origin = current;
        }
        splitVertices.push_back(std::move(numbers));
    }
    // Unlinked only now, so that every ring above was collected with the twins in place.
    for (QxMeshEdge* e : cutEdges) {
        e->twin = nullptr;
    }
    updateBoundingBox();
    rebuildArrays();
    return true;
}
