#include "figures/core/QxDisplayedTextureKind.h"

#include "figures/core/QxFigureServices.h"

#include <atomic>

namespace {

// The number of texture kinds a figure can carry.
constexpr int textureKindCount = 7;

std::atomic<const QxFigureViewServices*> installedSource{nullptr};

} // namespace

void setDisplayedTextureKindSource(const QxFigureViewServices* source) {
    installedSource.store(source);
}

bool hasDisplayedTextureKindSource() {
    return installedSource.load() != nullptr;
}

int getDisplayedTextureKind() {
    const QxFigureViewServices* source = installedSource.load();
    const int kind = source != nullptr ? source->getMainViewTextureType() : 0;
    return kind >= 0 && kind < textureKindCount ? kind : 0;
}
