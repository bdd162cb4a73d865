/*
 * Saves and loads a scene's render settings as one chunk of tagged sub-chunks, driven by a single
 * table. Writing walks the table in order and leaves out entries whose condition fails; reading
 * follows whatever order the file has and looks each tag up in the same table. Plain entries move
 * settings fields through member pointers, while entries with special functions handle lists,
 * callbacks, nested chunks and converted values. Camera values are gathered during the read and
 * stored after the last sub-chunk. Data that ends too early throws, and settings read before that
 * point stay changed.
 */
#include "document/QxRenderSettingsChunk.h"

#include "document/QxWqzFileIO.h"

#include <algorithm>
#include <array>
#include <variant>

namespace {

using Settings = QxRenderSettings;
// A value of a sub-chunk: the field it comes from. Doubles are narrowed to
// floats in the file; colours are the typed colour value.
struct Colour {
    std::uint32_t Settings::*field;
};
using Value = std::variant<std::monostate, bool Settings::*, std::int32_t Settings::*, float Settings::*,
                           double Settings::*, Colour>;

// The camera sub-chunks collected while 0x1200 is read; stored at its end.
struct CameraRead {
    std::int32_t kind = 0;
    std::int32_t viewIndex = 0;
    std::u16string eyePosition;
};

// Lives for one call of readRenderSettingsChunk. Special readers reach the settings through the
// context, but readCamera fills the camera member alone.
struct ReadState {
    QxRenderChunkContext& context;
    CameraRead camera;
};

// How a read value is corrected before it is stored.
using ReadRule = void (*)(Settings&);
// Sub-chunks whose content is not a list of settings fields.
using WriteSpecial = void (*)(QxWqzFileIO&, const QxRenderChunkContext&);
using ReadSpecial = void (*)(QxWqzFileIO&, const QxChunkHeader&, ReadState&);

// A plain entry uses the values and perhaps a rule; an entry with special functions leaves the
// values empty, and a rule on it would not run. Places left out in the table stay std::monostate,
// for which nothing is written or read, so {0x1290, {&Settings::maxRayLevel}} holds just one
// 32-bit integer.
struct Entry {
    std::uint16_t tag;
    std::array<Value, 3> values;
    ReadRule rule = nullptr;
    WriteSpecial writeSpecial = nullptr;
    ReadSpecial readSpecial = nullptr;
};

// The member pointer's type picks the file type, so changing a field's type in QxRenderSettings
// also changes what is written for it.
void writeValue(QxWqzFileIO& io, const Settings& s, const Value& v) {
    if (auto b = std::get_if<bool Settings::*>(&v))
        io.writeBool(s.**b);
    else if (auto i = std::get_if<std::int32_t Settings::*>(&v))
        io.writeInt32(s.**i);
    else if (auto f = std::get_if<float Settings::*>(&v))
        io.writeFloat(s.**f);
    else if (auto d = std::get_if<double Settings::*>(&v))
        io.writeFloat(static_cast<float>(s.**d));
    else if (auto c = std::get_if<Colour>(&v)) {
        // Red sits in the low byte: 0x00FF8040 is written as red 0x40, green 0x80 and blue 0xFF.
        const std::uint32_t packed = s.*(c->field);
        io.writeColor(static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                      static_cast<std::uint8_t>(packed >> 16));
    }
}

// Has to read the same file type as writeValue for each alternative, or the later values of the
// sub-chunk are taken from the wrong place.
void readValue(QxWqzFileIO& io, Settings& s, const Value& v) {
    bool ok = true;
    if (auto b = std::get_if<bool Settings::*>(&v)) {
        ok = io.readBool(s.**b);
    } else if (auto i = std::get_if<std::int32_t Settings::*>(&v)) {
        ok = io.readInt32(s.**i);
    } else if (auto f = std::get_if<float Settings::*>(&v)) {
        ok = io.readFloat(s.**f);
    } else if (auto d = std::get_if<double Settings::*>(&v)) {
        // Goes through a float because that is what writeValue stores: 0.8 comes back as about
        // 0.800000012, not as the same double.
        float value = 0;
        ok = io.readFloat(value);
        s.**d = value;
    } else if (auto c = std::get_if<Colour>(&v)) {
        std::uint8_t r = 0, g = 0, b = 0;
        ok = io.readColor(r, g, b);
        s.*(c->field) = r | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
    }
    if (!ok)
        QxWqzFileIO::throwDamaged();
}

void writeBackgroundInterpolation(QxWqzFileIO& io, const QxRenderChunkContext& c) {
    io.writeBool(c.backgroundInterpolation);
}
void readBackgroundInterpolation(QxWqzFileIO& io, const QxChunkHeader&, ReadState& state) {
    if (!io.readBool(state.context.backgroundInterpolation))
        QxWqzFileIO::throwDamaged();
}

void writeSkySphereShown(QxWqzFileIO& io, const QxRenderChunkContext& c) { io.writeBool(c.skySphereShown); }
void readSkySphereShown(QxWqzFileIO& io, const QxChunkHeader&, ReadState& state) {
    if (!io.readBool(state.context.skySphereShown))
        QxWqzFileIO::throwDamaged();
}

// Each plug-in becomes two neighbouring chunks, identifier first, since readPlugins attaches
// parameters to the identifier read last.
void writePlugins(QxWqzFileIO& io, const QxRenderChunkContext& c) {
    for (const QxStoredBackgroundPlugin& plugin : c.backgroundPlugins) {
        io.beginChunk(wqzChunkBackgroundPluginId);
        io.writeString(plugin.identifier);
        io.endChunk();
        io.beginChunk(wqzChunkBackgroundPluginParameters);
        io.writeByteBlock(plugin.parameters.data(), static_cast<std::uint32_t>(plugin.parameters.size()));
        io.endChunk();
    }
}
void readPlugins(QxWqzFileIO& io, const QxChunkHeader&, ReadState& state) {
    QxRenderChunkContext& c = state.context;
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        io.enterChunk(sub);
        if (sub.tag == wqzChunkBackgroundPluginId) {
            QxStoredBackgroundPlugin plugin;
            if (!io.readString(plugin.identifier))
                QxWqzFileIO::throwDamaged();
            // Appended to whatever the context already lists, so the list has to be empty
            // beforehand to end up with the file's plug-ins alone.
            c.backgroundPlugins.push_back(std::move(plugin));
        } else if (sub.tag == wqzChunkBackgroundPluginParameters && !c.backgroundPlugins.empty()) {
            if (!io.readByteBlock(c.backgroundPlugins.back().parameters))
                QxWqzFileIO::throwDamaged();
        }
        io.leaveChunk();
    }
}

