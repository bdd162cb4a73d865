#pragma once
// The host services a plug-in resolves by name when the host links it
// (kfm_link / kfb_link), and the plug-in's wrappers around them. The table
// is module-wide: null until the link, unchanged afterwards (tests fill it
// with recording services of their own). A wrapper whose service is missing
// does nothing and returns 0 / null.

#include "interfaces/QxPluginRecords.h"

#include <cstdint>

struct QxPluginServiceTable {
    QxGetBufferService getBuffer = nullptr;
    QxReleaseBufferService releaseBuffer = nullptr;
    QxUpdatePreviewService updatePreview = nullptr;
    QxSignedNoiseService signedNoise = nullptr;
    QxSignedCellNoiseService signedCellNoise = nullptr;
    QxColorSplineService colorSpline = nullptr;
    QxSpotSizeService spotSize = nullptr;                 // materials only
    QxGetLightService getLight = nullptr;                 // materials only
    QxReleaseLightDataService releaseLightData = nullptr; // materials only
    QxSpotAngleService spotAngle = nullptr;               // backgrounds only
};

// The plug-in's table.
QxPluginServiceTable& pluginServices() noexcept;

// kfm_link: looks up kfm_getBuffer, kfm_releaseBuffer, kfm_updatePreview,
// kfm_signedNoise, kfm_signedCellNoise, kfm_colorSpline, kfm_spotSize,
// kfm_getLight and kfm_releaseLightData on the program's handle (dlsym); a
// missing name stays null. Checks and reports nothing.
void linkMaterialServices(void* host) noexcept;
// kfb_link: kfb_getBuffer, kfb_releaseBuffer, kfb_updatePreview,
// kfb_signedNoise, kfb_signedCellNoise, kfb_colorSpline, kfb_spotAngle.
void linkBackgroundServices(void* host) noexcept;

// Wrappers with the services' own argument lists.
void* hostGetBuffer(std::int32_t n) noexcept;
void hostReleaseBuffer(void* block) noexcept;
void hostUpdatePreview(void* data, std::int32_t size, std::int32_t index) noexcept;
float hostSignedNoise(float x, float y, float z) noexcept;
float hostSignedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) noexcept;
void hostColorSpline(float* out, float t, const float* keys, std::int32_t n) noexcept;
// Passes (x, y, z) and the unread second triple (u, v, w) by address.
float hostSpotSize(float x, float y, float z, float u, float v, float w) noexcept;
// The lights reaching (x, y, z): their count, with four arrays that
// releaseLightData frees (all null for no light).
std::int32_t hostGetLight(float x, float y, float z, float** colours, float** vectors,
                          float** directions, char** parallel, std::int32_t* count) noexcept;
void hostReleaseLightData(void* colours, void* vectors, void* directions, void* parallel) noexcept;
float hostSpotAngle() noexcept;
