/*
 * Sorts boxes and triangles into a uniform grid of cells, then walks a ray or segment through it
 * to find the items whose boxes it meets. Adding stores one item and links it into the chain of
 * each cell it covers. Setting up a walk fills a QxVoxelTraversal with a start cell and its step
 * and accept routines, and nextCandidate then drains one cell's chain after another. Every box
 * holds its three maxima first, then its three minima; item boxes are normalised so the grid spans
 * 0 to 1 per axis. Walks keep raw pointers into the grid, which must outlive them.
 */
#include "render/accel/QxVoxelGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A direction component no larger than this counts as parallel to the grid faces, which avoids
// dividing by it. It also serves as slack around the grid and at the start of the segment.
constexpr double threshold = QxVoxelGrid::parallelThreshold;
// Both limits are rounded to float first and then widened, so they differ slightly from the same
// literals written as doubles.
constexpr double upperLimit = static_cast<double>(1.00005f);
constexpr double lowerLimit = static_cast<double>(0.99995f);
// Widening of a triangle's normalised box, and of the barycentric tests.
constexpr float triangleWidening = 5e-05f;
// Compared with the sum of the plane normal's absolute components, before the normal is scaled to
// unit length.
constexpr double degenerateNormal = 5e-08;
// Stands in for an infinite distance on parallel axes: large enough to lose to ordinary distances
// when step picks the nearest face, yet finite, so arithmetic on it makes no NaN.
constexpr double parallelSpan = 1e9;

// Truncates to a cell count of at least 1. The negated comparison also catches NaN, which
// computeVoxelGridSize gets from 0/0 when the scene box is a single point.
std::int32_t countFrom(double value) {
    if (!(value >= 1.0)) {
        return 1;
    }
    // Far beyond any grid that fits in memory; keeps the conversion defined.
    return static_cast<std::int32_t>(std::min(value, 1e6));
}

