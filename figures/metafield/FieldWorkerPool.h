#pragma once
// The background thread that computes the unit normals of metaball surface
// vertices while the polygonizer is still producing more of them.
//
// Per polygonization: `start`, then `submitVertex` for every new vertex (on
// the polygonizing thread only), then `stop`, which returns once every
// submitted vertex has its normal. Vertices travel to the worker in jobs of
// 1000, so the lock is taken once per job. When no thread can be started the
// jobs are processed on the polygonizing thread instead.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QxMetaElement;
struct QxMetaVertex;

// A batch of vertices, each with its own copy of the element list that was
// valid for the cell in which it was made.
struct FieldJob {
    static constexpr std::size_t capacity = 1000;

    FieldJob();

    std::vector<QxMetaVertex*> vertices;
    std::vector<std::unique_ptr<const QxMetaElement*[]>> elementLists;
    std::vector<int> elementCounts;
};

// The field normal at (x, y, z) by forward differences with the step 0.0005:
// it points from larger field values (inside) to smaller ones; (0, 0, 0) where
// the differences vanish.
void computeFieldNormal(double threshold, const QxMetaElement* const* elements, int count, float x,
                        float y, float z, float& nx, float& ny, float& nz);

class FieldWorkerPool {
public:
    FieldWorkerPool() = default;
    FieldWorkerPool(const FieldWorkerPool&) = delete;
    FieldWorkerPool& operator=(const FieldWorkerPool&) = delete;
    // Stops a running pool (every normal written).
    ~FieldWorkerPool();

    // Creates the first job and starts the worker; the field values are taken
    // minus `threshold`. A running pool is stopped first.
    void start(double threshold);
    // Appends the vertex with a copy of its element list (the caller keeps
    // its list); a full job goes to the worker.
    void submitVertex(QxMetaVertex* vertex, const QxMetaElement* const* elements, int count);
    // Hands over the current job, ends the worker and waits for it; then
    // throws what a job threw on the worker (a normal may be missing).
    void stop();

    bool isRunning() const { return running_; }
    // False while running without a thread (the start failed).
    bool hasWorkerThread() const { return worker_.joinable(); }

    // Diagnostics of the current or last polygonization: jobs handed over
    // while vertices were being submitted, and (once stopped) the sizes of the
    // processed jobs in order.
    std::size_t getHandedOverJobCount() const { return handedOver_; }
    const std::vector<std::size_t>& getProcessedJobSizes() const { return processedSizes_; }

    // Test seam: the next start behaves as if the thread could not be created.
    void failNextThreadStartForTesting() { failNextStart_ = true; }

private:
    void run();
    void process(FieldJob& job);
    void handOver(std::unique_ptr<FieldJob> job);

    double threshold_ = 0.5;
    std::unique_ptr<FieldJob> current_;
    std::deque<std::unique_ptr<FieldJob>> queue_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false; // under lock_: the worker ends once the queue is empty
    std::exception_ptr workerFailure_; // the worker's first failure, read after the join
    std::thread worker_;
    bool running_ = false;
    bool failNextStart_ = false;
    std::size_t handedOver_ = 0;
    std::vector<std::size_t> processedSizes_;
};
