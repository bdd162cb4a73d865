// Index-list build and export of subdivision meshes, triangle-pair merging and
// the smoothing offsets used by rounding, bump reduction and the patch command.
#include "figures/sdiv/QxSDivMesh.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_set>
#include <utility>

namespace {

// Position of an edge in its face's cycle, counted from the face's first edge.
int cornerIndexOf(const QxMeshEdge* e) {
    // The edge must be on its face's cycle for the walk to end. The result also names the texture
    // corner at the edge's origin.
    int i = 0;
    for (const QxMeshEdge* h = e->face->edge; h != e; h = h->next) {
        ++i;
    }
    return i;
}

// Counts by walking the links, independently of the stored corner count, and also stops at a
// missing link. The face must have an edge, since the first one is counted and followed before any
// test.
int cycleLength(const QxMeshFace* f) {
    int n = 0;
    const QxMeshEdge* h = f->edge;
    do {
        ++n;
        h = h->next;
    } while (h && h != f->edge);
    return n;
}

// Hung on each face for the first half of a merge pass. The normal has a meaning only when
// triangle is set.
struct MergeFaceData : QxMeshScratch {
    Qx3DPoint normal;
    bool triangle = false;
    // Compared between two neighbours, not tested alone: a pair qualifies when both bits are
    // equal, so without a selection no pair is held back by it.
    bool selected = false;
};

// Whether both faces map every texture kind alike and agree on the shared
// edge: corners i, i + 1 of e's face against corners j + 1, j of the twin's.
// A face without an array maps no kind, as one with an array of null entries.
bool texturesAgree(const QxSDivFace* a, const QxSDivFace* b, int i, int j, int kinds) {
    if (!a->texCoords && !b->texCoords) {
        return true;
    }
    // The remainder by 3 suits triangles only, which the caller has checked.
    const int i1 = (i + 1) % 3;
    const int j1 = (j + 1) % 3;
    for (int k = 0; k < kinds; ++k) {
        const QxTexCoords* ta = a->texCoords ? a->texCoords[k].get() : nullptr;
        const QxTexCoords* tb = b->texCoords ? b->texCoords[k].get() : nullptr;
        if (!ta && !tb) {
            continue;
        }
        // A kind mapped on one side only counts as a disagreement. The length test comes before
        // the reads of corners 0 to 2 below.
        if (!ta || !tb || ta->identifier != tb->identifier || ta->getLength() < 3 ||
            tb->getLength() < 3) {
            return false;
        }
        const auto near = [](float p, float q) { return std::fabs(p - q) <= geometricTolerance; };
        // The shared edge runs the opposite way in the twin's face, so its ends are compared
        // crosswise. With i = 2 and j = 0, corner 2 is held against the twin's corner 1, and
        // corner 0 against its corner 0.
        if (!near(ta->getU()[i], tb->getU()[j1]) || !near(ta->getV()[i], tb->getV()[j1]) ||
            !near(ta->getU()[i1], tb->getU()[j]) || !near(ta->getV()[i1], tb->getV()[j])) {
            return false;
        }
    }
    return true;
}

// Whether the faces of e and of its twin share another edge too: merging
// such a pair would fold the quadrilateral onto itself.
bool sharesSecondEdge(const QxMeshEdge* e) {
    // The edge must have a twin. The walk begins behind e, so the edge under test does not count
    // as a second one.
    const QxMeshEdge* h = e->next;
    while (h != e) {
        if (h->twin && h->twin->face == e->twin->face) {
            return true;
        }
        h = h->next;
    }
    return false;
}

// The topology's link of either form of corner lists.
bool linkMeshFaces(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                   const std::vector<std::vector<std::int32_t>>& indexLists,
                   const std::vector<std::int32_t>& cornerCounts,
                   const std::vector<QxMeshFace*>& faces) {
    return buildMeshTopology(t, vertices, indexLists, cornerCounts, faces);
}

// Overload resolution picks between the two forms, so the template that builds the faces needs no
// knowledge of which container it was given.
bool linkMeshFaces(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                   const QxFlatFaceCorners& indexLists, const std::vector<std::int32_t>& cornerCounts,
                   const std::vector<QxMeshFace*>& faces) {
    return buildMeshTopologyFlat(t, vertices, indexLists, cornerCounts, faces);
}

} // namespace

