// A program of ours started under a tight limit: it maps `footprint` MiB the
// way a program's libraries and windows do, then starts the parallel layer,
// runs a pass and asks the memory budget. It prints the team and the budget,
// and exits 0 when the pass's result is right.
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

int main(int argc, char** argv) {
    const std::size_t footprint = argc > 1 ? std::strtoull(argv[1], nullptr, 10) << 20 : 0;
    if (footprint != 0 && mmap(nullptr, footprint, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED) {
        std::printf("no room for the footprint\n");
        return 2;
    }
    const int team = QxParallelTeam::size();
    std::vector<int> squares(100000);
    std::int64_t sum = 0;
    try {
        QxParallelFor::each(static_cast<int>(squares.size()), true, [&](int i) { squares[i] = i * i % 1000; });
        sum = QxParallelFor::countOnTeam(team, static_cast<int>(squares.size()), [&](int i) { return squares[i]; });
    } catch (const std::exception& error) {
        // A pass hands its failure to the caller, as to a command.
        std::printf("team %d pass failed: %s\n", team, error.what());
        return 3;
    }
    std::int64_t expected = 0;
    for (int i = 0; i < 100000; ++i)
        expected += i * i % 1000;
    std::printf("team %d budget %llu\n", team, static_cast<unsigned long long>(QxMemoryBudget::availableBytes()));
    return sum == expected ? 0 : 1;
}
