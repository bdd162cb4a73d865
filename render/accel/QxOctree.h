#pragma once
// The render's thread-safe index of integer values filed with boxes: the
// irradiance cache's octree. A loose box tree (geometry/QxBoxTree.h, with the
// cache's insertion rule: a leaf holding more than three partial items splits
// while its depth is below 1.5 / ln 8 * ln(n + 1)) behind a writer-preferring
// reader/writer gate, so that worker threads file and ask at the same time:
// queries share the gate, changes take it alone, and a waiting change keeps
// new queries out. The tree's nodes and items live on the spatial heap; a
// query's results go to the caller's vectors.
//
// Boxes are six floats: maximum x, y, z, then minimum x, y, z.

#include "geometry/QxBoxTree.h"
#include "render/accel/QxReaderWriterGate.h"

#include <atomic>
#include <memory>
#include <vector>

class QxOctree : public QxSpatialHeapObject {
public:
    // The root box spanned by two opposite corners in any order.
    QxOctree(float ax, float ay, float az, float bx, float by, float bz);
    ~QxOctree();
    QxOctree(const QxOctree&) = delete;
    QxOctree& operator=(const QxOctree&) = delete;

    // Files the value with the box, doubling the root until the box fits.
    // False, without taking the gate, for a box inverted by more than 5e-5.
    bool insert(const QxFloatBox& box, int value);
    // Removes every item holding the value (the box is not consulted).
    bool removeByValue(const int& value, const QxFloatBox& box);
    // Removes every item whose six bounds each lie within 5e-5 (strictly).
    bool removeByBox(const QxFloatBox& box);
    // Removes everything; the root keeps its box.
    void clear();
    // Appends, each once, the values whose boxes lie inside (mode 0), contain
    // (1) or overlap (2) the box, bounds included. True.
    bool queryBox(std::vector<int>& out, const QxFloatBox& box, int mode) const;
    // Appends the values whose boxes the segment meets, by entry parameter
    // (mode 2), or that contain it, nearest first (mode 0). False for another
    // mode, a segment missing the root, or nothing found.
    bool querySegment(std::vector<int>& out, float x1, float y1, float z1, float x2, float y2,
                      float z2, int mode) const;
    // The number of filed values; takes no gate.
    int getCount() const { return count_.load(std::memory_order_relaxed); }
    // Appends every value in filing order.
    void getAllValues(std::vector<int>& out) const;
    // The root box as doubles.
    void getBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                   double& minZ) const;

    // The values, each once, whose boxes contain the point (bounds included):
    // a new array of `count` values, or null with count 0 when no box does.
    std::unique_ptr<int[]> queryPoint(float x, float y, float z, int& count) const;
    // The same into `out` (replaced; reuse it per thread so that a warm query
    // allocates nothing). Returns the count.
    int queryPoint(float x, float y, float z, std::vector<int>& out) const;

    // The tree itself, for checks of its structure; not guarded.
    const QxBoxTree<int>& getTree() const { return tree_; }

private:
    mutable QxReaderWriterGate gate_;
    QxBoxTree<int> tree_;
    std::atomic<int> count_{0};
};
