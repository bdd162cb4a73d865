/*
 * Converts the setup pages' values to slider positions and back, limits what the spin buttons can
 * reach and works out which controls are enabled. The handlers read the check box values from the
 * form, so those have to be stored there before a handler runs. Each applyEnabling recomputes its
 * page's flags, while a click handler touches just the flags tied to its own check box. The
 * handlers change form fields only; the render settings stay untouched here.
 */
#include "render/window/QxRenderSetupForms.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(value × scale) limited to [0, maximum] (a negative or huge value
// cannot wrap the slider).
int setupSliderPositionOf(float value, double scale, int maximum) {
    // Truncates, not rounds: value 1.5 at scale 50 gives 75, and 1.51 still gives 75.
    const double scaled = std::trunc(static_cast<double>(value) * scale);
    // Written as a negated comparison so that NaN also ends at 0 and never reaches the cast to
    // int.
    if (!(scaled > 0.0))
        return 0;
    return scaled >= maximum ? maximum : static_cast<int>(scaled);
}

} // namespace

int moveRenderSetupSlider(int current, QxSliderCode code, int thumb, int lineStep, int pageStep,
                          int maximum) {
    int position = current;
    switch (code) {
    case QxSliderCode::LineLeft: position = current - lineStep; break;
    case QxSliderCode::LineRight: position = current + lineStep; break;
    case QxSliderCode::PageLeft: position = current - pageStep; break;
    case QxSliderCode::PageRight: position = current + pageStep; break;
    case QxSliderCode::ThumbTrack: position = thumb; break;
    case QxSliderCode::Other: break;
    }
    // Clamping after the switch covers every code: from 98 a page step of 5 stops at a maximum of
    // 100, and a current value already out of range is pulled in even for Other.
    return std::clamp(position, 0, maximum);
}

int spinRenderSetupValue(int current, int delta, int low, int high) {
    // Widened before subtracting so that an extreme current or delta cannot overflow int. With
    // current 3, delta −1 gives 4; low must not exceed high, as std::clamp requires.
    const long long value = static_cast<long long>(current) - delta;
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

// ---- light page

int QxRenderSetupLightForm::strengthSliderPosition() const {
    return setupSliderPositionOf(editLightStrength, 50.0, sliderMaximum);
}

int QxRenderSetupLightForm::ambientSliderPosition() const {
    return setupSliderPositionOf(ambientStrength, 50.0, sliderMaximum);
}

int QxRenderSetupLightForm::softnessSliderPosition() const {
    return setupSliderPositionOf(softness, 10.0, sliderMaximum);
}

void QxRenderSetupLightForm::applyEnabling() {
    editLightControlsEnabled = editLightOn != 0;
    // Initial precision depends on two values: a softness of 0 disables it even with the editing
    // light on.
    initialPrecisionEnabled = editLightOn != 0 && softness > 0.0f;
}

void QxRenderSetupLightForm::onStrengthSlider(int position) {
    // Reverses strengthSliderPosition: position 75 becomes 1.5, and the slider's 0..100 covers
    // 0.0..2.0.
    editLightStrength = static_cast<float>(position / 50.0);
}

void QxRenderSetupLightForm::onAmbientSlider(int position) {
    ambientStrength = static_cast<float>(position / 50.0);
}

void QxRenderSetupLightForm::onSoftnessSlider(int position) {
    softness = static_cast<float>(position / 10.0);
    initialPrecisionEnabled = softness > 0.0f;
}

// Does not look at editLightOn, because edit 2267 is itself enabled only through
// editLightControlsEnabled.
void QxRenderSetupLightForm::onSoftnessEdited() { initialPrecisionEnabled = softness > 0.0f; }

void QxRenderSetupLightForm::onAreaPrecisionSpin(int delta) {
    areaPrecision = spinRenderSetupValue(areaPrecision, delta, 1, 6);
}

// ---- shadow page

int QxRenderSetupShadowForm::degreeSliderPosition() const {
    return setupSliderPositionOf(changeDegree, 100.0, 100);
}

void QxRenderSetupShadowForm::applyEnabling() {
    translucentEnabled = shadowOn != 0;
    changeEnabled = shadowOn != 0 && translucentShadow != 0;
    // The three check boxes form a chain: the degree is enabled only when all of them are set.
    degreeEnabled = shadowOn != 0 && translucentShadow != 0 && changeTransmission != 0;
}

void QxRenderSetupShadowForm::onShadowClicked() {
    translucentEnabled = shadowOn != 0;
    // translucentShadow plays no part here: with shadowOn 1 and translucentShadow 0 this enables
    // the change box, where applyEnabling disables it.
    changeEnabled = shadowOn != 0;
    degreeEnabled = shadowOn != 0 && changeTransmission != 0;
}

void QxRenderSetupShadowForm::onTranslucentClicked() {
    changeEnabled = translucentShadow != 0;
    degreeEnabled = translucentShadow != 0 && changeTransmission != 0;
}

void QxRenderSetupShadowForm::onChangeClicked() { degreeEnabled = changeTransmission != 0; }

void QxRenderSetupShadowForm::onDegreeSlider(int position) {
    changeDegree = static_cast<float>(position / 100.0);
}

// ---- reflection page

void QxRenderSetupReflectionForm::applyEnabling() {
    reflectionPrecisionEnabled = reflectionBlur != 0;
    transparencyPrecisionEnabled = transparencyBlur != 0;
}

void QxRenderSetupReflectionForm::onReflectionPrecisionSpin(int delta) {
    reflectionPrecision = spinRenderSetupValue(reflectionPrecision, delta, 0, 5);
}

void QxRenderSetupReflectionForm::onTransparencyPrecisionSpin(int delta) {
    transparencyPrecision = spinRenderSetupValue(transparencyPrecision, delta, 0, 5);
}

// ---- global illumination page

int QxRenderSetupGIllumForm::indirectSliderPosition() const {
    // The unsigned cast turns a negative precision into a huge number, so −1 lands at 10 and not
    // at 0.
    return static_cast<int>(std::min(static_cast<unsigned>(indirectPrecision), 10u));
}

int QxRenderSetupGIllumForm::causticsSliderPosition() const {
    return static_cast<int>(std::min(static_cast<unsigned>(causticsPrecision), 10u));
}

int QxRenderSetupGIllumForm::influenceSliderPosition() const {
    return setupSliderPositionOf(influence, 10.0, sliderMaximum);
}

int QxRenderSetupGIllumForm::skyStrengthSliderPosition() const {
    return setupSliderPositionOf(skyLightStrength, 10.0, sliderMaximum);
}

void QxRenderSetupGIllumForm::applyEnabling() {
    const bool on = giOn != 0;
    giDependentsEnabled = on;
    // The photon group serves both the multi-bounce case and caustics. With singleBounce 1 and
    // causticsOn 1 the group is enabled while the bundle controls stay disabled.
    photonGroupEnabled = on && (singleBounce == 0 || causticsOn != 0);
    bundleEnabled = on && singleBounce == 0;
    causticsPrecisionEnabled = on && causticsOn != 0;
}

void QxRenderSetupGIllumForm::onIndirectSlider(int position) {
    indirectPrecision = std::clamp(position, 0, sliderMaximum);
}

void QxRenderSetupGIllumForm::onCausticsSlider(int position) {
    causticsPrecision = std::clamp(position, 0, sliderMaximum);
}

void QxRenderSetupGIllumForm::onInfluenceSlider(int position) {
    // Clamped to 0..10 before the division, so the influence stays within 0.0..1.0; position 7
    // gives 0.7.
    influence = static_cast<float>(std::clamp(position, 0, sliderMaximum) / 10.0);
}

void QxRenderSetupGIllumForm::onSkyStrengthSlider(int position) {
    skyLightStrength = static_cast<float>(std::clamp(position, 0, sliderMaximum) / 10.0);
}

// ---- eye position page

std::u16string QxRenderSetupEyePositionForm::chosenEyePositionName() const {
    // The index may equal the list size, which loadRenderSetup leaves when the stored name is not
    // found; that also gives the empty name.
    if (eyePositionIndex < 0 || static_cast<std::size_t>(eyePositionIndex) >= eyePositionNames.size())
        return {};
    return eyePositionNames[static_cast<std::size_t>(eyePositionIndex)];
}

// ---- environment page

void QxRenderSetupEnvironmentForm::addEffect(const std::u16string& identifier) {
    QxFunctionalBackground binding;
    QxFunctionalBackground::bindById(identifier, binding);
    effects.push_back(std::move(binding));
}

bool QxRenderSetupEnvironmentForm::removeEffect(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= effects.size())
        return false;
    // Later effects move down by one, so indices held by a caller past this one no longer match.
    effects.erase(effects.begin() + index);
    return true;
}

