#pragma once
// The document's metaball field: the elements in an octree, the sparse voxel
// grid of the cells that the surface crosses, and the polygonizer that builds
// those cells by continuation from a seed cell on each element.
//
// Cell (i, j, k) spans origin + (i, j, k) * voxel to origin + (i+1, j+1, k+1)
// * voxel. Corner c of a cell has the offsets (c & 1, (c >> 1) & 1, c >> 2).
// Sample values are the combined field minus the threshold: positive (or 0)
// inside, negative outside.

#include "figures/metafield/FieldWorkerPool.h"
#include "figures/metafield/QxCellHash.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaCellIndex.h"
#include "geometry/QxBoxTree.h"

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

class QxMetaElement;
class QxModelFigure;
class Qx3DPoint;

class QxMetaSurface {
public:
    using ElementIndex = QxSpatialIndex<const QxMetaElement*>;

    // The grid origin is the box's minimum corner; the element index gets the
    // box as its root. The voxel size starts at a hundredth of each extent.
    QxMetaSurface(double maxX, double maxY, double maxZ, double minX, double minY, double minZ);
    QxMetaSurface(const QxMetaSurface&) = delete;
    QxMetaSurface& operator=(const QxMetaSurface&) = delete;
    ~QxMetaSurface();

    // False, nothing changed, when a size is below 5e-05. Existing cells stay;
    // the caller polygonizes again.
    bool setVoxelSize(double cx, double cy, double cz);

    // The elements by their field boxes (payload: the element, not owned).
    ElementIndex& getElementIndex() { return *elementIndex_; }
    const ElementIndex& getElementIndex() const { return *elementIndex_; }

    // A field with this one's grid, cell sizes, threshold, union box and
    // element index bounds, without elements or cells: a field that must stay
    // as it is is built again beside it.
    std::unique_ptr<QxMetaSurface> makeEmptyCopy() const;

    // Rebuilds every cell, polygon and vertex from the elements; every vertex
    // has its normal when it returns. Every full pass goes through here and
    // is refused when it is estimated above largestCrossedCells: then the
    // field holds no cell at all, isOverCellLimit() is true and every later
    // update is a full pass again (refused or not), so that no partial surface
    // is ever shown. False when refused. A pass that throws leaves no cell
    // and the field marked for a full pass (requireFullPass).
    bool polygonize();

    // The most crossed cells a full polygonization may be estimated at. The
    // estimate runs about ten times above the cells a ball really crosses,
    // and each cell with its polygons, vertices and samples costs a few
    // hundred bytes: this stays near a gigabyte.
    static constexpr std::int64_t largestCrossedCells = 50000000;
    // The estimated number of cells a full polygonization with the cell sizes
    // crosses: the surface cells of every element's field box (overlapping
    // elements count twice: a bound, not a count). Infinite for a size that
    // is not a positive number.
    double estimateCrossedCells(const std::array<double, 3>& cellSize) const;
    // Whether a full polygonization with the cell sizes stays within
    // largestCrossedCells.
    bool fitsCellLimit(const std::array<double, 3>& cellSize) const;
    // Whether the last full pass was refused for the limit.
    bool isOverCellLimit() const { return overCellLimit_; }
    // Marks the whole construction box dirty, so that the next update is a
    // full pass. A pass or update that throws leaves the field so: the cells
    // it took out are made again from the elements.
    void requireFullPass() noexcept { markDirty(constructionBox_); }

    // --- element changes and the incremental update ---

    // Indexes the element by its field box and marks `dirtyBox` (or, when
    // null, the field box) dirty; updates at once when asked. False, nothing
    // changed, when the element's field box is missing or not finite.
    bool addElement(const QxMetaElement* element, const std::array<double, 6>* dirtyBox,
                    bool updateNow);
    // Takes the element out of the index and marks `dirtyBox` (or the field
    // box) dirty; false, nothing marked, when the index did not hold it.
    bool removeElement(const QxMetaElement* element, const std::array<double, 6>* dirtyBox);
    // Grows the dirty box by the box (maximum x, y, z, then minimum x, y, z).
    void markDirty(const std::array<double, 6>& box) noexcept;
    // Rebuilds the cells of the dirty region and joins them to the kept cells
    // around it, or polygonizes everything when the region covers the
    // construction box or is too large, or while the last full pass was
    // refused for the cell limit. False when nothing was dirty. An update
    // that throws leaves the field marked for a full pass.
    bool update();
    // Every polygon, cell by cell in store order.
    std::vector<const QxMetaPolygon*> collectPolygons() const;