// The base is default constructed and the records are built anew from exported lists, so the two
// meshes share none. What those lists carry is positions, corners, texture coordinates and
// materials. The box is taken over last, because the build starts by clearing the mesh.
QxSDivMesh::QxSDivMesh(const QxSDivMesh& other)
    : QxPolygonMesh(), textureKindCount(other.textureKindCount) {
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> materials;
    other.getVertexPositions(positions);
    other.copyTopologyAndData(indexLists, cornerCounts, texCoords, materials);
    build(positions, indexLists, cornerCounts, std::move(texCoords), materials);
    std::copy(std::begin(other.box_), std::end(other.box_), std::begin(box_));
}

// Makes all records first, then checks the corner lists, and only then links. The mesh has been
// cleared by the time a failure shows, so false does not mean that the old content is still there.
// Any container works whose elements have a size and an index operator.
template <typename FaceCorners>
bool QxSDivMesh::buildFaces(const std::vector<Qx3DPoint>& positions,
                            const FaceCorners& indexLists,
                            const std::vector<std::int32_t>& cornerCounts,
                            std::vector<QxSDivFaceTexCoords> faceTexCoords,
                            const std::vector<QxSDivFaceMaterial>& faceMaterials) {
    clear(); // face records free their texture arrays with them
    const std::size_t faceCount = cornerCounts.size();
    // Texture arrays may outnumber the faces, and the surplus is ignored; too few and none are
    // used. Materials are used only when their number matches exactly.
    const bool takeTexCoords = faceTexCoords.size() >= faceCount;
    const bool takeMaterials = faceMaterials.size() == faceCount;
    // One half-edge per corner; a count is not yet checked, so no more than
    // its index list holds is counted.
    std::size_t corners = 0;
    for (std::size_t i = 0; i < faceCount && i < indexLists.size(); ++i) {
        // A negative count adds nothing, and a count of 5 over a list of 3 adds 3, so bad input
        // cannot inflate the reservation. The loop also stops at the shorter of the two lists,
        // whose sizes are compared only later.
        corners += std::min(static_cast<std::size_t>(std::max(cornerCounts[i], 0)),
                            indexLists[i].size());
    }
    reserveRecords(positions.size(), corners, faceCount);
    // Filled with nulls so that a half-finished round can be cleaned up: deleting a null pointer
    // does nothing.
    std::vector<QxMeshFace*> faces(faceCount, nullptr);
    std::vector<QxMeshVertex*> vertices(positions.size(), nullptr);
    // Records not yet linked belong to no list: a heap that runs out before
    // the link deletes them here, so their pools can go.
    const auto dropUnlinked = [&] {
        for (QxMeshFace* f : faces)
            delete f;
        for (QxMeshVertex* v : vertices)
            delete v;
    };
    try {
        makeUnlinkedRecords(positions, cornerCounts, faceTexCoords, faceMaterials, takeTexCoords, takeMaterials,
                            faces, vertices);
    } catch (...) {
        dropUnlinked();
        throw;
    }
    // Checked here rather than left to the topology: on failure it deletes
    // only the faces it had already taken, which the caller cannot tell apart.
    bool valid = indexLists.size() == faceCount;
    for (std::size_t i = 0; valid && i < faceCount; ++i) {
        const std::int32_t count = cornerCounts[i];
        valid = count > 0 && static_cast<std::size_t>(count) <= indexLists[i].size();
        for (std::int32_t k = 0; valid && k < count; ++k) {
            const std::int32_t index = indexLists[i][k];
            valid = index >= 0 && static_cast<std::size_t>(index) < positions.size();
        }
    }
    if (!valid) {
        dropUnlinked();
        return false;
    }
    // The records pass to the topology with this call; neither vector is cleaned up here
    // afterwards.
    return linkMeshFaces(*this, vertices, indexLists, cornerCounts, faces);
}

