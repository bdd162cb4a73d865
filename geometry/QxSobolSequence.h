#pragma once
// Sobol low-discrepancy sequences in the Bratley-Fox formulation: 30 bits,
// up to six dimensions. A QxSobolSequence is one independent generator; the
// free functions draw from three process-wide generators (one per sample
// width) that share one lock, so concurrent callers receive distinct
// consecutive points of each sequence.

#include <array>
#include <cstdint>

class QxSobolSequence {
public:
    static constexpr int bitCount = 30;
    static constexpr int dimensionCount = 6;

    // A fresh generator: the next draw is the first point of the sequence.
    QxSobolSequence();

    // Advances the sequence by one point and writes its first `dimensions`
    // coordinates (1 .. 6, clamped) to out, each in [0, 1). After the last of
    // the 2^30 - 1 defined points the sequence starts over from its first.
    void next(float* out, int dimensions);

    // Direction number of row j (1 .. 30) and dimension k (1 .. 6), already
    // shifted into the top bits.
    std::uint32_t getDirection(int j, int k) const;
    // The number of points drawn since the start (or the last restart).
    std::uint32_t getDrawCount() const { return counter_; }

private:
    void restart();

    // directions_[j - 1][k - 1]
    std::array<std::array<std::uint32_t, dimensionCount>, bitCount> directions_{};
    std::array<std::uint32_t, dimensionCount> current_{};
    std::uint32_t counter_ = 0;
};

// The next value of the one-dimensional process-wide sequence.
float nextSobolSample1();
// The next point of the two-dimensional process-wide sequence.
void nextSobolSample2(float& a, float& b);
// The next point of the three-dimensional process-wide sequence.
void nextSobolSample3(float& a, float& b, float& c);
