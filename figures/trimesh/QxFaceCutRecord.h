#pragma once
// Cutting single mesh triangles along chords. A record collects the chords
// that cross one triangle and refines the triangle's outline where chord ends
// fall on it; the triangle is then taken out of its mesh and re-triangulated
// in its own plane so that every chord becomes a run of triangle sides.
//
// Use: a record per triangle, `addCutChord` for every chord, flag the
// triangles to replace, `removeCutFaces`, `triangulateCutFaces`, then add the
// new triangles back and store in `cutEdges` the new edge lying on each chord.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The re-triangulation of one record: triangle t has the corners
// points[cornerA[t]], points[cornerB[t]], points[cornerC[t]]; tagA[t] belongs to
// the side A -> B, tagB[t] to B -> C, tagC[t] to C -> A and holds the index of
// the cut that side lies on, or -1.
struct QxFaceCutTriangles {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> cornerA;
    std::vector<std::int32_t> cornerB;
    std::vector<std::int32_t> cornerC;
    std::vector<std::int32_t> tagA;
    std::vector<std::int32_t> tagB;
    std::vector<std::int32_t> tagC;
};

// The mesh-independent part of a record: outline, plane and chords.
class QxFaceCutOutline {
public:
    // The outline starts as the sides c0 -> c1, c1 -> c2, c2 -> c0.
    QxFaceCutOutline(const Qx3DPoint& c0, const Qx3DPoint& c1, const Qx3DPoint& c2);

    // Untouched records (no cut, the three sides intact) keep their triangle.
    bool isCut() const;

    // See addCutChord; `appended` tells whether the chord became a new cut.
    bool insertChord(const Qx3DSegment& chord, std::int32_t& cutIndex, bool& appended);

    // Triangulates the outline with the cuts as constraint edges in the plane
    // of the triangle; points closer than mergeTolerance (per axis) merge.
    // Clears out.points and appends to the six index lists. Reseeds the calling
    // thread's triangulation generator, so equal records give equal results.
    void triangulate(QxFaceCutTriangles& out, double mergeTolerance) const;

    // Current outline pieces, in no particular order.
    std::vector<Qx3DSegment> boundary;
    // (c1 - c0) x (c2 - c0), not normalised.
    Qx3DPoint normal;
    // Corner 0.
    Qx3DPoint origin;
    // The chords inside the triangle; a chord's position is its cut index.
    std::vector<Qx3DSegment> cuts;
    // Per cut: its index in the partner record, or -1.
    std::vector<std::int32_t> partnerCuts;
};

// The record of one face of a mesh with the given attribute width.
template <typename Attribute> class QxFaceCutRecordT : public QxFaceCutOutline {
public:
    using Mesh = QxTriangleMeshT<Attribute>;
    using Face = typename Mesh::Face;
    using Edge = typename Mesh::Edge;

    // Outline, normal and origin from the face's corners 0, 1, 2.
    explicit QxFaceCutRecordT(Face* cutFace)
        : QxFaceCutOutline(*Mesh::getFaceCorner(cutFace, 0), *Mesh::getFaceCorner(cutFace, 1),
                           *Mesh::getFaceCorner(cutFace, 2)),
          face(cutFace) {}

    // The triangle the record stands for (not owned).
    Face* face;
    // Per cut: another record sharing the chord, or null.
    std::vector<QxFaceCutRecordT*> partnerRecords;
    // Per cut: the new mesh edge lying on it, or null.
    std::vector<Edge*> cutEdges;
};

using QxFaceCutRecord = QxFaceCutRecordT<std::uint8_t>;
using QxFaceCutRecord32 = QxFaceCutRecordT<std::int32_t>;

// Adds a chord to the record. True with cutIndex = its position when the chord
// is among the cuts afterwards (already there in either direction, within 1e-7
// per coordinate, or appended); false for a single point, which still splits an
// outline piece it lies inside. Chord ends on an outline piece split it; a
// chord along a piece removes the part it covers; pieces of 5e-5 or less are
// dropped.
template <typename Attribute>
bool addCutChord(QxFaceCutRecordT<Attribute>& record, const Qx3DSegment& chord,
                 std::int32_t& cutIndex) {
    bool appended = false;
    const bool result = record.insertChord(chord, cutIndex, appended);
    if (appended) {
        record.partnerRecords.push_back(nullptr);
    }
    return result;
}

// Re-triangulates the record (see QxFaceCutOutline::triangulate) and resets its
// cut edges to one null per cut. Runs concurrently for different records.
template <typename Attribute>
void triangulateCutFace(QxFaceCutTriangles& out, QxFaceCutRecordT<Attribute>& record,
                        double mergeTolerance) {
    record.cutEdges.assign(record.cuts.size(), nullptr);
    record.triangulate(out, mergeTolerance);
}

