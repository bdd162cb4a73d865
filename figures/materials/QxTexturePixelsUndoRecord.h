#pragma once
// "テクスチャの変更" of the 2D paint frame: the pixels of rectangles of textures,
// exchanged with the live pixels on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class QxDocumentServices;
class QxTexture;

class QxTexturePixelsUndoRecord : public QxUndoRecord {
public:
    // Left, top, right, bottom, all inclusive, in pixels of the texture image
    // (top is the row index in the image's memory order).
    struct Rectangle {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
    };

    // The document gives, through its view manager, the re-upload; null is allowed.
    explicit QxTexturePixelsUndoRecord(QxDocumentServices* document);

    void getName(std::u16string& out) const override { out = u"テクスチャの変更"; }

    // Appends one region: the planes (one byte per pixel of the rectangle,
    // row by row) hold red, green and blue. Refused (false, nothing kept) for
    // a null texture, an empty rectangle or a plane shorter than the
    // rectangle's pixel count.
    bool addRegion(QxTexture* texture, std::vector<std::uint8_t> redPlane,
                   std::vector<std::uint8_t> greenPlane, std::vector<std::uint8_t> bluePlane,
                   const Rectangle& rectangle);

    std::size_t getRegionCount() const noexcept { return textures.size(); }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void exchange(std::size_t i);

    QxDocumentServices* document;
    std::vector<QxTexture*> textures;
    std::vector<std::vector<std::uint8_t>> firstPlanes;
    std::vector<std::vector<std::uint8_t>> secondPlanes;
    std::vector<std::vector<std::uint8_t>> thirdPlanes;
    std::vector<Rectangle> rectangles;
};
