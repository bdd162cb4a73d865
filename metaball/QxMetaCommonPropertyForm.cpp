/*
 * Keeps the dialog state common to the metaball kinds consistent: softness with its scroll bar
 * position, colour with material, and the warp with its keep flag. A direct edit of softness or
 * material also clears the matching varies flag.
 */
#include "metaball/QxMetaCommonPropertyForm.h"

#include "figures/materials/QxMaterial.h"

#include <algorithm>

int softnessBarPosition(float softness) {
    const float position = softness * 100.0f;
    // The negated test also sends NaN to 0, which must not reach the int conversion. Fractions are
    // cut off: 0.255 gives 25.
    return !(position > 0.0f) ? 0 : position >= 100.0f ? 100 : int(position);
}

int scrolledSoftnessPosition(int position, QxScrollAction action, int trackPosition) {
    switch (action) {
    case QxScrollAction::LineLeft:
        position -= 1;
        break;
    case QxScrollAction::LineRight:
        position += 1;
        break;
    case QxScrollAction::PageLeft:
        position -= 10;
        break;
    case QxScrollAction::PageRight:
        position += 10;
        break;
    case QxScrollAction::ThumbTrack:
        position = trackPosition;
        break;
    case QxScrollAction::Other:
        break;
    }
    // Covers steps past the ends as well as the tracked position: 95 plus a page gives 100.
    return std::clamp(position, 0, 100);
}

void QxMetaCommonPropertyForm::setSoftness(float value) {
    softness = value;
    position_ = softnessBarPosition(value);
}

void QxMetaCommonPropertyForm::scroll(QxScrollAction action, int trackPosition) {
    softnessVaries = false;
    position_ = scrolledSoftnessPosition(position_, action, trackPosition);
    // Scrolling snaps softness to hundredths, whereas setSoftness keeps the exact value: 0.255
    // stands at 25, and one step right makes it 0.26.
    softness = float(position_) * 0.01f;
}

void QxMetaCommonPropertyForm::editWarp(const QxMetaWarpDialogRun& run) {
    if (!canEditWarp())
        return;
    const QxMetaWarp* before = warp.get();
    float x = 0.0f, y = 0.0f, z = 0.0f;
    warpSize(x, y, z);
    editMetaWarp(warp, x, y, z, run);
    // Only a replaced warp object counts as an edit; the old pointer is compared, not
    // dereferenced.
    if (warp.get() != before)
        keepWarp = false;
}

void QxMetaCommonPropertyForm::setColourWithMaterial(std::uint32_t chosenColour,
                                                     QxMaterial* chosenMaterial) {
    // The material may be null here, leaving a plain colour; setMaterial instead ignores null and
    // takes the colour from the material.
    colour = chosenColour;
    materialVaries = false;
    material = chosenMaterial;
}

void QxMetaCommonPropertyForm::setMaterial(QxMaterial* chosenMaterial) {
    if (chosenMaterial == nullptr)
        return;
    material = chosenMaterial;
    materialVaries = false;
    colour = chosenMaterial->getDiffuse();
}
