/*
 * Stores triangles, edges and vertices in three owning lists whose records link to each other by
 * raw pointers. Two ways fill it: addTriangle joins sides by position through a registry of open
 * edges, while buildHeapMeshFromIndexedTriangles joins them by vertex index and then locks the
 * mesh. In both, an edge's first triangle is faceA and reads its ends as vertexA then vertexB, its
 * second is faceB and reads them reversed; corners, neighbour walks and removal rest on that rule.
 * Record tags serve as scratch indices while copying or reading back and are set to 0 afterwards.
 */
#include "mesh/QxHeapTriangleMesh.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Wider than joinTolerance because it compares sums: two ends that are each 5e-06 off can shift
// the key by 1e-05.
constexpr double registryTolerance = 5e-05;
constexpr double joinTolerance = 5e-06;

// The sum is the same in both directions, so a side finds the edge that runs against it. It is not
// unique: (0,0,0)-(2,0,0) and (1,1,0)-(1,-1,0) both give (2,0,0), which is why addTriangle also
// compares the ends.
Qx3DPoint registryKey(const QxHeapMeshEdge* e) {
    return *e->vertexA + *e->vertexB;
}

// Index of the edge k of `face` that starts at v in the face's corner order, or -1.
int cornerIndex(const QxHeapMeshFace* face, const QxHeapMeshVertex* v) {
    for (int k = 0; k < 3; ++k) {
        if (QxHeapTriangleMesh::getFaceCorner(face, k) == v) {
            return k;
        }
    }
    return -1;
}

// Walks the triangles at a vertex as described with the two collectors; calls
// visitEdge for every edge crossed or ending the walk and visitFace for every
// triangle, each once.
template <typename VisitEdge, typename VisitFace>
void walkAroundVertex(const QxHeapMeshVertex* v, VisitEdge visitEdge, VisitFace visitFace) {
    // Follows links only, so the visitors must not change them: the neighbour is read after
    // visitEdge returns. An open fan of 3 triangles yields 4 edges, a closed fan of 3 yields 3.
    QxHeapMeshFace* start = v->face;
    if (start == nullptr) {
        return;
    }
    visitFace(start);
    QxHeapMeshFace* f = start;
    for (;;) {
        const int k = cornerIndex(f, v);
        if (k < 0) {
            return; // broken link: the vertex is not a corner of its triangle
        }
        // Edge k leaves v in this triangle. The neighbour runs it the other way, into v, so the
        // neighbour's own leaving edge is a different one and the walk moves on.
        QxHeapMeshEdge* out = f->edges[k];
        visitEdge(out);
        QxHeapMeshFace* next = QxHeapTriangleMesh::getOtherFace(out, f);
        if (next == start) {
            return; // closed fan
        }
        if (next == nullptr) {
            break;
        }
        visitFace(next);
        f = next;
    }
    // The first walk ended at an open edge, so the triangles on the other side of the start are
    // still unvisited. They are reached through the edge that arrives at v, which is edge 2 when v
    // is corner 0.
    f = start;
    for (;;) {
        const int k = cornerIndex(f, v);
        if (k < 0) {
            return;
        }
        QxHeapMeshEdge* in = f->edges[(k + 2) % 3];
        visitEdge(in);
        QxHeapMeshFace* next = QxHeapTriangleMesh::getOtherFace(in, f);
        if (next == nullptr || next == start) {
            return;
        }
        visitFace(next);
        f = next;
    }
}

// Room for `extra` more entries without giving up geometric growth, so that the
// push_backs after it cannot throw.
template <typename T> void makeRoom(std::vector<T>& list, std::size_t extra) {
    if (list.capacity() - list.size() < extra) {
        // With capacity 8, size 7 and extra 3 this reserves 16, not 10, so repeated calls do not
        // reallocate each time.
        list.reserve(std::max(2 * list.capacity(), list.size() + extra));
    }
}

// Erasing the owning pointer deletes the record, so links to it must be gone by then. The other
// records keep their addresses and their order; the search is linear.
template <typename T> void eraseRecord(std::vector<std::unique_ptr<T>>& list, const T* record) {
    const auto it = std::find_if(list.begin(), list.end(), [record](const std::unique_ptr<T>& p) {
        return p.get() == record;
    });
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace

QxHeapTriangleMesh::QxHeapTriangleMesh() {
    resetBox(box_);
}

QxHeapTriangleMesh::~QxHeapTriangleMesh() = default;

bool QxHeapTriangleMesh::transform(const Qx3DTMatrix& m) {
    for (const auto& v : vertices_) {
        v->Qx3DPoint::transform(m);
    }
    return true;
}

void QxHeapTriangleMesh::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    double box[6];
    resetBox(box);
    for (const auto& v : vertices_) {
        // Transforms each vertex rather than the corners of the stored box, which would give too
        // large a box under a rotation.
        growBox(box, v->transformed(m));
    }
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxHeapTriangleMesh::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
}