// The parallel loop over the records: results[i] receives the triangulation of
// record i, or stays null for an untouched record. results is resized to the
// number of records.
template <typename Attribute>
void triangulateCutFaces(const std::vector<QxFaceCutRecordT<Attribute>*>& records,
                         double mergeTolerance,
                         std::vector<std::unique_ptr<QxFaceCutTriangles>>& results) {
    results.clear();
    results.resize(records.size());
    const auto n = static_cast<std::int64_t>(records.size());
    // A handful of records is triangulated faster than a team wakes up.
    QxParallelFor::each(n, n >= 16, [&](std::int64_t i) {
        QxFaceCutRecordT<Attribute>& record = *records[static_cast<std::size_t>(i)];
        if (!record.isCut()) {
            return;
        }
        auto out = std::make_unique<QxFaceCutTriangles>();
        triangulateCutFace(*out, record, mergeTolerance);
        results[static_cast<std::size_t>(i)] = std::move(out);
    });
}

// Takes the faces flagged in `cut` (by face index) out of the mesh with the
// edges and vertices no remaining face uses. Edges between a removed and a
// kept face stay, oriented as in the kept face; vertices of a removed
// incident face get a kept one. Unlocks the mesh and leaves its open-edge
// index holding each open edge once. Work tags are the caller's: it releases
// them before the call.
template <typename Attribute>
void removeCutFaces(QxTriangleMeshT<Attribute>& mesh, const std::vector<bool>& cut) {
    using Mesh = QxTriangleMeshT<Attribute>;
    using Face = typename Mesh::Face;
    constexpr double tolerance = 5e-5;
    auto& faces = mesh.getFaces();
    auto& vertices = mesh.getVertices();
    auto& edges = mesh.getEdges();
    QxPointIndex& openEdges = mesh.getOpenEdgeIndex();
    mesh.setLocked(false);

    // The flags travel in the face tags during the call.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i]->tag = i < cut.size() && cut[i] ? 1 : 0;
    }
    auto isCut = [](const Face* f) { return f != nullptr && f->tag != 0; };

    // Per vertex the last kept face around it, or null when none is left:
    // found on all threads (the walks only read), then applied in order.
    std::vector<Face*> keptFace(vertices.size(), nullptr);
    const auto vertexCount = static_cast<std::int64_t>(vertices.size());
    QxParallelFor::blocks(vertexCount, vertexCount >= QxParallelWork::kRecordItems,
                          [&](std::int64_t begin, std::int64_t end) {
                              std::vector<typename Mesh::FaceRef> around;
                              for (std::int64_t i = begin; i < end; ++i) {
                                  auto* v = vertices[static_cast<std::size_t>(i)].get();
                                  around.clear();
                                  mesh.collectFacesAroundVertex(typename Mesh::VertexRef(v, &mesh),
                                                                around);
                                  Face* kept = nullptr;
                                  for (const auto& ref : around) {
                                      if (!isCut(ref.element)) {
                                          kept = ref.element;
                                      }
                                  }
                                  keptFace[static_cast<std::size_t>(i)] = kept;
                              }
                          });
    std::vector<bool> doomedVertex(vertices.size(), false);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        auto* v = vertices[i].get();
        if (keptFace[i] == nullptr) {
            doomedVertex[i] = true;
        } else if (isCut(v->face)) {
            v->face = keptFace[i];
        }
    }

    std::vector<bool> doomedEdge(edges.size(), false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto* e = edges[i].get();
        const bool cutA = isCut(e->faceA);
        const bool cutB = isCut(e->faceB);
        if (e->faceB == nullptr) {
            if (cutA) {
                doomedEdge[i] = true;
                openEdges.removeNear(*e->vertexA + *e->vertexB,
                                     reinterpret_cast<QxPointIndexValue>(e), tolerance);
            }
        } else if (cutA && cutB) {
            doomedEdge[i] = true;
        } else if (cutA) {
            e->faceA = e->faceB;
            e->faceB = nullptr;
            std::swap(e->vertexA, e->vertexB);
        } else if (cutB) {
            e->faceB = nullptr;
        }
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i]->tag == 0) {
            faces[kept++] = std::move(faces[i]);
        }
    }
    faces.resize(kept);
    for (auto& f : faces) {
        f->tag = 0;
    }

    kept = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!doomedVertex[i]) {
            vertices[kept++] = std::move(vertices[i]);
        }
    }
    vertices.resize(kept);

    kept = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!doomedEdge[i]) {
            edges[kept++] = std::move(edges[i]);
        }
    }
    edges.resize(kept);
    for (auto& e : edges) {
        if (e->faceB == nullptr) {
            // An edge that was open before is already registered: keep one entry.
            const Qx3DPoint key = *e->vertexA + *e->vertexB;
            const auto value = reinterpret_cast<QxPointIndexValue>(e.get());
            openEdges.removeNear(key, value, tolerance);
            openEdges.insert(key.x, key.y, key.z, value);
        }
    }
}
