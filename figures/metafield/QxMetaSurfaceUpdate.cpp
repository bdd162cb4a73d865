// Element changes and the incremental update of the metaball surface: only the
// cells of the dirty region are rebuilt, grown from the kept cells around it
// and from the seeds of the elements inside it.
//
// The field outside the region is unchanged, but the kept cells there need
// not hold all of its surface: a pass makes only the pieces its seeds reach,
// and an element added in the region may join a piece no seed reached before
// to one it seeds. The growth therefore leaves the region where it crosses
// into a cell the store lacks, and marches on until it meets kept cells, as
// a full pass over the same elements would.
//
// The reverse holds as well: an element taken out of the region may leave a
// piece that the growth from the kept cells makes again but no seed reaches
// any more. Every piece the update made is therefore checked for a seed, and
// one without any goes, with its kept cells beyond the region.
//
// The region's old cells are freed before its new ones are made: an update
// that throws leaves a hole, so it leaves the field marked for a full pass
// (requireFullPass), which makes the surface again from the elements.

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaPolygonTable.h"
#include "figures/metafield/QxMetaSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_set>

namespace {

// Cell indices stay far inside the 32-bit range, so that neighbour steps and
// edge keys never overflow (the polygonizer clamps to the same range).
constexpr double indexLimit = 1 << 28;

// The scratch mark of a cell that was visited but not crossed.
QxMetaCell& discardedCell() {
    static QxMetaCell mark(0, 0, 0);
    return mark;
}

bool isFiniteBox(const std::array<double, 6>& b) {
    return std::all_of(b.begin(), b.end(), [](double v) {
        return std::isfinite(v) && std::isfinite(static_cast<float>(v));
    });
}

QxFloatBox toFloatBox(const std::array<double, 6>& b) {
    return {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
            static_cast<float>(b[3]), static_cast<float>(b[4]), static_cast<float>(b[5])};
}

bool readFieldBox(const QxMetaElement& element, std::array<double, 6>& b) {
    return element.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
}

// A pending growth step: across face `direction` of the source cell.
struct GrowthStep {
    std::array<int, 3> source;
    int direction;
    std::array<const QxMetaSample*, 4> samples; // in the face's corner order
};

// The state of a cell's piece in the seed check.
enum PieceState : std::uint8_t {
    unknownPiece = 0,
    walkedPiece = 1, // met by the walk in progress
    reachedPiece = 2,
    droppedPiece = 3
};

// The references the piece-state table stores, one per state.
std::uint8_t* pieceMarks() {
    static std::uint8_t marks[4] = {unknownPiece, walkedPiece, reachedPiece, droppedPiece};
    return marks;
}

// A cell waiting in the walk, nearest to a known seed first.
struct WalkStep {
    int distance;
    std::array<int, 3> cell;
};

} // namespace

void QxMetaSurface::markDirty(const std::array<double, 6>& box) noexcept {
    if (dirty_) {
        for (std::size_t a = 0; a < 3; ++a) {
            dirtyBox_[a] = std::max(dirtyBox_[a], box[a]);
            dirtyBox_[a + 3] = std::min(dirtyBox_[a + 3], box[a + 3]);
        }
    } else {
        dirtyBox_ = box;
    }
    dirty_ = true;
}

std::unique_ptr<QxMetaSurface> QxMetaSurface::makeEmptyCopy() const {
    const std::array<double, 6>& b = constructionBox_;
    auto copy = std::make_unique<QxMetaSurface>(b[0], b[1], b[2], b[3], b[4], b[5]);
    std::array<double, 6> root{};
    elementIndex_->getBounds(root[0], root[1], root[2], root[3], root[4], root[5]);
    auto index = std::make_unique<QxBoxTree<const QxMetaElement*>>(
        static_cast<float>(root[0]), static_cast<float>(root[1]), static_cast<float>(root[2]),
        static_cast<float>(root[3]), static_cast<float>(root[4]), static_cast<float>(root[5]));
    index->setInsertionRule(QxBoxTreeInsertion::Metaball);
    copy->elementIndex_ = std::move(index);
    copy->voxel_ = voxel_;
    copy->reciprocal_ = reciprocal_;
    copy->low_ = low_;
    copy->high_ = high_;
    copy->origin_ = origin_;
    copy->unionBox_ = unionBox_;
    copy->threshold_ = threshold_;
    return copy;
}

