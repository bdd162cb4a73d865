/*
 * Jobs collect in pending_, which is used without the lock, and move to queue_ under mutex_ when a
 * batch is full or when wait or the destructor flushes. A worker takes the front job, counts
 * itself in running_ and runs the job unlocked; the one that leaves the pool idle wakes wait.
 * Without workers the flush runs the jobs itself. Either way the first exception stays in
 * firstFailure_ until the next wait takes it.
 */
#include "geometry/QxThreadPool.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

std::thread startThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

} // namespace

QxThreadPool::QxThreadPool(unsigned threadCount, unsigned batchSize)
    : QxThreadPool(threadCount, batchSize, ThreadStarter(startThread)) {}

QxThreadPool::QxThreadPool(unsigned threadCount, unsigned batchSize, const ThreadStarter& starter)
    : batchSize_(std::max(batchSize, 1u)) {
    if (threadCount == 0) {
        throw std::invalid_argument("QxThreadPool: the thread count is 0");
    }
    // With workers, clear keeps this capacity and addJob flushes at batchSize_, so adding a job
    // does not reallocate.
    pending_.reserve(batchSize_);
    start(std::min(threadCount, batchSize_), starter);
}

void QxThreadPool::start(unsigned threadCount, const ThreadStarter& starter) {
    // Reserved first: a failing push_back must not leave a running thread
    // behind that nobody joins.
    threads_.reserve(threadCount);
    for (unsigned i = 0; i < threadCount; ++i) {
        try {
            std::thread t = starter([this] { workerLoop(); });
            // Joining a thread that is not joinable would throw in the destructor.
            if (t.joinable()) {
                threads_.push_back(std::move(t));
            }
        } catch (const std::exception&) {
            // No thread or no memory for its start: left out, the others (or
            // the caller's thread) run the jobs.
        }
    }
}

QxThreadPool::~QxThreadPool() {
    // Comes before stopping_ is set: workers end once they see the flag with an empty queue.
    flushPending();
    if (threads_.empty()) {
        return;
    }
    {
        // A flag rather than one end marker per worker: ending allocates nothing.
        std::lock_guard lock(mutex_);
        // Set under the lock, so that no worker can miss the wake-up between testing its condition
        // and going to sleep.
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void QxThreadPool::addJob(std::unique_ptr<QxThreadJob> job) {
    if (!job) {
        return;
    }
    pending_.push_back(std::move(job));
    if (pending_.size() == batchSize_) {
        flushPending();
    }
}

void QxThreadPool::flushPending() {
    if (pending_.empty()) {
        return;
    }
    if (threads_.empty()) {
        // Without workers the owner's thread does the work, in queue order.
        std::vector<std::unique_ptr<QxThreadJob>> batch;
        batch.swap(pending_);
        for (auto& job : batch) {
            runJob(*job);
            job.reset();
        }
        return;
    }
    std::size_t queued = 0;
    {
        std::lock_guard lock(mutex_);
        try {
            for (; queued < pending_.size(); ++queued) {
                queue_.push_back(std::move(pending_[queued]));
            }
        } catch (const std::bad_alloc&) {
            // The queue could not grow: the jobs left run here, after the others.
        }
    }
    queued_.notify_all();
    // A push_back that throws has no effect, so pending_[queued] still owns its job. If the third
    // of five fails, queued is 2 and jobs 2 to 4 run here, after the lock is released, because
    // runJob takes it to store an exception.
    for (std::size_t i = queued; i < pending_.size(); ++i) {
        runJob(*pending_[i]);
    }
    pending_.clear();
}

void QxThreadPool::wait() {
    flushPending();
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: a job already taken may still be running.
        idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
        failure = std::exchange(firstFailure_, nullptr);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void QxThreadPool::runJob(QxThreadJob& job) noexcept {
    try {
        job.run();
    } catch (...) {
        std::lock_guard lock(mutex_);
        if (!firstFailure_) {
            firstFailure_ = std::current_exception();
        }
    }
}

void QxThreadPool::workerLoop() {
    for (;;) {
        std::unique_ptr<QxThreadJob> job;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            if (queue_.empty()) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock as the removal, so wait cannot see an empty queue and no
            // runner in between.
            ++running_;
        }
        runJob(*job);
        // Deleted before running_ drops, so the job's destructor has also finished when wait
        // returns.
        job.reset();
        bool idle = false;
        {
            std::lock_guard lock(mutex_);
            --running_;
            idle = running_ == 0 && queue_.empty();
        }
        if (idle) {
            idle_.notify_all();
        }
    }
}
