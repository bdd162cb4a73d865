// A program of ours that runs under valgrind: the parallel layer (built here
// without the sanitizers, which valgrind cannot host) starts its team and
// runs a loop, a count and a task group, then says it has finished.
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <atomic>
#include <cstdio>
#include <vector>

int main() {
    const int team = QxParallelTeam::size();
    std::vector<int> squares(10000);
    QxParallelFor::each(static_cast<int>(squares.size()), true, [&](int i) { squares[i] = i * i % 1000; });
    const std::int64_t sum =
        QxParallelFor::countOnTeam(team, static_cast<int>(squares.size()), [&](int i) { return squares[i]; });
    std::atomic<int> ran{0};
    {
        QxParallelFor::TaskGroup group;
        for (int t = 0; t < 8; ++t)
            group.run([&] { ran.fetch_add(1); });
        group.wait();
    }
    std::int64_t expected = 0;
    for (int i = 0; i < 10000; ++i)
        expected += i * i % 1000;
    if (sum != expected || ran.load() != 8) {
        std::printf("wrong result: %lld tasks %d\n", static_cast<long long>(sum), ran.load());
        return 1;
    }
    std::printf("parallel probe finished on %d threads\n", team);
    return 0;
}
