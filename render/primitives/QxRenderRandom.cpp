#include "render/primitives/QxRenderRandom.h"

namespace {

thread_local std::uint32_t renderRandomState = 1;

} // namespace

void seedRenderRandom(std::uint32_t seed) {
    renderRandomState = seed;
}

int nextRenderRandom() {
    renderRandomState = renderRandomState * 214013u + 2531011u;
    return static_cast<int>((renderRandomState >> 16) & 0x7fffu);
}

std::uint32_t renderWorkerSeed(std::uint32_t renderSeed, int index) {
    // A multiplier odd and far from 1 keeps neighbouring workers' streams apart.
    return renderSeed ^ (static_cast<std::uint32_t>(index) * 0x9e3779b9u + 0x7f4a7c15u);
}
