#pragma once
// The edge-based triangle mesh shared by the whole program: figure shapes,
// generator, converter and importer output, and the working meshes of the mesh
// operations. One implementation serves both face-attribute widths:
// QxTriangleMesh (8 bits) and QxTriangleMesh32 (32 bits, the mesh boolean).
//
// Triangles are added one at a time; an edge is shared when a new triangle runs
// along an open edge in the opposite direction (found by position within the
// tolerance), so meshes assembled from loose triangles come out connected.
// Vertices are shared only through such edges until `buildTopology` merges
// the records left duplicated around each corner and locks the mesh.
//
// While unlocked, the open-edge index holds exactly the edges without faceB,
// keyed by the SUM of their end positions (not the midpoint). `transform`
// leaves the stored box alone; call `updateBoundingBox` afterwards. Index
// arguments of the raw accessors are not checked. No operation is safe to run
// concurrently with another on the same mesh (the records' tags are shared
// scratch words).
//
// The mesh places the records it makes in its own chunked pools
// (geometry/QxElementPool.h), one per record kind: no heap object per record,
// and the storage goes back in large pieces. The lists still own their records
// through std::unique_ptr, so records made with std::make_unique by mesh
// operations live beside pooled ones, and a pooled record moved to another
// list keeps its storage alive until it is deleted. Copies get pools of their
// own and re-link every pointer into them.
//
// Bulk builds write each record once: a welded soup (`addTriangleSoup`,
// figures/trimesh/QxTriangleSoupMatching.h) and an indexed build (`build`)
// take every record's slot first and then make each record whole in one
// parallel pass, its links naming the other records' slots; `reserve(faces)`
// sizes lists, pools and the open-edge grid before a known number of
// triangles. Undo records of a mesh hold element indices and values, never
// records. tests/mesh/mesh_storage_golden_test.cpp pins the exact results a
// storage change must keep.

#include "figures/trimesh/QxIndexedSideMatching.h"
#include "figures/trimesh/QxOpenEdgeLookup.h"
#include "figures/trimesh/QxTriangleSoupMatching.h"
#include "figures/trimesh/QxTriangleMeshRecords.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxElementPool.h"
#include "geometry/QxPointIndex.h"
#include "geometry/QxStructureStamp.h"
#include "geometry/QxUninitialisedVector.h"

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

template <typename Attribute> class QxTriangleMeshT;

// What a bulk weld knows of the corner fans it left: when `known`, only the
// fans holding the vertex records `mixed` (ascending) may name more than one
// record, which buildTopology merges.
struct QxSoupFans {
    bool known = false;
    std::vector<std::int32_t> mixed;
};

// A face's triangle (corners 0, 1, 2) with the face's attribute.
template <typename Attribute> struct QxAttributedTriangleT {
    Qx3DTriangle triangle;
    Attribute attribute = 0;
};

// Names one element of one mesh; the element's position in the mesh's list is
// looked up on the first `getIndex` and cached.
template <typename Attribute, typename Element> class QxMeshElementRefT {
public:
    using Mesh = QxTriangleMeshT<Attribute>;

    QxMeshElementRefT() = default;
    QxMeshElementRefT(Element* e, Mesh* m, std::int32_t index = -1)
        : element(e), mesh(m), cachedIndex(index) {}
    QxMeshElementRefT(const QxMeshElementRefT&) = default;
    QxMeshElementRefT& operator=(const QxMeshElementRefT&) = default;
    virtual ~QxMeshElementRefT() = default;

    // The cached position, else a linear search of the mesh's list (the result
    // is cached); -1 when the element is not (or no longer) in the mesh.
    virtual std::int32_t getIndex();

    bool isNull() const { return element == nullptr; }

    Element* element = nullptr;
    Mesh* mesh = nullptr;
    std::int32_t cachedIndex = -1;
};

template <typename Attribute>
using QxMeshVertexRefT = QxMeshElementRefT<Attribute, QxTriangleMeshVertexT<Attribute>>;
template <typename Attribute>
using QxMeshEdgeRefT = QxMeshElementRefT<Attribute, QxTriangleMeshEdgeT<Attribute>>;