    // --- ray queries (picking and the renderer): the ray is met with the
    // field itself inside the crossed cells; they only read the field ---

    // A ray's hit: parameter t (hit = origin + t * direction), point, unit
    // outward normal ((0, 0, 0) where the gradient vanishes), and the owning
    // figures of the elements forming the surface there, each with its weight
    // (|contribution|, 0 for an element whose blend set lost).
    struct RayHit {
        double t = 0.0;
        std::array<double, 3> point{};
        std::array<double, 3> normal{};
        std::vector<QxModelFigure*> figures;
        std::vector<double> weights;
    };
    // The nearest hit over every cell; false when no cell is hit.
    bool intersectRay(double& t, std::array<double, 3>& normal, const Qx3DPoint& origin,
                      const Qx3DPoint& direction) const;
    // The hit inside one cell enlarged by an eighth of a cell on every side;
    // hits closer than 0.00005 in t are rejected.
    bool intersectCell(const Qx3DPoint& direction, const Qx3DPoint& origin, const QxMetaCell& cell,
                       RayHit& hit) const;
    // Clears the vector and appends every cell in store order.
    void collectCells(std::vector<const QxMetaCell*>& cells) const;
    // The surface on the segment from `entry` (t = tEntry) to `exit` (t = tExit)
    // by false position over the elements whose boxes meet the segment's box.
    bool findSurfaceOnSegment(const std::array<double, 3>& entry, const std::array<double, 3>& exit,
                              double tEntry, double tExit, RayHit& hit,
                              std::vector<const QxMetaElement*>& elements) const;
    // The value minus the threshold at a point over the listed elements, and
    // when |value| <= tolerance the elements forming the surface there with
    // their weights (else both lists empty).
    double surfaceElementsAt(const std::array<float, 3>& point, double tolerance,
                             const QxMetaElement* const* list, int count,
                             std::vector<const QxMetaElement*>& elements,
                             std::vector<double>& weights) const;

    // The most ring-box cells (region grown by one cell on every side) that an
    // incremental update handles.
    static constexpr std::int64_t largestRingCells = 10000000;
    // Whether an index region [low..high] is updated incrementally: its ring
    // box holds at most largestRingCells cells. Computed in 64 bits.
    static bool isIncrementalRegion(const std::array<std::int64_t, 3>& low,
                                    const std::array<std::int64_t, 3>& high);
    // The grid index of a coordinate on an axis; false when it lies outside
    // the range the grid can index (or is not a number).
    bool gridIndex(double coordinate, int axis, std::int64_t& index) const;

    const std::array<double, 6>& getDirtyBox() const { return dirtyBox_; }
    const std::array<double, 6>& getConstructionBox() const { return constructionBox_; }
    const std::array<double, 6>& getUnionBox() const { return unionBox_; }
    // Whether the last update rebuilt everything (a measure for tests).
    bool lastUpdateWasFull() const { return lastUpdateFull_; }

    // --- field evaluation (defined with the field worker) ---

    // The sample at a point over the given elements.
    QxMetaSample evaluateCorner(float x, float y, float z, const QxMetaElement* const* elements,
                                int count) const;
    // The combined value minus the threshold at a point, over the elements
    // whose boxes contain it.
    double valueAt(float x, float y, float z) const;

    // --- steps of the polygonizer, shared with the incremental update; the
    // march, sample and vertex steps run between beginPass and endPass ---

    // Creates the corner and edge-vertex tables (exponent 2..7), the sample
    // list, and starts the normal worker.
    void beginPass(int exponent);
    // Stops the normal worker (every normal written), then frees the samples
    // and both tables. Vertices stay with their polygons.
    void endPass();
    // endPass on a pass that already failed: its own failure is dropped, and
    // the vertices no polygon took are deleted.
    void endFailedPass() noexcept;

