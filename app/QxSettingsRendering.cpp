// "RenderingSetting": the render settings the view manager holds, written in
// the file's order and read back by its rules. Reader and writer disagree on
// purpose in a few places: the editing light comes back on and global
// illumination off whatever was saved, the irradiance cache size comes back
// as 40000, and "SimpleCalculation" is read but never written.

#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"
#include "document/QxRenderSettings.h"
#include "view/Qx3DViewManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

// Attribute "valid" of an element.
void writeValid(QxXmlElement element, bool value) { writeAttrBool(element, "valid", value); }

// An empty or missing "valid" leaves the switch as it is.
void readValid(QxXmlElement element, bool& value) {
    // The optional keeps "no value" apart from "false", so only a value that was really read
    // overwrites the switch.
    if (const std::optional<bool> read = readAttrBool(element, "valid"))
        value = *read;
}

// Reals read from any file: a text that names no finite number ("nan",
// "inf", an overflow) must not reach the renderer, so NaN reads as 0 and the
// infinities as the largest finite value of the field's type.
double finiteReal(double value, double largest) {
    // NaN needs its own test, because its comparisons are all false and std::clamp would return it
    // unchanged.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -largest, largest);
}

// The two overloads are chosen by the type of the field and differ in the limit they apply. Both
// read into a local first, so a failed read leaves the field and its current value alone.
bool readReal(QxXmlElement parent, const char* name, double& value) {
    double read = 0.0;
    if (!readTextReal(parent, name, read))
        return false;
    value = finiteReal(read, DBL_MAX);
    return true;
}

bool readReal(QxXmlElement parent, const char* name, float& value) {
    double read = 0.0;
    if (!readTextReal(parent, name, read))
        return false;
    // Limiting to FLT_MAX before the cast matters, since converting a double beyond the range of
    // float is undefined. A text of 1e300 ends up as about 3.4e38.
    value = static_cast<float>(finiteReal(read, FLT_MAX));
    return true;
}

void writeReal(QxXmlElement parent, const char* name, double value, QxRealFormat format) {
    writeTextReal(parent, name, value, format);
}

// A whole number read as a real and truncated toward zero; values beyond
// the int range saturate.
bool readTruncated(QxXmlElement parent, const char* name, int& value) {
    double read = 0.0;
    if (!readTextReal(parent, name, read))
        return false;
    read = finiteReal(read, DBL_MAX);
    // Both limits are exact as doubles, so the cast is always defined: 12.9 gives 12, -0.5 gives 0
    // and 1e12 gives 2147483647.
    read = std::clamp(std::trunc(read), -2147483648.0, 2147483647.0);
    value = static_cast<int>(read);
    return true;
}

// --- writing ---------------------------------------------------------------

void writeImage(QxXmlElement rendering, const QxRenderSettings& s) {
    // The size sits two levels down, in "Size" within "Image"; readImage follows the same path.
    QxXmlElement size = rendering.addChild("Image").addChild("Size");
    writeTextInt(size, "Width", s.imageWidth);
    writeTextInt(size, "Height", s.imageHeight);
}

void writeLight(QxXmlElement rendering, const QxRenderSettings& s) {
    QxXmlElement light = rendering.addChild("Light");
    QxXmlElement editing = light.addChild("EdittingLight");
    writeValid(editing, s.editLight);
    writeReal(editing, "Strength", s.editLightStrength, QxRealFormat::f);
    writeReal(editing, "SoftShadowAngle", s.softShadowAngle, QxRealFormat::f);
    writeTextInt(editing, "SoftShadowPrecision", s.softShadowPrecision);
    QxXmlElement ambient = light.addChild("Ambient");
    writeColour(ambient, "Color", s.ambientColor);
    writeReal(ambient, "Strength", s.ambientStrength, QxRealFormat::f);
    // This level belongs to "Light" itself and not to the editing light above, which has its own
    // "SoftShadowPrecision". The two are stored in different fields.
    writeTextInt(light, "SoftShadowCalcLevel", s.areaLightPrecision);
}