template <typename Attribute>
class QxMeshFaceRefT : public QxMeshElementRefT<Attribute, QxTriangleMeshFaceT<Attribute>> {
public:
    using QxMeshElementRefT<Attribute, QxTriangleMeshFaceT<Attribute>>::QxMeshElementRefT;

    // The face's corners 0, 1, 2 with its attribute; the zero triangle with
    // attribute 0 for an empty reference.
    QxAttributedTriangleT<Attribute> getTriangle() const;
};

template <typename AttributeT> class QxTriangleMeshT : public Qx3DFigure {
public:
    using Attribute = AttributeT;
    using Vertex = QxTriangleMeshVertexT<Attribute>;
    using Edge = QxTriangleMeshEdgeT<Attribute>;
    using Face = QxTriangleMeshFaceT<Attribute>;
    using VertexRef = QxMeshVertexRefT<Attribute>;
    using EdgeRef = QxMeshEdgeRefT<Attribute>;
    using FaceRef = QxMeshFaceRefT<Attribute>;
    using AttributedTriangle = QxAttributedTriangleT<Attribute>;
    using VertexList = std::vector<std::unique_ptr<Vertex>>;
    using EdgeList = std::vector<std::unique_ptr<Edge>>;
    using FaceList = std::vector<std::unique_ptr<Face>>;

    QxTriangleMeshT();
    // An empty mesh, then `assign` from the other.
    QxTriangleMeshT(const QxTriangleMeshT& other);
    QxTriangleMeshT& operator=(const QxTriangleMeshT&) = delete;

    // Virtual operations, in this order (working meshes add theirs behind `clear`).
    ~QxTriangleMeshT() override;
    // Moves every vertex (in parallel); the stored box is not updated. True.
    bool transform(const Qx3DTMatrix& m) override;
    // The box of the transformed vertices; the empty box without vertices.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The stored box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // `clear`, then `append` with tolerance 5e-05, unless other is this mesh.
    virtual QxTriangleMeshT& assign(const QxTriangleMeshT& other);
    // Copies the other mesh's elements and stitches their open edges to this
    // mesh's open edges within the tolerance. The locked flag is kept.
    virtual void append(const QxTriangleMeshT& other, double tolerance);
    // addTriangle(triangles[i], &attributes[i], 5e-05) for i below the shorter
    // length; the number accepted (0 when locked).
    virtual int addTriangles(const std::vector<Qx3DTriangle>& triangles,
                             const std::vector<Attribute>& attributes);
    // False, adding nothing, when locked or when two corners lie within the
    // tolerance (every coordinate). A null attribute pointer means 0.
    virtual bool addTriangle(const Qx3DTriangle& triangle, const Attribute* attribute,
                             double tolerance);
    // Removes the faces end-1 down to first. True.
    virtual bool removeFaces(int first, int end);
    // Removes the face, its corners left without a face and its edges left
    // without one; edges that become open join the open-edge index. Clears the
    // reference's element. False for an empty reference.
    virtual bool removeFace(FaceRef& face);
    // Unlocks and empties the mesh; the box becomes empty.
    virtual void clear();

    // Prepares for about `faces` more triangles: the lists, the record pools
    // and the open-edge index are sized once instead of growing step by
    // step. Changes nothing a caller can see.
    void reserve(int faces);

    // addTriangle with attribute 0.
    bool addTriangle(const Qx3DTriangle& triangle, double tolerance) {
        return addTriangle(triangle, nullptr, tolerance);
    }
    // addTriangles with the list and as many attributes 0.
    int addTriangleList(const std::vector<Qx3DTriangle>& triangles);
    // addTriangle(triangles[t], &attributes[t], tolerance) for every t in
    // order (attribute 0 past the attributes' end), with the very same
    // records, open edges and box as a result; the number accepted (0 when
    // locked). An empty mesh matches the sides in bulk and in parallel
    // (QxTriangleSoupMatching.h) and makes every record at once; a mesh
    // with records adds the triangles one by one. `faces`, when given,
    // receives per triangle the number of the face it became (-1: refused).
    int addTriangleSoup(std::span<const Qx3DTriangle> triangles, double tolerance,
                        std::span<const Attribute> attributes = {},
                        std::vector<std::int32_t>* faces = nullptr);
    // The same for single-precision triangles, with attribute 0 (what adding
    // each as a Qx3DTriangle of its exact doubles gives). `fans`, when given,
    // tells which corner fans may name several vertex records, when known
    // (for buildTopology).
    int addTriangleSoup(std::span<const QxFloatTriangle> triangles, double tolerance,
                        QxSoupFans* fans = nullptr);
    // The same for triangle t = (points[corners[3t]], points[corners[3t + 1]],
    // points[corners[3t + 2]]), with attribute 0; every number must lie
    // inside the points.
    int addTriangleSoup(std::span<const Qx3DPoint> points, std::span<const std::int32_t> corners,
                        double tolerance, std::vector<std::int32_t>* faces = nullptr);

    // Indexed build: triangle t has the corners points[corner0[t]],
    // points[corner1[t]], points[corner2[t]]. False (mesh untouched) without
    // triangles or when the lengths differ. A triangle with an index outside the
    // points or a repeated index is skipped and reported false in `accepted`;
    // unused points make no vertex. A vertex with more than two open edges makes
    // the build start over through addTriangle and buildTopology; triangles that
    // path refuses are reported false too, so `accepted` is true exactly for the
    // faces built, in order. Locks the mesh.
    bool build(std::vector<bool>& accepted, const std::vector<Qx3DPoint>& points,
               const std::vector<std::int32_t>& corner0, const std::vector<std::int32_t>& corner1,
               const std::vector<std::int32_t>& corner2, const std::vector<Attribute>& attributes,
               QxIndexedEdgeSharing sharing = QxIndexedEdgeSharing::anyOpposite);
    bool build(std::vector<bool>& accepted, const std::vector<Qx3DPoint>& points,
               const std::vector<std::int32_t>& corner0, const std::vector<std::int32_t>& corner1,
               const std::vector<std::int32_t>& corner2,
               QxIndexedEdgeSharing sharing = QxIndexedEdgeSharing::anyOpposite);

    // Locks the mesh, empties the open-edge index and merges the vertex records
    // around every corner fan; updates the box. Nonzero when there are faces.
    int buildTopology();
    // buildTopology with the same result, walking only the fans that may
    // name several records when `fans` (from addTriangleSoup on this mesh,
    // right before) knows them.
    int buildTopology(const QxSoupFans& fans);
    // Empties the open-edge index and enters every edge without faceB (used
    // with unlocking to add triangles to a finished mesh).
    void rebuildOpenEdgeIndex();

    // False without edges; else whether every edge has two faces.
    bool isClosed() const;
    // True when no vertex lies on more than two open edges.
    bool hasSimpleBoundary() const;

    void getTriangle(int face, Qx3DTriangle& out) const;
    void getVertex(Qx3DPoint& out, int vertex) const;
    void getEdgeSegment(int edge, Qx3DSegment& out) const;
    EdgeRef getEdgeRef(int edge);
    // faceA of the edge, and faceB or an empty reference. True.
    bool getEdgeFaces(const EdgeRef& edge, FaceRef& first, FaceRef& second);
    // Vertex indexes of corners 0, 1, 2 of every face, in face order (the
    // inverse of `build`). The vectors are emptied first.
    void getFaceCorners(std::vector<std::int32_t>& c0, std::vector<std::int32_t>& c1,
                        std::vector<std::int32_t>& c2) const;
    void updateBoundingBox();
    // Appends every face around the vertex: its incident face first, then one
    // way round the corner, then (after an open edge) the other way.
    void collectFacesAroundVertex(const VertexRef& vertex, std::vector<FaceRef>& out);
    // Erases the first occurrence from the vertex list and deletes the record.
    void removeVertex(Vertex* vertex);
    // False while the edge has a face; else erases it from the list and from
    // the open-edge index and deletes it.
    bool removeFacelessEdge(Edge* edge);

    // Corner k (0, 1, 2) of the face by the corner rule; null for other k.
    static Vertex* getFaceCorner(const Face* face, int k);
    // The face on the other side of the edge from `face` (null when open).
    static Face* getOtherFace(const Edge* edge, const Face* face) {
        return edge->faceA == face ? edge->faceB : edge->faceA;
    }

    // Direct access for the mesh operations that edit the records.
    const FaceList& getFaces() const { return faces_; }
    const VertexList& getVertices() const { return vertices_; }
    const EdgeList& getEdges() const { return edges_; }
    FaceList& getFaces() { return faces_; }
    VertexList& getVertices() { return vertices_; }
    EdgeList& getEdges() { return edges_; }
    int getFaceCount() const { return static_cast<int>(faces_.size()); }
    int getVertexCount() const { return static_cast<int>(vertices_.size()); }
    int getEdgeCount() const { return static_cast<int>(edges_.size()); }
    // The open edges as a point index. Asking for it hands the index the
    // lookups until the index is next emptied (buildTopology, clear,
    // rebuildOpenEdgeIndex), so that edits made through it count.
    QxPointIndex& getOpenEdgeIndex() { return openEdges_.index(); }
    const QxPointIndex& getOpenEdgeIndex() const { return openEdges_.index(); }
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    // Changes whenever clear, a removal or the corner merging may have freed
    // or renumbered records (operations that edit the lists directly do not
    // bump it: references also check that their record is still in place).
    QxStructureStampValue structureStamp() const { return structureStamp_.value(); }

protected:
    // Sum over the faces of c0 . ((c1 - c0) x (c2 - c0)) / 6.
    double computeVolume() const;

private:
    // Merges, around the corner of every seed not yet replaced, the other
    // records standing for it; `known` lists records already known to be
    // replaced (by the second). Replaced records are deleted. `tagsClear`:
    // every record's tag is 0 already (the records were just made).
    void mergeCornerVertices(const std::vector<Vertex*>& seeds,
                             const std::vector<std::pair<Vertex*, Vertex*>>& known,
                             bool tagsClear = false);
    void insertOpenEdge(Edge* edge);
    // The pool slots of records about to be made at the ends of the lists,
    // which already hold as many empty entries: records made in parallel
    // link to one another's slots before those are made.
    struct NewRecords {
        QxUninitialisedVector<void*> faces;
        QxUninitialisedVector<void*> edges;
        QxUninitialisedVector<void*> vertices;
        Face* face(std::size_t i) const { return static_cast<QxPooledRecord<Face>*>(faces[i]); }
        Vertex* vertex(std::size_t i) const { return static_cast<QxPooledRecord<Vertex>*>(vertices[i]); }
    };
    // Takes the slots and the lists' entries for that many records; whatever
    // can fail happens here, before the first record is made.
    NewRecords takeRecordSlots(std::size_t faceCount, std::size_t edgeCount, std::size_t vertexCount);
    // addTriangleSoup for any of the soups' corner forms.
    template <typename Corners>
    int addSoupCorners(const Corners& corners, double tolerance, std::span<const Attribute> attributes,
                       std::vector<std::int32_t>* faces, QxSoupFans* fans = nullptr);
    // The records of a matched soup on an empty mesh.
    template <typename Corners>
    void makeSoupRecords(const Corners& corners, std::span<const Attribute> attributes,
                         const QxTriangleSoupMatch& match);
    // `build` with one attribute per triangle, or attribute 0 for all
    // without them (null).
    bool buildIndexed(std::vector<bool>& accepted, const std::vector<Qx3DPoint>& points,
                      const std::vector<std::int32_t>& corner0,
                      const std::vector<std::int32_t>& corner1,
                      const std::vector<std::int32_t>& corner2, const Attribute* attributes,
                      QxIndexedEdgeSharing sharing);
    // The records of a matched indexed build on an empty mesh (attributes
    // as for buildIndexed).
    void makeIndexedRecords(const std::vector<Qx3DPoint>& points,
                            const std::vector<std::int32_t>& corner0,
                            const std::vector<std::int32_t>& corner1,
                            const std::vector<std::int32_t>& corner2, const Attribute* attributes,
                            const QxIndexedMatch& match);
    std::unique_ptr<Vertex> makeVertex(const Qx3DPoint& p) {
        return makePooledRecord<Vertex>(vertexPool_, p);
    }
    std::unique_ptr<Edge> makeEdge() { return makePooledRecord<Edge>(edgePool_); }
    std::unique_ptr<Face> makeFace() { return makePooledRecord<Face>(facePool_); }

    // Declared before the lists: the lists' records go back to the pools first.
    QxElementPool vertexPool_ = makeRecordPool<Vertex>();
    QxElementPool edgePool_ = makeRecordPool<Edge>();
    QxElementPool facePool_ = makeRecordPool<Face>();
    FaceList faces_;
    VertexList vertices_;
    EdgeList edges_;
    QxOpenEdgeLookup openEdges_;
    double box_[6];
    bool locked_ = false;
    QxStructureStamp structureStamp_;
};

