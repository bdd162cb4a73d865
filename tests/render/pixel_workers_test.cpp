// The pixel workers on an empty scene (every sample is a miss of the
// background colour, or of the background image where it lies): the block
// painting of the first pass, the corner pass's first row and column, the
// records, the drain after a stop, the second pass's rows and the order of
// overlapping levels on two workers.

#include "geometry/QxImageBuffer.h"
#include "render/engine/QxBackgroundImageMap.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelSample.h"
#include "render/engine/QxPixelWorkers.h"
#include "render/engine/QxRenderQueue.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRowLevelOrder.h"
#include "render/engine/QxPixelInfo.h"
#include "tests/render/render_run_support.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int workersTestSide = 8;

class PixelWorkersTest : public ::testing::Test {
protected:
    // Sets up a job whose every sample gives red 0.5, byte 128, while the images start at 7 and 9,
    // so a test can tell painted pixels from untouched ones. The job only points at the fixture's
    // members.
    PixelWorkersTest() {
        scene.computeBounds({});
        scene.build(renderSceneTestPlainCamera(workersTestSide, workersTestSide), true);
        scene.backgroundColor[0] = 0.5f;
        image.fillRect(0, 0, workersTestSide - 1, workersTestSide - 1, 7, 7, 7);
        // Eight pixels in a row have nine corners, so the corner image and its records are one
        // larger each way. The limits of fillRect are inclusive, hence 8 here and 7 above.
        cornerImage.fillRect(0, 0, workersTestSide, workersTestSide, 9, 9, 9);
        job.state = &state;
        job.image = &image;
        job.records = records.data();
        job.imageWidth = workersTestSide;
        job.imageHeight = workersTestSide;
        job.pixelsDone = &pixelsDone;
        job.lastFinishedRow = &lastRow;
        job.viewportWidth = workersTestSide;
        job.viewportHeight = workersTestSide;
        job.spanX = workersTestSide;
        job.spanY = workersTestSide;
        job.scene = &scene;
        job.cornerImage = &cornerImage;
        job.cornerRecords = cornerRecords.data();
        // The job's limits are inclusive too. Tests of the corner worker raise them to 8 to take
        // in the last corner row and column.
        job.x1 = workersTestSide - 1;
        job.y1 = workersTestSide - 1;
    }

    // Runs `worker` on one thread over the tasks, then an end task.
    void runTasks(int (*worker)(QxRenderQueue&), const std::vector<QxRowTask>& tasks) {
        // The queue has room for every task and the end task. Each task is pushed as its own heap
        // copy that this helper does not keep. Since the thread is joined before returning, a test
        // may read images and counters without locking, and may hand the job pointers to its own
        // locals.
        QxRenderQueue queue(tasks.size() + 1);
        std::thread thread([&] { worker(queue); });
        for (const QxRowTask& task : tasks)
            queue.push(new QxRowTask(task));
        queue.push(new QxRowTask{});
        thread.join();
    }

    // Tests count rows from the top while the buffer's row 0 is the bottom one, so row 0 here
    // reads buffer row 7. The records are flipped the same way: record(2, 0) is element 7 * 8 + 2
    // = 58.
    int red(int x, int yFromTop) const {
        std::uint8_t r = 0, g = 0, b = 0;
        image.getPixel(x, workersTestSide - 1 - yFromTop, r, g, b);
        return r;
    }
    const QxPixelInfo& record(int x, int yFromTop) const {
        return records[static_cast<std::size_t>((workersTestSide - 1 - yFromTop) * workersTestSide + x)];
    }

    QxRenderScene scene;
    RunTestState state;
    QxImageBuffer image{workersTestSide, workersTestSide};
    QxImageBuffer cornerImage{workersTestSide + 1, workersTestSide + 1};
    std::vector<QxPixelInfo> records =
        std::vector<QxPixelInfo>(workersTestSide * workersTestSide);
    std::vector<QxPixelInfo> cornerRecords =
        std::vector<QxPixelInfo>((workersTestSide + 1) * (workersTestSide + 1));
    std::atomic<std::int64_t> pixelsDone{0};
    std::atomic<int> lastRow{0};
    QxPixelJob job;
};