// Several element names differ from the fields they carry: "ChangeFromBack" holds
// faceDirOnRefraction, "Opacity" holds transShadow and "ChangeTransparency" holds quasiCaustics.
// readReflectionAndTransparency repeats the same pairs, so a change to one function has to be made
// in the other.
void writeReflectionAndTransparency(QxXmlElement environment, const QxRenderSettings& s) {
    QxXmlElement rt = environment.addChild("ReflectionAndTransparency");
    writeTextInt(rt, "Level", s.maxRayLevel);
    writeTextBool(rt, "ChangeFromBack", s.faceDirOnRefraction);
    QxXmlElement roughness = rt.addChild("Roughness");
    QxXmlElement reflection = roughness.addChild("Reflection");
    writeValid(reflection, s.reflectionBlur);
    writeTextInt(reflection, "Level", s.reflectionBlurPrecision);
    QxXmlElement transparency = roughness.addChild("Transparency");
    writeValid(transparency, s.transparencyBlur);
    writeTextInt(transparency, "Level", s.transparencyBlurPrecision);
    QxXmlElement shadow = rt.addChild("Shadow");
    writeValid(shadow, s.shadowing);
    writeTextBool(shadow, "Opacity", s.transShadow);
    QxXmlElement change = rt.addChild("ChangeTransparency");
    writeValid(change, s.quasiCaustics);
    writeReal(change, "Strength", s.quasiCausticsStrength, QxRealFormat::f);
}

void writeGlobalIllumination(QxXmlElement environment, const QxRenderSettings& s) {
    // The reader looks the section up under exactly this spelling. A different name on one side
    // would make the whole section count as missing.
    QxXmlElement gi = environment.addChild("GrobalIllumination");
    writeValid(gi, s.globalIllumination);
    writeTextInt(gi, "IrradianceThreshold", s.irradianceThreshold);
    writeTextBool(gi, "OneLevelDistribution", s.oneLevelDistribution);
    QxXmlElement photon = gi.addChild("Photon");
    writeTextInt(photon, "Number", s.photonNumber);
    writeTextInt(photon, "BundleNumber", s.photonBundleNumber);
    writeTextInt(gi, "IrradianceCacheSize", s.irradianceCacheSize);
    writeReal(gi, "IndirectLightPower", s.indirectLightPower, QxRealFormat::g9);
    QxXmlElement celestial = gi.addChild("CelestialLight");
    writeValid(celestial, s.celestialLight);
    writeTextInt(celestial, "Type", s.celestialLightType);
    writeReal(celestial, "Power", s.celestialLightPower, QxRealFormat::g9);
    QxXmlElement caustics = gi.addChild("Caustics");
    writeValid(caustics, s.caustics);
    writeTextInt(caustics, "Precision", s.causticsPrecision);
    writeTextBool(gi, "AddAmbientLight", s.addAmbientLight);
}

// Serves both kinds of toon line, which share one element layout. For "LineByNormal" the two
// threshold elements carry angles, for "LineByDepth" they carry depth thresholds.
void writeToonLine(QxXmlElement toon, const char* name, bool on, float start, float max,
                   bool indicate, std::uint32_t colour, float width) {
    QxXmlElement line = toon.addChild(name);
    writeValid(line, on);
    writeReal(line, "StartThreshold", start, QxRealFormat::g9);
    writeReal(line, "MaxThreshold", max, QxRealFormat::g9);
    // The indicate switch and its colour share a nested element, so this "valid" is separate from
    // the one on the line itself.
    QxXmlElement indicateLine = line.addChild("IndicateLine");
    writeValid(indicateLine, indicate);
    writeColour(indicateLine, "Color", colour);
    writeReal(line, "Width", width, QxRealFormat::g9);
}

void writeToonRendering(QxXmlElement environment, const QxRenderSettings& s) {
    QxXmlElement toon = environment.addChild("ToonRendering");
    writeValid(toon, s.toonRendering);
    writeReal(toon, "LightShadowBlur", s.lightShadowBlur, QxRealFormat::g9);
    QxXmlElement outline = toon.addChild("Outline");
    writeColour(outline, "Color", s.outlineColor);
    writeReal(outline, "Width", s.outlineWidth, QxRealFormat::g9);
    writeToonLine(toon, "LineByDepth", s.lineByDepth, s.depthLineStartThreshold,
                  s.depthLineMaxThreshold, s.depthLineIndicate, s.depthLineColor,
                  s.depthLineWidth);
    writeToonLine(toon, "LineByNormal", s.lineByNormal, s.normalLineStartAngle,
                  s.normalLineMaxAngle, s.normalLineIndicate, s.normalLineColor,
                  s.normalLineWidth);
}