bool QxMetaSurface::addElement(const QxMetaElement* element, const std::array<double, 6>* dirtyBox,
                               bool updateNow) {
    std::array<double, 6> b{};
    // A non-finite box could be neither indexed nor gridded.
    if (element == nullptr || !readFieldBox(*element, b) || !isFiniteBox(b)) {
        return false;
    }
    forgetSeed(element);
    markDirty(dirtyBox != nullptr ? *dirtyBox : b);
    for (std::size_t a = 0; a < 3; ++a) {
        unionBox_[a] = std::max(unionBox_[a], b[a]);
        unionBox_[a + 3] = std::min(unionBox_[a + 3], b[a + 3]);
    }

    std::array<double, 6> root{};
    elementIndex_->getBounds(root[0], root[1], root[2], root[3], root[4], root[5]);
    bool inside = true;
    for (std::size_t a = 0; a < 3; ++a) {
        inside = inside && root[a] >= unionBox_[a] && root[a + 3] <= unionBox_[a + 3];
    }
    if (inside) {
        elementIndex_->insert(toFloatBox(b), element);
    } else {
        // Re-root the index over the union of every box seen, with room to spare.
        std::vector<const QxMetaElement*> all;
        elementIndex_->getAll(all);
        all.push_back(element);
        auto index = std::make_unique<QxBoxTree<const QxMetaElement*>>(
            static_cast<float>(unionBox_[0] + 100.0), static_cast<float>(unionBox_[1] + 100.0),
            static_cast<float>(unionBox_[2] + 100.0), static_cast<float>(unionBox_[3] - 100.0),
            static_cast<float>(unionBox_[4] - 100.0), static_cast<float>(unionBox_[5] - 100.0));
        index->setInsertionRule(QxBoxTreeInsertion::Metaball);
        for (const QxMetaElement* e : all) {
            std::array<double, 6> eb{};
            if (readFieldBox(*e, eb)) {
                index->insert(toFloatBox(eb), e);
            }
        }
        elementIndex_ = std::move(index);
    }
    if (updateNow) {
        update();
    }
    return true;
}

bool QxMetaSurface::removeElement(const QxMetaElement* element,
                                  const std::array<double, 6>* dirtyBox) {
    std::array<double, 6> b{};
    if (element == nullptr || !readFieldBox(*element, b)) {
        return false;
    }
    // By identity: another element with an equal box stays indexed.
    if (!elementIndex_->removePayload(element, toFloatBox(b))) {
        return false;
    }
    forgetSeed(element);
    markDirty(dirtyBox != nullptr ? *dirtyBox : b);
    return true;
}

bool QxMetaSurface::gridIndex(double coordinate, int axis, std::int64_t& index) const {
    const auto a = static_cast<std::size_t>(axis);
    const double u = std::floor((coordinate - origin_[a]) * reciprocal_[a]);
    if (!(u >= -indexLimit && u <= indexLimit)) {
        return false;
    }
    index = static_cast<std::int64_t>(u);
    return true;
}

bool QxMetaSurface::seedMayReachRegion(double x, double y, double z,
                                       const UpdateRegion& region) const {
    // The seed search moves each coordinate by less than a cell and then
    // climbs in z: its cell can lie in the region only when the seed's column
    // meets the region and the seed is not above it (a cell of slack each
    // way for the move).
    const double point[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        const auto s = static_cast<std::size_t>(a);
        std::int64_t index = 0;
        if (!gridIndex(point[a], a, index) || index > region.high[s] + 1 ||
            (a < 2 && index < region.low[s] - 1)) {
            return false;
        }
    }
    return true;
}

bool QxMetaSurface::isIncrementalRegion(const std::array<std::int64_t, 3>& low,
                                        const std::array<std::int64_t, 3>& high) {
    std::int64_t cells = 1;
    for (std::size_t a = 0; a < 3; ++a) {
        const std::int64_t n = high[a] - low[a] + 3;
        if (n <= 0 || n > largestRingCells) {
            return false;
        }
        cells *= n; // at most 1e7 * 1e7 before the check below
        if (cells > largestRingCells) {
            return false;
        }
    }
    return true;
}

