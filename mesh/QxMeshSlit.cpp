/*
 * Works in passes that hand state on through the tag fields: an edge tag of 1 marks a chosen edge,
 * a face tag holds the address of the triangle's prepared side edges, and a nonzero vertex tag
 * marks a split vertex. The splitting pass redirects edges to the vertex copies but leaves chosen
 * edges on their old vertices, so the next pass can tell from those ends whether an edge opens.
 * Only then are the vertex and edge lists rebuilt, which deletes what was replaced. The passes
 * cannot be reordered, since later ones read the tags that earlier ones set.
 */
#include "mesh/QxMeshSlit.h"

#include "mesh/QxMeshBevel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using Vertex = QxTriangleMeshVertex;
using Edge = QxTriangleMeshEdge;
using Face = QxTriangleMeshFace;

// Per triangle: the new border edge prepared for each chosen side.
struct QxSlitSideRecord {
    // A slot stays empty for a side that is not chosen. The record owns its edges until step 4
    // hands them on or drops them.
    std::array<std::unique_ptr<Edge>, 3> slots;
};

// A split vertex: the creation numbers of its copies and its fans, in fan order.
struct QxSlitVertexData {
    // Positions in madeCopies, not in the mesh: the final index is known only once step 5 has
    // placed the unsplit vertices.
    std::vector<std::size_t> copies;
    std::vector<std::vector<Face*>> fans;
};

bool isChosen(const Edge* edge) {
    return edge->tag == 1;
}

bool isCutOrBorder(const Edge* edge) {
    return isChosen(edge) || edge->faceB == nullptr;
}

// Valid only between step 2, which stores the address, and the end of step 4, which zeroes it. The
// record vector must not grow in between, or the stored addresses would dangle.
QxSlitSideRecord& sideRecordOf(const Face* face) {
    return *reinterpret_cast<QxSlitSideRecord*>(face->tag);
}

// Repeating the call changes nothing: two triangles of a fan share their inner edge, and the
// second call no longer finds the old vertex.
void replaceVertex(Edge* edge, const Vertex* old, Vertex* copy) {
    if (edge->vertexA == old) {
        edge->vertexA = copy;
    }
    if (edge->vertexB == old) {
        edge->vertexB = copy;
    }
}

} // namespace