// Calls without a test, because writes() has already dropped this entry when the callback is null.
void writeSkySphere(QxWqzFileIO& io, const QxRenderChunkContext& c) { c.writeSkySphere(io); }
// The sub-chunk is already entered when the callback runs, and readRenderSettingsChunk leaves it
// afterwards.
void readSkySphere(QxWqzFileIO& io, const QxChunkHeader& h, ReadState& state) {
    if (state.context.readSkySphere)
        state.context.readSkySphere(io, h);
}

void writeImageSize(QxWqzFileIO& io, const QxRenderChunkContext& c) {
    io.writeInt32(c.settings->imageWidth);
    io.writeInt32(c.settings->imageHeight);
}
void readImageSize(QxWqzFileIO& io, const QxChunkHeader&, ReadState& state) {
    QxRenderChunkContext& c = state.context;
    std::int32_t w = 0, h = 0;
    if (!io.readInt32(w) || !io.readInt32(h))
        QxWqzFileIO::throwDamaged();
    // A size with a zero or negative side, or one equal to the current size, is ignored and
    // keepViewAspect stays as it was; an accepted size switches it off.
    c.settings->setImageSize(w, h, false);
}

void writeIrradianceThreshold(QxWqzFileIO& io, const QxRenderChunkContext& c) {
    io.writeFloat(static_cast<float>(c.settings->irradianceThreshold));
}
void readIrradianceThreshold(QxWqzFileIO& io, const QxChunkHeader&, ReadState& state) {
    QxRenderChunkContext& c = state.context;
    float v = 0;
    if (!io.readFloat(v))
        QxWqzFileIO::throwDamaged();
    // Truncated like the integer setting it is; out-of-range values saturate.
    v = std::clamp(v, -2147483648.0f, 2147483520.0f);
    // 5.9 becomes 5 and 1e20 becomes 2147483520, the largest float below 2^31; a bound of
    // 2147483647 would round up to 2^31, which the cast cannot represent. NaN fails v == v and
    // gives 0.
    c.settings->irradianceThreshold = v == v ? static_cast<std::int32_t>(v) : 0;
}

// The view index or the eye position name goes out only for the source that uses it; the other one
// reads back as its default.
void writeCamera(QxWqzFileIO& io, const QxRenderChunkContext& c) {
    const Settings& s = *c.settings;
    io.beginChunk(0x12E1);
    io.writeInt32(s.cameraSource);
    io.endChunk();
    if (s.cameraSource == 1) {
        io.beginChunk(0x12E2);
        io.writeInt32(s.cameraViewIndex);
        io.endChunk();
    } else if (s.cameraSource == 2) {
        io.beginChunk(0x12E3);
        io.writeString(s.cameraEyePosition);
        io.endChunk();
    }
}

