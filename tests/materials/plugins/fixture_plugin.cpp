// A plug-in file for the host's tests, built several times with defines:
//   FIXTURE_BACKGROUND        a background (kfb_) instead of a material (kfm_)
//   FIXTURE_VERSION_MAJOR/MINOR  the version it reports
//   FIXTURE_NO_VERSION, FIXTURE_NO_LINK, FIXTURE_NO_SETUP,
//   FIXTURE_NO_IMAGE_EFFECT   leave that export out
//   FIXTURE_NULL_NAME, FIXTURE_LONG_NAME  a null / 65537-unit identifier
//   FIXTURE_ID                index into the identifiers below
// It resolves the host services through the handle kfm_link receives and
// exports fixture_ functions through which the tests steer and observe it.
// Every out and in/out field of a record it receives gets a distinct value:
// 1000 + the field's offset + the element's index.

#include "interfaces/QxPluginRecords.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#ifndef FIXTURE_ID
#define FIXTURE_ID 0
#endif
#ifndef FIXTURE_VERSION_MAJOR
#define FIXTURE_VERSION_MAJOR 1
#endif
#ifndef FIXTURE_VERSION_MINOR
#ifdef FIXTURE_BACKGROUND
#define FIXTURE_VERSION_MINOR 0
#else
#define FIXTURE_VERSION_MINOR 1
#endif
#endif

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char16_t* const fixtureIdentifiers[] = {u"km.test", u"km.alpha", u"km.plain", u"km.sky"};
const char16_t fixtureDisplayName[] = u"テスト効果";

int linkCount = 0;
void* linkedHost = nullptr;
QxGetBufferService getBuffer = nullptr;
QxReleaseBufferService releaseBuffer = nullptr;
int setupMode = 0;
int tableMode = 0;
int initCount = 0;
int cleanUpCount = 0;
// Per thread: the per-sample entries keep no shared state.
thread_local QxShadingRecord lastHead;
std::int32_t lastImageMaterialIndex = -2;

#ifdef FIXTURE_LONG_NAME
char16_t longName[65538];
#endif

// The value a field's element k receives.
template <class T> T marker(std::size_t offset, int k) {
    return static_cast<T>(1000 + offset + static_cast<std::size_t>(k));
}

#define FIXTURE_MARK(record, field)                                                                \
    for (int k = 0; k < static_cast<int>(sizeof(record->field) / sizeof(record->field[0])); ++k)   \
    record->field[k] = marker<std::remove_reference_t<decltype(record->field[0])>>(                \
        offsetof(std::remove_pointer_t<decltype(record)>, field), k)

#define FIXTURE_MARK_ONE(record, field)                                                            \
    record->field = marker<decltype(record->field)>(                                               \
        offsetof(std::remove_pointer_t<decltype(record)>, field), 0)

// Hands a new block of `size` bytes back to the host the way setup dialogs
// do: the old one released, the new one from the host's allocator.
void replaceBlock(void** data, std::int32_t* size, std::int32_t newSize, bool keepPointer) {
    if (releaseBuffer != nullptr) {
        releaseBuffer(*data);
    }
    *data = nullptr;
    if (keepPointer && getBuffer != nullptr) {
        auto* bytes = static_cast<std::uint8_t*>(getBuffer(newSize > 0 ? newSize : 4));
        for (std::int32_t i = 0; i < newSize; ++i) {
            bytes[i] = static_cast<std::uint8_t>(3 * i + 1);
        }
        *data = bytes;
    }
    *size = newSize;
}

// Modes 0: a 37-byte block; 1: a block with size -5; 2: null with size 8;
// 3: nothing changed.
std::uint8_t runSetup(void** data, std::int32_t* size) {
    switch (setupMode) {
    case 0:
        replaceBlock(data, size, 37, true);
        return 1;
    case 1:
        replaceBlock(data, size, -5, true);
        return 1;
    case 2:
        replaceBlock(data, size, 8, false);
        return 1;
    default:
        return 0;
    }
}

[[maybe_unused]] void link(void* host) {
    ++linkCount;
    linkedHost = host;
    getBuffer = reinterpret_cast<QxGetBufferService>(dlsym(host, "kfm_getBuffer"));
    releaseBuffer = reinterpret_cast<QxReleaseBufferService>(dlsym(host, "kfm_releaseBuffer"));
}

