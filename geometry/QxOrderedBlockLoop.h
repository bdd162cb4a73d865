#pragma once
// A loop over fixed blocks of indices whose partial sums are added in block
// order, so a sum over the whole range does not depend on how many threads
// ran it. Small ranges run on the calling thread; the partial-sum storage is
// made once, so running the loop allocates nothing.

#include "geometry/QxParallelFor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

class QxOrderedBlockLoop {
public:
    using Sums = std::array<double, 2>;
    static constexpr std::size_t blockSize = 2048;

    QxOrderedBlockLoop(std::size_t n, bool parallel)
        : n_(n), partial_((n + blockSize - 1) / blockSize), parallel_(parallel) {}

    // body(begin, end) handles the indices [begin, end) and returns its sums.
    template <typename Body> Sums run(Body&& body) {
        const long blocks = static_cast<long>(partial_.size());
        QxParallelFor::each(blocks, parallel_, [this, &body](long k) {
            partial_[static_cast<std::size_t>(k)] = runBlock(body, k);
        });
        Sums total = {0.0, 0.0};
        for (const Sums& p : partial_) {
            total[0] += p[0];
            total[1] += p[1];
        }
        return total;
    }

private:
    template <typename Body> Sums runBlock(Body& body, long k) const {
        const std::size_t begin = static_cast<std::size_t>(k) * blockSize;
        return body(begin, std::min(n_, begin + blockSize));
    }

    std::size_t n_;
    std::vector<Sums> partial_;
    bool parallel_;
};
