#pragma once
// A fixed set of worker threads that runs jobs handed over in batches. The
// file readers create one per reading; destroying the pool runs every job
// still waiting and ends the threads. A job that throws does not end the
// process: the pool keeps the first exception and `wait` rethrows it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A unit of work. The pool owns a job from addJob on and deletes it after
// running it; run executes outside the pool's lock, so jobs that share
// results synchronise them themselves.
class QxThreadJob {
public:
    virtual ~QxThreadJob() = default;
    virtual void run() = 0;
};

class QxThreadPool {
public:
    // Starts a thread running `body`; throws std::system_error (or
    // std::bad_alloc) when it cannot.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // Starts min(threadCount, batchSize) workers; a batch size of 0 counts as
    // 1. Throws std::invalid_argument when threadCount is 0. Workers that
    // cannot be started (no thread or no memory) are left out; when none
    // starts, jobs run on the calling thread as each batch completes (and in
    // the destructor). Ending the workers allocates nothing.
    QxThreadPool(unsigned threadCount, unsigned batchSize);
    // As above, starting workers through `starter`.
    QxThreadPool(unsigned threadCount, unsigned batchSize, const ThreadStarter& starter);
    QxThreadPool(const QxThreadPool&) = delete;
    QxThreadPool& operator=(const QxThreadPool&) = delete;
    // Queues the incomplete batch, runs every queued job and ends the workers.
    virtual ~QxThreadPool();

    // Takes the job; when the pending batch is then complete it is queued in
    // order and the workers wake. Only the pool's owner adds jobs. A null job
    // is ignored.
    void addJob(std::unique_ptr<QxThreadJob> job);

    // Queues the incomplete batch and returns once every job added so far has
    // run. When a job threw since the last wait, rethrows the first such
    // exception (the other jobs still ran). The destructor waits the same way
    // but cannot throw: an owner that needs the jobs' outcome calls wait.
    void wait();

    // Workers actually started.
    std::size_t getThreadCount() const noexcept { return threads_.size(); }
    unsigned getBatchSize() const noexcept { return batchSize_; }

private:
    void start(unsigned threadCount, const ThreadStarter& starter);
    void workerLoop();
    // Moves the pending jobs to the queue (or runs them without workers).
    void flushPending();
    // Runs the job, keeping its exception when it is the first one.
    void runJob(QxThreadJob& job) noexcept;

    std::vector<std::thread> threads_;
    unsigned batchSize_ = 1;
    std::deque<std::unique_ptr<QxThreadJob>> queue_;
    // Set by the destructor: a worker ends once the queue is empty.
    bool stopping_ = false;
    std::vector<std::unique_ptr<QxThreadJob>> pending_;
    std::condition_variable queued_;
    // Signalled when the queue is empty and no worker runs a job.
    std::condition_variable idle_;
    std::size_t running_ = 0;
    std::exception_ptr firstFailure_;
    std::mutex mutex_;
};