std::vector<const QxMetaPolygon*> QxMetaSurface::collectPolygons() const {
    std::vector<const QxMetaPolygon*> out;
    out.reserve(static_cast<std::size_t>(std::max(polygonTotal_, 0)));
    for (const QxMetaCell* cell : cellIndex_.listCells()) {
        for (std::size_t p = 0; p < cell->polygonCount; ++p) {
            out.push_back(&cell->polygons[p]);
        }
    }
    return out;
}

bool QxMetaSurface::update() {
    if (!dirty_) {
        return false;
    }
    const FullPassOnFailure failure(*this);
    dirty_ = false;
    lastUpdateFull_ = false;

    bool covers = true;
    for (std::size_t a = 0; a < 3; ++a) {
        covers = covers && dirtyBox_[a + 3] <= constructionBox_[a + 3] &&
                 dirtyBox_[a] >= constructionBox_[a];
    }
    std::array<std::int64_t, 3> low{};
    std::array<std::int64_t, 3> high{};
    bool indexable = true;
    for (int a = 0; a < 3 && indexable; ++a) {
        const auto s = static_cast<std::size_t>(a);
        indexable = gridIndex(dirtyBox_[s + 3], a, low[s]) && gridIndex(dirtyBox_[s], a, high[s]);
    }
    // A region the grid cannot index is rebuilt by the full pass, which
    // leaves out what cannot be indexed.
    // After a refused full pass the field holds nothing: a region rebuilt
    // alone would show a fragment.
    if (covers || !indexable || overCellLimit_ || !isIncrementalRegion(low, high)) {
        polygonize();
        lastUpdateFull_ = true;
        return true;
    }

    forgetSeedsInDirtyBox();
    UpdateRegion region;
    for (std::size_t a = 0; a < 3; ++a) {
        region.low[a] = static_cast<int>(low[a]);
        region.high[a] = static_cast<int>(high[a]);
    }
    const std::array<std::int64_t, 3> n{high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    const double area = 2.0 * (double(n[2] + 1) * double(n[0] + 1 + n[1] + 1) +
                               double(n[0] + 1) * double(n[1] + 1));
    const int exponent =
        static_cast<int>(std::clamp(std::ceil(std::log2(std::cbrt(area) + 1.0)), 2.0, 7.0));

    // The kept ring cells, then the region's cells out of the store.
    const std::array<int, 3> ringLow{region.low[0] - 1, region.low[1] - 1, region.low[2] - 1};
    const std::array<int, 3> ringHigh{region.high[0] + 1, region.high[1] + 1, region.high[2] + 1};
    std::vector<QxMetaCell*> ring = cellIndex_.cellsInBox(ringLow, ringHigh);
    ring.erase(
        std::remove_if(ring.begin(), ring.end(),
                       [&](const QxMetaCell* c) { return region.contains(c->i, c->j, c->k); }),
        ring.end());
    {
        std::vector<std::unique_ptr<QxMetaCell>> removed;
        cellIndex_.removeCellsInBox(region.low, region.high, removed);
        for (const auto& cell : removed) {
            polygonTotal_ -= cell->polygonCount;
        }
    }

    region.stride = {1, n[0] + 3, (n[0] + 3) * (n[1] + 3)};
    const auto slots = static_cast<std::size_t>((n[0] + 3) * (n[1] + 3) * (n[2] + 3));
    region.scratch.assign(slots, nullptr);
    region.touchesRegionEdge.assign(slots, 0);
    region.piece.assign(slots, unknownPiece);
    region.beyondExponent = exponent;

    // Cells of unseeded pieces; they go after the worker has stopped.
    std::vector<std::unique_ptr<QxMetaCell>> dropped;
    beginPass(exponent);
    try {
        std::vector<QxMetaCell*> stack;
        stack.reserve(ring.size());
        for (QxMetaCell* cell : ring) {
            const std::size_t s = region.slot(cell->i, cell->j, cell->k);
            region.scratch[s] = cell;
            region.touchesRegionEdge[s] = 0;
            stack.push_back(cell);
        }
        std::vector<const QxMetaElement*> elements;
        while (!stack.empty()) {
            const QxMetaCell& cell = *stack.back();
            stack.pop_back();
            if (region.touchesRegionEdge[region.slot(cell.i, cell.j, cell.k)] != 0) {
                continue;
            }
            bool queried = false;
            for (int d = 0; d < 6; ++d) {
                const auto& off = QxMetaPolygonTable::faceOffsets[static_cast<std::size_t>(d)];
                const int ni = cell.i + off[0];
                const int nj = cell.j + off[1];
                const int nk = cell.k + off[2];
                if (!region.contains(ni, nj, nk) ||
                    region.scratch[region.slot(ni, nj, nk)] != nullptr) {
                    continue;
                }
                if (!queried) {
                    const float ox = static_cast<float>(cell.i * voxel_[0] + origin_[0]);
                    const float oy = static_cast<float>(cell.j * voxel_[1] + origin_[1]);
                    const float oz = static_cast<float>(cell.k * voxel_[2] + origin_[2]);
                    elements.clear();
                    elementIndex_->queryBox(elements,
                                            {ox + static_cast<float>(voxel_[0]),
                                             oy + static_cast<float>(voxel_[1]),
                                             oz + static_cast<float>(voxel_[2]), ox, oy, oz},
                                            2);
                    queried = true;
                }
                const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(d)];
                std::array<const QxMetaSample*, 4> face{};
                int positive = 0;
                for (std::size_t m = 0; m < 4; ++m) {
                    face[m] = &cellCornerSample(fc[m], cell.i, cell.j, cell.k, elements.data(),
                                                static_cast<int>(elements.size()));
                    // Here a sample of exactly 0 counts with the outside.
                    positive += face[m]->value > 0.0 ? 1 : 0;
                }
                if (positive != 0 && positive != 4) {
                    growFromFace(cell, d, face, region);
                    break;
                }
            }
        }

        // Seeds of the elements inside the dirty box, as a full pass finds
        // them, kept or looked for. A seed cell outside the region grows a
        // piece no kept cell holds.
        std::vector<std::array<int, 3>> seeds;
        const std::vector<const QxMetaElement*> seeded =
            elementIndex_->findInBox(toFloatBox(dirtyBox_));
        for (const QxMetaElement* element : seeded) {
            std::array<double, 6> b{};
            std::int64_t top = 0;
            double cx = 0.0;
            double cy = 0.0;
            double cz = 0.0;
            if (!readFieldBox(*element, b) || !gridIndex(b[2], 2, top) ||
                !element->getSeedPoint(cx, cy, cz) || !seedMayReachRegion(cx, cy, cz, region)) {
                continue;
            }
            std::array<int, 3> seed{};
            if (fullPassSeedCell(*element, b[2], seed)) {
                growFromSeed(seed, region);
                seeds.push_back(seed);
            }
        }
        // A former seed cell that is still one, or whose piece the region's
        // growth meets, needs no check of its own.
        std::vector<std::array<int, 3>>& formerSeeds = formerSeedCells_;
        std::sort(formerSeeds.begin(), formerSeeds.end());
        formerSeeds.erase(std::unique(formerSeeds.begin(), formerSeeds.end()), formerSeeds.end());
        formerSeeds.erase(std::remove_if(formerSeeds.begin(), formerSeeds.end(),
                                         [&](const std::array<int, 3>& c) {
                                             return region.contains(c[0], c[1], c[2]) ||
                                                    std::find(seeds.begin(), seeds.end(), c) !=
                                                        seeds.end();
                                         }),
                          formerSeeds.end());
        dropUnseededPieces(region, seeds, formerSeeds, dropped);
        formerSeedCells_.clear();
        if (!cellList_.empty()) {
            cellIndex_.insertCells(cellList_);
        }
    } catch (...) {
        endFailedPass();
        cellList_.clear();
        throw;
    }
    endPass();
    return true;
}

