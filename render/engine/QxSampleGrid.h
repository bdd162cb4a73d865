#pragma once
// The sub-samples of one pixel in the second pass: N x N grid points, column
// a and row b from 0 to N - 1, (0, 0) the pixel's upper-left corner. Each
// point has a computed flag, a colour and a pixel record. One grid per
// second-pass worker, reused for every pixel.

#include "render/engine/QxPixelSample.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class QxSampleGrid {
public:
    explicit QxSampleGrid(int size)
        : n(size < 2 ? 2 : size), flags(static_cast<std::size_t>(n * n), 0),
          samples(static_cast<std::size_t>(n * n)) {}

    int size() const noexcept { return n; }
    bool isComputed(int a, int b) const { return flags[index(a, b)] != 0; }
    void setComputed(int a, int b, bool on) { flags[index(a, b)] = on ? 1 : 0; }
    QxPixelSample& at(int a, int b) { return samples[index(a, b)]; }
    const QxPixelSample& at(int a, int b) const { return samples[index(a, b)]; }

    // Clears every computed flag.
    void clear() { std::fill(flags.begin(), flags.end(), std::uint8_t{0}); }
    // Carries the interior of the last column (rows 1 .. N - 2) into column 0
    // for the next pixel of the row, then clears the flags of columns 1 .. N - 1.
    void carryRightEdge();

private:
    std::size_t index(int a, int b) const { return static_cast<std::size_t>(b * n + a); }

    int n;
    std::vector<std::uint8_t> flags;
    std::vector<QxPixelSample> samples;
};
