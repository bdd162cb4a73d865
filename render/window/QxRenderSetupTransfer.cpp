/*
 * Moves the render settings into the setup pages' forms and back, and applies the exclusions
 * between pages while they are edited. loadRenderSetup fills the values from the settings and the
 * document's lists; the click handlers then change the forms alone, and storeRenderSetup writes
 * the result to the settings and to the materials' outline flags. Units and offsets changed on
 * loading are changed back on storing, so the two functions have to be edited together. Loading
 * sets no enabled flags: the forms' applyEnabling methods do that afterwards. The last page index
 * is kept apart from this, for the whole process.
 */
#include "render/window/QxRenderSetupTransfer.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxRenderSettings.h"
#include "document/QxViewpoint.h"
#include "figures/materials/QxMaterial.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace {

// Starts at page 0 and outlives any single setup sheet; atomic, so reading and writing it need no
// lock.
std::atomic<int> rememberedSetupPageIndex{0};

int setupFlagOf(bool on) { return on ? 1 : 0; }
// Only exactly 1 counts as set, matching what setupFlagOf produces.
bool setupFlagIsSet(int value) { return value == 1; }

// An unsigned page value raised to at least `low`, kept within the int field.
int setupRaisedCount(unsigned value, unsigned low) {
    // The lower limit is applied first, then the upper: 50 with low 100 gives 100, while
    // 3000000000 gives INT_MAX instead of wrapping to a negative int.
    const unsigned raised = std::max(value, low);
    return raised > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(raised);
}

// Start and maximum raised to at least `low`, then the start no later than
// the maximum.
void setupOrderedThresholds(float start, float maximum, float low, float& storedStart,
                            float& storedMaximum) {
    // The order matters: both values are raised before they are compared. With low 1, start 5 and
    // maximum 2 are stored as 2 and 2; start 0 and maximum 0 become 1 and 1.
    storedStart = std::max(start, low);
    storedMaximum = std::max(maximum, low);
    if (storedStart > storedMaximum)
        storedStart = storedMaximum;
}

} // namespace

// ---- exclusions across pages

void QxRenderSetupValues::onGlobalIlluminationClicked() {
    globalIllumination.applyEnabling();
    // Global illumination can only switch toon rendering off: with giOn 1 toonOn becomes 0, and
    // with giOn 0 it keeps its state, reduced to 0 or 1. The toon flags are recomputed after this,
    // since they depend on toonOn.
    toon.toonOn = toon.toonOn != 0 && globalIllumination.giOn == 0 ? 1 : 0;
    toon.applyEnabling();
}

void QxRenderSetupValues::onDepthOfFieldClicked() {
    other.applyDepthOfFieldEnabling();
    // Switching depth of field off does not bring toon rendering back; toonOn then stays as it is.
    if (other.dofOn != 0)
        toon.toonOn = 0;
    toon.applyEnabling();
}

void QxRenderSetupValues::onToonClicked() {
    toon.applyEnabling();
    // Unchecking toon rendering leaves the other two pages alone, so whatever it switched off
    // earlier stays off.
    if (toon.toonOn == 0)
        return;
    globalIllumination.giOn = 0;
    other.dofOn = 0;
    // Runs after both values are cleared, so that the dependent controls of the other pages are
    // disabled along with them. The anti-aliasing flags are not recomputed here.
    globalIllumination.applyEnabling();
    other.applyDepthOfFieldEnabling();
}

// ---- transfer

