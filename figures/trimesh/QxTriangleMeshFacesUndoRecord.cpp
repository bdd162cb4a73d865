/*
 * Deletes flagged triangles from a mesh with shared edges, appends new ones, and reverses either
 * step. The removal writes what it deletes into the record as positions in the old lists;
 * apply(true) merges fresh vertices, edges and faces back into those positions and relinks them,
 * while apply(false) runs the removal again on the record's faces and so refills it. An addition
 * stores just its triangles' numbers until it is taken back. Element tags serve as temporary list
 * numbers during a removal. The mesh must be in the state the previous step left, since the record
 * holds positions and not pointers.
 */
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <memory>
#include <utility>

namespace {

using Mesh = QxTriangleMesh;
using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;
using Vertex = QxTriangleMeshVertex;

// Lets a pointer be turned into its list position without a search. The numbers go stale once a
// list is thinned and must then be assigned again.
template <typename List> void numberByTags(const List& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->tag = static_cast<std::intptr_t>(i);
}

template <typename List> void clearTags(const List& list) {
    for (const auto& e : list)
        e->tag = 0;
}

int cornerOf(const Face* f, const Vertex* v) {
    for (int k = 0; k < 3; ++k)
        if (Mesh::getFaceCorner(f, k) == v)
            return k;
    return -1;
}

// Points corner k of the face at v: the start of edge k and the end of edge k - 1.
void setCorner(Face* f, int k, Vertex* v) {
    // An edge runs from vertexA to vertexB along faceA and the other way along faceB, so which end
    // is corner k depends on the side f is on. A shared edge also moves the neighbour's corner; a
    // whole fan must therefore be given the same vertex.
    Edge* leaving = f->edges[static_cast<std::size_t>(k)];
    if (leaving->faceA == f)
        leaving->vertexA = v;
    else
        leaving->vertexB = v;
    Edge* arriving = f->edges[static_cast<std::size_t>((k + 2) % 3)];
    if (arriving->faceA == f)
        arriving->vertexB = v;
    else
        arriving->vertexA = v;
}

// The faces around v, in ring order from its incident face.
std::vector<Face*> facesAround(Mesh& mesh, Vertex* v) {
    std::vector<Face*> out;
    // A vertex without an incident face yields an empty ring, which the removal treats as
    // deletable.
    if (!v->face)
        return out;
    std::vector<QxMeshFaceRef> refs;
    mesh.collectFacesAroundVertex(QxMeshVertexRef(v, &mesh), refs);
    out.reserve(refs.size());
    for (const auto& r : refs)
        if (r.element)
            out.push_back(r.element);
    return out;
}

// Keeps the records whose flag is clear, in order; the others are deleted.
template <typename List> void keepUnflagged(List& list, const std::vector<char>& remove) {
    // Moving the owning pointers leaves the surviving records at their addresses, so links between
    // them stay good; assigning the new list destroys the rest.
    List kept;
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!remove[i])
            kept.push_back(std::move(list[i]));
    list = std::move(kept);
}

// Merges new records into the list at the recorded (ascending) slots.
template <typename List, typename Make>
void mergeAtSlots(List& list, const std::vector<std::int32_t>& slots, Make make) {
    // Slots are positions in the finished list. With [A, C] and slots {1, 3} the result is A,
    // make(0), C, make(1). The list is being moved from meanwhile, so make must not read it.
    List merged;
    const std::size_t total = list.size() + slots.size();
    merged.reserve(total);
    std::size_t next = 0, existing = 0;
    for (std::size_t s = 0; s < total; ++s) {
        if (next < slots.size() && static_cast<std::size_t>(slots[next]) == s) {
            merged.push_back(make(next));
            ++next;
        } else if (existing < list.size()) {
            merged.push_back(std::move(list[existing++]));
        }
    }
    list = std::move(merged);
}

struct SplitCorner {
    Vertex* copy;
    Vertex* original;
    Face* face;
    int corner;
};

} // namespace

QxTriangleMeshFacesUndoRecord::QxTriangleMeshFacesUndoRecord(bool adds,
                                                             QxTriangleMeshFigure* target)
    : addsTriangles(adds), figure(target) {}

