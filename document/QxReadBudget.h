#pragma once
// The output budget of one exchange read: how many triangles and figures a
// file may make, counted before they are built. A file's structure can
// multiply its content (instancing, nested parts, DEF/USE), so a reader
// reserves what an expansion will make before making it and refuses the file
// with readBudgetMessage() once a limit would be passed. One budget per read;
// the limits are the program's, the same for every format. A figure of a
// read costs kilobytes in the document (its drawer, undo and pick data), so
// the figure limit keeps an instancing tree of a few kilobytes (2^18 copies
// of one triangle) from taking gigabytes. Decoded texture pixels count too:
// many materials naming large pictures must not take the machine's memory.

#include <cstdint>
#include <string>

inline constexpr std::uint64_t maxReadTriangles = 50'000'000;
inline constexpr std::uint64_t maxReadFigures = 200'000;
// The decoded texture pixels a read may hold (each costs four bytes: colour
// and transparency): twice the largest single picture.
inline constexpr std::uint64_t maxReadTexturePixels = std::uint64_t{1} << 29;

class QxReadBudget {
public:
    QxReadBudget() = default;
    QxReadBudget(std::uint64_t triangleLimit, std::uint64_t figureLimit)
        : triangleLimit_(triangleLimit), figureLimit_(figureLimit) {}

    // Counts `count` more triangles (figures); false, counting nothing, when
    // that would pass the limit.
    bool reserveTriangles(std::uint64_t count) { return reserve(triangles_, count, triangleLimit_); }
    bool reserveFigures(std::uint64_t count) { return reserve(figures_, count, figureLimit_); }
    // Counts the pixels of one more decoded texture picture.
    bool reserveTexturePixels(std::uint64_t count) {
        return reserve(texturePixels_, count, texturePixelLimit_);
    }
    std::uint64_t texturePixels() const { return texturePixels_; }
    std::uint64_t texturePixelLimit() const { return texturePixelLimit_; }
    void setTexturePixelLimit(std::uint64_t limit) { texturePixelLimit_ = limit; }
    std::uint64_t triangles() const { return triangles_; }
    std::uint64_t figures() const { return figures_; }
    std::uint64_t triangleLimit() const { return triangleLimit_; }
    std::uint64_t figureLimit() const { return figureLimit_; }

private:
    static bool reserve(std::uint64_t& used, std::uint64_t count, std::uint64_t limit) {
        if (count > limit || used > limit - count)
            return false;
        used += count;
        return true;
    }

    std::uint64_t triangleLimit_ = maxReadTriangles;
    std::uint64_t figureLimit_ = maxReadFigures;
    std::uint64_t triangles_ = 0;
    std::uint64_t figures_ = 0;
    std::uint64_t texturePixelLimit_ = maxReadTexturePixels;
    std::uint64_t texturePixels_ = 0;
};

// "ファイルが大きすぎます。読み込めるのは三角形 50000000 個、図形 200000 個までです。"
// with the budget's own limits.
std::u16string readBudgetMessage(const QxReadBudget& budget);
