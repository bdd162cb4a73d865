#pragma once
// A thread with a stack of a chosen size. std::thread takes the system's
// default (often 8 MB, but whatever `ulimit -s` says); the loader thread runs
// recursive parsers (TinyXML nests a few hundred bytes of stack per element
// level, more in sanitizer builds) whose deepest accepted input must read
// whatever the user's limit. The size is reserved address space, committed
// only as the stack grows, but under an address-space limit the whole
// reservation must fit, so it is no larger than the measured need allows.
//
// The loader's figure, measured on the deepest files the readers accept (the
// nesting limits of the VRML and Collada readers), run with smaller and
// smaller stacks in the sanitizer Debug build, whose frames are the largest:
// VRML at its 1000 levels needs 1.2 to 1.4 MB, Collada at its 2000 levels
// under 512 KB (both under 512 KB in a Release build). 8 MB leaves more than
// five times the deepest need; the hostile-file tests read those files on a
// quarter of it.
//
// Every other thread of the program keeps the system's default stack: the
// geometry they run is iterative or bounded in depth by its input.

#include <cstddef>
#include <functional>
#include <memory>

class QxLargeStackThread {
public:
    // The loader thread's stack.
    static constexpr std::size_t loaderStackBytes = std::size_t{8} << 20;

    QxLargeStackThread() = default;
    // Starts `body` on a new thread; throws std::system_error when the
    // thread cannot be made.
    QxLargeStackThread(std::size_t stackBytes, std::function<void()> body);
    QxLargeStackThread(QxLargeStackThread&& other) noexcept;
    QxLargeStackThread& operator=(QxLargeStackThread&& other) noexcept;
    QxLargeStackThread(const QxLargeStackThread&) = delete;
    QxLargeStackThread& operator=(const QxLargeStackThread&) = delete;
    // Waits for a thread still joinable.
    ~QxLargeStackThread();

    bool joinable() const noexcept { return started_; }
    void join();

private:
    unsigned long handle_ = 0; // pthread_t
    bool started_ = false;
};
