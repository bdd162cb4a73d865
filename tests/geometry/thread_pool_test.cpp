/*
 * Runs small recording jobs through the pool and checks when, where and how often they ran. Jobs
 * collect in a batch that is released when it is full, when wait is called or when the pool is
 * destroyed. The jobs write to a Log that outlives the pool, so most checks stand after the pool's
 * scope, when the workers have ended. Replacing the thread starter lets the tests simulate threads
 * that cannot be created.
 */
#include "geometry/QxThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Shared record of what the jobs did.
struct Log {
    // Guards the two vectors below. The tests read them without the lock, but only after the pool
    // is destroyed and no worker can still write.
    std::mutex mutex;
    std::vector<int> started;
    std::vector<std::thread::id> threads;
    // Atomic because tests poll it while workers are running.
    std::atomic<int> ran{0};
    std::atomic<int> deleted{0};
};

class RecordingJob : public QxThreadJob {
public:
    RecordingJob(Log& log, int index) : log_(log), index_(index) {}
    // Counts deletions, which shows that the pool destroys each job it was given exactly once.
    ~RecordingJob() override { ++log_.deleted; }
    void run() override {
        {
            std::lock_guard lock(log_.mutex);
            log_.started.push_back(index_);
            log_.threads.push_back(std::this_thread::get_id());
        }
        // Raised after the entries are stored, so a job that counts as run has already been
        // recorded.
        ++log_.ran;
    }

private:
    Log& log_;
    int index_;
};

void addJobs(QxThreadPool& pool, Log& log, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        pool.addJob(std::make_unique<RecordingJob>(log, i));
    }
}

TEST(QxThreadPool, ZeroThreadsThrows) {
    EXPECT_THROW(QxThreadPool(0, 100), std::invalid_argument);
    EXPECT_THROW(QxThreadPool(0, 1), std::invalid_argument);
}

TEST(QxThreadPool, StartsTheSmallerOfThreadCountAndBatchSize) {
    struct Case {
        unsigned threads, batch;
        std::size_t started;
    };
    // The last row shows that a batch size of 0 acts like 1: three threads are asked for and one
    // starts.
    const Case cases[] = {{8, 100, 8}, {4, 2, 2}, {1, 1, 1}, {3, 0, 1}};
    for (const Case& c : cases) {
        QxThreadPool pool(c.threads, c.batch);
        EXPECT_EQ(pool.getThreadCount(), c.started) << c.threads << " threads, batch " << c.batch;
    }
}

TEST(QxThreadPool, AnIncompleteBatchWaitsUntilCompletedOrDestroyed) {
    // With the 100th job the batch goes to the workers.
    {
        Log log;
        {
            QxThreadPool pool(8, 100);
            addJobs(pool, log, 0, 99);
            // Gives the workers time to run something too early; without the pause the zero below
            // would prove little.
            std::this_thread::sleep_for(100ms);
            EXPECT_EQ(log.ran.load(), 0) << "jobs of an incomplete batch ran";
            addJobs(pool, log, 99, 1);
            // Polls for at least five seconds (1000 times 5 ms) and stops as soon as all 100 have
            // run.
            for (int i = 0; i < 1000 && log.ran.load() < 100; ++i) {
                std::this_thread::sleep_for(5ms);
            }
            EXPECT_EQ(log.ran.load(), 100) << "a complete batch runs before destruction";
        }
        // Checked only after destruction, because a job raises ran inside run() and is deleted
        // some time later.
        EXPECT_EQ(log.deleted.load(), 100);
    }
    // Without it, destroying the pool runs the 99.
    {
        Log log;
        {
            QxThreadPool pool(8, 100);
            addJobs(pool, log, 0, 99);
            std::this_thread::sleep_for(50ms);
            EXPECT_EQ(log.ran.load(), 0);
        }
        EXPECT_EQ(log.ran.load(), 99);
        EXPECT_EQ(log.deleted.load(), 99);
    }
}