extern template class QxTriangleMeshT<std::uint8_t>;
extern template class QxTriangleMeshT<std::int32_t>;

using QxMeshFaceRef = QxMeshFaceRefT<std::uint8_t>;
using QxMeshVertexRef = QxMeshVertexRefT<std::uint8_t>;
using QxMeshEdgeRef = QxMeshEdgeRefT<std::uint8_t>;
using QxAttributedTriangle = QxAttributedTriangleT<std::uint8_t>;
using QxMeshFaceRef32 = QxMeshFaceRefT<std::int32_t>;
using QxMeshVertexRef32 = QxMeshVertexRefT<std::int32_t>;
using QxMeshEdgeRef32 = QxMeshEdgeRefT<std::int32_t>;
using QxAttributedTriangle32 = QxAttributedTriangleT<std::int32_t>;

// The triangle mesh with an 8-bit face attribute.
class QxTriangleMesh : public QxTriangleMeshT<std::uint8_t> {
public:
    QxTriangleMesh() = default;
    QxTriangleMesh(const QxTriangleMesh&) = default;
    ~QxTriangleMesh() override;
};

// The class that figure shapes, generators, converters and importers create.
class QxTriangleMeshShape : public QxTriangleMesh {
public:
    QxTriangleMeshShape() = default;
    QxTriangleMeshShape(const QxTriangleMeshShape&) = default;
    ~QxTriangleMeshShape() override;
};