TEST_F(PixelWorkersTest, AFirstLevelTaskPaintsBlocksAndWritesTheFirstPixelsRecord) {
    // Row 0 in steps of 4 samples columns 0 and 4 only, so two pixels count as done although each
    // fills a 4 by 4 block. The last finished row becomes 0 + 4.
    runTasks(pixelWorkerProc, {QxRowTask{&job, 0, 4, 4, 8, 8, true}});
    EXPECT_EQ(pixelsDone.load(), 2);
    EXPECT_EQ(lastRow.load(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < workersTestSide; ++x)
            EXPECT_EQ(red(x, y), 128) << x << ' ' << y;
    }
    EXPECT_EQ(red(0, 4), 7);
    // A written miss has depth -1, while the fixture's records start at zero, so a depth of 0
    // below means that nothing was written there.
    EXPECT_EQ(record(0, 0).depth, -1.0f);
    EXPECT_EQ(record(4, 0).depth, -1.0f);
    EXPECT_EQ(record(1, 0).depth, 0.0f) << "only a block's first pixel gets the record";
}

TEST_F(PixelWorkersTest, ALaterLevelSkipsTheGridPointsOfThePreviousOne) {
    runTasks(pixelWorkerProc, {QxRowTask{&job, 0, 2, 2, 4, 4, false},
                               QxRowTask{&job, 2, 2, 2, 4, 4, false}});
    // Row 0 skips columns 0 and 4; row 2 is not on the previous grid.
    EXPECT_EQ(pixelsDone.load(), 2 + 4);
    // The level of step 4 was never run here, so the skipped point keeps its fill value. In a
    // whole run that level has painted it already, and sampling it again would be wasted work.
    EXPECT_EQ(red(0, 0), 7);
    EXPECT_EQ(red(2, 0), 128);
}

TEST_F(PixelWorkersTest, TheFirstCornerRowAndColumnWriteOnlyCorners) {
    job.x1 = workersTestSide;
    job.y1 = workersTestSide;
    runTasks(cornerWorkerProc, {QxRowTask{&job, 0, 1, 1, 1, 1, true}});
    EXPECT_EQ(pixelsDone.load(), workersTestSide + 1);
    for (int x = 0; x < workersTestSide; ++x)
        EXPECT_EQ(red(x, 0), 7);
    std::uint8_t r = 0, g = 0, b = 0;
    cornerImage.getPixel(3, workersTestSide, r, g, b);
    EXPECT_EQ(r, 128);
    // A corner at (x, 1) completes the pixel at (x - 1, 0): corner 1 paints pixel 0 and corner 8
    // paints pixel 7. Pixel row 1 has to wait for corner row 2.
    runTasks(cornerWorkerProc, {QxRowTask{&job, 1, 1, 1, 1, 1, true}});
    // Row 1's corners paint the pixels up and left of them, except column 0.
    EXPECT_EQ(red(0, 0), 128);
    EXPECT_EQ(red(workersTestSide - 1, 0), 128);
    EXPECT_EQ(red(0, 1), 7);
}

TEST_F(PixelWorkersTest, TasksAfterAStopAreDrainedWithoutWork) {
    // The stop is set before the worker starts. It must still take both tasks to reach the end
    // task, or the join in runTasks would not return.
    state.stop = true;
    runTasks(pixelWorkerProc, {QxRowTask{&job, 0, 1, 1, 1, 1, true},
                               QxRowTask{&job, 1, 1, 1, 1, 1, true}});
    EXPECT_EQ(pixelsDone.load(), 0);
    EXPECT_EQ(red(0, 0), 7);
}

TEST_F(PixelWorkersTest, TheBackgroundImageReplacesAMissOnlyInsideItsPlacement) {
    QxImageBuffer background(1, 1);
    background.setPixel(0, 0, 255, 255, 255);
    job.hasBackgroundImage = true;
    job.backgroundImage.image = &background;
    // The single white texel spans x from 0 to 4, so column 3 is the last one inside it and column
    // 4 falls back to the scene's colour, byte 128.
    job.backgroundImage.scaleX = 4.0; // the left half
    job.backgroundImage.scaleY = 8.0;
    runTasks(pixelWorkerProc, {QxRowTask{&job, 0, 1, 1, 1, 1, true}});
    EXPECT_EQ(red(0, 0), 255);
    EXPECT_EQ(red(3, 0), 255);
    EXPECT_EQ(red(4, 0), 128);
}