TEST(QxThreadPool, DestroyingAnUnusedPoolEndsItsThreads) {
    const unsigned counts[] = {1, 8, 32};
    for (unsigned n : counts) {
        // The batch size of 64 is above each count, so it does not reduce the number of threads.
        QxThreadPool pool(n, 64);
        EXPECT_EQ(pool.getThreadCount(), n);
    } // A worker that did not end would hang here.
}

TEST(QxThreadPool, OneWorkerRunsJobsInQueueOrder) {
    Log log;
    {
        QxThreadPool pool(1, 1);
        addJobs(pool, log, 0, 50);
        pool.addJob(nullptr); // ignored: it must not end the worker early
        addJobs(pool, log, 50, 50);
    }
    // Exactly 100 entries: the null job between the halves left no trace, and the second half
    // still ran.
    ASSERT_EQ(log.started.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(log.started[i], i);
    }
    EXPECT_NE(log.threads.front(), std::this_thread::get_id());
}

// Waits until `expected` jobs run at once, so it completes only when that
// many workers really run in parallel.
class RendezvousJob : public QxThreadJob {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        int arrived = 0;
        int expected = 0;
        std::atomic<int> metAll{0};
    };
    explicit RendezvousJob(Shared& s) : s_(s) {}
    void run() override {
        std::unique_lock lock(s_.mutex);
        ++s_.arrived;
        s_.cv.notify_all();
        // Waiting releases the mutex so that the other jobs can arrive. The eighth job finds 8 >=
        // 8 and passes at once. With fewer parallel workers the wait times out, and the test fails
        // instead of hanging.
        if (s_.cv.wait_for(lock, 20s, [&] { return s_.arrived >= s_.expected; })) {
            ++s_.metAll;
        }
    }

private:
    Shared& s_;
};

TEST(QxThreadPool, WorkersRunJobsInParallel) {
    RendezvousJob::Shared shared;
    shared.expected = 8;
    {
        // The batch size must be 8 as well, since the pool starts no more threads than a batch has
        // jobs.
        QxThreadPool pool(8, 8);
        for (int i = 0; i < 8; ++i) {
            pool.addJob(std::make_unique<RendezvousJob>(shared));
        }
    }
    EXPECT_EQ(shared.metAll.load(), 8);
}

// Stands for a system that refuses every new thread.
std::thread failToStart(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST(QxThreadPool, WithoutAnyWorkerTheCallerRunsEachCompletedBatch) {
    Log log;
    {
        QxThreadPool pool(4, 3, failToStart);
        EXPECT_EQ(pool.getThreadCount(), 0u);
        // With batches of three, jobs 0 and 1 wait and job 2 completes the batch. It then runs
        // inside addJob, so the counters can be checked at once without polling. Jobs 3 and 4 stay
        // queued until the destructor.
        addJobs(pool, log, 0, 2);
        EXPECT_EQ(log.ran.load(), 0) << "the batch is not complete yet";
        addJobs(pool, log, 2, 1);
        EXPECT_EQ(log.ran.load(), 3);
        EXPECT_EQ(log.deleted.load(), 3);
        addJobs(pool, log, 3, 2);
        EXPECT_EQ(log.ran.load(), 3);
    }
    EXPECT_EQ(log.ran.load(), 5) << "the destructor runs the incomplete batch";
    ASSERT_EQ(log.started.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log.started[i], i);
        EXPECT_EQ(log.threads[i], std::this_thread::get_id());
    }
}

