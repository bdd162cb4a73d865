#pragma once
// The polygon mesh behind every subdivision surface: a polygon mesh whose
// element records carry the subdivision attributes (a cusp flag on vertices, a
// crease flag on half-edges, and per face its corner count, texture
// coordinates per texture kind and a partial material).
//
// The factories place new records in the mesh's own chunked pools (one per
// record kind, geometry/QxElementPool.h); `delete` on such a record, as the
// editing operations do, gives its slot back. The pools serve one thread at a
// time: parallel passes take their records beforehand.

#include "figures/materials/QxTexCoords.h"
#include "geometry/QxElementPool.h"
#include "geometry/QxFlatFaceCorners.h"
#include "geometry/QxPolygonMesh.h"
#include "geometry/QxVectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

class QxMaterial;
class QxTexture;

struct QxSDivVertex : QxPolygonMeshVertex {
    ~QxSDivVertex() override = default;

    void assignPosition(const QxSDivVertex& other) { position.assign(other.position); }

    bool cusp = false; // keeps its position in every refinement step
    std::int32_t mark = 0; // work word of the algorithms (as on edges)
};

struct QxSDivEdge : QxMeshEdge {
    bool crease = false; // refined as a sharp edge; kept per half-edge
};
// The flag lies in the padding behind the base record's last field: millions
// of half-edges make up the refined surface.
static_assert(sizeof(QxSDivEdge) == sizeof(QxMeshEdge));

struct QxSDivFace : QxMeshFace {
    // One entry per texture kind (the mesh's textureKindCount); null when the
    // face has no texture coordinates at all. A null entry leaves that kind
    // unmapped, so an array of null entries reads as no array (the refinement
    // steps give the new faces of such a face none). Entry k holds u and v per
    // corner, in the face's corner order.
    std::unique_ptr<std::unique_ptr<QxTexCoords>[]> texCoords;
    std::int32_t cornerCount = 0;   // length of the face's edge cycle
    QxMaterial* material = nullptr; // not owned; null means the figure's material
    QxTexture* texture = nullptr;   // not owned; null means none
};

// Texture coordinates of one face: one entry per texture kind, null entries
// for unmapped kinds.
using QxSDivFaceTexCoords = std::unique_ptr<std::unique_ptr<QxTexCoords>[]>;

// A face's partial material as build takes it and copyTopologyAndData hands it out.
struct QxSDivFaceMaterial {
    QxMaterial* material = nullptr;
    QxTexture* texture = nullptr;
    bool operator==(const QxSDivFaceMaterial&) const = default;
};

// A bicubic Bezier patch: b[r][c] stored row by row at index 4r + c.
using QxBezierPatch = std::array<Qx3DPoint, 16>;

class QxSDivMesh : public QxPolygonMesh {
public:
    explicit QxSDivMesh(int textureKindCount) : textureKindCount(textureKindCount) {}
    // Exports the source (positions, corner indices, texture coordinates,
    // partial materials) and builds this mesh from the export: element order is
    // the source's, cusp and crease flags start cleared.
    QxSDivMesh(const QxSDivMesh& other);
    QxSDivMesh& operator=(const QxSDivMesh&) = delete;
    // Every face's texture coordinates go with its record, then the topology;
    // the records go back to the pools before those are released.
    ~QxSDivMesh() override;

    // Final: the refinement steps take their records in bulk (below) and
    // would bypass a derived kind's records.
    QxMeshVertex* newVertex() final;
    QxMeshEdge* newEdge() final;
    QxMeshFace* newFace() final;

    // Records in bulk, for passes that fill them on several threads: the
    // slots that `count` factory calls would take go to out[0..count) (on
    // the calling thread: the pools serve one thread at a time); each slot
    // then becomes a fresh record, as from the factory, through place*,
    // which touches that slot only.
    void takeVertexSlots(std::size_t count, void** out) { vertexPool_.allocate(count, out); }
    void takeEdgeSlots(std::size_t count, void** out) { edgePool_.allocate(count, out); }
    void takeFaceSlots(std::size_t count, void** out) { facePool_.allocate(count, out); }
    // Room for that many more records of each kind in the pools: a pass that
    // knows its counts takes one block per kind, its pages touched once by
    // all threads, instead of chunks that grow one by one.
    void reserveRecords(std::size_t vertices, std::size_t edges, std::size_t faces);
    static QxSDivVertex* placeVertex(void* slot) noexcept {
        return ::new (slot) QxPooledRecord<QxSDivVertex>();
    }
    static QxSDivEdge* placeEdge(void* slot) noexcept {
        return ::new (slot) QxPooledRecord<QxSDivEdge>();
    }
    static QxSDivFace* placeFace(void* slot) noexcept {
        return ::new (slot) QxPooledRecord<QxSDivFace>();
    }

    // As the topology's, but when the pools hold exactly this mesh's records
    // (nothing moved out to another mesh or kept by an undo step), the
    // records end in place and the pools are carved again from their start:
    // the next records then come in address order, not along a free list
    // spread over the storage, and no slot is given back one by one.
    void clear() override;

