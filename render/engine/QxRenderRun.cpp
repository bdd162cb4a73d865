/*
 * Carries one render from the clamped image area to the finished picture. The steps run in a fixed
 * order: buffers, background, viewport, materials, part footprints, lights and primitives, bounds,
 * hierarchies, pixel passes, outlines, image effects, caches. QxRenderRun brings the input and
 * takes the results back, while QxRenderState carries stop and failure between the feeding thread
 * and the workers, so each later pass first asks whether to go on. Changes to shared state are
 * undone by small guard objects on the way out, which makes the order of the locals in the main
 * step function part of the logic.
 */
#include "render/engine/QxRenderRun.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxPointerSet.h"
#include "render/engine/QxBackgroundImageMap.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxLensSampling.h"
#include "render/engine/QxPhotonPrePass.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelWorkers.h"
#include "render/engine/QxRenderBackgroundSetup.h"
#include "render/engine/QxRenderQueue.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/engine/QxRenderState.h"
#include "render/engine/QxRowLevelOrder.h"
#include "render/engine/QxToonOutlinePass.h"
#include "render/engine/QxToonShading.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxRenderBackground.h"
#include "render/primitives/QxRenderLight.h"
#include "render/primitives/QxShading.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/engine/QxPixelInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Zero and negative settings give one thread, and 500 gives 128, so a worker pass is never asked
// for zero threads.
int renderThreadCount(int setting) {
    return std::clamp(setting, 1, 128);
}

// Level 0 is valid and means that the second pass is left out even when anti-aliasing is on. The
// levels 0 to 3 later become sample counts of 2, 3, 5 and 9.
int renderAntialiasingPrecision(int setting) {
    return std::clamp(setting, 0, 3);
}

// The result is squared for the lens sample count, so the range 1 to 6 stands for 1 to 36 samples.
// The lower bound keeps that count from becoming zero.
int renderDepthOfFieldPrecision(int setting) {
    return std::clamp(setting, 1, 6);
}

// Doubles the block while both sides are still more than 50 blocks long. For 800 by 600 the
// quotients are 16 and 12, so b goes 1, 2, 4, 8, 16 and stops there. A side of 50 pixels or fewer
// gives 1. The result is a power of two, which lets the first pass halve it down to exactly 1.
int firstRenderBlockSize(int width, int height) {
    int b = 1;
    while (width / 50.0 > b && height / 50.0 > b)
        b *= 2;
    return b;
}

// Finds the smallest pixel footprint at which each part is seen. Placements in the document give
// the first values, then a work queue carries smaller values down into nested parts. Needs the
// spot size reference already set in the context. Returns the number of queue visits.
int computePartFootprints(CMy3DViewDoc& document, QxRenderSceneContext& context) {
    std::map<const QxPart*, double> footprint;
    // Each listed part gets an entry up front, so one that is never placed still reaches the
    // context, with noPixelFootprint.
    for (QxPart* part : document.getPartList())
        footprint[part] = noPixelFootprint;
    for (QxModelFigure* figure : document.getFigureList()) {
        auto* partFigure = dynamic_cast<QxPartFigure*>(figure);
        if (partFigure == nullptr || partFigure->getReference() == nullptr)
            continue;
        QxPart* part = partFigure->getPart();
        if (part == nullptr)
            continue;
        double mx, my, mz, nx, ny, nz;
        partFigure->getReference()->getBoundingBox(mx, my, mz, nx, ny, nz);
        double smallest = noPixelFootprint;
        for (int k = 0; k < 8; ++k) {
            // The three low bits of k choose one bound per axis, which covers the eight corners of
            // the box: k = 5 is binary 101 and takes mx, ny and mz.
            const Qx3DPoint corner((k & 1) ? mx : nx, (k & 2) ? my : ny, (k & 4) ? mz : nz);
            // In a parallel view the footprint is the same everywhere, so the corner matters only
            // in the other case.
            const double f =
                context.isParallel() ? context.getBaseSize() : context.getSpotSizeAtPoint(corner);
            smallest = std::min(smallest, f);
        }
        double& stored = footprint[part];
        // A part placed several times keeps its smallest footprint, the one that asks for the
        // finest detail.
        stored = std::min(stored, smallest);
    }
    // All listed parts start in the queue, since any of them may hold nested parts.
    std::deque<const QxPart*> queue(document.getPartList().begin(), document.getPartList().end());
    int visits = 0;
    while (!queue.empty()) {
        ++visits;
        const QxPart* taken = queue.front();
        queue.pop_front();
        const double value = footprint[taken];
        for (QxModelFigure* member : taken->figures) {
            auto* partFigure = dynamic_cast<QxPartFigure*>(member);
            if (partFigure == nullptr || partFigure->getPart() == nullptr)
                continue;
            double& nested = footprint[partFigure->getPart()];
            // A part goes back into the queue only when its value has dropped, because its own
            // members may then need the smaller value too. If A has 0.5 and contains B with 2.0, B
            // becomes 0.5 and is visited again. Values only ever fall to one that already exists,
            // so the loop ends even if parts contain each other in a circle.
            if (value < nested) {
                nested = value;
                queue.push_back(partFigure->getPart());
            }
        }
    }
    for (const auto& [part, value] : footprint)
        context.setPartFootprint(part, value);
    return visits;
}

