/*
 * Keeps the colours of rectangles as separate planes and swaps them byte by byte with the live
 * image, so a single exchange serves undo and redo. A region is spread over five vectors that
 * share one index. After a region is swapped the view manager is told and the scaled copies are
 * dropped; the paint hook runs once, after the last region.
 */
#include "figures/materials/QxTexturePixelsUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"

#include <utility>

QxTexturePixelsUndoRecord::QxTexturePixelsUndoRecord(QxDocumentServices* doc) : document(doc) {}

bool QxTexturePixelsUndoRecord::addRegion(QxTexture* texture, std::vector<std::uint8_t> red,
                                          std::vector<std::uint8_t> green,
                                          std::vector<std::uint8_t> blue,
                                          const Rectangle& rectangle) {
    if (!texture || rectangle.right < rectangle.left || rectangle.bottom < rectangle.top)
        return false;
    // Widened before multiplying: a rectangle of 65536 x 65536 pixels would overflow an int.
    const long long pixels = (static_cast<long long>(rectangle.right) - rectangle.left + 1) *
                             (static_cast<long long>(rectangle.bottom) - rectangle.top + 1);
    // All planes are checked before anything is stored, so a refusal leaves the five vectors
    // equally long.
    for (const auto* plane : {&red, &green, &blue})
        if (static_cast<long long>(plane->size()) < pixels)
            return false;
    textures.push_back(texture);
    firstPlanes.push_back(std::move(red));
    secondPlanes.push_back(std::move(green));
    thirdPlanes.push_back(std::move(blue));
    rectangles.push_back(rectangle);
    return true;
}

void QxTexturePixelsUndoRecord::exchange(std::size_t i) {
    QxTexture& texture = *textures[i];
    QxImageBuffer& image = texture.getImage();
    const Rectangle& r = rectangles[i];
    const long long rowLength = static_cast<long long>(r.right) - r.left + 1;
    // A 64-bit counter can pass r.bottom even when that is the largest int.
    for (long long y = r.top; y <= r.bottom; ++y) {
        // Parts outside the image are skipped and their plane bytes stay as they are.
        if (y < 0 || y >= image.height())
            continue;
        std::uint8_t* row = image.pixels() + y * image.stride();
        for (long long x = r.left; x <= r.right; ++x) {
            if (x < 0 || x >= image.width())
                continue;
            // Counted from the rectangle's corner, so skipped pixels do not shift the rest: with
            // left 10, right 12 and top 5, pixel (11, 6) is byte 1 * 3 + 1 = 4.
            const auto k = static_cast<std::size_t>((y - r.top) * rowLength + (x - r.left));
            std::uint8_t* bgr = row + 3 * x;
            // Memory order is blue, green, red; the planes hold red, green, blue.
            std::swap(firstPlanes[i][k], bgr[2]);
            std::swap(secondPlanes[i][k], bgr[1]);
            std::swap(thirdPlanes[i][k], bgr[0]);
        }
    }
    if (QxFigureViewServices* views = document ? document->getViewManager() : nullptr)
        views->invalidateTexture(&texture);
    texture.releaseDisplayCopy();
}

bool QxTexturePixelsUndoRecord::doUndo() {
    // Backwards, so where regions overlap the one added first is written last and its pixels
    // remain.
    for (std::size_t i = textures.size(); i-- > 0;)
        exchange(i);
    runTextureRecordPaintHook();
    return true;
}

bool QxTexturePixelsUndoRecord::doRedo() {
    for (std::size_t i = 0; i < textures.size(); ++i)
        exchange(i);
    runTextureRecordPaintHook();
    return true;
}