void writeEnvironment(QxXmlElement rendering, const QxRenderSettings& s) {
    // Everything apart from the image size and the lights is gathered under this one element,
    // including the thread count and the surface division settings.
    QxXmlElement environment = rendering.addChild("Environment");
    QxXmlElement background = environment.addChild("Background");
    writeColour(background, "Color", s.backgroundColor);
    writeTextBool(background, "InterpolateImage", s.interpolateImage);

    QxXmlElement fog = environment.addChild("Fog");
    writeValid(fog, s.fog);
    writeReal(fog, "Strength", s.fogStrength, QxRealFormat::f);

    QxXmlElement antialiasing = environment.addChild("Antialiasing");
    writeValid(antialiasing, s.antialiasing);
    writeTextInt(antialiasing, "Level", s.antialiasingPrecision);
    writeReal(antialiasing, "Threshold", s.antialiasingThreshold, QxRealFormat::f);

    writeTextInt(environment, "ThreadNum", s.threadCount);

    QxXmlElement depth = environment.addChild("DepthOfField");
    writeValid(depth, s.depthOfField);
    writeReal(depth, "Strength", s.depthOfFieldStrength, QxRealFormat::f);
    writeTextInt(depth, "Level", s.depthOfFieldPrecision);
    writeReal(depth, "Threshold", s.depthOfFieldThreshold, QxRealFormat::f);

    writeReflectionAndTransparency(environment, s);

    writeTextBool(environment, "PreserveAlpha", s.preserveAlphaImage);
    writeTextBool(environment, "RenderingNurbs", s.nurbsSurfaceDirectRendering);
    QxXmlElement sdiv = environment.addChild("OptimizeSDivSurfaceDivision");
    writeValid(sdiv, s.sDivSurfaceAutoDivision);
    writeTextInt(sdiv, "MaxLevel", s.sDivSurfaceAutoDivisionCount);
    // Only the number is stored here, without a "valid" attribute, unlike the subdivision-surface
    // element above.
    writeTextInt(environment.addChild("TMeshSmoothingMaxDivisionNum"), "MaxLevel",
                 s.tMeshAutoDivisionCount);

    writeGlobalIllumination(environment, s);
    writeToonRendering(environment, s);
}

// --- reading ---------------------------------------------------------------

// Through the view manager, so that the render window's image follows.
void readImage(QxXmlElement rendering, Qx3DViewManager& manager) {
    // The lookups are chained without a test in between. They rely on a missing element giving an
    // empty one, from which the reads below simply fail.
    const QxXmlElement size = rendering.child("Image").child("Size");
    // The numbers go into locals, so a width that was read is discarded if the height turns out to
    // be missing. When both are present each is raised to at least 1, so 0 by 600 becomes 1 by
    // 600.
    int width = 0;
    int height = 0;
    // Both or nothing: a lone width or height keeps the current size.
    if (readTextInt(size, "Width", width) && readTextInt(size, "Height", height))
        manager.setRenderImageSize(std::max(width, 1), std::max(height, 1));
}

void readLight(QxXmlElement rendering, QxRenderSettings& s) {
    const QxXmlElement light = rendering.child("Light");
    if (const QxXmlElement editing = light.child("EdittingLight")) {
        // The element's presence switches the editing light on; its "valid"
        // is not consulted.
        s.editLight = true;
        // The strength is capped at 89 after a successful read: 120 is stored as 89, while 45
        // stays. Without the element the current strength is not touched.
        if (readReal(editing, "Strength", s.editLightStrength))
            s.editLightStrength = std::min(s.editLightStrength, 89.0);
        readReal(editing, "SoftShadowAngle", s.softShadowAngle);
        // Values below 1 are raised to 1.
        if (readTextInt(editing, "SoftShadowPrecision", s.softShadowPrecision))
            s.softShadowPrecision = std::max(s.softShadowPrecision, 1);
    }
    const QxXmlElement ambient = light.child("Ambient");
    readColour(ambient, "Color", s.ambientColor, 255);
    readReal(ambient, "Strength", s.ambientStrength);
    int level = 0;
    if (readTextInt(light, "SoftShadowCalcLevel", level))
        s.areaLightPrecision = std::max(level, 1) & 0xff;
}

