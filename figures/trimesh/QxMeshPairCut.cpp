#include "figures/trimesh/QxMeshPairCut.h"

#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double meshPairCutTolerance = 5e-5;
// Meshes from this many faces are worth a thread each in the per-mesh loops.
constexpr int largeMeshFaces = 20000;

using Mesh = QxTriangleMesh32;
using Face = Mesh::Face;
using Edge = Mesh::Edge;
using Record = QxFaceCutRecord32;
using RecordList = QxFaceCutRecordList32;

struct Box {
    double max[3];
    double min[3];
};

Box meshBox(const Mesh& mesh) {
    Box b{};
    mesh.getBoundingBox(b.max[0], b.max[1], b.max[2], b.min[0], b.min[1], b.min[2]);
    return b;
}

Box faceBox(const Face* f) {
    Box b{};
    for (int axis = 0; axis < 3; ++axis) {
        b.max[axis] = -emptyBoxValue;
        b.min[axis] = emptyBoxValue;
    }
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint& p = *Mesh::getFaceCorner(f, k);
        const double c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            b.max[axis] = std::max(b.max[axis], c[axis]);
            b.min[axis] = std::min(b.min[axis], c[axis]);
        }
    }
    return b;
}

Qx3DTriangle faceTriangle(const Face* f) {
    return {*Mesh::getFaceCorner(f, 0), *Mesh::getFaceCorner(f, 1), *Mesh::getFaceCorner(f, 2)};
}

QxFloatBox widenedFloatBox(const Box& b) {
    return {static_cast<float>(b.max[0] + meshPairCutTolerance), static_cast<float>(b.max[1] + meshPairCutTolerance),
            static_cast<float>(b.max[2] + meshPairCutTolerance), static_cast<float>(b.min[0] - meshPairCutTolerance),
            static_cast<float>(b.min[1] - meshPairCutTolerance), static_cast<float>(b.min[2] - meshPairCutTolerance)};
}

// Faces whose box meets the overlap box on every axis, in face order.
void collectOverlapFaces(const Mesh& mesh, const Box& overlap, std::vector<Face*>& out) {
    for (const auto& face : mesh.getFaces()) {
        const Box b = faceBox(face.get());
        bool overlaps = true;
        for (int axis = 0; axis < 3 && overlaps; ++axis) {
            const double upper = overlap.max[axis];
            const double lower = overlap.min[axis];
            const double hi = b.max[axis];
            const double lo = b.min[axis];
            overlaps = (hi < upper && hi > lower) || (lo < upper && lo > lower) ||
                       (hi > upper && lo < lower);
        }
        if (overlaps) {
            out.push_back(face.get());
        }
    }
}

// Crossings of one face of the shorter candidate list.
struct ShortSideLists {
    std::vector<std::int32_t> partnerIds;
    std::vector<Qx3DSegment> segments;
    std::vector<std::int32_t> ownCutIds;
    std::vector<std::int32_t> mirrorPositions;
};

// Crossings mirrored onto one face of the longer candidate list.
struct LongSideLists {
    std::vector<std::int32_t> crossingFaces;
    std::vector<Qx3DSegment> mirroredSegments;
    std::vector<std::int32_t> partnerCutIds;
};

void intersectCandidateFace(Record& record, const std::vector<Face*>& longFaces,
                            const QxSpatialIndex<std::int32_t>& index,
                            std::unique_ptr<ShortSideLists>& lists) {
    const Face* f = record.face;
    std::vector<std::int32_t> found;
    index.queryBox(found, widenedFloatBox(faceBox(f)), 2);
    const Qx3DTriangle triangle = faceTriangle(f);
    for (std::int32_t g : found) {
        Qx3DSegment segment;
        if (!intersectTriangles(triangle, faceTriangle(longFaces[static_cast<std::size_t>(g)]),
                                segment)) {
            continue;
        }
        if (!lists) {
            lists = std::make_unique<ShortSideLists>();
        }
        std::int32_t cut = -1;
        if (!addCutChord(record, segment, cut)) {
            cut = -1;
        }
        lists->partnerIds.push_back(g);
        lists->segments.push_back(segment);
        lists->ownCutIds.push_back(cut);
    }
}

} // namespace

