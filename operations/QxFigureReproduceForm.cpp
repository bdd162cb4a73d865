/*
 * Holds the values and the page state behind the reproduction window and reports to the operation
 * through four callbacks, each tested before it is called. Page changes go through activatePage,
 * which brings mode, scale factors and drawers into step. OK runs the copies and then ends the
 * operation; Cancel only ends it.
 */
#include "operations/QxFigureReproduceForm.h"

#include <algorithm>

// One object shared by all forms: windowClosing writes it and the next constructor reads it.
QxFigureReproduceForm::Remembered& QxFigureReproduceForm::remembered() {
    static Remembered kept;
    return kept;
}

QxFigureReproduceForm::QxFigureReproduceForm(const Qx3DPoint& centre)
    : activePage(std::clamp(remembered().page, 0, 3)), expanded(remembered().expanded),
      selectionCentre(centre) {
    mode = activePage;
    values.rotationCentre = QxFormCoordinates::toFloats(centre);
    values.mirrorCentre = QxFormCoordinates::toFloats(centre);
}

// The limit is applied before narrowing, so a huge number cannot wrap: -5 gives 0, 25000 gives
// 10000.
std::uint32_t QxFigureReproduceForm::clampedCount(long long typed) {
    if (typed <= 0)
        return 0;
    return static_cast<std::uint32_t>(std::min<long long>(typed, maximumCount));
}

// The two orders are always 0 and 1 in some arrangement. Index 1 gives move 1 and rotation 0; any
// other index gives move 0 and rotation 1.
void QxFigureReproduceForm::chooseMoveOrder(int index) {
    values.moveOrder = index == 1 ? 1 : 0;
    values.rotationOrder = 1 - values.moveOrder;
}

void QxFigureReproduceForm::chooseRotationOrder(int index) {
    values.rotationOrder = index == 1 ? 1 : 0;
    values.moveOrder = 1 - values.rotationOrder;
}

void QxFigureReproduceForm::activatePage(int page) {
    activePage = std::clamp(page, 0, 3);
    mode = activePage;
    // The factors are made equal before the refresh, so the callback already finds the final
    // values.
    if (activePage == scaleMode && values.sameRatio)
        values.scale[1] = values.scale[2] = values.scale[0];
    if (refreshMode)
        refreshMode();
}

void QxFigureReproduceForm::chooseMode(int chosen) {
    activatePage(chosen);
    if (showHelp)
        showHelp();
}

// `expanded` flips last, so a refresh started by activatePage still sees the compact layout.
void QxFigureReproduceForm::toggleExpanded() {
    if (expanded) {
        mode = activePage;
    } else {
        activatePage(mode);
    }
    expanded = !expanded;
}

void QxFigureReproduceForm::setRotationCentreToSelection() {
    values.rotationCentre = QxFormCoordinates::toFloats(selectionCentre);
}

void QxFigureReproduceForm::setRotationCentreToOrigin() { values.rotationCentre = {0, 0, 0}; }

void QxFigureReproduceForm::setMirrorCentreToSelection() {
    values.mirrorCentre = QxFormCoordinates::toFloats(selectionCentre);
}

void QxFigureReproduceForm::setMirrorCentreToOrigin() { values.mirrorCentre = {0, 0, 0}; }

void QxFigureReproduceForm::setSameRatio(bool on) {
    values.sameRatio = on;
    if (on)
        values.scale[1] = values.scale[2] = values.scale[0];
}

bool QxFigureReproduceForm::pressOk(std::u16string& message) {
    // `values` is public and may be set without clampedCount, so the upper limit is applied again.
    values.count = std::min(values.count, maximumCount);
    if (values.count == 0) {
        message = u"複製回数は、0より大きな値を指定してください。";
        return false;
    }
    // The run works with the stored factors: "同じ拡大率" makes them equal.
    if (values.sameRatio)
        values.scale[1] = values.scale[2] = values.scale[0];
    if (run)
        run(values);
    // The run must come first, since this call ends the operation; no member is read after it.
    if (endOperation)
        endOperation();
    return true;
}

void QxFigureReproduceForm::pressCancel() {
    if (endOperation)
        endOperation();
}

void QxFigureReproduceForm::windowClosing() {
    remembered().page = activePage;
    remembered().expanded = expanded;
}
