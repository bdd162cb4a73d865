/*
 * Keeps one program-wide set of dialog runners, which the run functions call, answering false when
 * the wanted runner is empty.
 */
#include "animation/QxAnimationCurveDialogs.h"

namespace {

QxAnimationCurveDialogRunners& installedCurveDialogRunners() {
    // Created on first use, so installing does not depend on the order of static initialisation.
    static QxAnimationCurveDialogRunners runners;
    return runners;
}

}  // namespace

void installAnimationCurveDialogs(QxAnimationCurveDialogRunners runners) {
    installedCurveDialogRunners() = std::move(runners);
}

const QxAnimationCurveDialogRunners& animationCurveDialogs() {
    return installedCurveDialogRunners();
}

bool runAddAnimationCurveDialog(QxAddAnimationCurveForm& form) {
    // Calling an empty std::function would throw, so it is tested first.
    const auto& runner = installedCurveDialogRunners().addCurve;
    return runner && runner(form);
}

bool runCutRepeatAnimationCurveDialog(QxAnimationCurveWindowSource& editor) {
    const auto& runner = installedCurveDialogRunners().cutRepeat;
    return runner && runner(editor);
}

bool runExpandShrinkAnimationCurveDialog(QxAnimationCurveWindowSource& editor) {
    const auto& runner = installedCurveDialogRunners().expandShrink;
    return runner && runner(editor);
}
