// The bounded row queue of the render: one producer pushes jobs into a queue
// of 480 slots (a 640 x 480 pass), 2 to 64 consumers pop them until each
// takes its end job; jobs per second. Peer: TBB's concurrent_bounded_queue
// with the same capacity and protocol (built when TBB is found).

#include "render/engine/QxPixelJob.h"
#include "render/engine/QxRenderQueue.h"

#include "bench_busy_cores.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_TBB
#include <oneapi/tbb/concurrent_queue.h>
#endif

#include <thread>
#include <vector>

namespace {

constexpr std::size_t queueCapacity = 480;
constexpr int queueJobs = 200000;

// The jobs pushed, and one end marker the consumers stop at.
struct QueueBenchJobs {
    std::vector<QxRowTask> tasks = std::vector<QxRowTask>(queueJobs);
    QxRowTask end;
};

// Runs one producer and `consumers` consumers over push/pop, counting what
// the consumers take.
template <class Push, class Pop>
std::int64_t runQueueRound(int consumers, QueueBenchJobs& jobs, Push push, Pop pop) {
    std::vector<std::int64_t> taken(static_cast<std::size_t>(consumers), 0);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(consumers));
    for (int c = 0; c < consumers; ++c) {
        threads.emplace_back([&, c] {
            std::int64_t count = 0;
            for (QxRowTask* task = pop(); task != &jobs.end; task = pop())
                count += task->y != 0xffffffffu ? 1 : 0;
            taken[static_cast<std::size_t>(c)] = count;
        });
    }
    for (QxRowTask& task : jobs.tasks)
        push(&task);
    for (int c = 0; c < consumers; ++c)
        push(&jobs.end);
    for (std::thread& t : threads)
        t.join();
    std::int64_t total = 0;
    for (std::int64_t n : taken)
        total += n;
    return total;
}

void BM_RowQueue(benchmark::State& state) {
    const int consumers = static_cast<int>(state.range(0));
    QueueBenchJobs jobs;
    for (auto _ : state) {
        QxRenderQueue queue(queueCapacity);
        const std::int64_t taken = runQueueRound(
            consumers, jobs, [&](QxRowTask* t) { queue.push(t); }, [&] { return queue.pop(); });
        if (taken != queueJobs)
            state.SkipWithError("jobs lost or taken twice");
    }
    state.SetItemsProcessed(state.iterations() * queueJobs);
}
BENCHMARK(BM_RowQueue)->RangeMultiplier(2)->Range(2, 64)->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_TBB
void BM_TbbBoundedQueue(benchmark::State& state) {
    const int consumers = static_cast<int>(state.range(0));
    QueueBenchJobs jobs;
    for (auto _ : state) {
        tbb::concurrent_bounded_queue<QxRowTask*> queue;
        queue.set_capacity(static_cast<std::ptrdiff_t>(queueCapacity));
        const std::int64_t taken = runQueueRound(
            consumers, jobs, [&](QxRowTask* t) { queue.push(t); },
            [&] {
                QxRowTask* t = nullptr;
                queue.pop(t);
                return t;
            });
        if (taken != queueJobs)
            state.SkipWithError("jobs lost or taken twice");
    }
    state.SetItemsProcessed(state.iterations() * queueJobs);
}
BENCHMARK(BM_TbbBoundedQueue)
    ->RangeMultiplier(2)
    ->Range(2, 64)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
