// The topological half of a subdivision step: every n-gon becomes n
// quadrilaterals through its edge midpoints and its centroid.
#include "figures/sdiv/QxSDivMesh.h"

#include <cstddef>

namespace {

struct UV {
    float u = 0.0f;
    float v = 0.0f;
};

// Index j means the same in edges, spokeIn and spokeOut: corner j is the origin of edges[j], and
// both spokes at j touch that edge's midpoint. The ring building in step 7 relies on this
// alignment.
struct FaceWork {
    std::vector<QxMeshEdge*> edges; // cycle order from the face's first edge
    Qx3DPoint centroid;
    QxMeshVertex* centre = nullptr;
    std::vector<UV> centreUV;          // per kind; meaningful where the face maps it
    std::vector<QxMeshEdge*> spokeIn;  // midpoint of edge k to the centre
    std::vector<QxMeshEdge*> spokeOut; // centre to midpoint of edge k
};

// One record per old edge, found through the edge's mark. Twins have separate records: they end up
// with the same midpoint and vertex but keep their own halves and midUV, so a texture seam along
// the edge survives the split.
struct EdgeWork {
    Qx3DPoint midpoint;
    bool hasMidpoint = false;
    QxMeshVertex* vertex = nullptr;
    QxMeshEdge* firstHalf = nullptr;
    QxMeshEdge* secondHalf = nullptr;
    std::vector<UV> midUV; // per kind, as seen from this edge's face
};

} // namespace

