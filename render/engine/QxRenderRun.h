#pragma once
// One render of the render rectangle: everything the render procedure works
// on, gathered by the render window (or a test) before the call. The
// procedure turns the document into a render scene, prepares lights,
// background, materials and plug-ins, runs the photon pre-pass, computes the
// pixels on worker threads in progressive passes, the anti-aliasing second
// pass and the toon outline pass, frees everything it made and finally runs
// the materials' image effects. What survives is the colour image and the
// pixel records.

#include "document/QxRenderSettings.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxCamera.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <shared_mutex>

class CMy3DViewDoc;
class QxFigureViewServices;
class QxImageBuffer;
class QxRenderSceneContext;
class QxRenderState;
struct QxPixelInfo;

struct QxRenderRun {
    // The document rendered (not owned).
    CMy3DViewDoc* document = nullptr;
    // The settings as the window holds them; the procedure copies them and
    // keeps its own values for the render (toon, limits).
    QxRenderSettings settings;
    // The camera of the render (a copy).
    QxCamera camera;
    // The views whose drawing lock the build and the restoration hold; may
    // be null.
    QxFigureViewServices* views = nullptr;
    // Stop request, pause gate, pre-pass progress (not owned).
    QxRenderState* state = nullptr;

    // The result buffers: imageWidth x imageHeight, rows bottom-up.
    QxImageBuffer* image = nullptr;
    QxPixelInfo* records = nullptr;
    // The render rectangle (right and bottom exclusive, rows from the top).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The scene box of the document's figures (max corner, min corner) and
    // whether it is non-empty.
    double boxMax[3] = {0, 0, 0};
    double boxMin[3] = {0, 0, 0};
    bool boxValid = false;

    // The main view's section plane, its editing-light direction and its
    // fit-image option.
    bool sectionPlaneOn = false;
    double sectionPlane[4] = {0, 0, 0, 0};
    Qx3DPoint editLightDirection{0, 0, 1};
    bool fitBackgroundImage = false;
    bool interpolateBackgroundImage = false;

    // The seed of the render's random numbers.
    std::uint32_t seed = 0;

    // Progress, written by the procedure and the workers (not owned; each
    // may be null).
    std::atomic<std::int64_t>* pixelsDone = nullptr;
    std::atomic<std::int64_t>* nextPixelMark = nullptr;
    std::atomic<int>* lastFinishedRow = nullptr;
    std::atomic<int>* rowCount = nullptr;
    // Held shared while workers write pixels; may be null.
    std::shared_mutex* imageLock = nullptr;
    // The timer of the progress display: started before the pre-pass,
    // stopped after the pixel passes (either may be empty).
    std::function<void()> startProgressTimer;
    std::function<void()> stopProgressTimer;

    // What the procedure ended with: a stop (asked for, or forced because
    // the per-render buffers could not be had).
    bool stopped = false;
    // The block size of the first level and the values actually used.
    int firstBlockSize = 0;
    int threadsUsed = 0;
    int antialiasingPrecisionUsed = 0;
    int depthOfFieldPrecisionUsed = 0;
};

// The values the procedure takes for its own use: threads 1..128,
// anti-aliasing precision 0..3, depth-of-field precision 1..6.
int renderThreadCount(int setting);
int renderAntialiasingPrecision(int setting);
int renderDepthOfFieldPrecision(int setting);

// The first level's block size: the smallest power of two b with
// (right - left) / 50 <= b or (bottom - top) / 50 <= b.
int firstRenderBlockSize(int width, int height);

// Part footprints: every part definition gets the smallest pixel footprint
// at the corners of the part figures that refer to it (infinity without
// one); a nested definition takes its container's footprint when smaller.
// A definition is visited again only when its footprint shrank, so nested
// diamonds stay linear and a cycle ends. Returns the number of visits.
int computePartFootprints(CMy3DViewDoc& document, QxRenderSceneContext& context);

// Runs the render; returns when every thread has been joined and every
// per-render object freed.
void runRender(QxRenderRun& run);