TEST_F(PixelWorkersTest, TheSecondPassOfAOnePixelHighRectangleIsOneTaskBelowIt) {
    job.x1 = workersTestSide;
    // One row of pixels needs corner rows 0 and 1, and both must be finished before the records
    // are built, since each record is made from four corners.
    job.y1 = 1;
    job.settings.sampleCount = 3;
    runTasks(cornerWorkerProc, {QxRowTask{&job, 0, 1, 1, 1, 1, true},
                                QxRowTask{&job, 1, 1, 1, 1, 1, true}});
    buildCornerPixelRecords(job, 0, 0, workersTestSide, 1);
    EXPECT_EQ(record(2, 0).depth, -1.0f);
    EXPECT_EQ(record(2, 0).secondDepth, -1.0f);
    // The corner pass has already painted row 0 with 128. Refilling the image and clearing the
    // counter makes sure that what is checked below comes from the second pass alone.
    image.fillRect(0, 0, workersTestSide - 1, workersTestSide - 1, 7, 7, 7);
    pixelsDone = 0;
    // As with corners, the task's row is the lower edge of the pixels it handles: row 1 stands for
    // pixel row 0.
    runTasks(refineWorkerProc, {QxRowTask{&job, 1}});
    EXPECT_EQ(pixelsDone.load(), workersTestSide);
    EXPECT_EQ(lastRow.load(), 1);
    // Corner bytes 128 are 0.5 again: every pixel of row 0, no other row.
    for (int x = 0; x < workersTestSide; ++x)
        EXPECT_EQ(red(x, 0), 128);
    EXPECT_EQ(red(0, 1), 7);
}

TEST_F(PixelWorkersTest, AOnePixelRectangleWithoutAntialiasingTakesOneSampleAtItsOffsets) {
    // Four texels of distinct red whose borders lie between the pixel's centre
    // (2.5, 3.5) and the sample position (2.4, 3.55): the colour tells where
    // the one sample was taken.
    QxImageBuffer background(2, 2);
    background.setPixel(0, 0, 10, 0, 0);
    background.setPixel(1, 0, 60, 0, 0);
    background.setPixel(0, 1, 110, 0, 0);
    background.setPixel(1, 1, 160, 0, 0);
    job.hasBackgroundImage = true;
    job.backgroundImage.image = &background;
    // The image spans 1.45 to 3.45 in x and 2.52 to 4.52 in y with texels one unit wide, so the
    // borders lie at 2.45, between 2.4 and 2.5, and at 3.52, between 3.5 and 3.55.
    job.backgroundImage.offsetX = 2.45 - 1.0;
    job.backgroundImage.offsetY = 3.52 - 1.0;
    job.backgroundImage.scaleX = 2.0;
    job.backgroundImage.scaleY = 2.0;
    job.x0 = job.x1 = 2;
    job.y0 = job.y1 = 3;
    double atSample[3] = {0, 0, 0};
    double atCentre[3] = {0, 0, 0};
    double besideX[3] = {0, 0, 0};
    double besideY[3] = {0, 0, 0};
    ASSERT_TRUE(sampleBackgroundImage(job.backgroundImage, 2.4, 3.55, atSample));
    ASSERT_TRUE(sampleBackgroundImage(job.backgroundImage, 2.5, 3.5, atCentre));
    ASSERT_TRUE(sampleBackgroundImage(job.backgroundImage, 2.5, 3.55, besideX));
    ASSERT_TRUE(sampleBackgroundImage(job.backgroundImage, 2.4, 3.5, besideY));
    // If any of these colours were equal, the check of the painted pixel could pass with an offset
    // ignored on one axis or both, so the test stops here.
    ASSERT_NE(atSample[0], atCentre[0]);
    ASSERT_NE(atSample[0], besideX[0]);
    ASSERT_NE(atSample[0], besideY[0]);

    runTasks(pixelWorkerProc, {QxRowTask{&job, 3, 1, 1, 1, 1, true}});
    EXPECT_EQ(pixelsDone.load(), 1);
    EXPECT_EQ(red(2, 3), pixelColorByte(atSample[0]));
    for (int y = 0; y < workersTestSide; ++y) {
        for (int x = 0; x < workersTestSide; ++x) {
            if (x != 2 || y != 3) {
                EXPECT_EQ(red(x, y), 7) << x << ' ' << y;
            }
        }
    }
}

// Set on the worker that the pause gate holds.
thread_local bool heldAtGate = false;

