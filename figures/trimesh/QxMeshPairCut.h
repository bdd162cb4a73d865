#pragma once
// First stage of the mesh boolean: two working meshes are loaded from the
// inputs and cut along the curves where their surfaces cross, so that every
// piece of such a curve is an edge in both meshes, tied to its twin in the
// other mesh by a QxCutEdgeLink in the edge's tag.

#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/trimesh/QxFaceCutRecord.h"
#include "figures/trimesh/QxTriangleMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

// Held in the tag of a cut edge: the matching edge of the other working mesh,
// null for a cut that found no twin. An edge is a cut edge exactly when it
// holds a link.
struct QxCutEdgeLink {
    virtual ~QxCutEdgeLink() = default;
    QxTriangleMeshEdge32* partner = nullptr;
};

// Named by the tag of a face of a working mesh while the boolean runs (the
// boolean holds the records).
struct QxFaceRegionRecord {
    std::int32_t region = -1; // -1: not labelled yet
    std::int32_t sign = 0;    // 0: no verdict, +1: discard, -1: keep
};

inline QxCutEdgeLink* getCutEdgeLink(const QxTriangleMeshEdge32& edge) {
    return reinterpret_cast<QxCutEdgeLink*>(edge.tag);
}
inline QxFaceRegionRecord* getFaceRegionRecord(const QxTriangleMeshFace32& face) {
    return reinterpret_cast<QxFaceRegionRecord*>(face.tag);
}

// Loads workA from meshA and workB from meshB (both working meshes emptied
// first) and cuts them along their crossing. Only faces near the common part
// of the two boxes take part. On return every cut edge holds a QxCutEdgeLink
// (release them with releaseCutEdgeLinks) and both meshes are unlocked.
void cutMeshPair(QxBooleanMesh& workA, const QxTriangleMesh32& meshA, QxBooleanMesh& workB,
                 const QxTriangleMesh32& meshB);

using QxFaceCutRecordList32 = std::vector<std::unique_ptr<QxFaceCutRecord32>>;

// The crossing step of cutMeshPair on the records of the candidate faces of
// both meshes: the faces of the longer list go into a box index over
// overlapBox (max x, y, z, min x, y, z), the faces of the shorter list are
// intersected with the faces the index gives them (in parallel), every
// crossing becomes a cut in both records, and twin cuts are linked through
// partnerRecords / partnerCuts. When a face finds the same cut twice, the
// later crossing's link is kept.
void intersectCandidateFaces(const QxFaceCutRecordList32& shortRecords,
                             const QxFaceCutRecordList32& longRecords, const double overlapBox[6]);

// Deletes the links held in the edges' tags and clears the tags.
void releaseCutEdgeLinks(QxTriangleMesh32& mesh);
