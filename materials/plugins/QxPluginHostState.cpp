/*
 * Holds the pointers through which plug-in callbacks reach the running program: a light query and
 * two preview targets, each an atomic that its owner sets and clears while other threads may read
 * it. A light request takes the first source that applies: the fixed preview light, then the
 * installed query, then the current render scene. Whatever the source, the result is flattened
 * into four arrays, which go back through releasePluginLightData. The pointers are not owned, so
 * an owner must clear its pointer before the object goes away.
 */
#include "materials/plugins/QxPluginHostState.h"

#include "render/engine/QxLightList.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"

#include <atomic>
#include <cmath>
#include <memory>

namespace {

std::atomic<const QxPluginLightQuery*> pluginLightQuery{nullptr};
std::atomic<QxPluginPreviewTarget*> openMaterialEditor{nullptr};
std::atomic<QxPluginPreviewTarget*> openEnvironmentPage{nullptr};

// Contributions at most this bright in every channel are not reported.
constexpr float faintestLight = 5e-5f;

// One channel above the limit is enough: (0, 0, 6e-5) is kept, (5e-5, 5e-5, 5e-5) is dropped.
bool isVisibleLight(const QxLightContribution& light) {
    return light.colour[0] > faintestLight || light.colour[1] > faintestLight ||
           light.colour[2] > faintestLight;
}

// The lights of the rendering under way at a point, shadows included as the
// renderer's own shading gathers them.
void collectSceneLights(const QxRenderScene& scene, const Qx3DPoint& point,
                        std::vector<QxLightContribution>& out) {
    QxLightList list;
    scene.computeLightsAtPoint(point, list); // keeps only entries brighter than 5e-5
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        QxLightContribution light{};
        for (std::size_t c = 0; c < 3; ++c) {
            light.colour[c] = list.colors[i][c];
        }
        light.vector[0] = list.vectors[i].x;
        light.vector[1] = list.vectors[i].y;
        light.vector[2] = list.vectors[i].z;
        light.direction[0] = list.directions[i].x;
        light.direction[1] = list.directions[i].y;
        light.direction[2] = list.directions[i].z;
        light.parallel = list.atInfinity[i] != 0;
        out.push_back(light);
    }
}

// The callers load the atomic once and pass the result in, so the null test and the call see the
// same pointer even if the dialog clears it in between.
void previewOn(QxPluginPreviewTarget* target, void* data, int size, int index) {
    if (target != nullptr && index >= 0 && index < target->getEffectCount()) {
        target->previewWithBlock(index, data, size);
    }
}

} // namespace

void setPluginLightQuery(const QxPluginLightQuery* query) {
    pluginLightQuery.store(query);
}

void setOpenMaterialEditor(QxPluginPreviewTarget* editor) {
    openMaterialEditor.store(editor);
}

void setOpenEnvironmentPage(QxPluginPreviewTarget* page) {
    openEnvironmentPage.store(page);
}

QxPluginPreviewTarget* getOpenMaterialEditor() {
    return openMaterialEditor.load();
}

QxPluginPreviewTarget* getOpenEnvironmentPage() {
    return openEnvironmentPage.load();
}

int getPluginLightsAtPoint(const float point[3], float** colours, float** vectors,
                           float** directions, char** parallel) {
    *colours = nullptr;
    *vectors = nullptr;
    *directions = nullptr;
    *parallel = nullptr;
    std::vector<QxLightContribution> lights;
    if (isPreviewLightMode()) {
        // 1/sqrt(2) makes (d, 0, d) a unit vector: 0.5 + 0 + 0.5 = 1. It can therefore serve as
        // vector and direction alike.
        const double d = 1.0 / std::sqrt(2.0);
        lights.push_back({{0.7f, 0.7f, 0.7f}, {d, 0.0, d}, {d, 0.0, d}, true});
    } else if (const QxPluginLightQuery* query = pluginLightQuery.load()) {
        query->computeLightsAtPoint({point[0], point[1], point[2]}, lights);
        // An installed query may append faint lights, so they are removed here; the scene branch
        // gets a list already filtered to the same limit.
        std::erase_if(lights, [](const QxLightContribution& l) { return !isVisibleLight(l); });
    } else if (const QxRenderScene* scene = renderSceneContext().getCurrentScene()) {
        collectSceneLights(*scene, {point[0], point[1], point[2]}, lights);
    }
    const std::size_t n = lights.size();
    if (n == 0) {
        return 0;
    }
    // The arrays stay in unique_ptrs until all four exist. If a later allocation throws, the
    // earlier ones are freed and the caller's pointers are still null.
    auto colourArray = std::make_unique<float[]>(3 * n);
    auto vectorArray = std::make_unique<float[]>(3 * n);
    auto directionArray = std::make_unique<float[]>(3 * n);
    auto parallelArray = std::make_unique<char[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Three floats per light, one light after the other: the second channel of light 2 is
            // at 3 * 2 + 1 = 7.
            colourArray[3 * i + c] = lights[i].colour[c];
            vectorArray[3 * i + c] = static_cast<float>(lights[i].vector[c]);
            directionArray[3 * i + c] = static_cast<float>(lights[i].direction[c]);
        }
        parallelArray[i] = lights[i].parallel ? 1 : 0;
    }
    *colours = colourArray.release();
    *vectors = vectorArray.release();
    *directions = directionArray.release();
    *parallel = parallelArray.release();
    return static_cast<int>(n);
}

// The casts must match the element types allocated in getPluginLightsAtPoint, because a void
// pointer no longer carries the type that delete[] needs.
void releasePluginLightData(void* colours, void* vectors, void* directions, void* parallel) {
    delete[] static_cast<float*>(colours);
    delete[] static_cast<float*>(vectors);
    delete[] static_cast<float*>(directions);
    delete[] static_cast<char*>(parallel);
}

float getPluginSpotSizeAtPoint(const float point[3]) {
    return static_cast<float>(
        renderSceneContext().getSpotSizeAtPoint({point[0], point[1], point[2]}));
}

void updateMaterialPreview(void* data, int size, int effectIndex) {
    previewOn(openMaterialEditor.load(), data, size, effectIndex);
}

void updateBackgroundPreview(void* data, int size, int index) {
    previewOn(openEnvironmentPage.load(), data, size, index);
}
