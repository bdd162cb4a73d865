// Removing one edge of a control mesh: its face goes (rim edge) or its two
// faces become one (inner edge).
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Gives -1 when the face is not in the array.
std::int32_t indexIn(const std::vector<QxSDivFace*>& faces, const QxMeshFace* f) {
    const auto it = std::find(faces.begin(), faces.end(), f);
    return it == faces.end() ? -1 : static_cast<std::int32_t>(it - faces.begin());
}

} // namespace

// The position counts half-edges in list order, so both halves of an inner edge name the same
// edge. Each return of false comes before any change to the mesh and leaves the result blank.
bool QxSDivSurfaceMesh::removeEdge(std::int32_t edgePosition, EdgeRemovalResult& result) {
    result = {};
    if (edgePosition < 0 || edgePosition >= edgeCount) {
        return false;
    }
    QxMeshEdge* e = firstEdge;
    for (std::int32_t k = 0; k < edgePosition && e; ++k) {
        e = e->listNext;
    }
    if (!e || !e->face) {
        return false;
    }
    const std::int32_t before = vertexCount;
    if (!e->twin) {
        // The last remaining face is not removed.
        if (faceCount < 2) {
            return false;
        }
        result.removedFaceCount = 1;
        result.firstFace = indexIn(faces, e->face);
        deleteFaces({result.firstFace});
        result.verticesRemoved = vertexCount != before;
        return true;
    }
    QxMeshFace* const faceA = e->face;
    QxMeshFace* const faceB = e->twin->face;
    if (faceA == faceB) {
        return false; // a face joined to itself has nothing to merge with
    }

    // The chain of consecutive edges of A whose twins lie in B.
    std::vector<QxMeshEdge*> cycleA;
    collectFaceEdges(faceA, cycleA);
    const std::size_t lengthA = cycleA.size();
    const auto sharedWithB = [faceB](const QxMeshEdge* x) {
        return x->twin && x->twin->face == faceB;
    };
    QxMeshEdge* first = e;
    QxMeshEdge* last = e;
    std::size_t chainLength = 1;
    // Grows the chain forwards, then backwards, from the picked edge, so that the whole shared
    // border goes and not just one edge of it. The length limit stops the walk when all of A
    // borders on B.
    while (chainLength < lengthA && last->next != first && sharedWithB(last->next)) {
        last = last->next;
        ++chainLength;
    }
    while (chainLength < lengthA && first->prev != last && sharedWithB(first->prev)) {
        first = first->prev;
        ++chainLength;
    }
    std::vector<QxMeshEdge*> chain;
    for (QxMeshEdge* x = first;; x = x->next) {
        chain.push_back(x);
        if (x == last) {
            break;
        }
    }
    // The indices are those from before the removal, so they are read while both faces are still
    // in the array.
    result.removedFaceCount = 2;
    result.firstFace = indexIn(faces, faceA);
    result.secondFace = indexIn(faces, faceB);

    // The faces cannot be merged when they also meet away from the chain (or
    // the chain is all of A, or its twins do not run along B in one piece).
    bool touchElsewhere = chainLength >= lengthA;
    // Twins run the opposite way, so in B the twin of a later chain edge must lead straight to the
    // twin of the one before it.
    for (std::size_t i = 0; i + 1 < chain.size() && !touchElsewhere; ++i) {
        touchElsewhere = chain[i + 1]->twin->next != chain[i]->twin;
    }
    if (!touchElsewhere) {
        std::unordered_set<const QxMeshVertex*> chainVertices;
        for (const QxMeshEdge* x : chain) {
            chainVertices.insert(x->origin);
        }
        chainVertices.insert(last->next->origin);
        std::vector<QxMeshVertex*> cornersB;
        collectFaceVertices(cornersB, faceB);
        for (const QxMeshEdge* x : cycleA) {
            // A corner shared away from the chain would occur twice in the merged outline.
            if (!chainVertices.count(x->origin) &&
                std::find(cornersB.begin(), cornersB.end(), x->origin) != cornersB.end()) {
                touchElsewhere = true;
                break;
            }
        }
    }
    // Both faces are deleted here and no merged face takes their place.
    if (touchElsewhere) {
        deleteFaces({result.firstFace, result.secondFace});
        result.verticesRemoved = true;
        return true;
    }

    // The remaining edges of A, then those of B, form the merged face.
    std::vector<QxMeshEdge*> cycle;
    // A's part runs from the end of the chain round to its start; B's part picks up at that start
    // and leads back to the end, which closes the loop. Two quads sharing one edge give 3 + 3 = 6
    // corners; sharing two consecutive edges they give 2 + 2 = 4, and the vertex between those
    // edges is dropped.
    for (QxMeshEdge* x = last->next; x != first; x = x->next) {
        cycle.push_back(x);
    }
    for (QxMeshEdge* x = first->twin->next; x != last->twin; x = x->next) {
        cycle.push_back(x);
    }
    std::unordered_set<const QxMeshEdge*> removedEdges;
    for (QxMeshEdge* x : chain) {
        removedEdges.insert(x);
        removedEdges.insert(x->twin);
    }
    // Inner chain vertices go unless another fan (a bow-tie) still uses them.
    std::unordered_set<QxMeshVertex*> innerVertices;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        innerVertices.insert(chain[i]->origin);
    }
    if (!innerVertices.empty()) {
        for (QxMeshEdge* x = firstEdge; x; x = x->listNext) {
            // A surviving half-edge that starts at an inner vertex saves it from deletion and
            // becomes its edge, as the old one may be about to go.
            if (!removedEdges.count(x) && innerVertices.count(x->origin)) {
                x->origin->edge = x;
                innerVertices.erase(x->origin);
            }
        }
    }

    auto* const merged = sdivFace(newFace());
    const std::size_t k = cycle.size();
    merged->cornerCount = static_cast<std::int32_t>(k);
    // Material and texture come from B, the face across the picked edge. The texture coordinates
    // of both faces are dropped; the merged face starts with an empty slot for each kind.
    merged->material = sdivFace(faceB)->material;
    merged->texture = sdivFace(faceB)->texture;
    merged->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
        static_cast<std::size_t>(textureKindCount > 0 ? textureKindCount : 0));
    for (std::size_t j = 0; j < k; ++j) {
        QxMeshEdge* x = cycle[j];
        x->face = merged;
        x->next = cycle[(j + 1) % k];
        x->prev = cycle[(j + k - 1) % k];
        // The vertices at the chain's ends survive but may still refer to a chain edge, so they
        // are pointed at a remaining one before the chain is deleted.
        if (removedEdges.count(x->origin->edge)) {
            x->origin->edge = x;
        }
    }
    merged->edge = k > 0 ? cycle[0] : nullptr;

    for (QxMeshEdge* x : chain) {
        // The twin is fetched first, because it can only be reached through x.
        QxMeshEdge* t = x->twin;
        unlinkEdge(x);
        unlinkEdge(t);
        delete x;
        delete t;
    }
    unlinkFace(faceA);
    unlinkFace(faceB);
    delete faceA;
    delete faceB;
    for (QxMeshVertex* v : innerVertices) {
        unlinkVertex(v);
        delete v;
    }
    appendFace(merged);
    // The set still holds the addresses of deleted vertices; only its being empty or not is used
    // here.
    result.verticesRemoved = !innerVertices.empty();
    result.appendedFaceCount = 1;
    updateBoundingBox();
    rebuildArrays();
    return true;
}
