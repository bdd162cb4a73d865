#pragma once
// The bounded first-in first-out queue that carries row tasks from the render
// procedure to the pixel workers. A ring of `capacity` slots (0 counts as 1):
// push waits while every slot is taken, pop waits while none is. The queue
// stores task addresses only; whoever pops a task owns it, and tasks still in
// the queue when it is destroyed are not freed.
//
// Inside it is a lock-free ring with a turn number per slot. Every push and
// pop first draws a ticket (one atomic increment of its own counter); ticket
// t uses slot t mod capacity on lap t / capacity. A slot's turn says whose go
// it is on that lap: 2·lap for the producer, 2·lap + 1 for the consumer, and
// the consumer hands the slot on by setting 2·(lap + 1). So producers meet
// only on the push counter, consumers only on the pop counter, and a producer
// and a consumer meet only in the one slot they pass a task through.
//
// Waiting for a turn: spin briefly, then sleep on the turn word with
// std::atomic::wait (a futex). To skip the wake-up system call when nobody
// sleeps, each slot counts its sleepers:
//   sleeper:   sleepers += 1 (seq_cst); while turn (seq_cst) != mine: wait(turn);
//              sleepers -= 1
//   publisher: turn = next (seq_cst); if sleepers (seq_cst) != 0: notify_all
// All four accesses are sequentially consistent, so in their single order
// either the sleeper's load of turn follows the publisher's store (it sees
// the new turn and never sleeps) or the publisher's load of the count follows
// the sleeper's increment (it wakes). A wake between the sleeper's load and
// its wait is not lost either: the futex sleeps only while the word still
// holds the value the sleeper read. Several sleepers may wait on one slot
// for different laps, hence notify_all; a sleeper woken for another lap's
// turn sleeps again.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

struct QxRowTask;

class QxRenderQueue {
public:
    explicit QxRenderQueue(std::size_t capacity);
    virtual ~QxRenderQueue() = default;
    QxRenderQueue(const QxRenderQueue&) = delete;
    QxRenderQueue& operator=(const QxRenderQueue&) = delete;

    // Waits without time limit for a free slot, then stores the task.
    void push(QxRowTask* task);
    // Waits without time limit for a task, then takes the oldest one.
    QxRowTask* pop();

    std::size_t getCapacity() const noexcept { return capacity; }

private:
    // One cache line per slot: neighbouring slots are handed over by
    // different threads at the same time.
    struct alignas(64) Slot {
        // Equality is all that is ever asked of a turn, so it may wrap.
        std::atomic<std::uint32_t> turn{0};
        std::atomic<std::uint32_t> sleepers{0};
        QxRowTask* task = nullptr;
    };

    static void awaitTurn(Slot& slot, std::uint32_t turn) noexcept;
    static void passTurn(Slot& slot, std::uint32_t turn) noexcept;

    std::size_t capacity;
    std::unique_ptr<Slot[]> slots;
    alignas(64) std::atomic<std::uint64_t> pushTickets{0};
    alignas(64) std::atomic<std::uint64_t> popTickets{0};
};