bool removeSelectedTriangles(const std::vector<bool>& selectionFlags,
                             QxTriangleMeshFacesUndoRecord& record, bool split) {
    Mesh* mesh = record.figure ? record.figure->getMesh() : nullptr;
    // One flag per triangle is required; a mismatch returns before the mesh or the record is
    // changed.
    if (!mesh || selectionFlags.size() != static_cast<std::size_t>(mesh->getFaceCount()))
        return false;
    mesh->setLocked(false);
    record.removedVertices.clear();
    record.removedVertexFaces.clear();
    record.faces.clear();
    for (auto& l : record.faceEdges)
        l.clear();
    for (auto& l : record.faceCorners)
        l.clear();
    record.removedEdges.clear();
    for (auto& l : record.edgeVertices)
        l.clear();
    record.removedPositions.clear();

    auto& faces = mesh->getFaces();
    auto& edges = mesh->getEdges();
    auto& vertices = mesh->getVertices();
    numberByTags(faces);
    numberByTags(edges);
    numberByTags(vertices);

    std::vector<char> faceRemove(faces.size(), 0);
    for (std::size_t i = 0; i < faces.size(); ++i)
        faceRemove[i] = selectionFlags[i] ? 1 : 0;
    auto removed = [&](const Face* f) { return f && faceRemove[static_cast<std::size_t>(f->tag)]; };

    std::vector<char> edgeRemove(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge* e = edges[i].get();
        edgeRemove[i] = removed(e->faceA) && (!e->faceB || removed(e->faceB)) ? 1 : 0;
    }

    std::vector<char> vertexRemove(vertices.size(), 0);
    std::vector<SplitCorner> splitCorners;
    std::vector<std::unique_ptr<Vertex>> copies;
    for (std::size_t vi = 0; vi < vertices.size(); ++vi) {
        Vertex* v = vertices[vi].get();
        // The ring is read while the links are still whole, before edges are detached from removed
        // triangles below.
        const std::vector<Face*> ring = facesAround(*mesh, v);
        std::size_t removedCount = 0;
        for (const Face* f : ring)
            removedCount += removed(f) ? 1 : 0;
        if (ring.empty() || removedCount == ring.size()) {
            vertexRemove[vi] = 1;
            continue;
        }
        if (removedCount == 0)
            continue;
        if (!split) {
            // The incident face is about to be deleted, so the vertex is handed a remaining one.
            if (removed(v->face)) {
                for (Face* f : ring) {
                    if (!removed(f)) {
                        v->face = f;
                        break;
                    }
                }
            }
            continue;
        }
        // The remaining triangles of the ring, grouped into fans joined by edges.
        std::vector<Face*> visited;
        auto isVisited = [&](const Face* f) {
            for (const Face* g : visited)
                if (g == f)
                    return true;
            return false;
        };
        std::vector<std::vector<Face*>> fans;
        for (Face* seed : ring) {
            if (removed(seed) || isVisited(seed))
                continue;
            std::vector<Face*> fan{seed};
            visited.push_back(seed);
            // From the seed the walk first crosses the edge leaving v, then the one arriving at
            // it, going on from triangle to triangle until a border, a removed triangle or one
            // already taken.
            for (int direction = 0; direction < 2; ++direction) {
                Face* current = seed;
                for (;;) {
                    const int k = cornerOf(current, v);
                    if (k < 0)
                        break;
                    const Edge* e =
                        current->edges[static_cast<std::size_t>(direction == 0 ? k : (k + 2) % 3)];
                    Face* next = Mesh::getOtherFace(e, current);
                    if (!next || removed(next) || isVisited(next))
                        break;
                    fan.push_back(next);
                    visited.push_back(next);
                    current = next;
                }
            }
            fans.push_back(std::move(fan));
        }
        v->face = fans.front().front();
        for (std::size_t g = 1; g < fans.size(); ++g) {
            auto copy = std::make_unique<Vertex>(Qx3DPoint(v->x, v->y, v->z));
            copy->face = fans[g].front();
            for (Face* f : fans[g])
                splitCorners.push_back({copy.get(), v, f, cornerOf(f, v)});
            // Kept aside: adding to vertices here would extend the loop over it beyond the end of
            // vertexRemove.
            copies.push_back(std::move(copy));
        }
    }

    for (std::size_t vi = 0; vi < vertices.size(); ++vi) {
        if (!vertexRemove[vi])
            continue;
        const Vertex* v = vertices[vi].get();
        // Ascending because of the loop order, which mergeAtSlots relies on. The numbers refer to
        // the lists before the removal.
        record.removedVertices.push_back(static_cast<std::int32_t>(vi));
        record.removedVertexFaces.push_back(v->face ? static_cast<std::int32_t>(v->face->tag) : -1);
        record.removedPositions.emplace_back(v->x, v->y, v->z);
    }
    for (std::size_t ei = 0; ei < edges.size(); ++ei) {
        if (!edgeRemove[ei])
            continue;
        record.removedEdges.push_back(static_cast<std::int32_t>(ei));
        // Read before corners move to copies, so a removed edge at a split vertex records the
        // original.
        record.edgeVertices[0].push_back(static_cast<std::int32_t>(edges[ei]->vertexA->tag));
        record.edgeVertices[1].push_back(static_cast<std::int32_t>(edges[ei]->vertexB->tag));
    }
    for (std::size_t fi = 0; fi < faces.size(); ++fi) {
        if (!faceRemove[fi])
            continue;
        Face* f = faces[fi].get();
        record.faces.push_back(static_cast<std::int32_t>(fi));
        // The three corners are read before the loop that rewrites this face's edges, since a
        // corner is found through them.
        for (int k = 0; k < 3; ++k)
            record.faceCorners[static_cast<std::size_t>(k)].push_back(
                static_cast<std::int32_t>(Mesh::getFaceCorner(f, k)->tag));
        for (int k = 0; k < 3; ++k) {
            Edge* e = f->edges[static_cast<std::size_t>(k)];
            record.faceEdges[static_cast<std::size_t>(k)].push_back(
                static_cast<std::int32_t>(e->tag));
            if (edgeRemove[static_cast<std::size_t>(e->tag)])
                continue;
            // The edge stays with its other triangle and becomes a border
            // running along that triangle.
            if (e->faceA == f) {
                // An edge from 4 to 7 whose faceA is removed becomes 7 to 4 with the former faceB
                // as faceA, so the new border has faceA set and faceB null.
                std::swap(e->vertexA, e->vertexB);
                e->faceA = e->faceB;
            }
            e->faceB = nullptr;
        }
    }

    keepUnflagged(faces, faceRemove);
    keepUnflagged(edges, edgeRemove);
    keepUnflagged(vertices, vertexRemove);
    // Taken before the copies are appended, so that a restore can cut them off by size.
    record.keptVertexCount = static_cast<std::uint32_t>(vertices.size());

    // Split corners are stored by their numbers in the thinned lists, because a restore undoes
    // them before it merges anything back.
    numberByTags(faces);
    numberByTags(vertices);
    for (const SplitCorner& c : splitCorners) {
        setCorner(c.face, c.corner, c.copy);
        record.splitCornerFaces.push_back(static_cast<std::int32_t>(c.face->tag));
        record.splitCornerVertices.push_back(static_cast<std::int32_t>(c.original->tag));
        record.splitCornerNumbers.push_back(c.corner);
    }
    clearTags(faces);
    clearTags(edges);
    clearTags(vertices);
    for (auto& copy : copies)
        vertices.push_back(std::move(copy));
    mesh->rebuildOpenEdgeIndex();
    mesh->updateBoundingBox();
    return true;
}