void loadRenderSetup(const QxRenderSettings& s, const CMy3DViewDoc* constDocument,
                     int cameraFrameCount, std::uint32_t editViewColour,
                     QxRenderSetupValues& values) {
    // The document's lists have no const access; nothing is changed here.
    auto* document = const_cast<CMy3DViewDoc*>(constDocument);

    QxRenderSetupEyePositionForm& eye = values.eyePosition;
    eye.mode = s.cameraSource;
    // An index at or past the frame count means the frame no longer exists and becomes −1: with 3
    // frames, 2 is kept and 3 is not.
    eye.cameraFrameIndex = s.cameraViewIndex < cameraFrameCount ? s.cameraViewIndex : -1;
    eye.cameraFrameNumbers.clear();
    for (int i = 0; i < cameraFrameCount; ++i) {
        // Shown numbers count from 1 while cameraFrameIndex counts from 0, so index 0 appears as
        // "1".
        const std::string number = std::to_string(i + 1);
        eye.cameraFrameNumbers.emplace_back(number.begin(), number.end());
    }
    // The lists are cleared before filling, so loading into values already used does not append a
    // second set. Without a document they stay empty.
    eye.eyePositionNames.clear();
    if (document != nullptr) {
        // A null entry still adds an empty name, which keeps list positions equal to the
        // document's eye position indices.
        for (const auto& position : document->getEyePositions())
            eye.eyePositionNames.push_back(position != nullptr ? position->name : std::u16string());
    }
    const auto found = std::find(eye.eyePositionNames.begin(), eye.eyePositionNames.end(),
                                 s.cameraEyePosition);
    // The first of several equal names is chosen. When none matches, the index equals the list
    // size, which chosenEyePositionName treats as no choice.
    eye.eyePositionIndex = static_cast<int>(found - eye.eyePositionNames.begin());

    QxRenderSetupLightForm& light = values.light;
    light.editLightOn = setupFlagOf(s.editLight);
    light.editLightStrength = static_cast<float>(s.editLightStrength);
    // The page works in units of 4.5 of the stored angle: an angle of 9 shows as softness 2.0, and
    // storing multiplies by 4.5 again.
    light.softness = static_cast<float>(s.softShadowAngle / 4.5);
    light.initialPrecision = static_cast<float>(s.softShadowPrecision);
    light.ambientColour = s.ambientColor;
    light.ambientStrength = static_cast<float>(s.ambientStrength);
    light.areaPrecision = s.areaLightPrecision;

    QxRenderSetupEnvironmentForm& environment = values.environment;
    environment.backgroundColour = s.backgroundColor;
    environment.fog = setupFlagOf(s.fog);
    environment.fogStrength = static_cast<float>(s.fogStrength);
    environment.skyImageReflection = setupFlagOf(s.skyImageReflection);
    environment.editViewColour = editViewColour;
    // A copy, so adding or removing effects on the page leaves the settings' list unchanged until
    // storeRenderSetup runs.
    environment.effects = s.backgroundPlugins;

    QxRenderSetupShadowForm& shadow = values.shadow;
    shadow.shadowOn = setupFlagOf(s.shadowing);
    shadow.translucentShadow = setupFlagOf(s.transShadow);
    shadow.changeTransmission = setupFlagOf(s.quasiCaustics);
    shadow.changeDegree = s.quasiCausticsStrength;

    QxRenderSetupReflectionForm& reflection = values.reflection;
    reflection.maxDepth = s.maxRayLevel;
    reflection.sideDependentRefraction = setupFlagOf(s.faceDirOnRefraction);
    reflection.reflectionBlur = setupFlagOf(s.reflectionBlur);
    reflection.reflectionPrecision = s.reflectionBlurPrecision;
    reflection.transparencyBlur = setupFlagOf(s.transparencyBlur);
    reflection.transparencyPrecision = s.transparencyBlurPrecision;

    QxRenderSetupGIllumForm& gi = values.globalIllumination;
    gi.giOn = setupFlagOf(s.globalIllumination);
    gi.singleBounce = setupFlagOf(s.oneLevelDistribution);
    gi.photonTotal = static_cast<unsigned>(s.photonNumber);
    gi.photonBundle = static_cast<unsigned>(s.photonBundleNumber);
    gi.indirectPrecision = s.irradianceThreshold;
    gi.influence = s.indirectLightPower;
    gi.skyLightOn = setupFlagOf(s.celestialLight);
    gi.skyLightSource = s.celestialLightType;
    gi.skyLightStrength = s.celestialLightPower;
    gi.addAmbient = setupFlagOf(s.addAmbientLight);
    gi.causticsOn = setupFlagOf(s.caustics);
    gi.causticsPrecision = s.causticsPrecision;
    gi.cacheSize = static_cast<unsigned>(s.irradianceCacheSize);

    QxRenderSetupToonForm& toon = values.toon;
    toon.toonOn = setupFlagOf(s.toonRendering);
    // Doubled for the page, so the stored range 0..0.5 appears as 0..1; storing halves it again.
    toon.blur = s.lightShadowBlur * 2.0f;
    toon.outlineColour = s.outlineColor;
    toon.outlineWidth = s.outlineWidth;
    toon.depthOn = setupFlagOf(s.lineByDepth);
    toon.depthStart = s.depthLineStartThreshold;
    toon.depthMax = s.depthLineMaxThreshold;
    toon.depthOwnLine = setupFlagOf(s.depthLineIndicate);
    toon.depthColour = s.depthLineColor;
    toon.depthWidth = s.depthLineWidth;
    toon.normalOn = setupFlagOf(s.lineByNormal);
    toon.normalStart = s.normalLineStartAngle;
    toon.normalMax = s.normalLineMaxAngle;
    toon.normalOwnLine = setupFlagOf(s.normalLineIndicate);
    toon.normalColour = s.normalLineColor;
    toon.normalWidth = s.normalLineWidth;
    toon.materialNames.clear();
    toon.noOutlineFlags.clear();
    if (document != nullptr) {
        for (const QxMaterial* material : document->getMaterialList()) {
            toon.materialNames.push_back(material != nullptr ? material->name : std::u16string());
            // The name and the flag are added together, null materials included, so both lists
            // share the index of the material list that storeRenderSetup uses to write back.
            toon.noOutlineFlags.push_back(material != nullptr && material->noOutline);
        }
    }

    QxRenderSetupOtherForm& other = values.other;
    other.aaOn = setupFlagOf(s.antialiasing);
    other.aaPrecision = s.antialiasingPrecision;
    other.aaThreshold = static_cast<float>(s.antialiasingThreshold);
    other.hiddenFlag = setupFlagOf(s.hiddenRenderFlag);
    other.dofOn = setupFlagOf(s.depthOfField);
    other.dofBlur = static_cast<float>(s.depthOfFieldStrength);
    // The page value is one lower than the setting: 3 is loaded as 2, and storing adds the 1
    // again.
    other.dofPrecision = s.depthOfFieldPrecision - 1;
    other.dofThreshold = static_cast<float>(s.depthOfFieldThreshold);
    other.maskImage = setupFlagOf(s.preserveAlphaImage);
    // Negative counts are raised to 0 before the cast, since −1 as unsigned would show as a huge
    // number.
    other.threads = static_cast<unsigned>(std::max(s.threadCount, 0));
    other.surfacesDirect = setupFlagOf(s.nurbsSurfaceDirectRendering);
    other.sDivAuto = setupFlagOf(s.sDivSurfaceAutoDivision);
    other.sDivMax = static_cast<unsigned>(std::max(s.sDivSurfaceAutoDivisionCount, 0));
    other.meshMax = static_cast<unsigned>(std::max(s.tMeshAutoDivisionCount, 0));
}

