#pragma once
// The refined surface of a subdivision-surface figure: the control mesh after
// one Catmull-Clark step (quads only), each quad carrying six square float
// grids (positions x, y, z and normals nx, ny, nz) that further levels refine
// in place of the topology. The figure rebuilds it from scratch after every
// change: build, refine L - 1 times, rebuildFaceArray, computeNormals (L > 0),
// through buildLevels. The figure's level-0 cache without mirror keeps no
// vertex, edge or face records, only the grids and a table of face data:
// nothing reads the records at that level before a displacement, which
// makes them again.
//
// Grid layout (read by the drawer and the triangle accessors): a points per
// side, grid k of a face stored row-major, G[r][c] = grid[k][r * a + c] with r,
// c in 0..a-1. Corner j of the face (the origin of its j-th edge from
// face->edge) lies at G[0][0], G[0][a-1], G[a-1][a-1], G[a-1][0] for
// j = 0, 1, 2, 3; side 0 runs along row 0 (column increasing), side 1 down
// column a-1, side 2 along row a-1 (column decreasing), side 3 up column 0.
// Normals point to the side from which the corners run counter-clockwise.
// Neighbouring faces agree bit for bit on shared sides and corners.
//
// The refinement passes are parallel loops (QxParallelFor: pieces that idle
// threads steal, or a plain loop for a small surface); each
// iteration writes only its own element's slots of storage sized before the
// loop, and every sum is formed in a fixed order, so the cache is
// bit-identical whatever the thread count.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxElementPool.h"
#include "geometry/QxMeshTopology.h"
#include "geometry/QxUninitialisedVector.h"
#include "geometry/QxVectors.h"
#include "subdivision/QxPointDisplacementCall.h"
#include "subdivision/QxSDivCacheFaceTable.h"
#include "subdivision/QxSDivCacheTexCoords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QxMaterial;
class QxSDivSurfaceFigure;
struct QxSDivSplitPlan;
class QxTexture;

struct QxSDivCacheVertex : QxMeshVertex {
    bool cusp = false;       // keeps its position at every level
    std::int32_t number = 0; // position in the vertex list
};

// Edges of the cache are QxSDivEdge records (crease flag equal on both twins,
// false on boundary half-edges); `mark` holds the edge's list position.

struct QxSDivCacheFace : QxMeshFace {
    QxSDivCacheTexCoords texCoords; // textureKindCount entries (4 corners each) or null
    QxMaterial* material = nullptr; // not owned; null means the figure's material
    QxTexture* texture = nullptr;   // not owned; null means none
    // Six planes of a * a floats each: x, y, z, nx, ny, nz. Points into the
    // cache's storage of the current level; not owned.
    float* grids = nullptr;
    std::int32_t number = 0; // position in the face list
};

// Read-only view of one face's grids; valid until the cache is rebuilt.
struct QxSDivCacheFaceGrids {
    enum Grid { X = 0, Y = 1, Z = 2, NX = 3, NY = 4, NZ = 5 };

    int a = 0;                 // points per side; 0 for a face number out of range
    const float* grid[6] = {}; // row-major a * a floats each
    const std::unique_ptr<QxTexCoords>* texCoords = nullptr; // the face's own array (may be null)
    QxMaterial* material = nullptr;
    QxTexture* texture = nullptr;

    // Row-major index of the point of side k (0..3) at distance m from
    // corner k, in a grid of a points per side.
    static constexpr int sidePoint(int a, int k, int m) {
        switch (k & 3) {
        case 0:
            return m;
        case 1:
            return m * a + (a - 1);
        case 2:
            return (a - 1) * a + (a - 1 - m);
        default:
            return (a - 1 - m) * a;
        }
    }
    // Row and column of the cell beside segment j (0..a-2) of side k.
    struct Cell {
        int r = 0;
        int c = 0;
    };
    static constexpr Cell sideCell(int a, int k, int j) {
        switch (k & 3) {
        case 0:
            return {0, j};
        case 1:
            return {j, a - 2};
        case 2:
            return {a - 2, a - 2 - j};
        default:
            return {a - 2 - j, 0};
        }
    }

