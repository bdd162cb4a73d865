#pragma once
// A thread with a stack of a chosen size. std::thread takes the system's
// default (often 8 MB); the loader thread runs recursive parsers (TinyXML
// nests a few hundred bytes of stack per element level, more in sanitizer
// builds) whose deepest accepted input needs more. The size is reserved
// address space, committed only as the stack grows.
// Every other thread of the program keeps the system's default stack: the
// geometry they run is iterative or bounded in depth by its input.

#include <cstddef>
#include <functional>
#include <memory>

class QxLargeStackThread {
public:
    // The loader thread's stack.
    static constexpr std::size_t loaderStackBytes = std::size_t{64} << 20;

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
