#include "figures/metafield/QxMetaSurface.h"

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaPolygonTable.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <new>

namespace {

constexpr double smallestVoxel = 5e-05;
// The walk's marker for "no step taken".
constexpr double noStepValue = 9999999999.0;
// Cell indices stay far inside the 32-bit range, so that neighbour steps and
// edge keys never overflow.
constexpr double cellIndexLimit = 1 << 28;

int toCellIndex(double v) {
    if (!(v > -cellIndexLimit)) {
        return -static_cast<int>(cellIndexLimit);
    }
    if (!(v < cellIndexLimit)) {
        return static_cast<int>(cellIndexLimit);
    }
    return static_cast<int>(v);
}

// A pending step of the march: the crossed face of a visited cell.
struct FaceEntry {
    std::array<int, 3> cell;
    std::array<const QxMetaSample*, 4> samples;
    int face;
    std::array<float, 3> origin; // of the neighbour across the face
};

std::int32_t wrapKey(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

} // namespace

int QxMetaSurface::tableExponent(const std::array<double, 6>& box,
                                 const std::array<double, 3>& reciprocal) {
    std::array<double, 3> n{};
    for (std::size_t a = 0; a < 3; ++a) {
        const double cells = std::trunc(std::ceil(box[a] - box[a + 3]) * reciprocal[a]);
        // Computed in double: a huge or invalid extent must not reach an integer conversion.
        n[a] =
            cells >= 0.0 ? std::min(cells, double(std::numeric_limits<std::int32_t>::max())) : 0.0;
    }
    const double s = std::min(2.0 * (n[0] * n[1] + n[1] * n[2] + n[2] * n[0]),
                              double(std::numeric_limits<std::uint32_t>::max()));
    const auto surfaceCells = static_cast<std::uint32_t>(s);
    const double e = std::ceil(std::log2(std::cbrt(double(surfaceCells)) + 1.0));
    return static_cast<int>(std::clamp(e, 2.0, 7.0));
}

QxMetaSurface::QxMetaSurface(double maxX, double maxY, double maxZ, double minX, double minY,
                             double minZ) {
    const double hi[3] = {std::max(maxX, minX), std::max(maxY, minY), std::max(maxZ, minZ)};
    const double lo[3] = {std::min(maxX, minX), std::min(maxY, minY), std::min(maxZ, minZ)};
    origin_ = {lo[0], lo[1], lo[2]};
    constructionBox_ = {hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]};
    auto index = std::make_unique<QxBoxTree<const QxMetaElement*>>(
        static_cast<float>(hi[0]), static_cast<float>(hi[1]), static_cast<float>(hi[2]),
        static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2]));
    index->setInsertionRule(QxBoxTreeInsertion::Metaball);
    elementIndex_ = std::move(index);
    if (!setVoxelSize((hi[0] - lo[0]) / 100.0, (hi[1] - lo[1]) / 100.0, (hi[2] - lo[2]) / 100.0)) {
        // A flat box has no hundredth to take: start from unit cells.
        setVoxelSize(1.0, 1.0, 1.0);
    }
}

QxMetaSurface::~QxMetaSurface() {
    if (worker_.isRunning()) {
        try {
            worker_.stop();
        } catch (...) {
            // The cells go with the surface: their normals are not needed.
        }
    }
    cellList_.clear();
    cellIndex_.clear();
}

bool QxMetaSurface::setVoxelSize(double cx, double cy, double cz) {
    if (!(cx >= smallestVoxel && cy >= smallestVoxel && cz >= smallestVoxel)) {
        return false;
    }
    voxel_ = {cx, cy, cz};
    reciprocal_ = {1.0 / cx, 1.0 / cy, 1.0 / cz};
    seedCache_.clear();
    low_ = 0.0005 / std::max({cx, cy, cz});
    high_ = 1.0 - low_;
    return true;
}

void QxMetaSurface::beginPass(int exponent) {
    cornerTable_ = std::make_unique<QxCellHash>(exponent);
    edgeVertexTable_ = std::make_unique<QxCellHash>(exponent);
    samples_.clear();
    worker_.start(threshold_);
}

