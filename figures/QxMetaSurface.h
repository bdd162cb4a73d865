#pragma once
// The document's metaball field: the elements in an octree, the sparse voxel
// grid of the cells that the surface crosses, and the polygonizer that builds
// those cells by continuation from a seed cell on each element.
//
// Cell (i, j, k) spans origin + (i, j, k) * voxel to origin + (i+1, j+1, k+1)
// * voxel. Corner c of a cell has the offsets (c & 1, (c >> 1) & 1, c >> 2).
// Sample values are the combined field minus the threshold: positive (or 0)
// inside, negative outside.

#include "figures/FieldWorkerPool.h"
#include "figures/QxCellHash.h"
#include "figures/QxMetaCell.h"
#include "figures/QxMetaCellIndex.h"
#include "geometry/QxBoxTree.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QxMetaElement;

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

    // Rebuilds every cell, polygon and vertex from the elements; every vertex
    // has its normal when it returns.
    void polygonize();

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

    // The cell holding the surface point found by walking up in z from the
    // seed point to the top cell row; false when there is none.
    bool findSeedCell(double x, double y, double z, int topRow, std::array<int, 3>& cell) const;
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

    // The exponent of the pass's hash tables for the union box of the
    // elements: about one bucket per grid cell on the box's surface, 2..7.
    static int tableExponent(const std::array<double, 6>& box,
                             const std::array<double, 3>& reciprocal);

    // --- state read by drawing, queries and the field evaluation ---

    double getThreshold() const { return threshold_; }
    void setThreshold(double t) { threshold_ = t; }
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
    std::unique_ptr<ElementIndex> elementIndex_;
    QxMetaCellIndex cellIndex_;
    std::vector<std::unique_ptr<QxMetaCell>> cellList_; // cells of the pass in progress
    std::array<double, 3> voxel_{};
    std::array<double, 3> reciprocal_{};
    double low_ = 0.0;
    double high_ = 1.0;
    std::array<double, 3> origin_{};
    bool dirty_ = false;
    double threshold_ = 0.5;
    std::int32_t polygonTotal_ = 0;
    std::deque<QxMetaSample> samples_; // every corner sample of the pass
    std::unique_ptr<QxCellHash> cornerTable_;
    std::unique_ptr<QxCellHash> edgeVertexTable_;
    // Scratch of the cell-box queries.
    std::vector<const QxMetaElement*> elementScratch_;
    double lastStopSeconds_ = 0.0;
    // Declared last: destroyed first, so a running worker stops before any
    // vertex it may still write goes away.
    FieldWorkerPool worker_;
};