bool addTrianglesWithRecord(QxTriangleMeshFacesUndoRecord& record,
                            const std::vector<Qx3DTriangle>& triangles) {
    Mesh* mesh = record.figure ? record.figure->getMesh() : nullptr;
    if (!mesh)
        return false;
    const int oldCount = mesh->getFaceCount();
    mesh->setLocked(false);
    mesh->rebuildOpenEdgeIndex();
    mesh->addTriangles(triangles, std::vector<std::uint8_t>(triangles.size(), 0));
    mesh->buildTopology();
    record.faces.clear();
    // Counted from the mesh instead of the input, as the mesh may refuse triangles: going from 10
    // to 13 faces, the record holds 10, 11 and 12.
    for (int i = oldCount; i < mesh->getFaceCount(); ++i)
        record.faces.push_back(i);
    return true;
}

bool QxTriangleMeshFacesUndoRecord::apply(bool restore) {
    if (!valid)
        return false;
    Mesh* mesh = figure ? figure->getMesh() : nullptr;
    if (!mesh)
        return false;
    if (!restore) {
        // Copied into flags first because removeSelectedTriangles clears faces and fills it again.
        // Numbers outside the mesh are skipped.
        std::vector<bool> flags(static_cast<std::size_t>(mesh->getFaceCount()), false);
        for (std::int32_t f : faces)
            if (f >= 0 && static_cast<std::size_t>(f) < flags.size())
                flags[static_cast<std::size_t>(f)] = true;
        removeSelectedTriangles(flags, *this, splitsVertices);
        mesh->updateBoundingBox();
        return true;
    }

    auto& meshFaces = mesh->getFaces();
    auto& meshEdges = mesh->getEdges();
    auto& meshVertices = mesh->getVertices();
    // Undone first, while the recorded numbers still fit the thinned lists. Corners return to the
    // originals before the resize destroys the copies they used.
    if (splitsVertices) {
        for (std::size_t i = 0; i < splitCornerFaces.size(); ++i)
            setCorner(meshFaces[static_cast<std::size_t>(splitCornerFaces[i])].get(),
                      splitCornerNumbers[i],
                      meshVertices[static_cast<std::size_t>(splitCornerVertices[i])].get());
        if (meshVertices.size() > keptVertexCount)
            meshVertices.resize(keptVertexCount);
        splitCornerVertices.clear();
        splitCornerFaces.clear();
        splitCornerNumbers.clear();
    }

    std::vector<Vertex*> restoredVertices;
    // Vertices come first, then edges, then faces: the stored numbers count in the full lists, so
    // a list has to be complete before the next one looks into it.
    mergeAtSlots(meshVertices, removedVertices, [&](std::size_t r) {
        auto v = std::make_unique<Vertex>(removedPositions[r]);
        restoredVertices.push_back(v.get());
        return v;
    });
    mergeAtSlots(meshEdges, removedEdges, [&](std::size_t r) {
        auto e = std::make_unique<Edge>();
        e->vertexA = meshVertices[static_cast<std::size_t>(edgeVertices[0][r])].get();
        e->vertexB = meshVertices[static_cast<std::size_t>(edgeVertices[1][r])].get();
        return e;
    });
    mergeAtSlots(meshFaces, faces, [&](std::size_t r) {
        auto f = std::make_unique<Face>();
        for (int k = 0; k < 3; ++k) {
            Edge* e = meshEdges[static_cast<std::size_t>(faceEdges[static_cast<std::size_t>(k)][r])]
                          .get();
            f->edges[static_cast<std::size_t>(k)] = e;
            const Vertex* c =
                meshVertices[static_cast<std::size_t>(faceCorners[static_cast<std::size_t>(k)][r])]
                    .get();
            // A surviving border edge has a faceA and takes this face as faceB. A re-created edge
            // takes its first face as faceA, turned round if necessary: stored as 4 to 7 and met
            // by a face running 7 to 4, it becomes 7 to 4. Its direction may thus differ from
            // before the removal, but still agrees with faceA.
            if (c == e->vertexA && e->faceA == nullptr) {
                e->faceA = f.get();
            } else if (e->faceA != nullptr) {
                e->faceB = f.get();
            } else {
                std::swap(e->vertexA, e->vertexB);
                e->faceA = f.get();
            }
        }
        return f;
    });
    // Face numbers count in the merged list, so this waits until the faces are back; -1 marks a
    // vertex that had none.
    for (std::size_t r = 0; r < restoredVertices.size(); ++r) {
        const std::int32_t f = removedVertexFaces[r];
        restoredVertices[r]->face = f >= 0 && static_cast<std::size_t>(f) < meshFaces.size()
                                        ? meshFaces[static_cast<std::size_t>(f)].get()
                                        : nullptr;
    }
    // Only `faces` stays: the triangles to remove on the next application. The
    // open-edge index follows the restored edges.
    removedVertices.clear();
    removedVertexFaces.clear();
    for (auto& l : faceEdges)
        l.clear();
    for (auto& l : faceCorners)
        l.clear();
    removedEdges.clear();
    for (auto& l : edgeVertices)
        l.clear();
    removedPositions.clear();
    mesh->rebuildOpenEdgeIndex();
    mesh->updateBoundingBox();
    return true;
}