void QxMetaSurface::endPass() {
    // The pass's tables go however the worker ended; what it threw follows.
    std::exception_ptr failure;
    if (worker_.isRunning()) {
        const auto before = std::chrono::steady_clock::now();
        try {
            worker_.stop();
        } catch (...) {
            failure = std::current_exception();
        }
        lastStopSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }
    std::deque<QxMetaSample>().swap(samples_);
    cornerTable_.reset();
    edgeVertexTable_.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void QxMetaSurface::endFailedPass() noexcept {
    // The worker stops first: it may still write normals of the pass's
    // vertices. A vertex whose polygons were never made belongs to none of
    // them and goes with the table.
    if (worker_.isRunning()) {
        try {
            worker_.stop();
        } catch (...) {
            // The pass fails with what it threw first.
        }
    }
    if (edgeVertexTable_) {
        edgeVertexTable_->forEachReference([](void* reference) {
            auto* vertex = static_cast<QxMetaVertex*>(reference);
            if (vertex->useCount == 0) {
                delete vertex;
            }
        });
    }
    try {
        endPass();
    } catch (...) {
        // The pass fails with what it threw first.
    }
}

double QxMetaSurface::estimateCrossedCells(const std::array<double, 3>& cellSize) const {
    if (!(cellSize[0] > 0.0 && cellSize[1] > 0.0 && cellSize[2] > 0.0)) {
        return INFINITY;
    }
    std::vector<const QxMetaElement*> elements;
    elementIndex_->getAll(elements);
    // A closed surface inside a box crosses at most about the cells of the
    // box's six faces.
    double total = 0.0;
    for (const QxMetaElement* element : elements) {
        std::array<double, 6> box{};
        if (!element->getFieldBounds(box[0], box[1], box[2], box[3], box[4], box[5])) {
            continue;
        }
        std::array<double, 3> n{};
        for (std::size_t a = 0; a < 3; ++a) {
            n[a] = std::floor(std::max(0.0, box[a] - box[a + 3]) / cellSize[a]) + 2.0;
        }
        total += 2.0 * (n[0] * n[1] + n[1] * n[2] + n[2] * n[0]);
    }
    return std::isfinite(total) ? total : INFINITY;
}

bool QxMetaSurface::fitsCellLimit(const std::array<double, 3>& cellSize) const {
    return estimateCrossedCells(cellSize) <= static_cast<double>(largestCrossedCells);
}

bool QxMetaSurface::polygonize() {
    // The cells go first: a pass that throws leaves none, and the field
    // marked for the next full pass.
    const FullPassOnFailure failure(*this);
    dirty_ = false;
    polygonTotal_ = 0;
    cellIndex_.clear();

    // The one gate of every full pass: a cell size too fine for the elements
    // (set before the first element, read from a file, or a very large
    // element added) would ask for billions of cells.
    overCellLimit_ = !fitsCellLimit(voxel_);
    if (overCellLimit_) {
        return false;
    }

    std::vector<const QxMetaElement*> elements;
    elementIndex_->getAll(elements);
    if (elements.empty()) {
        return true;
    }

    std::array<double, 6> box{-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                              emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
    std::vector<double> topZ(elements.size(), 0.0);
    for (std::size_t n = 0; n < elements.size(); ++n) {
        std::array<double, 6> b{};
        elements[n]->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (std::size_t a = 0; a < 3; ++a) {
            box[a] = std::max(box[a], b[a]);
            box[a + 3] = std::min(box[a + 3], b[a + 3]);
        }
        topZ[n] = b[2];
    }

    const int exponent = tableExponent(box, reciprocal_);
    QxCellHash visited(exponent);
    beginPass(exponent);
    try {
        seedCache_.clear();
        formerSeedCells_.clear();
        for (std::size_t n = 0; n < elements.size(); ++n) {
            std::array<int, 3> seed{};
            if (fullPassSeedCell(*elements[n], topZ[n], seed) &&
                visited.find(seed[0], seed[1], seed[2]) == nullptr) {
                marchFromCell(seed, visited);
            }
        }
        if (!cellList_.empty()) {
            std::vector<int> is;
            std::vector<int> js;
            std::vector<int> ks;
            is.reserve(cellList_.size());
            js.reserve(cellList_.size());
            ks.reserve(cellList_.size());
            for (const auto& cell : cellList_) {
                is.push_back(cell->i);
                js.push_back(cell->j);
                ks.push_back(cell->k);
            }
            cellIndex_.build(is, js, ks, cellList_);
        }
    } catch (...) {
        // The worker may still write normals of the cells' vertices.
        endFailedPass();
        cellList_.clear();
        throw;
    }
    endPass();
    return true;
}

bool QxMetaSurface::fullPassSeedCell(const QxMetaElement& element, double topZ,
                                     std::array<int, 3>& cell) {
    const auto cached = seedCache_.find(&element);
    if (cached != seedCache_.end()) {
        cell = cached->second.cell;
        return cached->second.found;
    }
    CachedSeed entry;
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
    if (!element.getSeedPoint(sx, sy, sz)) {
        return false; // not kept: no column to watch
    }
    // The walk reads up to the top of the row holding the top of the box: a
    // ball about a cell high may cross the surface only in that row.
    const int topRow = toCellIndex(std::floor((topZ - origin_[2]) * reciprocal_[2]) + 1.0);
    entry.found = findSeedCell(sx, sy, sz, topRow, entry.cell, &entry.column);
    seedCache_.insert_or_assign(&element, entry);
    cell = entry.cell;
    return entry.found;
}

void QxMetaSurface::forgetSeedsInDirtyBox() {
    // The field changed only inside the dirty box: a seed holds while the
    // line its walk read stays out of it. The elements' boxes are indexed as
    // floats, rounded as the dirty box is here, bounds included.
    std::array<float, 6> box{};
    std::transform(dirtyBox_.begin(), dirtyBox_.end(), box.begin(),
                   [](double v) { return static_cast<float>(v); });
    for (auto it = seedCache_.begin(); it != seedCache_.end();) {
        const std::array<float, 4>& c = it->second.column;
        const bool meets = c[0] <= box[0] && c[0] >= box[3] && c[1] <= box[1] && c[1] >= box[4] &&
                           c[2] <= box[2] && c[3] >= box[5] && c[2] <= c[3];
        if (meets && it->second.found) {
            formerSeedCells_.push_back(it->second.cell);
        }
        it = meets ? seedCache_.erase(it) : std::next(it);
    }
}

void QxMetaSurface::forgetSeed(const QxMetaElement* element) noexcept {
    const auto it = seedCache_.find(element);
    if (it == seedCache_.end()) {
        return;
    }
    if (it->second.found) {
        try {
            formerSeedCells_.push_back(it->second.cell);
        } catch (const std::bad_alloc&) {
            requireFullPass(); // which needs no former seeds
        }
    }
    seedCache_.erase(it);
}

bool QxMetaSurface::findSeedCell(double x, double y, double z, int topRow, std::array<int, 3>& cell,
                                 std::array<float, 4>* column) const {
    if (column != nullptr) {
        *column = {0.0f, 0.0f, 1.0f, 0.0f};
    }
    // Move the seed next to the grid planes below or above it, 1e-5 voxel
    // inside its own cell, so that the walk runs along a grid line.
    std::array<double, 3> c{x, y, z};
    for (std::size_t a = 0; a < 3; ++a) {
        const double u = (c[a] - origin_[a]) * reciprocal_[a];
        const double f = u - std::floor(u);
        if (f < 0.5) {
            c[a] -= (f - 1e-5) * voxel_[a];
        } else {
            c[a] += (1.0 - f - (a == 2 ? 1e-6 : 1e-5)) * voxel_[a];
        }
    }
    for (std::size_t a = 0; a < 3; ++a) {
        std::int64_t index = 0;
        if (!gridIndex(c[a], static_cast<int>(a), index)) {
            return false; // the grid cannot index the seed
        }
    }
    const auto fx = static_cast<float>(c[0]);
    const auto fy = static_cast<float>(c[1]);
    const double zTop = topRow * voxel_[2] + origin_[2];
    // Every z read lies between the start and the last step taken (the
    // bisection's between the walk's last two); the line is reported however
    // the search ends.
    double zLast = c[2];
    struct ColumnReport {
        std::array<float, 4>* column;
        float x;
        float y;
        float low;
        const double& high;
        ~ColumnReport() {
            if (column != nullptr) {
                *column = {x, y, low, static_cast<float>(high)};
            }
        }
    };
    const ColumnReport report{column, fx, fy, static_cast<float>(c[2]), zLast};
    if (valueAt(fx, fy, static_cast<float>(c[2])) <= 0.0) {
        // A soft element's field dips below the threshold in a core around
        // its centre: climb out of that core before looking for the surface.
        double zClimb = c[2] + voxel_[2];
        while (zClimb < zTop) {
            zLast = zClimb;
            if (valueAt(fx, fy, static_cast<float>(zClimb)) > 0.0) {
                break;
            }
            zClimb += voxel_[2];
        }
        if (!(zClimb < zTop)) {
            return false;
        }
        c[2] = zClimb;
    }
    double zWalk = c[2] + voxel_[2];
    double last = noStepValue;
    while (zWalk < zTop) {
        last = valueAt(fx, fy, static_cast<float>(zWalk));
        if (last <= 0.0) {
            break;
        }
        zWalk += voxel_[2];
    }
    if (last == noStepValue) {
        return false;
    }
    zLast = zWalk;
    std::array<float, 3> p{};
    if (!bisectSurface({fx, fy, static_cast<float>(zWalk)},
                       {fx, fy, static_cast<float>(zWalk - voxel_[2])}, p)) {
        return false;
    }
    for (std::size_t a = 0; a < 3; ++a) {
        cell[a] = toCellIndex(std::floor((p[a] - origin_[a]) * reciprocal_[a] - 5e-5));
    }
    return true;
}

bool QxMetaSurface::bisectSurface(const std::array<float, 3>& p, const std::array<float, 3>& q,
                                  std::array<float, 3>& surfacePoint) const {
    std::array<float, 3> a = p;
    std::array<float, 3> b = q;
    double va = valueAt(a[0], a[1], a[2]);
    for (int round = 0; round < 20; ++round) {
        const std::array<float, 3> m{(a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f,
                                     (a[2] + b[2]) / 2.0f};
        const double vm = valueAt(m[0], m[1], m[2]);
        if (std::fabs(vm) < 1e-5) {
            surfacePoint = m;
            return true;
        }
        if ((va < 0.0) == (vm < 0.0)) {
            a = m;
            va = vm;
        } else {
            b = m;
        }
    }
    return false;
}

void QxMetaSurface::marchFromCell(const std::array<int, 3>& seed, QxCellHash& visited) {
    const QxMetaPolygonTable& table = QxMetaPolygonTable::get();
    const std::array<float, 3> fv{static_cast<float>(voxel_[0]), static_cast<float>(voxel_[1]),
                                  static_cast<float>(voxel_[2])};
    std::vector<FaceEntry> stack;
    const auto pushFaces = [&](const QxMetaCell& cell, int caseIndex,
                               const std::array<const QxMetaSample*, 8>& s,
                               const std::array<float, 3>& o, int skipFace) {
        const QxMetaPolygonCase& entry = table.entry(caseIndex);
        for (int f = 0; f < 6; ++f) {
            if (f == skipFace || !entry.faceCrossed[static_cast<std::size_t>(f)]) {
                continue;
            }
            const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(f)];
            const auto& d = QxMetaPolygonTable::faceOffsets[static_cast<std::size_t>(f)];
            stack.push_back(FaceEntry{
                {cell.i, cell.j, cell.k},
                {s[static_cast<std::size_t>(fc[0])], s[static_cast<std::size_t>(fc[1])],
                 s[static_cast<std::size_t>(fc[2])], s[static_cast<std::size_t>(fc[3])]},
                f,
                {o[0] + static_cast<float>(d[0]) * fv[0], o[1] + static_cast<float>(d[1]) * fv[1],
                 o[2] + static_cast<float>(d[2]) * fv[2]}});
        }
    };

    {
        auto cell = std::make_unique<QxMetaCell>(seed[0], seed[1], seed[2]);
        const std::array<float, 3> o = cellOrigin(seed[0], seed[1], seed[2]);
        queryCellElements(o);
        const auto* els = elementScratch_.data();
        const int count = static_cast<int>(elementScratch_.size());
        std::array<const QxMetaSample*, 8> s{};
        int caseIndex = 0;
        for (int c = 0; c < 8; ++c) {
            s[static_cast<std::size_t>(c)] =
                &cellCornerSample(c, seed[0], seed[1], seed[2], els, count);
            caseIndex |= s[static_cast<std::size_t>(c)]->value < 0.0 ? 1 << c : 0;
        }
        if (caseIndex == 0 || caseIndex == 255) {
            return;
        }
        // Into the pass's list before the worker gets its vertices: a failure
        // further on leaves the cell to the pass, which stops the worker
        // before its cells go.
        QxMetaCell& current = *cell;
        cellList_.push_back(std::move(cell));
        polygonizeCell(current, s, els, count, o);
        visited.insert(current.i, current.j, current.k, &current);
        pushFaces(current, caseIndex, s, o, -1);
    }

    while (!stack.empty()) {
        const FaceEntry step = stack.back();
        stack.pop_back();
        const auto& d = QxMetaPolygonTable::faceOffsets[static_cast<std::size_t>(step.face)];
        const int i = step.cell[0] + d[0];
        const int j = step.cell[1] + d[1];
        const int k = step.cell[2] + d[2];
        if (visited.find(i, j, k) != nullptr) {
            continue;
        }
        auto cell = std::make_unique<QxMetaCell>(i, j, k);
        QxMetaCell& current = *cell;
        cellList_.push_back(std::move(cell));
        visited.insert(i, j, k, &current);
        const std::array<float, 3>& o = step.origin;
        queryCellElements(o);
        const auto* els = elementScratch_.data();
        const int count = static_cast<int>(elementScratch_.size());

        // The entered face is this cell's opposite face; its corners come in
        // the same order as those of the face they were taken from.
        const int entered = QxMetaPolygonTable::oppositeFace(step.face);
        const auto& ec = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(entered)];
        std::array<const QxMetaSample*, 8> s{};
        for (std::size_t n = 0; n < 4; ++n) {
            s[static_cast<std::size_t>(ec[n])] = step.samples[n];
        }
        for (int c = 0; c < 8; ++c) {
            if (s[static_cast<std::size_t>(c)] != nullptr) {
                continue;
            }
            const int bx = QxMetaPolygonTable::cornerBit(c, 0);
            const int by = QxMetaPolygonTable::cornerBit(c, 1);
            const int bz = QxMetaPolygonTable::cornerBit(c, 2);
            s[static_cast<std::size_t>(c)] =
                &cornerSample(i + bx, j + by, k + bz, bx ? o[0] + fv[0] : o[0],
                              by ? o[1] + fv[1] : o[1], bz ? o[2] + fv[2] : o[2], els, count);
        }
        const int caseIndex = polygonizeCell(current, s, els, count, o);
        pushFaces(current, caseIndex, s, o, entered);
    }
}

const QxMetaSample& QxMetaSurface::cellCornerSample(int corner, int i, int j, int k,
                                                    const QxMetaElement* const* elements,
                                                    int count) {
    const int kx = i + QxMetaPolygonTable::cornerBit(corner, 0);
    const int ky = j + QxMetaPolygonTable::cornerBit(corner, 1);
    const int kz = k + QxMetaPolygonTable::cornerBit(corner, 2);
    return cornerSample(kx, ky, kz, static_cast<float>(kx * voxel_[0] + origin_[0]),
                        static_cast<float>(ky * voxel_[1] + origin_[1]),
                        static_cast<float>(kz * voxel_[2] + origin_[2]), elements, count);
}

const QxMetaSample& QxMetaSurface::cornerSample(int keyX, int keyY, int keyZ, float x, float y,
                                                float z, const QxMetaElement* const* elements,
                                                int count) {
    if (void* found = cornerTable_->find(keyX, keyY, keyZ)) {
        return *static_cast<const QxMetaSample*>(found);
    }
    QxMetaSample& sample = samples_.emplace_back(evaluateCorner(x, y, z, elements, count));
    cornerTable_->insert(keyX, keyY, keyZ, &sample);
    return sample;
}

int QxMetaSurface::polygonizeCell(QxMetaCell& cell,
                                  const std::array<const QxMetaSample*, 8>& samples,
                                  const QxMetaElement* const* elements, int count,
                                  const std::array<float, 3>& cellOrigin) {
    int caseIndex = 0;
    for (int c = 0; c < 8; ++c) {
        // A sample of exactly 0 counts as inside.
        caseIndex |= samples[static_cast<std::size_t>(c)]->value < 0.0 ? 1 << c : 0;
    }
    const QxMetaPolygonCase& entry = QxMetaPolygonTable::get().entry(caseIndex);
    cell.vertices.reset();
    cell.polygons.reset();
    cell.vertexCount = entry.vertexCount;
    cell.polygonCount = entry.polygonCount;
    cell.caseIndex = static_cast<std::uint8_t>(caseIndex);
    if (entry.vertexCount == 0) {
        return caseIndex;
    }
    cell.vertices = std::make_unique<QxMetaVertex*[]>(entry.vertexCount);
    for (std::size_t n = 0; n < entry.vertexCount; ++n) {
        const int a = entry.edges[n][0];
        const int b = entry.edges[n][1];
        cell.vertices[n] =
            edgeVertex(cell, *samples[static_cast<std::size_t>(a)],
                       *samples[static_cast<std::size_t>(b)], a, b, elements, count, cellOrigin);
    }
    cell.polygons = std::make_unique<QxMetaPolygon[]>(entry.polygonCount);
    std::size_t first = 0;
    std::array<QxMetaVertex*, 12> refs{};
    for (std::size_t p = 0; p < entry.polygonCount; ++p) {
        const int size = entry.polygonSizes[p];
        for (int m = 0; m < size; ++m) {
            refs[static_cast<std::size_t>(m)] =
                cell.vertices[entry.polygonVertices[first + static_cast<std::size_t>(m)]];
        }
        cell.polygons[p] = QxMetaPolygon(refs.data(), size);
        first += static_cast<std::size_t>(size);
    }
    polygonTotal_ += entry.polygonCount;
    return caseIndex;
}

QxMetaVertex* QxMetaSurface::edgeVertex(const QxMetaCell& cell, const QxMetaSample& sa,
                                        const QxMetaSample& sb, int a, int b,
                                        const QxMetaElement* const* elements, int count,
                                        const std::array<float, 3>& cellOrigin) {
    const int axis = QxMetaPolygonTable::edgeAxis(a, b);
    // Edges are keyed by their lower corner scaled by 8 plus an axis mark, in
    // wrapping arithmetic (only equality matters).
    const std::int32_t keyX =
        wrapKey(8 * (std::int64_t{cell.i} + QxMetaPolygonTable::cornerBit(a, 0)) + (axis == 1));
    const std::int32_t keyY =
        wrapKey(8 * (std::int64_t{cell.j} + QxMetaPolygonTable::cornerBit(a, 1)) + (axis == 2));
    const std::int32_t keyZ =
        wrapKey(8 * (std::int64_t{cell.k} + QxMetaPolygonTable::cornerBit(a, 2)));
    if (void* found = edgeVertexTable_->find(keyX, keyY, keyZ)) {
        return static_cast<QxMetaVertex*>(found);
    }

    const double wa = std::fabs(sa.value);
    const double wb = std::fabs(sb.value);
    float t = 0.5f;
    float red = 0.5f * (sa.red + sb.red);
    float green = 0.5f * (sa.green + sb.green);
    float blue = 0.5f * (sa.blue + sb.blue);
    if (static_cast<float>(wa + wb) > 5e-5f) {
        const double u = wa / (wa + wb);
        if (u < low_) {
            t = 0.0f;
            red = sa.red;
            green = sa.green;
            blue = sa.blue;
        } else if (u > high_) {
            t = 1.0f;
            red = sb.red;
            green = sb.green;
            blue = sb.blue;
        } else {
            t = static_cast<float>(u);
            red = sa.red + t * (sb.red - sa.red);
            green = sa.green + t * (sb.green - sa.green);
            blue = sa.blue + t * (sb.blue - sa.blue);
        }
    }

    auto vertex = std::make_unique<QxMetaVertex>();
    vertex->red = red;
    vertex->green = green;
    vertex->blue = blue;
    std::array<float, 3> p{};
    for (int ax = 0; ax < 3; ++ax) {
        const auto fvox = static_cast<float>(voxel_[static_cast<std::size_t>(ax)]);
        p[static_cast<std::size_t>(ax)] = cellOrigin[static_cast<std::size_t>(ax)];
        if (QxMetaPolygonTable::cornerBit(a, ax) != 0) {
            p[static_cast<std::size_t>(ax)] += fvox;
        }
        if (ax == axis) {
            p[static_cast<std::size_t>(ax)] += t * fvox;
        }
    }
    vertex->x = p[0];
    vertex->y = p[1];
    vertex->z = p[2];
    // Owned from here on through the polygons that take it (or, when a pass
    // fails before they are made, through the table; see endFailedPass).
    edgeVertexTable_->insert(keyX, keyY, keyZ, vertex.get());
    QxMetaVertex* raw = vertex.release();
    worker_.submitVertex(raw, elements, count);
    return raw;
}
