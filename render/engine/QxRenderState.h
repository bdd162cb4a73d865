#pragma once
// What the render engine's worker threads read of the render window while a
// render runs: the stop request, the pause gate, the pre-pass flag with its
// progress counters and the progress pane's text. The render window
// implements it; tests use a fake. Qt-free.

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

class QxRenderState {
public:
    virtual ~QxRenderState() = default;

    // Workers leave their loops at the next item once a stop is requested.
    virtual bool isStopRequested() const = 0;
    // Asks the render to end as after the user's stop (a worker that runs
    // out of memory, maps that cannot be had).
    virtual void requestStop() = 0;
    // The same stop when the machine ran out (`message` names what: memory or
    // threads); the window says it when the render has ended.
    virtual void stopForShortage(const char16_t* message) {
        (void)message;
        requestStop();
    }
    // A worker's failure stops the render: saying which ran out when it was
    // memory or a thread, as after the user's stop otherwise.
    void stopForFailure(const std::exception_ptr& failure);
    // Enters and leaves the pause gate: blocks while the render is paused.
    virtual void passPauseGate() = 0;
    // Set while the photon pre-pass runs.
    virtual void setPrePass(bool running) = 0;
    // The progress pane's text.
    virtual void setProgressText(const std::u16string& text) = 0;

    // Pre-pass progress: the workers add to `done` without a lock; the
    // progress display only reads.
    void startPrePassProgress(std::int64_t total) {
        prePassDone.store(0, std::memory_order_relaxed);
        prePassTotal.store(total, std::memory_order_relaxed);
    }
    void addPrePassDone(std::int64_t count) {
        prePassDone.fetch_add(count, std::memory_order_relaxed);
    }
    std::atomic<std::int64_t> prePassDone{0};
    std::atomic<std::int64_t> prePassTotal{0};

protected:
    QxRenderState() = default;
};
