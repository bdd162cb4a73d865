#pragma once
// What the pixel workers of one pass read: the job (one per render, shared
// read-only by every worker of both pixel passes) and the row task (one per
// row and level, owned by the worker that pops it). A task whose job is null
// ends the worker that takes it.
//
// The job carries what the workers need of the render window rather than
// the window itself: the result buffers, the render state (stop request and
// pause gate), the progress counters and the settings of the pass, so the
// workers run on any buffers (tests, the synchronous render) alike.

#include "geometry/Qx3DSegment.h"
#include "render/engine/QxBackgroundImageMap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <shared_mutex>

class QxImageBuffer;
class QxMaterial;
class QxPointerSet;
class QxRenderScene;
class QxRenderState;
struct QxLensGrids;
struct QxPixelInfo;
class QxRowLevelOrder;

// The settings the workers and the refinement read, copied once per render.
struct QxPixelPassSettings {
    bool depthOfField = false;
    double depthOfFieldThreshold = 0.05;
    // Levels of subdivision of a lens or pixel cell under depth of field.
    int refinementDepth = 2;
    double antialiasingThreshold = 0.05;
    // Sub-samples per pixel side of the second pass: 2^precision + 1.
    int sampleCount = 5;
    bool toonRendering = false;
    bool lineByDepth = true;
    double depthLineStartThreshold = 10.0;
    bool lineByNormal = true;
    // cos(normalLineStartAngle / 2).
    double normalLineCosine = 0.8660254037844387;
    bool preserveAlphaImage = false;
    // The toon materials drawn as one (not owned; null outside toon renders).
    const QxPointerSet* toonMaterials = nullptr;
    // The first flagged material: what every member of the set counts as.
    const QxMaterial* toonRepresentative = nullptr;

    // A material as line detection sees it: members of the set as the
    // representative.
    const QxMaterial* identity(const QxMaterial* material) const;
};

struct QxPixelJob {
    // Stop request and pause gate (not owned).
    QxRenderState* state = nullptr;
    // Result buffers: colour image and records of imageWidth x imageHeight,
    // rows bottom-up (not owned).
    QxImageBuffer* image = nullptr;
    QxPixelInfo* records = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
    // Progress: pixels done and the last finished row (not owned; may be null).
    std::atomic<std::int64_t>* pixelsDone = nullptr;
    std::atomic<int>* lastFinishedRow = nullptr;
    // Held shared while a worker writes pixels (the display copy is taken
    // under it exclusively); may be null.
    std::shared_mutex* imageLock = nullptr;
    QxPixelPassSettings settings;

    unsigned viewportWidth = 1;
    unsigned viewportHeight = 1;
    // Inclusive ranges of the columns and rows to sample (pixel corners with
    // anti-aliasing).
    unsigned x0 = 0;
    unsigned x1 = 0;
    unsigned y0 = 0;
    unsigned y1 = 0;
    unsigned lensSampleCount = 4;
    // Image position to viewport position: offset + (x / imageWidth) * span.
    double offsetX = 0.0;
    double offsetY = 0.0;
    double spanX = 1.0;
    double spanY = 1.0;
    // View lines through the viewport corners (0, 0), (W, 0), (0, H), (W, H).
    std::array<Qx3DSegment, 4> cornerRays;
    const QxRenderScene* scene = nullptr;
    bool hasBackgroundImage = false;
    QxBackgroundImageMap backgroundImage;
    // Anti-aliasing only: the corner image of (imageWidth + 1) x
    // (imageHeight + 1), corner (x, y) at row imageHeight - y, and its records.
    QxImageBuffer* cornerImage = nullptr;
    QxPixelInfo* cornerRecords = nullptr;
    // Depth of field only (not owned).
    const QxLensGrids* lens = nullptr;
    // The first pass's order of overlapping levels, one entry per row y0..y1
    // (not owned); null leaves the tasks unordered (one worker in order).
    QxRowLevelOrder* levelOrder = nullptr;
};

struct QxRowTask {
    // Null marks the end of the work.
    const QxPixelJob* job = nullptr;
    unsigned y = 0;
    unsigned blockWidth = 1;
    unsigned blockHeight = 1;
    unsigned previousBlockWidth = 1;
    unsigned previousBlockHeight = 1;
    // True on the first level: no grid point is skipped.
    bool computeAll = true;
};