void intersectCandidateFaces(const QxFaceCutRecordList32& shortRecords,
                             const QxFaceCutRecordList32& longRecords, const double overlapBox[6]) {
    if (shortRecords.empty() || longRecords.empty()) {
        return;
    }
    const std::size_t nl = longRecords.size();
    std::vector<Face*> longFaces(nl);
    std::vector<float> maxX(nl), maxY(nl), maxZ(nl), minX(nl), minY(nl), minZ(nl);
    std::vector<std::int32_t> ids(nl);
    const auto longCount = static_cast<std::int64_t>(nl);
    QxParallelFor::each(longCount, longCount >= QxParallelWork::kRecordItems, [&](std::int64_t i) {
        const auto j = static_cast<std::size_t>(i);
        longFaces[j] = longRecords[j]->face;
        const QxFloatBox b = widenedFloatBox(faceBox(longFaces[j]));
        maxX[j] = b[0];
        maxY[j] = b[1];
        maxZ[j] = b[2];
        minX[j] = b[3];
        minY[j] = b[4];
        minZ[j] = b[5];
        ids[j] = static_cast<std::int32_t>(j);
    });
    auto index = std::make_unique<QxBoxTree<std::int32_t>>(
        static_cast<float>(overlapBox[0]), static_cast<float>(overlapBox[1]),
        static_cast<float>(overlapBox[2]), static_cast<float>(overlapBox[3]),
        static_cast<float>(overlapBox[4]), static_cast<float>(overlapBox[5]));
    index->build(maxX, maxY, maxZ, minX, minY, minZ, ids);

    const std::size_t ns = shortRecords.size();
    std::vector<std::unique_ptr<ShortSideLists>> shortLists(ns);
    const auto count = static_cast<std::int64_t>(ns);
    // A few hundred triangle tests cost less than waking a team.
    QxParallelFor::each(count, count >= 256, [&](std::int64_t i) {
        const auto f = static_cast<std::size_t>(i);
        intersectCandidateFace(*shortRecords[f], longFaces, *index, shortLists[f]);
    });
    index.reset();

    // Mirror every crossing onto the face of the longer list it was found with.
    std::vector<std::unique_ptr<LongSideLists>> longLists(nl);
    for (std::size_t f = 0; f < ns; ++f) {
        ShortSideLists* own = shortLists[f].get();
        if (own == nullptr) {
            continue;
        }
        for (std::size_t n = 0; n < own->partnerIds.size(); ++n) {
            const auto g = static_cast<std::size_t>(own->partnerIds[n]);
            if (!longLists[g]) {
                longLists[g] = std::make_unique<LongSideLists>();
            }
            LongSideLists& other = *longLists[g];
            other.crossingFaces.push_back(static_cast<std::int32_t>(f));
            other.mirroredSegments.push_back(own->segments[n]);
            own->mirrorPositions.push_back(static_cast<std::int32_t>(other.partnerCutIds.size()));
            other.partnerCutIds.push_back(-1);
        }
    }
    // Each face of the longer list takes its crossings in order, the faces
    // side by side.
    QxParallelFor::each(longCount, count >= 256, [&](std::int64_t i) {
        const auto g = static_cast<std::size_t>(i);
        LongSideLists* other = longLists[g].get();
        if (other == nullptr) {
            return;
        }
        for (std::size_t m = 0; m < other->mirroredSegments.size(); ++m) {
            std::int32_t cut = -1;
            if (addCutChord(*longRecords[g], other->mirroredSegments[m], cut)) {
                other->partnerCutIds[m] = cut;
            }
        }
    });

    // Link the twin cuts; a later crossing on the same cut overwrites the link.
    for (std::size_t f = 0; f < ns; ++f) {
        const ShortSideLists* own = shortLists[f].get();
        if (own == nullptr) {
            continue;
        }
        Record& fr = *shortRecords[f];
        for (std::size_t n = 0; n < own->partnerIds.size(); ++n) {
            const std::int32_t a = own->ownCutIds[n];
            const auto g = static_cast<std::size_t>(own->partnerIds[n]);
            const std::int32_t b =
                longLists[g]->partnerCutIds[static_cast<std::size_t>(own->mirrorPositions[n])];
            if (a == -1 || b == -1) {
                continue;
            }
            Record& gr = *longRecords[g];
            gr.partnerCuts[static_cast<std::size_t>(b)] = a;
            gr.partnerRecords[static_cast<std::size_t>(b)] = &fr;
            fr.partnerCuts[static_cast<std::size_t>(a)] = b;
            fr.partnerRecords[static_cast<std::size_t>(a)] = &gr;
        }
    }
}