    // The cell holding the surface point found by walking up in z from the
    // seed point to the bottom of cell row topRow; false when there is none.
    // A full pass and an update both walk to the top of the row that holds
    // the top of the element's box. `column`, if
    // given, receives the line the walk read the field along: x, y and the
    // lowest and highest z (lowest above highest when it read nothing).
    bool findSeedCell(double x, double y, double z, int topRow, std::array<int, 3>& cell,
                      std::array<float, 4>* column = nullptr) const;
    // Bisects between an inside and an outside point for |value| < 1e-5 in at
    // most 20 rounds.
    bool bisectSurface(const std::array<float, 3>& p, const std::array<float, 3>& q,
                       std::array<float, 3>& surfacePoint) const;
    // Visits every cell reachable from the seed cell through crossed faces.
    void marchFromCell(const std::array<int, 3>& seed, QxCellHash& visited);
    // The stored sample of a corner, or a new one evaluated over the elements.
    const QxMetaSample& cellCornerSample(int corner, int i, int j, int k,
                                         const QxMetaElement* const* elements, int count);
    const QxMetaSample& cornerSample(int keyX, int keyY, int keyZ, float x, float y, float z,
                                     const QxMetaElement* const* elements, int count);
    // Fills the cell's vertices and polygons from its eight corner samples;
    // returns the case index (bit c set when corner c is negative).
    int polygonizeCell(QxMetaCell& cell, const std::array<const QxMetaSample*, 8>& samples,
                       const QxMetaElement* const* elements, int count,
                       const std::array<float, 3>& cellOrigin);
    // The shared vertex of the edge from corner a to corner b (a < b).
    QxMetaVertex* edgeVertex(const QxMetaCell& cell, const QxMetaSample& sa, const QxMetaSample& sb,
                             int a, int b, const QxMetaElement* const* elements, int count,
                             const std::array<float, 3>& cellOrigin);

    // An incremental update's region: the cells [low..high], the ring one cell
    // around it, and a scratch slot per ring-box cell with the cell built or
    // kept there, its touchesRegionEdge flag and the state of its piece.
    struct UpdateRegion {
        std::array<int, 3> low{};
        std::array<int, 3> high{};
        std::array<std::int64_t, 3> stride{}; // of the ring box
        std::vector<QxMetaCell*> scratch;
        std::vector<std::uint8_t> touchesRegionEdge;
        std::vector<std::uint8_t> piece;
        // The cells built beyond the ring box, made when first needed.
        std::unique_ptr<QxCellHash> beyond;
        // The piece states of cells beyond the ring box, made when first needed.
        std::unique_ptr<QxCellHash> pieceBeyond;
        int beyondExponent = 2;
        bool contains(int i, int j, int k) const {
            return i >= low[0] && i <= high[0] && j >= low[1] && j <= high[1] && k >= low[2] &&
                   k <= high[2];
        }
        bool ringBoxContains(int i, int j, int k) const {
            return i >= low[0] - 1 && i <= high[0] + 1 && j >= low[1] - 1 && j <= high[1] + 1 &&
                   k >= low[2] - 1 && k <= high[2] + 1;
        }
        // The scratch slot of a ring-box cell.
        std::size_t slot(int i, int j, int k) const {
            return static_cast<std::size_t>(std::int64_t{i} - low[0] + 1 +
                                            (std::int64_t{j} - low[1] + 1) * stride[1] +
                                            (std::int64_t{k} - low[2] + 1) * stride[2]);
        }
    };
    // The float origin of grid cell (i, j, k), from the indices, so that every
    // pass puts a grid point at the same float position.
    std::array<float, 3> cellOrigin(int i, int j, int k) const;
    // elementScratch_ becomes the elements whose boxes meet the cell at the
    // origin.
    void queryCellElements(const std::array<float, 3>& origin);
    // Builds the seed cell, unless one stands there, and grows from it
    // through its crossed faces, beyond the region too until kept cells.
    void growFromSeed(const std::array<int, 3>& cell, UpdateRegion& region);
    // Whether an element's seed point can give a seed cell inside the
    // region: the update seeds every element the dirty box meets whose seed
    // can, wherever the element's box is centred.
    bool seedMayReachRegion(double x, double y, double z, const UpdateRegion& region) const;
    // Grows into the region from a cell (kept or new) across its face in the
    // direction (0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z), whose four corner
    // samples are given in the face's corner order; out of the region only
    // into cells the store lacks.
    void growFromFace(const QxMetaCell& source, int direction,
                      const std::array<const QxMetaSample*, 4>& samples, UpdateRegion& region);
    // Takes out every piece of the surface that the update made and that no
    // seed reaches: the cells built from a seed in the region are reached
    // with all cells joined to them; any other piece is walked through the
    // field, kept cells beyond the region too, until a reached cell or the
    // seed cell of an element met on the way. The cells of a piece that
    // meets neither leave the pass's list and the store for `dropped`. The
    // kept pieces under `formerSeeds`, cells that were seed cells before the
    // edit, are checked the same way.
    void dropUnseededPieces(UpdateRegion& region, const std::vector<std::array<int, 3>>& seeds,
                            const std::vector<std::array<int, 3>>& formerSeeds,
                            std::vector<std::unique_ptr<QxMetaCell>>& dropped);

