/*
 * Swaps the plug-ins' service table for functions that count, copy or fake their work, so a test
 * can run plug-in code without a host and then inspect what it asked for. The table holds plain
 * function pointers with no context argument, so the functions that keep state share one static
 * log. QxRecordingServices clears that log when it is constructed, so a nested scope would wipe
 * the outer one's counts. QxHostBlock allocates directly and stays out of the counts, but its
 * memory matches what the recording release function expects.
 */
#pragma once
// A recording host-service table for the plug-ins' cores and forms, tested
// in this program: installed into the frame's table for one test (RAII) and
// restored afterwards. Buffers come from new[] like the host's; previews are
// copied; noise and spot size are steerable.

#include "FuncMaterials/frame/QxPluginServices.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct QxRecordedPreview {
    std::vector<std::uint8_t> block;
    // The size as passed in; a negative one is kept here while the block stays empty.
    std::int32_t size = 0;
    std::int32_t index = 0;
};

struct QxRecordingHostLog {
    std::vector<QxRecordedPreview> previews;
    int allocations = 0;
    int releases = 0;
    int noiseCalls = 0;
    float spotSize = 1e-3f;
    // The noise the services answer; the default is smooth, in -1 … 1.
    float (*noise)(float, float, float) = nullptr;
};

// A static inside an inline function is one object for the whole program, so every source file
// that includes this header sees the same log.
inline QxRecordingHostLog& recordingHostLog() {
    static QxRecordingHostLog log;
    return log;
}

// A product of sines and cosines stays within -1 … 1 and depends only on the point, so repeated
// runs give equal values.
inline float recordingSmoothNoise(float x, float y, float z) {
    return std::sin(1.7f * x + 0.3f) * std::cos(1.3f * y - 0.2f) * std::sin(0.9f * z + 1.1f);
}

inline void* recordingGetBuffer(std::int32_t n) {
    // Counted before the size check, so a refused negative request counts too. A request for 0
    // bytes still gets a non-null pointer.
    ++recordingHostLog().allocations;
    return n < 0 ? nullptr : new std::uint8_t[static_cast<std::size_t>(n)];
}
inline void recordingReleaseBuffer(void* block) {
    ++recordingHostLog().releases;
    delete[] static_cast<std::uint8_t*>(block);
}
inline void recordingUpdatePreview(void* data, std::int32_t size, std::int32_t index) {
    QxRecordedPreview p;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The bytes are copied because the caller may change or free its buffer after the call.
    p.block.assign(bytes, bytes + (size > 0 ? size : 0));
    p.size = size;
    p.index = index;
    recordingHostLog().previews.push_back(std::move(p));
}
inline float recordingSignedNoise(float x, float y, float z) {
    QxRecordingHostLog& log = recordingHostLog();
    ++log.noiseCalls;
    return log.noise != nullptr ? log.noise(x, y, z) : recordingSmoothNoise(x, y, z);
}
inline float recordingSignedCellNoise(std::int32_t x, std::int32_t y, std::int32_t z) {
    // The hash keeps 8 bits, 0 … 255, mapped to -1 … 1. Cell (0, 0, 0) gives -1; cell (1, 0, 0)
    // gives 93 / 127.5 - 1, about -0.27.
    return static_cast<float>(((x * 73856093) ^ (y * 19349663) ^ (z * 83492791)) & 255) / 127.5f -
           1.0f;
}
inline void recordingColorSpline(float* out, float t, const float* keys, std::int32_t n) {
    // Without keys the output is left untouched.
    if (n <= 0) {
        return;
    }
    const float s = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    // Picks the nearest key instead of blending: with 3 keys, t = 0.4 gives 0.4 × 2 + 0.5 = 1.3,
    // so key 1. A NaN t has become 0 above.
    const int i = n == 1 ? 0 : static_cast<int>(s * static_cast<float>(n - 1) + 0.5f);
    for (int c = 0; c < 3; ++c) {
        out[c] = keys[3 * i + c];
    }
}
inline float recordingSpotSize(const float*, const float*) {
    return recordingHostLog().spotSize;
}
inline std::int32_t recordingGetLight(const float*, float** colours, float** vectors,
                                      float** directions, char** parallel, std::int32_t* count) {
    *colours = nullptr;
    *vectors = nullptr;
    *directions = nullptr;
    *parallel = nullptr;
    *count = 0;
    // No lights: the null arrays and zero count leave nothing to free, so the matching release
    // function can be empty.
    return 0;
}
inline void recordingReleaseLightData(void*, void*, void*, void*) {}
inline float recordingSpotAngle() {
    // Shares the spot size's field, so setting that one value steers both services.
    return recordingHostLog().spotSize;
}

// Installs the recording services for the scope's life.
class QxRecordingServices {
public:
    QxRecordingServices() : saved_(pluginServices()) {
        // Also resets the noise function and spot size, so a test must set those after
        // constructing the scope.
        recordingHostLog() = QxRecordingHostLog{};
        QxPluginServiceTable& t = pluginServices();
        t.getBuffer = recordingGetBuffer;
        t.releaseBuffer = recordingReleaseBuffer;
        t.updatePreview = recordingUpdatePreview;
        t.signedNoise = recordingSignedNoise;
        t.signedCellNoise = recordingSignedCellNoise;
        t.colorSpline = recordingColorSpline;
        t.spotSize = recordingSpotSize;
        t.getLight = recordingGetLight;
        t.releaseLightData = recordingReleaseLightData;
        t.spotAngle = recordingSpotAngle;
    }
    ~QxRecordingServices() { pluginServices() = saved_; }
    // A copy would restore the saved table a second time, at the end of its own life.
    QxRecordingServices(const QxRecordingServices&) = delete;
    QxRecordingServices& operator=(const QxRecordingServices&) = delete;

    QxRecordingHostLog& log() { return recordingHostLog(); }

private:
    QxPluginServiceTable saved_;
};

// A block of `bytes` from the recording allocator, as the host would hold it.
class QxHostBlock {
public:
    QxHostBlock() = default;
    explicit QxHostBlock(const std::vector<std::uint8_t>& bytes) {
        size = static_cast<std::int32_t>(bytes.size());
        // At least one byte, so data is non-null even for an empty block.
        auto* p = new std::uint8_t[bytes.size() > 0 ? bytes.size() : 1];
        std::copy(bytes.begin(), bytes.end(), p);
        data = p;
    }
    // Frees whatever pointer is held at the end, so code that replaces data must leave a new[]
    // buffer here.
    ~QxHostBlock() { delete[] static_cast<std::uint8_t*>(data); }
    QxHostBlock(const QxHostBlock&) = delete;
    QxHostBlock& operator=(const QxHostBlock&) = delete;

    std::vector<std::uint8_t> bytes() const {
        const auto* p = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(p, p + (size > 0 ? size : 0));
    }

    void* data = nullptr;
    std::int32_t size = 0;
};
