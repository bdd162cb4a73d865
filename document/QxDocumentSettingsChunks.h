#pragma once
// The document settings chunk 0x1000 (editing light, voxel size, background
// stretch, render settings, the model's extra data) and the animation
// settings chunk 0x1500 of the native file. What the views and the document
// hold comes in and goes out through the two state records, so the loader
// thread fills a copy and the user-interface thread applies it.

#include "document/QxAnimationSettings.h"
#include "document/QxRenderSettingsChunk.h"
#include "figures/core/QxExtraDataStore.h"

#include <cstdint>
#include <memory>

inline constexpr std::uint16_t wqzChunkAnimationSettings = 0x1500;

struct QxDocumentSettingsState {
    // The main view's editing-light direction (degrees) and whether the light
    // turns with the view.
    float editLightAngle1 = 0.0f;
    float editLightAngle2 = 0.0f;
    bool headlight = false;
    bool voxelSizePresent = false;
    float voxelSize = 0.0f;
    bool backgroundStretch = false;
    std::unique_ptr<QxExtraDataStore> modelExtraData;
    QxRenderChunkContext render;
};

struct QxAnimationSettingsState {
    float animationPosition = 0.0f;
    QxAnimationSettings* animation = nullptr;
    // Position of the camera path in the figure list; -1 for none.
    std::int32_t cameraPathPosition = -1;
};

void writeDocumentSettingsChunk(QxWqzFileIO& io, const QxDocumentSettingsState& state);
// Before anything is read the background plug-ins are dropped, the soft-shadow
// angle is set to 0 and toon rendering off, as a file without them means.
void readDocumentSettingsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                               QxDocumentSettingsState& state);

void writeAnimationSettingsChunk(QxWqzFileIO& io, const QxAnimationSettingsState& state);
void readAnimationSettingsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                                QxAnimationSettingsState& state);
