// A deformation whose per-point pass fails on a worker thread: the failure
// reaches the caller as the same exception and the mesh keeps every vertex.
// A process whose mask gives it one processor has no workers (its team is
// the calling thread alone, whatever a scoped limit asks); there the pass
// fails on the caller halfway through, which the mesh must survive the same.

#include "triangle_mesh_fixtures.h"

#include "figures/core/QxPointwiseTransform.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// With workers, throws std::bad_alloc for the first point a thread other
// than the caller's asks for; the caller's own points wait until that has
// happened (or, should no worker ever take part, a generous while), so that
// a worker is sure to take some of the points. Without, throws for the
// point `failingPoint` on the caller, after the points before it moved.
class FailingOnAWorker : public QxPointwiseTransform {
public:
    FailingOnAWorker(bool workers, int failingPoint)
        : workers_(workers), failingPoint_(failingPoint) {}

    void getMatrix(Qx3DTMatrix& m, int point) const override {
        if (workers_ ? std::this_thread::get_id() != caller_ : point == failingPoint_) {
            thrown_.store(true);
            throw std::bad_alloc();
        }
        while (workers_ && !thrown_.load() && std::chrono::steady_clock::now() < giveUp_)
            std::this_thread::yield();
        makeTranslationMatrix(m, 1.0, 2.0, 3.0);
    }

    bool thrown() const { return thrown_.load(); }

private:
    bool workers_;
    int failingPoint_;
    std::thread::id caller_ = std::this_thread::get_id();
    std::chrono::steady_clock::time_point giveUp_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    mutable std::atomic<bool> thrown_{false};
};

std::vector<std::uint64_t> vertexBits(const QxTriangleMeshFigure& figure) {
    std::vector<std::uint64_t> bits;
    for (const auto& v : figure.getMesh()->getVertices())
        for (const double c : {v->x, v->y, v->z})
            bits.push_back(std::bit_cast<std::uint64_t>(c));
    return bits;
}

TEST(MeshDeformFailure, ABadAllocOnAWorkerReachesTheCallerAndLeavesTheMeshAsItWas) {
    const bool workers = QxParallelTeam::largestSize() > 1;
    // Enough vertices for the pass to run on a team of two.
    const QxParallelTeam::ScopedLimit limit(2);
    QxTriangleMeshFigure figure;
    figure.setShape(makeStrip(20000));
    const std::vector<std::uint64_t> before = vertexBits(figure);
    ASSERT_GT(before.size(), 3u * 8192u);

    const FailingOnAWorker transform(workers, static_cast<int>(before.size() / 6));
    std::unique_ptr<QxUndoRecord> record;
    EXPECT_THROW(record.reset(figure.deform(transform)), std::bad_alloc);
    EXPECT_TRUE(transform.thrown()) << (workers ? "no worker thread took part in the pass"
                                                : "the pass never reached the failing point");
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(vertexBits(figure), before);
}

} // namespace
