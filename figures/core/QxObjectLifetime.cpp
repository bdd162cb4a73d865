#include "figures/core/QxObjectLifetime.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace {

struct QxLifetimeMarks {
    std::mutex lock;
    std::unordered_set<const void*> marked;
    std::atomic<std::size_t> count{0};
    QxObjectDeletedHook hook = nullptr;
};

QxLifetimeMarks& lifetimeMarks() {
    // Never destroyed: static objects may still be deleted after exit starts.
    static auto* marks = new QxLifetimeMarks;
    return *marks;
}

} // namespace

void markObjectWatched(const void* object) {
    if (object == nullptr)
        return;
    QxLifetimeMarks& marks = lifetimeMarks();
    const std::lock_guard<std::mutex> guard(marks.lock);
    if (marks.marked.insert(object).second)
        marks.count.fetch_add(1, std::memory_order_release);
}

void notifyObjectDeleted(const void* object) noexcept {
    QxLifetimeMarks& marks = lifetimeMarks();
    if (marks.count.load(std::memory_order_acquire) == 0)
        return;
    const std::lock_guard<std::mutex> guard(marks.lock);
    if (marks.marked.erase(object) == 0)
        return;
    marks.count.fetch_sub(1, std::memory_order_release);
    // The hook runs under the lock: a second deletion of a marked object waits
    // until the first notice is through.
    if (marks.hook != nullptr)
        marks.hook(object);
}

void setObjectDeletedHook(QxObjectDeletedHook hook) {
    QxLifetimeMarks& marks = lifetimeMarks();
    const std::lock_guard<std::mutex> guard(marks.lock);
    marks.hook = hook;
}
