// Closing the open rims of a control mesh with new faces.
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <unordered_set>

bool QxSDivSurfaceMesh::fillHoles(const std::vector<std::int32_t>& faceIndices) {
    std::vector<QxMeshEdge*> openEdges;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        if (!e->twin) {
            openEdges.push_back(e);
        }
    }
    if (openEdges.empty()) {
        return false;
    }
    std::unordered_set<const QxMeshFace*> marked;
    for (std::int32_t i : faceIndices) {
        if (i >= 0 && static_cast<std::size_t>(i) < faces.size()) {
            marked.insert(faces[static_cast<std::size_t>(i)]);
        }
    }

    // Every rim first, in the direction of its faces' edges and ending with
    // its start edge; then the new faces, so that no walk crosses a face that
    // was just added.
    std::unordered_set<const QxMeshEdge*> visited;
    std::vector<std::vector<QxMeshEdge*>> holes;
    const std::size_t maxSteps = static_cast<std::size_t>(edgeCount) + 1;
    for (QxMeshEdge* start : openEdges) {
        if (!visited.insert(start).second) {
            continue;
        }
        std::vector<QxMeshEdge*> hole;
        QxMeshEdge* r = start;
        bool sound = true;
        for (;;) {
            r = r->next;
            for (std::size_t steps = 0; r->twin && sound; ++steps) {
                r = r->twin->next;
                sound = steps < maxSteps;
            }
            if (!sound) {
                break;
            }
            hole.push_back(r);
            if (r == start) {
                break;
            }
            // A rim that never returns to its start (damaged links) stays open.
            if (!visited.insert(r).second || hole.size() > openEdges.size()) {
                sound = false;
                break;
            }
        }
        if (sound) {
            holes.push_back(std::move(hole));
        }
    }

    std::vector<QxMeshEdge*> newEdges;
    for (const std::vector<QxMeshEdge*>& hole : holes) {
        bool touches = false;
        for (const QxMeshEdge* h : hole) {
            touches = touches || marked.count(h->face) > 0;
        }
        if (!touches) {
            continue;
        }
        const std::size_t k = hole.size();
        QxSDivFace* face = sdivFace(newFace());
        face->cornerCount = static_cast<std::int32_t>(k);
        face->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
            static_cast<std::size_t>(textureKindCount > 0 ? textureKindCount : 0));
        std::vector<QxMeshEdge*> ring(k);
        for (std::size_t j = 0; j < k; ++j) {
            ring[j] = newEdge();
        }
        // The new face runs round the hole against the rim's direction.
        for (std::size_t j = 0; j < k; ++j) {
            QxMeshEdge* e = ring[j];
            e->face = face;
            e->twin = hole[j];
            hole[j]->twin = e;
            e->origin = hole[j]->next->origin;
            e->prev = ring[(j + 1) % k];
            e->next = ring[(j + k - 1) % k];
        }
        face->edge = ring[0];
        appendFace(face);
        newEdges.insert(newEdges.end(), ring.begin(), ring.end());
    }
    for (QxMeshEdge* e : newEdges) {
        appendEdge(e);
    }
    rebuildArrays();
    return true;
}
