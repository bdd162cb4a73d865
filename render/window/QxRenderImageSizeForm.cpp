/*
 * Derives the image height from the editing area's aspect ratio; both public methods return false
 * for an area width of 0 or less before deriveHeight divides by it.
 */
#include "render/window/QxRenderImageSizeForm.h"

#include <cmath>

void QxRenderImageSizeForm::deriveHeight(int areaWidth, int areaHeight) {
    if (width == 0)
        width = 1;
    // An 800 × 600 area with width 1000 gives 0.75 × 1000 = 750; the 1e9 limit keeps the cast
    // within int.
    const double derived =
        std::trunc(static_cast<double>(areaHeight) / static_cast<double>(areaWidth) * width);
    // Not limited to 8000: the render window refuses such a size itself.
    height = derived < 1.0 ? 1 : (derived > 1e9 ? 1000000000 : static_cast<int>(derived));
}

bool QxRenderImageSizeForm::applyKeepAspect(int areaWidth, int areaHeight) {
    if (keepAspect == 0)
        return true;
    if (areaWidth <= 0)
        return false;
    deriveHeight(areaWidth, areaHeight);
    return true;
}

bool QxRenderImageSizeForm::accept(int areaWidth, int areaHeight) {
    if (areaWidth <= 0)
        return false;
    if (keepAspect != 0)
        deriveHeight(areaWidth, areaHeight);
    if (width == 0)
        width = 1;
    if (height == 0)
        height = 1;
    return true;
}