void getNames(const char16_t** displayName, const char16_t** identifier) {
    *displayName = fixtureDisplayName;
#if defined(FIXTURE_NULL_NAME)
    *identifier = nullptr;
#elif defined(FIXTURE_LONG_NAME)
    for (char16_t& c : longName) {
        c = u'a';
    }
    longName[65537] = u'\0';
    *identifier = longName;
#else
    *identifier = fixtureIdentifiers[FIXTURE_ID];
#endif
}

} // namespace

FIXTURE_EXPORT int fixture_linkCount() {
    return linkCount;
}
FIXTURE_EXPORT void* fixture_linkedHost() {
    return linkedHost;
}
FIXTURE_EXPORT int fixture_foundGetBuffer() {
    return getBuffer != nullptr ? 1 : 0;
}
FIXTURE_EXPORT void fixture_setSetupMode(int mode) {
    setupMode = mode;
}
FIXTURE_EXPORT void fixture_setTableMode(int mode) {
    tableMode = mode;
}
FIXTURE_EXPORT int fixture_initCount() {
    return initCount;
}
FIXTURE_EXPORT int fixture_cleanUpCount() {
    return cleanUpCount;
}
FIXTURE_EXPORT void fixture_lastHead(QxShadingRecord* head) {
    *head = lastHead;
}
FIXTURE_EXPORT std::int32_t fixture_lastImageMaterialIndex() {
    return lastImageMaterialIndex;
}

#ifdef FIXTURE_BACKGROUND

#ifndef FIXTURE_NO_VERSION
FIXTURE_EXPORT void kfb_getVersion(std::int32_t* major, std::int32_t* minor) {
    *major = FIXTURE_VERSION_MAJOR;
    *minor = FIXTURE_VERSION_MINOR;
}
#endif
FIXTURE_EXPORT void kfb_getName(const char16_t** displayName, const char16_t** identifier) {
    getNames(displayName, identifier);
}
#ifndef FIXTURE_NO_LINK
FIXTURE_EXPORT void kfb_link(void* host) {
    link(host);
}
#endif
#ifndef FIXTURE_NO_SETUP
FIXTURE_EXPORT std::uint8_t kfb_setup(void** data, std::int32_t* size, std::int32_t, std::int32_t,
                                      std::int32_t, std::int32_t, std::int32_t) {
    return runSetup(data, size);
}
#endif
FIXTURE_EXPORT void kfb_init(void*, std::int32_t) {
    ++initCount;
}
FIXTURE_EXPORT void kfb_cleanUp(void*, std::int32_t) {
    ++cleanUpCount;
}
FIXTURE_EXPORT void kfb_getColor(QxBackgroundRecord* r) {
    FIXTURE_MARK(r, color);
}

#else // a functional material

#ifndef FIXTURE_NO_VERSION
FIXTURE_EXPORT void kfm_getVersion(std::int32_t* major, std::int32_t* minor) {
    *major = FIXTURE_VERSION_MAJOR;
    *minor = FIXTURE_VERSION_MINOR;
}
#endif
FIXTURE_EXPORT void kfm_getName(const char16_t** displayName, const char16_t** identifier) {
    getNames(displayName, identifier);
}
#ifndef FIXTURE_NO_LINK
FIXTURE_EXPORT void kfm_link(void* host) {
    link(host);
}
#endif
#ifndef FIXTURE_NO_SETUP
FIXTURE_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t, std::int32_t,
                                      std::int32_t, std::int32_t, std::int32_t) {
    return runSetup(data, size);
}
#endif
FIXTURE_EXPORT void kfm_init(void*, std::int32_t) {
    ++initCount;
}
FIXTURE_EXPORT void kfm_cleanUp(void*, std::int32_t) {
    ++cleanUpCount;
}

FIXTURE_EXPORT void kfm_getCrossMaterial(QxCrossMaterialRecord* r) {
    lastHead = r->head;
    FIXTURE_MARK(r, ambient);
    FIXTURE_MARK(r, diffuse);
    FIXTURE_MARK(r, specular);
    FIXTURE_MARK(r, emission);
    FIXTURE_MARK(r, reflectionColor);
    FIXTURE_MARK_ONE(r, shininess);
    FIXTURE_MARK_ONE(r, opacity);
    FIXTURE_MARK_ONE(r, reflectance);
    FIXTURE_MARK_ONE(r, refractiveIndex);
    FIXTURE_MARK_ONE(r, emissionPower);
    FIXTURE_MARK_ONE(r, roughness);
    FIXTURE_MARK(r, shadingNormal);
    r->hole = 0;
}