namespace {

// Takes the faces of the cut records out of the mesh. The face tags carry the
// faces' numbers for the call (the removal takes them over).
void removeRecordFaces(Mesh& mesh, const RecordList& records) {
    auto& faces = mesh.getFaces();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i]->tag = static_cast<std::intptr_t>(i);
    }
    std::vector<bool> cut(faces.size(), false);
    for (const auto& record : records) {
        if (record->isCut()) {
            cut[static_cast<std::size_t>(record->face->tag)] = true;
        }
    }
    for (auto& face : faces) {
        face->tag = 0;
    }
    removeCutFaces(mesh, cut);
}

// The cut records of a mesh, in candidate order.
std::vector<Record*> cutRecords(const RecordList& records) {
    std::vector<std::uint8_t> isCut(records.size());
    const auto count = static_cast<std::int64_t>(records.size());
    QxParallelFor::each(count, count >= QxParallelWork::kRecordItems, [&](std::int64_t i) {
        isCut[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(i)]->isCut() ? 1 : 0;
    });
    std::vector<Record*> cut;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (isCut[i] != 0) {
            cut.push_back(records[i].get());
        }
    }
    return cut;
}

// Adds the re-triangulations of the cut records to the mesh and records which
// new edge lies on which cut.
void addCutTriangles(Mesh& mesh, const std::vector<Record*>& cut,
                     std::vector<std::unique_ptr<QxFaceCutTriangles>>::iterator results) {
    for (std::size_t i = 0; i < cut.size(); ++i, ++results) {
        const QxFaceCutTriangles* t = results->get();
        if (t == nullptr) {
            continue;
        }
        const std::int32_t* corners[3] = {t->cornerA.data(), t->cornerB.data(), t->cornerC.data()};
        const std::int32_t* tags[3] = {t->tagA.data(), t->tagB.data(), t->tagC.data()};
        for (std::size_t n = 0; n < t->cornerA.size(); ++n) {
            const Qx3DTriangle triangle(t->points[static_cast<std::size_t>(corners[0][n])],
                                        t->points[static_cast<std::size_t>(corners[1][n])],
                                        t->points[static_cast<std::size_t>(corners[2][n])]);
            if (!mesh.addTriangle(triangle, meshPairCutTolerance)) {
                continue;
            }
            Face* face = mesh.getFaces().back().get();
            for (int k = 0; k < 3; ++k) {
                const std::int32_t c = tags[k][n];
                if (c >= 0) {
                    cut[i]->cutEdges[static_cast<std::size_t>(c)] = face->edges[k];
                }
            }
        }
        results->reset();
    }
}

