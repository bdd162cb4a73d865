#pragma once
// Uniform grid over the render scene for every ray that is not a primary ray.
// Primitives are filed by index: triangles into exactly the cells their plane
// and barycentric ranges reach, anything else into the cells of its box. A ray,
// given as a segment O + t * S (t in 0..1), walks the cells it meets in order and
// is handed each candidate once; the caller tests the candidates itself.
//
// Items and nodes come from a monotonic arena owned by the grid and released
// with it; exhaustion throws std::bad_alloc. Filling is single-threaded; once
// filled, any number of threads may walk the grid at once.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxVoxelItem.h"
#include "render/accel/QxVoxelTraversal.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

// The grid box (max x, y, z, min x, y, z, single precision) and the resolution
// for a scene box (same order, double) holding `primitiveCount` primitives:
// about eight nearly cubic cells per primitive over the box grown by 1/100 of its
// largest extent. An empty scene keeps the box as given with one cell.
struct QxVoxelGridSize {
    float box[6] = {};
    std::int32_t nx = 1;
    std::int32_t ny = 1;
    std::int32_t nz = 1;
};
QxVoxelGridSize computeVoxelGridSize(const double sceneBox[6], std::size_t primitiveCount);

class QxVoxelGrid {
public:
    // Components within this (single-precision) threshold of zero count as
    // parallel to their axis.
    static constexpr double parallelThreshold = static_cast<double>(0.00005f);

    // box: max x, y, z, then min x, y, z. A zero resolution gives no cells.
    QxVoxelGrid(const float box[6], std::int32_t nx, std::int32_t ny, std::int32_t nz);
    explicit QxVoxelGrid(const QxVoxelGridSize& size);
    virtual ~QxVoxelGrid() = default;
    QxVoxelGrid(const QxVoxelGrid&) = delete;
    QxVoxelGrid& operator=(const QxVoxelGrid&) = delete;

    // Files `index` into every cell its box (max x, y, z, min x, y, z; world,
    // single precision) covers. Always true.
    bool addItem(const float box[6], std::int32_t index);
    // Files a triangle (vertices as 9 doubles, plane a, b, c, d) into the cells
    // its plane and barycentric ranges reach. False, nothing filed, when
    // |a| + |b| + |c| <= 5e-8.
    bool addTriangle(const double vertices[9], const double plane[4], std::int32_t index);

    // Sets up a nearest-hit walk along O + t * S. `octant`: 8 or more when the
    // caller found some component parallel to its axis (a general walk);
    // otherwise the class (bit 0, 1, 2 for a falling x, y, z) is taken from S.
    // False (and no walk) when the segment misses the grid or is not finite.
    bool collectCellsAlongRay(const Qx3DPoint& segment, const Qx3DPoint& origin,
                              std::uint8_t octant, QxVoxelTraversal& walk) const;
    // The same for shadow and light segments: the class is computed here, the
    // margins are tighter and the walk is never bounded.
    bool collectCellsAlongSegment(const Qx3DPoint& segment, const Qx3DPoint& origin,
                                  QxVoxelTraversal& walk) const;
    // The next candidate's primitive index; false when the walk is over.
    bool nextCandidate(QxVoxelTraversal& walk, std::int32_t& index) const;
    // Gives the walk's scratch back; also done by the walk's destructor.
    static void freeTraversal(QxVoxelTraversal& walk) { walk.release(); }

    std::int32_t getNx() const { return nx; }
    std::int32_t getNy() const { return ny; }
    std::int32_t getNz() const { return nz; }
    std::size_t getItemCount() const { return itemCount; }
    // The records of cell (ix, iy, iz), newest first.
    std::vector<std::int32_t> getCellIndices(std::int32_t ix, std::int32_t iy,
                                             std::int32_t iz) const;

private:
    friend class QxVoxelWalkRoutines;

    bool setUpWalk(const Qx3DPoint& segment, const Qx3DPoint& origin, std::uint8_t octant,
                   bool rayWalk, QxVoxelTraversal& walk) const;
    QxVoxelItem* makeItem(const float normalisedBox[6], std::int32_t index);
    void link(std::int64_t cell, const QxVoxelItem* item);
    // Normalised cell range lo <= i < hi per axis of a normalised box.
    void cellRange(const float normalisedBox[6], std::int32_t lo[3], std::int32_t hi[3]) const;

    std::pmr::monotonic_buffer_resource arena{4096};
    std::size_t itemCount = 0;
    std::pmr::vector<QxVoxelCellNode*> cells{&arena};
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    std::int32_t nz = 0;
    std::int64_t strideZ = 0;
    double gridMax[3] = {};
    double gridMin[3] = {};
    double extent[3] = {};
    double inverseExtent[3] = {};
    double cellSize[3] = {};
    double inverseCellSize[3] = {};
};
