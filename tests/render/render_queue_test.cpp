// The row queue between the render procedure and its workers: bounded,
// first in first out, and shared by several consumers without losing or
// doubling a task.

#include "render/engine/QxPixelJob.h"
#include "render/engine/QxRenderQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// Tasks told apart by their row; the job pointer is only a non-null marker.
const QxPixelJob queueTestJob{};

std::vector<std::unique_ptr<QxRowTask>> queueTestTasks(int count) {
    std::vector<std::unique_ptr<QxRowTask>> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.push_back(std::make_unique<QxRowTask>());
        tasks.back()->job = &queueTestJob;
        tasks.back()->y = static_cast<unsigned>(i);
    }
    return tasks;
}

TEST(QxRenderQueue, CapacityZeroHoldsOneTaskAndTheSecondPushWaitsForAPop) {
    QxRenderQueue queue(0);
    EXPECT_EQ(queue.getCapacity(), 1u);
    auto tasks = queueTestTasks(2);
    queue.push(tasks[0].get());
    std::atomic<bool> secondPushed{false};
    std::thread producer([&] {
        queue.push(tasks[1].get());
        secondPushed = true;
    });
    // However long the producer runs, its push cannot end before a pop.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::yield();
        ASSERT_FALSE(secondPushed.load());
    }
    EXPECT_EQ(queue.pop(), tasks[0].get());
    producer.join();
    EXPECT_TRUE(secondPushed.load());
    EXPECT_EQ(queue.pop(), tasks[1].get());
}

TEST(QxRenderQueue, TenTasksThroughFourSlotsComeOutInPushOrder) {
    QxRenderQueue queue(4);
    auto tasks = queueTestTasks(10);
    std::vector<unsigned> rows;
    std::thread consumer([&] {
        for (int i = 0; i < 10; ++i)
            rows.push_back(queue.pop()->y);
    });
    for (auto& task : tasks)
        queue.push(task.get());
    consumer.join();
    ASSERT_EQ(rows.size(), 10u);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(rows[i], i);
}

TEST(QxRenderQueue, TwoConsumersWithTwoEndTasksTakeEveryTaskOnce) {
    QxRenderQueue queue(3);
    auto tasks = queueTestTasks(200);
    QxRowTask ends[2];
    std::vector<unsigned> taken[2];
    std::vector<std::thread> consumers;
    for (int c = 0; c < 2; ++c) {
        consumers.emplace_back([&, c] {
            for (;;) {
                QxRowTask* task = queue.pop();
                if (task->job == nullptr)
                    return;
                taken[c].push_back(task->y);
            }
        });
    }
    for (auto& task : tasks)
        queue.push(task.get());
    queue.push(&ends[0]);
    queue.push(&ends[1]);
    for (std::thread& consumer : consumers)
        consumer.join();
    std::multiset<unsigned> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    ASSERT_EQ(all.size(), 200u);
    for (unsigned i = 0; i < 200; ++i)
        EXPECT_EQ(all.count(i), 1u) << i;
}

// Tasks of several producers, told apart by producer (blockWidth) and by
// their place in that producer's sequence (y).
std::vector<std::vector<QxRowTask>> queueStressTasks(unsigned producers, unsigned perProducer) {
    std::vector<std::vector<QxRowTask>> tasks(producers);
    for (unsigned p = 0; p < producers; ++p) {
        tasks[p].resize(perProducer);
        for (unsigned i = 0; i < perProducer; ++i)
            tasks[p][i] = QxRowTask{&queueTestJob, i, p};
    }
    return tasks;
}

