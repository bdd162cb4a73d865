#pragma once
// Per-thread scratch for the tracer. A lease takes the calling thread's next
// free object of type T (made on the first use at that nesting depth, then
// kept for the life of the thread) and gives it back when it ends; leases end
// in the reverse order of their start, as stack values do. Recursive rays
// therefore reuse the same objects and allocate nothing once a thread is warm.
// The object keeps its old contents: the holder clears it.

#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class QxScratchLease {
public:
    QxScratchLease() {
        Stack& s = stack();
        if (s.depth == s.items.size()) {
            s.items.push_back(std::make_unique<T>());
        }
        item = s.items[s.depth++].get();
    }
    ~QxScratchLease() { --stack().depth; }
    QxScratchLease(const QxScratchLease&) = delete;
    QxScratchLease& operator=(const QxScratchLease&) = delete;

    T& operator*() const { return *item; }
    T* operator->() const { return item; }

private:
    struct Stack {
        std::vector<std::unique_ptr<T>> items;
        std::size_t depth = 0;
    };
    static Stack& stack() {
        thread_local Stack s;
        return s;
    }

    T* item;
};