// A side that a record splits (a cut ending on it, or cuts along it meeting
// inside it) is also a side of the face across it; that face is split at the
// same points, so that both re-triangulations meet vertex for vertex. Faces
// that are not candidates get a record of their own for it.
void shareSideSplits(RecordList& records) {
    // During the call a face's tag names its record (number + 1), 0 for none.
    struct TagsClear {
        const RecordList& records;
        ~TagsClear() {
            for (const auto& record : records) {
                record->face->tag = 0;
            }
        }
    } const clear{records};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i]->face->tag = static_cast<std::intptr_t>(i + 1);
    }
    std::vector<Qx3DPoint> points;
    // Records appended here only receive splits on the side they share with
    // an earlier record, which is split there already.
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& record = *records[i];
        if (!record.isCut()) {
            continue;
        }
        points.clear();
        for (const Qx3DSegment& b : record.boundary) {
            points.push_back(b.getStart());
            points.push_back(b.getEnd());
        }
        for (const Qx3DSegment& c : record.cuts) {
            points.push_back(c.getStart());
            points.push_back(c.getEnd());
        }
        for (int k = 0; k < 3; ++k) {
            const Qx3DSegment side(*Mesh::getFaceCorner(record.face, k),
                                   *Mesh::getFaceCorner(record.face, (k + 1) % 3));
            const Edge* edge = record.face->edges[static_cast<std::size_t>(k)];
            Face* across = Mesh::getOtherFace(edge, record.face);
            if (across == nullptr) {
                continue;
            }
            for (const Qx3DPoint& p : points) {
                if (!isPointOnSegment(side, p)) {
                    continue;
                }
                if (across->tag == 0) {
                    records.push_back(std::make_unique<Record>(across));
                    across->tag = static_cast<std::intptr_t>(records.size());
                }
                std::int32_t unused = -1;
                addCutChord(*records[static_cast<std::size_t>(across->tag - 1)], Qx3DSegment(p, p),
                            unused);
            }
        }
    }
}

void clearEdgeTags(Mesh& mesh) {
    auto& edges = mesh.getEdges();
    const auto count = static_cast<std::int64_t>(edges.size());
    QxParallelFor::each(count, count >= QxParallelWork::kCheapItems,
                        [&](std::int64_t i) { edges[static_cast<std::size_t>(i)]->tag = 0; });
}

void setLink(Edge* edge, Edge* partner) {
    delete getCutEdgeLink(*edge);
    auto* link = new QxCutEdgeLink;
    link->partner = partner;
    edge->tag = reinterpret_cast<std::intptr_t>(link);
}

} // namespace

void releaseCutEdgeLinks(QxTriangleMesh32& mesh) {
    for (auto& edge : mesh.getEdges()) {
        delete getCutEdgeLink(*edge);
        edge->tag = 0;
    }
}