std::array<float, 3> QxMetaSurface::cellOrigin(int i, int j, int k) const {
    return {static_cast<float>(i * voxel_[0] + origin_[0]),
            static_cast<float>(j * voxel_[1] + origin_[1]),
            static_cast<float>(k * voxel_[2] + origin_[2])};
}

void QxMetaSurface::queryCellElements(const std::array<float, 3>& o) {
    elementScratch_.clear();
    elementIndex_->queryBox(elementScratch_,
                            {o[0] + static_cast<float>(voxel_[0]),
                             o[1] + static_cast<float>(voxel_[1]),
                             o[2] + static_cast<float>(voxel_[2]), o[0], o[1], o[2]},
                            2);
}

void QxMetaSurface::growFromSeed(const std::array<int, 3>& seed, UpdateRegion& region) {
    const bool inRingBox = region.ringBoxContains(seed[0], seed[1], seed[2]);
    const std::size_t s = inRingBox ? region.slot(seed[0], seed[1], seed[2]) : 0;
    if (inRingBox) {
        if (region.scratch[s] != nullptr) {
            return;
        }
        region.scratch[s] = &discardedCell();
    } else {
        if (!region.beyond) {
            region.beyond = std::make_unique<QxCellHash>(region.beyondExponent);
        }
        if (region.beyond->find(seed[0], seed[1], seed[2]) != nullptr ||
            !cellIndex_.cellsInBox(seed, seed).empty()) {
            return;
        }
    }
    const std::array<float, 3> o = cellOrigin(seed[0], seed[1], seed[2]);
    queryCellElements(o);
    const auto* els = elementScratch_.data();
    const int count = static_cast<int>(elementScratch_.size());
    std::array<const QxMetaSample*, 8> samples{};
    int mask = 0;
    for (int c = 0; c < 8; ++c) {
        samples[static_cast<std::size_t>(c)] =
            &cellCornerSample(c, seed[0], seed[1], seed[2], els, count);
        mask |= samples[static_cast<std::size_t>(c)]->value < 0.0 ? 1 << c : 0;
    }
    if (mask == 0 || mask == 255) {
        return; // not crossed; the slot stays visited
    }
    auto owned = std::make_unique<QxMetaCell>(seed[0], seed[1], seed[2]);
    QxMetaCell& cell = *owned;
    if (inRingBox) {
        region.scratch[s] = &cell;
    } else {
        region.beyond->insert(seed[0], seed[1], seed[2], &cell);
    }
    cellList_.push_back(std::move(owned));
    polygonizeCell(cell, samples, els, count, o);
    const QxMetaPolygonCase& entry = QxMetaPolygonTable::get().entry(mask);
    for (int f = 0; f < 6; ++f) {
        if (!entry.faceCrossed[static_cast<std::size_t>(f)]) {
            continue;
        }
        const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(f)];
        growFromFace(
            cell, f,
            {samples[static_cast<std::size_t>(fc[0])], samples[static_cast<std::size_t>(fc[1])],
             samples[static_cast<std::size_t>(fc[2])], samples[static_cast<std::size_t>(fc[3])]},
            region);
    }
}