// Both record vectors must already have their final size. Each record is stored there as soon as
// it exists, before its own arrays are allocated, so that the caller can delete whatever had been
// made when an exception is thrown. The texture arrays are moved out of the caller's vector.
void QxSDivMesh::makeUnlinkedRecords(const std::vector<Qx3DPoint>& positions,
                                     const std::vector<std::int32_t>& cornerCounts,
                                     std::vector<QxSDivFaceTexCoords>& faceTexCoords,
                                     const std::vector<QxSDivFaceMaterial>& faceMaterials, bool takeTexCoords,
                                     bool takeMaterials, std::vector<QxMeshFace*>& faces,
                                     std::vector<QxMeshVertex*>& vertices) {
    const std::size_t faceCount = faces.size();
    for (std::size_t i = 0; i < faceCount; ++i) {
        QxSDivFace* f = sdivFace(newFace());
        faces[i] = f;
        f->cornerCount = cornerCounts[i];
        if (takeTexCoords) {
            // A null entry is taken as it is and leaves the face without an array, whereas a face
            // for which no arrays were given gets one with a null slot per kind.
            f->texCoords = std::move(faceTexCoords[i]);
        } else if (textureKindCount > 0) {
            f->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(textureKindCount);
        }
        if (takeMaterials) {
            f->material = faceMaterials[i].material;
            f->texture = faceMaterials[i].texture;
        }
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        vertices[i] = newVertex();
        positionOf(vertices[i]) = positions[i];
    }
}

bool QxSDivMesh::build(const std::vector<Qx3DPoint>& positions,
                       const std::vector<std::vector<std::int32_t>>& indexLists,
                       const std::vector<std::int32_t>& cornerCounts,
                       std::vector<QxSDivFaceTexCoords> faceTexCoords,
                       const std::vector<QxSDivFaceMaterial>& faceMaterials) {
    // The texture arrays are owned by unique pointers and cannot be copied, so they are moved on.
    return buildFaces(positions, indexLists, cornerCounts, std::move(faceTexCoords), faceMaterials);
}

bool QxSDivMesh::buildFlat(const std::vector<Qx3DPoint>& positions,
                           const QxFlatFaceCorners& indexLists,
                           const std::vector<std::int32_t>& cornerCounts,
                           std::vector<QxSDivFaceTexCoords> faceTexCoords,
                           const std::vector<QxSDivFaceMaterial>& faceMaterials) {
    return buildFaces(positions, indexLists, cornerCounts, std::move(faceTexCoords), faceMaterials);
}

// Appends to the four vectors without clearing them. Each face adds one entry to each, in face
// list order, so vectors that start out equally long stay in step.
void QxSDivMesh::copyTopologyAndData(std::vector<std::vector<std::int32_t>>& indexLists,
                                     std::vector<std::int32_t>& cornerCounts,
                                     std::vector<QxSDivFaceTexCoords>& faceTexCoords,
                                     std::vector<QxSDivFaceMaterial>& faceMaterials) const {
    // Numbering the vertices uses their scratch, hence the cast; nothing else
    // of the mesh changes.
    auto& self = const_cast<QxSDivMesh&>(*this);
    std::vector<std::vector<std::int32_t>> corners;
    std::vector<std::int32_t> counts;
    // The loop below pairs these lists with the faces by position, so it depends on them being in
    // face list order.
    getMeshFaceIndices(self, corners, counts);
    std::size_t i = 0;
    for (const QxMeshFace* f = firstFace; f; f = f->next, ++i) {
        const QxSDivFace* face = sdivFace(f);
        indexLists.push_back(std::move(corners[i]));
        cornerCounts.push_back(counts[i]);
        QxSDivFaceTexCoords copy;
        if (face->texCoords && textureKindCount > 0) {
            copy = std::make_unique<std::unique_ptr<QxTexCoords>[]>(textureKindCount);
            for (std::int32_t k = 0; k < textureKindCount; ++k) {
                if (const QxTexCoords* t = face->texCoords[k].get()) {
                    copy[k] = std::make_unique<QxTexCoords>(*t, counts[i]);
                }
            }
        }
        // Pushed even when null, as leaving it out would shift the arrays of all later faces.
        faceTexCoords.push_back(std::move(copy));
        faceMaterials.push_back({face->material, face->texture});
    }
}