// Turns a cell coordinate into an index from 0 to n - 1. NaN and negatives give 0, and the range
// is checked while still a double, so the cast can't overflow.
std::int32_t clampCell(double value, std::int32_t n) {
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= static_cast<double>(n - 1)) {
        return n - 1;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

// Aims for about eight cells per primitive, shaped so that cells come out roughly cubic. An empty
// scene keeps its box unpadded and the counts QxVoxelGridSize starts with.
QxVoxelGridSize computeVoxelGridSize(const double sceneBox[6], std::size_t primitiveCount) {
    QxVoxelGridSize size;
    if (primitiveCount == 0) {
        for (int k = 0; k < 6; ++k) {
            size.box[k] = static_cast<float>(sceneBox[k]);
        }
        return size;
    }
    const double ex = sceneBox[0] - sceneBox[3];
    const double ey = sceneBox[1] - sceneBox[4];
    const double ez = sceneBox[2] - sceneBox[5];
    // Padding each side by 1% of the longest edge gives a flat scene some thickness, so the ratios
    // below aren't zero and the grid's extents can be inverted.
    const double m = std::max({ex, ey, ez}) / 100.0;
    for (int k = 0; k < 3; ++k) {
        size.box[k] = static_cast<float>(sceneBox[k] + m);
        size.box[k + 3] = static_cast<float>(sceneBox[k + 3] - m);
    }
    const double bigX = ex + 2 * m, bigY = ey + 2 * m, bigZ = ez + 2 * m;
    const double rY = bigY / bigX, rZ = bigZ / bigX;
    // Solves n * (n * rY) * (n * rZ) = 8 * count for the x resolution. With 1000 primitives in a
    // cube, both ratios are 1 and n is about 20, giving about 8000 cells.
    const double n = std::cbrt(8.0 * static_cast<double>(primitiveCount) / (rY * rZ));
    size.nx = countFrom(n);
    size.ny = countFrom(n * rY);
    size.nz = countFrom(n * rZ);
    return size;
}

QxVoxelGrid::QxVoxelGrid(const float box[6], std::int32_t cx, std::int32_t cy, std::int32_t cz)
    : nx(cx), ny(cy), nz(cz) {
    strideZ = static_cast<std::int64_t>(nx) * ny;
    const std::int64_t count = strideZ * nz;
    // With no cells allocated, the vector stays empty and setUpWalk refuses every walk.
    if (count > 0) {
        cells.assign(static_cast<std::size_t>(count), nullptr);
    }
    const std::uint32_t resolution[3] = {static_cast<std::uint32_t>(nx),
                                         static_cast<std::uint32_t>(ny),
                                         static_cast<std::uint32_t>(nz)};
    for (int k = 0; k < 3; ++k) {
        gridMax[k] = box[k];
        gridMin[k] = box[k + 3];
        extent[k] = gridMax[k] - gridMin[k];
        inverseExtent[k] = 1.0 / extent[k];
        cellSize[k] = extent[k] / static_cast<double>(resolution[k]);
        inverseCellSize[k] = 1.0 / cellSize[k];
    }
}

QxVoxelGrid::QxVoxelGrid(const QxVoxelGridSize& size)
    : QxVoxelGrid(size.box, size.nx, size.ny, size.nz) {}

// Items come from the arena and aren't freed one by one. itemCount rises even for an item that
// ends up in no cell.
QxVoxelItem* QxVoxelGrid::makeItem(const float normalisedBox[6], std::int32_t index) {
    std::pmr::polymorphic_allocator<QxVoxelItem> allocator(&arena);
    QxVoxelItem* item = allocator.allocate(1);
    allocator.construct(item);
    std::copy(normalisedBox, normalisedBox + 6, item->box);
    item->index = index;
    ++itemCount;
    return item;
}

// Prepends to the cell's chain, so the latest item comes first. The cell number isn't checked
// here; callers pass only numbers from ranges cut to the grid.
void QxVoxelGrid::link(std::int64_t cell, const QxVoxelItem* item) {
    std::pmr::polymorphic_allocator<QxVoxelCellNode> allocator(&arena);
    QxVoxelCellNode* node = allocator.allocate(1);
    allocator.construct(node);
    node->item = item;
    node->next = cells[static_cast<std::size_t>(cell)];
    cells[static_cast<std::size_t>(cell)] = node;
}

// Gives a half-open range of cells per axis, cut to the grid. With n = 10 and a box from 0.25 to
// 0.5, lo is 2 and hi is floor(5) + 1 = 6, so cell 5, touched only at its face, is included. A box
// wholly outside gets lo equal to hi, which is empty.
void QxVoxelGrid::cellRange(const float normalisedBox[6], std::int32_t lo[3],
                            std::int32_t hi[3]) const {
    const std::int32_t n[3] = {nx, ny, nz};
    for (int k = 0; k < 3; ++k) {
        const float fn = static_cast<float>(static_cast<std::uint32_t>(n[k]));
        const float low = std::floor(fn * normalisedBox[k + 3]);
        const float high = std::floor(fn * normalisedBox[k]) + 1.0f;
        // NaN boxes (damaged geometry) cover nothing.
        lo[k] = low > 0.0f ? (low < fn ? static_cast<std::int32_t>(low) : n[k]) : 0;
        hi[k] = high < fn ? (high > 0.0f ? static_cast<std::int32_t>(high) : 0) : n[k];
        // Comparisons with NaN are false, so without this reset the lines above would give 0 to n
        // and the box would cover the whole axis.
        if (std::isnan(low) || std::isnan(high)) {
            lo[k] = hi[k] = 0;
        }
    }
}

// Links the item into every cell its box overlaps. A box outside the grid still makes an item and
// returns true, but no walk can reach it.
bool QxVoxelGrid::addItem(const float box[6], std::int32_t index) {
    float normalised[6];
    for (int k = 0; k < 6; ++k) {
        const int axis = k % 3;
        normalised[k] =
            static_cast<float>((static_cast<double>(box[k]) - gridMin[axis]) * inverseExtent[axis]);
    }
    std::int32_t lo[3], hi[3];
    cellRange(normalised, lo, hi);
    const QxVoxelItem* item = makeItem(normalised, index);
    for (std::int32_t iz = lo[2]; iz < hi[2]; ++iz) {
        for (std::int32_t iy = lo[1]; iy < hi[1]; ++iy) {
            for (std::int32_t ix = lo[0]; ix < hi[0]; ++ix) {
                link(iz * strideZ + static_cast<std::int64_t>(iy) * nx + ix, item);
            }
        }
    }
    return true;
}

// Links the triangle only into cells that pass a plane and barycentric test, which is tighter than
// using its whole box. Returns false, storing nothing, when the plane's normal is nearly zero.
bool QxVoxelGrid::addTriangle(const double vertices[9], const double plane[4], std::int32_t index) {
    const Qx3DPoint v0 = Qx3DPoint::fromArray(vertices);
    const Qx3DPoint v1 = Qx3DPoint::fromArray(vertices + 3);
    const Qx3DPoint v2 = Qx3DPoint::fromArray(vertices + 6);
    float normalised[6];
    for (int k = 0; k < 3; ++k) {
        const double a = vertices[k], b = vertices[k + 3], c = vertices[k + 6];
        const double high = std::max({a, b, c}), low = std::min({a, b, c});
        // Widening gives an axis-aligned triangle a box with some thickness and lets one lying on
        // a cell face reach the cells on both sides.
        normalised[k] =
            static_cast<float>((high - gridMin[k]) * inverseExtent[k]) + triangleWidening;
        normalised[k + 3] =
            static_cast<float>((low - gridMin[k]) * inverseExtent[k]) - triangleWidening;
    }
    std::int32_t lo[3], hi[3];
    cellRange(normalised, lo, hi);
    if (std::fabs(plane[0]) + std::fabs(plane[1]) + std::fabs(plane[2]) <= degenerateNormal) {
        return false;
    }
    Qx3DPoint normal(plane[0], plane[1], plane[2]);
    normal.normalize();
    const Qx3DPoint e1 = v1 - v0, e2 = v2 - v0;
    // Projection plane: the two axes other than the normal's dominant one.
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    int pu = 0, pv = 1;
    if (ax > ay && ax > az) {
        pu = 1;
        pv = 2;
    } else if (ay > az) {
        pu = 2;
        pv = 0;
    }
    auto coord = [](const Qx3DPoint& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); };
    // For a plane that matches the vertices, this is the cross product's component along the
    // dropped axis. Dropping the dominant axis makes it the largest of the three, which keeps the
    // divisions by it stable.
    const double det = coord(e1, pu) * coord(e2, pv) - coord(e1, pv) * coord(e2, pu);
    // h, s, t at a lattice point; all three are affine in position.
    struct Values {
        double h, s, t;
    };
    // h is the signed distance from the plane through v0. The point is then projected onto that
    // plane and written as s * e1 + t * e2 by Cramer's rule, so s and t are the weights of v1 and
    // v2, and 1 - s - t is that of v0.
    auto evaluate = [&](const Qx3DPoint& q) {
        const Qx3DPoint d = q - v0;
        const double h = Qx3DPoint::dot(normal, d);
        const Qx3DPoint p = d - normal * h;
        const double s = (coord(p, pu) * coord(e2, pv) - coord(p, pv) * coord(e2, pu)) / det;
        const double t = (coord(e1, pu) * coord(p, pv) - coord(e1, pv) * coord(p, pu)) / det;
        return Values{h, s, t};
    };
    // The lowest corner of the cell range. Since the values are affine, this point and one step
    // along each axis are enough to derive every other lattice point without evaluating it.
    const Qx3DPoint q0(gridMin[0] + lo[0] * cellSize[0], gridMin[1] + lo[1] * cellSize[1],
                       gridMin[2] + lo[2] * cellSize[2]);
    const Values base = evaluate(q0);
    const Values stepX = evaluate(q0 + Qx3DPoint(cellSize[0], 0, 0));
    const Values stepY = evaluate(q0 + Qx3DPoint(0, cellSize[1], 0));
    const Values stepZ = evaluate(q0 + Qx3DPoint(0, 0, cellSize[2]));
    const Values dx{stepX.h - base.h, stepX.s - base.s, stepX.t - base.t};
    const Values dy{stepY.h - base.h, stepY.s - base.s, stepY.t - base.t};
    const Values dz{stepZ.h - base.h, stepZ.s - base.s, stepZ.t - base.t};

    std::vector<std::int64_t> accepted;
    if (lo[0] < hi[0] && lo[1] < hi[1] && lo[2] < hi[2]) {
        // Lattice points outnumber cells by one per axis: a range of 2 x 1 x 1 cells has 3 x 2 x 2
        // = 12 points. Storing them lets neighbouring cells share corners.
        const std::int32_t px = hi[0] - lo[0] + 1, py = hi[1] - lo[1] + 1, pz = hi[2] - lo[2] + 1;
        const std::size_t points = static_cast<std::size_t>(px) * py * pz;
        std::vector<double> hs(points), ss(points), ts(points);
        for (std::int32_t k = 0; k < pz; ++k) {
            for (std::int32_t j = 0; j < py; ++j) {
                for (std::int32_t i = 0; i < px; ++i) {
                    const std::size_t at = (static_cast<std::size_t>(k) * py + j) * px + i;
                    hs[at] = base.h + i * dx.h + j * dy.h + k * dz.h;
                    ss[at] = base.s + i * dx.s + j * dy.s + k * dz.s;
                    ts[at] = base.t + i * dx.t + j * dy.t + k * dz.t;
                }
            }
        }
        for (std::int32_t k = 0; k + 1 < pz; ++k) {
            for (std::int32_t j = 0; j + 1 < py; ++j) {
                for (std::int32_t i = 0; i + 1 < px; ++i) {
                    double minH = std::numeric_limits<double>::infinity(), maxH = -minH;
                    double minS = minH, maxS = -minH, minT = minH, maxT = -minH;
                    double minR = minH, maxR = -minH;
                    // Bit 0 of the corner number moves along x, bit 1 along y and bit 2 along z.
                    for (int corner = 0; corner < 8; ++corner) {
                        const std::size_t at = (static_cast<std::size_t>(k + (corner >> 2)) * py +
                                                j + ((corner >> 1) & 1)) *
                                                   px +
                                               i + (corner & 1);
                        const double r = 1.0 - ss[at] - ts[at];
                        minH = std::min(minH, hs[at]);
                        maxH = std::max(maxH, hs[at]);
                        minS = std::min(minS, ss[at]);
                        maxS = std::max(maxS, ss[at]);
                        minT = std::min(minT, ts[at]);
                        maxT = std::max(maxT, ts[at]);
                        minR = std::min(minR, r);
                        maxR = std::max(maxR, r);
                    }
                    // An affine value takes its extremes over a cell at the corners, so a cell is
                    // dropped only when all of it lies on one side of the plane or outside one
                    // weight's 0 to 1 range. The upper limits matter: corners with (s, t) of (1.2,
                    // 0.1) and (1.5, -0.6) have r of -0.3 and 0.1, which pass every lower limit,
                    // yet minS = 1.2 rejects them. Some accepted cells may still miss the
                    // triangle.
                    if (minH <= 0.0 && 0.0 <= maxH && maxS >= 0.0 && maxT >= 0.0 && maxR >= 0.0 &&
                        minS <= 1.0 && minT <= 1.0 && minR <= 1.0) {
                        accepted.push_back((lo[2] + k) * strideZ +
                                           static_cast<std::int64_t>(lo[1] + j) * nx + lo[0] + i);
                    }
                }
            }
        }
    }
    // The item is made even when no cell was accepted; it is then counted but unreachable.
    const QxVoxelItem* item = makeItem(normalised, index);
    for (const std::int64_t cell : accepted) {
        link(cell, item);
    }
    return true;
}