// Appends to parents, for each new face in creation order, the position of its old face in the
// face list; earlier content is not cleared. A triangle followed by a quadrilateral adds
// 0,0,0,1,1,1,1. Old vertices stay in place with their positions unchanged. The old edges and
// faces must outlive steps 1 to 7, which read their links, marks and texture lists.
void QxSDivMesh::splitFaces(std::vector<std::int32_t>& parents) {
    const std::int32_t kinds = textureKindCount > 0 ? textureKindCount : 0;

    // Old edges are numbered through their mark while the step runs.
    std::vector<QxMeshEdge*> oldEdges;
    oldEdges.reserve(static_cast<std::size_t>(edgeCount));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(oldEdges.size());
        oldEdges.push_back(e);
    }
    std::vector<EdgeWork> edgeWork(oldEdges.size());
    // Returns a reference into edgeWork, which is never resized after this point, so references
    // held across a step stay valid. Only old edges may be passed, since new ones get no index in
    // their mark.
    const auto work = [&](const QxMeshEdge* e) -> EdgeWork& { return edgeWork[e->mark]; };

    // 1. Face points and their texture coordinates.
    std::vector<QxSDivFace*> oldFaces;
    oldFaces.reserve(static_cast<std::size_t>(faceCount));
    std::vector<FaceWork> faceWork;
    faceWork.reserve(static_cast<std::size_t>(faceCount));
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        QxSDivFace* face = sdivFace(f);
        oldFaces.push_back(face);
        FaceWork w;
        collectFaceEdges(f, w.edges);
        const std::size_t n = w.edges.size();
        for (QxMeshEdge* e : w.edges) {
            // The centroid is the plain mean of the corners, not weighted by area or edge length.
            w.centroid += positionOf(e->origin);
        }
        w.centroid *= 1.0 / static_cast<double>(n);
        w.centreUV.resize(static_cast<std::size_t>(kinds));
        if (face->texCoords) {
            for (std::int32_t k = 0; k < kinds; ++k) {
                const QxTexCoords* t = face->texCoords[k].get();
                if (!t) {
                    continue;
                }
                // A list shorter than the face is averaged over the entries it has, which keeps
                // the reads in bounds. That mean goes no further, as step 7 drops lists with fewer
                // than n entries.
                const std::size_t m = std::min<std::size_t>(n, t->getLength());
                UV sum;
                for (std::size_t j = 0; j < m; ++j) {
                    sum.u += t->getU()[j];
                    sum.v += t->getV()[j];
                }
                if (m > 0) {
                    w.centreUV[k] = {sum.u / static_cast<float>(m), sum.v / static_cast<float>(m)};
                }
            }
        }
        faceWork.push_back(std::move(w));
    }

    // 2. Edge midpoints, shared with the twin.
    for (QxMeshEdge* e : oldEdges) {
        EdgeWork& w = work(e);
        // Whichever twin comes first computes the point and hands it to the other, so both sides
        // hold the identical value rather than two separately rounded ones.
        if (!w.hasMidpoint) {
            w.midpoint = (positionOf(e->origin) + positionOf(e->next->origin)) * 0.5;
            w.hasMidpoint = true;
        }
        if (e->twin && !work(e->twin).hasMidpoint) {
            work(e->twin).midpoint = w.midpoint;
            work(e->twin).hasMidpoint = true;
        }
    }

    // 3. Edge-midpoint texture coordinates from each edge's own face.
    for (std::size_t fi = 0; fi < oldFaces.size(); ++fi) {
        const QxSDivFace* face = oldFaces[fi];
        const std::vector<QxMeshEdge*>& edges = faceWork[fi].edges;
        const std::size_t n = edges.size();
        for (std::size_t j = 0; j < n; ++j) {
            EdgeWork& w = work(edges[j]);
            w.midUV.resize(static_cast<std::size_t>(kinds));
            if (!face->texCoords) {
                continue;
            }
            // The last corner pairs with the first: in a triangle, j = 2 gives j1 = 0.
            const std::size_t j1 = (j + 1) % n;
            for (std::int32_t k = 0; k < kinds; ++k) {
                const QxTexCoords* t = face->texCoords[k].get();
                if (t && static_cast<std::size_t>(t->getLength()) >= n) {
                    w.midUV[k] = {(t->getU()[j] + t->getU()[j1]) * 0.5f,
                                  (t->getV()[j] + t->getV()[j1]) * 0.5f};
                }
            }
        }
    }

    // 4. Midpoint vertices and the two halves of every old edge.
    std::vector<QxMeshVertex*> newVertices;
    std::vector<QxMeshEdge*> newEdges;
    // Each old edge yields two halves and two spokes, so a lone triangle makes 12 new edges.
    newEdges.reserve(oldEdges.size() * 4);
    for (QxMeshEdge* e : oldEdges) {
        EdgeWork& w = work(e);
        bool made = false;
        // True only when the twin was handled earlier in this loop; this is what makes one vertex
        // per edge pair instead of two.
        if (e->twin && work(e->twin).vertex) {
            w.vertex = work(e->twin).vertex;
        } else {
            w.vertex = newVertex();
            positionOf(w.vertex) = w.midpoint;
            newVertices.push_back(w.vertex);
            made = true;
        }
        const bool crease = sdivEdge(e)->crease;
        w.firstHalf = newEdge();
        w.secondHalf = newEdge();
        w.firstHalf->origin = e->origin;
        w.secondHalf->origin = w.vertex;
        sdivEdge(w.firstHalf)->crease = crease;
        sdivEdge(w.secondHalf)->crease = crease;
        newEdges.push_back(w.firstHalf);
        newEdges.push_back(w.secondHalf);
        if (made) {
            // The vertex needs an edge that starts at it, and the second half does.
            w.vertex->edge = w.secondHalf;
        }
        // Linking waits until both twins have halves, so the later one sets all four links. Twins
        // run in opposite directions, so halves pair crosswise: for a to b with midpoint m, the
        // first half a-m meets the other side's second half m-a.
        if (e->twin && work(e->twin).firstHalf) {
            EdgeWork& o = work(e->twin);
            w.firstHalf->twin = o.secondHalf;
            o.secondHalf->twin = w.firstHalf;
            w.secondHalf->twin = o.firstHalf;
            o.firstHalf->twin = w.secondHalf;
        }
    }

    // 5. Centre vertices; old vertices move to the first half of their edge.
    for (FaceWork& w : faceWork) {
        w.centre = newVertex();
        positionOf(w.centre) = w.centroid;
        newVertices.push_back(w.centre);
    }
    // The new vertices are not appended until step 8, and their edges are already new ones, which
    // work() could not look up. This pass must also precede the deletion of the old edges.
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        if (v->edge) {
            v->edge = work(v->edge).firstHalf;
        }
    }

    // 6. Spokes, twins of each other, never creased.
    for (FaceWork& w : faceWork) {
        for (QxMeshEdge* l : w.edges) {
            QxMeshEdge* in = newEdge();
            QxMeshEdge* out = newEdge();
            in->origin = work(l).vertex;
            out->origin = w.centre;
            in->twin = out;
            out->twin = in;
            newEdges.push_back(in);
            newEdges.push_back(out);
            w.spokeIn.push_back(in);
            w.spokeOut.push_back(out);
        }
        w.centre->edge = w.spokeOut.front();
    }

    // 7. One quadrilateral per corner: corner, midpoint of L, centre, midpoint
    // of the edge P before L.
    std::vector<QxMeshFace*> newFaces;
    for (std::size_t fi = 0; fi < oldFaces.size(); ++fi) {
        const QxSDivFace* old = oldFaces[fi];
        FaceWork& w = faceWork[fi];
        const std::size_t n = w.edges.size();
        for (std::size_t j = 0; j < n; ++j) {
            // Adding n before subtracting keeps the unsigned index from wrapping below zero: with
            // n = 4, j = 0 gives 3.
            const std::size_t jp = (j + n - 1) % n;
            EdgeWork& l = work(w.edges[j]);
            EdgeWork& p = work(w.edges[jp]);
            // Each edge starts where the one before it ends: corner to midpoint of L, to centre,
            // to midpoint of P, back to the corner. Over all j, every half and spoke of the face
            // lands in exactly one ring.
            QxMeshEdge* ring[4] = {l.firstHalf, w.spokeIn[j], w.spokeOut[jp], p.secondHalf};
            QxSDivFace* face = sdivFace(newFace());
            for (int r = 0; r < 4; ++r) {
                ring[r]->next = ring[(r + 1) % 4];
                ring[r]->prev = ring[(r + 3) % 4];
                ring[r]->face = face;
            }
            face->edge = l.firstHalf;
            face->cornerCount = 4;
            face->material = old->material;
            face->texture = old->texture;
            if (old->texCoords) {
                face->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
                for (std::int32_t k = 0; k < kinds; ++k) {
                    const QxTexCoords* t = old->texCoords[k].get();
                    // The same length test as in step 3, so midUV[k] has been filled for every
                    // list that gets past it.
                    if (!t || static_cast<std::size_t>(t->getLength()) < n) {
                        continue;
                    }
                    auto q = std::make_unique<QxTexCoords>(4);
                    q->identifier = t->identifier;
                    // Same order as the origins of the ring's edges, so entry c belongs to the
                    // corner where ring[c] starts.
                    const UV uv[4] = {
                        {t->getU()[j], t->getV()[j]}, l.midUV[k], w.centreUV[k], p.midUV[k]};
                    for (int c = 0; c < 4; ++c) {
                        q->getU()[c] = uv[c].u;
                        q->getV()[c] = uv[c].v;
                    }
                    face->texCoords[k] = std::move(q);
                }
            }
            newFaces.push_back(face);
            parents.push_back(static_cast<std::int32_t>(fi));
        }
    }

    // 8. Retire the old records and install the new ones in creation order.
    for (QxMeshEdge* e : oldEdges) {
        unlinkEdge(e);
        delete e;
    }
    for (QxSDivFace* f : oldFaces) {
        unlinkFace(f);
        delete f;
    }
    for (QxMeshEdge* e : newEdges) {
        appendEdge(e);
    }
    for (QxMeshFace* f : newFaces) {
        appendFace(f);
    }
    for (QxMeshVertex* v : newVertices) {
        appendVertex(v);
    }
}