// Works in passes until one finds nothing to merge. In a pass an edge mark of 0 means not judged,
// 1 means keep and 2 means candidate. Edges between matching triangles become candidates, each
// triangle then gives up all but its longest, and the survivors are dissolved. A new quadrilateral
// is no triangle any more, so it takes no part in later passes.
void QxSDivMesh::mergeTrianglePairs(double angleDegrees, const std::vector<bool>* selection) {
    // Unit normals are compared by their dot product, the cosine of the angle between them. The
    // tolerance lets coplanar pairs pass at an angle of 0, where the strict comparison with 1
    // would reject them.
    const double threshold = std::cos(angleDegrees * 0.0174532925199433) - geometricTolerance;
    // The selection bits name faces by their position in the first pass;
    // merging deletes faces, so each face keeps its own bit from then on.
    std::unordered_set<const QxMeshFace*> selected;
    if (selection) {
        std::size_t i = 0;
        // Faces beyond the end of the selection count as not selected, and bits beyond the last
        // face are ignored.
        for (const QxMeshFace* f = firstFace; f && i < selection->size(); f = f->next, ++i) {
            if ((*selection)[i]) {
                selected.insert(f);
            }
        }
    }
    std::vector<QxMeshFace*> faces;
    std::vector<QxMeshEdge*> removedEdges;
    std::vector<QxMeshVertex*> freedVertices;
    // Every pass hangs a work record on every face: from one pool, whose
    // slots the next pass takes again.
    QxElementPool workPool = makeRecordPool<MergeFaceData>();
    workPool.reserve(static_cast<std::size_t>(faceCount));
    for (;;) {
        faces.clear();
        for (QxMeshFace* f = firstFace; f; f = f->next) {
            faces.push_back(f);
            auto d = makePooledRecord<MergeFaceData>(workPool);
            d->selected = selected.count(f) != 0;
            // Both the stored count and the real cycle must say three, because the corners are
            // read through fixed steps of the links and later through remainders by 3.
            if (sdivFace(f)->cornerCount == 3 && cycleLength(f) == 3) {
                const QxMeshEdge* e = f->edge;
                const Qx3DTriangle t(positionOf(e->origin), positionOf(e->next->origin),
                                     positionOf(e->next->next->origin));
                d->normal = t.getNormal().normalized();
                d->triangle = true;
            }
            f->scratch = std::move(d);
        }
        const auto record = [](const QxMeshFace* f) -> const MergeFaceData& {
            return static_cast<const MergeFaceData&>(*f->scratch);
        };

        for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
            e->mark = 0;
        }
        for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
            // A mark already set means the edge was judged together with its twin.
            if (e->mark != 0 || sdivEdge(e)->crease) {
                continue;
            }
            QxMeshEdge* t = e->twin;
            if (!t) {
                e->mark = 1;
                continue;
            }
            const MergeFaceData& da = record(e->face);
            const MergeFaceData& db = record(t->face);
            int mark = 1;
            // The walk around the face comes last, so it is made only for pairs that pass the
            // cheaper tests.
            if (da.triangle && db.triangle && da.selected == db.selected &&
                Qx3DPoint::dot(da.normal, db.normal) > threshold && !sharesSecondEdge(e)) {
                const QxSDivFace* a = sdivFace(e->face);
                const QxSDivFace* b = sdivFace(t->face);
                const bool sameMaterial = a->material == b->material && a->texture == b->texture;
                // Without texture kinds, material and texture decide alone; otherwise the
                // coordinates along the shared edge must agree as well.
                if (textureKindCount <= 0) {
                    mark = sameMaterial ? 2 : 1;
                } else if (sameMaterial && texturesAgree(a, b, cornerIndexOf(e), cornerIndexOf(t),
                                                         textureKindCount)) {
                    mark = 2;
                }
            }
            e->mark = mark;
            t->mark = mark;
        }
        std::vector<bool> isTriangle(faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            isTriangle[i] = record(faces[i]).triangle;
            // Only the triangle flag is still needed, so the work records go back before any face
            // is deleted and their slots are free for the next pass.
            faces[i]->scratch.reset();
        }

        // At most one candidate per triangle: the longest of its marked edges.
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (!isTriangle[i]) {
                continue;
            }
            QxMeshFace* f = faces[i];
            // With marked sides of length 3, 5 and 4, the 3 is taken first, the 5 replaces it and
            // the 4 is turned down. Turning an edge down changes its twin too, so the neighbour
            // loses that candidate as well. Once all faces are done no triangle has two candidates
            // and none can be merged twice; a triangle left without a partner gets another chance
            // in the next pass.
            QxMeshEdge* best = nullptr;
            double bestLength = -1.0;
            QxMeshEdge* e = f->edge;
            for (int k = 0; k < 3; ++k, e = e->next) {
                if (e->mark != 2) {
                    continue;
                }
                const double length =
                    (positionOf(e->next->origin) - positionOf(e->origin)).length();
                // The start value of -1 lets even an edge of length zero be taken, and among equal
                // lengths the first one stays.
                if (length > bestLength) {
                    if (best) {
                        best->mark = 1;
                        best->twin->mark = 1;
                    }
                    best = e;
                    bestLength = length;
                } else {
                    e->mark = 1;
                    e->twin->mark = 1;
                }
            }
        }

        // Deletion waits until the walk is over: the loop steps along the edge list, and the twin
        // could be the very next record.
        std::vector<QxMeshEdge*> deadEdges;
        std::vector<QxMeshFace*> deadFaces;
        for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
            if (e->mark != 2) {
                continue;
            }
            QxMeshEdge* t = e->twin;
            QxSDivFace* a = sdivFace(e->face);
            QxSDivFace* b = sdivFace(t->face);
            if (textureKindCount > 0 && a->texCoords) {
                // Corner positions are counted before the edge is dissolved, while both triangles
                // still have their own cycles.
                const int i = cornerIndexOf(e);
                const int j = cornerIndexOf(t);
                // If e runs A to B, with C opposite in its own face and D opposite in the twin's,
                // the merged face begins at C and goes C, A, D, B. The first pair therefore reads
                // C and A from e's face, the second D and B from the twin's. For i = 1 the first
                // pair is 0, 1.
                const int ia[2] = {(i + 2) % 3, i}; // corner before e's start, e's start
                const int ib[2] = {(j + 2) % 3, j}; // corner before t's start, t's start
                for (std::int32_t k = 0; k < textureKindCount; ++k) {
                    const QxTexCoords* ta = a->texCoords[k].get();
                    const QxTexCoords* tb = b->texCoords ? b->texCoords[k].get() : nullptr;
                    // The faces agreed on each kind before they became candidates, so a kind
                    // missing on one side is missing on both and the slot stays null.
                    if (!ta || !tb) {
                        continue;
                    }
                    auto quad = std::make_unique<QxTexCoords>(4);
                    quad->identifier = ta->identifier;
                    const float us[4] = {ta->getU()[ia[0]], ta->getU()[ia[1]], tb->getU()[ib[0]],
                                         tb->getU()[ib[1]]};
                    const float vs[4] = {ta->getV()[ia[0]], ta->getV()[ia[1]], tb->getV()[ib[0]],
                                         tb->getV()[ib[1]]};
                    std::copy(us, us + 4, quad->getU());
                    std::copy(vs, vs + 4, quad->getV());
                    a->texCoords[k] = std::move(quad);
                }
            }
            // Fetched before the links around e change. Making it the face's first edge puts C at
            // corner 0, where the new texture coordinates expect it.
            QxMeshEdge* before = e->prev;
            dissolveMeshEdge(removedEdges, freedVertices, e, a);
            a->edge = before;
            a->cornerCount = 4;
            // Keeps the loop from dissolving the same pair again when it reaches the twin.
            t->mark = 1;
            e->mark = 1;
            deadEdges.push_back(e);
            deadEdges.push_back(t);
            deadFaces.push_back(b);
        }
        // Records leave their list before they are deleted, so that no list link is left pointing
        // at freed memory.
        for (QxMeshEdge* e : deadEdges) {
            unlinkEdge(e);
            delete e;
        }
        for (QxMeshFace* f : deadFaces) {
            unlinkFace(f);
            delete f; // its texture entries go with it
        }
        for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
            e->mark = 0;
        }
        // A pass that goes on has removed at least one face, so the passes come to an end. The
        // marks are back at 0 by then.
        if (deadEdges.empty()) {
            return;
        }
    }
}

