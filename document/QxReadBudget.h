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
// Triangles and pixels are also held to what the machine's memory holds
// (geometry/QxMemoryBudget.h): a triangle costs `readBytesPerTriangle` at the
// read's peak, a pixel four bytes.

#include "geometry/QxException.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint64_t maxReadTriangles = 50'000'000;
inline constexpr std::uint64_t maxReadFigures = 200'000;
// Bytes one read triangle takes at the peak of a read, measured on 10^6-
// triangle imports: about 662 in the read batch and 380 in the document's
// figure built from it (records, drawing arrays, undo, picking).
inline constexpr std::uint64_t readBytesPerTriangle = 1'050;
// Bytes a triangle takes in each further placement of a mesh the file holds
// once (an instanced Collada geometry): measured with the allocation probe on
// grids placed 2 to 40 times, about 210 in the read batch (the placement's
// own mesh; the file's arrays and the records read from them are shared),
// and the same 380 in the document's figure.
inline constexpr std::uint64_t readBytesPerPlacedTriangle = 600;

// The triangles the memory available now holds, and its bytes.
std::uint64_t memoryReadTriangles();
std::uint64_t memoryReadBytes();
// The decoded texture pixels a read may hold (each costs four bytes: colour
// and transparency): twice the largest single picture.
inline constexpr std::uint64_t maxReadTexturePixels = std::uint64_t{1} << 29;
// Whether the memory available now holds `bytes` more; the bytes available.
bool memoryHolds(std::uint64_t bytes, std::uint64_t& available);

class QxReadBudget {
public:
    QxReadBudget() : memoryBytes_(memoryReadBytes()) {}
    QxReadBudget(std::uint64_t triangleLimit, std::uint64_t figureLimit)
        : triangleLimit_(triangleLimit), figureLimit_(figureLimit), memoryBytes_(memoryReadBytes()) {}

    // Counts `count` more triangles (figures); false, counting nothing, when
    // that would pass the limit. Each triangle takes `bytesPerTriangle` of
    // the memory available when the read started.
    bool reserveTriangles(std::uint64_t count, std::uint64_t bytesPerTriangle = readBytesPerTriangle) {
        if (count > triangleLimit_ || triangles_ > triangleLimit_ - count)
            return false; // the program's own limit
        constexpr std::uint64_t most = ~std::uint64_t{0};
        const std::uint64_t bytes =
            bytesPerTriangle != 0 && count > most / bytesPerTriangle ? most : count * bytesPerTriangle;
        if (bytes > memoryBytes_ || triangleBytes_ > memoryBytes_ - bytes) {
            memoryAsked_ = bytes > most - triangleBytes_ ? most : triangleBytes_ + bytes;
            memoryAvailable_ = memoryBytes_;
            return false;
        }
        triangles_ += count;
        triangleBytes_ += bytes;
        return true;
    }
    bool reserveFigures(std::uint64_t count) { return reserve(figures_, count, figureLimit_); }
    // Counts the pixels of one more decoded texture picture (four bytes
    // each), within the limit and the memory available.
    bool reserveTexturePixels(std::uint64_t count) {
        if (count > texturePixelLimit_ || texturePixels_ > texturePixelLimit_ - count) {
            texturePixelsRefused_ = true;
            return false;
        }
        std::uint64_t available = 0;
        if (!memoryHolds(count * 4, available)) {
            memoryAsked_ = count * 4;
            memoryAvailable_ = available;
            return false;
        }
        texturePixels_ += count;
        return true;
    }
    std::uint64_t texturePixels() const { return texturePixels_; }
    // Whether the texture pixel limit (not memory) refused a picture.
    bool texturePixelsRefused() const { return texturePixelsRefused_; }
    // The file names of the pictures that took pixels of the budget and of
    // the one refused: the refusal lists them.
    void addTextureName(const std::u16string& name) { textureNames_.push_back(name); }
    const std::vector<std::u16string>& textureNames() const { return textureNames_; }
    std::uint64_t texturePixelLimit() const { return texturePixelLimit_; }
    void setTexturePixelLimit(std::uint64_t limit) { texturePixelLimit_ = limit; }
    std::uint64_t triangles() const { return triangles_; }
    std::uint64_t figures() const { return figures_; }
    std::uint64_t triangleLimit() const { return triangleLimit_; }
    std::uint64_t figureLimit() const { return figureLimit_; }
    // The triangles the machine's memory held when the read started.
    std::uint64_t memoryTriangles() const { return memoryBytes_ / readBytesPerTriangle; }
    // The bytes a reservation refused for memory asked for, 0 when none was,
    // and the bytes that were available then.
    std::uint64_t memoryAsked() const { return memoryAsked_; }
    std::uint64_t memoryAvailable() const { return memoryAvailable_; }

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
    std::uint64_t memoryBytes_ = 0;
    std::uint64_t triangleBytes_ = 0;
    std::uint64_t memoryAsked_ = 0;
    std::uint64_t memoryAvailable_ = 0;
    bool texturePixelsRefused_ = false;
    std::vector<std::u16string> textureNames_;
};

// "ファイルが大きすぎます。読み込めるのは三角形 50000000 個、図形 200000 個までです。"
// with the budget's own limits; after a refusal for memory, what ran out:
// the memory the triangles need and the memory available
// (QxMemoryBudget::refusalMessage, "メモリが不足しています。必要なメモリは …");
// after a refusal for texture pixels, "テクスチャの画素が多すぎます。…" with
// the limit and the pictures, one a line.
std::u16string readBudgetMessage(const QxReadBudget& budget);

// A read refused by its budget, with readBudgetMessage(): what a reader that
// fails by exception throws, so that the message reaches the user unchanged.
class QxReadRefusal : public QxException<int> {
public:
    explicit QxReadRefusal(const QxReadBudget& budget) : QxException<int>(readBudgetMessage(budget), 1) {}
};
