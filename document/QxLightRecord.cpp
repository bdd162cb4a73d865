// The light record: no material chunk, the hidden chunk nested in the kind
// chunk, then one flat table of the light's settings.

#include "document/QxBasicRecordFunctions.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"

#include <cmath>
#include <limits>

namespace {

// Each tag belongs to one row of lightFields, which pairs its writing function with its reading
// function. A new setting needs both a tag and a row.
enum : std::uint16_t {
    tagLightKind = 0x5800,
    tagLightPosition = 0x5808,
    tagLightDirection = 0x5810,
    tagLightColour = 0x5818,
    tagLightPower = 0x5819,
    tagLightAttenuation = 0x5820,
    tagLightSpot = 0x5830,
    tagLightSize = 0x5840,
    tagLightSquare = 0x5848,
    tagLightPrecision = 0x5850,
    tagLightShadows = 0x5858,
    tagLightSoftness = 0x5860,
};

// The object both functions of a table row work on. The writer fills light and hidden; the reader
// fills light and reaches the figure's shared settings through common.
struct LightValues {
    QxLight light;
    bool hidden = false;
    // Reading: the record's common chunks, which the kind chunk may hold.
    QxFigureRecordCommon* common = nullptr;
};

// A float to the whole number it stores, truncated toward zero; values no
// int can hold keep the current one.
void setPrecision(int& precision, float value) {
    // Converting a float outside int's range is undefined, and so is NaN, hence both tests.
    // INT_MAX rounds up to 2147483648 as a float, so the comparison has to be strict. 2.9 gives 2
    // and -2.9 gives -2.
    if (std::isfinite(value) &&
        std::fabs(value) < static_cast<float>(std::numeric_limits<int>::max()))
        precision = static_cast<int>(value);
}

constexpr QxRecordField<LightValues> lightFields[] = {
    {tagLightKind, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         // The kind comes first as a bare number, and the optional hidden chunk follows inside the
         // same chunk. The reader relies on this order.
         io.writeInt32(v.light.kind);
         if (v.hidden)
             io.writeHiddenChunk();
     },
     [](QxWqzFileIO& io, LightValues& v) {
         // Must be consumed before the loop, which would otherwise take its bytes for a chunk
         // header.
         v.light.kind = readRecordInt32(io);
         QxChunkHeader header;
         // Nested chunks go to the common reader, which is how a hidden light is recognised. What
         // it does not take is skipped, so the loop continues at the next header.
         while (io.readChunkHeader(header))
             if (!v.common->readCommonChunk(io, header))
                 io.skipChunk(header);
     }},
    {tagLightPosition, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) { writeRecordPoint(io, v.light.position); },
     [](QxWqzFileIO& io, LightValues& v) { v.light.position = readRecordPoint(io); }},
    {tagLightDirection, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) { writeRecordVector(io, v.light.direction); },
     [](QxWqzFileIO& io, LightValues& v) { v.light.direction = readRecordVector(io); }},
    {tagLightColour, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         // Red is the lowest byte: 0x00804020 is written as 0x20, 0x40, 0x80. The top byte is not
         // stored and reads back as zero.
         const std::uint32_t c = v.light.colour;
         io.writeColor(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                       static_cast<std::uint8_t>(c >> 16));
     },
     [](QxWqzFileIO& io, LightValues& v) {
         std::uint8_t r = 0, g = 0, b = 0;
         if (!io.readColor(r, g, b))
             QxWqzFileIO::throwDamaged();
         v.light.colour = static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
                          static_cast<std::uint32_t>(b) << 16;
     }},
    {tagLightPower, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         io.writeFloat(static_cast<float>(v.light.power));
     },
     [](QxWqzFileIO& io, LightValues& v) { v.light.power = readRecordFloat(io); }},
    {tagLightAttenuation, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         io.writeBool(v.light.attenuationEnabled);
         // No count is stored, so the length of the attenuation array is part of the format. The
         // doubles are narrowed to floats: 0.1 comes back as about 0.10000000149.
         for (double a : v.light.attenuation)
             io.writeFloat(static_cast<float>(a));
     },
     [](QxWqzFileIO& io, LightValues& v) {
         v.light.attenuationEnabled = readRecordBool(io);
         for (double& a : v.light.attenuation)
             a = readRecordFloat(io);
     }},
    {tagLightSpot, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         // Extent, flag and start ratio carry no tags of their own, so the reader has to take them
         // in exactly this order.
         io.writeFloat(static_cast<float>(v.light.spotExtent));
         io.writeBool(v.light.spotAttenuationEnabled);
         io.writeFloat(static_cast<float>(v.light.spotAttenuationStartRatio));
     },
     [](QxWqzFileIO& io, LightValues& v) {
         // A negative extent keeps the constructor's.
         v.light.setSpotExtent(readRecordFloat(io));
         v.light.spotAttenuationEnabled = readRecordBool(io);
         v.light.spotAttenuationStartRatio = readRecordFloat(io);
     }},
    {tagLightSize, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) { io.writeFloat(static_cast<float>(v.light.size)); },
     [](QxWqzFileIO& io, LightValues& v) { v.light.size = readRecordFloat(io); }},
    {tagLightSquare, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) { io.writeBool(v.light.squareLight); },
     [](QxWqzFileIO& io, LightValues& v) { v.light.squareLight = readRecordBool(io); }},
    {tagLightPrecision, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         // An int stored as a float is exact only up to 16777216; 16777217 comes back as 16777216.
         io.writeFloat(static_cast<float>(v.light.areaLightPrecision));
     },
     [](QxWqzFileIO& io, LightValues& v) {
         // The float is consumed even when its value is refused, so the reading position stays
         // right.
         setPrecision(v.light.areaLightPrecision, readRecordFloat(io));
     }},
    {tagLightShadows, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) { io.writeBool(v.light.shadowing); },
     [](QxWqzFileIO& io, LightValues& v) { v.light.shadowing = readRecordBool(io); }},
    {tagLightSoftness, nullptr,
     [](QxWqzFileIO& io, const LightValues& v) {
         io.writeFloat(static_cast<float>(v.light.shadowSoftness));
     },
     [](QxWqzFileIO& io, LightValues& v) {
         // Drops the sign: a stored -0.5 becomes 0.5.
         v.light.shadowSoftness = std::fabs(readRecordFloat(io));
     }},
};

} // namespace

void writeLightRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                      const QxNativeWriteContext& context) {
    LightValues values;
    // The cast is unchecked, so the caller must pass a light figure. The settings are copied,
    // which leaves the figure untouched.
    values.light = static_cast<const QxLightFigure&>(figure).getLight();
    values.hidden = !figure.isVisible();
    // Group number 0 means there is nothing to store, and no group chunk is written.
    if (const std::int32_t group = context.groupNumber(figure.getGroup()); group != 0)
        io.writeGroupIdChunk(group);
    writeRecordFields(io, std::span<const QxRecordField<LightValues>>(lightFields), values);
}

std::unique_ptr<QxModelFigure> readLightRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    // Starts from a default QxLight, so a setting whose chunk is absent from the record keeps its
    // default.
    LightValues values;
    values.common = &common;
    readRecordBody(io, common, std::span<const QxRecordField<LightValues>>(lightFields), values);
    // The figure is made only after the whole record was read, so damage that throws leaves no
    // half-built figure. It gets a heap copy of the light because `values` ends with this
    // function.
    auto figure = std::make_unique<QxLightFigure>();
    figure->setShape(new QxLight(values.light));
    return figure;
}
