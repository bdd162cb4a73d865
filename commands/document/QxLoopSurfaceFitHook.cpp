/*
 * Keeps one replaceable fitting function in a function-local static, empty at first, that the
 * install, query and run calls all share.
 */
#include "commands/document/QxLoopSurfaceFitHook.h"

#include <utility>

namespace {

// Installed and used on the user-interface thread only.
QxLoopSurfaceFitHook& loopSurfaceFitHook() {
    static QxLoopSurfaceFitHook hook;
    return hook;
}

} // namespace

void installLoopSurfaceFitHook(QxLoopSurfaceFitHook hook) {
    loopSurfaceFitHook() = std::move(hook);
}

bool hasLoopSurfaceFitHook() {
    return static_cast<bool>(loopSurfaceFitHook());
}

bool fitLoopSurfaceTriangles(const QxTriangleMeshFigure& mesh,
                             std::vector<Qx3DTriangle>& triangles) {
    // Emptied before the hook is tested, so a call without one leaves no old triangles behind.
    triangles.clear();
    const QxLoopSurfaceFitHook& hook = loopSurfaceFitHook();
    return hook && hook(mesh, triangles);
}
