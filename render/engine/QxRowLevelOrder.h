#pragma once
// The order of the first pixel pass's levels where their blocks overlap. A
// task of a later level paints blocks inside the blocks of the task one level
// up that covers its rows; the queue hands tasks out in order, but the two may
// run on different workers, and the coarse fill must not land over the finer
// pixels. So a task waits until the task of the level above covering its rows
// has finished (that one waited for its own in turn): every pixel is painted
// coarse to fine, as on one thread, and no two workers write one pixel.
//
// Per task row (row index from the pass's first row) it keeps the smallest
// block height whose task of that row has finished. Waiting: a sleeper count
// and the row's word, both sequentially consistent as in QxRenderQueue, so a
// finish makes the wake-up system call only while someone sleeps.

#include <atomic>
#include <cstddef>
#include <memory>

class QxRowLevelOrder {
public:
    // Room for `rows` task rows, none finished.
    explicit QxRowLevelOrder(std::size_t rows);
    QxRowLevelOrder(const QxRowLevelOrder&) = delete;
    QxRowLevelOrder& operator=(const QxRowLevelOrder&) = delete;

    // Waits until the task of block height `block` (or a smaller one) of the
    // row has finished.
    void awaitFinished(std::size_t row, unsigned block);
    // Marks the task of block height `block` of the row finished.
    void finish(std::size_t row, unsigned block);

    // Threads asleep in awaitFinished right now (for tests of the order).
    int getSleepers() const { return sleepers.load(std::memory_order_seq_cst); }

private:
    std::unique_ptr<std::atomic<unsigned>[]> finished;
    std::atomic<int> sleepers{0};
};