void readReflectionAndTransparency(QxXmlElement environment, QxRenderSettings& s) {
    const QxXmlElement rt = environment.child("ReflectionAndTransparency");
    readTextInt(rt, "Level", s.maxRayLevel);
    readTextBool(rt, "ChangeFromBack", s.faceDirOnRefraction);
    // Reflection and transparency each have a "valid" and a "Level" under "Roughness", and the ray
    // depth is another "Level" directly under the parent. They are told apart only by the element
    // they are read from.
    const QxXmlElement roughness = rt.child("Roughness");
    const QxXmlElement reflection = roughness.child("Reflection");
    readValid(reflection, s.reflectionBlur);
    readTextInt(reflection, "Level", s.reflectionBlurPrecision);
    const QxXmlElement transparency = roughness.child("Transparency");
    readValid(transparency, s.transparencyBlur);
    readTextInt(transparency, "Level", s.transparencyBlurPrecision);
    const QxXmlElement shadow = rt.child("Shadow");
    readValid(shadow, s.shadowing);
    readTextBool(shadow, "Opacity", s.transShadow);
    const QxXmlElement change = rt.child("ChangeTransparency");
    readValid(change, s.quasiCaustics);
    readReal(change, "Strength", s.quasiCausticsStrength);
}

void readGlobalIllumination(QxXmlElement environment, QxRenderSettings& s) {
    const QxXmlElement gi = environment.child("GrobalIllumination");
    // This test is needed although the reads below cope with missing elements: the next step
    // switches global illumination off unconditionally and must not do so when the file has no
    // such section.
    if (!gi)
        return;
    // Every start begins without global illumination: the element's presence
    // switches it off and its "valid" is not consulted.
    s.globalIllumination = false;
    // Taken as a real and truncated, so a threshold written with a fraction such as 12.7 is
    // accepted as 12. The photon counts below are read as whole numbers.
    readTruncated(gi, "IrradianceThreshold", s.irradianceThreshold);
    readTextBool(gi, "OneLevelDistribution", s.oneLevelDistribution);
    const QxXmlElement photon = gi.child("Photon");
    readTextInt(photon, "Number", s.photonNumber);
    readTextInt(photon, "BundleNumber", s.photonBundleNumber);
    // Only the presence of the element counts and its number is not parsed. When it is missing,
    // the size already in the settings stays.
    if (gi.child("IrradianceCacheSize"))
        s.irradianceCacheSize = 40000;
    // Again the presence alone decides, whatever the element contains. The two flags are set
    // together: simple calculation off and direct light on.
    if (gi.child("Shadow").child("SimpleCalculation")) {
        s.giShadowSimpleCalculation = false;
        s.giShadowDirectLight = true;
    }
    readReal(gi, "IndirectLightPower", s.indirectLightPower);
    const QxXmlElement celestial = gi.child("CelestialLight");
    readValid(celestial, s.celestialLight);
    int type = 0;
    // Two types are kept, 0 and 1. Every number other than 0 counts as 1, so both 5 and -1 are
    // stored as 1.
    if (readTextInt(celestial, "Type", type))
        s.celestialLightType = type == 0 ? 0 : 1;
    // The power is limited to the range 0 to 1, so 1.5 is stored as 1 and -0.2 as 0.
    if (readReal(celestial, "Power", s.celestialLightPower))
        s.celestialLightPower = std::clamp(s.celestialLightPower, 0.0f, 1.0f);
    const QxXmlElement caustics = gi.child("Caustics");
    readValid(caustics, s.caustics);
    // Limited to 1 to 10 after reading: 0 becomes 1 and 25 becomes 10.
    if (readTextInt(caustics, "Precision", s.causticsPrecision))
        s.causticsPrecision = std::clamp(s.causticsPrecision, 1, 10);
    readTextBool(gi, "AddAmbientLight", s.addAmbientLight);
}

// The start has to be read before the maximum, because the maximum is compared with the start just
// stored. With startMax 180, a start of 200 and a maximum of 90 are stored as 180 and 180. If only
// the maximum is in the file, it is compared with the start already in the settings.
void readToonLine(QxXmlElement toon, const char* name, float startMax, bool& on, float& start,
                  float& max, bool& indicate, std::uint32_t& colour, float& width) {
    const QxXmlElement line = toon.child(name);
    readValid(line, on);
    if (readReal(line, "StartThreshold", start))
        start = std::clamp(start, 0.0f, startMax);
    // A full-line threshold read below the start is raised to it.
    if (readReal(line, "MaxThreshold", max))
        max = std::max(max, start);
    const QxXmlElement indicateLine = line.child("IndicateLine");
    readValid(indicateLine, indicate);
    readColour(indicateLine, "Color", colour, 255);
    // A line is at least 1 wide: a width of 0.25 read from the file is stored as 1.
    if (readReal(line, "Width", width))
        width = std::max(width, 1.0f);
}