void storeRenderSetup(const QxRenderSetupValues& values, QxRenderSettings& s,
                      CMy3DViewDoc* document) {
    const QxRenderSetupEyePositionForm& eye = values.eyePosition;
    s.cameraSource = eye.mode;
    s.cameraViewIndex = eye.cameraFrameIndex;
    // The eye position is stored by name, not by index, and the render looks it up by that name;
    // reordering the document's list therefore does not change the choice.
    s.cameraEyePosition = eye.chosenEyePositionName();

    const QxRenderSetupLightForm& light = values.light;
    s.editLight = setupFlagIsSet(light.editLightOn);
    s.editLightStrength = light.editLightStrength;
    s.softShadowAngle = static_cast<float>(light.softness * 4.5);
    // Typed fractions are dropped toward zero: 2.9 is stored as 2.
    s.softShadowPrecision = static_cast<int>(std::trunc(light.initialPrecision));
    s.ambientColor = light.ambientColour;
    s.ambientStrength = light.ambientStrength;
    s.areaLightPrecision = light.areaPrecision;

    const QxRenderSetupEnvironmentForm& environment = values.environment;
    s.backgroundColor = environment.backgroundColour;
    s.fog = setupFlagIsSet(environment.fog);
    s.fogStrength = environment.fogStrength;
    s.skyImageReflection = setupFlagIsSet(environment.skyImageReflection);
    // Emptied first, so the settings end up with exactly the page's effects in the page's order.
    s.backgroundPlugins.clear();
    for (const QxFunctionalBackground& effect : environment.effects)
        s.backgroundPlugins.push_back(effect);

    const QxRenderSetupShadowForm& shadow = values.shadow;
    s.shadowing = setupFlagIsSet(shadow.shadowOn);
    s.transShadow = setupFlagIsSet(shadow.translucentShadow);
    s.quasiCaustics = setupFlagIsSet(shadow.changeTransmission);
    s.quasiCausticsStrength = shadow.changeDegree;

    const QxRenderSetupReflectionForm& reflection = values.reflection;
    s.maxRayLevel = reflection.maxDepth;
    s.faceDirOnRefraction = setupFlagIsSet(reflection.sideDependentRefraction);
    s.reflectionBlur = setupFlagIsSet(reflection.reflectionBlur);
    s.reflectionBlurPrecision = reflection.reflectionPrecision;
    s.transparencyBlur = setupFlagIsSet(reflection.transparencyBlur);
    s.transparencyBlurPrecision = reflection.transparencyPrecision;

    const QxRenderSetupGIllumForm& gi = values.globalIllumination;
    s.globalIllumination = setupFlagIsSet(gi.giOn);
    s.oneLevelDistribution = setupFlagIsSet(gi.singleBounce);
    // The photon and cache counts have lower limits, applied only on storing: a photon total of 50
    // typed on the page stays visible there but is stored as 100.
    s.photonNumber = setupRaisedCount(gi.photonTotal, 100u);
    s.photonBundleNumber = setupRaisedCount(gi.photonBundle, 10u);
    s.irradianceCacheSize = setupRaisedCount(gi.cacheSize, 1000u);
    s.irradianceThreshold = gi.indirectPrecision;
    s.indirectLightPower = gi.influence;
    s.celestialLight = setupFlagIsSet(gi.skyLightOn);
    s.celestialLightType = gi.skyLightSource;
    s.celestialLightPower = gi.skyLightStrength;
    s.addAmbientLight = setupFlagIsSet(gi.addAmbient);
    s.caustics = setupFlagIsSet(gi.causticsOn);
    s.causticsPrecision = gi.causticsPrecision;

    const QxRenderSetupToonForm& toon = values.toon;
    s.toonRendering = setupFlagIsSet(toon.toonOn);
    // Halved first, then limited: a blur of 0.8 gives 0.4, and 3.0 gives 0.5.
    s.lightShadowBlur = std::clamp(toon.blur * 0.5f, 0.0f, 0.5f);
    s.outlineColor = toon.outlineColour;
    // Line widths are at least 1, here and for the depth and normal lines below.
    s.outlineWidth = std::max(toon.outlineWidth, 1.0f);
    s.lineByDepth = setupFlagIsSet(toon.depthOn);
    // Writes both thresholds straight into the settings by reference. The depth thresholds may go
    // down to 0, the normal angles further below only to 1.
    setupOrderedThresholds(toon.depthStart, toon.depthMax, 0.0f, s.depthLineStartThreshold,
                           s.depthLineMaxThreshold);
    s.depthLineIndicate = setupFlagIsSet(toon.depthOwnLine);
    s.depthLineColor = toon.depthColour;
    s.depthLineWidth = std::max(toon.depthWidth, 1.0f);
    s.lineByNormal = setupFlagIsSet(toon.normalOn);
    setupOrderedThresholds(toon.normalStart, toon.normalMax, 1.0f, s.normalLineStartAngle,
                           s.normalLineMaxAngle);
    s.normalLineIndicate = setupFlagIsSet(toon.normalOwnLine);
    s.normalLineColor = toon.normalColour;
    s.normalLineWidth = std::max(toon.normalWidth, 1.0f);
    if (document != nullptr) {
        std::vector<QxMaterial*>& materials = document->getMaterialList();
        // The shorter of the two lists decides, so a material list whose length changed since
        // loading is never read past its end; materials beyond the flags keep their setting.
        const std::size_t count = std::min(materials.size(), toon.noOutlineFlags.size());
        for (std::size_t i = 0; i < count; ++i) {
            // Null entries are skipped but still use up their flag, in step with how loading
            // filled the list.
            if (materials[i] != nullptr)
                materials[i]->noOutline = toon.noOutlineFlags[i];
        }
    }

    const QxRenderSetupOtherForm& other = values.other;
    s.antialiasing = setupFlagIsSet(other.aaOn);
    s.antialiasingPrecision = other.aaPrecision;
    // Limited to 0..1 after widening to double: 1.5 is stored as 1.0.
    s.antialiasingThreshold = std::clamp(static_cast<double>(other.aaThreshold), 0.0, 1.0);
    s.hiddenRenderFlag = setupFlagIsSet(other.hiddenFlag);
    s.depthOfField = setupFlagIsSet(other.dofOn);
    s.depthOfFieldStrength = other.dofBlur;
    s.depthOfFieldPrecision = other.dofPrecision + 1;
    s.depthOfFieldThreshold = other.dofThreshold;
    s.preserveAlphaImage = setupFlagIsSet(other.maskImage);
    // At least one thread is stored, so a 0 on the page becomes 1.
    s.threadCount = setupRaisedCount(other.threads, 1u);
    s.nurbsSurfaceDirectRendering = setupFlagIsSet(other.surfacesDirect);
    s.sDivSurfaceAutoDivision = setupFlagIsSet(other.sDivAuto);
    // With a lower limit of 0 only the upper one has an effect, for this count and the next.
    s.sDivSurfaceAutoDivisionCount = setupRaisedCount(other.sDivMax, 0u);
    s.tMeshAutoDivisionCount = setupRaisedCount(other.meshMax, 0u);
}

// Gives 0 until rememberRenderSetupPage has been called for the first time.
int rememberedRenderSetupPage() { return rememberedSetupPageIndex.load(); }

void rememberRenderSetupPage(int index) { rememberedSetupPageIndex.store(index); }