// Producers push their tasks at once, then as many end tasks as there are
// consumers; each consumer keeps what it took in the order taken.
std::vector<std::vector<const QxRowTask*>>
queueStressRun(std::size_t capacity, std::vector<std::vector<QxRowTask>>& tasks, unsigned consumers) {
    QxRenderQueue queue(capacity);
    std::vector<QxRowTask> ends(consumers);
    std::vector<std::vector<const QxRowTask*>> taken(consumers);
    std::vector<std::thread> threads;
    for (unsigned c = 0; c < consumers; ++c) {
        threads.emplace_back([&queue, &taken, c] {
            for (QxRowTask* task = queue.pop(); task->job != nullptr; task = queue.pop())
                taken[c].push_back(task);
        });
    }
    std::vector<std::thread> producers;
    for (auto& own : tasks) {
        producers.emplace_back([&queue, &own] {
            for (QxRowTask& task : own)
                queue.push(&task);
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    for (QxRowTask& end : ends)
        queue.push(&end);
    for (std::thread& consumer : threads)
        consumer.join();
    return taken;
}

struct QueueStressCase {
    std::size_t capacity;
    unsigned producers;
    unsigned consumers;
    unsigned perProducer;
};

// Capacities of one slot (every hand-over waits) to more slots than tasks
// in flight, with more threads than processors so that sleepers abound.
const QueueStressCase queueStressCases[] = {
    {1, 1, 1, 5000}, {1, 4, 16, 1000}, {2, 3, 8, 1000},
    {7, 4, 32, 1000}, {480, 1, 64, 5000}, {5000, 4, 4, 1000},
};

TEST(QxRenderQueueStress, EveryTaskOfEveryProducerIsTakenExactlyOnce) {
    for (const QueueStressCase& run : queueStressCases) {
        SCOPED_TRACE(testing::Message() << "capacity " << run.capacity << ", " << run.producers
                                        << " producers, " << run.consumers << " consumers");
        auto tasks = queueStressTasks(run.producers, run.perProducer);
        const auto taken = queueStressRun(run.capacity, tasks, run.consumers);
        std::vector<int> counts(std::size_t{run.producers} * run.perProducer, 0);
        for (const auto& mine : taken) {
            for (const QxRowTask* task : mine)
                ++counts[std::size_t{task->blockWidth} * run.perProducer + task->y];
        }
        EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), static_cast<std::ptrdiff_t>(counts.size()));
    }
}

TEST(QxRenderQueueStress, OneConsumerSeesEachProducersTasksInItsOrder) {
    for (std::size_t capacity : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        auto tasks = queueStressTasks(4, 2000);
        const auto taken = queueStressRun(capacity, tasks, 1);
        ASSERT_EQ(taken[0].size(), 4u * 2000u);
        std::vector<unsigned> next(4, 0);
        for (const QxRowTask* task : taken[0]) {
            ASSERT_EQ(task->y, next[task->blockWidth]) << "producer " << task->blockWidth;
            ++next[task->blockWidth];
        }
    }
}

// Yields many times and checks that the thread's operation has not ended:
// a correct queue passes however the threads are scheduled.
void queueExpectStillBlocked(const std::atomic<bool>& done) {
    for (int i = 0; i < 2000; ++i) {
        std::this_thread::yield();
        ASSERT_FALSE(done.load());
    }
}

TEST(QxRenderQueueBlocking, APushIntoAFullQueueWaitsForAPopAndKeepsTheOrder) {
    for (std::size_t capacity : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        QxRenderQueue queue(capacity);
        EXPECT_EQ(queue.getCapacity(), capacity);
        auto tasks = queueTestTasks(static_cast<int>(capacity) + 1);
        // Filling every slot never waits.
        for (std::size_t i = 0; i < capacity; ++i)
            queue.push(tasks[i].get());
        std::atomic<bool> pushed{false};
        std::thread producer([&] {
            queue.push(tasks[capacity].get());
            pushed = true;
        });
        queueExpectStillBlocked(pushed);
        EXPECT_EQ(queue.pop(), tasks[0].get());
        producer.join();
        for (std::size_t i = 1; i <= capacity; ++i)
            EXPECT_EQ(queue.pop(), tasks[i].get());
    }
}

TEST(QxRenderQueueBlocking, APopFromAnEmptyQueueWaitsForAPush) {
    for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        QxRenderQueue queue(capacity);
        auto tasks = queueTestTasks(3);
        // A pass over every slot first, so the wait happens on a later lap.
        for (std::size_t i = 0; i < queue.getCapacity(); ++i) {
            queue.push(tasks[0].get());
            EXPECT_EQ(queue.pop(), tasks[0].get());
        }
        std::atomic<bool> popped{false};
        QxRowTask* got = nullptr;
        std::thread consumer([&] {
            got = queue.pop();
            popped = true;
        });
        queueExpectStillBlocked(popped);
        queue.push(tasks[1].get());
        consumer.join();
        EXPECT_EQ(got, tasks[1].get());
    }
}

TEST(QxRenderQueueBlocking, SeveralWaitingConsumersAreAllServed) {
    // Consumers that went to sleep on the same slot (different laps) and on
    // different slots must each wake for their own task.
    QxRenderQueue queue(2);
    auto tasks = queueTestTasks(6);
    std::atomic<int> served{0};
    std::vector<QxRowTask*> got(6, nullptr);
    std::vector<std::thread> consumers;
    for (int c = 0; c < 6; ++c) {
        consumers.emplace_back([&, c] {
            got[static_cast<std::size_t>(c)] = queue.pop();
            ++served;
        });
    }
    for (int i = 0; i < 2000; ++i) {
        std::this_thread::yield();
        ASSERT_EQ(served.load(), 0);
    }
    for (auto& task : tasks)
        queue.push(task.get());
    for (std::thread& consumer : consumers)
        consumer.join();
    std::set<QxRowTask*> distinct(got.begin(), got.end());
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
}

} // namespace
