#pragma once
// The animation editor's curve dialogs as the application installs them at
// start-up: the add-curve shape dialog (496), cut out/repeat (716) and
// expand/shrink (715). The editor's commands run them through these hooks,
// so the core reaches the Qt dialogs without depending on them.

#include <functional>

class QxAddAnimationCurveForm;
class QxAnimationCurveWindowSource;

struct QxAnimationCurveDialogRunners {
    // Runs the shape dialog on the form (start and end values preset); true
    // on OK with the answers in the form.
    std::function<bool(QxAddAnimationCurveForm&)> addCurve;
    // Run a reshaping dialog on the editor's selected items; true on OK, after
    // which the curves are installed and the windows redrawn.
    std::function<bool(QxAnimationCurveWindowSource&)> cutRepeat;
    std::function<bool(QxAnimationCurveWindowSource&)> expandShrink;
};

// Installs the runners (an empty set removes them).
void installAnimationCurveDialogs(QxAnimationCurveDialogRunners runners);
const QxAnimationCurveDialogRunners& animationCurveDialogs();

// The hooks as calls: false (nothing changed) when no dialog is installed.
bool runAddAnimationCurveDialog(QxAddAnimationCurveForm& form);
bool runCutRepeatAnimationCurveDialog(QxAnimationCurveWindowSource& editor);
bool runExpandShrinkAnimationCurveDialog(QxAnimationCurveWindowSource& editor);
