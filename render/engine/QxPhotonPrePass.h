#pragma once
// The photon pre-pass of a render with global illumination: photon emission
// on worker threads into the render scene's global and caustic photon maps,
// then their balancing. The render procedure runs it on its controller
// thread after the scene is built and before any pixel.

#include <cstdint>
#include <memory_resource>

class QxRenderScene;
class QxRenderState;

// One worker's share of a pass: photon indices [first, end). The generator
// of the worker's thread is seeded from the render's seed and the worker's
// index; its photon lists draw from `listHeap` (the default resource when
// null). A worker whose memory runs out requests a stop.
struct QxPhotonJob {
    std::int64_t first = 0;
    std::int64_t end = 0;
    QxRenderState* state = nullptr;
    QxRenderScene* scene = nullptr;
    std::uint32_t seed = 0;
    int workerIndex = 0;
    std::pmr::memory_resource* listHeap = nullptr;
};

// The global pass: emits photons k = first..end-1 into thread-local lists,
// then adds them to the global map (and the caustic photons to the caustic
// map when it exists) in the order the workers end, so the maps hold the
// same photons on every run but in an order that follows the threads. Every
// 10000th photon passes the pause gate.
void photonWorker(const QxPhotonJob& job);
// The caustic pass: the same, into the caustic map only.
void causticPhotonWorker(const QxPhotonJob& job);

// The pre-pass: with one-level distribution off, the global pass (and the
// caustic pass when caustics are on and the caustic multiplier is at least
// 2); with one-level distribution and caustics on, the caustic pass only;
// otherwise nothing. Sets the pre-pass flag and the text "前処理計算中...",
// runs `threadCount` workers per pass (fewer than one counts as one), and
// balances the maps unless a stop was requested. Maps that cannot be had
// request a stop. `listHeap` is the workers' list resource (tests inject
// failures through it).
void runPhotonPrePass(QxRenderScene& scene, QxRenderState& state, int threadCount,
                      std::uint32_t seed, std::pmr::memory_resource* listHeap = nullptr);

// Photon index range of worker j of `threads` over `count` photons: first
// trunc(count * j / threads), end count for the last worker, else
// trunc(min(count, count * (j + 1) / threads)); in 64 bits.
void photonWorkerRange(std::int64_t count, int threads, int j, std::int64_t& first,
                       std::int64_t& end);