// Collects into the state because readRenderSettingsChunk overwrites all three camera settings at
// its end. Unknown tags leave ok true and are passed over by leaveChunk().
void readCamera(QxWqzFileIO& io, const QxChunkHeader&, ReadState& state) {
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        io.enterChunk(sub);
        bool ok = true;
        if (sub.tag == 0x12E1)
            ok = io.readInt32(state.camera.kind);
        else if (sub.tag == 0x12E2)
            ok = io.readInt32(state.camera.viewIndex);
        else if (sub.tag == 0x12E3)
            ok = io.readString(state.camera.eyePosition);
        if (!ok)
            QxWqzFileIO::throwDamaged();
        io.leaveChunk();
    }
}

// The order here is the order in the file. A tag may appear only once, since the reader stops at
// the first match. A value added to an existing entry is missing from files saved before, and
// readValue treats a missing value as damage; a new tag avoids that.
const Entry renderEntries[] = {
    {0x1210, {&Settings::editLight, &Settings::editLightStrength}},
    {0x1211, {&Settings::softShadowAngle}, [](Settings& s) { s.softShadowAngle = std::min(s.softShadowAngle, 89.0f); }},
    {0x1212, {&Settings::softShadowPrecision}, [](Settings& s) { if (s.softShadowPrecision == 0) s.softShadowPrecision = 1; }},
    {0x1220, {Colour{&Settings::ambientColor}, &Settings::ambientStrength}},
    {0x1230, {&Settings::areaLightPrecision}},
    {0x1238, {&Settings::preserveAlphaImage}},
    {0x123A, {&Settings::nurbsSurfaceDirectRendering}},
    {0x123B, {&Settings::sDivSurfaceAutoDivision, &Settings::sDivSurfaceAutoDivisionCount}},
    {0x123C, {&Settings::tMeshAutoDivisionCount}},
    {0x1240, {Colour{&Settings::backgroundColor}}},
    {0x1248, {}, nullptr, writeBackgroundInterpolation, readBackgroundInterpolation},
    {wqzChunkBackgroundPlugins, {}, nullptr, writePlugins, readPlugins},
    {0x1250, {&Settings::fog, &Settings::fogStrength}},
    {wqzChunkSkySphereImage, {}, nullptr, writeSkySphere, readSkySphere},
    {0x126B, {}, nullptr, writeSkySphereShown, readSkySphereShown},
    {0x1270, {&Settings::antialiasing, &Settings::antialiasingPrecision}},
    {0x1271, {&Settings::antialiasingThreshold}},
    {0x1280, {&Settings::depthOfField, &Settings::depthOfFieldStrength, &Settings::depthOfFieldPrecision}},
    {0x1290, {&Settings::maxRayLevel}},
    {0x1292, {&Settings::faceDirOnRefraction}},
    {0x1294, {&Settings::reflectionBlur}},
    {0x1295, {&Settings::reflectionBlurPrecision}},
    {0x1296, {&Settings::transparencyBlur}},
    {0x1297, {&Settings::transparencyBlurPrecision}},
    {0x12A0, {&Settings::shadowing}},
    {0x12B0, {&Settings::transShadow}},
    {0x12C0, {&Settings::quasiCaustics, &Settings::quasiCausticsStrength}},
    {0x12D0, {}, nullptr, writeImageSize, readImageSize},
    {0x12D1, {&Settings::globalIllumination}},
    {0x12DB, {&Settings::oneLevelDistribution}},
    {0x12D2, {&Settings::photonNumber}},
    {0x12D3, {&Settings::photonBundleNumber}},
    {0x12D4, {}, nullptr, writeIrradianceThreshold, readIrradianceThreshold},
    {0x12DC, {&Settings::indirectLightPower}},
    {0x12DD, {&Settings::celestialLight}},
    {0x12DE, {&Settings::celestialLightType}},
    {0x12DF, {&Settings::celestialLightPower}},
    {0x12D7, {&Settings::caustics}},
    {0x12DA, {&Settings::causticsPrecision}, [](Settings& s) {
         // A negative precision ends at the top of the range, not the bottom: -3 and 12 both
         // become 10, 0 becomes 1, and 1 to 9 stay.
         if (s.causticsPrecision == 0) s.causticsPrecision = 1;
         else if (s.causticsPrecision >= 10 || s.causticsPrecision < 0) s.causticsPrecision = 10; }},
    {0x12D8, {&Settings::addAmbientLight}},
    {wqzChunkRenderCamera, {}, nullptr, writeCamera, readCamera},
    {0x12E4, {&Settings::toonRendering}},
    {0x12E5, {Colour{&Settings::outlineColor}}},
    {0x12E6, {&Settings::outlineWidth}, [](Settings& s) { s.outlineWidth = std::max(s.outlineWidth, 1.0f); }},
    {0x12E7, {&Settings::lineByDepth}},
    {0x12E8, {&Settings::depthLineStartThreshold, &Settings::depthLineMaxThreshold}, [](Settings& s) {
         // Kept as read, because the next line may change the field while the end threshold is
         // compared with the file's value. Thresholds 30 and 10 become 30 and 30; -5 and 20 become
         // 0 and 20.
         const float first = s.depthLineStartThreshold;
         s.depthLineStartThreshold = std::max(first, 0.0f);
         s.depthLineMaxThreshold = std::max(first, s.depthLineMaxThreshold); }},
    {0x12E9, {&Settings::depthLineIndicate}},
    {0x12EA, {Colour{&Settings::depthLineColor}}},
    {0x12EB, {&Settings::depthLineWidth}, [](Settings& s) { s.depthLineWidth = std::max(s.depthLineWidth, 1.0f); }},
    {0x12EC, {&Settings::lineByNormal}},
    {0x12ED, {&Settings::normalLineStartAngle, &Settings::normalLineMaxAngle}, [](Settings& s) {
         // The same scheme with the start held between 0 and 180: angles 120 and 90 become 120 and
         // 120.
         const float first = s.normalLineStartAngle;
         s.normalLineStartAngle = std::clamp(first, 0.0f, 180.0f);
         s.normalLineMaxAngle = std::max(first, s.normalLineMaxAngle); }},
    {0x12EE, {&Settings::normalLineIndicate}},
    {0x12EF, {Colour{&Settings::normalLineColor}}},
    {0x12F0, {&Settings::normalLineWidth}, [](Settings& s) { s.normalLineWidth = std::max(s.normalLineWidth, 1.0f); }},
    // Read only: the size of the indirect-light cache.
    {0x12D5, {&Settings::irradianceCacheSize}},
};