FIXTURE_EXPORT void kfm_getLightCrossParams(QxLightCrossRecord* r) {
    lastHead = r->head;
    FIXTURE_MARK(r, shadingNormal);
    FIXTURE_MARK(r, filterColor);
    FIXTURE_MARK_ONE(r, opacity);
    FIXTURE_MARK_ONE(r, refractiveIndex);
    FIXTURE_MARK(r, transmission);
}

FIXTURE_EXPORT void kfm_brdf(QxBrdfRecord* r) {
    lastHead = r->head;
    FIXTURE_MARK(r, result);
}

FIXTURE_EXPORT void kfm_getVolumeEffect(QxVolumeEffectRecord* r) {
    lastHead = r->head;
    r->inside = 1;
    FIXTURE_MARK(r, color);
    FIXTURE_MARK(r, transparency);
}

FIXTURE_EXPORT void kfm_getVolumeShadow(QxVolumeShadowRecord* r) {
    lastHead = r->head;
    r->inside = 1;
    FIXTURE_MARK(r, transmission);
}

// Displaces when the block's first byte is 1.
FIXTURE_EXPORT std::uint8_t kfm_isDisplacement(void* data, std::int32_t size) {
    return size > 0 && static_cast<const std::uint8_t*>(data)[0] == 1 ? 1 : 0;
}

// Moves the position by (1, 2, 3).
FIXTURE_EXPORT void kfm_getDisplacement(QxDisplacementRecord* r) {
    lastHead = r->head;
    r->position[0] += 1.0;
    r->position[1] += 2.0;
    r->position[2] += 3.0;
}

#ifndef FIXTURE_NO_IMAGE_EFFECT
// Adds 1 to red, doubles green and writes opacity + distance + normal x +
// coverage + the material plane into blue.
FIXTURE_EXPORT void kfm_getImageEffect(QxImageEffectRecord* r) {
    lastImageMaterialIndex = r->materialIndex;
    const std::int32_t n = r->width * r->height;
    for (std::int32_t i = 0; i < n; ++i) {
        r->red[i] += 1.0f;
        r->green[i] *= 2.0f;
        r->blue[i] = r->opacity[i] + r->distance[i] + r->secondDistance[i] + r->normalPlanes[0][i] +
                     r->coverage[i] + static_cast<float>(r->materialPlane[i]);
    }
}
#endif

// Table modes 0: scalar, type 2, colour; 1: count 1000; 2: a null table of
// three; 3: an entry with a null name.
FIXTURE_EXPORT std::int32_t kfm_getAnimationParameters(const AnimParam** table) {
    static const AnimParam mixed[] = {
        {u"強さ", 0, 0.0f, 2.0f}, {u"不明", 2, 0.0f, 1.0f}, {u"色", 1, 0.25f, 0.75f}};
    static const AnimParam unnamed[] = {{nullptr, 0, -1.0f, 1.0f}};
    switch (tableMode) {
    case 0:
        *table = mixed;
        return 3;
    case 1:
        *table = mixed;
        return 1000;
    case 2:
        *table = nullptr;
        return 3;
    default:
        *table = unnamed;
        return 1;
    }
}

// Parameter 0 is the block's first byte / 100.
FIXTURE_EXPORT std::uint8_t kfm_getAnimationParameterValues(double* out, std::int32_t index,
                                                            const void* data, std::int32_t size) {
    if (index != 0) {
        return 0;
    }
    out[0] = size > 0 ? static_cast<const std::uint8_t*>(data)[0] / 100.0 : 0.0;
    return 1;
}

// Parameter 0 replaces the block as the setup mode says.
FIXTURE_EXPORT std::uint8_t kfm_setAnimationParameterValues(const double* values,
                                                            std::int32_t index, void** data,
                                                            std::int32_t* size) {
    if (index != 0) {
        return 0;
    }
    runSetup(data, size);
    if (*data != nullptr && *size > 0) {
        static_cast<std::uint8_t*>(*data)[0] = static_cast<std::uint8_t>(values[0] * 100.0);
    }
    return 1;
}

#endif
