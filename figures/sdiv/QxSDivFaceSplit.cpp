// The topological half of a subdivision step: every n-gon becomes n
// quadrilaterals through its edge midpoints and its centroid.
#include "figures/sdiv/QxSDivMesh.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The zero defaults fill the slots of kinds that a face does not map; those slots are not copied
// into new faces.
struct QxFaceSplitUV {
    float u = 0.0f;
    float v = 0.0f;
};

// What the step keeps per old edge. The per-kind midpoint texture
// coordinates live in one flat array beside these records.
struct QxFaceSplitEdgeWork {
    Qx3DPoint midpoint;
    bool hasMidpoint = false;
    // This and firstHalf stay null until step 4 reaches the edge, which is how its twin tells
    // whether it comes first or second.
    QxMeshVertex* vertex = nullptr;
    QxMeshEdge* firstHalf = nullptr;
    QxMeshEdge* secondHalf = nullptr;
};

} // namespace

// Appends to `parents`, without clearing it, the old face's list position for each new face. Old
// vertices survive, but every old edge and face record is deleted, so pointers to them must not be
// kept across the call. A closed cube with 8 vertices, 24 half-edges and 6 faces becomes 26
// vertices, 96 half-edges and 24 faces.
void QxSDivMesh::splitFaces(std::vector<std::int32_t>& parents) {
    const std::int32_t kinds = textureKindCount > 0 ? textureKindCount : 0;
    const auto kindCount = static_cast<std::size_t>(kinds);

    // Old edges are numbered through their mark while the step runs.
    std::vector<QxMeshEdge*> oldEdges;
    oldEdges.reserve(static_cast<std::size_t>(edgeCount));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(oldEdges.size());
        oldEdges.push_back(e);
    }
    std::vector<QxFaceSplitEdgeWork> edgeWork(oldEdges.size());
    // Per old edge and kind, as seen from the edge's face.
    std::vector<QxFaceSplitUV> midUV(oldEdges.size() * kindCount);
    const auto work = [&](const QxMeshEdge* e) -> QxFaceSplitEdgeWork& {
        return edgeWork[static_cast<std::size_t>(e->mark)];
    };
    // The kinds of one edge lie side by side: with 2 kinds, the edge marked 5 owns slots 10 and
    // 11.
    const auto midUVOf = [&](const QxMeshEdge* e) {
        return midUV.data() + static_cast<std::size_t>(e->mark) * kindCount;
    };

    // 1. Face points and their texture coordinates. The edges of face i are
    // faceEdges[firstEdgeOf[i] .. firstEdgeOf[i + 1]) in cycle order from the
    // face's first edge.
    std::vector<QxSDivFace*> oldFaces;
    oldFaces.reserve(static_cast<std::size_t>(faceCount));
    std::vector<std::size_t> firstEdgeOf;
    firstEdgeOf.reserve(static_cast<std::size_t>(faceCount) + 1);
    std::vector<QxMeshEdge*> faceEdges;
    faceEdges.reserve(oldEdges.size());
    std::vector<Qx3DPoint> centroids;
    centroids.reserve(static_cast<std::size_t>(faceCount));
    std::vector<QxFaceSplitUV> centreUV; // per face and kind; meaningful where the face maps it
    centreUV.reserve(static_cast<std::size_t>(faceCount) * kindCount);
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        QxSDivFace* face = sdivFace(f);
        oldFaces.push_back(face);
        const std::size_t first = faceEdges.size();
        firstEdgeOf.push_back(first);
        collectFaceEdges(f, faceEdges);
        const std::size_t n = faceEdges.size() - first;
        Qx3DPoint centroid;
        for (std::size_t j = first; j < faceEdges.size(); ++j) {
            centroid += positionOf(faceEdges[j]->origin);
        }
        centroid *= 1.0 / static_cast<double>(n);
        centroids.push_back(centroid);
        const std::size_t uvAt = centreUV.size();
        // Grown even for a face without texture coordinates, because step 7 finds the block of
        // face i at i * kindCount.
        centreUV.resize(uvAt + kindCount);
        if (face->texCoords) {
            for (std::int32_t k = 0; k < kinds; ++k) {
                const QxTexCoords* t = face->texCoords[k].get();
                if (!t) {
                    continue;
                }
                // An array shorter than the corner count is averaged over the entries it has, but
                // steps 3 and 7 then leave that kind out.
                const std::size_t m = std::min<std::size_t>(n, t->getLength());
                QxFaceSplitUV sum;
                for (std::size_t j = 0; j < m; ++j) {
                    sum.u += t->getU()[j];
                    sum.v += t->getV()[j];
                }
                if (m > 0) {
                    centreUV[uvAt + static_cast<std::size_t>(k)] = {
                        sum.u / static_cast<float>(m), sum.v / static_cast<float>(m)};
                }
            }
        }
    }
    // The extra end entry lets the last face find its size like the others: a triangle followed by
    // a quadrilateral gives 0, 3, 7, so face 1 has 7 - 3 = 4 edges.
    firstEdgeOf.push_back(faceEdges.size());

    // 2. Edge midpoints, shared with the twin.
    for (QxMeshEdge* e : oldEdges) {
        QxFaceSplitEdgeWork& w = work(e);
        if (!w.hasMidpoint) {
            w.midpoint = (positionOf(e->origin) + positionOf(e->next->origin)) * 0.5;
            w.hasMidpoint = true;
        }
        // Copied to the twin, so the midpoint is computed once per pair and both sides hold
        // exactly the same value.
        if (e->twin && !work(e->twin).hasMidpoint) {
            work(e->twin).midpoint = w.midpoint;
            work(e->twin).hasMidpoint = true;
        }
    }

    // 3. Edge-midpoint texture coordinates from each edge's own face.
    for (std::size_t fi = 0; fi < oldFaces.size(); ++fi) {
        const QxSDivFace* face = oldFaces[fi];
        if (!face->texCoords) {
            continue;
        }
        QxMeshEdge* const* edges = faceEdges.data() + firstEdgeOf[fi];
        const std::size_t n = firstEdgeOf[fi + 1] - firstEdgeOf[fi];
        for (std::size_t j = 0; j < n; ++j) {
            // Kept per half-edge and not shared with the twin, unlike the position, so two faces
            // that map their common edge differently keep their own coordinates.
            QxFaceSplitUV* uv = midUVOf(edges[j]);
            // Edge j runs from corner j to the next one, and the last edge wraps back to corner 0.
            const std::size_t j1 = (j + 1) % n;
            for (std::int32_t k = 0; k < kinds; ++k) {
                const QxTexCoords* t = face->texCoords[k].get();
                if (t && static_cast<std::size_t>(t->getLength()) >= n) {
                    uv[k] = {(t->getU()[j] + t->getU()[j1]) * 0.5f,
                             (t->getV()[j] + t->getV()[j1]) * 0.5f};
                }
            }
        }
    }

    // 4. Midpoint vertices and the two halves of every old edge.
    std::vector<QxMeshVertex*> newVertices;
    newVertices.reserve(oldEdges.size() + oldFaces.size());
    std::vector<QxMeshEdge*> newEdges;
    newEdges.reserve(oldEdges.size() * 2 + faceEdges.size() * 2);
    // The vertex count is an upper bound, since twins share one midpoint vertex. Edges are two
    // halves per old half-edge and two spokes per corner; faces are one per corner.
    reserveRecords(oldEdges.size() + oldFaces.size(), oldEdges.size() * 2 + faceEdges.size() * 2,
                   faceEdges.size());
    for (QxMeshEdge* e : oldEdges) {
        QxFaceSplitEdgeWork& w = work(e);
        bool made = false;
        // Whichever twin comes first in the list makes the vertex and the second takes it over, so
        // the two faces stay joined there.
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
        // The first half runs from the old origin to the midpoint, the second from the midpoint to
        // the old end. Both inherit the crease flag.
        w.firstHalf->origin = e->origin;
        w.secondHalf->origin = w.vertex;
        sdivEdge(w.firstHalf)->crease = crease;
        sdivEdge(w.secondHalf)->crease = crease;
        newEdges.push_back(w.firstHalf);
        newEdges.push_back(w.secondHalf);
        if (made) {
            // The second half is the one that leaves the midpoint, and a vertex's edge has to
            // start at that vertex.
            w.vertex->edge = w.secondHalf;
        }
        // Twins run in opposite directions, so the first half of one lies along the second half of
        // the other. Links are set both ways when the second twin is reached; the halves of a
        // boundary edge are given none.
        if (e->twin && work(e->twin).firstHalf) {
            QxFaceSplitEdgeWork& o = work(e->twin);
            w.firstHalf->twin = o.secondHalf;
            o.secondHalf->twin = w.firstHalf;
            w.secondHalf->twin = o.firstHalf;
            o.firstHalf->twin = w.secondHalf;
        }
    }

    // 5. Centre vertices; old vertices move to the first half of their edge.
    std::vector<QxMeshVertex*> centres(oldFaces.size());
    for (std::size_t fi = 0; fi < oldFaces.size(); ++fi) {
        centres[fi] = newVertex();
        positionOf(centres[fi]) = centroids[fi];
        newVertices.push_back(centres[fi]);
    }
    // Has to run before the new vertices join the list, as their edges are not numbered old ones,
    // and before the old edges are deleted, as it reads their marks.
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        if (v->edge) {
            v->edge = work(v->edge).firstHalf;
        }
    }

    // 6. Spokes, twins of each other, never creased: spoke j of a face runs
    // in from the midpoint of its edge j, out to that midpoint.
    std::vector<QxMeshEdge*> spokeIn(faceEdges.size());
    std::vector<QxMeshEdge*> spokeOut(faceEdges.size());
    for (std::size_t fi = 0; fi < oldFaces.size(); ++fi) {
        // Here j counts through the edges of all faces, while in step 7 it starts again at 0 for
        // each face.
        for (std::size_t j = firstEdgeOf[fi]; j < firstEdgeOf[fi + 1]; ++j) {
            QxMeshEdge* in = newEdge();
            QxMeshEdge* out = newEdge();
            in->origin = work(faceEdges[j]).vertex;
            out->origin = centres[fi];
            in->twin = out;
            out->twin = in;
            newEdges.push_back(in);
            newEdges.push_back(out);
            spokeIn[j] = in;
            spokeOut[j] = out;
        }
        centres[fi]->edge = spokeOut[firstEdgeOf[fi]];
    }

    // 7. One quadrilateral per corner: corner, midpoint of L, centre, midpoint
    // of the edge P before L.
    std::vector<QxMeshFace*> newFaces;
    newFaces.reserve(faceEdges.size());
    parents.reserve(parents.size() + faceEdges.size());
    for (std::size_t fi = 0; fi < oldFaces.size(); ++fi) {
        const QxSDivFace* old = oldFaces[fi];
        const std::size_t first = firstEdgeOf[fi];
        const std::size_t n = firstEdgeOf[fi + 1] - first;
        const QxFaceSplitUV* centreUVs = centreUV.data() + fi * kindCount;
        for (std::size_t j = 0; j < n; ++j) {
            // Adding n first keeps the unsigned subtraction from wrapping: corner 0 of a
            // quadrilateral gives (0 + 4 - 1) % 4 = 3.
            const std::size_t jp = (j + n - 1) % n;
            QxMeshEdge* const lEdge = faceEdges[first + j];
            QxMeshEdge* const pEdge = faceEdges[first + jp];
            QxFaceSplitEdgeWork& l = work(lEdge);
            QxFaceSplitEdgeWork& p = work(pEdge);
            // The second half of P ends at the corner where the first half of L starts, which
            // closes the cycle. Over all corners of a face each of its halves and spokes is used
            // exactly once.
            QxMeshEdge* ring[4] = {l.firstHalf, spokeIn[first + j], spokeOut[first + jp],
                                   p.secondHalf};
            QxSDivFace* face = sdivFace(newFace());
            for (int r = 0; r < 4; ++r) {
                ring[r]->next = ring[(r + 1) % 4];
                // Adding 3 modulo 4 is one step back, so the first side's predecessor is the
                // fourth.
                ring[r]->prev = ring[(r + 3) % 4];
                ring[r]->face = face;
            }
            face->edge = l.firstHalf;
            face->cornerCount = 4;
            face->material = old->material;
            face->texture = old->texture;
            if (old->texCoords) {
                const QxFaceSplitUV* lUVs = midUVOf(lEdge);
                const QxFaceSplitUV* pUVs = midUVOf(pEdge);
                face->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kindCount);
                for (std::int32_t k = 0; k < kinds; ++k) {
                    const QxTexCoords* t = old->texCoords[k].get();
                    // The same length test as in step 3, so the midpoint values read below have
                    // been written. A kind that fails it stays null in the new face.
                    if (!t || static_cast<std::size_t>(t->getLength()) < n) {
                        continue;
                    }
                    auto q = std::make_unique<QxTexCoords>(4);
                    q->identifier = t->identifier;
                    // In the order of the face's corners, starting at the origin of its first
                    // edge; the two orders must change together.
                    const QxFaceSplitUV uv[4] = {{t->getU()[j], t->getV()[j]}, lUVs[k],
                                                 centreUVs[k], pUVs[k]};
                    for (int c = 0; c < 4; ++c) {
                        q->getU()[c] = uv[c].u;
                        q->getV()[c] = uv[c].v;
                    }
                    face->texCoords[k] = std::move(q);
                }
            }
            newFaces.push_back(face);
            // Children of one face are consecutive and in corner order: a triangle followed by a
            // quadrilateral adds 0, 0, 0, 1, 1, 1, 1.
            parents.push_back(static_cast<std::int32_t>(fi));
        }
    }

    // 8. Retire the old records and install the new ones in creation order.
    for (QxMeshEdge* e : oldEdges) {
        // Deleted only now, because the steps above still read the marks of the old edges and the
        // texture coordinates of the old faces.
        unlinkEdge(e);
        delete e;
    }
    for (QxSDivFace* f : oldFaces) {
        unlinkFace(f);
        delete f;
    }
    // The edge list is empty by now, so the halves of old edge j land at positions 2j and 2j + 1,
    // with all spokes behind them.
    for (QxMeshEdge* e : newEdges) {
        appendEdge(e);
    }
    for (QxMeshFace* f : newFaces) {
        appendFace(f);
    }
    // Old vertices keep their positions in the list; the edge points follow them and then one
    // centre per old face.
    for (QxMeshVertex* v : newVertices) {
        appendVertex(v);
    }
}
