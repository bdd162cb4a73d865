#include "render/engine/QxRenderQueue.h"

QxRenderQueue::QxRenderQueue(std::size_t capacity) : slots(capacity == 0 ? 1 : capacity, nullptr) {}

void QxRenderQueue::push(QxRowTask* task) {
    {
        std::unique_lock guard(lock);
        slotFreed.wait(guard, [this] { return filled < slots.size(); });
        slots[writeIndex] = task;
        writeIndex = writeIndex + 1 == slots.size() ? 0 : writeIndex + 1;
        ++filled;
    }
    itemAdded.notify_one();
}

QxRowTask* QxRenderQueue::pop() {
    QxRowTask* task = nullptr;
    {
        std::unique_lock guard(lock);
        itemAdded.wait(guard, [this] { return filled > 0; });
        task = slots[readIndex];
        readIndex = readIndex + 1 == slots.size() ? 0 : readIndex + 1;
        --filled;
    }
    slotFreed.notify_one();
    return task;
}