// Lists a cell's items newest first. Coordinates outside the grid give an empty list.
std::vector<std::int32_t> QxVoxelGrid::getCellIndices(std::int32_t ix, std::int32_t iy,
                                                      std::int32_t iz) const {
    std::vector<std::int32_t> indices;
    if (ix < 0 || iy < 0 || iz < 0 || ix >= nx || iy >= ny || iz >= nz) {
        return indices;
    }
    for (const QxVoxelCellNode* node = cells[static_cast<std::size_t>(
             iz * strideZ + static_cast<std::int64_t>(iy) * nx + ix)];
         node != nullptr; node = node->next) {
        indices.push_back(node->item->index);
    }
    return indices;
}

// The step and accept routines of the walks, chosen once per walk.
class QxVoxelWalkRoutines {
public:
    static const QxVoxelCellNode* head(const QxVoxelTraversal& w) {
        return w.grid->cells[static_cast<std::size_t>(w.flatIndex)];
    }

    // Moves to the neighbour across the nearest face, or returns false and leaves the walk
    // unchanged. tMax holds the distance to the next face on each axis, measured from the last
    // crossing as a fraction of the clipped walk. On a tie the higher axis wins.
    template <bool RayWalk> static bool step(QxVoxelTraversal& w) {
        const double* m = w.tMax;
        const int axis = (m[1] > m[0] && m[2] > m[0]) ? 0 : (m[2] > m[1] ? 1 : 2);
        // A parallel axis never steps: every other axis lies farther, so the
        // walk has no further cell.
        if (w.parallel[axis]) {
            return false;
        }
        const QxVoxelGrid& g = *w.grid;
        const bool up = w.rising[axis];
        const std::int32_t i = w.cell[axis];
        // lastCell is clamped to the grid, so stopping there also keeps flatIndex in range.
        // Reaching it on the chosen axis ends the walk, whatever the other axes have left.
        if (up ? i >= w.lastCell[axis] : i <= w.lastCell[axis]) {
            return false;
        }
        // Ends the walk when the face to cross lies beyond the known hit. With the grid starting
        // at 0, unit cells, origin 0, segment 10 and hitBound 0.35, the hit is at 3.5; from cell 3
        // the next face is at 4, so the walk stops.
        if (RayWalk && w.bounded) {
            const double face = g.gridMin[axis] + (up ? i + 1 : i) * g.cellSize[axis];
            const double hit = w.origin[axis] + w.hitBound * w.segment[axis];
            if (up ? face > hit : face < hit) {
                return false;
            }
        }
        const std::int64_t stride = axis == 0 ? 1 : (axis == 1 ? g.nx : g.strideZ);
        w.cell[axis] += up ? 1 : -1;
        w.flatIndex += up ? stride : -stride;
        const double crossed = m[axis];
        // Distances restart at the crossing: tMax of {0.2, 0.5, 0.3} steps along x and leaves 0.3
        // and 0.1 on y and z, while x gets a full tDelta.
        for (int k = 0; k < 3; ++k) {
            if (k != axis && !w.parallel[k]) {
                w.tMax[k] -= crossed;
            }
        }
        w.tMax[axis] = w.tDelta[axis];
        w.node = head(w);
        ++w.cellsEntered;
        return true;
    }