    const float* row(int k, int r) const { return grid[k] + static_cast<std::ptrdiff_t>(r) * a; }
    float at(int k, int r, int c) const { return grid[k][static_cast<std::ptrdiff_t>(r) * a + c]; }
};

// One numbered triangle of the refined surface.
struct QxSDivSubdividedTriangle {
    Qx3DPoint positions[3];
    Qx3DVector normals[3];
    // The cell's rectangle in its face's parameters: u0, u1 (along side 0
    // from corner 0 to corner 1), v0, v1 (from corner 0 towards corner 3).
    float parameters[4] = {};
    const std::unique_ptr<QxTexCoords>* texCoords = nullptr; // the face's array (may be null)
    QxMaterial* material = nullptr;
    QxTexture* texture = nullptr;
};

class QxSDivSurfaceCache : public QxMeshTopology {
public:
    // A cache whose size could pass this is never built (the level reaches
    // 10 through the exported interface).
    static constexpr std::size_t maxCacheBytes = std::size_t{4} << 30;

    explicit QxSDivSurfaceCache(int textureKindCount = 7);
    ~QxSDivSurfaceCache() override;

    QxMeshVertex* newVertex() override;
    QxMeshEdge* newEdge() override;
    QxMeshFace* newFace() override;

    // Frees every face's texture coordinates and the grids, then the elements.
    void clear() override;

    // Discards the previous contents and makes the a = 2 grids of the control
    // mesh (mirrored with its reflection when `mirror`): one Catmull-Clark step
    // when `smooth`, else the flat split into quads with level-0 normals.
    // Always true.
    bool build(const QxSDivSurfaceMesh& control, bool mirror, const Qx3DPoint& mirrorPoint,
               const Qx3DVector& mirrorDirection, bool connectRim, bool smooth);
    // The same grids from a mesh that is already the quad mesh of a step (the
    // copy the build makes, after subdivide or splitFaces); its texture
    // coordinates are taken. Leaves the cache empty when a face is no quad.
    void buildFromQuads(QxSDivMesh& quads, bool smooth);
    // The surface at `levels`: build (smooth for levels > 0), refine
    // levels - 1 times, rebuildFaceArray, computeNormals (levels > 0).
    // Without `keepRecords`, level 0 without mirror is made straight into
    // the grids and the face table, without records (see hasRecords); the
    // grids, faces and triangles read the same either way.
    void buildLevels(const QxSDivSurfaceMesh& control, bool mirror, const Qx3DPoint& mirrorPoint,
                     const Qx3DVector& mirrorDirection, bool connectRim, int levels,
                     bool keepRecords);
    // Whether the faces have vertex, edge and face records (refine,
    // computeNormals and displaceForRendering work on them; faceArray lists
    // them). False for a surface built without them, and for an empty cache.
    bool hasRecords() const { return faceTable_.size() == 0; }
    // One further level (a -> 2a - 1); nothing without faces.
    void refine();
    // Refills the face numbering from the face list.
    void rebuildFaceArray();
    // Fills the normal grids after the last level (not for level 0).
    void computeNormals();
    // Displaces the grids for a render of the figure whose cache this is:
    // by each face's bump texture when it is marked for displacement
    // (amplitude strength x 0.05 x the largest extent of the figure's
    // drawing box) and by `call` at every point a face displaces, with the
    // face's material (else the figure's); shared side points and corners
    // stay together. Then recomputes the normals. The cache no longer equals
    // the plain refinement until the figure's next updateSubdivision. A
    // cache without records is first built again with them, from the
    // figure. The caller holds the views' drawing lock.
    void displaceForRendering(const QxSDivSurfaceFigure& figure, QxPointDisplacementCall call);

    int textureKindCount() const { return textureKindCount_; }
    int pointsPerSide() const { return a_; }
    int cellsPerFace() const { return cellsPerFace_; }
    // The number of faces: the face array's length, or the face table's
    // without records (the topology's own count is QxMeshTopology::faceCount,
    // hidden by this name).
    int faceCount() const {
        return static_cast<int>(hasRecords() ? faceArray_.size() : faceTable_.size());
    }
    // The face records in number order; empty without records.
    const std::vector<QxSDivCacheFace*>& faceArray() const { return faceArray_; }
    // Face `face`'s partial material and texture-coordinate array (may be
    // null); a null pair and null for a face number out of range.
    QxSDivFaceMaterial faceMaterial(int face) const;
    const std::unique_ptr<QxTexCoords>* faceTexCoords(int face) const;

