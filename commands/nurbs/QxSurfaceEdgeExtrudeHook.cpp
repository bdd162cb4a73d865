/*
 * Keeps one replaceable callback for the whole program and runs it on request. All three public
 * functions reach it through installedSurfaceEdgeExtrudeAsk, so an installation is seen by the
 * next question.
 */
#include "commands/nurbs/QxSurfaceEdgeExtrudeHook.h"

#include <utility>

namespace {

// Only the user-interface thread installs and runs it.
QxSurfaceEdgeExtrudeAsk& installedSurfaceEdgeExtrudeAsk() {
    // A function-local static is constructed on first use, so installing works even during static
    // initialisation.
    static QxSurfaceEdgeExtrudeAsk ask;
    return ask;
}

} // namespace

void installSurfaceEdgeExtrudeDialog(QxSurfaceEdgeExtrudeAsk ask) {
    installedSurfaceEdgeExtrudeAsk() = std::move(ask);
}

bool isSurfaceEdgeExtrudeDialogInstalled() {
    return static_cast<bool>(installedSurfaceEdgeExtrudeAsk());
}

bool askSurfaceEdgeExtrudeAmounts(float& inward, float& upward) {
    const QxSurfaceEdgeExtrudeAsk& ask = installedSurfaceEdgeExtrudeAsk();
    // The test for an empty function comes first, since calling an empty std::function throws; the
    // amounts are then left as they were.
    return ask && ask(inward, upward);
}