    // The exponent of the pass's hash tables for the union box of the
    // elements: about one bucket per grid cell on the box's surface, 2..7.
    static int tableExponent(const std::array<double, 6>& box,
                             const std::array<double, 3>& reciprocal);

    // --- state read by drawing, queries and the field evaluation ---

    double getThreshold() const { return threshold_; }
    void setThreshold(double t) {
        threshold_ = t;
        seedCache_.clear();
    }
    bool isDirty() const { return dirty_; }
    std::int32_t getPolygonTotal() const { return polygonTotal_; }
    const std::array<double, 3>& getVoxelSize() const { return voxel_; }
    const std::array<double, 3>& getVoxelReciprocal() const { return reciprocal_; }
    const std::array<double, 3>& getOrigin() const { return origin_; }
    double getInterpolationLow() const { return low_; }
    double getInterpolationHigh() const { return high_; }
    QxMetaCellIndex& getCellIndex() { return cellIndex_; }
    const QxMetaCellIndex& getCellIndex() const { return cellIndex_; }
    FieldWorkerPool& getWorker() { return worker_; }
    // Seconds the last pass waited in the worker's stop for the outstanding
    // normals (a measure for benchmarks).
    double getLastStopSeconds() const { return lastStopSeconds_; }

private:
    // Calls requireFullPass when its scope is left by an exception.
    class FullPassOnFailure {
    public:
        explicit FullPassOnFailure(QxMetaSurface& field)
            : field_(field), exceptions_(std::uncaught_exceptions()) {}
        FullPassOnFailure(const FullPassOnFailure&) = delete;
        FullPassOnFailure& operator=(const FullPassOnFailure&) = delete;
        ~FullPassOnFailure() {
            if (std::uncaught_exceptions() > exceptions_) {
                field_.requireFullPass();
            }
        }

    private:
        QxMetaSurface& field_;
        int exceptions_;
    };

    std::unique_ptr<ElementIndex> elementIndex_;
    QxMetaCellIndex cellIndex_;
    std::vector<std::unique_ptr<QxMetaCell>> cellList_; // cells of the pass in progress
    std::array<double, 3> voxel_{};
    std::array<double, 3> reciprocal_{};
    double low_ = 0.0;
    double high_ = 1.0;
    std::array<double, 3> origin_{};
    bool dirty_ = false;
    // Boxes as maximum x, y, z, then minimum x, y, z.
    std::array<double, 6> dirtyBox_{};
    std::array<double, 6> constructionBox_{};
    std::array<double, 6> unionBox_{-9999999999.0, -9999999999.0, -9999999999.0,
                                    9999999999.0,  9999999999.0,  9999999999.0};
    bool lastUpdateFull_ = false;
    bool overCellLimit_ = false;
    double threshold_ = 0.5;
    std::int32_t polygonTotal_ = 0;
    std::deque<QxMetaSample> samples_; // every corner sample of the pass
    std::unique_ptr<QxCellHash> cornerTable_;
    std::unique_ptr<QxCellHash> edgeVertexTable_;
    // Scratch of the cell-box queries.
    std::vector<const QxMetaElement*> elementScratch_;
    // The seed cell of an element as a full pass finds it, with the column it
    // was looked for along: it holds while no dirty box meets the column.
    struct CachedSeed {
        bool found = false;
        std::array<int, 3> cell{};
        std::array<float, 4> column{}; // x, y, lowest and highest z
    };
    std::unordered_map<const QxMetaElement*, CachedSeed> seedCache_;
    // The cells of the seeds forgotten since the last pass: an edit may have
    // moved the seed of a piece away from it.
    std::vector<std::array<int, 3>> formerSeedCells_;
    // Forgets the element's seed, keeping its cell among the former ones
    // (or, short of memory, marking the field for a full pass).
    void forgetSeed(const QxMetaElement* element) noexcept;
    // The element's seed cell for a full pass or an update, from the cache or
    // looked for (up to the top of the row holding topZ) and kept there; false
    // when it has none.
    bool fullPassSeedCell(const QxMetaElement& element, double topZ, std::array<int, 3>& cell);
    // Forgets the seeds whose columns the dirty box meets.
    void forgetSeedsInDirtyBox();
    double lastStopSeconds_ = 0.0;
    // Declared last: destroyed first, so a running worker stops before any
    // vertex it may still write goes away.
    FieldWorkerPool worker_;
};