QxHeapTriangleMesh& QxHeapTriangleMesh::assign(const QxHeapTriangleMesh& other) {
    if (&other != this) {
        // clear unlocks this mesh and empties the registry, and copyFrom touches neither, so the
        // result is unlocked with an empty registry even when other is locked.
        clear();
        copyFrom(other);
    }
    return *this;
}

void QxHeapTriangleMesh::copyFrom(const QxHeapTriangleMesh& other) {
    if (&other == this) {
        return; // the copies would be appended to the lists being read
    }
    // Index tags on the other mesh's records map its links to the new records.
    for (std::size_t i = 0; i < other.vertices_.size(); ++i) {
        // The tags are written although other is const, so the source must not be used elsewhere
        // during the copy.
        other.vertices_[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < other.edges_.size(); ++i) {
        other.edges_[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < other.faces_.size(); ++i) {
        other.faces_[i]->tag = static_cast<std::intptr_t>(i);
    }
    // The old sizes are the offsets of the appended records: with 10 vertices already here, source
    // vertex 3 becomes vertices_[13].
    const std::size_t v0 = vertices_.size();
    const std::size_t e0 = edges_.size();
    const std::size_t f0 = faces_.size();
    auto clearTags = [&other] {
        for (const auto& v : other.vertices_) {
            v->tag = 0;
        }
        for (const auto& e : other.edges_) {
            e->tag = 0;
        }
        for (const auto& f : other.faces_) {
            f->tag = 0;
        }
    };
    try {
        vertices_.reserve(v0 + other.vertices_.size());
        edges_.reserve(e0 + other.edges_.size());
        faces_.reserve(f0 + other.faces_.size());
        // Vertices come before edges and edges before triangles, because each copy looks up the
        // new records it points to.
        for (const auto& v : other.vertices_) {
            vertices_.push_back(std::make_unique<Vertex>(static_cast<const Qx3DPoint&>(*v)));
        }
        for (const auto& e : other.edges_) {
            auto copy = std::make_unique<Edge>();
            copy->vertexA = e->vertexA ? vertices_[v0 + e->vertexA->tag].get() : nullptr;
            copy->vertexB = e->vertexB ? vertices_[v0 + e->vertexB->tag].get() : nullptr;
            edges_.push_back(std::move(copy));
        }
        for (const auto& f : other.faces_) {
            auto copy = std::make_unique<Face>();
            for (int k = 0; k < 3; ++k) {
                copy->edges[k] = f->edges[k] ? edges_[e0 + f->edges[k]->tag].get() : nullptr;
            }
            faces_.push_back(std::move(copy));
        }
    } catch (...) {
        clearTags();
        throw;
    }
    // Links back to triangles have to wait until the new triangles exist. The tags are still
    // needed here, so they are cleared only after this.
    auto mapFace = [&](const Face* f) { return f ? faces_[f0 + f->tag].get() : nullptr; };
    for (std::size_t i = 0; i < other.vertices_.size(); ++i) {
        vertices_[v0 + i]->face = mapFace(other.vertices_[i]->face);
    }
    for (std::size_t i = 0; i < other.edges_.size(); ++i) {
        edges_[e0 + i]->faceA = mapFace(other.edges_[i]->faceA);
        edges_[e0 + i]->faceB = mapFace(other.edges_[i]->faceB);
    }
    updateBoundingBox();
    clearTags();
}

int QxHeapTriangleMesh::addTriangles(const std::vector<Qx3DTriangle>& triangles) {
    if (topologyBuilt_) {
        return 0;
    }
    int added = 0;
    for (const Qx3DTriangle& t : triangles) {
        // Each triangle can join edges opened by earlier ones in the list, so the order decides
        // which triangle becomes an edge's faceA.
        if (addTriangle(t)) {
            ++added;
        }
    }
    return added;
}

bool QxHeapTriangleMesh::addTriangle(const Qx3DTriangle& triangle) {
    const Qx3DPoint c[3] = {triangle.getVertex0(), triangle.getVertex1(), triangle.getVertex2()};
    if (topologyBuilt_ || c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) {
        return false;
    }
    // Everything that can throw comes before the mesh is touched.
    auto face = std::make_unique<Face>();
    std::unique_ptr<Edge> made[3];
    std::unique_ptr<Vertex> newVertex[3];
    Edge* joined[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        const Qx3DPoint& p = c[i];
        const Qx3DPoint& q = c[(i + 1) % 3];
        // Looks for an open edge to share. The hit counts only if its vertexA lies at q and its
        // vertexB at p, so that the two triangles run the side in opposite directions.
        const QxPointIndexEntry* hit = registry_.findFirstWithin(p + q, registryTolerance);
        if (hit == nullptr) {
            continue;
        }
        Edge* e = reinterpret_cast<Edge*>(hit->value);
        if (e->faceB == nullptr && e->vertexA->equals(q, joinTolerance) &&
            e->vertexB->equals(p, joinTolerance)) {
            joined[i] = e;
        }
    }
    Vertex* corner[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        if (joined[i] != nullptr) {
            // The joined edge runs against this side, so its vertexA is the corner where the side
            // ends. Reusing its vertices is what connects the triangles.
            corner[(i + 1) % 3] = joined[i]->vertexA;
            corner[i] = joined[i]->vertexB;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Corner i touches sides i and i - 1, and needs a new vertex only when neither is joined.
        // With side 0 joined, only corner 2 is new. Triangles that meet in just a corner therefore
        // keep separate vertices there.
        if (joined[i] == nullptr && joined[(i + 2) % 3] == nullptr) {
            newVertex[i] = std::make_unique<Vertex>(c[i]);
            newVertex[i]->face = face.get();
            corner[i] = newVertex[i].get();
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (joined[i] == nullptr) {
            made[i] = std::make_unique<Edge>();
            // A new edge runs the way of its first triangle, so getFaceCorner reads corner i from
            // vertexA.
            made[i]->vertexA = corner[i];
            made[i]->vertexB = corner[(i + 1) % 3];
            made[i]->faceA = face.get();
        }
    }
    makeRoom(faces_, 1);
    makeRoom(vertices_, 3);
    makeRoom(edges_, 3);

    for (int i = 0; i < 3; ++i) {
        // Has to happen while made still owns the new edges; they are moved into the list further
        // down.
        face->edges[i] = joined[i] != nullptr ? joined[i] : made[i].get();
        growBox(box_, c[i]);
    }
    for (int i = 0; i < 3; ++i) {
        if (joined[i] != nullptr) {
            joined[i]->faceB = face.get();
            // The edge now has two triangles and leaves the registry, so no third one can find it.
            // The pointer is passed along because different edges may have the same key.
            registry_.removeNear(c[i] + c[(i + 1) % 3],
                                 reinterpret_cast<QxPointIndexValue>(joined[i]), registryTolerance);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (newVertex[i]) {
            vertices_.push_back(std::move(newVertex[i]));
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (made[i]) {
            // The key and the pointer are taken before the move below empties made[i].
            const Qx3DPoint key = registryKey(made[i].get());
            registry_.insert(key.x, key.y, key.z,
                             reinterpret_cast<QxPointIndexValue>(made[i].get()));
            edges_.push_back(std::move(made[i]));
        }
    }
    faces_.push_back(std::move(face));
    return true;
}

void QxHeapTriangleMesh::removeTriangles(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, getFaceCount());
    // Runs backwards because each removal shifts the triangles behind it: for first 2 and end 5 it
    // removes 4, 3, 2.
    for (int i = end - 1; i >= first; --i) {
        removeTriangle(faces_[i].get());
    }
}

bool QxHeapTriangleMesh::removeTriangle(Face* face) {
    const auto it =
        std::find_if(faces_.begin(), faces_.end(),
                     [face](const std::unique_ptr<Face>& p) { return p.get() == face; });
    if (face == nullptr || it == faces_.end()) {
        return false;
    }
    // Read before the edges change, since getFaceCorner depends on which triangle is faceA.
    Vertex* corners[3];
    for (int k = 0; k < 3; ++k) {
        corners[k] = getFaceCorner(face, k);
    }
    Edge* sides[3] = {face->edges[0], face->edges[1], face->edges[2]};
    for (Edge* e : sides) {
        if (e->faceB == face) {
            e->faceB = nullptr;
        } else if (e->faceA == face) {
            // The remaining triangle becomes faceA; the edge keeps running its way.
            e->faceA = e->faceB;
            // After the promotion getFaceCorner reads vertexA for the remaining triangle where it
            // read vertexB before. Swapping the ends keeps its corners: an edge u-v, read from v
            // as faceB, becomes v-u, read from v as faceA.
            e->faceB = nullptr;
            std::swap(e->vertexA, e->vertexB);
        }
    }
    // Edges before corners: the registry key is made from the end positions.
    for (int k = 0; k < 3; ++k) {
        Edge* e = sides[k];
        if (e->faceA == nullptr) {
            removeEdgeWithoutTriangles(e);
        } else {
            // It had two triangles, so it was not registered: it is open now.
            const Qx3DPoint key = registryKey(e);
            registry_.insert(key.x, key.y, key.z, reinterpret_cast<QxPointIndexValue>(e));
        }
    }
    // This deletes the triangle; from here on the pointer serves only for comparison.
    faces_.erase(it);
    for (int k = 0; k < 3; ++k) {
        Vertex* c = corners[k];
        // A vertex that names another triangle is still in use and needs no work.
        if (c->face != face) {
            continue;
        }
        c->face = nullptr;
        // Looks through the whole edge list for another triangle at this corner. Testing faceA is
        // enough, because an edge with one triangle keeps it there. A vertex without such an edge
        // is deleted.
        for (const auto& e : edges_) {
            if (e->faceA != nullptr && (e->vertexA == c || e->vertexB == c)) {
                c->face = e->faceA;
                break;
            }
        }
        if (c->face == nullptr) {
            eraseRecord(vertices_, c);
        }
    }
    return true;
}

void QxHeapTriangleMesh::clear() {
    topologyBuilt_ = false;
    faces_.clear();
    edges_.clear();
    vertices_.clear();
    // The registry holds plain pointers to the edges, so it must be emptied together with them.
    registry_.clear();
    resetBox(box_);
}

void QxHeapTriangleMesh::updateBoundingBox() {
    resetBox(box_);
    for (const auto& v : vertices_) {
        growBox(box_, *v);
    }
}

bool QxHeapTriangleMesh::removeEdgeWithoutTriangles(Edge* edge) {
    if (edge == nullptr || edge->faceA != nullptr || edge->faceB != nullptr) {
        return false;
    }
    // Comes before the deletion because the key is computed from the edge's ends, which must still
    // exist.
    registry_.removeNear(registryKey(edge), reinterpret_cast<QxPointIndexValue>(edge),
                         registryTolerance);
    eraseRecord(edges_, edge);
    return true;
}

bool buildHeapMeshFromIndexedTriangles(QxHeapTriangleMesh& mesh, std::vector<bool>& taken,
                                       const std::vector<Qx3DPoint>& positions,
                                       const std::vector<std::int32_t>& corners0,
                                       const std::vector<std::int32_t>& corners1,
                                       const std::vector<std::int32_t>& corners2) {
    using Vertex = QxHeapMeshVertex;
    using Edge = QxHeapMeshEdge;
    using Face = QxHeapMeshFace;
    // The checks come before clear, so a refused call leaves the old contents in place.
    if (corners0.empty() || corners1.size() != corners0.size() ||
        corners2.size() != corners0.size()) {
        return false;
    }
    mesh.clear();
    auto& vertices = mesh.getVertices();
    auto& edges = mesh.getEdges();
    auto& faces = mesh.getFaces();
    // One vertex per position, used or not, so that a position's index is also its vertex's index
    // throughout the loop. Equal positions under different indices stay separate vertices.
    vertices.reserve(positions.size());
    for (const Qx3DPoint& p : positions) {
        vertices.push_back(std::make_unique<Vertex>(p));
    }
    // The edges found so far at each vertex.
    std::vector<std::vector<Edge*>> atVertex(positions.size());
    taken.clear();
    taken.reserve(corners0.size());
    const auto count = static_cast<std::int64_t>(positions.size());
    for (std::size_t i = 0; i < corners0.size(); ++i) {
        const std::int32_t index[3] = {corners0[i], corners1[i], corners2[i]};
        bool usable = true;
        for (std::int32_t c : index) {
            usable = usable && c >= 0 && c < count;
        }
        // A triangle naming one vertex twice would need an edge from a vertex to itself.
        usable = usable && index[0] != index[1] && index[1] != index[2] && index[2] != index[0];
        if (!usable) {
            taken.push_back(false);
            continue;
        }
        // New edges stay in made until all three sides are accepted; a rejected triangle drops
        // them and leaves no trace in the mesh.
        Edge* side[3] = {nullptr, nullptr, nullptr};
        std::unique_ptr<Edge> made[3];
        bool rejected = false;
        for (int k = 0; k < 3 && !rejected; ++k) {
            Vertex* p = vertices[index[k]].get();
            Vertex* q = vertices[index[(k + 1) % 3]].get();
            Edge* found = nullptr;
            // Finds an edge between p and q in either direction, searching only the edges at p.
            for (Edge* e : atVertex[index[k]]) {
                if (e->vertexA == q || e->vertexB == q) {
                    found = e;
                    break;
                }
            }
            if (found == nullptr) {
                made[k] = std::make_unique<Edge>();
                made[k]->vertexA = p;
                made[k]->vertexB = q;
                side[k] = made[k].get();
            } else if (found->faceB == nullptr && found->vertexA != p) {
                side[k] = found;
            } else {
                rejected = true;
            }
        }
        if (rejected) {
            taken.push_back(false);
            continue;
        }
        auto face = std::make_unique<Face>();
        makeRoom(edges, 3);
        for (int k = 0; k < 3; ++k) {
            if (made[k]) {
                // Entered at both ends, because a later neighbour starts its search at the
                // opposite end.
                atVertex[index[k]].push_back(made[k].get());
                atVertex[index[(k + 1) % 3]].push_back(made[k].get());
                edges.push_back(std::move(made[k]));
            }
        }
        taken.push_back(true);
        for (int k = 0; k < 3; ++k) {
            face->edges[k] = side[k];
            Vertex* v = vertices[index[k]].get();
            if (v->face == nullptr) {
                v->face = face.get();
            }
            // faceA is null only on an edge made for this triangle; a joined edge already has its
            // first triangle there.
            if (side[k]->faceA == nullptr) {
                side[k]->faceA = face.get();
            } else {
                side[k]->faceB = face.get();
            }
        }
        faces.push_back(std::move(face));
    }
    // Has to come after the loop, since it breaks the match between positions and vertices. With
    // four positions and the single triangle (0,2,3), getHeapMeshCorners afterwards gives (0,1,2).
    vertices.erase(
        std::remove_if(vertices.begin(), vertices.end(),
                       [](const std::unique_ptr<Vertex>& v) { return v->face == nullptr; }),
        vertices.end());
    mesh.updateBoundingBox();
    mesh.setTopologyBuilt(true);
    // True even when every triangle was left out and the mesh is empty; taken tells which ones
    // went in.
    return true;
}

void getHeapMeshCorners(const QxHeapTriangleMesh& mesh, std::vector<std::int32_t>& corners0,
                        std::vector<std::int32_t>& corners1, std::vector<std::int32_t>& corners2) {
    corners0.clear();
    corners1.clear();
    corners2.clear();
    const auto& vertices = mesh.getVertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Numbers the vertices through their tags, so each corner's index is read directly instead
        // of searched for. The tags are written although the mesh is const.
        vertices[i]->tag = static_cast<std::intptr_t>(i);
    }
    corners0.reserve(mesh.getFaces().size());
    corners1.reserve(mesh.getFaces().size());
    corners2.reserve(mesh.getFaces().size());
    for (const auto& f : mesh.getFaces()) {
        corners0.push_back(
            static_cast<std::int32_t>(QxHeapTriangleMesh::getFaceCorner(f.get(), 0)->tag));
        corners1.push_back(
            static_cast<std::int32_t>(QxHeapTriangleMesh::getFaceCorner(f.get(), 1)->tag));
        corners2.push_back(
            static_cast<std::int32_t>(QxHeapTriangleMesh::getFaceCorner(f.get(), 2)->tag));
    }
    // Back to 0, the value copyFrom also leaves behind.
    for (const auto& v : vertices) {
        v->tag = 0;
    }
}

void collectHeapMeshEdgesAroundVertex(std::vector<QxHeapMeshEdge*>& out, const QxHeapTriangleMesh&,
                                      const QxHeapMeshVertex* vertex) {
    // Emptied even when the vertex has no triangle, so nothing remains from an earlier call.
    out.clear();
    walkAroundVertex(
        vertex, [&out](QxHeapMeshEdge* e) { out.push_back(e); }, [](QxHeapMeshFace*) {});
}

void collectHeapMeshFacesAroundVertex(std::vector<QxHeapMeshFace*>& out, const QxHeapTriangleMesh&,
                                      const QxHeapMeshVertex* vertex) {
    out.clear();
    // The start triangle comes first; on an open fan, those reached through its arriving edge come
    // last, so neighbours in the list need not share an edge.
    walkAroundVertex(
        vertex, [](QxHeapMeshEdge*) {}, [&out](QxHeapMeshFace* f) { out.push_back(f); });
}
