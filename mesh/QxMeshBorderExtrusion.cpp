#include "mesh/QxMeshBorderExtrusion.h"

#include "mesh/QxMeshBevel.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using Vertex = QxTriangleMeshVertex;
using Edge = QxTriangleMeshEdge;
using Face = QxTriangleMeshFace;

// The chain of new vertices that grows from one border vertex.
struct Chain {
    Vertex* origin = nullptr;
    std::vector<Vertex*> vertices; // [0] the origin, [k] layer k
    std::vector<Edge*> sides;      // [k - 1] the side edge from layer k - 1 to k
    Qx3DPoint direction;
};

// Sum of the outward directions of the first two border edges around the
// vertex, rescaled to length 2; (0, 0, 1) when they cancel.
Qx3DPoint chainDirection(const Vertex* vertex, std::vector<Edge*>& ring) {
    collectVertexEdges(ring, vertex);
    Qx3DPoint sum;
    int found = 0;
    for (const Edge* e : ring) {
        if (e->faceB != nullptr || e->faceA == nullptr) {
            continue;
        }
        const Face* t = e->faceA;
        const Qx3DPoint c0 = *QxTriangleMesh::getFaceCorner(t, 0);
        const Qx3DPoint normal = Qx3DPoint::cross(*QxTriangleMesh::getFaceCorner(t, 1) - c0,
                                                  *QxTriangleMesh::getFaceCorner(t, 2) - c0);
        sum += Qx3DPoint::cross((*e->vertexB - *e->vertexA).normalized(), normal.normalized());
        if (++found == 2) {
            break;
        }
    }
    if (sum == Qx3DPoint() || sum.length() < 1e-9) {
        return {0.0, 0.0, 1.0};
    }
    sum.setLength(2.0);
    return sum;
}

Edge* newEdge(std::vector<std::unique_ptr<Edge>>& owner, Vertex* from, Vertex* to) {
    owner.push_back(std::make_unique<Edge>());
    Edge* e = owner.back().get();
    e->vertexA = from;
    e->vertexB = to;
    return e;
}

} // namespace

