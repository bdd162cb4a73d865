#pragma once
// The records the renderer hands to functional-material (kfm) and background
// (kfb) plug-ins: one pointer to a record on the calling thread's stack. This
// header is their single definition; plug-ins include it without linking the
// host, so it depends on the standard library alone.
//
// Each record is a standard-layout struct in natural 64-bit layout: pointers
// take 8 bytes, no packing. The static_asserts below freeze every offset and
// size. Bytes no field names (reserved arrays and alignment gaps) are zeroed
// by the host before the first call and carry nothing.
//
// Every entry point is a plain C function of one record pointer that returns
// nothing; before each call the host writes the binding's parameter block and
// its size into the record's first two fields. Boxes here are minimum corner
// first.

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Common head of the per-sample material records.
struct QxShadingRecord {
    const void* block;   // parameter block of the binding being called
    std::uint32_t size;  // its size in bytes
    double boxMin[3];    // figure's box (in the group's frame when grouped)
    double boxMax[3];
    std::uint8_t hasTransform; // 1: the two matrices below are valid
    std::uint8_t reserved0[7];
    // First three rows of the group's world-to-group transform, row by row.
    double patternMatrix[12];
    // Upper-left 3x3 of the group's group-to-world transform, column after
    // column: element (row r, column c) at index 3c + r.
    double normalMatrix[9];
};

// A view ray hits the surface (kfm_getCrossMaterial).
struct QxCrossMaterialRecord {
    QxShadingRecord head;
    double hitPoint[3];
    double rayOrigin[3];
    double rayDirection[3];
    float ambient[3];  // in/out
    float diffuse[3];  // in/out
    float specular[3]; // in/out
    float emission[3]; // in/out
    float reflectionColor[3]; // material preview only; a render ignores it
    std::uint8_t reserved1[4];
    double shininess;       // in/out
    double opacity;         // in/out, 1 = opaque
    double reflectance;     // in/out
    double refractiveIndex; // in/out
    double emissionPower;   // in/out
    double roughness;       // in/out
    double shadingNormal[3]; // in/out
    std::uint8_t hole;       // out: non-zero = no surface here
};

// A shadow ray crosses the surface (kfm_getLightCrossParams).
struct QxLightCrossRecord {
    QxShadingRecord head;
    double hitPoint[3];
    float lightColor[3];
    std::uint8_t reserved1[4];
    double rayOrigin[3];
    double rayDirection[3]; // the segment vector towards the light
    std::uint8_t atInfinity;
    std::uint8_t reserved2[3];
    float ambient[3];
    float specular[3];
    float emission[3];
    std::uint8_t reserved3[16];
    double shininess;
    double reflectance;
    double emissionPower;
    double roughness;
    double shadingNormal[3]; // in/out
    float filterColor[3];    // in/out, starts as the diffuse colour
    std::uint8_t reserved4[4];
    double opacity;          // in/out
    double refractiveIndex;  // in/out
    double transmission[3];  // in/out
};

// Lighting at a hit (kfm_brdf).
struct QxBrdfRecord {
    QxShadingRecord head;
    double hitPoint[3];
    double shadingNormal[3];
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float emission[3];
    std::uint8_t reserved1[16];
    double shininess;
    double opacity;
    double reflectance;
    double refractiveIndex;
    double emissionPower;
    double roughness;
    double rayOrigin[3];
    double rayDirection[3];
    std::int32_t lightCount;
    const float* lightColors;           // lightCount x 3 floats, null when 0
    const double* lightVectors;         // lightCount x 3 doubles, point to light
    const std::uint8_t* lightAtInfinity; // lightCount bytes
    float ambientLight[3];
    float result[3]; // in/out: each plug-in adds its light
};

// A view-ray segment inside the object (kfm_getVolumeEffect).
struct QxVolumeEffectRecord {
    QxShadingRecord head;
    double endPoint[3];
    double shadingNormal[3];
    double geometricNormal[3];
    double startPoint[3];
    double rayDirection[3];
    std::uint8_t sameObject;
    std::uint8_t inside; // out
    std::uint8_t reserved1[2];
    float color[3];        // in/out
    float transparency[3]; // in/out
};

// A shadow-ray segment inside the object (kfm_getVolumeShadow).
struct QxVolumeShadowRecord {
    QxShadingRecord head;
    double endPoint[3];
    double shadingNormal[3];
    double geometricNormal[3];
    float lightColor[3];
    std::uint8_t reserved1[4];
    double startPoint[3];
    double rayDirection[3];
    std::uint8_t flag;
    std::uint8_t sameObject;
    std::uint8_t inside; // out
    std::uint8_t reserved2[1];
    float transmission[3]; // in/out
};

