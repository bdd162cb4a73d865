/*
 * Wraps a box tree so that threads can share it: each change holds the gate as a writer, each
 * query as a reader, for the whole tree call. Changes then copy the tree's count into an atomic
 * before the gate opens again, which lets the count be read without waiting. Constructor and
 * destructor touch the tree ungated.
 */
#include "render/accel/QxOctree.h"

#include <algorithm>

namespace {

constexpr float tolerance = 0.00005f;

} // namespace

QxOctree::QxOctree(float ax, float ay, float az, float bx, float by, float bz)
    : tree_(ax, ay, az, bx, by, bz) {
    // Set before anything is filed, so every insertion follows the same rule.
    tree_.setInsertionRule(QxBoxTreeInsertion::Cache);
}

// Takes no gate: nobody else may use an octree while it is destroyed, and a
// destructor that waited at a gate could wait for ever at exit.
QxOctree::~QxOctree() {
    tree_.clear();
}

bool QxOctree::insert(const QxFloatBox& box, int value) {
    for (int i = 0; i < 3; ++i) {
        // Maxima come first, so this compares each axis's maximum with its minimum. With maximum
        // 1.0, a minimum of 1.00004 passes and 1.0001 is refused; a NaN bound passes, as its
        // comparison is false.
        if (box[i] < box[3 + i] - tolerance) {
            return false;
        }
    }
    QxGateWriter writer(gate_);
    if (!tree_.insert(box, value)) {
        return false;
    }
    // Stored while the gate is still held, so a later change cannot be overwritten by an older
    // count. Relaxed order is enough because the gate, not the count, guards the tree.
    count_.store(tree_.getCount(), std::memory_order_relaxed);
    return true;
}

bool QxOctree::removeByValue(const int& value, const QxFloatBox& box) {
    QxGateWriter writer(gate_);
    const bool removed = tree_.removePayload(value, box);
    count_.store(tree_.getCount(), std::memory_order_relaxed);
    return removed;
}

bool QxOctree::removeByBox(const QxFloatBox& box) {
    QxGateWriter writer(gate_);
    const bool removed = tree_.removeByBox(box);
    count_.store(tree_.getCount(), std::memory_order_relaxed);
    return removed;
}

void QxOctree::clear() {
    QxGateWriter writer(gate_);
    tree_.clear();
    count_.store(0, std::memory_order_relaxed);
}

bool QxOctree::queryBox(std::vector<int>& out, const QxFloatBox& box, int mode) const {
    QxGateReader reader(gate_);
    return tree_.queryBox(out, box, mode);
}

bool QxOctree::querySegment(std::vector<int>& out, float x1, float y1, float z1, float x2, float y2,
                            float z2, int mode) const {
    QxGateReader reader(gate_);
    return tree_.querySegment(out, x1, y1, z1, x2, y2, z2, mode);
}

void QxOctree::getAllValues(std::vector<int>& out) const {
    QxGateReader reader(gate_);
    // Gathered apart, then appended, so what the caller already had in out stays in front.
    std::vector<int> all;
    tree_.getAll(all);
    out.insert(out.end(), all.begin(), all.end());
}

void QxOctree::getBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                         double& minZ) const {
    QxGateReader reader(gate_);
    tree_.getBounds(maxX, maxY, maxZ, minX, minY, minZ);
}

std::unique_ptr<int[]> QxOctree::queryPoint(float x, float y, float z, int& count) const {
    // One scratch vector per thread keeps its capacity between calls and needs no lock.
    thread_local std::vector<int> found;
    // The overload releases the gate on return, so the allocation and copy below hold up no
    // writer.
    count = queryPoint(x, y, z, found);
    if (count == 0) {
        return nullptr;
    }
    auto values = std::make_unique<int[]>(static_cast<std::size_t>(count));
    std::copy(found.begin(), found.end(), values.get());
    return values;
}

int QxOctree::queryPoint(float x, float y, float z, std::vector<int>& out) const {
    QxGateReader reader(gate_);
    return tree_.queryPoint(out, x, y, z);
}
