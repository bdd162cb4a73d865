#pragma once
// "テクスチャの属性" (dialog 209) as a Qt-free form: one texture of the
// document's list edited on a working copy the form owns, its name, size
// text, filtering, transparent and clipping colours, strength with the
// slider, vertex displacement, and the picture exchanged with the clipboard.
// The texture list fills the fields from the document's texture before the
// run and, after OK, takes the working copy and the fields back with its own
// history entry (writeInto does the taking).

#include "figures/core/QxFormDialog.h"
#include "metaball/QxMetaKindPropertyForm.h" // QxScrollAction

#include <cstdint>
#include <memory>
#include <string>

class CMy3DViewDoc;
class QxGrayImage;
class QxImageBuffer;
class QxTexture;


class QxTexturePropertiesForm {
public:
    static constexpr int dialogId = 209;
    static constexpr int nameId = 1098;
    static constexpr int sizeId = 1244;
    static constexpr int interpolateId = 1350;
    static constexpr int transparentCheckId = 1392;
    static constexpr int transparentSwatchId = 1393;
    static constexpr int clipCheckId = 1431;
    static constexpr int clipSwatchId = 1395;
    static constexpr int strengthId = 1552;
    static constexpr int sliderId = 1553;
    static constexpr int displacementId = 2290;
    static constexpr int previewId = 1118;
    static constexpr int copyId = 1508;
    static constexpr int pasteId = 1510;

    // The working copy is a copy of the document's texture at `textureIndex`
    // (an empty texture for an index outside the list); every field starts
    // empty, off or 0.
    QxTexturePropertiesForm(CMy3DViewDoc& document, int textureIndex);
    ~QxTexturePropertiesForm();
    QxTexturePropertiesForm(const QxTexturePropertiesForm&) = delete;
    QxTexturePropertiesForm& operator=(const QxTexturePropertiesForm&) = delete;

    CMy3DViewDoc& document() const noexcept { return document_; }
    int textureIndex() const noexcept { return textureIndex_; }
    const QxTexture& workingCopy() const { return *working_; }

    // The fields from the working copy (what the texture list does before
    // the run).
    void loadFields();
    // The working copy with the fields put over it, into `target`.
    void writeInto(QxTexture& target) const;

    // ---- Fields ----
    std::u16string name;
    // Width "X" height, e.g. "256X128".
    std::u16string sizeText;
    bool interpolate = false;
    bool transparentOn = false;
    std::uint32_t transparentColor = 0; // 0x00BBGGRR
    bool clipOn = false;
    std::uint32_t clipColor = 0; // 0x00BBGGRR
    double strength = 0.0;
    bool displacement = false;

    // ---- The strength slider, 0 to 100 ----
    // At the dialog's start: strength × 50, clamped.
    void startSlider();
    int sliderPosition() const noexcept { return slider_; }
    // One scroll: ±1 a line, ±10 a page, `trackPosition` while the thumb is
    // dragged, nothing for other codes; clamped; the strength becomes the
    // position / 50. A typed strength does not move the slider.
    void scroll(QxScrollAction action, int trackPosition = 0);

    // ---- The picture ----
    // The picture "コピー" puts on the clipboard: the working copy's colour
    // image and its transparency image (null without one).
    const QxImageBuffer& pictureColour() const;
    const QxGrayImage* pictureAlpha() const;
    // "貼り付け": a texture made from the picture takes over the working
    // copy's name and settings and replaces its content under the drawing
    // lock; the views load it again, the size text follows, the scene is
    // marked changed and redrawn. False (nothing changed) for an empty
    // picture or when memory runs out.
    bool pastePicture(const QxImageBuffer& colour, const QxGrayImage* alpha);

private:
    CMy3DViewDoc& document_;
    int textureIndex_;
    std::unique_ptr<QxTexture> working_;
    int slider_ = 0;
};

// "幅X高さ".
std::u16string textureSizeText(int width, int height);
