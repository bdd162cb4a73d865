/*
 * Passes on the main view's texture kind from an installed source held in an atomic pointer.
 */
#include "figures/core/QxDisplayedTextureKind.h"

#include "figures/core/QxFigureServices.h"

#include <atomic>

namespace {

// The number of texture kinds a figure can carry.
constexpr int textureKindCount = 7;

std::atomic<const QxFigureViewServices*> displayedTextureKindInstalledSource{nullptr};

} // namespace

void setDisplayedTextureKindSource(const QxFigureViewServices* source) {
    displayedTextureKindInstalledSource.store(source);
}

bool hasDisplayedTextureKindSource() {
    return displayedTextureKindInstalledSource.load() != nullptr;
}

int getDisplayedTextureKind() {
    // The pointer is loaded once, so the null test and the call use the same source even if
    // another thread replaces it.
    const QxFigureViewServices* source = displayedTextureKindInstalledSource.load();
    const int kind = source != nullptr ? source->getMainViewTextureType() : 0;
    // 6 is passed on, while -1 and 7 become 0.
    return kind >= 0 && kind < textureKindCount ? kind : 0;
}