void cutMeshPair(QxBooleanMesh& workA, const QxTriangleMesh32& meshA, QxBooleanMesh& workB,
                 const QxTriangleMesh32& meshB) {
    // Each copy writes only its own working mesh, but reads its input's tags
    // as scratch: one input given twice is copied once after the other.
    const bool largeInputs =
        std::min(meshA.getFaceCount(), meshB.getFaceCount()) >= largeMeshFaces;
    QxParallelFor::invoke(
        largeInputs && &meshA != &meshB, [&] { workA.assignFrom(meshA); },
        [&] { workB.assignFrom(meshB); });
    Mesh* meshes[2] = {&workA, &workB};

    const Box boxA = meshBox(workA);
    const Box boxB = meshBox(workB);
    Box overlap{};
    Box all{};
    for (int axis = 0; axis < 3; ++axis) {
        overlap.max[axis] = std::min(boxA.max[axis], boxB.max[axis]) + meshPairCutTolerance;
        overlap.min[axis] = std::max(boxA.min[axis], boxB.min[axis]) - meshPairCutTolerance;
        all.max[axis] = std::max(boxA.max[axis], boxB.max[axis]);
        all.min[axis] = std::min(boxA.min[axis], boxB.min[axis]);
    }

    // One iteration per mesh: a team only when both meshes are large.
    const bool large = std::min(workA.getFaceCount(), workB.getFaceCount()) >= largeMeshFaces;
    std::vector<Face*> candidates[2];
    QxParallelFor::invoke(
        large, [&] { collectOverlapFaces(*meshes[0], overlap, candidates[0]); },
        [&] { collectOverlapFaces(*meshes[1], overlap, candidates[1]); });
    // The records of both lists in one loop, each written to its own slot.
    RecordList records[2];
    records[0].resize(candidates[0].size());
    records[1].resize(candidates[1].size());
    const auto firstCount = static_cast<std::int64_t>(candidates[0].size());
    const auto recordCount = firstCount + static_cast<std::int64_t>(candidates[1].size());
    QxParallelFor::each(recordCount, recordCount >= QxParallelWork::kRecordItems,
                        [&](std::int64_t i) {
                            const int m = i < firstCount ? 0 : 1;
                            const auto c = static_cast<std::size_t>(m == 0 ? i : i - firstCount);
                            records[m][c] = std::make_unique<Record>(candidates[m][c]);
                        });

    // The index goes over the longer list (workA's on a tie).
    const int longSide = candidates[1].size() > candidates[0].size() ? 1 : 0;
    const double overlapBox[6] = {overlap.max[0], overlap.max[1], overlap.max[2],
                                  overlap.min[0], overlap.min[1], overlap.min[2]};
    intersectCandidateFaces(records[1 - longSide], records[longSide], overlapBox);

    // From here to the links each mesh's steps touch only its own records,
    // faces and edges, so the two meshes go on side by side without waiting
    // for each other between steps.
    std::vector<Record*> cut[2];
    auto splitAndRemove = [&](int m) {
        shareSideSplits(records[m]);
        removeRecordFaces(*meshes[m], records[m]);
        clearEdgeTags(*meshes[m]);
        cut[m] = cutRecords(records[m]);
    };
    QxParallelFor::invoke(large, [&] { splitAndRemove(0); }, [&] { splitAndRemove(1); });

    double diagonal = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = all.max[axis] - all.min[axis];
        diagonal += d * d;
    }
    const double mergeTolerance = 1e-6 * std::sqrt(diagonal);

    // The cut faces of both meshes are re-triangulated in one parallel loop
    // (no team per mesh, no nested teams); the new triangles then go into
    // their meshes in record order.
    std::vector<Record*> cutBoth = cut[0];
    cutBoth.insert(cutBoth.end(), cut[1].begin(), cut[1].end());
    std::vector<std::unique_ptr<QxFaceCutTriangles>> results;
    triangulateCutFaces(cutBoth, mergeTolerance, results);
    const auto splitAt = results.begin() + static_cast<std::ptrdiff_t>(cut[0].size());
    auto addBack = [&](int m) {
        addCutTriangles(*meshes[m], cut[m], m == 0 ? results.begin() : splitAt);
        clearEdgeTags(*meshes[m]);
    };
    QxParallelFor::invoke(large, [&] { addBack(0); }, [&] { addBack(1); });

    for (int m = 0; m < 2; ++m) {
        for (const auto& record : records[m]) {
            for (std::size_t k = 0; k < record->cutEdges.size(); ++k) {
                Edge* e = record->cutEdges[k];
                const Record* partnerRecord =
                    k < record->partnerRecords.size() ? record->partnerRecords[k] : nullptr;
                Edge* p = nullptr;
                if (partnerRecord != nullptr) {
                    const auto j = static_cast<std::size_t>(record->partnerCuts[k]);
                    if (j < partnerRecord->cutEdges.size()) {
                        p = partnerRecord->cutEdges[j];
                    }
                }
                if (e != nullptr) {
                    setLink(e, p);
                }
                if (p != nullptr) {
                    setLink(p, e);
                }
            }
        }
    }
}
