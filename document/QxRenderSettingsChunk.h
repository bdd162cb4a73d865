#pragma once
// The render settings chunk 0x1200 of the native file. One table lists every
// sub-chunk in file order with its tag, its values and the rule its reader
// applies, so the writer's order and the reader's tags cannot drift apart.
// The document-side values it carries (background interpolation, sky sphere,
// background plug-ins) come in through the context.

#include "document/QxRenderSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QxWqzFileIO;
struct QxChunkHeader;

enum : std::uint16_t {
    wqzChunkRenderSettings = 0x1200,
    wqzChunkBackgroundPlugins = 0x1249,
    wqzChunkBackgroundPluginId = 0x124A,
    wqzChunkBackgroundPluginParameters = 0x124B,
    wqzChunkSkySphereImage = 0x1268,
    wqzChunkRenderCamera = 0x12E0,
};

// A background plug-in as the file stores it.
struct QxStoredBackgroundPlugin {
    std::u16string identifier;
    std::vector<std::uint8_t> parameters;
};

struct QxRenderChunkContext {
    QxRenderSettings* settings = nullptr;
    // Kept by the document; passed to the views' engines.
    bool backgroundInterpolation = false;
    bool skySphereShown = false;
    // The plug-ins to write, or those read, in order.
    std::vector<QxStoredBackgroundPlugin> backgroundPlugins;
    // Writes / reads the 0x1268 sky-sphere chunk's content; null when the
    // document has no sky-sphere image (nothing written, the chunk skipped).
    std::function<void(QxWqzFileIO&)> writeSkySphere;
    std::function<void(QxWqzFileIO&, const QxChunkHeader&)> readSkySphere;
};

void writeRenderSettingsChunk(QxWqzFileIO& io, const QxRenderChunkContext& context);
// Reads the content of a 0x1200 chunk whose header was just read; the rules
// of the reader (clamps, the camera defaulting to the main view) apply.
void readRenderSettingsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                             QxRenderChunkContext& context);
