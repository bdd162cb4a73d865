// renderMaterialPreview: chooses the path, hands the columns out and runs
// the image effects.

#include "render/engine/QxMaterialPreview.h"

#include "figures/materials/QxMaterial.h"
#include "geometry/QxParallelTeam.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxPreviewGeometry.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxPluginPreviewLight.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct PreviewEffectUse {
    bool cross = false;
    bool brdf = false;
    bool volume = false;
    bool displacing = false;
};

// Step one of the preview: kfm_init of every effect, and what they offer.
PreviewEffectUse initPreviewEffects(const QxMaterial& material) {
    PreviewEffectUse use;
    for (int i = 0; i < material.getEffectCount(); ++i) {
        const QxFunctionalMaterial* binding = material.getEffect(i);
        if (binding == nullptr) {
            continue;
        }
        callInit(*binding);
        use.cross = use.cross || binding->getCrossMaterial != nullptr;
        use.brdf = use.brdf || binding->brdf != nullptr;
        use.volume = use.volume || binding->getVolumeEffect != nullptr;
        use.displacing = use.displacing || binding->isDisplacement();
    }
    return use;
}

// The preview light while a volume effect is drawn; off again at the end.
class PreviewLightSwitch {
public:
    explicit PreviewLightSwitch(bool on) : switched(on) {
        if (switched) {
            setPreviewLightMode(true);
        }
    }
    ~PreviewLightSwitch() {
        if (switched) {
            setPreviewLightMode(false);
        }
    }
    PreviewLightSwitch(const PreviewLightSwitch&) = delete;
    PreviewLightSwitch& operator=(const PreviewLightSwitch&) = delete;

private:
    bool switched;
};

// kfm_spotSize answers the world size of one preview pixel everywhere.
void publishPreviewSpot(double pixelSize) {
    QxRenderSceneContext& context = renderSceneContext();
    const Qx3DPoint centre(0.0, 0.0, 0.0);
    context.setSpotSizeReference(centre, true, pixelSize, centre);
    context.spotCentre = centre;
    context.spotSize = pixelSize;
    context.spotOn = true;
}

// Starting a thread costs tens of microseconds, about what a few hundred
// preview pixels take; a thread gets at least this many pixels of work, so a
// small preview runs its jobs on fewer threads (on the calling thread alone
// at the material editor's size) instead of waiting for idle starts.
constexpr std::int64_t previewPixelsPerThread = 2048;

void runPreviewJobs(QxMaterial& material, QxImageBuffer& image, QxPreviewPlanes& planes,
                    int processorCount) {
    const int width = image.width();
    const int jobCount = std::max(1, processorCount);
    const int chunk = std::max(1, width / jobCount);
    std::vector<QxPreviewColumnJob> jobs(static_cast<std::size_t>(jobCount));
    for (QxPreviewColumnJob& job : jobs) {
        job.material = &material;
        job.image = &image;
        job.planes = &planes;
    }
    for (int x = 0; x < width; ++x) {
        jobs[static_cast<std::size_t>(std::min(x / chunk, jobCount - 1))].columns.push_back(x);
    }
    // Every job still runs (each with its own init and clean-up); thread t
    // takes jobs t, t + threadCount, ..., and the calling thread is thread 0.
    const std::int64_t pixels = std::int64_t{width} * image.height();
    const auto threadCount = static_cast<std::size_t>(
        std::clamp<std::int64_t>(pixels / previewPixelsPerThread, 1, jobCount));
    const auto runShare = [&jobs, threadCount](std::size_t first) {
        for (std::size_t j = first; j < jobs.size(); j += threadCount) {
            renderPreviewColumns(jobs[j]);
        }
    };
    // What a helper thread's share throws is thrown here once all have joined.
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto runShareCaught = [&](std::size_t first) {
        try {
            runShare(first);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (failure == nullptr) {
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(threadCount - 1);
    try {
        std::size_t t = 1;
        try {
            for (; t < threadCount; ++t) {
                threads.emplace_back(runShareCaught, t);
            }
        } catch (const std::system_error&) {
            // The shares whose thread could not start run here.
            for (; t < threadCount; ++t) {
                runShare(t);
            }
        }
        runShare(0);
    } catch (...) {
        for (std::thread& t : threads) {
            t.join();
        }
        throw;
    }
    for (std::thread& t : threads) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

void writePreviewImage(const QxPreviewPlanes& planes, QxImageBuffer& image, bool planeRowsUp) {
    const int width = std::min(planes.width, image.width());
    const int height = std::min(planes.height, image.height());
    for (int row = 0; row < height; ++row) {
        const int y = planeRowsUp ? row : image.height() - 1 - row;
        for (int x = 0; x < width; ++x) {
            const std::size_t k = planes.index(x, row);
            image.setPixel(x, y, previewByte(planes.red[k]), previewByte(planes.green[k]),
                           previewByte(planes.blue[k]));
        }
    }
}

int materialPreviewProcessors() {
    return QxParallelTeam::largestSize();
}

void renderMaterialPreview(QxMaterial& material, QxImageBuffer& image) {
    renderMaterialPreview(material, image, materialPreviewProcessors());
}

void renderMaterialPreview(QxMaterial& material, QxImageBuffer& image, int processorCount) {
    const PreviewEffectUse use = initPreviewEffects(material);
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0) {
        return;
    }
    if (use.displacing) {
        QxMaterialPreview traced(material, width, height);
        traced.render(image);
        return;
    }
    const QxPreviewGeometry geometry(width, height, material.getPreviewRadius());
    publishPreviewSpot(geometry.scale);
    QxPreviewPlanes planes(width, height);
    if (use.cross || use.brdf || use.volume) {
        const PreviewLightSwitch light(use.volume);
        runPreviewJobs(material, image, planes, processorCount);
    } else {
        QxPreviewColumnJob job;
        job.material = &material;
        job.image = &image;
        job.planes = &planes;
        job.columns.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            job.columns[static_cast<std::size_t>(x)] = x;
        }
        renderPreviewColumns(job);
    }
    if (QxMaterial::hasImageEffect(material)) {
        float* normals[3] = {planes.normalX.data(), planes.normalY.data(), planes.normalZ.data()};
        QxMaterial::applyImageEffect(material, planes.red.data(), planes.green.data(),
                                     planes.blue.data(), planes.opacity.data(),
                                     planes.depth.data(), planes.secondDepth.data(), normals,
                                     planes.mark.data(), planes.coverage.data(), width, height, 0);
        writePreviewImage(planes, image, true);
    }
}