// Holds the marked worker at every pass of the gate until the other worker
// has ended or sleeps waiting for the level order.
class HoldingState : public RunTestState {
public:
    // Returns at once on a thread that is not marked. The sleeper test is what prevents a
    // deadlock: a fine worker waiting for the coarse task cannot end until the held worker goes
    // on.
    void passPauseGate() override {
        while (heldAtGate && !otherEnded.load() && order->getSleepers() == 0)
            std::this_thread::yield();
    }
    std::atomic<bool> otherEnded{false};
    // Not owned. It must be set before a marked worker starts, because the gate reads through it.
    const QxRowLevelOrder* order = nullptr;
};

struct LevelOverlapCase {
    const char* name;
    int (*worker)(QxRenderQueue&);
    bool corners;
    QxRowTask coarse;
    QxRowTask fine;
};

TEST_F(PixelWorkersTest, AFinerLevelIsPaintedAfterTheCoarseTaskCoveringItOnAnotherWorker) {
    // A background image of distinct texels: every sample has its own colour.
    QxImageBuffer background(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            background.setPixel(x, y, static_cast<std::uint8_t>(16 * y + x), 0, 0);
    }
    job.hasBackgroundImage = true;
    job.backgroundImage.image = &background;
    job.backgroundImage.scaleX = workersTestSide;
    job.backgroundImage.scaleY = workersTestSide;
    // Each fine task paints rows inside the coarse task's blocks.
    const LevelOverlapCase cases[] = {
        {"pixels", pixelWorkerProc, false, QxRowTask{&job, 0, 2, 2, 8, 8, true},
         QxRowTask{&job, 1, 1, 1, 2, 2, false}},
        {"corners", cornerWorkerProc, true, QxRowTask{&job, 2, 2, 2, 8, 8, true},
         QxRowTask{&job, 1, 1, 1, 2, 2, false}},
    };
    for (const LevelOverlapCase& c : cases) {
        job.x1 = job.y1 = c.corners ? workersTestSide : workersTestSide - 1;
        // One entry for each row the worker can touch: 8 for pixels, 9 for corners.
        const auto rows = static_cast<std::size_t>(job.y1 + 1);
        auto reds = [&] {
            std::vector<int> out;
            for (int y = 0; y < workersTestSide; ++y) {
                for (int x = 0; x < workersTestSide; ++x)
                    out.push_back(red(x, y));
            }
            return out;
        };
        auto paint = [&](const std::vector<QxRowTask>& tasks) {
            image.fillRect(0, 0, workersTestSide - 1, workersTestSide - 1, 7, 7, 7);
            runTasks(c.worker, tasks);
            return reds();
        };
        QxRowLevelOrder inOrder(rows);
        job.levelOrder = &inOrder;
        // A single worker taking the coarse task first gives the reference picture.
        const std::vector<int> expected = paint({c.coarse, c.fine});
        // The reversed run goes without a level order, as the fine task could otherwise wait for a
        // coarse one queued behind it on the same thread. Its picture must differ, or the
        // comparison at the end would prove nothing.
        job.levelOrder = nullptr;
        ASSERT_NE(paint({c.fine, c.coarse}), expected) << c.name << ": the overlap shows";

        // The coarse task on a worker held at the gate, the fine one on another.
        QxRowLevelOrder order(rows);
        job.levelOrder = &order;
        HoldingState holding;
        holding.order = &order;
        job.state = &holding;
        image.fillRect(0, 0, workersTestSide - 1, workersTestSide - 1, 7, 7, 7);
        // Separate queues fix which thread gets which task; with a shared one the unmarked thread
        // could take the coarse task.
        QxRenderQueue coarseQueue(2), fineQueue(2);
        coarseQueue.push(new QxRowTask(c.coarse));
        coarseQueue.push(new QxRowTask{});
        fineQueue.push(new QxRowTask(c.fine));
        fineQueue.push(new QxRowTask{});
        std::thread coarse([&] {
            // Set inside the thread, since the flag is thread-local and setting it in the test's
            // thread would not reach the worker.
            heldAtGate = true;
            c.worker(coarseQueue);
        });
        std::thread fine([&] {
            c.worker(fineQueue);
            // Frees the held worker when the fine task did not wait. The coarse blocks then land
            // on top of the fine pixels and the last comparison fails, instead of the test
            // hanging.
            holding.otherEnded = true;
        });
        coarse.join();
        fine.join();
        // The holding state and the order end with this round of the loop, so the job must stop
        // pointing at them.
        job.state = &state;
        job.levelOrder = nullptr;
        EXPECT_EQ(reds(), expected) << c.name;
    }
}

} // namespace