void readToonRendering(QxXmlElement environment, QxRenderSettings& s) {
    const QxXmlElement toon = environment.child("ToonRendering");
    readValid(toon, s.toonRendering);
    // The blur is a fraction from 0 to 1; values outside are moved to the nearer end.
    if (readReal(toon, "LightShadowBlur", s.lightShadowBlur))
        s.lightShadowBlur = std::clamp(s.lightShadowBlur, 0.0f, 1.0f);
    const QxXmlElement outline = toon.child("Outline");
    readColour(outline, "Color", s.outlineColor, 255);
    if (readReal(outline, "Width", s.outlineWidth))
        s.outlineWidth = std::max(s.outlineWidth, 1.0f);
    // With FLT_MAX as the upper limit, only a negative depth start is changed, to 0.
    readToonLine(toon, "LineByDepth", FLT_MAX, s.lineByDepth, s.depthLineStartThreshold,
                 s.depthLineMaxThreshold, s.depthLineIndicate, s.depthLineColor,
                 s.depthLineWidth);
    // The start is an angle here, so it is limited to 180.
    readToonLine(toon, "LineByNormal", 180.0f, s.lineByNormal, s.normalLineStartAngle,
                 s.normalLineMaxAngle, s.normalLineIndicate, s.normalLineColor,
                 s.normalLineWidth);
}

void readEnvironment(QxXmlElement rendering, QxRenderSettings& s) {
    // The section is not tested for presence. If it is missing, the elements taken from it are
    // empty as well, and the fields keep their values.
    const QxXmlElement environment = rendering.child("Environment");
    const QxXmlElement background = environment.child("Background");
    readColour(background, "Color", s.backgroundColor, 255);
    readTextBool(background, "InterpolateImage", s.interpolateImage);

    const QxXmlElement fog = environment.child("Fog");
    readValid(fog, s.fog);
    readReal(fog, "Strength", s.fogStrength);

    const QxXmlElement antialiasing = environment.child("Antialiasing");
    readValid(antialiasing, s.antialiasing);
    readTextInt(antialiasing, "Level", s.antialiasingPrecision);
    readReal(antialiasing, "Threshold", s.antialiasingThreshold);

    readTextInt(environment, "ThreadNum", s.threadCount);

    const QxXmlElement depth = environment.child("DepthOfField");
    readValid(depth, s.depthOfField);
    readReal(depth, "Strength", s.depthOfFieldStrength);
    readTextInt(depth, "Level", s.depthOfFieldPrecision);
    readReal(depth, "Threshold", s.depthOfFieldThreshold);

    // The nested groups are read by their own functions, which look up their element below
    // "Environment" themselves; the writer is divided in the same way.
    readReflectionAndTransparency(environment, s);

    readTextBool(environment, "PreserveAlpha", s.preserveAlphaImage);
    readTextBool(environment, "RenderingNurbs", s.nurbsSurfaceDirectRendering);
    // The switch is an attribute and the limit a child element, and they are read independently. A
    // file with only one of them changes only that one.
    const QxXmlElement sdiv = environment.child("OptimizeSDivSurfaceDivision");
    readValid(sdiv, s.sDivSurfaceAutoDivision);
    readTextInt(sdiv, "MaxLevel", s.sDivSurfaceAutoDivisionCount);
    readTextInt(environment.child("TMeshSmoothingMaxDivisionNum"), "MaxLevel",
                s.tMeshAutoDivisionCount);

    readGlobalIllumination(environment, s);
    readToonRendering(environment, s);
}

} // namespace

void writeRenderSettings(QxXmlElement container, const QxSettingsTargets& targets) {
    // The section is written in full from the manager's settings, with no dependence on a view or
    // a window.
    const QxRenderSettings& settings = targets.manager.renderSettings();
    QxXmlElement rendering = container.addChild("RenderingSetting");
    writeImage(rendering, settings);
    writeLight(rendering, settings);
    writeEnvironment(rendering, settings);
}

void readRenderSettings(QxXmlElement container, QxSettingsTargets& targets) {
    const QxXmlElement rendering = container.child("RenderingSetting");
    // Without the section nothing is changed, not even the editing light and global illumination,
    // which are forced only when their own elements exist.
    if (!rendering)
        return;
    // This is a reference to the settings the manager holds, so each field takes effect in place
    // as it is read. There is no working copy to be committed or dropped at the end.
    QxRenderSettings& settings = targets.manager.renderSettings();
    // Gets the manager and not the settings, because the image size has to go through its setter.
    // The other two write straight into the fields.
    readImage(rendering, targets.manager);
    readLight(rendering, settings);
    readEnvironment(rendering, settings);
}