std::vector<const QxFunctionalBackground*> QxRenderSetupEnvironmentForm::effectPointers() const {
    std::vector<const QxFunctionalBackground*> pointers;
    pointers.reserve(effects.size());
    // The pointers refer to the elements of effects itself; adding or removing an effect can leave
    // them dangling, so they have to be fetched again after each change.
    for (const QxFunctionalBackground& effect : effects)
        pointers.push_back(&effect);
    return pointers;
}

// ---- toon rendering page

void QxRenderSetupToonForm::applyEnabling() {
    const bool on = toonOn != 0;
    toonControlsEnabled = on;
    depthControlsEnabled = on && depthOn != 0;
    // Builds on the flag set just above, so toonOn, depthOn and depthOwnLine must all be set; the
    // order of these lines matters.
    depthLineControlsEnabled = depthControlsEnabled && depthOwnLine != 0;
    normalControlsEnabled = on && normalOn != 0;
    normalLineControlsEnabled = normalControlsEnabled && normalOwnLine != 0;
}

// ---- other page

int QxRenderSetupOtherForm::dofBlurSliderPosition() const {
    return setupSliderPositionOf(dofBlur, 100.0, 100);
}

bool QxRenderSetupOtherForm::isDofPrecisionValid() const {
    return dofPrecision >= dofPrecisionLow && dofPrecision <= dofPrecisionHigh;
}

void QxRenderSetupOtherForm::applyEnabling() {
    aaControlsEnabled = aaOn != 0;
    dofControlsEnabled = dofOn != 0;
    sDivMaxEnabled = sDivAuto != 0;
}

void QxRenderSetupOtherForm::onAntialiasingClicked() {
    if (aaOn != 0)
        aaControlsEnabled = true;
    else if (dofOn == 0)
        aaControlsEnabled = false;
}

void QxRenderSetupOtherForm::onAaPrecisionSpin(int delta) {
    aaPrecision = spinRenderSetupValue(aaPrecision, delta, 0, 3);
}

void QxRenderSetupOtherForm::onDofPrecisionSpin(int delta) {
    // Uses the same limits as isDofPrecisionValid, so a spin step always ends at a valid
    // precision.
    dofPrecision = spinRenderSetupValue(dofPrecision, delta, dofPrecisionLow, dofPrecisionHigh);
}

void QxRenderSetupOtherForm::onDofBlurSlider(int position) {
    dofBlur = static_cast<float>(position / 100.0);
}
