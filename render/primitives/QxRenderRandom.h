#pragma once
// The renderer's random numbers 0..32767 for photon emission and the jitter
// of final gathering. Each thread has its own generator (a linear congruence
// of 2^32 with the top fifteen bits of the state taken), so concurrent workers
// neither share a lock nor disturb each other's sequences. A photon worker
// seeds its thread from the render's seed and its own index; tests fix the
// seed. The pixel workers do not seed: each new thread starts from state 1
// and draws for the rows in the order it takes them, so on several threads
// the gathering jitter a pixel gets depends on the thread order.

#include <cstdint>

inline constexpr int renderRandomMax = 32767;

// Seeds the calling thread's generator.
void seedRenderRandom(std::uint32_t seed);
// The calling thread's next value in 0..32767.
int nextRenderRandom();
// The seed of worker `index` of a render seeded with renderSeed; distinct
// indices give distinct seeds.
std::uint32_t renderWorkerSeed(std::uint32_t renderSeed, int index);

// nextRenderRandom() / 32767, in [0, 1].
inline double nextRenderRandomUnit() {
    return static_cast<double>(nextRenderRandom()) / 32767.0;
}
