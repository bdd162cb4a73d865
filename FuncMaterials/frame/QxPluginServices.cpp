/*
 * Looks host functions up by name, keeps their addresses in one module-wide table and calls them
 * through thin wrappers. A link function fills the slots from the host's handle; a wrapper then
 * copies its slot, tests the copy and either forwards the call or gives a neutral answer. Both
 * link functions fill the shared slots, under different name prefixes, so these wrappers work the
 * same in either kind of plug-in. The table has no lock, so linking must finish before another
 * thread calls a wrapper.
 */
#include "FuncMaterials/frame/QxPluginServices.h"

#include <dlfcn.h>

#include <initializer_list>

namespace {

QxPluginServiceTable linkedPluginServices;

// The cast takes its signature from the slot's type and dlsym cannot check it, so that type must
// match what the host exports under the name. A null handle is kept away from dlsym, which on some
// platforms, glibc among them, reads null as RTLD_DEFAULT and would search the global scope.
template <class Service> void resolvePluginService(void* host, const char* name, Service& out) {
    out = host != nullptr ? reinterpret_cast<Service>(dlsym(host, name)) : nullptr;
}

} // namespace

QxPluginServiceTable& pluginServices() noexcept {
    return linkedPluginServices;
}

void linkMaterialServices(void* host) noexcept {
    QxPluginServiceTable& t = linkedPluginServices;
    resolvePluginService(host, "kfm_getBuffer", t.getBuffer);
    resolvePluginService(host, "kfm_releaseBuffer", t.releaseBuffer);
    resolvePluginService(host, "kfm_updatePreview", t.updatePreview);
    resolvePluginService(host, "kfm_signedNoise", t.signedNoise);
    resolvePluginService(host, "kfm_signedCellNoise", t.signedCellNoise);
    resolvePluginService(host, "kfm_colorSpline", t.colorSpline);
    resolvePluginService(host, "kfm_spotSize", t.spotSize);
    resolvePluginService(host, "kfm_getLight", t.getLight);
    resolvePluginService(host, "kfm_releaseLightData", t.releaseLightData);
}

// Leaves spotSize, getLight and releaseLightData as they were, null after a first link, so
// hostGetLight then reports no lights.
void linkBackgroundServices(void* host) noexcept {
    QxPluginServiceTable& t = linkedPluginServices;
    resolvePluginService(host, "kfb_getBuffer", t.getBuffer);
    resolvePluginService(host, "kfb_releaseBuffer", t.releaseBuffer);
    resolvePluginService(host, "kfb_updatePreview", t.updatePreview);
    resolvePluginService(host, "kfb_signedNoise", t.signedNoise);
    resolvePluginService(host, "kfb_signedCellNoise", t.signedCellNoise);
    resolvePluginService(host, "kfb_colorSpline", t.colorSpline);
    resolvePluginService(host, "kfb_spotAngle", t.spotAngle);
}

void* hostGetBuffer(std::int32_t n) noexcept {
    const auto service = linkedPluginServices.getBuffer;
    return service != nullptr ? service(n) : nullptr;
}

void hostReleaseBuffer(void* block) noexcept {
    if (const auto service = linkedPluginServices.releaseBuffer; service != nullptr) {
        service(block);
    }
}

void hostUpdatePreview(void* data, std::int32_t size, std::int32_t index) noexcept {
    if (const auto service = linkedPluginServices.updatePreview; service != nullptr) {
        service(data, size, index);
    }
}

float hostSignedNoise(float x, float y, float z) noexcept {
    const auto service = linkedPluginServices.signedNoise;
    return service != nullptr ? service(x, y, z) : 0.0f;
}

float hostSignedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) noexcept {
    const auto service = linkedPluginServices.signedCellNoise;
    return service != nullptr ? service(x, y, z) : 0.0f;
}

// With no service `out` is left unwritten, so a caller that reads it regardless has to fill it
// first.
void hostColorSpline(float* out, float t, const float* keys, std::int32_t n) noexcept {
    if (const auto service = linkedPluginServices.colorSpline; service != nullptr) {
        service(out, t, keys, n);
    }
}

float hostSpotSize(float x, float y, float z, float u, float v, float w) noexcept {
    const auto service = linkedPluginServices.spotSize;
    if (service == nullptr) {
        return 0.0f;
    }
    const float point[3] = {x, y, z};
    const float second[3] = {u, v, w};
    return service(point, second);
}

std::int32_t hostGetLight(float x, float y, float z, float** colours, float** vectors,
                          float** directions, char** parallel, std::int32_t* count) noexcept {
    const auto service = linkedPluginServices.getLight;
    if (service == nullptr) {
        // The outputs are cleared so that a caller looping over the count or passing the arrays on
        // for release meets zero and nulls. Null output pointers are tested on this path only; the
        // service gets them as they come.
        for (float** out : {colours, vectors, directions}) {
            if (out != nullptr) {
                *out = nullptr;
            }
        }
        if (parallel != nullptr) {
            *parallel = nullptr;
        }
        if (count != nullptr) {
            *count = 0;
        }
        return 0;
    }
    const float point[3] = {x, y, z};
    return service(point, colours, vectors, directions, parallel, count);
}

void hostReleaseLightData(void* colours, void* vectors, void* directions, void* parallel) noexcept {
    if (const auto service = linkedPluginServices.releaseLightData; service != nullptr) {
        service(colours, vectors, directions, parallel);
    }
}

float hostSpotAngle() noexcept {
    const auto service = linkedPluginServices.spotAngle;
    return service != nullptr ? service() : 0.0f;
}
