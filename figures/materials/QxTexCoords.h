#pragma once
// Per-corner texture coordinates of one texture or channel: two float arrays
// of equal length. The length is kept with the arrays, so copies are bounded
// by what the source really holds.

#include <cstdint>
#include <memory>

class QxTexCoords {
public:
    // Counts of 2^30 or more (and negative ones) come only from damaged input.
    static constexpr std::int64_t maxCount = std::int64_t{1} << 30;

    // u and v of count floats each, zeroed. Throws QxException<int> for a
    // count outside [0, maxCount).
    explicit QxTexCoords(std::int64_t count);
    // The identifier and the first count entries of other; entries beyond
    // other's length are zero. Throws like the count constructor.
    QxTexCoords(const QxTexCoords& other, std::int64_t count);
    QxTexCoords(const QxTexCoords& other) : QxTexCoords(other, other.length) {}
    QxTexCoords& operator=(const QxTexCoords& other);
    virtual ~QxTexCoords() = default;

    int getLength() const noexcept { return length; }
    float* getU() noexcept { return u.get(); }
    float* getV() noexcept { return v.get(); }
    const float* getU() const noexcept { return u.get(); }
    const float* getV() const noexcept { return v.get(); }

    // The texture or channel the coordinates belong to, set by the creator.
    std::uint64_t identifier = 0;

private:
    int length = 0;
    std::unique_ptr<float[]> u;
    std::unique_ptr<float[]> v;
};