    // Position and cusp flag.
    void copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst) override;
    // The crease flag.
    void copyEdgeAttributes(const QxMeshEdge* src, QxMeshEdge* dst) override;
    // Replaces the destination's texture coordinates by copies of the source's
    // first cornerCount entries per kind, then copies the corner count and the
    // partial material.
    void copyFaceAttributes(const QxMeshFace* src, QxMeshFace* dst) override;

    // Replaces the whole content: face i gets cornerCounts[i] corners
    // indexLists[i] (edge k from corner k to k + 1), the texture arrays of
    // faceTexCoords when that list covers every face (taken over; otherwise
    // arrays of null entries) and faceMaterials[i] when that list has one
    // entry per face. Half-edges pair with the first opposite half-edge that
    // has no twin yet. False, leaving an empty mesh, for a corner count of 0
    // or a corner index outside the positions. Set textureKindCount first.
    bool build(const std::vector<Qx3DPoint>& positions,
               const std::vector<std::vector<std::int32_t>>& indexLists,
               const std::vector<std::int32_t>& cornerCounts,
               std::vector<QxSDivFaceTexCoords> faceTexCoords,
               const std::vector<QxSDivFaceMaterial>& faceMaterials);
    // The same with the faces' corners in one list.
    bool buildFlat(const std::vector<Qx3DPoint>& positions, const QxFlatFaceCorners& indexLists,
                   const std::vector<std::int32_t>& cornerCounts,
                   std::vector<QxSDivFaceTexCoords> faceTexCoords,
                   const std::vector<QxSDivFaceMaterial>& faceMaterials);
    // The inverse of build: appends per face in list order its corner indices,
    // corner count, a deep copy of its texture array (null without kinds or
    // without an array) and its partial material.
    void copyTopologyAndData(std::vector<std::vector<std::int32_t>>& indexLists,
                             std::vector<std::int32_t>& cornerCounts,
                             std::vector<QxSDivFaceTexCoords>& faceTexCoords,
                             std::vector<QxSDivFaceMaterial>& faceMaterials) const;
    // Joins pairs of adjacent triangles whose normals differ by less than the
    // angle (degrees) into quadrilaterals, pass after pass until nothing
    // merges. Creased edges, faces of different selection state (bit i of
    // `selection` for face i; missing bits read as cleared), materials or
    // texture coordinates never merge.
    void mergeTrianglePairs(double angleDegrees, const std::vector<bool>* selection);
    // Half the step of every vertex towards its Catmull-Clark position, in
    // vertex-list order (border vertices use their border neighbours only; a
    // vertex without faces gets 0).
    void computeSmoothingOffsets(std::vector<Qx3DPoint>& offsets) const;
    // Replaces every n-gon by n quadrilaterals through its edge midpoints and
    // centroid (positions and texture coordinates averaged, no smoothing).
    // Appends, per new face, the index of the old face it came from.
    void splitFaces(std::vector<std::int32_t>& parents);
    // One bicubic patch per vertex that has four faces around it, in
    // vertex-list order, appended to `patches`. `refine` (when given) is the
    // subdivision step run on the mesh first; the mesh keeps its result.
    void buildBezierPatches(std::vector<QxBezierPatch>& patches,
                            const std::function<void(QxSDivMesh&)>& refine = {});

    // Clears this mesh and copies the source element by element in list
    // order: positions and cusp flags, half-edges with their crease flags and
    // links, faces with corner count, partial material and deep copies of
    // their texture coordinates; then recomputes the bounding box. Unlike the
    // copy constructor it keeps every flag.
    virtual void copyFrom(const QxSDivMesh& source);

    // One Catmull-Clark step in place (every n-gon becomes n quads), with
    // sharp rules for boundary and crease edges and fixed cusps. The old
    // vertices stay first; then one vertex per edge and one per face. A vertex
    // that belongs to no face keeps its position. A step larger than the
    // memory the process may still take (QxMemoryBudget) throws
    // std::bad_alloc before anything changes.
    void subdivide();
    // Replaces this mesh by the source refined by one such step: the result
    // of copyFrom(source) then subdivide(), bit for bit, but read from the
    // source in place instead of through a copy, and with no array on the
    // first quad of a face that maps no texture kind (in place that quad is
    // the old face, which keeps its array of null entries; both read alike).
    // The source is not changed (its work words are borrowed and given back).
    // A failure leaves this mesh empty.
    void subdivideFrom(const QxSDivMesh& source);
    // One Loop step limited by a face selection (bit i for face i; missing
    // bits read as cleared): creases the selection's border and the mesh's
    // boundary, refines every face into corner triangles and a centre face,
    // and refills `selection` with one bit per new face (its parent's bit).
    void loopSubdivideSelection(std::vector<bool>& selection);
    // One Doo-Sabin (corner cutting) step in place: every face shrinks to its
    // corner points, every edge and vertex gets a face of its own. Texture
    // coordinates are dropped; kept faces keep their partial material.
    void dooSabinSubdivide();

    // Crease and cusp flags as flat bit lists. An edge number is a position in
    // the edge list, a face number a position in the face list (the order of
    // the control mesh's face array); setters keep an edge and its twin equal.
    // The edge list is walked once per call, not once per number.
    // Appends the crease of each named edge; false at the first number not
    // below the edge count, the entries before it appended.
    bool getEdgeCreases(const std::vector<std::int32_t>& edgeIndices,
                        std::vector<bool>& creases) const;
    // False, changing nothing, when the lists differ in length. Otherwise sets
    // the named edges in order and stops with false at the first bad number,
    // the entries before it staying set.
    bool setEdgeCreases(const std::vector<std::int32_t>& edgeIndices,
                        const std::vector<bool>& creases);
    // Replaces `creases` by the creases of the face's edges in cycle order from
    // its edge; false, with `creases` emptied, for a face number out of range.
    bool getFaceEdgeCreases(std::int32_t faceIndex, std::vector<bool>& creases) const;
    // Edge k of the face's cycle (and its twin) takes bit k. False, changing
    // nothing, for a face number out of range or a bit count other than the
    // face's corner count (file data is checked before anything is written).
    bool setFaceEdgeCreases(std::int32_t faceIndex, const std::vector<bool>& creases);
    // Per face in list order, one entry per corner: 1 for a creased edge.
    void collectFaceEdgeCreases(std::vector<std::vector<unsigned char>>& creases) const;
    // Appends every vertex's cusp flag in list order.
    void collectCuspFlags(std::vector<bool>& cusps) const;
    // vertices[indices[i]] takes cusp bit i. False, changing nothing, when the
    // lists differ in length or an index lies outside `vertices`.
    static bool setCuspFlags(const std::vector<std::int32_t>& indices,
                             const std::vector<QxSDivVertex*>& vertices,
                             const std::vector<bool>& cusps);

    // Replaces this mesh by the source and its reflection in the plane through
    // `mirrorPoint` normal to `mirrorDirection` (a zero direction means
    // (1, 0, 0)). The mirror half runs in reverse corner order. With
    // `connectRim` the source's open rim is joined to its reflection: rim
    // vertices lying in the plane are merged, edges between two of them
    // become twins, every other rim edge is bridged by a quad or triangle.
    void buildMirrored(const QxSDivMesh& source, const Qx3DPoint& mirrorPoint,
                       const Qx3DVector& mirrorDirection, bool connectRim);

    static QxSDivVertex* sdivVertex(QxMeshVertex* v) { return static_cast<QxSDivVertex*>(v); }
    static QxSDivEdge* sdivEdge(QxMeshEdge* e) { return static_cast<QxSDivEdge*>(e); }
    static QxSDivFace* sdivFace(QxMeshFace* f) { return static_cast<QxSDivFace*>(f); }
    static const QxSDivVertex* sdivVertex(const QxMeshVertex* v) {
        return static_cast<const QxSDivVertex*>(v);
    }
    static const QxSDivEdge* sdivEdge(const QxMeshEdge* e) {
        return static_cast<const QxSDivEdge*>(e);
    }
    static const QxSDivFace* sdivFace(const QxMeshFace* f) {
        return static_cast<const QxSDivFace*>(f);
    }

    // The length of every face's texture-coordinate array (7 for the shapes
    // of figures: one per texture kind).
    std::int32_t textureKindCount = 0;