// One surface point while a subdivision surface or a mesh is prepared for
// rendering (kfm_getDisplacement); the plug-ins move `position` in turn.
struct QxDisplacementRecord {
    QxShadingRecord head; // box computed in floats when the figure is grouped
    double normal[3];       // unit surface normal at the point
    double patternPoint[3]; // where the pattern is evaluated
    double position[3];     // in/out
};

// A ray leaves the scene (kfb_getColor).
struct QxBackgroundRecord {
    const void* block;
    std::uint32_t size;
    double boxMin[3]; // scene box
    double boxMax[3];
    double rayOrigin[3];
    double rayDirection[3];
    std::int32_t rayLevel; // 0 for a ray from the eye
    std::uint8_t reserved0[4];
    double eye[3];          // eye point, or the unit viewing direction when parallel
    double corners[4][3];   // upper left, upper right, lower left, lower right
    std::uint8_t parallel;  // 1 for a parallel camera
    std::uint8_t reserved1[3];
    std::int32_t imageWidth;
    std::int32_t imageHeight;
    float color[3]; // in/out
};

// A finished image of a rendering or a material preview (kfm_getImageEffect).
// The planes are width x height values, row by row; every effect of the
// material works on the same planes in list order.
struct QxImageEffectRecord {
    const void* block;
    std::int32_t size;
    std::int32_t width;
    std::int32_t height;
    std::int32_t materialIndex; // in the document's list (0 in a material preview)
    float* red;                 // in/out
    float* green;               // in/out
    float* blue;                // in/out
    const float* opacity;       // 1 opaque surface, 0 background
    const float* distance;      // to the surface seen, -1 for the background
    const float* secondDistance; // the same values
    float* const* normalPlanes;  // x, y and z planes of the shading normal
    const std::int32_t* materialPlane; // material index per pixel, -1 for none
    const float* coverage;       // 1 surface, 0 background
};

// One entry of a plug-in's animation-parameter table.
struct AnimParam {
    const char16_t* name; // display name
    std::int32_t type;    // 0 scalar (one double), 1 colour (three doubles)
    float minimum;        // display range in the animation editor
    float maximum;
};

// The interface versions the host loads: functional materials exactly 1.1,
// backgrounds exactly 1.0.
inline constexpr std::int32_t kfmVersionMajor = 1;
inline constexpr std::int32_t kfmVersionMinor = 1;
inline constexpr std::int32_t kfbVersionMajor = 1;
inline constexpr std::int32_t kfbVersionMinor = 0;

// Exports of a plug-in file. A "bool" result is read on its low byte only, so
// it is declared as one byte.
using QxPluginGetVersionEntry = void (*)(std::int32_t* major, std::int32_t* minor);
using QxPluginGetNameEntry = void (*)(const char16_t** displayName, const char16_t** identifier);
using QxPluginLinkEntry = void (*)(void* host); // dlopen(nullptr) of the program
using QxPluginSetupEntry = std::uint8_t (*)(void** data, std::int32_t* size, std::int32_t index,
                                            std::int32_t x, std::int32_t y, std::int32_t width,
                                            std::int32_t height);
using QxPluginInitEntry = void (*)(void* data, std::int32_t size);    // kfm_init, kfb_init
using QxPluginCleanUpEntry = void (*)(void* data, std::int32_t size); // kfm_cleanUp, kfb_cleanUp
using QxIsDisplacementEntry = std::uint8_t (*)(void* data, std::int32_t size);
using QxImageEffectEntry = void (*)(QxImageEffectRecord*);
using QxGetAnimationParametersEntry = std::int32_t (*)(const AnimParam** table);
using QxGetAnimationParameterValuesEntry = std::uint8_t (*)(double* out, std::int32_t index,
                                                            const void* data, std::int32_t size);
using QxSetAnimationParameterValuesEntry = std::uint8_t (*)(const double* values,
                                                            std::int32_t index, void** data,
                                                            std::int32_t* size);

// The host services plug-ins look up by name on the program's handle.
using QxSignedNoiseService = float (*)(float x, float y, float z);
using QxSignedCellNoiseService = float (*)(std::int32_t x, std::int32_t y, std::int32_t z);
using QxColorSplineService = void (*)(float* out, float t, const float* keys, std::int32_t n);
using QxGetLightService = std::int32_t (*)(const float* point, float** colours, float** vectors,
                                           float** directions, char** parallel,
                                           std::int32_t* count);
