// The row queue between the render procedure and its workers: bounded,
// first in first out, and shared by several consumers without losing or
// doubling a task.

#include "render/engine/QxPixelJob.h"
#include "render/engine/QxRenderQueue.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