protected:
    // Face number `index` (list position), or null out of range. A walk of the
    // face list here; the control mesh answers from its face array.
    virtual QxMeshFace* faceByNumber(std::int32_t index) const;
private:
    // The in-place end of clear; false, nothing done, when a pool holds
    // records outside this mesh's lists or a list holds another pool's.
    bool endRecordsInPlace();
    // Both builds: `indexLists` is a list per face or a QxFlatFaceCorners.
    template <typename FaceCorners>
    bool buildFaces(const std::vector<Qx3DPoint>& positions, const FaceCorners& indexLists,
                    const std::vector<std::int32_t>& cornerCounts,
                    std::vector<QxSDivFaceTexCoords> faceTexCoords,
                    const std::vector<QxSDivFaceMaterial>& faceMaterials);
    // The records of a build before they are linked: faces with their corner
    // counts, texture slots and materials, then vertices at their positions.
    void makeUnlinkedRecords(const std::vector<Qx3DPoint>& positions, const std::vector<std::int32_t>& cornerCounts,
                             std::vector<QxSDivFaceTexCoords>& faceTexCoords,
                             const std::vector<QxSDivFaceMaterial>& faceMaterials, bool takeTexCoords,
                             bool takeMaterials, std::vector<QxMeshFace*>& faces, std::vector<QxMeshVertex*>& vertices);

    QxElementPool vertexPool_ = makeRecordPool<QxSDivVertex>();
    QxElementPool edgePool_ = makeRecordPool<QxSDivEdge>();
    QxElementPool facePool_ = makeRecordPool<QxSDivFace>();
};