    // Slab test for a vector with no parallel component, measured along normalised x, negated when
    // x falls so that it still grows along the walk. The octant's bits pick which box side is
    // entered first on each axis, so no signs are tested at run time. aY, bY, aZ and bZ convert y
    // and z into this measure.
    template <std::uint8_t Octant>
    static bool acceptOctant(const QxVoxelTraversal& w, const QxVoxelItem& item) {
        const float* b = item.box;
        const double minX = (Octant & 1) ? -double(b[0]) : double(b[3]);
        const double maxX = (Octant & 1) ? -double(b[3]) : double(b[0]);
        const double yLow = (Octant & 2) ? b[1] : b[4];
        const double yHigh = (Octant & 2) ? b[4] : b[1];
        const double zLow = (Octant & 4) ? b[2] : b[5];
        const double zHigh = (Octant & 4) ? b[5] : b[2];
        const double loY = w.aY * yLow + w.bY;
        if (loY > maxX) {
            return false;
        }
        const double hiY = w.aY * yHigh + w.bY;
        if (hiY < minX) {
            return false;
        }
        double lo = std::max(minX, loY);
        const double hiZ = w.aZ * zHigh + w.bZ;
        if (lo > hiZ) {
            return false;
        }
        const double hi = std::min({maxX, hiY, hiZ});
        lo = std::max(lo, w.aZ * zLow + w.bZ);
        // The box's interval must also meet the segment's own, x0 to x1. Touching exactly at x1
        // counts only for octant 0.
        if (Octant == 0) {
            return hi >= lo && hi >= w.x0 && lo <= w.x1;
        }
        return hi >= lo && hi >= w.x0 && lo < w.x1;
    }

