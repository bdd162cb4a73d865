/*
 * Keeps one process-wide flag in an atomic, so threads may switch and read it concurrently.
 */
#include "render/primitives/QxPluginPreviewLight.h"

#include <atomic>

namespace {

std::atomic<bool> previewLightOn{false};

} // namespace

void setPreviewLightMode(bool on) {
    previewLightOn.store(on);
}

bool isPreviewLightMode() {
    return previewLightOn.load();
}
