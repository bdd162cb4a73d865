/*
 * Computes vertex normals on one worker thread that is fed through a queue under lock_.
 * submitVertex fills current_ without the lock, since the worker never touches it, and handOver
 * queues each full job for run(). stop() queues the rest, joins the worker and only then reads
 * workerFailure_, which has no lock of its own. Vertices and elements are held by raw pointer, so
 * they must live until their job is processed.
 */
#include "figures/metafield/FieldWorkerPool.h"

#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <system_error>
#include <utility>

// Room for a full job up front keeps the push_backs in submitVertex from reallocating halfway, so
// the three parallel lists stay equally long.
FieldJob::FieldJob() {
    vertices.reserve(capacity);
    elementLists.reserve(capacity);
    elementCounts.reserve(capacity);
}

void computeFieldNormal(double threshold, const QxMetaElement* const* elements, int count, float x,
                        float y, float z, float& nx, float& ny, float& nz) {
    const float h = 0.0005f;
    // Each difference is formed in double and only then cast to float, which keeps digits that two
    // nearly equal values would lose as floats.
    const double f = evaluateScalarField(threshold, elements, count, x, y, z);
    const float dx =
        static_cast<float>(f - evaluateScalarField(threshold, elements, count, x + h, y, z));
    const float dy =
        static_cast<float>(f - evaluateScalarField(threshold, elements, count, x, y + h, z));
    const float dz =
        static_cast<float>(f - evaluateScalarField(threshold, elements, count, x, y, z + h));
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A flat field has no direction, and the test also keeps the divisions away from zero.
    if (length > 1e-14f) {
        nx = dx / length;
        ny = dy / length;
        nz = dz / length;
    } else {
        nx = 0.0f;
        ny = 0.0f;
        nz = 0.0f;
    }
}

FieldWorkerPool::~FieldWorkerPool() {
    // Destroying a joinable std::thread, or letting an exception out of a destructor, would end
    // the program.
    if (running_) {
        try {
            stop();
        } catch (...) {
            // Nobody waits for these normals any more.
        }
    }
}

void FieldWorkerPool::start(double threshold) {
    if (running_) {
        stop();
    }
    threshold_ = threshold;
    queue_.clear();
    handedOver_ = 0;
    processedSizes_.clear();
    // Made before running_ is set, so a failed allocation leaves the pool stopped.
    current_ = std::make_unique<FieldJob>();
    running_ = true;
    try {
        if (failNextStart_) {
            failNextStart_ = false;
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        // Started last, because the worker uses threshold_ and queue_ as soon as it runs.
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No worker: jobs are processed where they are handed over.
    }
}

void FieldWorkerPool::submitVertex(QxMetaVertex* vertex, const QxMetaElement* const* elements,
                                   int count) {
    if (!running_) {
        // Outside a polygonization nobody would pick the vertex up.
        computeFieldNormal(threshold_, elements, count, vertex->x, vertex->y, vertex->z,
                           vertex->normalX, vertex->normalY, vertex->normalZ);
        return;
    }
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    auto list = std::make_unique<const QxMetaElement*[]>(n);
    if (n > 0) {
        std::copy(elements, elements + n, list.get());
    }
    current_->vertices.push_back(vertex);
    current_->elementLists.push_back(std::move(list));
    current_->elementCounts.push_back(static_cast<int>(n));
    if (current_->vertices.size() == FieldJob::capacity) {
        // The next job is made first: a refused one leaves the full job current.
        auto next = std::make_unique<FieldJob>();
        auto full = std::exchange(current_, std::move(next));
        ++handedOver_;
        handOver(std::move(full));
    }
}

void FieldWorkerPool::stop() {
    if (!running_) {
        return;
    }
    std::unique_ptr<FieldJob> last = std::move(current_);
    if (worker_.joinable()) {
        {
            // Ending the worker asks for no memory: a flag, not an end job.
            std::lock_guard<std::mutex> guard(lock_);
            if (last != nullptr) {
                try {
                    queue_.push_back(std::move(last));
                } catch (const std::bad_alloc&) {
                    // Left with `last`: processed here once the worker is done.
                }
            }
            // Set under the lock, so the worker cannot test the flag, miss the change and then
            // sleep through the notify.
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
    queue_.clear();
    stopping_ = false;
    // Cleared before anything below can throw, so the pool counts as stopped even when an
    // exception leaves this method.
    running_ = false;
    std::exception_ptr failure = std::exchange(workerFailure_, nullptr);
    // Without a worker the last job is still here. It may be empty: 2000 vertices give the sizes
    // 1000, 1000 and 0, while 2500 give 1000, 1000 and 500.
    if (last != nullptr) {
        process(*last);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void FieldWorkerPool::handOver(std::unique_ptr<FieldJob> job) {
    if (!worker_.joinable()) {
        process(*job);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void FieldWorkerPool::run() {
    for (;;) {
        std::unique_ptr<FieldJob> job;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return !queue_.empty() || stopping_; });
            // stopping_ alone does not end the loop: queued jobs are taken first, so an empty
            // queue here means that all work is done.
            if (queue_.empty()) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // What a job throws reaches the polygonization through stop().
        try {
            // Runs outside the lock, so a thread handing over a job waits for the queue at most,
            // not for the normals.
            process(*job);
        } catch (...) {
            if (workerFailure_ == nullptr) {
                workerFailure_ = std::current_exception();
            }
        }
    }
}

void FieldWorkerPool::process(FieldJob& job) {
    for (std::size_t i = 0; i < job.vertices.size(); ++i) {
        QxMetaVertex& v = *job.vertices[i];
        computeFieldNormal(threshold_, job.elementLists[i].get(), job.elementCounts[i], v.x, v.y,
                           v.z, v.normalX, v.normalY, v.normalZ);
        job.elementLists[i].reset();
    }
    // Reached only when the whole job went through; a throw above leaves the job out of the sizes.
    processedSizes_.push_back(job.vertices.size());
}