    // Slab test in fractions of the segment, used when a component is parallel or the caller asked
    // for the general routine. A parallel axis sets no interval; there the origin must simply lie
    // between the box's sides.
    static bool acceptGeneral(const QxVoxelTraversal& w, const QxVoxelItem& item) {
        const QxVoxelGrid& g = *w.grid;
        double lo = -std::numeric_limits<double>::infinity();
        double hi = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k) {
            const double low = item.box[k + 3], high = item.box[k];
            if (w.parallel[k]) {
                const double at = (w.origin[k] - g.gridMin[k]) * g.inverseExtent[k];
                if (at < low || at > high) {
                    return false;
                }
                continue;
            }
            double a = w.t0[k] + w.span[k] * low;
            double c = w.t0[k] + w.span[k] * high;
            // The span is negative on a falling axis, so the box's high side is entered first.
            if (!w.rising[k]) {
                std::swap(a, c);
            }
            lo = std::max(lo, a);
            hi = std::min(hi, c);
            if (lo > hi) {
                return false;
            }
        }
        return hi >= lo && hi > threshold && lo < upperLimit;
    }
};

namespace {

using AcceptRoutine = bool (*)(const QxVoxelTraversal&, const QxVoxelItem&);
// Indexed by octant: bit k is set when component k is negative, so the order of entries must
// match.
constexpr AcceptRoutine octantAccept[8] = {
    &QxVoxelWalkRoutines::acceptOctant<0>, &QxVoxelWalkRoutines::acceptOctant<1>,
    &QxVoxelWalkRoutines::acceptOctant<2>, &QxVoxelWalkRoutines::acceptOctant<3>,
    &QxVoxelWalkRoutines::acceptOctant<4>, &QxVoxelWalkRoutines::acceptOctant<5>,
    &QxVoxelWalkRoutines::acceptOctant<6>, &QxVoxelWalkRoutines::acceptOctant<7>};

bool isFinite(const Qx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// An octant of 8 or more forces the general accept routine; a lower one is worked out again from
// the vector. As with a segment, the walk covers only the vector's length.
bool QxVoxelGrid::collectCellsAlongRay(const Qx3DPoint& segment, const Qx3DPoint& origin,
                                       std::uint8_t octant, QxVoxelTraversal& walk) const {
    return setUpWalk(segment, origin, octant, true, walk);
}

bool QxVoxelGrid::collectCellsAlongSegment(const Qx3DPoint& segment, const Qx3DPoint& origin,
                                           QxVoxelTraversal& walk) const {
    const double s[3] = {segment.x, segment.y, segment.z};
    std::uint8_t octant = 0;
    for (int k = 0; k < 3; ++k) {
        if (s[k] < -threshold) {
            octant = static_cast<std::uint8_t>(octant | (1u << k));
        } else if (!(s[k] > threshold)) {
            // Any value of 8 or more means general, so bits added by later axes do no harm: (-1,
            // 0, -1) goes through 1 and 8 to 12.
            octant = 8;
        }
    }
    return setUpWalk(segment, origin, octant, false, walk);
}

// Clips the line to the grid, finds the first and last cells and prepares the values step and
// accept rely on. Returns false if the line misses the grid, the input isn't finite or there are
// no cells.
bool QxVoxelGrid::setUpWalk(const Qx3DPoint& segmentVector, const Qx3DPoint& originPoint,
                            std::uint8_t octant, bool rayWalk, QxVoxelTraversal& walk) const {
    walk.release();
    walk.cellsEntered = 0;
    if (cells.empty() || !isFinite(segmentVector) || !isFinite(originPoint)) {
        return false;
    }
    const double s[3] = {segmentVector.x, segmentVector.y, segmentVector.z};
    const double o[3] = {originPoint.x, originPoint.y, originPoint.z};
    // An octant class is taken from the vector's signs; a component within the
    // threshold makes the walk a general one whatever the caller passed.
    if (octant < 8) {
        octant = 0;
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(s[k]) > threshold)) {
                octant = 8;
                break;
            }
            octant = static_cast<std::uint8_t>(octant | (s[k] < 0.0 ? 1u << k : 0u));
        }
    }
    const bool general = octant >= 8;
    const double margin = rayWalk ? 1e-5 : 1e-6;
    double tEnter = -std::numeric_limits<double>::infinity();
    double tExit = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        walk.origin[k] = o[k];
        walk.segment[k] = s[k];
        const bool parallel = general && !(std::fabs(s[k]) > threshold);
        walk.parallel[k] = parallel;
        walk.rising[k] = s[k] > 0.0;
        if (parallel) {
            // The line never moves along this axis, so an origin outside the grid here means it
            // misses altogether.
            if (o[k] < gridMin[k] - threshold || o[k] > gridMax[k] + threshold) {
                return false;
            }
            walk.t0[k] = 0.0;
            walk.span[k] = 0.0;
            // If all three axes are parallel, these finite limits are later cut to 0 and 1. A zero
            // vector therefore visits just the origin's cell and accepts boxes containing that
            // point.
            tEnter = std::max(tEnter, -parallelSpan);
            tExit = std::min(tExit, parallelSpan);
            continue;
        }
        // The line reaches normalised coordinate q on this axis at t0 + span * q. acceptGeneral
        // relies on this, and span is negative on a falling axis.
        walk.t0[k] = (gridMin[k] - o[k]) / s[k];
        walk.span[k] = extent[k] / s[k];
        const double a = walk.t0[k], b = walk.t0[k] + walk.span[k];
        tEnter = std::max(tEnter, walk.rising[k] ? a : b);
        tExit = std::min(tExit, walk.rising[k] ? b : a);
    }
    // Pulls both ends inside the grid so that the first and last cells aren't picked right on an
    // outer face. Doing this before the cut to 0 and 1 leaves a segment that lies well within the
    // grid at full length.
    tEnter += margin;
    tExit -= margin;
    if (!(tExit >= tEnter) || tExit < -threshold || tEnter > lowerLimit) {
        return false;
    }
    tExit = std::min(tExit, 1.0);
    tEnter = std::max(tEnter, 0.0);

    const std::int32_t n[3] = {nx, ny, nz};
    for (int k = 0; k < 3; ++k) {
        // Start position in cells, with its fraction. With the grid starting at 0, unit cells,
        // origin 0.25 and segment 4 wholly inside, p is 0.25, the last cell is 4, tDelta is 0.25
        // and tMax is 0.75 * 0.25 = 0.1875, just where the line reaches 1.
        const double p = (o[k] + tEnter * s[k] - gridMin[k]) * inverseCellSize[k];
        walk.cell[k] = clampCell(std::trunc(p), n[k]);
        if (walk.parallel[k]) {
            walk.cellSpan[k] = 0.0;
            walk.lastCell[k] = walk.cell[k];
            walk.tDelta[k] = parallelSpan;
            walk.tMax[k] = parallelSpan;
            continue;
        }
        const double span = s[k] * (tExit - tEnter) * inverseCellSize[k];
        walk.cellSpan[k] = span;
        double last = p + span;
        if (!rayWalk) {
            // Keeps a segment that ends on a face out of the cell beyond: rising to 4.0 gives
            // 3.99999 and cell 3, while falling to 3.0 stays in cell 3 despite small rounding
            // errors.
            last += walk.rising[k] ? -1e-5 : 1e-5;
        }
        walk.lastCell[k] = clampCell(std::trunc(last), n[k]);
        const double i = walk.cell[k];
        walk.tDelta[k] = 1.0 / std::fabs(span);
        walk.tMax[k] = (walk.rising[k] ? (i + 1.0 - p) : (p - i)) * walk.tDelta[k];
    }
    walk.flatIndex =
        walk.cell[2] * strideZ + static_cast<std::int64_t>(walk.cell[1]) * nx + walk.cell[0];
    walk.grid = this;
    walk.node = cells[static_cast<std::size_t>(walk.flatIndex)];
    walk.octant = octant;
    // Each walk starts without a hit limit; step looks at hitBound only once bounded is set, and
    // only in a ray walk.
    walk.bounded = false;
    walk.hitBound = 0.0;
    walk.cellsEntered = 1;
    if (!general) {
        // Converts fractions of the segment into the x measure of acceptOctant. With a unit grid
        // at 0, origin 0 and segment (2, 1, 1), f and aY are 2 and bY is 0, so y from 0.25 to 0.5
        // becomes 0.5 to 1, the x values the line has there. x0 and x1 are 0 and 2.
        const double f = (walk.rising[0] ? s[0] : -s[0]) * inverseExtent[0];
        walk.bY = (walk.t0[1] - walk.t0[0]) * f;
        walk.aY = (extent[1] / s[1]) * f;
        walk.bZ = (walk.t0[2] - walk.t0[0]) * f;
        walk.aZ = (extent[2] / s[2]) * f;
        walk.x0 = -walk.t0[0] * f;
        walk.x1 = (1.0 - walk.t0[0]) * f;
        walk.accept = octantAccept[octant & 7];
    } else {
        walk.accept = &QxVoxelWalkRoutines::acceptGeneral;
    }
    walk.step = rayWalk ? &QxVoxelWalkRoutines::step<true> : &QxVoxelWalkRoutines::step<false>;
    // Comes after every failing return, so only a walk that is fully set up acquires anything.
    walk.acquire();
    return true;
}

// Returns items cell by cell along the walk, in chain order within a cell, so they aren't sorted
// by distance. A candidate has only passed the box test. When the walk ends, index is left
// untouched.
bool QxVoxelGrid::nextCandidate(QxVoxelTraversal& walk, std::int32_t& index) const {
    if (walk.visited == nullptr) {
        return false;
    }
    for (;;) {
        while (walk.node != nullptr) {
            const QxVoxelItem* item = walk.node->item;
            // Advanced before the item is tested, so the next call resumes after the item returned
            // here.
            walk.node = walk.node->next;
            const auto& visited = *walk.visited;
            // An item can be linked into many cells but is returned once. The comparison is by
            // item, so two items sharing an index both come back. Rejected items aren't recorded;
            // they are tested again in later cells, with the same result.
            if (std::find(visited.begin(), visited.end(), item) != visited.end()) {
                continue;
            }
            if (walk.accept(walk, *item)) {
                walk.visited->push_back(item);
                index = item->index;
                return true;
            }
        }
        if (!walk.step(walk)) {
            return false;
        }
    }
}