// The triangle mesh with a 32-bit signed face attribute (mesh boolean pieces).
class QxTriangleMesh32 : public QxTriangleMeshT<std::int32_t> {
public:
    QxTriangleMesh32() = default;
    QxTriangleMesh32(const QxTriangleMesh32&) = default;
    ~QxTriangleMesh32() override;
};

// ---- inline template members ------------------------------------------------

template <typename Attribute, typename Element>
std::int32_t QxMeshElementRefT<Attribute, Element>::getIndex() {
    if (cachedIndex != -1 || element == nullptr || mesh == nullptr) {
        return cachedIndex;
    }
    auto search = [this](const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == element) {
                cachedIndex = static_cast<std::int32_t>(i);
                return;
            }
        }
    };
    if constexpr (std::is_same_v<Element, QxTriangleMeshFaceT<Attribute>>) {
        search(mesh->getFaces());
    } else if constexpr (std::is_same_v<Element, QxTriangleMeshVertexT<Attribute>>) {
        search(mesh->getVertices());
    } else {
        search(mesh->getEdges());
    }
    return cachedIndex;
}

template <typename Attribute>
QxAttributedTriangleT<Attribute> QxMeshFaceRefT<Attribute>::getTriangle() const {
    QxAttributedTriangleT<Attribute> out;
    const QxTriangleMeshFaceT<Attribute>* f = this->element;
    if (f == nullptr) {
        return out;
    }
    using Mesh = QxTriangleMeshT<Attribute>;
    out.triangle = Qx3DTriangle(*Mesh::getFaceCorner(f, 0), *Mesh::getFaceCorner(f, 1),
                                *Mesh::getFaceCorner(f, 2));
    out.attribute = f->attribute;
    return out;
}