namespace {

// The per-render buffers of the pixel passes.
struct RunBuffers {
    // One pixel wider and higher than the image, because n pixels in a row have n + 1 corners.
    std::unique_ptr<QxImageBuffer> cornerImage;
    // Stays empty without anti-aliasing.
    std::vector<QxPixelInfo> cornerRecords;
    QxLensGrids lens;
};

// Undoes the process-wide toon state however the render leaves.
struct RunToonRestore {
    // Set once the shading function has been replaced; a render without toon shading leaves the
    // function alone.
    bool active = false;
    ~RunToonRestore() {
        if (active)
            currentShadingFunction = defaultShade;
    }
};

// Calls the plug-ins' cleanUp and drops the materials' render samples
// however the render leaves.
struct RunMaterialSamples {
    CMy3DViewDoc* document = nullptr;
    // Filled as the materials are set up, so a render that ends early cleans up only the ones it
    // reached.
    std::vector<QxMaterial*> initialised;
    // Owns the samples; the materials hold bare pointers to them.
    std::vector<std::unique_ptr<QxSurfaceSample>> samples;
    std::vector<const QxFunctionalBackground*> backgrounds;
    bool cleanedUp = false;

    // Called directly in a normal render, so that the plug-ins finish before the image effects,
    // and by the destructor on other ways out. The flag makes the second call do nothing.
    void cleanUp() {
        if (cleanedUp)
            return;
        // Set before the work starts, so a clean-up that is left halfway is not started again by
        // the destructor.
        cleanedUp = true;
        for (QxMaterial* material : initialised) {
            for (int e = 0; e < material->getEffectCount(); ++e) {
                if (const QxFunctionalMaterial* binding = material->getEffect(e))
                    callCleanUp(*binding);
            }
            // The pointer is taken away before samples is cleared below; otherwise the material
            // would keep the address of a freed sample.
            material->setRenderSample(nullptr);
        }
        for (const QxFunctionalBackground* binding : backgrounds)
            callCleanUp(*binding);
        samples.clear();
    }
    ~RunMaterialSamples() { cleanUp(); }
};

// Undoes the build's changes to the figures and forgets the part
// footprints however the render leaves.
struct RunBuildRestore {
    // A reference, so the build result must be declared before this guard: locals are destroyed in
    // reverse order, and the undo still needs it.
    QxFigureBuildResult& build;
    QxFigureViewServices* views;
    ~RunBuildRestore() {
        build.undoRestorations(views);
        renderSceneContext().clearPartFootprints();
    }
};

// The lights made for the render and the edit light's figure.
struct RunLights {
    // Owns the render lights; the scene's own list holds bare pointers to them and has to be
    // emptied first.
    std::vector<std::unique_ptr<QxRenderLight>> lights;
    std::unique_ptr<QxLightFigure> editLightFigure;
};

// Destroying a std::thread that is still joinable ends the process, so the threads are joined
// before the vector is cleared.
void runJoin(std::vector<std::thread>& threads) {
    for (std::thread& t : threads) {
        if (t.joinable())
            t.join();
    }
    threads.clear();
}

// One pass of workers over a queue: threads started, tasks pushed by
// `feed`, one end task per thread (made beforehand, so the workers always
// get them), all joined. Tasks that cannot be made stop the render.
template <class Feed>
void runWorkerPass(QxRenderState& state, int (*worker)(QxRenderQueue&), int threadCount,
                   std::size_t capacity, Feed&& feed) {
    // The workers hold references to this local queue, so no path may leave the function before
    // the threads that were started have been joined.
    QxRenderQueue queue(capacity);
    // Made while no thread is running: if memory runs out here, the exception can simply leave the
    // function.
    std::vector<std::unique_ptr<QxRowTask>> ends;
    for (int t = 0; t < threadCount; ++t)
        ends.push_back(std::make_unique<QxRowTask>());
    std::vector<std::thread> threads;
    // With the room reserved, emplace_back does not have to move threads, and what can still fail
    // is the start of a thread.
    threads.reserve(ends.size());
    try {
        for (std::size_t t = 0; t < ends.size(); ++t)
            threads.emplace_back([worker, &queue, &state] {
                // A task that runs out stops the render, and the worker goes
                // on taking (and, stopped, skipping) tasks up to its end
                // task, so that the feed and the other workers never wait
                // for it.
                for (;;) {
                    // A normal return means the worker is done. After an exception the failure is
                    // recorded and the same worker function is entered again on the same queue.
                    try {
                        worker(queue);
                        return;
                    } catch (...) {
                        state.stopForFailure(std::current_exception());
                    }
                }
            });
    } catch (const std::system_error&) {
        // Fewer threads than asked: the ones made still drain the queue.
    } catch (const std::bad_alloc&) {
        // No memory for a thread's start-up state: the same, and said when
        // none could start (the workers that did are joined below).
        if (threads.empty()) {
            state.stopForShortage(outOfMemoryMessage);
            return;
        }
    }
    // Without a single worker the feed would wait forever once the queue was full, so nothing is
    // pushed.
    if (threads.empty()) {
        state.stopForShortage(threadShortageMessage);
        return;
    }
    // The exception is held here because the workers are still running; it must not pass the join
    // below.
    try {
        feed(queue);
    } catch (...) {
        state.stopForFailure(std::current_exception());
    }
    // Counts the threads that started, not those asked for: with 8 asked and 5 started, five end
    // tasks are pushed and ends frees the other three. The queue is first-in first-out, so they
    // come after the rows already pushed, and release hands each one to the worker that takes it.
    for (std::size_t t = 0; t < threads.size(); ++t)
        queue.push(ends[t].release());
    runJoin(threads);
}

// The toon material set: the first flagged material represents all others.
const QxMaterial* runToonSet(CMy3DViewDoc& document, QxPointerSet& set) {
    // The representative is returned and is not itself in the set. With A, B and C flagged, the
    // result is A and the set holds B and C; with none flagged, the result is null and the set
    // stays empty.
    const QxMaterial* representative = nullptr;
    for (QxMaterial* material : document.getMaterialList()) {
        if (material == nullptr || !material->noOutline)
            continue;
        if (representative == nullptr)
            representative = material;
        else
            set.insert(material);
    }
    return representative;
}

// The image effects of the document's materials on the finished image.
void runImageEffects(QxRenderRun& run) {
    CMy3DViewDoc& document = *run.document;
    // Asked first, so that a document without image effects does not pay for the eleven buffers
    // and the two conversions.
    bool any = false;
    for (QxMaterial* material : document.getMaterialList())
        any = any || (material != nullptr && QxMaterial::hasImageEffect(*material));
    if (!any)
        return;
    const std::vector<QxMaterial*>& materials = document.getMaterialList();
    // The index is the position in the list, null entries counted, and matches the number given to
    // applyImageEffect below. It has to be set before the index buffer is filled from it.
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] != nullptr)
            materials[i]->renderIndex = static_cast<int>(i);
    }
    const int width = run.image->width();
    const int height = run.image->height();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // One plane per value, each with one entry per pixel, row after row.
    std::vector<float> red(count), green(count), blue(count), alpha(count), depth(count),
        secondDepth(count), coverage(count), nx(count), ny(count), nz(count);
    std::vector<std::int32_t> index(count);
    for (std::size_t i = 0; i < count; ++i) {
        // With a width of 640, i = 1290 gives x = 10 and y = 2. The pixel records are read with
        // the same i, so they must have the image's width as their row length.
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        std::uint8_t r = 0, g = 0, b = 0;
        run.image->getPixel(x, y, r, g, b);
        red[i] = static_cast<float>(r / 255.0);
        green[i] = static_cast<float>(g / 255.0);
        blue[i] = static_cast<float>(b / 255.0);
        const QxPixelInfo& record = run.records[i];
        alpha[i] = record.alpha;
        depth[i] = record.depth;
        secondDepth[i] = record.secondDepth;
        coverage[i] = record.coverage;
        nx[i] = record.normal[0];
        ny[i] = record.normal[1];
        nz[i] = record.normal[2];
        // -1 marks a pixel without a material; it cannot match a list position.
        index[i] = record.material != nullptr ? record.material->renderIndex : -1;
    }
    float* normals[3] = {nx.data(), ny.data(), nz.data()};
    // The effects run one after another in list order on the same buffers, so a later one starts
    // from what the earlier ones left there.
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] == nullptr)
            continue;
        QxMaterial::applyImageEffect(*materials[i], red.data(), green.data(), blue.data(),
                                     alpha.data(), depth.data(), secondDepth.data(), normals,
                                     index.data(), coverage.data(), width, height,
                                     static_cast<int>(i));
    }
    // Cuts off rather than rounds: 0.5 becomes 127. Values outside the range are clamped, so 1.2
    // gives 255, and NaN or infinity gives 0. The checks come before the cast, since converting a
    // double that does not fit into a byte is undefined.
    const auto toByte = [](float v) {
        const double scaled = std::trunc(static_cast<double>(v) * 255.0);
        return static_cast<std::uint8_t>(std::isfinite(scaled) ? std::clamp(scaled, 0.0, 255.0)
                                                               : 0.0);
    };
    // Only the three colours go back into the image; the pixel records are left as they were.
    for (std::size_t i = 0; i < count; ++i) {
        run.image->setPixel(static_cast<int>(i % static_cast<std::size_t>(width)),
                            static_cast<int>(i / static_cast<std::size_t>(width)), toByte(red[i]),
                            toByte(green[i]), toByte(blue[i]));
    }
}

} // namespace