void QxMetaSurface::growFromFace(const QxMetaCell& source, int direction,
                                 const std::array<const QxMetaSample*, 4>& samples,
                                 UpdateRegion& region) {
    const QxMetaPolygonTable& table = QxMetaPolygonTable::get();
    std::vector<GrowthStep> stack;
    stack.push_back(GrowthStep{{source.i, source.j, source.k}, direction, samples});
    while (!stack.empty()) {
        const GrowthStep step = stack.back();
        stack.pop_back();
        const auto& d = QxMetaPolygonTable::faceOffsets[static_cast<std::size_t>(step.direction)];
        const int i = step.source[0] + d[0];
        const int j = step.source[1] + d[1];
        const int k = step.source[2] + d[2];
        if (!region.contains(i, j, k) &&
            region.contains(step.source[0], step.source[1], step.source[2])) {
            region.touchesRegionEdge[region.slot(step.source[0], step.source[1], step.source[2])] =
                1;
        }
        // Every stored ring cell was put in its slot before the growth.
        const bool inRingBox = region.ringBoxContains(i, j, k);
        if (inRingBox) {
            if (region.scratch[region.slot(i, j, k)] != nullptr) {
                continue;
            }
        } else {
            if (!region.beyond) {
                region.beyond = std::make_unique<QxCellHash>(region.beyondExponent);
            }
            if (region.beyond->find(i, j, k) != nullptr ||
                !cellIndex_.cellsInBox({i, j, k}, {i, j, k}).empty()) {
                continue;
            }
        }
        auto owned = std::make_unique<QxMetaCell>(i, j, k);
        QxMetaCell& cell = *owned;
        if (inRingBox) {
            region.scratch[region.slot(i, j, k)] = &cell;
        } else {
            region.beyond->insert(i, j, k, &cell);
        }
        cellList_.push_back(std::move(owned));
        const std::array<float, 3> o = cellOrigin(i, j, k);
        queryCellElements(o);
        const auto* els = elementScratch_.data();
        const int count = static_cast<int>(elementScratch_.size());

        const int entered = QxMetaPolygonTable::oppositeFace(step.direction);
        const auto& ec = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(entered)];
        std::array<const QxMetaSample*, 8> all{};
        for (std::size_t m = 0; m < 4; ++m) {
            all[static_cast<std::size_t>(ec[m])] = step.samples[m];
        }
        for (int c = 0; c < 8; ++c) {
            if (all[static_cast<std::size_t>(c)] == nullptr) {
                all[static_cast<std::size_t>(c)] = &cellCornerSample(c, i, j, k, els, count);
            }
        }
        const int mask = polygonizeCell(cell, all, els, count, o);
        const QxMetaPolygonCase& entry = table.entry(mask);
        for (int f = 0; f < 6; ++f) {
            if (f == entered || !entry.faceCrossed[static_cast<std::size_t>(f)]) {
                continue;
            }
            const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(f)];
            stack.push_back(GrowthStep{
                {i, j, k},
                f,
                {all[static_cast<std::size_t>(fc[0])], all[static_cast<std::size_t>(fc[1])],
                 all[static_cast<std::size_t>(fc[2])], all[static_cast<std::size_t>(fc[3])]}});
        }
    }
}

