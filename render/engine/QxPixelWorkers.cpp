/*
 * Runs the worker threads that render an image row by row from a queue. The first pass traces one
 * sample per block, at pixels or at pixel corners, going from coarse blocks to finer ones; the
 * second pass reads the stored corners back and refines each pixel between them. All three workers
 * share workerLoop, which takes tasks, keeps the level order, and handles stop and pause. Samples
 * are computed without the image lock, which is held shared just while a result is written to the
 * image and the record arrays.
 */
#include "render/engine/QxPixelWorkers.h"

#include "geometry/QxImageBuffer.h"
#include "render/engine/QxLensSampling.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelRefinement.h"
#include "render/engine/QxRenderQueue.h"
#include "render/engine/QxRenderState.h"
#include "render/engine/QxRowLevelOrder.h"
#include "render/engine/QxSampleGrid.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <shared_mutex>

namespace {

// Holds the job's image lock shared for one write.
class WorkerWriteLock {
public:
    // A job without a lock is written unguarded. Shared mode lets workers write at the same time,
    // while a holder of the exclusive lock keeps them all out.
    explicit WorkerWriteLock(const QxPixelJob& job) : lock(job.imageLock) {
        if (lock != nullptr)
            lock->lock_shared();
    }
    ~WorkerWriteLock() {
        if (lock != nullptr)
            lock->unlock_shared();
    }
    WorkerWriteLock(const WorkerWriteLock&) = delete;
    WorkerWriteLock& operator=(const WorkerWriteLock&) = delete;

private:
    std::shared_mutex* lock;
};

// Rows are stored in reverse: y = 0 is the last row. In a 4 x 3 image, x = 1 and y = 0 give (3 - 1
// - 0) * 4 + 1 = 9.
std::size_t workerRecordIndex(const QxPixelJob& job, unsigned x, unsigned y) {
    return static_cast<std::size_t>(job.imageHeight - 1 - static_cast<int>(y)) *
               static_cast<std::size_t>(job.imageWidth) +
           x;
}

// Corners form a grid one larger in each direction, so the row is imageHeight - y and the stride
// imageWidth + 1. For the same 4 x 3 image, x = 1 and y = 0 give 3 * 5 + 1 = 16.
std::size_t workerCornerIndex(const QxPixelJob& job, unsigned x, unsigned y) {
    return static_cast<std::size_t>(job.imageHeight - static_cast<int>(y)) *
               static_cast<std::size_t>(job.imageWidth + 1) +
           x;
}

bool workerSkips(const QxRowTask& task, unsigned x) {
    const QxPixelJob& job = *task.job;
    // True for positions the coarser level has already traced. With previous blocks of 4 x 4, row
    // 4 skips columns 0, 4 and 8 but traces 2 and 6, counted from x0 and y0. computeAll is tested
    // first, so the previous sizes must be non-zero only when it is false.
    return !task.computeAll && (task.y - job.y0) % task.previousBlockHeight == 0 &&
           (x - job.x0) % task.previousBlockWidth == 0;
}

// Paints image columns x0..x1 and rows y0..y1 (inclusive, from the top).
void workerFill(const QxPixelJob& job, unsigned x0, unsigned y0, unsigned x1, unsigned y1,
                const double color[3]) {
    // The flip swaps the ends: the larger y becomes the top edge of the rectangle.
    const int top = job.imageHeight - 1 - static_cast<int>(y1);
    const int bottom = job.imageHeight - 1 - static_cast<int>(y0);
    job.image->fillRect(static_cast<int>(x0), top, static_cast<int>(x1), bottom,
                        pixelColorByte(color[0]), pixelColorByte(color[1]),
                        pixelColorByte(color[2]));
}

QxPixelSample workerLensSample(const QxPixelJob& job, double u, double v, int rawX, int rawY,
                               QxLensScratch& scratch) {
    const QxLensResult lens =
        integrateLens(blendCornerRays(job.cornerRays, u, v), job, rawX, rawY, scratch);
    QxPixelSample sample;
    std::copy(lens.color, lens.color + 3, sample.color);
    // A lens result carries no single material or normal, so those fields and the coverage keep
    // their values for a miss.
    sample.info = missPixelInfo();
    sample.info.alpha = lens.alpha;
    sample.info.depth = lens.depth;
    sample.info.secondDepth = lens.depth;
    return sample;
}

// What a first-pass task paints: the rows from its own down (pixels), or the
// rows above it (corners).
enum class LevelBlocks { none, below, above };

// A first-pass task's turn in the level order: waits for the task of the
// level above whose blocks hold its own, and marks it finished when it leaves
// (processed, cut short or skipped).
class LevelTurn {
public:
    LevelTurn(const QxRowTask& task, LevelBlocks blocks)
        : order(blocks == LevelBlocks::none ? nullptr : task.job->levelOrder),
          row(task.y - task.job->y0), block(task.blockHeight) {
        // A computeAll task has no coarser level to wait for, but it still reports itself finished
        // in the destructor.
        if (order == nullptr || task.computeAll)
            return;
        // The covering task's row: the one at or above (pixels), at or below
        // (corners) on the grid of the level above; none below the last row.
        const unsigned above = task.previousBlockHeight;
        // Waiting matters because a coarse block painted late would cover finer ones. For row 6
        // under blocks of height 4, the pixel pass waits for row 4 (6 / 4 * 4) and the corner pass
        // for row 8 (9 / 4 * 4).
        const unsigned covering =
            blocks == LevelBlocks::below ? row / above * above : (row + above - 1) / above * above;
        if (covering <= task.job->y1 - task.job->y0)
            order->awaitFinished(covering, above);
    }
    // Runs on every way out of a task, including a stop; without it, workers waiting for this row
    // would never be released.
    ~LevelTurn() {
        if (order != nullptr)
            order->finish(row, block);
    }
    LevelTurn(const LevelTurn&) = delete;
    LevelTurn& operator=(const LevelTurn&) = delete;

private:
    QxRowLevelOrder* order;
    unsigned row;
    unsigned block;
};

// The loop every worker runs; row(task, scratch) processes one task and
// answers the last finished row to report.
template <class Row>
int workerLoop(QxRenderQueue& queue, LevelBlocks blocks, Row&& row) {
    std::optional<QxLensScratch> scratch;
    for (;;) {
        std::unique_ptr<QxRowTask> task(queue.pop());
        // A task without a job is the signal to end, and it is the only way out of the loop.
        if (task->job == nullptr)
            return 0;
        const QxPixelJob& job = *task->job;
        const LevelTurn turn(*task, blocks);
        // After a stop, tasks are still popped and dropped, so the queue drains until the end
        // signal arrives.
        if (job.state->isStopRequested())
            continue;
        // The lens buffers are built at the first task that needs them and then reused. A non-null
        // scratch is what sends the row functions down the lens path.
        if (job.settings.depthOfField && !scratch)
            scratch.emplace(job.lensSampleCount);
        const int finished = row(*task, scratch ? &*scratch : nullptr);
        job.state->passPauseGate();
        if (job.lastFinishedRow != nullptr)
            job.lastFinishedRow->store(finished, std::memory_order_relaxed);
    }
}

void workerCountPixel(const QxPixelJob& job) {
    if (job.pixelsDone != nullptr)
        job.pixelsDone->fetch_add(1, std::memory_order_relaxed);
}

int pixelRow(const QxRowTask& task, QxLensScratch* scratch) {
    const QxPixelJob& job = *task.job;
    const unsigned y = task.y;
    for (unsigned x = job.x0; x <= job.x1; x += task.blockWidth) {
        if (workerSkips(task, x))
            continue;
        workerCountPixel(job);
        QxPixelSample sample;
        if (scratch == nullptr) {
            const double vx = job.offsetX + ((x + 0.4) / job.imageWidth) * job.spanX;
            const double vy = job.offsetY + ((y + 0.55) / job.imageHeight) * job.spanY;
            sample = traceImageSample(job, vx, vy, x + 0.4, y + 0.55);
        } else {
            // The lens path wants fractions of the viewport, hence the division by its width,
            // whereas traceImageSample takes viewport positions as they are.
            const double u =
                (job.offsetX + ((x + 0.5) / job.imageWidth) * job.spanX) / job.viewportWidth;
            const double v =
                (job.offsetY + ((y + 0.5) / job.imageHeight) * job.spanY) / job.viewportHeight;
            sample = workerLensSample(job, u, v, static_cast<int>(x), static_cast<int>(y),
                                      *scratch);
        }
        // A sample that ends after a stop request is thrown away, neither painted nor recorded.
        if (job.state->isStopRequested())
            break;
        // The pause gate is passed before the lock is taken, so a paused worker does not hold up
        // others that need the image.
        job.state->passPauseGate();
        const WorkerWriteLock write(job);
        // Blocks are clipped at the region's edge: x = 8 with width 4 and x1 = 9 fills columns 8
        // to min(12, 10) - 1 = 9. Only the block's own pixel gets a record.
        workerFill(job, x, y, std::min(x + task.blockWidth, job.x1 + 1) - 1,
                   std::min(y + task.blockHeight, job.y1 + 1) - 1, sample.color);
        job.records[workerRecordIndex(job, x, y)] = sample.info;
        if (job.x1 - x < task.blockWidth)
            break; // the next column would wrap round
    }
    return static_cast<int>(y + task.blockHeight);
}

int cornerRow(const QxRowTask& task, QxLensScratch* scratch) {
    const QxPixelJob& job = *task.job;
    const unsigned y = task.y;
    for (unsigned x = job.x0; x <= job.x1; x += task.blockWidth) {
        if (workerSkips(task, x))
            continue;
        workerCountPixel(job);
        QxPixelSample sample;
        if (scratch == nullptr) {
            // The shifts of -0.1 and 0.05 must stay equal to those in refineRow, which assumes
            // that the stored corners were traced at exactly these positions.
            const double vx = job.offsetX + (static_cast<double>(x) / job.imageWidth) * job.spanX - 0.1;
            const double vy =
                job.offsetY + (static_cast<double>(y) / job.imageHeight) * job.spanY + 0.05;
            sample = traceImageSample(job, vx, vy, x, y);
        } else {
            const double u =
                (job.offsetX + (static_cast<double>(x) / job.imageWidth) * job.spanX) /
                job.viewportWidth;
            const double v =
                (job.offsetY + (static_cast<double>(y) / job.imageHeight) * job.spanY) /
                job.viewportHeight;
            sample = workerLensSample(job, u, v, static_cast<int>(x), static_cast<int>(y),
                                      *scratch);
        }
        if (job.state->isStopRequested())
            break;
        job.state->passPauseGate();
        const WorkerWriteLock write(job);
        job.cornerImage->setPixel(static_cast<int>(x), job.imageHeight - static_cast<int>(y),
                                  pixelColorByte(sample.color[0]), pixelColorByte(sample.color[1]),
                                  pixelColorByte(sample.color[2]));
        job.cornerRecords[workerCornerIndex(job, x, y)] = sample.info;
        // A corner paints the block that ends just before it, columns x - blockWidth to x - 1 and
        // likewise for rows. The first row and column have no such block, and the unsigned
        // subtraction could wrap there.
        if (y != job.y0 && x != job.x0)
            workerFill(job, x - task.blockWidth, y - task.blockHeight, x - 1, y - 1, sample.color);
        if (job.x1 - x < task.blockWidth)
            break;
    }
    return static_cast<int>(y + task.blockHeight);
}

// One worker's second-pass state: its grid and material tally.
struct RefineWorkerState {
    explicit RefineWorkerState(int n) : grid(n) {}
    QxSampleGrid grid;
    QxMaterialTally tally;
};

QxPixelSample refineCornerSample(const QxPixelJob& job, unsigned x, unsigned y) {
    QxPixelSample sample;
    std::uint8_t r = 0, g = 0, b = 0;
    job.cornerImage->getPixel(static_cast<int>(x), job.imageHeight - static_cast<int>(y), r, g, b);
    // The factor is 1/256, the inverse of pixelColorByte, so 128 comes back as 0.5. Anything at or
    // above full intensity returns as 255/256, which means that contrast beyond white is lost to
    // the refinement.
    sample.color[0] = r * 0.00390625;
    sample.color[1] = g * 0.00390625;
    sample.color[2] = b * 0.00390625;
    sample.info = job.cornerRecords[workerCornerIndex(job, x, y)];
    return sample;
}

void refineRow(const QxRowTask& task, QxLensScratch* scratch, RefineWorkerState& state) {
    const QxPixelJob& job = *task.job;
    const unsigned y = task.y;
    QxSampleGrid& grid = state.grid;
    const int n = grid.size();
    // Samples are carried over from a pixel to its right neighbour only, so nothing from an
    // earlier row may remain.
    grid.clear();
    // x and y name the lower right corner of pixel (x - 1, y - 1), so both start one past the
    // region's first corner; y must be at least 1.
    for (unsigned x = job.x0 + 1; x <= job.x1; ++x) {
        const QxPixelSample corners[4] = {
            refineCornerSample(job, x - 1, y - 1), refineCornerSample(job, x, y - 1),
            refineCornerSample(job, x - 1, y), refineCornerSample(job, x, y)};
        if (job.state->isStopRequested())
            return;
        job.state->passPauseGate();
        double color[3] = {0.0, 0.0, 0.0};
        QxPixelInfo record = missPixelInfo();
        if (scratch == nullptr) {
            grid.at(0, 0) = corners[0];
            grid.at(n - 1, 0) = corners[1];
            grid.at(0, n - 1) = corners[2];
            grid.at(n - 1, n - 1) = corners[3];
            grid.setComputed(0, 0, true);
            grid.setComputed(n - 1, 0, true);
            grid.setComputed(0, n - 1, true);
            grid.setComputed(n - 1, n - 1, true);
            QxPixelCell cell;
            // A grid of n points per side spans n - 1 steps, which has to be a power of two: 5
            // points allow sizes 4, 2 and 1.
            cell.s = n - 1;
            const unsigned cx[4] = {x - 1, x, x - 1, x};
            const unsigned cy[4] = {y - 1, y - 1, y, y};
            for (int k = 0; k < 4; ++k) {
                cell.vx[k] =
                    job.offsetX + (static_cast<double>(cx[k]) / job.imageWidth) * job.spanX - 0.1;
                cell.vy[k] =
                    job.offsetY + (static_cast<double>(cy[k]) / job.imageHeight) * job.spanY + 0.05;
            }
            cell.xLo = x - 1.0;
            cell.xHi = x;
            cell.yLo = y - 1.0;
            cell.yHi = y;
            state.tally.clear();
            // The starting weight of 0.25 makes a fully covered pixel's tally add up to 1. This
            // call sets alpha and second depth, and writeDominant then supplies the remaining
            // fields from the filled tally.
            refinePixelCell(grid, cell, job, job.settings.antialiasingThreshold, 0.25f, state.tally,
                            color, record);
            state.tally.writeDominant(record, job.settings.toonRendering
                                                  ? job.settings.toonMaterials
                                                  : nullptr);
        } else {
            QxLensSample lens[4];
            const unsigned cx[4] = {x - 1, x, x - 1, x};
            const unsigned cy[4] = {y - 1, y - 1, y, y};
            for (int k = 0; k < 4; ++k) {
                std::copy(corners[k].color, corners[k].color + 3, lens[k].color);
                lens[k].alpha = corners[k].info.alpha;
                lens[k].depth = corners[k].info.depth;
                const double u =
                    (job.offsetX + (static_cast<double>(cx[k]) / job.imageWidth) * job.spanX) /
                    job.viewportWidth;
                const double v =
                    (job.offsetY + (static_cast<double>(cy[k]) / job.imageHeight) * job.spanY) /
                    job.viewportHeight;
                lens[k].ray = blendCornerRays(job.cornerRays, u, v);
            }
            const QxLensResult result = refineLensPixelCell(
                lens, 0, job, x - 1.0, x, y - 1.0, y, job.settings.depthOfFieldThreshold,
                job.settings.refinementDepth, *scratch);
            std::copy(result.color, result.color + 3, color);
            // Material, coverage and normal stay as for a miss, since the lens path fills no
            // tally.
            record.alpha = result.alpha;
            record.depth = result.depth;
            record.secondDepth = result.depth;
        }
        workerCountPixel(job);
        const WorkerWriteLock write(job);
        workerFill(job, x - 1, y - 1, x - 1, y - 1, color);
        job.records[workerRecordIndex(job, x - 1, y - 1)] = record;
        // The right edge becomes the next pixel's left edge, so samples traced there are reused.
        // This must follow the refinement, which still needs the current layout.
        if (scratch == nullptr)
            grid.carryRightEdge();
    }
}

} // namespace

