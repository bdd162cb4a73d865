/*
 * Edits one texture on a private copy. The constructor clones the document's texture, loadFields
 * spreads the clone over the public fields, and writeInto puts the clone and then the fields into
 * a target. pastePicture swaps the clone's content for a new picture while the fields keep what
 * was typed. The slider position is state of its own, tied to the strength only through
 * startSlider and scroll.
 */
#include "commands/document/QxTexturePropertiesForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureCreation.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int sliderMaximum = 100;
constexpr double sliderScale = 50.0;

// The first byte of the triple lands in the lowest byte and the top byte stays 0: {255, 128, 0}
// becomes 0x000080FF.
std::uint32_t packColour(const std::uint8_t rgb[3]) {
    return static_cast<std::uint32_t>(rgb[0]) | (static_cast<std::uint32_t>(rgb[1]) << 8) |
           (static_cast<std::uint32_t>(rgb[2]) << 16);
}

// The exact inverse of packColour for values whose top byte is 0; anything in the top byte is
// dropped.
void unpackColour(std::uint32_t colour, std::uint8_t rgb[3]) {
    rgb[0] = static_cast<std::uint8_t>(colour & 0xffu);
    rgb[1] = static_cast<std::uint8_t>((colour >> 8) & 0xffu);
    rgb[2] = static_cast<std::uint8_t>((colour >> 16) & 0xffu);
}

// std::to_string yields only ASCII digits and a minus sign, so widening char by char gives valid
// UTF-16.
void appendDecimal(std::u16string& out, int value) {
    const std::string digits = std::to_string(value);
    out.append(digits.begin(), digits.end());
}

// The settings a pasted picture takes over from the texture it replaces.
void copySettings(const QxTexture& from, QxTexture& to) {
    // bumpDisplacement is not among these; pastePicture carries it over itself.
    to.name = from.name;
    to.interpolation = from.interpolation;
    to.transparentColorOn = from.transparentColorOn;
    to.clipColorOn = from.clipColorOn;
    std::copy(from.transparentColor, from.transparentColor + 3, to.transparentColor);
    std::copy(from.clipColor, from.clipColor + 3, to.clipColor);
    to.strength = from.strength;
}

} // namespace

std::u16string textureSizeText(int width, int height) {
    std::u16string text;
    appendDecimal(text, width);
    text += u'X';
    appendDecimal(text, height);
    return text;
}

QxTexturePropertiesForm::QxTexturePropertiesForm(CMy3DViewDoc& document, int textureIndex)
    : document_(document), textureIndex_(textureIndex) {
    // A null entry in the list also gives an empty texture, so working_ is never null after
    // construction and the other methods dereference it unchecked. The sign test comes before the
    // cast, which would turn a negative index into a huge one.
    const std::vector<QxTexture*>& list = document.getTextureList();
    if (textureIndex >= 0 && textureIndex < static_cast<int>(list.size()) &&
        list[static_cast<std::size_t>(textureIndex)] != nullptr)
        working_ = std::make_unique<QxTexture>(*list[static_cast<std::size_t>(textureIndex)]);
    else
        working_ = std::make_unique<QxTexture>();
}

QxTexturePropertiesForm::~QxTexturePropertiesForm() = default;

// Leaves slider_ alone: startSlider has to run afterwards for the slider to match the loaded
// strength.
void QxTexturePropertiesForm::loadFields() {
    const QxTexture& t = *working_;
    name = t.name;
    sizeText = textureSizeText(t.getImage().width(), t.getImage().height());
    interpolate = t.interpolation;
    transparentOn = t.transparentColorOn;
    transparentColor = packColour(t.transparentColor);
    clipOn = t.clipColorOn;
    clipColor = packColour(t.clipColor);
    strength = t.strength;
    displacement = t.bumpDisplacement;
}

void QxTexturePropertiesForm::writeInto(QxTexture& target) const {
    // The whole copy goes first, bringing the image and whatever has no field; done last, it would
    // overwrite the edited values. sizeText is not written back because it only describes the
    // image.
    target = *working_;
    target.name = name;
    target.interpolation = interpolate;
    target.transparentColorOn = transparentOn;
    unpackColour(transparentColor, target.transparentColor);
    target.clipColorOn = clipOn;
    unpackColour(clipColor, target.clipColor);
    target.strength = strength;
    target.bumpDisplacement = displacement;
}

void QxTexturePropertiesForm::startSlider() {
    // The fraction is cut off: a strength of 1.25 gives 62.5 and position 62, while 3.0 gives 150
    // and stops at 100. The strength itself is not clamped. The range tests precede the cast
    // because converting an out-of-range double to int is undefined.
    const double position = strength * sliderScale;
    // NaN and anything out of range land on the nearer end.
    if (!(position > 0.0))
        slider_ = 0;
    else if (position >= sliderMaximum)
        slider_ = sliderMaximum;
    else
        slider_ = static_cast<int>(position);
}

void QxTexturePropertiesForm::scroll(QxScrollAction action, int trackPosition) {
    // The strength bar steps and stops as the softness bars do (0 … 100).
    slider_ = scrolledSoftnessPosition(slider_, action, trackPosition);
    // The step starts from the stored position, not from a typed strength: at position 25 one line
    // up to 26 makes the strength 0.52, whatever was typed before.
    strength = slider_ / sliderScale;
}

const QxImageBuffer& QxTexturePropertiesForm::pictureColour() const {
    return working_->getImage();
}

const QxGrayImage* QxTexturePropertiesForm::pictureAlpha() const {
    return working_->getAlphaPlane();
}

bool QxTexturePropertiesForm::pastePicture(const QxImageBuffer& colour, const QxGrayImage* alpha) {
    if (colour.isEmpty())
        return false;
    // Built before the drawing lock is taken, so the early returns have no lock to release.
    std::unique_ptr<QxTexture> pasted = createTextureImage(colour, alpha);
    if (pasted == nullptr)
        return false;
    QxViewManagerServices* views = document_.viewManager();
    if (views != nullptr)
        views->lockDrawing();
    // The settings must reach the new texture before the assignment below replaces the whole
    // working copy. They come from the working copy, not from the form's fields, so unsaved edits
    // count only once writeInto runs. Assigning through the pointer keeps the object's address,
    // which the views are then given.
    copySettings(*working_, *pasted);
    pasted->bumpDisplacement = working_->bumpDisplacement;
    *working_ = *pasted;
    if (views != nullptr)
        views->invalidateTexture(working_.get());
    sizeText = textureSizeText(colour.width(), colour.height());
    document_.setSceneChanged();
    // Unlocking comes before the redraw, and the same null test guards both ends of the lock, so
    // the calls stay paired.
    if (views != nullptr) {
        views->unlockDrawing();
        views->redraw(false);
    }
    return true;
}