namespace {

// The values the steps share, fixed at the start of the render.
struct RunValues {
    int imageWidth = 0;
    int imageHeight = 0;
    // This and the two precisions hold the clamped settings, not the raw ones.
    int threads = 1;
    int aaPrecision = 0;
    int dofPrecision = 0;
    // The viewport size is kept as double, so that dividing it by the image size does not cut off
    // the fraction.
    double vw = 0.0;
    double vh = 0.0;
    // The scene box; an empty document takes the camera's view range.
    Qx3DPoint boxMax;
    Qx3DPoint boxMin;
};

// Where the image lies in the viewport, and the rays through its corners.
struct RunViewport {
    // Margins in viewport units on each side of the image. At most one of the two differs from
    // zero, as the image fills the viewport in the other direction.
    double fitX = 0.0;
    double fitY = 0.0;
    // In the order (0, 0), (vw, 0), (0, vh), (vw, vh).
    std::array<Qx3DSegment, 4> cornerRays;
};

// The area clamped to the image; false when nothing is left of it.
bool clampRenderArea(QxRenderRun& run, int imageWidth, int imageHeight) {
    // Each far edge is clamped with the near edge as its lower bound, so a reversed area becomes
    // empty instead of negative. In an image 640 wide, left = 700 gives 640 for both left and
    // right, and the result is false.
    run.left = std::clamp(run.left, 0, imageWidth);
    run.right = std::clamp(run.right, run.left, imageWidth);
    run.top = std::clamp(run.top, 0, imageHeight);
    run.bottom = std::clamp(run.bottom, run.top, imageHeight);
    return run.right > run.left && run.bottom > run.top;
}

// 1, 3. Start: the values the render uses and the scene box.
RunValues startRenderRun(QxRenderRun& run, int imageWidth, int imageHeight) {
    const QxRenderSettings& s = run.settings;
    // Comes before the other steps, so that whatever draws random numbers later finds the
    // generator seeded.
    seedRenderRandom(run.seed);
    RunValues values;
    values.imageWidth = imageWidth;
    values.imageHeight = imageHeight;
    values.threads = renderThreadCount(s.threadCount);
    values.aaPrecision = renderAntialiasingPrecision(s.antialiasingPrecision);
    values.dofPrecision = renderDepthOfFieldPrecision(s.depthOfFieldPrecision);
    // The clamped values are written back, so the caller can see what was really used.
    run.threadsUsed = values.threads;
    run.antialiasingPrecisionUsed = values.aaPrecision;
    run.depthOfFieldPrecisionUsed = values.dofPrecision;
    const QxCamera& camera = run.camera;
    values.vw = camera.viewportWidth;
    values.vh = camera.viewportHeight;
    values.boxMax = Qx3DPoint(run.boxMax[0], run.boxMax[1], run.boxMax[2]);
    values.boxMin = Qx3DPoint(run.boxMin[0], run.boxMin[1], run.boxMin[2]);
    if (!run.boxValid) {
        // The box becomes the cube whose corners lie on the view sphere: half its side is the
        // radius divided by the square root of 3. A radius of 3 gives about 1.73.
        Qx3DPoint centre;
        double radius = 1.0;
        camera.getViewRangeBySphere(centre, radius, true);
        const double a = radius < 0.0 ? radius : std::sqrt(radius * radius / 3.0);
        values.boxMax = centre + Qx3DPoint(a, a, a);
        values.boxMin = centre - Qx3DPoint(a, a, a);
    }
    return values;
}

// 7. Toon set-up: the render's own copy drops global illumination and depth
// of field; the window's settings stay as they are. Gives the toon set's
// representative.
const QxMaterial* setUpToonRender(QxRenderRun& run, RunToonRestore& toonRestore,
                                  QxPointerSet& toonSet) {
    QxRenderSettings& s = run.settings;
    if (!s.toonRendering)
        return nullptr;
    // The function pointer is shared by the whole process, so the guard is armed straight after
    // the change.
    currentShadingFunction = toonShade;
    toonRestore.active = true;
    setToonBlurWidth(s.lightShadowBlur);
    // Later steps read the same settings object, so these two lines alone keep the photon pre-pass
    // and the lens sampling from running.
    s.globalIllumination = false;
    s.depthOfField = false;
    return runToonSet(*run.document, toonSet);
}

// 4, 5, 23 (allocation). Per-render buffers; false when they cannot be made.
bool allocateRunBuffers(RunBuffers& buffers, const RunValues& values, bool antialiasing) {
    // The corner picture and, with anti-aliasing, its pixel records, sized
    // against what the process may still take before either is made (past it
    // the kernel, not a std::bad_alloc, would end the process).
    const int cornerRow = QxImageBuffer::bytesPerRow(values.imageWidth + 1);
    // A negative row size means that the width cannot be handled; it must be caught before the
    // cast to an unsigned type below would turn it into a huge number.
    if (cornerRow < 0)
        return false;
    const std::uint64_t rows = static_cast<std::uint64_t>(values.imageHeight + 1);
    const std::uint64_t corners = static_cast<std::uint64_t>(values.imageWidth + 1) * rows;
    // An image of 640 by 480 has 641 * 481 = 308321 corners. The records are counted only when
    // they will be made.
    const std::uint64_t asked = QxMemoryBudget::bytesFor(static_cast<std::uint64_t>(cornerRow), rows) +
                                (antialiasing ? QxMemoryBudget::bytesFor(corners, sizeof(QxPixelInfo)) : 0);
    if (!QxMemoryBudget::fits(asked))
        return false;
    // The budget check is an estimate made beforehand, so the allocation itself can still fail and
    // ends in the same result.
    try {
        buffers.cornerImage =
            std::make_unique<QxImageBuffer>(values.imageWidth + 1, values.imageHeight + 1);
        if (antialiasing) {
            buffers.cornerRecords.assign(static_cast<std::size_t>(values.imageWidth + 1) *
                                             static_cast<std::size_t>(values.imageHeight + 1),
                                         QxPixelInfo{});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// 10, 11. Background plug-ins and the render background.
void setUpRunBackground(QxRenderRun& run, const RunValues& values, RunMaterialSamples& materials,
                        QxRenderBackground& background, QxRenderScene& scene) {
    for (const QxFunctionalBackground& binding : run.settings.backgroundPlugins) {
        callInit(binding);
        // Noted after its init, so the clean-up reaches only plug-ins that were started. The
        // address points into the run's settings, whose plug-in list must therefore not change
        // during the render.
        materials.backgrounds.push_back(&binding);
    }
    setUpRenderBackground(run.camera, values.imageWidth, values.imageHeight, run.document,
                          materials.backgrounds, background, values.boxMax, values.boxMin);
    scene.background = &background;
}

// 12. Viewport, fit, corner rays and the pixel footprint.
RunViewport setUpRunViewport(const QxCamera& camera, const RunValues& values,
                             QxRenderSceneContext& context) {
    // Fits the image centred into the viewport with its proportions kept. A viewport of 800 by 600
    // and an image of 400 by 400 give sx = 2 and sy = 1.5, so fitX = (800 - 1.5 * 400) / 2 = 100
    // and fitY stays 0.
    const double vw = values.vw;
    const double vh = values.vh;
    RunViewport viewport;
    const float sx = static_cast<float>(vw / values.imageWidth);
    const float sy = static_cast<float>(vh / values.imageHeight);
    if (sx > sy)
        viewport.fitX = (vw - static_cast<double>(sy) * values.imageWidth) / 2.0;
    else
        viewport.fitY = (vh - static_cast<double>(sx) * values.imageHeight) / 2.0;
    viewport.cornerRays = {camera.getScreenLine(0, 0), camera.getScreenLine(vw, 0),
                           camera.getScreenLine(0, vh), camera.getScreenLine(vw, vh)};
    const std::array<Qx3DSegment, 4>& cornerRays = viewport.cornerRays;
    // The distance between the starts of the two top corner rays, per viewport unit.
    const double base = (cornerRays[1].getStart() - cornerRays[0].getStart()).length() / vw;
    const Qx3DPoint centre = (cornerRays[0].getStart() + cornerRays[1].getStart() +
                              cornerRays[2].getStart() + cornerRays[3].getStart()) *
                             0.25;
    Qx3DPoint eye, direction, up;
    // A perspective camera that yields no eye point falls back to the parallel case. The part
    // footprints are computed from this reference, so it has to be set before them.
    if (camera.perspective && camera.getEyePointAndDirection(eye, direction, up))
        context.setSpotSizeReference(eye, false, base, centre);
    else
        context.setSpotSizeReference(context.getEye(), true, base, context.getTarget());
    return viewport;
}

// 13. Materials: plug-in init and render samples.
void initRunMaterials(CMy3DViewDoc& document, RunMaterialSamples& materials) {
    for (QxMaterial* material : document.getMaterialList()) {
        if (material == nullptr)
            continue;
        for (int e = 0; e < material->getEffectCount(); ++e) {
            if (const QxFunctionalMaterial* binding = material->getEffect(e))
                callInit(*binding);
        }
        materials.initialised.push_back(material);
        // Made after the material's plug-ins have had their init. Each sample has its own
        // allocation, so the address handed to the material stays good while the vector grows.
        materials.samples.push_back(
            std::make_unique<QxSurfaceSample>(makeSurfaceSample(*material)));
        material->setRenderSample(materials.samples.back().get());
    }
}

// 15, 16. Lights and primitives; the build holds the drawing lock. False,
// with nothing built, when the memory budget cannot hold what the figures
// say the primitives and their scene will take (past it the kernel, not a
// std::bad_alloc, would end the process), and false when it cannot hold a
// part definition's instance scene as its members' primitives make it (the
// build stops before that scene).
bool buildRunScene(QxRenderRun& run, QxRenderSceneContext& context, RunLights& lights,
                   QxFigureBuildResult& build, QxRenderScene& scene) {
    const QxRenderSettings& s = run.settings;
    CMy3DViewDoc& document = *run.document;
    QxFigureBuildContext buildContext;
    buildContext.settings.nurbsSurfaceDirectRendering = s.nurbsSurfaceDirectRendering;
    buildContext.settings.sDivSurfaceAutoDivision = s.sDivSurfaceAutoDivision;
    buildContext.settings.sDivSurfaceAutoDivisionCount = s.sDivSurfaceAutoDivisionCount;
    buildContext.settings.tMeshAutoDivisionCount = s.tMeshAutoDivisionCount;
    // This one comes from the application's options instead of the render settings; the clamp
    // keeps out zero and negative angles.
    buildContext.settings.arcDivAngle = std::clamp(getApplicationOptions().arcDivAngle, 1, 180);
    buildContext.scene = &context;
    buildContext.views = run.views;
    // The figures are read under the views' drawing lock (it nests).
    QxDrawingLock lock(run.views);
    // The figures are only asked for their expected numbers here, so a refusal leaves no
    // primitives or lights behind.
    const QxExpectedPrimitives expected =
        expectDocumentPrimitives(document.getFigureList(), buildContext);
    const std::uint64_t sceneBytes = QxRenderScene::buildPeakBytes(expected.counts, true);
    // The scene's peak and the bytes needed to build the primitives count together, since both are
    // needed at once.
    if (!QxMemoryBudget::fits(QxMemoryBudget::bytesPlus(sceneBytes, expected.buildBytes)))
        return false;
    // Hidden lights do not shine. lights keeps ownership and the scene gets the bare pointer.
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr || !figure->isVisible() || figure->getType() != kFigureLight)
            continue;
        if (auto* light = dynamic_cast<QxLightFigure*>(figure)) {
            lights.lights.push_back(std::make_unique<QxRenderLight>(light));
            scene.lights.push_back(lights.lights.back().get());
        }
    }
    buildDocumentPrimitives(build, document.getFigureList(), buildContext);
    if (build.isShortOfMemory())
        return false;
    // Appended before the caller computes the bounds, so the cells count in the scene box too.
    if (const QxMetaSurface* field = document.getMetaSurface())
        build.appendMetaCells(*field);
    return true;
}

// 18. Edit light.
void addRunEditLight(const QxRenderRun& run, const RunValues& values,
                     const QxFigureBuildResult& build, RunLights& lights, QxRenderScene& scene) {
    const QxRenderSettings& s = run.settings;
    // The first three values of sceneBox are the maximum and the last three the minimum. They are
    // read here, so the scene's bounds must have been computed.
    const Qx3DPoint sceneMax(scene.sceneBox[0], scene.sceneBox[1], scene.sceneBox[2]);
    const Qx3DPoint sceneMin(scene.sceneBox[3], scene.sceneBox[4], scene.sceneBox[5]);
    const bool emptyScene = build.getPrimitives().empty();
    // Without primitives the box from the start of the render stands in for the scene box.
    const Qx3DPoint c =
        emptyScene ? (values.boxMax + values.boxMin) * 0.5 : (sceneMax + sceneMin) * 0.5;
    const double d =
        emptyScene ? (values.boxMax - values.boxMin).length() : (sceneMax - sceneMin).length();
    // The light stands one full box diagonal from the centre. The corners are only half a diagonal
    // away, so it lies outside the box: for a cube with side 10 it is 17.3 from the centre and the
    // corners are 8.7.
    const Qx3DPoint v = run.editLightDirection.normalized();
    lights.editLightFigure =
        std::make_unique<QxLightFigure>(c + v * d, 0xffffffu, s.editLightStrength, 0);
    QxLight& light = lights.editLightFigure->getLight();
    // Points back from the light to the centre of the box.
    light.direction = -v;
    light.shadowSoftness = std::fabs(static_cast<double>(s.softShadowAngle));
    light.areaLightPrecision = s.softShadowPrecision;
    // The render light is made after the direction and shadow values are set, so it finds them
    // whether it reads them now or later.
    lights.lights.push_back(std::make_unique<QxRenderLight>(lights.editLightFigure.get()));
    scene.lights.push_back(lights.lights.back().get());
}

// 12.3, 22, 23. The pass job.
void setUpRunJob(QxPixelJob& job, QxRenderRun& run, const RunValues& values,
                 const RunViewport& viewport, QxRenderScene& scene, RunBuffers& buffers,
                 const QxPointerSet& toonSet, const QxMaterial* toonRepresentative) {
    const QxRenderSettings& s = run.settings;
    const QxCamera& camera = run.camera;
    CMy3DViewDoc& document = *run.document;
    const double vw = values.vw;
    const double vh = values.vh;
    const int imageWidth = values.imageWidth;
    const int imageHeight = values.imageHeight;
    const bool antialiasing = s.antialiasing;
    // The job mostly holds pointers into the run, the buffers and the scene, so these must outlive
    // the passes and stay where they are.
    job.state = run.state;
    job.image = run.image;
    job.records = run.records;
    job.imageWidth = imageWidth;
    job.imageHeight = imageHeight;
    job.pixelsDone = run.pixelsDone;
    job.lastFinishedRow = run.lastFinishedRow;
    job.imageLock = run.imageLock;
    // At least 1, so that a camera without a size cannot give zero or, through the cast, a huge
    // number.
    job.viewportWidth = static_cast<unsigned>(std::max(1, camera.viewportWidth));
    job.viewportHeight = static_cast<unsigned>(std::max(1, camera.viewportHeight));
    job.offsetX = viewport.fitX;
    job.offsetY = viewport.fitY;
    // The part of the viewport that the image covers: 800 wide with a margin of 100 on each side
    // leaves 600.
    job.spanX = vw - 2.0 * viewport.fitX;
    job.spanY = vh - 2.0 * viewport.fitY;
    job.cornerRays = viewport.cornerRays;
    job.scene = &scene;
    job.cornerImage = buffers.cornerImage.get();
    // Null without anti-aliasing, when no corner records exist.
    job.cornerRecords = antialiasing ? buffers.cornerRecords.data() : nullptr;
    QxPixelPassSettings& ps = job.settings;
    ps.depthOfField = s.depthOfField;
    ps.depthOfFieldThreshold = s.depthOfFieldThreshold;
    ps.antialiasingThreshold = s.antialiasingThreshold;
    // Precision 0, 1, 2 and 3 give 2, 3, 5 and 9 samples.
    ps.sampleCount = (1 << values.aaPrecision) + 1;
    ps.toonRendering = s.toonRendering;
    ps.lineByDepth = s.lineByDepth;
    ps.depthLineStartThreshold = s.depthLineStartThreshold;
    ps.lineByNormal = s.lineByNormal;
    // The angle is halved before the cosine is taken: a setting of 60 degrees gives cos 30, about
    // 0.87.
    ps.normalLineCosine = std::cos(s.normalLineStartAngle * std::numbers::pi / 180.0 / 2.0);
    ps.preserveAlphaImage = s.preserveAlphaImage;
    ps.toonMaterials = s.toonRendering ? &toonSet : nullptr;
    ps.toonRepresentative = toonRepresentative;
    if (document.backgroundImage != nullptr && !document.backgroundImage->isEmpty()) {
        job.hasBackgroundImage = true;
        // Viewport units per image pixel in the tighter direction, and from it the margins, as in
        // the viewport set-up.
        const double scale = std::min(vw / imageWidth, vh / imageHeight);
        const double fx = (vw - imageWidth * scale) / 2.0;
        const double fy = (vh - imageHeight * scale) / 2.0;
        job.backgroundImage =
            makeBackgroundImageMap(*document.backgroundImage, run.interpolateBackgroundImage,
                                   run.fitBackgroundImage, vw, vh, imageWidth, imageHeight, fx, fy);
    }
    if (s.depthOfField) {
        const double scale = std::min(vw / imageWidth, vh / imageHeight);
        // The margins are cut to whole viewport units here, unlike those for the background image
        // above.
        const double ax = std::trunc((vw - imageWidth * scale) / 2.0);
        const double ay = std::trunc((vh - imageHeight * scale) / 2.0);
        const std::array<Qx3DSegment, 4> area = {
            camera.getScreenLine(ax, ay), camera.getScreenLine(vw - ax, ay),
            camera.getScreenLine(ax, vh - ay), camera.getScreenLine(vw - ax, vh - ay)};
        Qx3DPoint gaze;
        double radius = 1.0;
        camera.getViewRangeBySphere(gaze, radius, true);
        // The grids are kept in the buffers because the job stores only their address.
        buffers.lens = makeLensGrids(area, gaze, s.depthOfFieldStrength, values.dofPrecision);
        job.lens = &buffers.lens;
        job.lensSampleCount = static_cast<unsigned>(values.dofPrecision * values.dofPrecision);
    }
}

// 25. First pixel pass: rows in blocks that halve down to single pixels.
void runFirstPixelPass(QxRenderRun& run, QxPixelJob& job, int threads, int block) {
    QxRenderState& state = *run.state;
    const bool antialiasing = run.settings.antialiasing;
    const int width = run.right - run.left;
    const int height = run.bottom - run.top;
    job.x0 = static_cast<unsigned>(run.left);
    job.y0 = static_cast<unsigned>(run.top);
    // x1 and y1 are inclusive. An area 100 pixels wide has the last pixel at right - 1, but with
    // anti-aliasing the corners are computed and the last of these is at right itself.
    job.x1 = static_cast<unsigned>(antialiasing ? run.right : run.right - 1);
    job.y1 = static_cast<unsigned>(antialiasing ? run.bottom : run.bottom - 1);
    if (run.pixelsDone != nullptr)
        run.pixelsDone->store(0);
    if (run.nextPixelMark != nullptr)
        run.nextPixelMark->store(width + 1);
    // Sized for the inclusive row range. It lives only in this function, so the job's pointer to
    // it is cleared once the workers are joined.
    QxRowLevelOrder levelOrder(job.y1 - job.y0 + 1);
    job.levelOrder = &levelOrder;
    runWorkerPass(state, antialiasing ? cornerWorkerProc : pixelWorkerProc, threads,
                  job.y1 - job.y0 + 1, [&](QxRenderQueue& queue) {
                      // The first level has no coarser one before it, so the whole area counts as
                      // the previous block.
                      auto previous = std::make_pair(static_cast<unsigned>(width),
                                                     static_cast<unsigned>(height));
                      bool computeAll = true;
                      auto b = static_cast<unsigned>(block);
                      for (;;) {
                          // Rows on the grid of blocks twice as large go first, then the ones
                          // between. With y0 = 0, y1 = 10 and b = 4 the order is 0, 8, 4.
                          for (unsigned start : {job.y0, job.y0 + b}) {
                              for (unsigned y = start; y <= job.y1; y += 2 * b) {
                                  // The worker that takes the task owns it. computeAll is true
                                  // only on the first level.
                                  queue.push(new QxRowTask{&job, y, b, b, previous.first,
                                                           previous.second, computeAll});
                              }
                          }
                          // Checked once a level has been pushed; after a stop no finer level is
                          // started.
                          if (state.isStopRequested())
                              break;
                          // A pause holds back the feed here, between two levels.
                          state.passPauseGate();
                          if (b == 1)
                              break;
                          previous = {b, b};
                          // Halves a power of two, so the levels run for example 8, 4, 2, 1, and
                          // the loop ends after the level with b = 1.
                          b = std::max(1u, b / 2);
                          computeAll = false;
                      }
                  });
    job.levelOrder = nullptr;
    // The workers have been joined, so the corner data no longer changes while the records are
    // built from it.
    if (antialiasing)
        buildCornerPixelRecords(job, run.left, run.top, run.right, run.bottom);
}

// 26. Second pass: the odd rows, then the even ones.
void runSecondPixelPass(QxRenderRun& run, QxPixelJob& job, int threads) {
    const int height = run.bottom - run.top;
    runWorkerPass(*run.state, refineWorkerProc, threads, static_cast<std::size_t>(height),
                  [&](QxRenderQueue& queue) {
                      // Row numbers run from top + 1 to bottom inclusive. With top = 0 and bottom
                      // = 5 the order is 1, 3, 5, 2, 4.
                      for (int first : {run.top + 1, run.top + 2}) {
                          for (int y = first; y <= run.bottom; y += 2)
                              queue.push(new QxRowTask{&job, static_cast<unsigned>(y)});
                      }
                  });
}

// 28. Toon outline pass.
void outlineToonRender(QxRenderRun& run, const RunValues& values, const RunViewport& viewport,
                       const QxPixelPassSettings& ps) {
    // Takes the size of the whole image as well as the area, since records and pixels are
    // addressed in the full image while only the area is rendered.
    QxToonOutlineTarget target;
    target.image = run.image;
    target.records = run.records;
    target.width = values.imageWidth;
    target.height = values.imageHeight;
    target.left = run.left;
    target.top = run.top;
    target.right = run.right;
    target.bottom = run.bottom;
    runToonOutlinePass(
        target, run.settings, ps,
        makeImageAreaRays(viewport.cornerRays, viewport.fitX, viewport.fitY, values.vw, values.vh),
        values.threads);
}

// 32. Release the render caches.
void releaseRunCaches(QxRenderRun& run) {
    QxDrawingLock lock(run.views);
    // Hidden figures are passed over here, but the members of parts are released below whether
    // visible or not.
    for (QxModelFigure* figure : run.document->getFigureList()) {
        if (figure != nullptr && figure->isVisible())
            figure->releaseCache();
    }
    for (QxPart* part : run.document->getPartList()) {
        for (QxModelFigure* member : part->figures) {
            if (member != nullptr)
                member->releaseCache();
        }
    }
}

// The plug-ins' light query reads this scene while it lives.
struct CurrentSceneScope {
    // Copying is ruled out because the destructor of a copy would clear the current scene while
    // the original still stands for it.
    explicit CurrentSceneScope(const QxRenderScene& s) { renderSceneContext().setCurrentScene(&s); }
    ~CurrentSceneScope() { renderSceneContext().setCurrentScene(nullptr); }
    CurrentSceneScope(const CurrentSceneScope&) = delete;
    CurrentSceneScope& operator=(const CurrentSceneScope&) = delete;
};

// The locals are destroyed in reverse order, so each guard comes after what it needs. Shortages
// found by the budget checks end in an early return with stopped set; a bad_alloc goes on to the
// caller.
void runRenderSteps(QxRenderRun& run) {
    QxRenderState& state = *run.state;
    run.stopped = false;
    // An empty area is not a stop: the function returns before anything is made, with stopped
    // still false.
    if (!clampRenderArea(run, run.image->width(), run.image->height()))
        return;
    const RunValues values = startRenderRun(run, run.image->width(), run.image->height());
    const QxRenderSettings& s = run.settings;

    RunToonRestore toonRestore;
    QxPointerSet toonSet;
    const QxMaterial* toonRepresentative = setUpToonRender(run, toonRestore, toonSet);
    // Needs both the switch and a level above 0; with level 0 only the corner pass runs.
    const bool secondPass = s.antialiasing && values.aaPrecision > 0;

    // A failure to make the buffers ends the render as a stopped one.
    RunBuffers buffers;
    if (!allocateRunBuffers(buffers, values, s.antialiasing)) {
        state.stopForShortage(outOfMemoryMessage);
        run.stopped = true;
        return;
    }

    // 6, 8, 9. Render scene with the settings.
    QxRenderScene scene;
    const Qx3DPoint& boxMax = values.boxMax;
    const Qx3DPoint& boxMin = values.boxMin;
    // The longest side of the scene box.
    const double extent = std::max({boxMax.x - boxMin.x, boxMax.y - boxMin.y, boxMax.z - boxMin.z});
    scene.copySettings(s, extent);
    scene.sectionPlaneOn = run.sectionPlaneOn;
    std::copy(run.sectionPlane, run.sectionPlane + 4, scene.sectionPlane);

    RunMaterialSamples materials;
    materials.document = run.document;
    QxRenderBackground background;
    setUpRunBackground(run, values, materials, background, scene);
    QxRenderSceneContext& context = renderSceneContext();
    const RunViewport viewport = setUpRunViewport(run.camera, values, context);
    initRunMaterials(*run.document, materials);
    // 14. Part footprints.
    computePartFootprints(*run.document, context);

    RunLights lights;
    QxFigureBuildResult build;
    // Declared after build, so the undo runs while the result still exists, on the early return
    // below too.
    const RunBuildRestore buildRestore{build, run.views};
    // The scene is sized by the figures before their primitives are made,
    // each part instance's scene by its primitives before it is built, and
    // the scene again by the primitives made before its build.
    if (!buildRunScene(run, context, lights, build, scene) ||
        !QxMemoryBudget::fits(QxRenderScene::buildPeakBytes(build.getSceneCounts(), true))) {
        state.stopForShortage(outOfMemoryMessage);
        run.stopped = true;
        releaseRunCaches(run);
        return;
    }
    // 17. Bounds.
    scene.computeBounds(build.getPrimitives());
    // Placed between the bounds, which give the light its position, and the build of the scene.
    if (s.editLight)
        addRunEditLight(run, values, build, lights, scene);
    // 19. Grids; the plug-ins' light query reads this scene until its lights go (29).
    scene.build(makeRenderCameraValues(run.camera), true);
    // An optional, so that the scene can be withdrawn before its lights are freed, while an early
    // exit still withdraws it.
    std::optional<CurrentSceneScope> currentScene(std::in_place, scene);

    // 20, 21. Timer and the photon pre-pass.
    if (run.startProgressTimer)
        run.startProgressTimer();
    // Runs on the built scene. Toon rendering has switched this setting off by now.
    if (s.globalIllumination)
        runPhotonPrePass(scene, state, values.threads, run.seed);

    QxPixelJob job;
    setUpRunJob(job, run, values, viewport, scene, buffers, toonSet, toonRepresentative);

    // 24. Row count and the first block size.
    const int height = run.bottom - run.top;
    // Both passes count rows: an area 480 high gives 960 with the second pass and 480 without.
    if (run.rowCount != nullptr)
        run.rowCount->store(secondPass ? 2 * height : height);
    const int block = firstRenderBlockSize(run.right - run.left, height);
    run.firstBlockSize = block;

    // A stop during the photon pre-pass leaves out the pixel passes, and each later step asks
    // again.
    if (!state.isStopRequested())
        runFirstPixelPass(run, job, values.threads, block);
    if (!state.isStopRequested() && secondPass)
        runSecondPixelPass(run, job, values.threads);
    // 27. Timer.
    if (run.stopProgressTimer)
        run.stopProgressTimer();
    if (!state.isStopRequested() && s.toonRendering)
        outlineToonRender(run, values, viewport, job.settings);

    // 29, 30. Free the render objects, then the plug-ins' cleanUp.
    currentScene.reset();
    // The scene lets go of its bare pointers before their owners are emptied below.
    scene.background = nullptr;
    scene.lights.clear();
    // The render lights go before the figure from which the edit light was made.
    lights.lights.clear();
    lights.editLightFigure.reset();
    // Called here rather than left to the destructor, so the samples are gone before the image
    // effects run.
    materials.cleanUp();

    // 31. Image effects.
    run.stopped = state.isStopRequested();
    // A stopped picture may be incomplete and is left without image effects.
    if (!run.stopped)
        runImageEffects(run);
    // 32. The caches; the build's changes are undone on the way out.
    releaseRunCaches(run);
}

} // namespace

void runRender(QxRenderRun& run) {
    // Only a shortage of memory is turned into a stopped render here; other exceptions go on to
    // the caller, after the guards have run.
    try {
        runRenderSteps(run);
    } catch (const std::bad_alloc&) {
        // Everything made so far is freed on the way out; the render ends as
        // a stopped one, which says why.
        run.state->stopForShortage(outOfMemoryMessage);
        run.stopped = true;
        // Called whether or not the timer had been started, so the callback must bear both cases.
        if (run.stopProgressTimer)
            run.stopProgressTimer();
    }
}
