/*
 * Blocks a task until its row's stored block height has fallen far enough; rows start at the
 * largest value, so none counts as finished.
 */
#include "render/engine/QxRowLevelOrder.h"

#include <limits>

QxRowLevelOrder::QxRowLevelOrder(std::size_t rows)
    : finished(std::make_unique<std::atomic<unsigned>[]>(rows)) {
    for (std::size_t i = 0; i < rows; ++i)
        finished[i].store(std::numeric_limits<unsigned>::max(), std::memory_order_relaxed);
}

void QxRowLevelOrder::awaitFinished(std::size_t row, unsigned block) {
    std::atomic<unsigned>& word = finished[row];
    if (word.load(std::memory_order_acquire) <= block)
        return;
    // Counting the sleeper before reading the word again means finish either sees the sleeper or
    // has already stored the height read here.
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    for (unsigned seen = word.load(std::memory_order_seq_cst); seen > block;
         seen = word.load(std::memory_order_seq_cst))
        word.wait(seen, std::memory_order_seq_cst);
    sleepers.fetch_sub(1, std::memory_order_relaxed);
}

void QxRowLevelOrder::finish(std::size_t row, unsigned block) {
    std::atomic<unsigned>& word = finished[row];
    word.store(block, std::memory_order_seq_cst);
    if (sleepers.load(std::memory_order_seq_cst) != 0)
        word.notify_all();
}
