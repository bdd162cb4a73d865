/*
 * Adds a copy of another mesh to this one and, on request, joins the two along matching borders.
 * Records are first created and entered in a map from source to copy, then a second pass
 * translates their links through that map and appends them. Welding pairs an old open edge with a
 * copied one running the opposite way, and lets the copy's vertices replace the old ones. The
 * numbered arrays and the bounding box are renewed at the end, once the lists are final.
 */
#include "figures/sdiv/QxSDivPointBoxQuery.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

// Open edges are keyed by the sum of their end points, so one key stands for
// both directions and the query needs no second look-up.
constexpr double weldKeyTolerance = 5e-5;

// Different edges can share a key: (0,0,0)-(1,0,0) and (0.5,-1,0)-(0.5,1,0) both sum to (1,0,0). A
// hit is therefore just a candidate, and the weld loop compares the end points themselves.
Qx3DPoint edgeKey(const QxMeshEdge* e) {
    return QxPolygonMesh::positionOf(e->origin) + QxPolygonMesh::positionOf(e->next->origin);
}

} // namespace

void QxSDivSurfaceMesh::appendMesh(const QxSDivMesh& source, bool weld) {
    // Appending a mesh to itself goes through a temporary copy, so the source lists stay fixed
    // while this mesh's lists grow.
    if (&source == this) {
        const QxSDivSurfaceMesh copy(*this);
        appendMesh(copy, weld);
        return;
    }
    std::vector<QxMeshEdge*> open;
    QxPointIndex openIndex;
    if (weld) {
        // Collected before the copy is appended, so the copy's own open edges are never candidates
        // for one another. The stored value is the edge's position in `open`.
        for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
            if (!e->twin) {
                const Qx3DPoint key = edgeKey(e);
                openIndex.insert(key.x, key.y, key.z, static_cast<QxPointIndexValue>(open.size()));
                open.push_back(e);
            }
        }
    }

    std::unordered_map<const QxMeshElement*, QxMeshElement*> copies;
    copies.reserve(
        static_cast<std::size_t>(source.vertexCount + source.edgeCount + source.faceCount));
    // Null links stay null. A link to a record outside the source's lists makes at() throw.
    const auto copyOf = [&copies](const auto* record) {
        using Record = std::remove_cvref_t<decltype(*record)>;
        return record ? static_cast<Record*>(copies.at(record)) : nullptr;
    };
    // Links can point to records further down the lists, so every copy must exist before any link
    // is translated. These vectors keep source order, which lets the second pass walk source and
    // copies side by side.
    std::vector<QxMeshVertex*> newVertices;
    std::vector<QxMeshEdge*> newEdges;
    std::vector<QxMeshFace*> newFaces;
    for (const QxMeshVertex* v = source.firstVertex; v; v = v->next) {
        QxMeshVertex* c = newVertex();
        positionOf(c) = positionOf(v);
        sdivVertex(c)->cusp = sdivVertex(v)->cusp;
        copies.emplace(v, c);
        newVertices.push_back(c);
    }
    for (const QxMeshEdge* e = source.firstEdge; e; e = e->listNext) {
        QxMeshEdge* c = newEdge();
        sdivEdge(c)->crease = sdivEdge(e)->crease;
        copies.emplace(e, c);
        newEdges.push_back(c);
    }
    // Only the kinds both meshes have are copied; the others stay unmapped.
    const std::int32_t kinds = std::max(textureKindCount, 0);
    const std::int32_t sourceKinds = std::min(std::max(source.textureKindCount, 0), kinds);
    for (const QxMeshFace* f = source.firstFace; f; f = f->next) {
        const QxSDivFace* s = sdivFace(f);
        QxSDivFace* c = sdivFace(newFace());
        if (s->texCoords) {
            // Sized by this mesh's kinds: with 3 here and 1 in the source, slots 1 and 2 stay
            // null.
            c->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
            for (std::int32_t k = 0; k < sourceKinds; ++k) {
                if (const QxTexCoords* t = s->texCoords[k].get()) {
                    c->texCoords[k] = std::make_unique<QxTexCoords>(*t);
                }
            }
        }
        c->cornerCount = s->cornerCount;
        c->material = s->material;
        c->texture = s->texture;
        copies.emplace(f, c);
        newFaces.push_back(c);
    }

    const QxMeshVertex* sv = source.firstVertex;
    for (QxMeshVertex* v : newVertices) {
        v->edge = copyOf(sv->edge);
        appendVertex(v);
        sv = sv->next;
    }
    const QxMeshEdge* se = source.firstEdge;
    for (QxMeshEdge* e : newEdges) {
        e->prev = copyOf(se->prev);
        e->next = copyOf(se->next);
        e->twin = copyOf(se->twin);
        e->origin = copyOf(se->origin);
        e->face = copyOf(se->face);
        appendEdge(e);
        se = se->listNext;
    }
    const QxMeshFace* sf = source.firstFace;
    for (QxMeshFace* f : newFaces) {
        f->edge = copyOf(sf->edge);
        appendFace(f);
        sf = sf->next;
    }

    if (weld && !open.empty()) {
        // Vertices of this mesh that give way to a vertex of the copy.
        std::unordered_map<QxMeshVertex*, QxMeshVertex*> replaceBy;
        std::vector<QxMeshVertex*> doomed;
        const auto canReplace = [&replaceBy](QxMeshVertex* old, QxMeshVertex* by) {
            const auto it = replaceBy.find(old);
            return it == replaceBy.end() || it->second == by;
        };
        const auto replace = [&](QxMeshVertex* old, QxMeshVertex* by) {
            // Two welded edges usually share a vertex, so the same pair arrives more than once; a
            // vertex enters `doomed` on the first insertion alone and is deleted once.
            if (replaceBy.emplace(old, by).second) {
                doomed.push_back(old);
            }
        };
        std::vector<QxPointIndexValue> candidates;
        for (QxMeshEdge* e : newEdges) {
            if (e->twin) {
                continue;
            }
            QxMeshVertex* a = e->origin;
            QxMeshVertex* b = e->next->origin;
            candidates.clear();
            if (!findPointsInBox(candidates, weldKeyTolerance, edgeKey(e), openIndex)) {
                continue;
            }
            for (QxPointIndexValue c : candidates) {
                QxMeshEdge* o = open[static_cast<std::size_t>(c)];
                QxMeshVertex* oStart = o->origin;
                QxMeshVertex* oEnd = o->next->origin;
                // A vertex already given to another vertex of the copy is not
                // moved a second time (the copy then has two vertices there).
                if (o->twin || !(positionOf(oStart) == positionOf(b)) ||
                    !(positionOf(oEnd) == positionOf(a)) || !canReplace(oStart, b) ||
                    !canReplace(oEnd, a)) {
                    continue;
                }
                o->twin = e;
                e->twin = o;
                replace(oStart, b);
                replace(oEnd, a);
                break;
            }
        }
        if (!doomed.empty()) {
            // Origins are switched after all matching, since the map is keyed by the old vertices
            // and the matching reads them through the old edges. It must also precede the
            // deletion, or edges would keep pointers to freed vertices.
            for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
                if (const auto it = replaceBy.find(e->origin); it != replaceBy.end()) {
                    e->origin = it->second;
                }
            }
            for (QxMeshVertex* v : doomed) {
                unlinkVertex(v);
                delete v;
            }
        }
    }
    rebuildArrays();
    updateBoundingBox();
}
