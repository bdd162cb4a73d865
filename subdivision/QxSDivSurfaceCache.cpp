/*
 * Manages the lifetime of a refined surface and answers queries about it by face or triangle
 * number. buildLevels is the way in: it clears, builds, refines and numbers the faces, after which
 * the read methods use faceArray_ or, for a surface made without records, faceTable_. Both forms
 * keep their floats in storage_ and share a_ and cellsPerFace_, so callers see the same views
 * either way. The pointers handed out lead into the cache's own data and die with the next clear
 * or rebuild.
 */
#include "subdivision/QxSDivSurfaceCache.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <atomic>

namespace {

// One probe for the whole process, shared by every cache; atomic because it may be set while
// another thread builds.
std::atomic<QxSDivSurfaceCache::AllocationProbe> allocationProbe{nullptr};

} // namespace

void QxSDivSurfaceCache::setAllocationProbe(AllocationProbe probe) {
    allocationProbe.store(probe);
}

void QxSDivSurfaceCache::probeAllocation(std::size_t bytes) {
    // Loaded once into a local, so a probe reset to null between the test and the call cannot lead
    // to a null call.
    if (const AllocationProbe probe = allocationProbe.load()) {
        probe(bytes);
    }
}

QxSDivSurfaceCache::QxSDivSurfaceCache(int textureKindCount)
    : textureKindCount_(textureKindCount) {}

QxSDivSurfaceCache::~QxSDivSurfaceCache() {
    faceArray_.clear();
    dropRecordsInBulk();
    releaseFaceData();
    QxMeshTopology::clear();
}

// Records live in the cache's pools; `delete` in the topology's clear gives
// a slot back, and the destructor clears before the pools go.
QxMeshVertex* QxSDivSurfaceCache::newVertex() {
    return makePooledRecord<QxSDivCacheVertex>(vertexPool_).release();
}

QxMeshEdge* QxSDivSurfaceCache::newEdge() {
    return makePooledRecord<QxSDivEdge>(edgePool_).release();
}

QxMeshFace* QxSDivSurfaceCache::newFace() {
    return makePooledRecord<QxSDivCacheFace>(facePool_).release();
}

void QxSDivSurfaceCache::clear() {
    // When the bulk drop refuses, the next calls do the work record by record: releaseFaceData
    // still reads the records through faces_, so it must come before the topology deletes them.
    dropRecordsInBulk();
    releaseFaceData();
    faceTable_.clear();
    faceArray_.clear();
    QxMeshTopology::clear();
    // Reset after the drops, whose worthParallel calls weigh each face by a_.
    a_ = 0;
    cellsPerFace_ = 0;
}

bool QxSDivSurfaceCache::dropRecordsInBulk() {
    const auto faceTotal = static_cast<std::int64_t>(faces_.size());
    const auto edgeTotal = static_cast<std::int64_t>(edges_.size());
    const auto vertexTotal = static_cast<std::int64_t>(vertices_.size());
    // Array sizes, list counts and live pool slots must all agree. A record that is in a list but
    // not in the arrays would otherwise lose its slot without its destructor having run.
    if (faceTotal != QxMeshTopology::faceCount || edgeTotal != QxMeshTopology::edgeCount ||
        vertexTotal != QxMeshTopology::vertexCount ||
        facePool_.liveSlots() != faces_.size() || edgePool_.liveSlots() != edges_.size() ||
        vertexPool_.liveSlots() != vertices_.size())
        return false;
    // Destructors only: the slots go back with their pools' storage below.
    QxParallelFor::each(faceTotal, worthParallel(faceTotal), [this](std::int64_t i) {
        faces_[static_cast<std::size_t>(i)]->~QxSDivCacheFace();
    });
    QxParallelFor::each(
        edgeTotal, edgeTotal >= QxParallelWork::kCheapItems,
        [this](std::int64_t i) { edges_[static_cast<std::size_t>(i)]->~QxSDivEdge(); });
    QxParallelFor::each(
        vertexTotal, vertexTotal >= QxParallelWork::kCheapItems,
        [this](std::int64_t i) { vertices_[static_cast<std::size_t>(i)]->~QxSDivCacheVertex(); });
    facePool_.discardEnded(faces_.size());
    edgePool_.discardEnded(edges_.size());
    vertexPool_.discardEnded(vertices_.size());
    // The list ends and counts go to zero so that the topology's own clear finds nothing to delete
    // a second time.
    firstVertex = lastVertex = nullptr;
    firstEdge = lastEdge = nullptr;
    firstFace = lastFace = nullptr;
    QxMeshTopology::vertexCount = QxMeshTopology::edgeCount = QxMeshTopology::faceCount = 0;
    // Emptied because the pointers now lead to ended records, which releaseFaceData would
    // otherwise touch.
    faces_.clear();
    edges_.clear();
    vertices_.clear();
    return true;
}

void QxSDivSurfaceCache::rebuildFaceArray() {
    // After a build faces_ holds the list in order: copy it rather than walk
    // millions of records.
    if (faces_.size() == static_cast<std::size_t>(QxMeshTopology::faceCount)) {
        faceArray_.assign(faces_.begin(), faces_.end());
        return;
    }
    faceArray_.clear();
    faceArray_.reserve(static_cast<std::size_t>(QxMeshTopology::faceCount));
    for (QxMeshFace* f = firstFace; f; f = f->next)
        faceArray_.push_back(cacheFace(f));
}

