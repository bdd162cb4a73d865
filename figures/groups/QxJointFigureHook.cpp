/*
 * Keeps one process-wide hook pointer, null until set; setting it deletes nothing.
 */
#include "figures/groups/QxJointFigureHook.h"

namespace {
QxJointFigureHook* installedHook = nullptr;
}

QxJointFigureHook* getJointFigureHook() {
    return installedHook;
}

void setJointFigureHook(QxJointFigureHook* hook) {
    installedHook = hook;
}