void extrudeBorderEdges(QxTriangleMesh& mesh, std::vector<int>& newVertices,
                        std::vector<double>& fractions, std::vector<Qx3DPoint>& directions,
                        std::vector<int>& newBorderEdges, std::vector<int>& borderVertexA,
                        std::vector<int>& borderVertexB, const std::vector<int>& edges,
                        unsigned layers) {
    newVertices.clear();
    fractions.clear();
    directions.clear();
    newBorderEdges.clear();
    borderVertexA.clear();
    borderVertexB.clear();
    if (layers == 0) {
        return;
    }
    auto& edgeList = mesh.getEdges();
    auto& vertexList = mesh.getVertices();
    auto& faceList = mesh.getFaces();

    // Only border edges, each once: an edge that already has a faceB (or was
    // listed before) would get a third triangle.
    // Tags may hold anything left by an earlier operation.
    for (const int index : edges) {
        if (index >= 0 && static_cast<std::size_t>(index) < edgeList.size()) {
            Edge* e = edgeList[static_cast<std::size_t>(index)].get();
            e->tag = 0;
            e->vertexA->tag = 0;
            e->vertexB->tag = 0;
        }
    }
    std::vector<Edge*> chosen;
    for (const int index : edges) {
        if (index < 0 || static_cast<std::size_t>(index) >= edgeList.size()) {
            continue;
        }
        Edge* e = edgeList[static_cast<std::size_t>(index)].get();
        if (e->faceB != nullptr || e->faceA == nullptr || e->tag != 0) {
            continue;
        }
        e->tag = 1;
        chosen.push_back(e);
    }
    for (Edge* e : chosen) {
        e->tag = 0;
    }
    if (chosen.empty()) {
        return;
    }

    // 1. Chains, in the order their vertices are met; a vertex's tag holds its
    // chain number + 1 meanwhile.
    std::vector<Chain> chains;
    std::vector<std::unique_ptr<Vertex>> madeVertices;
    std::vector<std::unique_ptr<Edge>> sideEdges;
    std::vector<Edge*> ring;
    for (Edge* e : chosen) {
        for (Vertex* v : {e->vertexA, e->vertexB}) {
            if (v->tag != 0) {
                continue;
            }
            Chain chain;
            chain.origin = v;
            chain.direction = chainDirection(v, ring);
            chain.vertices.push_back(v);
            for (unsigned k = 1; k <= layers; ++k) {
                madeVertices.push_back(std::make_unique<Vertex>(static_cast<const Qx3DPoint&>(*v)));
                Vertex* made = madeVertices.back().get();
                chain.sides.push_back(newEdge(sideEdges, chain.vertices.back(), made));
                chain.vertices.push_back(made);
            }
            chains.push_back(std::move(chain));
            v->tag = static_cast<std::intptr_t>(chains.size());
        }
    }

    // 2. Strips: per layer J_k = (B_(k-1), A_(k-1), B_k) and L_k = (A_(k-1), A_k, B_k).
    std::vector<std::unique_ptr<Edge>> stripEdges;
    std::vector<std::unique_ptr<Face>> madeFaces;
    for (Edge* e : chosen) {
        Chain& a = chains[static_cast<std::size_t>(e->vertexA->tag - 1)];
        Chain& b = chains[static_cast<std::size_t>(e->vertexB->tag - 1)];
        Edge* previousTop = e;
        for (unsigned k = 1; k <= layers; ++k) {
            Vertex* ak = a.vertices[k];
            Vertex* bk = b.vertices[k];
            Edge* g = newEdge(stripEdges, bk, a.vertices[k - 1]);
            Edge* top = newEdge(stripEdges, ak, bk);
            Edge* sideA = a.sides[k - 1];
            Edge* sideB = b.sides[k - 1];

            madeFaces.push_back(std::make_unique<Face>());
            Face* j = madeFaces.back().get();
            j->edges = {previousTop, g, sideB};
            previousTop->faceB = j;
            g->faceB = j;
            sideB->faceB = j;

            madeFaces.push_back(std::make_unique<Face>());
            Face* l = madeFaces.back().get();
            l->edges = {sideA, top, g};
            sideA->faceA = l;
            top->faceA = l;
            g->faceA = l;
            ak->face = l;
            bk->face = l;
            previousTop = top;
        }
    }

    // 3. A side edge used by one strip only may have just its faceB: turn it
    // round so that faceA is set.
    for (const auto& side : sideEdges) {
        if (side->faceA == nullptr && side->faceB != nullptr) {
            std::swap(side->faceA, side->faceB);
            std::swap(side->vertexA, side->vertexB);
        }
    }

    // 4. Append in creation order and report.
    const int firstVertex = static_cast<int>(vertexList.size());
    for (std::size_t i = 0; i < madeVertices.size(); ++i) {
        const unsigned layer = static_cast<unsigned>(i % layers) + 1;
        newVertices.push_back(static_cast<int>(vertexList.size()));
        fractions.push_back(static_cast<double>(layer) / static_cast<double>(layers));
        directions.push_back(chains[i / layers].direction);
        vertexList.push_back(std::move(madeVertices[i]));
    }
    for (auto& side : sideEdges) {
        edgeList.push_back(std::move(side));
    }
    const std::size_t firstStripEdge = edgeList.size();
    for (auto& strip : stripEdges) {
        edgeList.push_back(std::move(strip));
    }
    for (auto& f : madeFaces) {
        faceList.push_back(std::move(f));
    }
    // Chain c holds the vertices firstVertex + c * layers + k - 1 (layer k);
    // each chosen edge made 2 * layers strip edges G_k, T_k, so T_layers is
    // its last one.
    const auto lastOfChain = [&](const Vertex* origin) {
        const auto chain = static_cast<int>(origin->tag - 1);
        return firstVertex + (chain + 1) * static_cast<int>(layers) - 1;
    };
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        newBorderEdges.push_back(static_cast<int>(firstStripEdge + (i + 1) * 2 * layers - 1));
        borderVertexA.push_back(lastOfChain(chosen[i]->vertexA));
        borderVertexB.push_back(lastOfChain(chosen[i]->vertexB));
    }

    // 5. Work marks off.
    for (const Chain& chain : chains) {
        chain.origin->tag = 0;
    }
    if (!mesh.isLocked()) {
        mesh.rebuildOpenEdgeIndex();
    }
}
