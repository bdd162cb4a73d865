#pragma once
// A full frame of a views' engine on its drawing thread, waited for (two
// minutes at most): the frame benchmarks' step.

#include "view/QxGLViewEngine.h"

#include <chrono>
#include <thread>

// False when the frame did not end in time.
inline bool drawFrameAndWait(QxGLViewEngine& engine) {
    const long before = engine.getFrameCount();
    engine.requestRedraw();
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < end) {
        if (engine.getFrameCount() > before && engine.isIdle())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}