    // Face `face` of the face array; a = 0 and null grids when out of range.
    QxSDivCacheFaceGrids getFaceGrids(int face) const;
    // 2 * faces * cellsPerFace triangles: t lies in cell t / 2 of face
    // (t / 2) / cellsPerFace; even t = (G[r][s], G[r][s+1], G[r+1][s]), odd t =
    // (G[r+1][s+1], G[r+1][s], G[r][s+1]). False, `out` untouched, for t out of
    // range.
    bool getSubdividedTriangle(std::int64_t t, QxSDivSubdividedTriangle& out) const;
    std::int64_t subdividedTriangleCount() const;

    // Bytes a cache of the control mesh at `level` (0..10) needs, estimated
    // before building (grids of the last two levels, records, work data);
    // nullopt when it overflows or exceeds the limit.
    static std::optional<std::size_t> estimateCacheBytes(const QxSDivSurfaceMesh& control,
                                                         bool mirror, int level);
    static std::optional<std::size_t> estimateCacheBytes(const QxSDivSurfaceMesh& control,
                                                         bool mirror, int level, std::size_t limit);
    // Bytes held now (grids and records), for statistics.
    std::size_t memoryBytes() const;

    // Test seam: called with the size before each large allocation of a build
    // or a refinement; a probe may throw std::bad_alloc to stand for a failed
    // allocation. Null (none) in the program.
    using AllocationProbe = void (*)(std::size_t bytes);
    static void setAllocationProbe(AllocationProbe probe);

private:
    struct LevelWork; // per-level side storage of refine

    static QxSDivCacheVertex* cacheVertex(QxMeshVertex* v) {
        return static_cast<QxSDivCacheVertex*>(v);
    }
    static QxSDivCacheFace* cacheFace(QxMeshFace* f) { return static_cast<QxSDivCacheFace*>(f); }
    static const QxSDivCacheFace* cacheFace(const QxMeshFace* f) {
        return static_cast<const QxSDivCacheFace*>(f);
    }
    std::size_t faceFloats() const { return 6 * static_cast<std::size_t>(a_) * a_; }
    // Face `number`'s grids in storage_.
    float* gridsOf(std::size_t number) const { return storage_.get() + faceFloats() * number; }
    // Small loops run on the calling thread: a team costs more than they do
    // (the results are the same either way). A unit of weight takes about
    // 6 ns, so the bound is a loop of about a millisecond, well above a team's
    // start and barrier on a busy machine.
    bool worthParallel(std::int64_t iterations) const {
        return iterations * (static_cast<std::int64_t>(a_) * a_ + 8) >= 131072;
    }
    // Grid index of corner k in a 2 x 2 grid: G[0][0], G[0][1], G[1][1], G[1][0].
    static constexpr int cornerIndex2[4] = {0, 1, 3, 2};
    // The level-0 normals of a 2 x 2 grid whose positions are set (corner 2's
    // product left unnormalised in centreProduct, x, y, z).
    static void flatCornerNormals(float* g, double* centreProduct);
    // Points every face at its grids in storage_ (a_ must be set).
    void placeGrids();
    // Runs the allocation probe, if any, for an allocation of `bytes`.
    static void probeAllocation(std::size_t bytes);