bool slitEdges(const std::vector<unsigned>& edges, QxTriangleMesh& mesh,
               std::vector<std::vector<int>>& copies, std::vector<int>& copyCounts) {
    auto& edgeList = mesh.getEdges();
    auto& vertexList = mesh.getVertices();
    auto& faceList = mesh.getFaces();
    if (edges.empty()) {
        return false;
    }
    for (const unsigned index : edges) {
        if (index >= edgeList.size()) {
            return false;
        }
    }
    copies.clear();
    copyCounts.clear();

    // 1. Chosen-edge marks.
    for (const auto& e : edgeList) {
        // Zeroed first because a leftover 1 would read as chosen. An index listed twice just sets
        // the same mark again.
        e->tag = 0;
    }
    for (const unsigned index : edges) {
        edgeList[index]->tag = 1;
    }

    // 2. A prepared border edge for every chosen side of every triangle, running
    // in the triangle's own direction.
    std::vector<QxSlitSideRecord> sideRecords(faceList.size());
    for (std::size_t i = 0; i < faceList.size(); ++i) {
        Face* t = faceList[i].get();
        t->tag = reinterpret_cast<std::intptr_t>(&sideRecords[i]);
        for (std::size_t k = 0; k < 3; ++k) {
            if (!isChosen(t->edges[k])) {
                continue;
            }
            auto side = std::make_unique<Edge>();
            side->faceA = t;
            side->vertexA = QxTriangleMesh::getFaceCorner(t, static_cast<int>(k));
            side->vertexB = QxTriangleMesh::getFaceCorner(t, static_cast<int>((k + 1) % 3));
            sideRecords[i].slots[k] = std::move(side);
        }
    }

    // 3. Split the vertices: one copy per fan between cut or border edges. A
    // split vertex's tag holds its record number + 1 meanwhile.
    for (const auto& v : vertexList) {
        v->tag = 0;
    }
    std::vector<QxSlitVertexData> splits;
    std::vector<std::unique_ptr<Vertex>> madeCopies;
    std::vector<Edge*> ring;
    for (const auto& owned : vertexList) {
        Vertex* v = owned.get();
        collectVertexEdges(ring, v);
        std::size_t cutCount = 0;
        std::size_t border = 0;
        std::size_t first = ring.size();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (!isCutOrBorder(ring[i])) {
                continue;
            }
            ++cutCount;
            if (ring[i]->faceB == nullptr) {
                border = 1;
            }
            if (first == ring.size()) {
                first = i;
            }
        }
        // An inner vertex with one chosen edge gives 1 <= 0 + 1 and stays whole; two chosen edges
        // split it. At a border vertex the two border edges count as well, so one chosen edge
        // between them gives 3 > 1 + 1 and splits it.
        if (cutCount <= border + 1) {
            continue;
        }
        QxSlitVertexData data;
        std::vector<Face*> fan;
        for (std::size_t n = 0; n < ring.size(); ++n) {
            // Starting at a cut or border edge keeps a fan from being broken in two where the ring
            // wraps round.
            Edge* e = ring[(first + n) % ring.size()];
            if (isCutOrBorder(e) && !fan.empty()) {
                data.fans.push_back(std::move(fan));
                fan.clear();
            }
            // Which side of the edge comes next in the ring depends on which end v is. Past a
            // border edge there may be no triangle, and the fan gets nothing.
            Face* following = e->vertexA == v ? e->faceB : e->faceA;
            if (following != nullptr) {
                fan.push_back(following);
            }
        }
        if (!fan.empty()) {
            data.fans.push_back(std::move(fan));
        }
        for (const auto& fanFaces : data.fans) {
            madeCopies.push_back(std::make_unique<Vertex>(static_cast<const Qx3DPoint&>(*v)));
            Vertex* copy = madeCopies.back().get();
            copy->face = fanFaces.front();
            data.copies.push_back(madeCopies.size() - 1);
            for (Face* t : fanFaces) {
                QxSlitSideRecord& record = sideRecordOf(t);
                for (std::size_t k = 0; k < 3; ++k) {
                    // On a chosen side only the prepared edge is redirected; the chosen edge keeps
                    // its old ends, which step 4 tests.
                    Edge* side = record.slots[k] ? record.slots[k].get() : t->edges[k];
                    replaceVertex(side, v, copy);
                }
            }
        }
        splits.push_back(std::move(data));
        v->tag = static_cast<std::intptr_t>(splits.size());
    }

    // 4. A chosen edge opens when one of its ends split: its triangles take
    // their prepared edges. Otherwise it stays and loses its mark.
    std::vector<std::unique_ptr<Edge>> newEdges;
    for (const auto& owned : faceList) {
        Face* t = owned.get();
        QxSlitSideRecord& record = sideRecordOf(t);
        for (std::size_t k = 0; k < 3; ++k) {
            if (!record.slots[k]) {
                continue;
            }
            Edge* chosen = t->edges[k];
            // Both triangles of the edge test the same two old vertices, so they always agree on
            // whether it opens.
            if (chosen->vertexA->tag == 0 && chosen->vertexB->tag == 0) {
                record.slots[k].reset();
                chosen->tag = 0;
                continue;
            }
            t->edges[k] = record.slots[k].get();
            newEdges.push_back(std::move(record.slots[k]));
        }
        t->tag = 0;
    }
    sideRecords.clear();

    // 5. Vertices: the unsplit ones in order, then the copies.
    QxTriangleMesh::VertexList vertices;
    vertices.reserve(vertexList.size() - splits.size() + madeCopies.size());
    for (auto& v : vertexList) {
        if (v->tag == 0) {
            vertices.push_back(std::move(v));
        }
    }
    const std::size_t firstCopy = vertices.size();
    for (auto& copy : madeCopies) {
        vertices.push_back(std::move(copy));
    }
    // Opened edges still point at the deleted vertices; from here on only their tags are read,
    // until step 7 drops them.
    vertexList = std::move(vertices); // deletes the split vertices

    // 6. Report the copies of each split vertex.
    for (const QxSlitVertexData& data : splits) {
        std::vector<int> indices;
        indices.reserve(data.copies.size());
        for (const std::size_t c : data.copies) {
            // With 9 unsplit vertices, creation numbers 0 and 1 become the indices 9 and 10.
            indices.push_back(static_cast<int>(firstCopy + c));
        }
        copyCounts.push_back(static_cast<int>(indices.size()));
        copies.push_back(std::move(indices));
    }

    // 7. Edges: the opened chosen edges go, the new side edges follow.
    QxTriangleMesh::EdgeList kept;
    kept.reserve(edgeList.size() + newEdges.size());
    for (auto& e : edgeList) {
        // Step 4 cleared the mark on chosen edges that stay closed, so a 1 here means the edge was
        // replaced.
        if (e->tag == 1) {
            continue;
        }
        e->tag = 0;
        kept.push_back(std::move(e));
    }
    for (auto& e : newEdges) {
        kept.push_back(std::move(e));
    }
    edgeList = std::move(kept);

    if (!mesh.isLocked()) {
        mesh.rebuildOpenEdgeIndex();
    }
    return true;
}
