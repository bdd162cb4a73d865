#pragma once
// The bounded first-in first-out queue that carries row tasks from the render
// procedure to the pixel workers. A ring of `capacity` slots (0 counts as 1):
// push waits while every slot is taken, pop waits while none is. The queue
// stores task addresses only; whoever pops a task owns it, and tasks still in
// the queue when it is destroyed are not freed.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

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

    std::size_t getCapacity() const noexcept { return slots.size(); }

private:
    std::vector<QxRowTask*> slots;
    std::size_t writeIndex = 0;
    std::size_t readIndex = 0;
    std::size_t filled = 0;
    std::mutex lock;
    std::condition_variable slotFreed;
    std::condition_variable itemAdded;
};