    // Build: the level-0 quads made straight from the control mesh, in the
    // order and with the values the copy and split give (when `smooth`, the
    // level-1 quads the copy and a Catmull-Clark step give: the same
    // records, other points and texture coordinates); false, nothing made,
    // for a mesh this path does not take (broken links, a corner count other
    // than the cycle length, texture coordinates shorter than the face, no
    // face for a step). Without `records` (not with `smooth`), the grids and
    // the face table only (makeSplitSurface).
    bool buildSplitControl(const QxSDivSurfaceMesh& control, bool records, bool smooth);
    void makeSplitSurface(const QxSDivSplitPlan& plan);
    // Its steps once the control mesh is numbered: the quads (each corner's
    // first edge into `firstEdges`), the vertices (their points into
    // `positions`), the edges, then the links between them.
    void makeSplitFaces(const QxSDivSplitPlan& plan, std::vector<std::int32_t>& firstEdges);
    void makeSplitVertices(const QxSDivSplitPlan& plan, std::vector<const Qx3DPoint*>& positions);
    void makeSplitEdges(const QxSDivSplitPlan& plan);
    void linkSplitRecords(const QxSDivSplitPlan& plan);
    // The face edges, sides and a = 2 grids once the records are linked
    // (quadRuns: see FlatNormalWork).
    void finishQuadRecords(const std::vector<std::int32_t>& firstEdges,
                           const std::vector<const Qx3DPoint*>& positions, bool smooth,
                           const std::vector<std::size_t>* quadRuns = nullptr);
    // Level-0 normals in the making: each face's centre product (x, y, z)
    // and a flag per vertex that is some face's centre. `quadRuns`, when
    // set, says that the faces are the split-control quads: those of control
    // face i are [quadRuns[i], quadRuns[i + 1]), in corner order, sharing one
    // centre.
    struct FlatNormalWork {
        std::unique_ptr<double[]> centreProducts;
        std::unique_ptr<std::uint8_t[]> isCentre;
        const std::vector<std::size_t>* quadRuns = nullptr;
    };
    // Build: each face's first edge (firstEdges, edge numbers), its place in
    // storage_ and its first grids, with the flat corner normals when `flat`
    // (level 0); then computeFlatNormals averages the centres' normals.
    void initialiseFaceGrids(const std::vector<std::int32_t>& firstEdges,
                             const std::vector<const Qx3DPoint*>& positions, FlatNormalWork* flat);
    void computeFlatNormals(const FlatNormalWork& work);

    // Refinement passes, in order.
    void computeFacePointsAndSums(LevelWork& w); // face points, side and line sums
    void computeVertexPoints(LevelWork& w);
    void computeEdgeInteriorPoints(LevelWork& w);
    void computeEdgePoints(LevelWork& w);
    void computeInteriorPoints(LevelWork& w);
    void assembleFaceGrids(LevelWork& w);

    // Normals: grid products per face, then side and corner combination.
    void accumulateNormals(std::vector<float>& sideSums, std::vector<float>& cornerProducts);

    // Every vertex's ring (collectVertexRing) in one array, so that the
    // passes of one buildLevels walk each ring once: made by the first
    // vertex-point pass that runs on the calling thread, read by the later
    // passes, dropped at the end of buildLevels and by a clear.
    void collectRings();
    // Vertex i's ring: from the array when made, else walked into `scratch`.
    std::span<QxMeshEdge* const> ringOf(std::size_t i, std::vector<QxMeshEdge*>& scratch) const;

    void releaseFaceData();
    // Ends every record on all threads and gives the pools' storage back in
    // one piece, when the element arrays hold exactly the lists' records (as
    // from a build to the next clear) and the pools nothing else; false,
    // nothing done, otherwise. The lists are then empty.
    bool dropRecordsInBulk();

    int textureKindCount_ = 7;
    int a_ = 0;
    int cellsPerFace_ = 0;
    std::vector<QxSDivCacheFace*> faceArray_;
    // Element arrays in list order and each edge's side in its face, fixed
    // from build to the next clear (the levels change no topology).
    std::vector<QxSDivCacheFace*> faces_;
    std::vector<QxSDivEdge*> edges_;
    std::vector<QxSDivCacheVertex*> vertices_;
    std::vector<std::uint8_t> edgeSides_;
    std::vector<QxMeshEdge*> ringEdges_;
    std::vector<std::size_t> ringStarts_; // per vertex and one past; empty without rings
    QxLargeArray<float> storage_; // every face's grids at the current level, by number
    QxSDivCacheFaceTable faceTable_; // face data of a cache without records
    std::size_t storageFloats_ = 0;
    // Chunked storage of the records (a build makes millions of them).
    QxElementPool vertexPool_ = makeRecordPool<QxSDivCacheVertex>();
    QxElementPool edgePool_ = makeRecordPool<QxSDivEdge>();
    QxElementPool facePool_ = makeRecordPool<QxSDivCacheFace>();
};
