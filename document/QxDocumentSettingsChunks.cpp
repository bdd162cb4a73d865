/*
 * Stores two groups of settings as nested chunks of the native file and reads them back into state
 * records the caller owns. Each writer opens an outer chunk and puts every group of values into a
 * tagged sub-chunk; the matching reader loops over the sub-chunk headers, so their order is free
 * and an unknown tag is passed over. A value whose sub-chunk is absent keeps what the caller put
 * in the record, apart from the render values reset beforehand. Within a sub-chunk the values have
 * no tags, so writer and reader must agree on their order.
 */
#include "document/QxDocumentSettingsChunks.h"

#include "document/QxWqzFileIO.h"

#include <algorithm>

namespace {

// These tags are stored in files: after changing one, the readers would pass over that sub-chunk
// in files already saved.
enum : std::uint16_t {
    editLightChunk = 0x1100,
    voxelSizeChunk = 0x1110,
    backgroundStretchChunk = 0x1310,
    animationPositionChunk = 0x1508,
    frameCountChunk = 0x1510,
    frameIntervalChunk = 0x1520,
    viewpointModeChunk = 0x1530,
    imageSizeChunk = 0x1540,
    cameraPathChunk = 0x1548,
};

constexpr float smallestVoxelSize = 0.00001f;

// Turns a read that reports false into throwDamaged, so the callers below can use the value
// without a check of their own.
template <typename T, typename Read>
T required(Read&& read) {
    T value{};
    if (!read(value))
        QxWqzFileIO::throwDamaged();
    return value;
}

float readFloatValue(QxWqzFileIO& io) {
    return required<float>([&](float& v) { return io.readFloat(v); });
}
std::int32_t readIntValue(QxWqzFileIO& io) {
    return required<std::int32_t>([&](std::int32_t& v) { return io.readInt32(v); });
}
bool readBoolValue(QxWqzFileIO& io) {
    return required<bool>([&](bool& v) { return io.readBool(v); });
}

} // namespace

void writeDocumentSettingsChunk(QxWqzFileIO& io, const QxDocumentSettingsState& state) {
    io.beginChunk(wqzChunkSettings);
    io.beginChunk(editLightChunk);
    // Angle 2 goes before angle 1, and the reader takes them in that order; changing one side
    // alone would exchange the two angles.
    io.writeFloat(state.editLightAngle2);
    io.writeFloat(state.editLightAngle1);
    io.writeBool(state.headlight);
    io.endChunk();
    io.beginChunk(voxelSizeChunk);
    io.writeFloat(state.voxelSize);
    io.endChunk();
    io.beginChunk(backgroundStretchChunk);
    io.writeBool(state.backgroundStretch);
    io.endChunk();
    writeRenderSettingsChunk(io, state.render);
    io.writeExtraData(state.modelExtraData.get());
    io.endChunk();
}

void readDocumentSettingsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                               QxDocumentSettingsState& state) {
    state.render.backgroundPlugins.clear();
    // The render settings are written to before any sub-chunk is read, so the caller must have set
    // this pointer.
    state.render.settings->softShadowAngle = 0.0f;
    state.render.settings->toonRendering = false;
    io.enterChunk(header);
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        // These two readers get the header before it is entered, and the continue keeps them out
        // of the enterChunk and leaveChunk pair below.
        switch (sub.tag) {
        case wqzChunkRenderSettings:
            readRenderSettingsChunk(io, sub, state.render);
            continue;
        case wqzChunkExtraData:
            state.modelExtraData = io.readExtraData(sub);
            continue;
        default:
            break;
        }
        io.enterChunk(sub);
        if (sub.tag == editLightChunk) {
            state.editLightAngle2 = readFloatValue(io);
            state.editLightAngle1 = readFloatValue(io);
            state.headlight = readBoolValue(io);
        } else if (sub.tag == voxelSizeChunk) {
            // A stored 0 or negative size becomes 0.00001. The flag beside it tells a size that
            // came from the file from one that was left alone.
            state.voxelSize = std::max(readFloatValue(io), smallestVoxelSize);
            state.voxelSizePresent = true;
        } else if (sub.tag == backgroundStretchChunk) {
            state.backgroundStretch = readBoolValue(io);
        }
        io.leaveChunk();
    }
    io.leaveChunk();
}

void writeAnimationSettingsChunk(QxWqzFileIO& io, const QxAnimationSettingsState& state) {
    const QxAnimationSettings& a = *state.animation;
    io.beginChunk(wqzChunkAnimationSettings);
    io.beginChunk(animationPositionChunk);
    io.writeFloat(state.animationPosition);
    io.endChunk();
    io.beginChunk(frameCountChunk);
    io.writeInt32(a.frameCount);
    io.endChunk();
    io.beginChunk(frameIntervalChunk);
    io.writeFloat(static_cast<float>(a.frameInterval));
    io.endChunk();
    io.beginChunk(viewpointModeChunk);
    io.writeInt32(a.viewpointMode);
    io.endChunk();
    io.beginChunk(imageSizeChunk);
    io.writeInt32(a.imageWidth);
    io.writeInt32(a.imageHeight);
    io.endChunk();
    // Position 0 is a valid camera path and is written; with a negative one the sub-chunk is left
    // out, and a reader's record keeps its default of -1.
    if (state.cameraPathPosition >= 0) {
        io.beginChunk(cameraPathChunk);
        io.writeInt32(state.cameraPathPosition);
        io.endChunk();
    }
    io.endChunk();
}

void readAnimationSettingsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                                QxAnimationSettingsState& state) {
    QxAnimationSettings& a = *state.animation;
    io.enterChunk(header);
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        io.enterChunk(sub);
        switch (sub.tag) {
        case animationPositionChunk:
            state.animationPosition = readFloatValue(io);
            break;
        case frameCountChunk:
            // A stored count of 1 or -5 becomes 2.
            a.setFrameCount(std::max(readIntValue(io), 2));
            break;
        case frameIntervalChunk:
            a.frameInterval = std::max(readFloatValue(io), 0.001f);
            break;
        case viewpointModeChunk:
            a.viewpointMode = readIntValue(io);
            break;
        case imageSizeChunk: {
            const std::int32_t w = readIntValue(io);
            const std::int32_t h = readIntValue(io);
            // A side of 0 becomes 1, so a stored 0 by 480 is read as 1 by 480.
            a.imageWidth = w == 0 ? 1 : w;
            a.imageHeight = h == 0 ? 1 : h;
            break;
        }
        case cameraPathChunk:
            state.cameraPathPosition = readIntValue(io);
            break;
        default:
            break;
        }
        io.leaveChunk();
    }
    io.leaveChunk();
}
