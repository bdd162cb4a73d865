/*
 * Fills a set of three runner callbacks for the curve dialogs and hands it to the animation core;
 * removal hands over an empty set instead.
 */
#include "app/QxAnimationCurveDialogsInstall.h"

#include "animation/QxAnimationCurveDialogs.h"
#include "app/dialogs/QxFullAnimation_AddAnimationCurveDlg.h"
#include "app/dialogs/QxFullAnimation_CurveRangeDlgs.h"

#include <QPointer>
#include <QWidget>

void installAnimationCurveDialogWindows(QWidget* dialogParent) {
    // A QPointer turns null when the widget is destroyed, so the two lambdas that copy it then
    // pass a null parent instead of a dangling one.
    QPointer<QWidget> parent(dialogParent);
    QxAnimationCurveDialogRunners runners;
    // The shape dialog has no parent of its own, as the editor opens it.
    runners.addCurve = [](QxAddAnimationCurveForm& form) {
        return runAddAnimationCurveDlg(form, nullptr);
    };
    runners.cutRepeat = [parent](QxAnimationCurveWindowSource& editor) {
        return runCutRepeatAnimationCurveDlg(editor, parent.data());
    };
    runners.expandShrink = [parent](QxAnimationCurveWindowSource& editor) {
        return runExpandShrinkAnimationCurveDlg(editor, parent.data());
    };
    installAnimationCurveDialogs(std::move(runners));
}

void removeAnimationCurveDialogWindows() {
    installAnimationCurveDialogs({});
}
