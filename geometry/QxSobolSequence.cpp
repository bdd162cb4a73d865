/*
 * Builds a table of direction numbers once per generator, then makes each point from the previous
 * one by XORing a single table row into every requested coordinate. The row is picked from the
 * draw counter, so counter_ and current_ must always move together. The free functions wrap three
 * lazily created generators and hold their common lock during a draw.
 */
#include "geometry/QxSobolSequence.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>

namespace {

// Degrees and coefficient bits of the primitive polynomials of dimensions 1 .. 6.
constexpr std::array<int, QxSobolSequence::dimensionCount> polynomialDegree{1, 2, 3, 3, 4, 4};
constexpr std::array<std::uint32_t, QxSobolSequence::dimensionCount> polynomialBits{0, 1, 1,
                                                                                    2, 1, 4};
// Initial direction numbers, rows 1 .. 4; row j holds initial values only for
// the dimensions whose degree is at least j.
constexpr std::uint32_t initialDirections[4][QxSobolSequence::dimensionCount] = {
    {1, 1, 1, 1, 1, 1}, {3, 1, 3, 3, 1, 1}, {5, 7, 7, 3, 3, 5}, {15, 11, 5, 15, 13, 9}};

constexpr double sampleScale = 1.0 / static_cast<double>(1u << QxSobolSequence::bitCount);

// x / 2^30 as a float; integers within 32 of 2^30 would round up to 1.0f,
// outside the promised [0, 1).
float toSample(std::uint32_t x) {
    const float value = static_cast<float>(static_cast<double>(x) * sampleScale);
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

} // namespace

QxSobolSequence::QxSobolSequence() {
    for (int k = 0; k < dimensionCount; ++k) {
        const int degree = polynomialDegree[static_cast<std::size_t>(k)];
        auto v = [&](int j) -> std::uint32_t& {
            return directions_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k)];
        };
        for (int j = 1; j <= degree; ++j) {
            // Row j is a binary fraction of j bits aligned to bit 29: the value 3 in row 2 becomes
            // 3 * 2^28, which is 0.75 after scaling.
            v(j) = initialDirections[j - 1][k] << (bitCount - j);
        }
        for (int j = degree + 1; j <= bitCount; ++j) {
            std::uint32_t bits = polynomialBits[static_cast<std::size_t>(k)];
            std::uint32_t i = v(j - degree);
            // Each later row follows from the previous degree rows, so j must increase. Bits are
            // read lowest first, from l = degree - 1 down: degree 3 with bits 2 skips v(j - 2) and
            // takes v(j - 1).
            i ^= i >> degree;
            for (int l = degree - 1; l >= 1; --l) {
                if ((bits & 1u) != 0) {
                    i ^= v(j - l);
                }
                bits >>= 1;
            }
            v(j) = i;
        }
    }
}

void QxSobolSequence::restart() {
    counter_ = 0;
    current_.fill(0);
}

void QxSobolSequence::next(float* out, int dimensions) {
    // The number of trailing one bits picks the row: counters 0, 1, 2, 3 use rows 0, 1, 0, 2,
    // giving 0.5, 0.25, 0.75, 0.375 in the first dimension. It reaches 30 at counter 2^30 - 1.
    int c = std::countr_one(counter_);
    if (c >= bitCount) {
        // The table has no row for the draw after the last defined point.
        restart();
        c = 0;
    }
    ++counter_;
    const int n = std::clamp(dimensions, 1, dimensionCount);
    // Coordinates past n miss this XOR while the counter still advances, so a generator has to be
    // drawn with the same width throughout.
    for (int d = 0; d < n; ++d) {
        const std::size_t i = static_cast<std::size_t>(d);
        current_[i] ^= directions_[static_cast<std::size_t>(c)][i];
        out[d] = toSample(current_[i]);
    }
}

std::uint32_t QxSobolSequence::getDirection(int j, int k) const {
    // Indices count from 1 here; anything outside the table yields 0.
    if (j < 1 || j > bitCount || k < 1 || k > dimensionCount) {
        return 0;
    }
    return directions_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)];
}

namespace {

struct ProcessSequences {
    std::mutex lock;
    QxSobolSequence one;
    QxSobolSequence two;
    QxSobolSequence three;
};

// The local static is constructed on the first call, and the language makes that safe between
// threads, so the lock need only cover the draws.
ProcessSequences& processSequences() {
    static ProcessSequences sequences;
    return sequences;
}

} // namespace

float nextSobolSample1() {
    ProcessSequences& s = processSequences();
    float value = 0.0f;
    const std::lock_guard<std::mutex> guard(s.lock);
    s.one.next(&value, 1);
    return value;
}

void nextSobolSample2(float& a, float& b) {
    ProcessSequences& s = processSequences();
    float values[2];
    {
        // The lock spans just the draw; the caller's variables are written from the local copy
        // after its release.
        const std::lock_guard<std::mutex> guard(s.lock);
        s.two.next(values, 2);
    }
    a = values[0];
    b = values[1];
}

void nextSobolSample3(float& a, float& b, float& c) {
    ProcessSequences& s = processSequences();
    float values[3];
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        s.three.next(values, 3);
    }
    a = values[0];
    b = values[1];
    c = values[2];
}