int pixelWorkerProc(QxRenderQueue& queue) {
    // A pixel task paints from its own row onwards, so it waits for the coarser row at or before
    // it.
    return workerLoop(queue, LevelBlocks::below, pixelRow);
}

int cornerWorkerProc(QxRenderQueue& queue) {
    // A corner task paints the rows before its own, so it waits for the coarser row at or after
    // it.
    return workerLoop(queue, LevelBlocks::above, cornerRow);
}

int refineWorkerProc(QxRenderQueue& queue) {
    std::unique_ptr<RefineWorkerState> state;
    auto row = [&state](const QxRowTask& task, QxLensScratch* scratch) {
        // The grid size is known only from a job's settings, so the state is created with the
        // first row processed and kept for later ones.
        if (!state)
            state = std::make_unique<RefineWorkerState>(task.job->settings.sampleCount);
        refineRow(task, scratch, *state);
        return static_cast<int>(task.y);
    };
    // Refined pixels do not overlap, so rows need no level order. They do read the corner image
    // and records, which the first pass must have filled.
    return workerLoop(queue, LevelBlocks::none, row);
}

// Derives pixel records from stored corners without tracing. Right and bottom are exclusive for
// pixels, but corners are read up to and including them; an empty range does nothing.
void buildCornerPixelRecords(const QxPixelJob& job, int left, int top, int right, int bottom) {
    QxMaterialTally tally;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const auto ux = static_cast<unsigned>(x);
            const auto uy = static_cast<unsigned>(y);
            const QxPixelInfo* const corners[4] = {
                &job.cornerRecords[workerCornerIndex(job, ux, uy)],
                &job.cornerRecords[workerCornerIndex(job, ux + 1, uy)],
                &job.cornerRecords[workerCornerIndex(job, ux, uy + 1)],
                &job.cornerRecords[workerCornerIndex(job, ux + 1, uy + 1)]};
            job.records[workerRecordIndex(job, ux, uy)] = makeCornerPixelInfo(corners, tally);
        }
    }
}
