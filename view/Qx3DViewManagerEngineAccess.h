#pragma once
// The view manager's reach into an engine's GL-thread services: running a job
// with the engine's context current and forgetting the bound texture. Both are
// the engine's protected members; the member pointers are formed in a derived
// scope, which is the language's sanctioned way to name them.
#include "view/QxGLViewEngine.h"

#include <functional>

class QxGLViewEngineAccess : public QxGLViewEngine {
public:
    // Runs job on the engine's drawing thread with its context current; false
    // when the engine has no usable context.
    static bool runWithContext(QxGLViewEngine& engine, const std::function<void()>& job) {
        constexpr auto run = &QxGLViewEngineAccess::runOnDrawingThread;
        return (engine.*run)(job);
    }
    // With the context current: alpha testing off and no texture bound.
    static void forgetBoundTexture(QxGLViewEngine& engine);
};
