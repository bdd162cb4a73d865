#pragma once
// One ray's walk through the voxel grid: a value on the caller's stack. Its
// visited list is scratch of the calling thread (reserved for 100 records, one
// list per nesting level, so a walk started inside another walk's candidate test
// keeps its own), so a walk allocates nothing once its thread has warmed up.
// The grid sets the walk up (QxVoxelGrid::collectCellsAlongRay / ...Segment)
// and hands out its candidates (QxVoxelGrid::nextCandidate).

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxVoxelItem.h"

#include <cstdint>
#include <vector>

class QxVoxelGrid;

class QxVoxelTraversal {
public:
    QxVoxelTraversal() = default;
    ~QxVoxelTraversal() { release(); }
    QxVoxelTraversal(const QxVoxelTraversal&) = delete;
    QxVoxelTraversal& operator=(const QxVoxelTraversal&) = delete;

    // The nearest-hit search bounds a ray walk by its best hit so far, as a
    // fraction of the segment; the walk then stops at the first face beyond it.
    void setHitBound(double t) {
        hitBound = t;
        bounded = true;
    }
    bool isActive() const { return visited != nullptr; }
    // 0..7: bit 0, 1, 2 for a falling x, y, z; 8 when some component of the
    // segment is parallel to its axis.
    std::uint8_t getOctantClass() const { return octant; }
    // The cell the walk is in.
    std::int32_t getCell(int axis) const { return cell[axis]; }
    // Cells this walk has been in so far, its first cell included; 0 when no
    // walk was set up. Reset when a walk is set up.
    std::uint32_t getCellsEntered() const { return cellsEntered; }
    // Running total of the cells entered by the finished walks of the calling
    // thread (a walk adds its count when it ends or is set up again); for
    // statistics of walks the caller cannot see, such as a nearest-hit search.
    static std::uint64_t cellsEnteredOnThisThread();

private:
    friend class QxVoxelGrid;
    friend class QxVoxelWalkRoutines;

    using StepRoutine = bool (*)(QxVoxelTraversal&);
    using AcceptRoutine = bool (*)(const QxVoxelTraversal&, const QxVoxelItem&);

    void acquire();
    void release();

    std::vector<const QxVoxelItem*>* visited = nullptr;
    const QxVoxelGrid* grid = nullptr;
    StepRoutine step = nullptr;
    AcceptRoutine accept = nullptr;
    double origin[3] = {};
    double segment[3] = {};
    // The clipped part of the segment in cells per axis (signed).
    double cellSpan[3] = {};
    std::int32_t cell[3] = {};
    std::int64_t flatIndex = 0;
    const QxVoxelCellNode* node = nullptr;
    // Segment parameter at the grid's min face, and the parameter span of the
    // grid's extent, per axis.
    double t0[3] = {};
    double span[3] = {};
    std::int32_t lastCell[3] = {};
    double tDelta[3] = {};
    bool rising[3] = {};
    bool parallel[3] = {};
    std::uint8_t octant = 0;
    std::uint32_t cellsEntered = 0;
    // Distance to the next cell face per axis, relative to the current position.
    double tMax[3] = {};
    // Accept-test line coefficients of the octant classes.
    double bY = 0.0, aY = 0.0, bZ = 0.0, aZ = 0.0, x0 = 0.0, x1 = 0.0;
    bool bounded = false;
    double hitBound = 0.0;
};