// The entry lets the reader find the tag; writes() refuses it.
constexpr std::uint16_t readOnlyTag = 0x12D5;

bool writes(const Entry& e, const QxRenderChunkContext& c) {
    if (e.tag == readOnlyTag)
        return false;
    if (e.tag == wqzChunkBackgroundPlugins)
        return !c.backgroundPlugins.empty();
    if (e.tag == wqzChunkSkySphereImage)
        return static_cast<bool>(c.writeSkySphere);
    // The main view needs no chunk, since its absence reads back as source 0.
    if (e.tag == wqzChunkRenderCamera)
        return c.settings->cameraSource != 0;
    return true;
}

} // namespace

void writeRenderSettingsChunk(QxWqzFileIO& io, const QxRenderChunkContext& context) {
    io.beginChunk(wqzChunkRenderSettings);
    for (const Entry& entry : renderEntries) {
        if (!writes(entry, context))
            continue;
        io.beginChunk(entry.tag);
        if (entry.writeSpecial)
            entry.writeSpecial(io, context);
        else
            for (const Value& value : entry.values)
                writeValue(io, *context.settings, value);
        io.endChunk();
    }
    io.endChunk();
}

// Sub-chunks the file lacks leave their settings as they were, so the caller chooses the starting
// values, for instance with resetToDefaults(). The camera is the exception. context.settings must
// be set.
void readRenderSettingsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                             QxRenderChunkContext& context) {
    ReadState state{context, {}};
    io.enterChunk(header);
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        const auto entry = std::find_if(std::begin(renderEntries), std::end(renderEntries),
                                        [&](const Entry& e) { return e.tag == sub.tag; });
        // An unknown tag is skipped whole, so a file with further sub-chunks still loads.
        if (entry == std::end(renderEntries)) {
            io.skipChunk(sub);
            continue;
        }
        io.enterChunk(sub);
        if (entry->readSpecial) {
            entry->readSpecial(io, sub, state);
        } else {
            for (const Value& value : entry->values)
                readValue(io, *context.settings, value);
            // Runs after all values of the entry, because a rule may compare two of them, as for
            // the depth line thresholds.
            if (entry->rule)
                entry->rule(*context.settings);
        }
        io.leaveChunk();
    }
    io.leaveChunk();
    // No camera chunk means the main view.
    context.settings->cameraSource = state.camera.kind;
    // Stored whatever the source is, so an index or name from before the read is replaced.
    context.settings->cameraViewIndex = state.camera.viewIndex;
    context.settings->cameraEyePosition = std::move(state.camera.eyePosition);
}