void QxSDivSurfaceCache::buildLevels(const QxSDivSurfaceMesh& control, bool mirror,
                                     const Qx3DPoint& mirrorPoint,
                                     const Qx3DVector& mirrorDirection, bool connectRim,
                                     int levels, bool keepRecords) {
    // A refusal by buildSplitControl makes nothing, so control falls through to the build with
    // records.
    if (!keepRecords && !mirror && levels <= 0) {
        clear();
        if (buildSplitControl(control, false, false))
            return;
    }
    // The build itself makes level 1, so the loop starts at 1: levels = 3 refines twice and a_
    // goes 2, 3, 5.
    build(control, mirror, mirrorPoint, mirrorDirection, connectRim, levels > 0);
    for (int i = 1; i < levels; ++i)
        refine();
    rebuildFaceArray();
    // At level 0 the build has already stored the flat normals.
    if (levels > 0)
        computeNormals();
    ringEdges_ = {};
    ringStarts_ = {};
}

QxSDivFaceMaterial QxSDivSurfaceCache::faceMaterial(int face) const {
    if (face < 0 || face >= faceCount())
        return {};
    const auto at = static_cast<std::size_t>(face);
    if (!hasRecords())
        return faceTable_.material(at);
    return {faceArray_[at]->material, faceArray_[at]->texture};
}

const std::unique_ptr<QxTexCoords>* QxSDivSurfaceCache::faceTexCoords(int face) const {
    if (face < 0 || face >= faceCount())
        return nullptr;
    const auto at = static_cast<std::size_t>(face);
    return hasRecords() ? faceArray_[at]->texCoords.get() : faceTable_.texCoords(at);
}

QxSDivCacheFaceGrids QxSDivSurfaceCache::getFaceGrids(int face) const {
    QxSDivCacheFaceGrids out;
    if (face < 0 || face >= faceCount())
        return out;
    // Floats in one plane, the step from one grid to the next: with a_ = 3 it is 9, so NX (grid 3)
    // starts at float 27.
    const std::size_t plane = static_cast<std::size_t>(a_) * static_cast<std::size_t>(a_);
    if (!hasRecords()) {
        const auto at = static_cast<std::size_t>(face);
        if (!storage_)
            return out;
        out.a = a_;
        const float* grids = gridsOf(at);
        for (int k = 0; k < 6; ++k)
            out.grid[k] = grids + plane * static_cast<std::size_t>(k);
        out.texCoords = faceTable_.texCoords(at);
        const QxSDivFaceMaterial material = faceTable_.material(at);
        out.material = material.material;
        out.texture = material.texture;
        return out;
    }
    const QxSDivCacheFace* f = faceArray_[static_cast<std::size_t>(face)];
    // Returns with out.a still 0, which getSubdividedTriangle takes as a failure.
    if (!f->grids)
        return out;
    out.a = a_;
    for (int k = 0; k < 6; ++k)
        out.grid[k] = f->grids + plane * static_cast<std::size_t>(k);
    out.texCoords = f->texCoords.get();
    out.material = f->material;
    out.texture = f->texture;
    return out;
}

std::int64_t QxSDivSurfaceCache::subdividedTriangleCount() const {
    // Widened before multiplying, so the product is formed in 64 bits.
    return 2 * static_cast<std::int64_t>(faceCount()) * cellsPerFace_;
}

bool QxSDivSurfaceCache::getSubdividedTriangle(std::int64_t t,
                                               QxSDivSubdividedTriangle& out) const {
    // Without faces or cells the count is 0 and every t stops here, before the divisions by
    // cellsPerFace_ and a_ - 1.
    if (t < 0 || t >= subdividedTriangleCount() || a_ < 2)
        return false;
    const std::int64_t q = t / 2;
    const QxSDivCacheFaceGrids g = getFaceGrids(static_cast<int>(q / cellsPerFace_));
    if (g.a != a_)
        return false;
    // With a_ = 3 and 4 cells per face, t = 13 gives q = 6, face 1, cell 2, so r = 1 and s = 0;
    // being odd, it takes the points (2,1), (2,0), (1,1).
    const int cell = static_cast<int>(q % cellsPerFace_);
    const int r = cell / (a_ - 1);
    const int s = cell % (a_ - 1);
    int rows[3];
    int cols[3];
    // The two halves share the diagonal from (r, s + 1) to (r + 1, s) and are listed so that both
    // wind the same way.
    if (t % 2 == 0) {
        rows[0] = r, cols[0] = s;
        rows[1] = r, cols[1] = s + 1;
        rows[2] = r + 1, cols[2] = s;
    } else {
        rows[0] = r + 1, cols[0] = s + 1;
        rows[1] = r + 1, cols[1] = s;
        rows[2] = r, cols[2] = s + 1;
    }
    using G = QxSDivCacheFaceGrids;
    for (int k = 0; k < 3; ++k) {
        out.positions[k] = Qx3DPoint(g.at(G::X, rows[k], cols[k]), g.at(G::Y, rows[k], cols[k]),
                                     g.at(G::Z, rows[k], cols[k]));
        out.normals[k] = Qx3DVector(g.at(G::NX, rows[k], cols[k]), g.at(G::NY, rows[k], cols[k]),
                                    g.at(G::NZ, rows[k], cols[k]));
    }
    // The rectangle is that of the whole cell, equal for both of its triangles: r = 1, s = 0 with
    // a_ = 3 gives u 0 to 0.5 and v 0.5 to 1.
    const float cells = static_cast<float>(a_ - 1);
    out.parameters[0] = static_cast<float>(s) / cells;
    out.parameters[1] = static_cast<float>(s + 1) / cells;
    out.parameters[2] = static_cast<float>(r) / cells;
    out.parameters[3] = static_cast<float>(r + 1) / cells;
    out.texCoords = g.texCoords;
    out.material = g.material;
    out.texture = g.texture;
    return true;
}