TEST(QxThreadPool, WorkersThatFailToStartAreLeftOut) {
    // No thread left in the system, or no memory for the thread's start.
    const std::function<void()> failures[] = {
        [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
        [] { throw std::bad_alloc(); },
    };
    for (const auto& fail : failures) {
        int attempts = 0;
        const QxThreadPool::ThreadStarter everyOther = [&](std::function<void()> body) {
            // Attempts 0, 2 and 4 start a thread while 1, 3 and 5 throw, so three of the six
            // workers exist.
            if (attempts++ % 2 == 1) {
                fail();
            }
            return std::thread(std::move(body));
        };
        Log log;
        {
            QxThreadPool pool(6, 10, everyOther);
            EXPECT_EQ(pool.getThreadCount(), 3u);
            // Two full batches of 10 go to the workers, and the destructor releases the remaining
            // 5.
            addJobs(pool, log, 0, 25);
        }
        EXPECT_EQ(log.ran.load(), 25);
        EXPECT_EQ(log.deleted.load(), 25);
        for (std::thread::id id : log.threads) {
            EXPECT_NE(id, std::this_thread::get_id());
        }
    }
}

// Throws a runtime_error naming its index after recording that it ran.
class ThrowingJob : public RecordingJob {
public:
    // Keeps its own copy of the index, because the one in the base class is private.
    ThrowingJob(Log& log, int index) : RecordingJob(log, index), index_(index) {}
    void run() override {
        // Recording comes before the throw, so failing jobs count in ran too.
        RecordingJob::run();
        throw std::runtime_error("job " + std::to_string(index_));
    }

private:
    int index_;
};

// Jobs 0 ... count - 1; the indices in `throwing` throw.
void addJobsThatMayThrow(QxThreadPool& pool, Log& log, int count,
                         const std::vector<int>& throwing) {
    for (int i = 0; i < count; ++i) {
        if (std::find(throwing.begin(), throwing.end(), i) != throwing.end()) {
            pool.addJob(std::make_unique<ThrowingJob>(log, i));
        } else {
            pool.addJob(std::make_unique<RecordingJob>(log, i));
        }
    }
}

// Turns the outcome of wait into text, so that a missing exception shows up as an ordinary failed
// comparison.
std::string waitForFailure(QxThreadPool& pool) {
    try {
        pool.wait();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

TEST(QxThreadPool, WaitRethrowsTheFirstExceptionOfAJob) {
    struct Case {
        const char* name;
        unsigned threads;
        unsigned batch;
        bool workersStart;
        std::vector<int> throwing;
        const char* expected; // empty: any of the throwing jobs
    };
    const Case cases[] = {
        {"one worker, in queue order", 1, 4, true, {3, 7, 12}, "job 3"},
        {"several workers", 4, 5, true, {6, 13}, ""},
        {"no worker: the caller's thread runs the jobs", 4, 5, false, {2, 9}, "job 2"},
    };
    for (const Case& c : cases) {
        Log log;
        QxThreadPool::ThreadStarter starter = failToStart;
        if (c.workersStart) {
            starter = [](std::function<void()> body) { return std::thread(std::move(body)); };
        }
        QxThreadPool pool(c.threads, c.batch, starter);
        // Seventeen jobs: the last batch is incomplete until the wait.
        addJobsThatMayThrow(pool, log, 17, c.throwing);
        const std::string message = waitForFailure(pool);
        if (*c.expected != 0) {
            EXPECT_EQ(message, c.expected) << c.name;
        } else {
            // Jobs 6 and 13 are in different batches and may run on different workers, so either
            // can fail first.
            EXPECT_TRUE(message == "job 6" || message == "job 13") << c.name << ": " << message;
        }
        EXPECT_EQ(log.ran.load(), 17) << c.name << ": the other jobs still run";
        EXPECT_EQ(log.deleted.load(), 17) << c.name;
        // Several jobs threw, yet a second wait reports nothing: the later failures are dropped
        // along with the first.
        EXPECT_NO_THROW(pool.wait()) << c.name << ": the failure is reported once";

        // The pool stays usable after a wait. Three jobs are fewer than either batch size, so the
        // wait must release an incomplete batch again.
        addJobsThatMayThrow(pool, log, 3, {1});
        EXPECT_EQ(waitForFailure(pool), "job 1") << c.name << ": a later failure is reported";
    }
}

TEST(QxThreadPool, AFailureNobodyWaitsForDoesNotEndTheProcess) {
    for (unsigned threads : {1u, 3u}) {
        Log log;
        {
            QxThreadPool pool(threads, 2);
            // Job 0 fails in a full batch and job 4 in the incomplete one that the destructor
            // releases, so both paths must swallow the exception.
            addJobsThatMayThrow(pool, log, 5, {0, 4});
        }
        EXPECT_EQ(log.ran.load(), 5) << threads;
        EXPECT_EQ(log.deleted.load(), 5) << threads;
    }
}

} // namespace