// Gives one offset per vertex in vertex list order and moves nothing, so each result rests on the
// unmoved positions of its neighbours, whatever the order of the walk.
void QxSDivMesh::computeSmoothingOffsets(std::vector<Qx3DPoint>& offsets) const {
    offsets.clear();
    offsets.reserve(static_cast<std::size_t>(vertexCount));
    std::vector<QxMeshFace*> faces;
    std::vector<QxMeshEdge*> ring;
    std::vector<QxMeshVertex*> corners;
    for (const QxMeshVertex* cv = firstVertex; cv; cv = cv->next) {
        auto* v = const_cast<QxMeshVertex*>(cv); // the ring walks take mutable records
        const Qx3DPoint& p = positionOf(v);
        faces.clear();
        collectFaceRing(faces, v);
        // Also keeps the division by the number of faces below from dividing by zero.
        if (faces.empty()) {
            offsets.emplace_back(0.0, 0.0, 0.0); // an unused vertex stays put
            continue;
        }
        Qx3DPoint faceSum;
        for (QxMeshFace* f : faces) {
            corners.clear();
            collectFaceVertices(corners, f);
            Qx3DPoint c;
            for (QxMeshVertex* q : corners) {
                c += positionOf(q);
            }
            // Each face enters with the average of its corners, so a face with many corners weighs
            // no more than a triangle.
            faceSum += c * (1.0 / static_cast<double>(corners.size()));
        }
        const double n = static_cast<double>(faces.size());
        const Qx3DPoint faceAverage = faceSum * (1.0 / n);

        collectVertexRing(ring, v);
        Qx3DPoint farSum;
        Qx3DPoint borderSum;
        bool border = false;
        for (QxMeshEdge* e : ring) {
            // Ring edges may run towards v or away from it, so the end that is not v is taken.
            const Qx3DPoint& far = positionOf(e->origin == v ? e->next->origin : e->origin);
            farSum += far;
            if (!e->twin) {
                border = true;
                borderSum += far;
            }
        }
        // On a border only the neighbours along open edges count, so inner ones do not pull the
        // outline inwards. The factor 0.5 averages the two open edges of a plain border vertex. In
        // both cases r holds p plus a neighbour average and so counts as two points in the weights
        // below.
        const Qx3DPoint r =
            border ? p + borderSum * 0.5 : p + farSum * (1.0 / static_cast<double>(ring.size()));
        // The weights are those of a Catmull-Clark vertex point: n - 3 for p, 2 for r and 1 for
        // the face average, n in total. Below three faces p's own share is held at 0 and the
        // divisor at 3, so the weights still add up to one.
        const Qx3DPoint s =
            (p * std::max(n - 3.0, 0.0) + r + faceAverage) * (1.0 / std::max(n, 3.0));
        // Only half the way is taken. A vertex raised by 1 in a flat grid of squares has n = 4, r
        // = 1 and a face average of 0.25 in height, so s is 2.25 / 4 = 0.5625 and the offset is
        // -0.21875.
        offsets.push_back((s - p) * 0.5);
    }
}