void QxMetaSurface::dropUnseededPieces(UpdateRegion& region,
                                       const std::vector<std::array<int, 3>>& seeds,
                                       const std::vector<std::array<int, 3>>& formerSeeds,
                                       std::vector<std::unique_ptr<QxMetaCell>>& dropped) {
    const QxMetaPolygonTable& table = QxMetaPolygonTable::get();
    std::uint8_t* const marks = pieceMarks();
    const auto stateOf = [&](int i, int j, int k) -> std::uint8_t {
        if (region.ringBoxContains(i, j, k)) {
            return region.piece[region.slot(i, j, k)];
        }
        const void* mark = region.pieceBeyond ? region.pieceBeyond->find(i, j, k) : nullptr;
        return mark != nullptr ? *static_cast<const std::uint8_t*>(mark)
                               : std::uint8_t{unknownPiece};
    };
    const auto setState = [&](int i, int j, int k, std::uint8_t state) {
        if (region.ringBoxContains(i, j, k)) {
            region.piece[region.slot(i, j, k)] = state;
            return;
        }
        if (!region.pieceBeyond) {
            region.pieceBeyond = std::make_unique<QxCellHash>(std::min(region.beyondExponent, 4));
        }
        // The newest entry of a key is the one found.
        region.pieceBeyond->insert(i, j, k, &marks[state]);
    };
    // The cell this update built or kept in the ring box, or built beyond it.
    const auto localCell = [&](int i, int j, int k) -> QxMetaCell* {
        if (region.ringBoxContains(i, j, k)) {
            QxMetaCell* cell = region.scratch[region.slot(i, j, k)];
            return cell == &discardedCell() ? nullptr : cell;
        }
        return region.beyond ? static_cast<QxMetaCell*>(region.beyond->find(i, j, k)) : nullptr;
    };

    // Everything joined to a seed cell in the region is reached; a kept cell
    // beyond the ring box met here is marked so, and a walk stops at it.
    std::vector<const QxMetaCell*> stack;
    for (const std::array<int, 3>& seed : seeds) {
        const QxMetaCell* cell = localCell(seed[0], seed[1], seed[2]);
        if (cell != nullptr && stateOf(seed[0], seed[1], seed[2]) == unknownPiece) {
            setState(seed[0], seed[1], seed[2], reachedPiece);
            stack.push_back(cell);
        }
    }
    // Steps between ring-box slots, per face.
    std::array<std::int64_t, 6> step{};
    for (std::size_t f = 0; f < 6; ++f) {
        const auto& d = QxMetaPolygonTable::faceOffsets[f];
        step[f] = d[0] * region.stride[0] + d[1] * region.stride[1] + d[2] * region.stride[2];
    }
    const std::array<int, 3> ringLow{region.low[0] - 1, region.low[1] - 1, region.low[2] - 1};
    const std::array<int, 3> ringHigh{region.high[0] + 1, region.high[1] + 1, region.high[2] + 1};
    while (!stack.empty()) {
        const QxMetaCell& cell = *stack.back();
        stack.pop_back();
        const QxMetaPolygonCase& entry = table.entry(cell.caseIndex);
        const bool inRingBox = region.ringBoxContains(cell.i, cell.j, cell.k);
        const std::size_t s = inRingBox ? region.slot(cell.i, cell.j, cell.k) : 0;
        const std::array<int, 3> at{cell.i, cell.j, cell.k};
        for (std::size_t f = 0; f < 6; ++f) {
            if (!entry.faceCrossed[f]) {
                continue;
            }
            const auto axis = f / 2;
            const int moved = at[axis] + ((f & 1) != 0 ? 1 : -1);
            if (inRingBox && moved >= ringLow[axis] && moved <= ringHigh[axis]) {
                const auto n = static_cast<std::size_t>(static_cast<std::int64_t>(s) + step[f]);
                if (region.piece[n] != unknownPiece) {
                    continue;
                }
                region.piece[n] = reachedPiece;
                const QxMetaCell* next = region.scratch[n];
                if (next != nullptr && next != &discardedCell()) {
                    stack.push_back(next);
                }
                continue;
            }
            const auto& d = QxMetaPolygonTable::faceOffsets[f];
            const int i = cell.i + d[0];
            const int j = cell.j + d[1];
            const int k = cell.k + d[2];
            if (stateOf(i, j, k) != unknownPiece) {
                continue;
            }
            setState(i, j, k, reachedPiece);
            if (const QxMetaCell* next = localCell(i, j, k)) {
                stack.push_back(next);
            }
        }
    }

    // Any other piece is walked through the field until it meets a reached
    // cell or a seed cell, those nearest to a known seed cell first.
    std::unordered_set<const QxMetaElement*> checked;
    std::unique_ptr<QxCellHash> seedCells;
    std::vector<std::array<int, 3>> targets;
    std::vector<WalkStep> queue;
    std::vector<std::array<int, 3>> walked;
    std::vector<std::array<int, 3>> unreached;
    const auto distance = [&](int i, int j, int k) {
        int nearest = 0;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const int dist = std::abs(i - targets[t][0]) + std::abs(j - targets[t][1]) +
                             std::abs(k - targets[t][2]);
            nearest = t == 0 ? dist : std::min(nearest, dist);
        }
        return nearest;
    };
    const auto later = [](const WalkStep& a, const WalkStep& b) { return a.distance > b.distance; };
    std::vector<const QxMetaElement*> pending;
    // Finds the element's seed cell once, as a full pass does; true when it
    // lies in the walk in progress.
    const auto seedOf = [&](const QxMetaElement* element) {
        if (!checked.insert(element).second) {
            return false;
        }
        std::array<double, 6> b{};
        std::array<int, 3> seed{};
        if (!readFieldBox(*element, b) || !fullPassSeedCell(*element, b[2], seed)) {
            return false;
        }
        seedCells->insert(seed[0], seed[1], seed[2], &marks[reachedPiece]);
        targets.push_back(seed);
        return stateOf(seed[0], seed[1], seed[2]) == walkedPiece;
    };
    const auto checkPiece = [&](const std::array<int, 3>& start) {
        if (!seedCells) {
            seedCells = std::make_unique<QxCellHash>(3);
        }
        queue.clear();
        walked.clear();
        setState(start[0], start[1], start[2], walkedPiece);
        walked.push_back(start);
        queue.push_back(WalkStep{0, start});
        bool reached = false;
        std::size_t nextCheck = 64;
        while (!queue.empty() && !reached) {
            std::pop_heap(queue.begin(), queue.end(), later);
            const std::array<int, 3> c = queue.back().cell;
            queue.pop_back();
            if (seedCells->find(c[0], c[1], c[2]) != nullptr) {
                reached = true;
                break;
            }
            const std::array<float, 3> o = cellOrigin(c[0], c[1], c[2]);
            queryCellElements(o);
            // The seed cell of the element nearest to the first cell leads the
            // walk; those of the others met are looked for each time the walk
            // has doubled, and when it ends.
            if (walked.size() == 1) {
                const QxMetaElement* nearest = nullptr;
                double best = 0.0;
                for (const QxMetaElement* element : elementScratch_) {
                    double sx = 0.0;
                    double sy = 0.0;
                    double sz = 0.0;
                    if (checked.count(element) != 0 || !element->getSeedPoint(sx, sy, sz)) {
                        continue;
                    }
                    const double dist =
                        std::fabs(sx - o[0]) + std::fabs(sy - o[1]) + std::fabs(sz - o[2]);
                    if (nearest == nullptr || dist < best) {
                        nearest = element;
                        best = dist;
                    }
                }
                if (nearest != nullptr) {
                    reached = seedOf(nearest);
                }
            }
            for (const QxMetaElement* element : elementScratch_) {
                if (checked.count(element) == 0) {
                    pending.push_back(element);
                }
            }
            if (!reached && walked.size() >= nextCheck) {
                nextCheck *= 2;
                for (const QxMetaElement* element : pending) {
                    reached = seedOf(element) || reached;
                }
                pending.clear();
            }
            if (reached) {
                break;
            }
            const auto* els = elementScratch_.data();
            const int count = static_cast<int>(elementScratch_.size());
            int mask = 0;
            for (int corner = 0; corner < 8; ++corner) {
                mask |= cellCornerSample(corner, c[0], c[1], c[2], els, count).value < 0.0
                            ? 1 << corner
                            : 0;
            }
            const QxMetaPolygonCase& entry = table.entry(mask);
            for (int f = 0; f < 6 && !reached; ++f) {
                if (!entry.faceCrossed[static_cast<std::size_t>(f)]) {
                    continue;
                }
                const auto& d = QxMetaPolygonTable::faceOffsets[static_cast<std::size_t>(f)];
                const int i = c[0] + d[0];
                const int j = c[1] + d[1];
                const int k = c[2] + d[2];
                const std::uint8_t state = stateOf(i, j, k);
                if (state == reachedPiece) {
                    reached = true;
                } else if (state == unknownPiece) {
                    setState(i, j, k, walkedPiece);
                    walked.push_back({i, j, k});
                    queue.push_back(WalkStep{distance(i, j, k), {i, j, k}});
                    std::push_heap(queue.begin(), queue.end(), later);
                }
            }
        }
        for (const QxMetaElement* element : pending) {
            reached = seedOf(element) || reached;
        }
        pending.clear();
        const std::uint8_t outcome =
            reached ? std::uint8_t{reachedPiece} : std::uint8_t{droppedPiece};
        for (const std::array<int, 3>& c : walked) {
            setState(c[0], c[1], c[2], outcome);
        }
        if (!reached) {
            unreached.insert(unreached.end(), walked.begin(), walked.end());
        }
    };
    for (const auto& cell : cellList_) {
        if (stateOf(cell->i, cell->j, cell->k) == unknownPiece) {
            checkPiece({cell->i, cell->j, cell->k});
        }
    }
    for (const std::array<int, 3>& c : formerSeeds) {
        if (stateOf(c[0], c[1], c[2]) == unknownPiece && !cellIndex_.cellsInBox(c, c).empty()) {
            checkPiece(c);
        }
    }
    if (unreached.empty()) {
        return;
    }

    // The kept cells of the unreached pieces leave the store, the new ones
    // the pass's list.
    for (const std::array<int, 3>& c : unreached) {
        const std::size_t before = dropped.size();
        cellIndex_.removeCellsInBox(c, c, dropped);
        for (std::size_t n = before; n < dropped.size(); ++n) {
            polygonTotal_ -= dropped[n]->polygonCount;
        }
    }
    std::size_t keptCount = 0;
    for (std::unique_ptr<QxMetaCell>& cell : cellList_) {
        if (stateOf(cell->i, cell->j, cell->k) == droppedPiece) {
            polygonTotal_ -= cell->polygonCount;
            dropped.push_back(std::move(cell));
        } else {
            cellList_[keptCount++] = std::move(cell);
        }
    }
    cellList_.resize(keptCount);
}
