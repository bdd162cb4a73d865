#include "render/engine/QxRenderQueue.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Tells the processor this is a spin-wait loop (frees the sibling hardware
// thread, avoids the memory-order flush when the loop ends).
inline void renderQueueSpinPause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield" ::: "memory");
#endif
}

// Polls before sleeping: long enough to catch a hand-over that is already on
// its way, short enough not to burn a core that a worker could use.
constexpr int renderQueueSpinCount = 64;

} // namespace

QxRenderQueue::QxRenderQueue(std::size_t capacity)
    : capacity(capacity == 0 ? 1 : capacity), slots(std::make_unique<Slot[]>(this->capacity)) {}

void QxRenderQueue::awaitTurn(Slot& slot, std::uint32_t turn) noexcept {
    for (int i = 0; i < renderQueueSpinCount; ++i) {
        if (slot.turn.load(std::memory_order_acquire) == turn)
            return;
        renderQueueSpinPause();
    }
    slot.sleepers.fetch_add(1, std::memory_order_seq_cst);
    for (std::uint32_t seen = slot.turn.load(std::memory_order_seq_cst); seen != turn;
         seen = slot.turn.load(std::memory_order_seq_cst))
        slot.turn.wait(seen, std::memory_order_seq_cst);
    slot.sleepers.fetch_sub(1, std::memory_order_relaxed);
}

void QxRenderQueue::passTurn(Slot& slot, std::uint32_t turn) noexcept {
    slot.turn.store(turn, std::memory_order_seq_cst);
    if (slot.sleepers.load(std::memory_order_seq_cst) != 0)
        slot.turn.notify_all();
}

void QxRenderQueue::push(QxRowTask* task) {
    const std::uint64_t ticket = pushTickets.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t lap = ticket / capacity;
    Slot& slot = slots[ticket - lap * capacity];
    const auto turn = static_cast<std::uint32_t>(2 * lap);
    awaitTurn(slot, turn);
    slot.task = task;
    passTurn(slot, turn + 1);
}

QxRowTask* QxRenderQueue::pop() {
    const std::uint64_t ticket = popTickets.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t lap = ticket / capacity;
    Slot& slot = slots[ticket - lap * capacity];
    const auto turn = static_cast<std::uint32_t>(2 * lap + 1);
    awaitTurn(slot, turn);
    QxRowTask* task = slot.task;
    passTurn(slot, turn + 1);
    return task;
}
