// Moving a set of faces of a control mesh into a mesh of their own.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/sdiv/QxSDivVertexFans.h"

#include <type_traits>
#include <unordered_map>
#include <unordered_set>

std::unique_ptr<QxSDivSurfaceMesh>
QxSDivSurfaceMesh::detachFaces(const std::vector<std::int32_t>& faceIndices) {
    // The result is never null: without a single valid index the caller gets an empty mesh with
    // the same number of texture kinds.
    auto result = std::make_unique<QxSDivSurfaceMesh>(textureKindCount);
    // The set swallows repeated indices, and the range test drops those outside the face array, so
    // {2, 2, -1} marks one face.
    std::unordered_set<const QxMeshFace*> marked;
    for (std::int32_t i : faceIndices) {
        if (i >= 0 && static_cast<std::size_t>(i) < faces.size()) {
            marked.insert(faces[static_cast<std::size_t>(i)]);
        }
    }
    if (marked.empty()) {
        result->rebuildArrays();
        rebuildArrays();
        return result;
    }

    // Vertices: every run of marked faces around a vertex gets a vertex of
    // the new mesh, every run of kept faces beside marked ones a fresh vertex
    // of this mesh; the old vertex then goes.
    const QxSDivVertexFans fans(*this);
    // Keyed by the old half-edge, not by the old vertex, because one old vertex can end up as
    // several new ones, one for each run of marked faces.
    std::unordered_map<const QxMeshEdge*, QxMeshVertex*> newOrigin;
    std::vector<QxMeshVertex*> movedVertices;
    std::vector<QxMeshVertex*> splitVertices;
    std::vector<QxMeshVertex*> replaced;
    std::vector<QxSDivVertexFan> vertexFans;
    const auto isMarked = [&marked](const QxMeshEdge* e) { return marked.count(e->face) > 0; };
    const auto makeCopy = [this](QxMeshTopology& owner, const QxMeshVertex* v) {
        QxMeshVertex* c = owner.newVertex();
        copyVertexAttributes(v, c);
        return c;
    };
    for (std::int32_t i = 0; i < fans.vertexCount(); ++i) {
        QxMeshVertex* v = fans.vertex(i);
        fans.collectFans(i, vertexFans);
        bool anyMarked = false;
        bool anyKept = false;
        for (const QxSDivVertexFan& fan : vertexFans) {
            for (const QxMeshEdge* e : fan.outgoing) {
                (marked.count(e->face) ? anyMarked : anyKept) = true;
            }
        }
        // A vertex without any marked face around it stays as it is; so does one without faces.
        if (!anyMarked) {
            continue;
        }
        replaced.push_back(v);
        // With no kept face at the vertex, one copy serves all its fans, so a vertex where several
        // fans touch stays a single vertex in the new mesh. Its edge is filled in later, when the
        // first copied half-edge starting there comes by.
        if (!anyKept) {
            QxMeshVertex* c = makeCopy(*result, v);
            movedVertices.push_back(c);
            for (const QxSDivVertexFan& fan : vertexFans) {
                for (const QxMeshEdge* e : fan.outgoing) {
                    newOrigin[e] = c;
                }
            }
            continue;
        }
        for (const QxSDivVertexFan& fan : vertexFans) {
            for (const std::vector<QxMeshEdge*>& run : splitFanIntoRuns(fan, isMarked)) {
                if (marked.count(run.front()->face)) {
                    QxMeshVertex* c = makeCopy(*result, v);
                    movedVertices.push_back(c);
                    for (const QxMeshEdge* e : run) {
                        newOrigin[e] = c;
                    }
                } else {
                    // Kept half-edges move to the fresh vertex at once, since the old one is
                    // deleted at the end. With two quads sharing an edge and one of them detached,
                    // four old vertices are replaced: the new mesh gets four copies, and this mesh
                    // two fresh ones for the shared corners, so it goes from six vertices to four.
                    QxMeshVertex* c = makeCopy(*this, v);
                    splitVertices.push_back(c);
                    c->edge = run.front();
                    for (QxMeshEdge* e : run) {
                        e->origin = c;
                    }
                }
            }
        }
    }

    // Edges and faces of the new mesh, in list order.
    std::unordered_map<const QxMeshElement*, QxMeshElement*> copies;
    std::vector<QxMeshEdge*> oldEdges;
    std::vector<QxMeshEdge*> newEdges;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        if (!marked.count(e->face)) {
            continue;
        }
        QxMeshEdge* c = result->newEdge();
        copyEdgeAttributes(e, c);
        auto found = newOrigin.find(e);
        if (found == newOrigin.end()) {
            // Only an edge whose origin lies outside the vertex list gets here.
            QxMeshVertex* v = makeCopy(*result, e->origin);
            movedVertices.push_back(v);
            found = newOrigin.emplace(e, v).first;
        }
        c->origin = found->second;
        if (!c->origin->edge) {
            c->origin->edge = c;
        }
        // All copies must exist before any links are set, because prev, next and twin may point to
        // records further on in the list.
        copies.emplace(e, c);
        oldEdges.push_back(e);
        newEdges.push_back(c);
    }
    std::vector<QxMeshFace*> oldFaces;
    std::vector<QxMeshFace*> newFaces;
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        if (!marked.count(f)) {
            continue;
        }
        QxMeshFace* c = result->newFace();
        copyFaceAttributes(f, c);
        copies.emplace(f, c);
        oldFaces.push_back(f);
        newFaces.push_back(c);
    }
    // Maps an old record to its copy, cast back to the record's own type. A null pointer or an
    // unmoved record is not in the map and gives null.
    const auto copyOf = [&copies](const auto* record) {
        using Record = std::remove_cvref_t<decltype(*record)>;
        const auto it = copies.find(record);
        return it == copies.end() ? nullptr : static_cast<Record*>(it->second);
    };
    for (std::size_t k = 0; k < oldEdges.size(); ++k) {
        QxMeshEdge* e = oldEdges[k];
        QxMeshEdge* c = newEdges[k];
        c->prev = copyOf(e->prev);
        c->next = copyOf(e->next);
        c->face = copyOf(e->face);
        // A twin pair stays joined only when both its faces move. Otherwise the half left behind
        // loses its twin and becomes a boundary edge, which also keeps it from pointing at a
        // record deleted below.
        if (e->twin && marked.count(e->twin->face)) {
            c->twin = copyOf(e->twin);
        } else if (e->twin) {
            e->twin->twin = nullptr;
        }
    }
    for (std::size_t k = 0; k < oldFaces.size(); ++k) {
        newFaces[k]->edge = copyOf(oldFaces[k]->edge);
    }
    for (QxMeshVertex* v : movedVertices) {
        result->appendVertex(v);
    }
    for (QxMeshEdge* e : newEdges) {
        result->appendEdge(e);
    }
    for (QxMeshFace* f : newFaces) {
        result->appendFace(f);
    }
    result->updateBoundingBox();
    result->rebuildArrays();

    // This mesh loses the moved faces and the replaced vertices.
    for (QxMeshEdge* e : oldEdges) {
        // Deleting starts only here, because the copying above still reads the old links and looks
        // records up by their old addresses.
        unlinkEdge(e);
        delete e;
    }
    for (QxMeshFace* f : oldFaces) {
        unlinkFace(f);
        delete f;
    }
    for (QxMeshVertex* v : replaced) {
        unlinkVertex(v);
        delete v;
    }
    // The fresh vertices were not in the vertex list until now; they go to its end, behind the
    // vertices that stayed.
    for (QxMeshVertex* v : splitVertices) {
        appendVertex(v);
    }
    updateBoundingBox();
    rebuildArrays();
    return result;
}