using QxReleaseLightDataService = void (*)(void* colours, void* vectors, void* directions,
                                           void* parallel);
// The second triple is passed by the plug-ins and not read.
using QxSpotSizeService = float (*)(const float* point, const float* unused);
using QxSpotAngleService = float (*)();
using QxGetBufferService = void* (*)(std::int32_t n);
using QxReleaseBufferService = void (*)(void* block);
using QxUpdatePreviewService = void (*)(void* data, std::int32_t size, std::int32_t index);

// Entry points as the host calls them.
using QxCrossMaterialEntry = void (*)(QxCrossMaterialRecord*);
using QxLightCrossEntry = void (*)(QxLightCrossRecord*);
using QxBrdfEntry = void (*)(QxBrdfRecord*);
using QxVolumeEffectEntry = void (*)(QxVolumeEffectRecord*);
using QxVolumeShadowEntry = void (*)(QxVolumeShadowRecord*);
using QxDisplacementEntry = void (*)(QxDisplacementRecord*);
using QxBackgroundColorEntry = void (*)(QxBackgroundRecord*);

#define KM_RECORD_FIELD(record, field, offset) \
    static_assert(offsetof(record, field) == (offset), #record "::" #field " moved")

static_assert(std::is_standard_layout_v<QxShadingRecord> &&
              std::is_trivially_copyable_v<QxShadingRecord>);
KM_RECORD_FIELD(QxShadingRecord, block, 0);
KM_RECORD_FIELD(QxShadingRecord, size, 8);
KM_RECORD_FIELD(QxShadingRecord, boxMin, 16);
KM_RECORD_FIELD(QxShadingRecord, boxMax, 40);
KM_RECORD_FIELD(QxShadingRecord, hasTransform, 64);
KM_RECORD_FIELD(QxShadingRecord, reserved0, 65);
KM_RECORD_FIELD(QxShadingRecord, patternMatrix, 72);
KM_RECORD_FIELD(QxShadingRecord, normalMatrix, 168);
static_assert(sizeof(QxShadingRecord) == 240);

static_assert(std::is_standard_layout_v<QxCrossMaterialRecord> &&
              std::is_trivially_copyable_v<QxCrossMaterialRecord>);
KM_RECORD_FIELD(QxCrossMaterialRecord, hitPoint, 240);
KM_RECORD_FIELD(QxCrossMaterialRecord, rayOrigin, 264);
KM_RECORD_FIELD(QxCrossMaterialRecord, rayDirection, 288);
KM_RECORD_FIELD(QxCrossMaterialRecord, ambient, 312);
KM_RECORD_FIELD(QxCrossMaterialRecord, diffuse, 324);
KM_RECORD_FIELD(QxCrossMaterialRecord, specular, 336);
KM_RECORD_FIELD(QxCrossMaterialRecord, emission, 348);
KM_RECORD_FIELD(QxCrossMaterialRecord, reflectionColor, 360);
KM_RECORD_FIELD(QxCrossMaterialRecord, reserved1, 372);
KM_RECORD_FIELD(QxCrossMaterialRecord, shininess, 376);
KM_RECORD_FIELD(QxCrossMaterialRecord, opacity, 384);
KM_RECORD_FIELD(QxCrossMaterialRecord, reflectance, 392);
KM_RECORD_FIELD(QxCrossMaterialRecord, refractiveIndex, 400);
KM_RECORD_FIELD(QxCrossMaterialRecord, emissionPower, 408);
KM_RECORD_FIELD(QxCrossMaterialRecord, roughness, 416);
KM_RECORD_FIELD(QxCrossMaterialRecord, shadingNormal, 424);
KM_RECORD_FIELD(QxCrossMaterialRecord, hole, 448);
static_assert(sizeof(QxCrossMaterialRecord) == 456);

static_assert(std::is_standard_layout_v<QxLightCrossRecord> &&
              std::is_trivially_copyable_v<QxLightCrossRecord>);
KM_RECORD_FIELD(QxLightCrossRecord, hitPoint, 240);
KM_RECORD_FIELD(QxLightCrossRecord, lightColor, 264);
KM_RECORD_FIELD(QxLightCrossRecord, reserved1, 276);
KM_RECORD_FIELD(QxLightCrossRecord, rayOrigin, 280);
KM_RECORD_FIELD(QxLightCrossRecord, rayDirection, 304);
KM_RECORD_FIELD(QxLightCrossRecord, atInfinity, 328);
KM_RECORD_FIELD(QxLightCrossRecord, reserved2, 329);
KM_RECORD_FIELD(QxLightCrossRecord, ambient, 332);
KM_RECORD_FIELD(QxLightCrossRecord, specular, 344);
KM_RECORD_FIELD(QxLightCrossRecord, emission, 356);
KM_RECORD_FIELD(QxLightCrossRecord, reserved3, 368);
KM_RECORD_FIELD(QxLightCrossRecord, shininess, 384);
KM_RECORD_FIELD(QxLightCrossRecord, reflectance, 392);
KM_RECORD_FIELD(QxLightCrossRecord, emissionPower, 400);
KM_RECORD_FIELD(QxLightCrossRecord, roughness, 408);
KM_RECORD_FIELD(QxLightCrossRecord, shadingNormal, 416);
KM_RECORD_FIELD(QxLightCrossRecord, filterColor, 440);
KM_RECORD_FIELD(QxLightCrossRecord, reserved4, 452);
KM_RECORD_FIELD(QxLightCrossRecord, opacity, 456);
KM_RECORD_FIELD(QxLightCrossRecord, refractiveIndex, 464);
KM_RECORD_FIELD(QxLightCrossRecord, transmission, 472);
static_assert(sizeof(QxLightCrossRecord) == 496);

static_assert(std::is_standard_layout_v<QxBrdfRecord> &&
              std::is_trivially_copyable_v<QxBrdfRecord>);
KM_RECORD_FIELD(QxBrdfRecord, hitPoint, 240);
KM_RECORD_FIELD(QxBrdfRecord, shadingNormal, 264);
KM_RECORD_FIELD(QxBrdfRecord, ambient, 288);
KM_RECORD_FIELD(QxBrdfRecord, diffuse, 300);
KM_RECORD_FIELD(QxBrdfRecord, specular, 312);
KM_RECORD_FIELD(QxBrdfRecord, emission, 324);
KM_RECORD_FIELD(QxBrdfRecord, reserved1, 336);
KM_RECORD_FIELD(QxBrdfRecord, shininess, 352);
KM_RECORD_FIELD(QxBrdfRecord, opacity, 360);
KM_RECORD_FIELD(QxBrdfRecord, reflectance, 368);
KM_RECORD_FIELD(QxBrdfRecord, refractiveIndex, 376);
KM_RECORD_FIELD(QxBrdfRecord, emissionPower, 384);
KM_RECORD_FIELD(QxBrdfRecord, roughness, 392);
KM_RECORD_FIELD(QxBrdfRecord, rayOrigin, 400);
KM_RECORD_FIELD(QxBrdfRecord, rayDirection, 424);
KM_RECORD_FIELD(QxBrdfRecord, lightCount, 448);
KM_RECORD_FIELD(QxBrdfRecord, lightColors, 456);
KM_RECORD_FIELD(QxBrdfRecord, lightVectors, 464);
KM_RECORD_FIELD(QxBrdfRecord, lightAtInfinity, 472);
KM_RECORD_FIELD(QxBrdfRecord, ambientLight, 480);
KM_RECORD_FIELD(QxBrdfRecord, result, 492);
static_assert(sizeof(QxBrdfRecord) == 504);

static_assert(std::is_standard_layout_v<QxVolumeEffectRecord> &&
              std::is_trivially_copyable_v<QxVolumeEffectRecord>);
KM_RECORD_FIELD(QxVolumeEffectRecord, endPoint, 240);
KM_RECORD_FIELD(QxVolumeEffectRecord, shadingNormal, 264);
KM_RECORD_FIELD(QxVolumeEffectRecord, geometricNormal, 288);
KM_RECORD_FIELD(QxVolumeEffectRecord, startPoint, 312);
KM_RECORD_FIELD(QxVolumeEffectRecord, rayDirection, 336);
KM_RECORD_FIELD(QxVolumeEffectRecord, sameObject, 360);
KM_RECORD_FIELD(QxVolumeEffectRecord, inside, 361);
KM_RECORD_FIELD(QxVolumeEffectRecord, reserved1, 362);
KM_RECORD_FIELD(QxVolumeEffectRecord, color, 364);
KM_RECORD_FIELD(QxVolumeEffectRecord, transparency, 376);
static_assert(sizeof(QxVolumeEffectRecord) == 392);

static_assert(std::is_standard_layout_v<QxVolumeShadowRecord> &&
              std::is_trivially_copyable_v<QxVolumeShadowRecord>);
KM_RECORD_FIELD(QxVolumeShadowRecord, endPoint, 240);
KM_RECORD_FIELD(QxVolumeShadowRecord, shadingNormal, 264);
KM_RECORD_FIELD(QxVolumeShadowRecord, geometricNormal, 288);
KM_RECORD_FIELD(QxVolumeShadowRecord, lightColor, 312);
KM_RECORD_FIELD(QxVolumeShadowRecord, reserved1, 324);
KM_RECORD_FIELD(QxVolumeShadowRecord, startPoint, 328);
KM_RECORD_FIELD(QxVolumeShadowRecord, rayDirection, 352);
KM_RECORD_FIELD(QxVolumeShadowRecord, flag, 376);
KM_RECORD_FIELD(QxVolumeShadowRecord, sameObject, 377);
KM_RECORD_FIELD(QxVolumeShadowRecord, inside, 378);
KM_RECORD_FIELD(QxVolumeShadowRecord, reserved2, 379);
KM_RECORD_FIELD(QxVolumeShadowRecord, transmission, 380);
static_assert(sizeof(QxVolumeShadowRecord) == 392);

static_assert(std::is_standard_layout_v<QxDisplacementRecord> &&
              std::is_trivially_copyable_v<QxDisplacementRecord>);
KM_RECORD_FIELD(QxDisplacementRecord, normal, 240);
KM_RECORD_FIELD(QxDisplacementRecord, patternPoint, 264);
KM_RECORD_FIELD(QxDisplacementRecord, position, 288);
static_assert(sizeof(QxDisplacementRecord) == 312);

static_assert(std::is_standard_layout_v<QxBackgroundRecord> &&
              std::is_trivially_copyable_v<QxBackgroundRecord>);
KM_RECORD_FIELD(QxBackgroundRecord, block, 0);
KM_RECORD_FIELD(QxBackgroundRecord, size, 8);
KM_RECORD_FIELD(QxBackgroundRecord, boxMin, 16);
KM_RECORD_FIELD(QxBackgroundRecord, boxMax, 40);
KM_RECORD_FIELD(QxBackgroundRecord, rayOrigin, 64);
KM_RECORD_FIELD(QxBackgroundRecord, rayDirection, 88);
KM_RECORD_FIELD(QxBackgroundRecord, rayLevel, 112);
KM_RECORD_FIELD(QxBackgroundRecord, reserved0, 116);
KM_RECORD_FIELD(QxBackgroundRecord, eye, 120);
KM_RECORD_FIELD(QxBackgroundRecord, corners, 144);
KM_RECORD_FIELD(QxBackgroundRecord, parallel, 240);
KM_RECORD_FIELD(QxBackgroundRecord, reserved1, 241);
KM_RECORD_FIELD(QxBackgroundRecord, imageWidth, 244);
KM_RECORD_FIELD(QxBackgroundRecord, imageHeight, 248);
KM_RECORD_FIELD(QxBackgroundRecord, color, 252);
static_assert(sizeof(QxBackgroundRecord) == 264);

static_assert(std::is_standard_layout_v<QxImageEffectRecord> &&
              std::is_trivially_copyable_v<QxImageEffectRecord>);
KM_RECORD_FIELD(QxImageEffectRecord, block, 0);
KM_RECORD_FIELD(QxImageEffectRecord, size, 8);
KM_RECORD_FIELD(QxImageEffectRecord, width, 12);
KM_RECORD_FIELD(QxImageEffectRecord, height, 16);
KM_RECORD_FIELD(QxImageEffectRecord, materialIndex, 20);
KM_RECORD_FIELD(QxImageEffectRecord, red, 24);
KM_RECORD_FIELD(QxImageEffectRecord, green, 32);
KM_RECORD_FIELD(QxImageEffectRecord, blue, 40);
KM_RECORD_FIELD(QxImageEffectRecord, opacity, 48);
KM_RECORD_FIELD(QxImageEffectRecord, distance, 56);
KM_RECORD_FIELD(QxImageEffectRecord, secondDistance, 64);
KM_RECORD_FIELD(QxImageEffectRecord, normalPlanes, 72);
KM_RECORD_FIELD(QxImageEffectRecord, materialPlane, 80);
KM_RECORD_FIELD(QxImageEffectRecord, coverage, 88);
static_assert(sizeof(QxImageEffectRecord) == 96);

static_assert(std::is_standard_layout_v<AnimParam> && std::is_trivially_copyable_v<AnimParam>);
KM_RECORD_FIELD(AnimParam, name, 0);
KM_RECORD_FIELD(AnimParam, type, 8);
KM_RECORD_FIELD(AnimParam, minimum, 12);
KM_RECORD_FIELD(AnimParam, maximum, 16);
static_assert(sizeof(AnimParam) == 24);

#undef KM_RECORD_FIELD
