/*
 * Shares photon emission out over worker threads, gathers the photons in lists local to each
 * worker, and merges those lists into the scene's photon maps. The pre-pass sets the scene up,
 * runs one or two passes in turn and then balances the maps. Both kinds of worker go through the
 * same job loop and differ in the emit callable and in whether the global map is fed. A pass joins
 * its threads before it returns, so the next setup or the balancing never overlaps with adding.
 */
#include "render/engine/QxPhotonPrePass.h"

#include "document/QxOutOfMemory.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderState.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// How often a worker passes the pause gate.
constexpr std::int64_t pauseInterval = 10000;

template <typename Emit> void runPhotonJob(const QxPhotonJob& job, bool causticPass, Emit emit) {
    QxRenderState& state = *job.state;
    QxRenderScene& scene = *job.scene;
    seedRenderRandom(renderWorkerSeed(job.seed, job.workerIndex));
    std::pmr::memory_resource* heap =
        job.listHeap ? job.listHeap : std::pmr::get_default_resource();
    // The try also covers building the lists and adding to the maps, since an exception leaving a
    // thread's function would terminate the program.
    try {
        QxPhotonList global(heap);
        QxPhotonList caustic(heap);
        for (std::int64_t k = job.first; k < job.end; ++k) {
            if (state.isStopRequested()) {
                break;
            }
            // k is the index within the whole pass, not a per-worker count: the share 25000 to
            // 50000 reaches the gate at 30000 and 40000.
            if (k % pauseInterval == 0) {
                state.passPauseGate();
            }
            emit(scene, k, global, caustic);
            state.addPrePassDone(1);
        }
        // Also reached after a stop, so the photons emitted until then are still added.
        if (!causticPass && scene.globalPhotonMap) {
            scene.globalPhotonMap->addPhotons(global);
        }
        if (!caustic.empty() && scene.causticPhotonMap) {
            scene.causticPhotonMap->addPhotons(caustic);
        }
    } catch (...) {
        // The render ends as after a stop; the maps are not balanced.
        state.stopForFailure(std::current_exception());
    }
}

template <typename Worker>
void runPass(QxRenderScene& scene, QxRenderState& state, int threads, std::uint32_t seed,
             std::pmr::memory_resource* listHeap, std::int64_t count, int firstWorker,
             Worker worker) {
    state.startPrePassProgress(count);
    std::vector<std::thread> workers;
    // Reserving first means a failed allocation throws before any thread is running, and that
    // later growth cannot fail with joinable threads in the vector.
    workers.reserve(static_cast<std::size_t>(threads));
    for (int j = 0; j < threads; ++j) {
        QxPhotonJob job;
        photonWorkerRange(count, threads, j, job.first, job.end);
        job.state = &state;
        job.scene = &scene;
        job.seed = seed;
        // With 4 threads the global pass uses indices 0 to 3 and the caustic pass 4 to 7.
        job.workerIndex = firstWorker + j;
        job.listHeap = listHeap;
        try {
            workers.emplace_back(worker, job);
        } catch (const std::exception&) {
            // No thread (or no memory for its start) for this share: the
            // calling thread runs it.
            worker(job);
        }
    }
    for (std::thread& t : workers) {
        t.join();
    }
}

} // namespace

void photonWorkerRange(std::int64_t count, int threads, int j, std::int64_t& first,
                       std::int64_t& end) {
    const std::int64_t t = std::max(threads, 1);
    // Each end equals the next first, so shares neither overlap nor leave gaps: 10 photons on 4
    // threads give 0-2, 2-5, 5-7 and 7-10.
    first = count * j / t;
    end = j + 1 >= t ? count : std::min(count, count * (j + 1) / t);
}

void photonWorker(const QxPhotonJob& job) {
    runPhotonJob(job, false,
                 [](const QxRenderScene& scene, std::int64_t k, QxPhotonList& global,
                    QxPhotonList& caustic) { scene.emitGlobalPhoton(k, global, caustic); });
}

void causticPhotonWorker(const QxPhotonJob& job) {
    runPhotonJob(job, true,
                 [](const QxRenderScene& scene, std::int64_t k, QxPhotonList&,
                    QxPhotonList& caustic) { scene.emitCausticPhoton(k, caustic); });
}

void runPhotonPrePass(QxRenderScene& scene, QxRenderState& state, int threadCount,
                      std::uint32_t seed, std::pmr::memory_resource* listHeap) {
    const bool globalPass = scene.photonGlobalIllumination;
    const bool causticOnly = scene.oneLevelDistribution && scene.caustics;
    if (!globalPass && !causticOnly) {
        return;
    }
    const int threads = std::max(threadCount, 1);
    state.setPrePass(true);
    state.setProgressText(u"前処理計算中...");
    try {
        const std::int64_t n = scene.setupPhotonPass();
        if (globalPass) {
            if (scene.caustics) {
                scene.createCausticMap();
            }
            // The branch was chosen from the copy in globalPass, so this may clear the scene's
            // flag when there is nothing to emit and no celestial light.
            scene.photonGlobalIllumination = n != 0 || scene.celestialLight;
            if (scene.photonGlobalIllumination) {
                scene.oneLevelDistribution = false;
            }
            runPass(scene, state, threads, seed, listHeap, n, 0, &photonWorker);
            if (scene.causticPhotonMap && scene.causticMultiplier >= 2 && n != 0) {
                const std::int64_t n2 = scene.setupCausticPass();
                // Generators of their own, apart from the global pass's.
                runPass(scene, state, threads, seed, listHeap, n2, threads, &causticPhotonWorker);
            }
            // A failed worker also shows up here as a stop, which keeps partly filled maps from
            // being balanced.
            if (!state.isStopRequested()) {
                scene.balancePhotonMaps();
            }
        } else {
            scene.createCausticMap();
            if (n != 0) {
                const std::int64_t n2 = scene.setupCausticPass();
                // Generators of their own, apart from the global pass's.
                runPass(scene, state, threads, seed, listHeap, n2, threads, &causticPhotonWorker);
                if (!state.isStopRequested()) {
                    scene.balancePhotonMaps();
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Maps that cannot be had end the render as after a stop.
        state.stopForShortage(outOfMemoryMessage);
    }
    state.setPrePass(false);
}
